#include <algorithm>
#include <windows.h>

#include "win/file_replace.h"
#include "win/file_share.h"

#include "child_process.h"
#include "testkit/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

namespace file_replace_test {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace file_replace_test

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Under /tmp, so that a child that gave up root can still reach it.
        char tmpl[] = "/tmp/qx_replace_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        chmod(dir_.c_str(), 0777);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string L(const std::string& name) const { return dir_ + "/" + name; }
    std::u16string P(const std::string& name) const { return qx::WinPath(L(name)); }
    void Put(const std::string& name, const std::string& text, mode_t mode = 0644) const {
        std::ofstream(L(name), std::ios::binary | std::ios::trunc) << text;
        chmod(L(name).c_str(), mode);
    }
    std::string Get(const std::string& name) const { return file_replace_test::ReadAll(L(name)); }
    BOOL Save(const std::string& name, const std::string& text) const {
        return qx::ReplaceFileContents(P(name).c_str(), text.data(), text.size());
    }
    // A writer that writes a little and then gives up with the error.
    static qx::FileContentWriter FailingWriter(DWORD error) {
        return [error](HANDLE file) {
            DWORD n = 0;
            WriteFile(file, "partial", 7, &n, nullptr);
            SetLastError(error);
            return false;
        };
    }
    mode_t Mode(const std::string& name) const {
        struct stat st {};
        lstat(L(name).c_str(), &st);
        return st.st_mode & 07777;
    }
    // The names in the folder other than those given.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> left;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end()) left.push_back(name);
        }
        return left;
    }
    std::string dir_;
};

TEST_F(FileReplaceTest, PermissionsOfTheOldFileStay) {
    for (mode_t mode : {0600, 0640, 0604, 0660, 0755}) {
        Put("f.hcn", "old", mode);
        ASSERT_TRUE(Save("f.hcn", "new contents")) << std::oct << mode;
        EXPECT_EQ(Get("f.hcn"), "new contents");
        EXPECT_EQ(Mode("f.hcn"), mode) << std::oct << mode;
    }
    // A new file gets what CreateFile would give it.
    HANDLE h = CreateFileW(P("made.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    ASSERT_TRUE(Save("new.bin", "x"));
    EXPECT_EQ(Mode("new.bin"), Mode("made.bin"));
    EXPECT_EQ(Others({"f.hcn", "made.bin", "new.bin"}), std::vector<std::string>{});
}

TEST_F(FileReplaceTest, OwnerStaysWhereTheProcessMaySetIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    Put("owned.hmp", "old", 0640);
    ASSERT_EQ(chown(L("owned.hmp").c_str(), qxtest::kUnprivilegedId, qxtest::kUnprivilegedId), 0);
    ASSERT_TRUE(Save("owned.hmp", "new"));
    struct stat st {};
    ASSERT_EQ(stat(L("owned.hmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, qxtest::kUnprivilegedId);
    EXPECT_EQ(st.st_gid, qxtest::kUnprivilegedId);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A link is written through: the file it names gets the contents, the link
// stays a link. Chains, relative links and a link to a file not there yet.
TEST_F(FileReplaceTest, SymbolicLinksAreWrittenThrough) {
    fs::create_directory(L("real"));
    Put("real/target.flt", "old", 0600);
    fs::create_symlink("real/target.flt", L("relative.flt"));
    fs::create_symlink(L("relative.flt"), L("chain.flt"));
    fs::create_symlink("real/later.flt", L("dangling.flt"));
    struct Case {
        const char* link;
        const char* file;
    } cases[] = {{"relative.flt", "real/target.flt"},
                 {"chain.flt", "real/target.flt"},
                 {"dangling.flt", "real/later.flt"}};
    for (const Case& c : cases) {
        std::string text = std::string("through ") + c.link;
        ASSERT_TRUE(Save(c.link, text)) << c.link;
        EXPECT_TRUE(fs::is_symlink(L(c.link))) << c.link;
        EXPECT_EQ(Get(c.file), text) << c.link;
    }
    EXPECT_EQ(Mode("real/target.flt"), 0600u);
    // A loop of links is refused.
    fs::create_symlink("loop-b", L("loop-a"));
    fs::create_symlink("loop-a", L("loop-b"));
    EXPECT_FALSE(Save("loop-a", "x"));
}

// Read-only files (whoever the user is), folders and files open without
// delete sharing are refused, and keep what they had; a failed writer
// leaves the old file and no temporary file.
TEST_F(FileReplaceTest, RefusalsLeaveTheOldFile) {
    Put("ro.hcn", "read-only", 0444);
    EXPECT_FALSE(Save("ro.hcn", "x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Get("ro.hcn"), "read-only");

    fs::create_directory(L("folder"));
    EXPECT_FALSE(Save("folder", "x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(Save("missing/x.bin", "x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

    Put("open.qtf", "held open");
    HANDLE h =
        CreateFileW(P("open.qtf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(Save("open.qtf", "x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(h);
    EXPECT_EQ(Get("open.qtf"), "held open");

    Put("w.bin", "old");
    for (const qx::ReplaceSync sync : {qx::ReplaceSync::Synced, qx::ReplaceSync::Cached}) {
        EXPECT_FALSE(qx::ReplaceFileContents(P("w.bin").c_str(), FailingWriter(ERROR_DISK_FULL), sync));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
        EXPECT_EQ(Get("w.bin"), "old");
    }
    EXPECT_EQ(Others({"ro.hcn", "folder", "open.qtf", "w.bin", "loop-a", "loop-b"}),
              std::vector<std::string>{});
}

TEST_F(FileReplaceTest, WriterFillsTheNewFile) {
    Put("w.qtf", "an older and longer file", 0600);
    qx::FileContentWriter writer = [](HANDLE file) {
        DWORD n = 0;
        LARGE_INTEGER at;
        at.QuadPart = 0;
        // Written, then patched at the start as a trace copy does.
        return WriteFile(file, "header body", 11, &n, nullptr) &&
               SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, "HEADER", 6, &n, nullptr);
    };
    ASSERT_TRUE(qx::ReplaceFileContents(P("w.qtf").c_str(), writer));
    EXPECT_EQ(Get("w.qtf"), "HEADER body");
    EXPECT_EQ(Mode("w.qtf"), 0600u);
    // Left to the system to write back: the same file, mode and no
    // temporary file left.
    Put("c.csv", "an older and longer file", 0640);
    ASSERT_TRUE(qx::ReplaceFileContents(P("c.csv").c_str(), writer, qx::ReplaceSync::Cached));
    EXPECT_EQ(Get("c.csv"), "HEADER body");
    EXPECT_EQ(Mode("c.csv"), 0640u);
    EXPECT_EQ(Others({"w.qtf", "c.csv"}), std::vector<std::string>{});
}

// A file the user may write in a folder the user may not: written in place,
// the same file with its mode, by bytes and by a writer, shorter and longer.
TEST_F(FileReplaceTest, UnwritableFolderIsWrittenInPlace) {
    fs::create_directory(L("locked"));
    Put("locked/f.hcn", "the old contents of the file", 0666);
    Put("locked/ro.hcn", "read-only", 0444);
    chmod(L("locked").c_str(), 0555);
    struct stat before {};
    ASSERT_EQ(stat(L("locked/f.hcn").c_str(), &before), 0);
    std::u16string path = P("locked/f.hcn"), readOnly = P("locked/ro.hcn"), fresh = P("locked/new.hcn");
    int result = qxtest::RunInChild(
        [&] {
            CHILD_CHECK(qx::ReplaceFileContents(path.c_str(), "short", 5));
            qx::FileContentWriter longer = [](HANDLE file) {
                std::string text(100000, 'z');
                DWORD n = 0;
                return bool(WriteFile(file, text.data(), DWORD(text.size()), &n, nullptr));
            };
            CHILD_CHECK(qx::ReplaceFileContents(path.c_str(), longer));
            CHILD_CHECK(!qx::ReplaceFileContents(readOnly.c_str(), "x", 1));
            CHILD_CHECK(!qx::ReplaceFileContents(fresh.c_str(), "x", 1));
            CHILD_CHECK(GetLastError() == ERROR_ACCESS_DENIED);
            return 0;
        },
        true);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Get("locked/f.hcn"), std::string(100000, 'z'));
    struct stat after {};
    ASSERT_EQ(stat(L("locked/f.hcn").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(Get("locked/ro.hcn"), "read-only");
    EXPECT_EQ(Others({"locked"}), std::vector<std::string>{});
}

// A file with two names (hard links): a save through either name writes the
// one file in place, so that both names see it, longer and shorter, by bytes
// and by a writer; a save that fails leaves both with the old contents.
TEST_F(FileReplaceTest, HardLinkedNamesBothSeeTheSave) {
    Put("h1.flt", "old!", 0640);
    ASSERT_EQ(link(L("h1.flt").c_str(), L("h2.flt").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(stat(L("h1.flt").c_str(), &before), 0);

    ASSERT_TRUE(Save("h1.flt", "the new filter contents"));
    EXPECT_EQ(Get("h2.flt"), "the new filter contents");
    const std::string longer(100000, 'w');
    qx::FileContentWriter writeLonger = [&](HANDLE file) {
        DWORD n = 0;
        return bool(WriteFile(file, longer.data(), DWORD(longer.size()), &n, nullptr));
    };
    ASSERT_TRUE(qx::ReplaceFileContents(P("h2.flt").c_str(), writeLonger));
    EXPECT_EQ(Get("h1.flt"), longer);
    ASSERT_TRUE(Save("h2.flt", "cut"));
    EXPECT_EQ(Get("h1.flt"), "cut");

    EXPECT_FALSE(qx::ReplaceFileContents(P("h1.flt").c_str(), FailingWriter(ERROR_CANCELLED)));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANCELLED));
    EXPECT_EQ(Get("h1.flt"), "cut");
    EXPECT_EQ(Get("h2.flt"), "cut");

    struct stat after {};
    ASSERT_EQ(stat(L("h2.flt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(Others({"h1.flt", "h2.flt"}), std::vector<std::string>{});
}

// On a disk without room for the new contents, a file with two names is
// not touched: the space is reserved before the old contents are
// overwritten.
TEST_F(FileReplaceTest, HardLinkedFileOnAFullDiskKeepsItsContents) {
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string a = disk.Path() + "/a.blk", b = disk.Path() + "/b.blk";
    std::ofstream(a, std::ios::binary) << "old!";
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    ASSERT_TRUE(disk.Fill());

    const std::string bigger(10000, 'n');
    EXPECT_FALSE(qx::ReplaceFileContentsAt(a, bigger.data(), bigger.size()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(file_replace_test::ReadAll(a), "old!");
    EXPECT_EQ(file_replace_test::ReadAll(b), "old!");

    disk.Unfill();
    ASSERT_TRUE(qx::ReplaceFileContentsAt(b, bigger.data(), bigger.size()));
    EXPECT_EQ(file_replace_test::ReadAll(a), bigger);
}

// Temporary files whose writers died are removed by the next save of the
// same file: only our own names, only old ones, never a live writer's.
TEST_F(FileReplaceTest, StaleTemporariesAreRemoved) {
    Put("cfg.hcn", "old");
    auto age = [&](const std::string& name, int seconds) {
        struct timeval times[2];
        gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        utimes(L(name).c_str(), times);
    };
    const std::string dead = "cfg.hcn.~0123456789abcdef.tmp", fresh = "cfg.hcn.~00000000000000ff.tmp",
                      live = "cfg.hcn.~fedcba9876543210.tmp", other = "cfg.hcn.~0123456789abcdeX.tmp",
                      otherFile = "other.hcn.~0123456789abcdef.tmp";
    for (const std::string& name : {dead, fresh, live, other, otherFile})
        Put(name, "left", 0600);
    for (const std::string& name : {dead, live, other, otherFile})
        age(name, 3600);
    // A writer at work holds the lock that marks it alive.
    int liveFd = open(L(live).c_str(), O_RDWR);
    ASSERT_GE(liveFd, 0);
    struct flock alive = {};
    alive.l_type = F_WRLCK;
    alive.l_whence = SEEK_SET;
    alive.l_start = off_t(qx::kWriterAliveByte);
    alive.l_len = 1;
    ASSERT_EQ(fcntl(liveFd, F_OFD_SETLK, &alive), 0);

    ASSERT_TRUE(Save("cfg.hcn", "new"));
    EXPECT_FALSE(fs::exists(L(dead)));
    for (const std::string& name : {fresh, live, other, otherFile})
        EXPECT_TRUE(fs::exists(L(name))) << name;
    close(liveFd);
    EXPECT_EQ(qx::RemoveStaleReplaceTemporaries(L("cfg.hcn")), 1) << "the writer is gone";
    EXPECT_TRUE(fs::exists(L(fresh)));
}

} // namespace
