// Another program, or another user, that holds a file: every open, delete,
// move and replacement of ours ends within the bound and fails as the file
// being in use, except an open that only reads beside a program that only
// reads; the file is as it was. A lock the file system cannot give fails
// with its own reason. An open held by another program is seen even when
// it takes no lock.
#include <windows.h>

#include "child_process.h"
#include "testkit/lock_holder.h"
#include "win/file_replace.h"
#include "win/file_share.h"
#include "win/lock_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace foreign_lock_test {
namespace {

namespace fs = std::filesystem;
using qx::testkit::ForeignLock;
using qx::testkit::LockHolder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kTestBound{300};
// What a busy machine may add to the bound.
constexpr milliseconds kSlack{1500};

class ForeignLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qx_foreign_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // Another user reaches the file too.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        qx::SetLockWaitBoundForTests(kTestBound);
    }
    void TearDown() override {
        qx::SetLockWaitBoundForTests(milliseconds(0));
        fs::remove_all(dir_);
    }
    // A file another user may read and write (a trace on a shared folder).
    fs::path File(const char* name, const std::string& content = "content") {
        const fs::path p = fs::path(dir_) / name;
        std::ofstream(p) << content;
        ::chmod(p.c_str(), 0666);
        return p;
    }
    std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
};

// Runs act on a thread of its own; when it has not returned within the
// bound and the slack, the holder is ended so that it returns, and the
// result says so. The act's result and last error otherwise.
struct Outcome {
    bool inTime;
    BOOL done;
    DWORD error;
};
Outcome WithinBound(const std::function<BOOL()>& act, std::unique_ptr<LockHolder>& holder,
                    milliseconds bound) {
    auto result = std::make_shared<std::pair<BOOL, DWORD>>();
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> returned = finished->get_future();
    std::thread worker([act, result, finished] {
        ::SetLastError(0);
        result->first = act();
        result->second = ::GetLastError();
        finished->set_value();
    });
    const bool inTime = returned.wait_for(bound + kSlack) == std::future_status::ready;
    if (!inTime) holder.reset();
    worker.join();
    return {inTime, result->first, result->second};
}

struct Operation {
    const char* what;
    // Acts on the file; TRUE when it succeeded (the last error set when not).
    std::function<BOOL(const std::u16string& path, const std::u16string& other)> act;
    bool changes;   // the file would change when it succeeded
    bool onlyReads; // reads and lets others read: another program's reading does not stop it
};

BOOL OpenWith(const std::u16string& path, DWORD access, DWORD share) {
    HANDLE h = ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    ::CloseHandle(h);
    return TRUE;
}

const Operation kOperations[] = {
    {"open to read, sharing all",
     [](const auto& p, const auto&) {
         return OpenWith(p, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
     },
     false, true},
    {"open to read, sharing reading",
     [](const auto& p, const auto&) { return OpenWith(p, GENERIC_READ, FILE_SHARE_READ); }, false, true},
    {"open to write", [](const auto& p, const auto&) { return OpenWith(p, GENERIC_WRITE, FILE_SHARE_READ); },
     false, false},
    {"open without sharing",
     [](const auto& p, const auto&) { return OpenWith(p, GENERIC_READ | GENERIC_WRITE, 0); }, false, false},
    {"open to read, sharing nothing", [](const auto& p, const auto&) { return OpenWith(p, GENERIC_READ, 0); },
     false, false},
    {"delete", [](const auto& p, const auto&) { return ::DeleteFileW(p.c_str()); }, true, false},
    {"move", [](const auto& p, const auto& o) { return ::MoveFileW(p.c_str(), o.c_str()); }, true, false},
    {"replace its contents",
     [](const auto& p, const auto&) { return qx::ReplaceFileContents(p.c_str(), "new", 3); }, true, false},
};

// A lock that says only that its program reads the file.
bool OnlyReads(ForeignLock kind) {
    return kind == ForeignLock::FlockShared || kind == ForeignLock::OfdRead || kind == ForeignLock::PosixRead;
}

// Every kind of lock another program may hold, by this user and by another,
// against every operation: each ends within the bound and fails as in use,
// and the file is left as it was; an open that only reads succeeds beside
// a program that only reads.
TEST_F(ForeignLockTest, EveryOperationEndsWithinTheBoundAndFailsAsInUse) {
    const bool root = ::geteuid() == 0;
    for (const ForeignLock kind : qx::testkit::kEveryForeignLock) {
        for (const bool otherUser : {false, true}) {
            if (otherUser && !root) continue; // only root starts a program as another user
            for (const Operation& op : kOperations) {
                SCOPED_TRACE(std::string(qx::testkit::NameOf(kind)) + (otherUser ? " by another user" : "") +
                             ", " + op.what);
                const fs::path file = File("held.bin");
                const fs::path other = fs::path(dir_) / "moved.bin";
                auto holder = std::make_unique<LockHolder>(file, kind,
                                                           otherUser ? qx::testkit::NobodyUid() : uid_t(-1));
                ASSERT_TRUE(holder->Held()) << "errno " << holder->Error();
                const Outcome outcome = WithinBound(
                    [&] { return op.act(qx::WinPath(file.string()), qx::WinPath(other.string())); }, holder,
                    kTestBound);
                ASSERT_TRUE(outcome.inTime) << "waited past the bound";
                if (op.onlyReads && OnlyReads(kind)) {
                    EXPECT_TRUE(outcome.done) << "error " << outcome.error;
                    EXPECT_EQ(Bytes(file), "content");
                    continue;
                }
                const DWORD error = outcome.error;
                EXPECT_FALSE(outcome.done);
                EXPECT_EQ(error, DWORD(ERROR_SHARING_VIOLATION));
                EXPECT_EQ(Bytes(file), "content");
                EXPECT_FALSE(fs::exists(other));
            }
        }
    }
}

// Another program that reads the file does not hide what opens of ours
// deny: an open of ours that denies reading still stops a second reader.
TEST_F(ForeignLockTest, AReadLockElsewhereHidesNoShareModeOfOurs) {
    const fs::path file = File("read.bin");
    const std::u16string path = qx::WinPath(file.string());
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
    for (const ForeignLock kind : {ForeignLock::OfdRead, ForeignLock::PosixRead}) {
        SCOPED_TRACE(qx::testkit::NameOf(kind));
        struct Case {
            const char* what;
            DWORD access, share;   // the open of ours that is there first
            DWORD readerShare;     // what the reader after it lets others do
        } const cases[] = {
            {"an open that denies reading", GENERIC_READ, 0, kShareAll},
            {"a writer", GENERIC_WRITE, kShareAll, FILE_SHARE_READ},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            HANDLE first = ::CreateFileW(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(first, INVALID_HANDLE_VALUE) << ::GetLastError();
            auto holder = std::make_unique<LockHolder>(file, kind);
            ASSERT_TRUE(holder->Held()) << "errno " << holder->Error();
            EXPECT_FALSE(OpenWith(path, GENERIC_READ, c.readerShare));
            EXPECT_EQ(::GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
            ::CloseHandle(first);
            // The holder was forked with our open, whose copy it keeps: one
            // started now reads beside the reader.
            holder = std::make_unique<LockHolder>(file, kind);
            ASSERT_TRUE(holder->Held());
            EXPECT_TRUE(OpenWith(path, GENERIC_READ, c.readerShare)) << "error " << ::GetLastError();
        }
    }
}

// Where the file system gives no locks, every operation fails with that
// reason, not as the file being in use, and the file is as it was.
TEST_F(ForeignLockTest, ALockTheFileSystemCannotGiveIsToldAsSuch) {
    struct Case {
        int errnoValue;
        DWORD error;
    };
    for (const Case c : {Case{ENOLCK, DWORD(ERROR_LOCK_FAILED)}, Case{EINVAL, DWORD(ERROR_LOCK_FAILED)}}) {
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(strerror(c.errnoValue)) + ", " + op.what);
            const fs::path file = File("nolocks.bin");
            const fs::path other = fs::path(dir_) / "moved.bin";
            const int status = qxtest::RunInChild([&] {
                CHILD_CHECK(qx::testkit::RefuseLocksOfThisThread(c.errnoValue));
                ::SetLastError(0);
                CHILD_CHECK(!op.act(qx::WinPath(file.string()), qx::WinPath(other.string())));
                CHILD_CHECK(::GetLastError() == c.error);
                return 0;
            });
            EXPECT_EQ(status, 0) << "failed at line " << status;
            EXPECT_EQ(Bytes(file), "content");
            EXPECT_FALSE(fs::exists(other));
        }
    }
}

// The bound a program runs with: about 2 s, never more.
TEST_F(ForeignLockTest, TheBoundIsAboutTwoSeconds) {
    qx::SetLockWaitBoundForTests(milliseconds(0));
    EXPECT_EQ(qx::LockWaitBound(), milliseconds(2000));
    const fs::path file = File("held.bin");
    auto holder = std::make_unique<LockHolder>(file, ForeignLock::FlockExclusive);
    ASSERT_TRUE(holder->Held());
    const Clock::time_point start = Clock::now();
    const Outcome outcome =
        WithinBound([&] { return OpenWith(qx::WinPath(file.string()), GENERIC_READ, FILE_SHARE_READ); },
                    holder, milliseconds(2000));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    ASSERT_TRUE(outcome.inTime);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.error, DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_GE(took, milliseconds(1900));
    EXPECT_LE(took, milliseconds(2000) + kSlack);
}

// A lock taken and given up within the bound is waited for: the open
// succeeds.
TEST_F(ForeignLockTest, ALockGivenUpWithinTheBoundIsWaitedFor) {
    qx::SetLockWaitBoundForTests(milliseconds(5000));
    const fs::path file = File("held.bin");
    auto holder = std::make_unique<LockHolder>(file, ForeignLock::FlockExclusive);
    ASSERT_TRUE(holder->Held());
    std::thread release([&holder] {
        std::this_thread::sleep_for(milliseconds(200));
        holder.reset();
    });
    EXPECT_TRUE(OpenWith(qx::WinPath(file.string()), GENERIC_READ, FILE_SHARE_READ));
    release.join();
}

// Another program that has the file open, with no lock at all, or another
// open of this program, is seen; once it is gone, it is not. So it is too
// where no lease can answer, from the kernel's notes of this user's open
// files (another user's program is not seen there), within the bound.
TEST_F(ForeignLockTest, AnOpenElsewhereIsSeenWithoutALock) {
    const fs::path file = File("open.bin");
    for (const bool leases : {true, false}) {
        SCOPED_TRACE(leases ? "asked with a lease" : "from the open files");
        auto test = [&] {
            const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            EXPECT_GE(fd, 0);
            const auto start = std::chrono::steady_clock::now();
            const DWORD r = leases ? qx::TestOpenElsewhere(fd) : qx::TestOpenElsewhereByProcesses(fd);
            EXPECT_LE(std::chrono::steady_clock::now() - start, milliseconds(1000) + kSlack);
            ::close(fd);
            return r;
        };
        EXPECT_EQ(test(), DWORD(ERROR_SUCCESS));
        for (const bool otherUser : {false, true}) {
            if (otherUser && (::geteuid() != 0 || !leases)) continue;
            SCOPED_TRACE(otherUser ? "another user's program" : "this user's program");
            {
                LockHolder holder(file, ForeignLock::None, otherUser ? qx::testkit::NobodyUid() : uid_t(-1));
                ASSERT_TRUE(holder.Held());
                EXPECT_EQ(test(), DWORD(ERROR_SHARING_VIOLATION));
            }
            EXPECT_EQ(test(), DWORD(ERROR_SUCCESS)) << "gone with the program";
        }
        const int mine = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(mine, 0);
        EXPECT_EQ(test(), DWORD(ERROR_SHARING_VIOLATION)) << "another open of this program";
        ::close(mine);
        EXPECT_EQ(test(), DWORD(ERROR_SUCCESS));
    }
}

} // namespace
} // namespace foreign_lock_test
