// The list of folders recordings were put in: what of a text read from the
// disk counts as a folder, and the list as recordings add to it.
#include "recordingfolders.h"

#include "testkit/lock_holder.h"
#include "win/codepage.h"
#include "win/lock_wait.h"
#include "win/registry_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace recordingfolders_test {
namespace {

namespace fs = std::filesystem;
using recording_folders::Parse;
using namespace std::string_literals;

struct ParseCase {
    const char* what;
    std::string text;
    std::vector<std::u16string> folders;
    bool damaged;
};

TEST(RecordingFoldersTest, OnlyWholeLinesNamingAnAbsoluteFolderCount) {
    const std::string tooLong = "\\" + std::string(MAX_PATH, 'a');
    const ParseCase cases[] = {
        {"empty", "", {}, false},
        {"separators dropped", "\\a\\b\\\\\nC:\\\n/c/\n", {u"\\a\\b", u"C:\\", u"/c"}, false},
        {"line ends of either kind, empty lines", "\\a\r\n\n\r\n\\b\n", {u"\\a", u"\\b"}, false},
        {"an unended last line counts", "\\a\n\\b", {u"\\a", u"\\b"}, false},
        {"an unended last line that names none", "\\a\nb", {u"\\a"}, true},
        {"an unended last line too long", "\\a\n\\" + std::string(4000, 'x'), {u"\\a"}, true},
        {"relative, drive only", "a\\b\nC:\nC:x\n1:\\x\n\\ok\n", {u"\\ok"}, true},
        {"control characters", "\\a\tb\n\\c\x7f\n\\d\0e\n"s, {}, true},
        {"not UTF-8", "\\caf\xe9\n\\\xc3\n\\ok\xc3\xa9\n", {u"\\ok\u00e9"}, true},
        {"longer than a path", tooLong + "\n", {}, true},
        // Skipped as it is read: the lines after it still count.
        {"a line of a megabyte first", std::string(1 << 20, 'x') + "\n\\after\n", {u"\\after"}, true},
        {"named twice counts where it came last", "\\a\n\\b\n\\a\n", {u"\\b", u"\\a"}, false},
    };
    for (const ParseCase& c : cases) {
        bool damaged = !c.damaged;
        EXPECT_EQ(Parse(c.text, &damaged), c.folders) << c.what;
        EXPECT_EQ(damaged, c.damaged) << c.what;
        // Fed in pieces of any size, as the file is read.
        for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
            recording_folders::Scanner scanner;
            for (size_t at = 0; at < c.text.size(); at += piece)
                scanner.Feed(std::string_view(c.text).substr(at, piece));
            EXPECT_EQ(scanner.Finish(&damaged), c.folders) << c.what << ", pieces of " << piece;
            EXPECT_EQ(damaged, c.damaged) << c.what << ", pieces of " << piece;
        }
    }
    // The last ones, at most kMaxFolders; a longer list is told as such,
    // whatever it names more (its first folder is not looked in).
    for (const size_t count :
         {recording_folders::kMaxFolders, recording_folders::kMaxFolders + 1, size_t(100000)}) {
        SCOPED_TRACE(count);
        std::string many;
        for (size_t n = 0; n < count; ++n)
            many += "\\f" + std::to_string(n) + "\n";
        bool overfull = count <= recording_folders::kMaxFolders, damaged = true;
        const auto kept = Parse(many, &damaged, &overfull);
        ASSERT_EQ(kept.size(), recording_folders::kMaxFolders);
        EXPECT_EQ(kept.front(),
                  u"\\f" + qx::FromUtf8(std::to_string(count - recording_folders::kMaxFolders)));
        EXPECT_EQ(overfull, count > recording_folders::kMaxFolders);
        EXPECT_FALSE(damaged);
        bool again = true;
        EXPECT_EQ(Parse(recording_folders::Format(kept), nullptr, &again), kept);
        EXPECT_FALSE(again) << "written back, the list holds what it may";
    }
}

class RecordingFoldersFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qxfolders-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QX_REGISTRY_DIR");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path File() const { return dir_ / "recording-folders.txt"; }
    fs::path dir_;
};

TEST_F(RecordingFoldersFileTest, EachFolderOnceTheOldestGoingWhenFull) {
    EXPECT_TRUE(recording_folders::Read().empty());
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\rec\\one\\qtf1.tmp"));
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"/rec/two/qtf2.tmp"));
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\rec\\one\\qtf3.tmp"));
    EXPECT_EQ(recording_folders::Read(), (std::vector<std::u16string>{u"\\rec\\one", u"/rec/two"}));
    EXPECT_FALSE(recording_folders::RememberFolderOf(u"qtf4.tmp")) << "no folder";
    // A damaged file: the folders it still names are kept, and the next
    // recording writes it whole again, even one of a folder it names.
    std::ofstream(File(), std::ios::app) << "\x01garbage\n\\rec\\three\n\x01cut";
    bool damaged = false;
    const std::vector<std::u16string> named{u"\\rec\\one", u"/rec/two", u"\\rec\\three"};
    EXPECT_EQ(recording_folders::Read(&damaged), named);
    EXPECT_TRUE(damaged);
    ASSERT_TRUE(recording_folders::RememberFolderOf(u"\\rec\\three\\qtf5.tmp"));
    EXPECT_EQ(recording_folders::Read(&damaged), named);
    EXPECT_FALSE(damaged) << "written whole";
    for (size_t n = 0; n < recording_folders::kMaxFolders; ++n)
        ASSERT_TRUE(
            recording_folders::RememberFolderOf(u"\\many\\" + qx::FromUtf8(std::to_string(n)) + u"\\q.tmp"));
    const auto folders = recording_folders::Read();
    ASSERT_EQ(folders.size(), recording_folders::kMaxFolders);
    EXPECT_EQ(folders.front(), u"\\many\\0");
    EXPECT_EQ(folders.back(), u"\\many\\31");
}

// Runs the call on a thread of its own; false when it did not come back
// within the time (unblock then lets it come back).
bool ReturnsWithin(const std::function<void()>& call, const std::function<void()>& unblock,
                   int seconds = 10) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([call, done] {
        call();
        done->set_value();
    }).detach();
    if (returned.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) return true;
    unblock();
    returned.wait();
    return false;
}

// Opens both ends of a FIFO, so that an open waiting on it returns.
void OpenTheOtherEnd(const fs::path& fifo) {
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
        const int fd = ::open(fifo.c_str(), flags);
        if (fd >= 0) ::close(fd);
    }
}

// Whatever lies where the file should be, start-up reads what counts of it
// and is told when it is damaged, without waiting on it; a recording
// starting then is not held up either.
TEST_F(RecordingFoldersFileTest, NothingInTheFilesPlaceHangsOrMisleads) {
    const fs::path file = File();
    const std::string good = "\\a\n/b\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<std::u16string> folders;
        bool damaged;
    };
    const Case cases[] = {
        {"missing", [] {}, {}, false},
        {"whole", [&] { std::ofstream(file) << good; }, {u"\\a", u"/b"}, false},
        {"a last line without its end", [&] { std::ofstream(file) << "\\a\n/b"; }, {u"\\a", u"/b"}, false},
        {"a line of a megabyte first",
         [&] { std::ofstream(file) << std::string(1 << 20, 'x') + "\n" + good; },
         {u"\\a", u"/b"},
         true},
        {"going on past what is read",
         [&] {
             std::ofstream(file) << good + std::string(recording_folders::kMaxReadBytes, '\n') + "\\late\n";
         },
         {u"\\a", u"/b"},
         true},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, {}, true},
        {"a symlink loop",
         [&] {
             fs::create_symlink(dir_ / "other.txt", file);
             fs::create_symlink(file, dir_ / "other.txt");
         },
         {},
         true},
        {"a symlink to a list",
         [&] {
             std::ofstream(dir_ / "kept.txt") << good;
             fs::create_symlink(dir_ / "kept.txt", file);
         },
         {u"\\a", u"/b"},
         false},
        {"a folder", [&] { fs::create_directory(file); }, {}, true},
        {"a device", [&] { fs::create_symlink("/dev/zero", file); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& p : {file, dir_ / "other.txt", dir_ / "kept.txt"})
            fs::remove_all(p);
        c.make();
        std::vector<std::u16string> folders;
        bool damaged = !c.damaged;
        const auto unblock = [&] { OpenTheOtherEnd(file); };
        ASSERT_TRUE(ReturnsWithin([&] { folders = recording_folders::Read(&damaged); }, unblock)) << "read";
        EXPECT_EQ(folders, c.folders);
        EXPECT_EQ(damaged, c.damaged);
        ASSERT_TRUE(ReturnsWithin([] { recording_folders::RememberFolderOf(u"/rec/qtf1.tmp"); }, unblock))
            << "written";
    }
}

// Another instance holds the list's lock: a recording starting now does not
// wait for it; the thread that adds its folder waits no longer than the
// bound, and is gone after it; the folder is added with the next one once
// the lock is free, or by the thread when the lock comes free within the
// bound.
TEST_F(RecordingFoldersFileTest, ARecordingNeverWaitsForTheLock) {
    constexpr std::chrono::milliseconds kBound{300};
    qx::SetLockWaitBoundForTests(kBound);
    const std::string lock = File().string() + ".lock";
    std::ofstream(lock).close();
    for (const auto kind :
         {qx::testkit::ForeignLock::FlockExclusive, qx::testkit::ForeignLock::FlockShared}) {
        SCOPED_TRACE(qx::testkit::NameOf(kind));
        fs::remove(File());
        auto holder = std::make_unique<qx::testkit::LockHolder>(lock, kind);
        ASSERT_TRUE(holder->Held());
        const auto release = [&] { holder.reset(); };
        EXPECT_TRUE(ReturnsWithin(
            [] { EXPECT_TRUE(recording_folders::RememberFolderOf(u"/rec/held/q.tmp")); }, release, 5))
            << "returned while the lock is held";
        // Held past the bound: the thread ends, the folder waits.
        EXPECT_TRUE(recording_folders::WaitForWriter(kBound + std::chrono::seconds(5)))
            << "the thread is gone";
        EXPECT_TRUE(recording_folders::Read().empty()) << "not written under another's lock";
        EXPECT_EQ(recording_folders::WaitingFolders(), 1u);
        // Free: the next recording adds both.
        release();
        ASSERT_TRUE(recording_folders::RememberFolderOf(u"/rec/next/q.tmp"));
        EXPECT_EQ(recording_folders::Read(), (std::vector<std::u16string>{u"/rec/held", u"/rec/next"}));
        EXPECT_EQ(recording_folders::WaitingFolders(), 0u);
    }
    // Given up within the bound: the thread adds the folder itself.
    qx::SetLockWaitBoundForTests(std::chrono::seconds(5));
    fs::remove(File());
    {
        auto holder =
            std::make_unique<qx::testkit::LockHolder>(lock, qx::testkit::ForeignLock::FlockExclusive);
        ASSERT_TRUE(holder->Held());
        ASSERT_TRUE(recording_folders::RememberFolderOf(u"/rec/soon/q.tmp"));
        holder.reset();
    }
    EXPECT_TRUE(recording_folders::WaitForWriter(std::chrono::seconds(10)));
    EXPECT_EQ(recording_folders::Read(), std::vector<std::u16string>{u"/rec/soon"});
    qx::SetLockWaitBoundForTests(std::chrono::milliseconds(0));
}

} // namespace
} // namespace recordingfolders_test
