// The list of folders recordings were put in: what of a text read from the
// disk counts as a folder, and the list as recordings add to it.
#include "recordingfolders.h"

#include "win/codepage.h"
#include "win/registry_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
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
        {"an unended last line is cut", "\\a\n\\b", {u"\\a"}, true},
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
    // The last ones, at most kMaxFolders.
    std::string many;
    for (size_t n = 0; n < recording_folders::kMaxFolders + 5; ++n)
        many += "\\f" + std::to_string(n) + "\n";
    const auto kept = Parse(many);
    ASSERT_EQ(kept.size(), recording_folders::kMaxFolders);
    EXPECT_EQ(kept.front(), u"\\f5");
    EXPECT_EQ(Parse(recording_folders::Format(kept)), kept);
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
    std::ofstream(File(), std::ios::app) << "\x01garbage\n\\rec\\three\n\\cut";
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
        {"cut", [&] { std::ofstream(file) << "\\a\n/b"; }, {u"\\a"}, true},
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
// wait for it, and its folder is added once the lock is free.
TEST_F(RecordingFoldersFileTest, ARecordingNeverWaitsForTheLock) {
    const int held = ::open((File().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    bool released = false;
    const auto release = [&] {
        ::close(held);
        released = true;
    };
    EXPECT_TRUE(ReturnsWithin([] { EXPECT_TRUE(recording_folders::RememberFolderOf(u"/rec/held/q.tmp")); },
                              release, 5))
        << "returned while the lock is held";
    if (!released) {
        EXPECT_TRUE(recording_folders::Read().empty()) << "not written under another's lock";
        release();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recording_folders::Read().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(recording_folders::Read(), std::vector<std::u16string>{u"/rec/held"});
}

} // namespace
} // namespace recordingfolders_test
