/*
 * Checks how share modes decide whether a file may be opened, deleted or moved while others have
 * it open, inside one process and between two. The fixture makes a file of seven bytes in a folder
 * of its own, and the tests open it with varying access and share modes. An open has to pass both
 * ways: its access must be shared by the opens already there, and its own share mode must cover
 * the access they hold. Closing a handle takes its claim away, so each test closes what it opened
 * before it expects the next open to succeed.
 */
#include <windows.h>

#include "child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
        char tmpl[] = "/tmp/qx_share_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The temporary stream is closed at the end of this statement, so the 7 bytes are in the
        // file before the first open.
        std::ofstream(dir_ + "/f.bin") << "content";
        path_ = qx::WinPath(dir_ + "/f.bin");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Opens the test file; the caller closes the handle. The default disposition neither creates
    // nor truncates, so repeated opens see the same data.
    HANDLE Open(DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING, DWORD flags = 0) {
        return CreateFileW(path_.c_str(), access, share, nullptr, disposition, flags, nullptr);
    }
    std::string dir_;
    std::u16string path_;
};

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE;
// These say what an open lets others do, while the two above say what it wants to do itself.
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;

TEST_F(ShareTest, SecondOpenIsCheckedBothWays) {
    // Each row is a first open and a second one made while the first is held. In the fourth the
    // first shares writing, which the second wants, but the second shares only writing while the
    // first is reading, so it is refused.
    struct Case {
        DWORD access1, share1, access2, share2;
        bool allowed;
    } cases[] = {
        {R, SR, R, SR, true},                 // readers sharing reading
        {R, SR, W, SR | SW, false},           // the first does not share writing
        {R, SR | SW, W, SR | SW, true},       // it does
        {R, SR | SW, W, SW, false},           // the second denies the first's reading
        {W, SR, R, SR, false},                // the second denies the first's writing
        {W, SR, R, SR | SW, true},            //
        {R, 0, R, SR | SW | SD, false},       // exclusive
        {0, 0, R | W, 0, true},               // an open without data access takes no part
        {R | W, SR | SW, 0, 0, true},         //
        {DELETE, SR | SW, R, SR | SW, false}, // the second does not share deleting
        {DELETE, SR | SW, R, SR | SW | SD, true},
    };
    for (const Case& c : cases) {
        HANDLE first = Open(c.access1, c.share1);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Cleared so that the error read below was set by the second open and is not a leftover.
        SetLastError(0);
        HANDLE second = Open(c.access2, c.share2);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed)
            << std::hex << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2;
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
        // Closed before the next row, whose opens would otherwise be checked against this one too.
        CloseHandle(first);
    }
}

TEST_F(ShareTest, ClosingReleasesAndFailedOpensDoNotTruncate) {
    HANDLE first = Open(R, SR);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS empties an existing file, so the share check must come before the truncation.
    EXPECT_EQ(Open(W, SR | SW, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_EQ(fs::file_size(dir_ + "/f.bin"), 7u); // a refused CREATE_ALWAYS leaves the data
    CloseHandle(first);
    // With the first handle closed even an exclusive open succeeds, and now the 7 bytes do go.
    HANDLE second = Open(W, 0, CREATE_ALWAYS);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fs::file_size(dir_ + "/f.bin"), 0u);
    CloseHandle(second);
}

TEST_F(ShareTest, DeleteAndMoveNeedShareDelete) {
    std::u16string other = qx::WinPath(dir_ + "/g.bin");
    // Shares reading and writing but not deleting, which is the one permission that the next two
    // calls lack.
    HANDLE h = Open(R, SR | SW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeleteFileW(path_.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    // Moving takes the old name away, so it needs the same permission as deleting.
    EXPECT_FALSE(MoveFileW(path_.c_str(), other.c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(fs::exists(dir_ + "/f.bin"));
    CloseHandle(h);

    h = Open(R, SR | SW | SD);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(MoveFileW(path_.c_str(), other.c_str()));
    // The file goes under its new name while h, opened under the old one, is still held.
    EXPECT_TRUE(DeleteFileW(other.c_str()));
    char buf[8];
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr)); // the open handle still reads
    // The buffer has room for 8, but the file ends after 7.
    EXPECT_EQ(n, 7u);
    CloseHandle(h);
}

TEST_F(ShareTest, ReadOnlyAndWriteOnlyOpensAcrossProcesses) {
    // The pipes put the two processes in step: the child reports that it holds the file, waits for
    // a byte, closes the file and reports again.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child holds the file open for reading, not sharing writing.
        HANDLE h = Open(R, SR);
        char ok = h != INVALID_HANDLE_VALUE ? 'o' : 'x';
        // The child leaves by _exit at every step, so it never runs the rest of the tests or the
        // TearDown that would delete the folder. The codes 2, 3 and 4 tell the parent which step
        // failed.
        if (write(toParent[1], &ok, 1) != 1) _exit(2);
        char go;
        if (read(toChild[0], &go, 1) != 1) _exit(3);
        CloseHandle(h);
        if (write(toParent[1], &ok, 1) != 1) _exit(4);
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has opened the file; without this the open below could come first and
    // succeed.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'o');
    SetLastError(0);
    EXPECT_EQ(Open(W, SR | SW | SD), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    HANDLE reader = Open(R, SR); // reading alongside is allowed
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    // The second byte is sent after the child's CloseHandle, so the writer below cannot run into a
    // handle that is still open.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    HANDLE writer = Open(W, SR | SW | SD);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    int status = 0;
    waitpid(pid, &status, 0);
    // The child's own failures show only here, as an exit code other than 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST_F(ShareTest, WriterWithoutReadAccessStillRecordsItsShareMode) {
    HANDLE w = Open(W, 0);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    // Shares everything, so the refusal can only come from the first handle, which shares nothing.
    EXPECT_EQ(Open(R, SR | SW | SD), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    CloseHandle(w);
    HANDLE r = Open(R, SR | SW | SD);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    CloseHandle(r);
}

// A file the user may write but not read: its opens still record their
// share modes (the checks run as an ordinary user, for whom the mode binds).
TEST_F(ShareTest, FileThatMayOnlyBeWrittenIsShared) {
    // mkdtemp makes the folder for its owner alone. The ordinary user must be able to enter it,
    // and a refused delete should be due to sharing and not to the folder's mode.
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    // Run as root, the file goes to the ordinary user the checks become.
    if (geteuid() == 0) {
        // The mode set below lets only the owner write, so the file must belong to the user that
        // the child becomes.
        ASSERT_EQ(chown((dir_ + "/f.bin").c_str(), qxtest::kUnprivilegedId, qxtest::kUnprivilegedId), 0);
    }
    ASSERT_EQ(chmod((dir_ + "/f.bin").c_str(), 0200), 0);
    std::u16string path = path_;
    int result = qxtest::RunInChild(
        [&path] {
            auto open = [&path](DWORD share, DWORD access = GENERIC_WRITE) {
                return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
            };
            // If this succeeded, the process would be one that file modes do not bind, and the
            // rest would not test a file that cannot be read.
            CHILD_CHECK(open(SR | SW, GENERIC_READ) == INVALID_HANDLE_VALUE); // the mode binds
            HANDLE first = open(0);
            CHILD_CHECK(first != INVALID_HANDLE_VALUE);
            SetLastError(0);
            CHILD_CHECK(open(SR | SW | SD) == INVALID_HANDLE_VALUE);
            CHILD_CHECK(GetLastError() == ERROR_SHARING_VIOLATION);
            // The first handle is still open and does not share deleting.
            CHILD_CHECK(!DeleteFileW(path.c_str()));
            CloseHandle(first);
            // Writers that share writing open side by side.
            HANDLE a = open(SW), b = open(SW);
            CHILD_CHECK(a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE);
            // Both writers would allow another writer, but this one shares only reading while they
            // are writing.
            CHILD_CHECK(open(SR) == INVALID_HANDLE_VALUE);
            CloseHandle(a);
            CloseHandle(b);
            // An exclusive open succeeds only if both writers are released and the refused opens
            // left no claim behind.
            HANDLE alone = open(0);
            CHILD_CHECK(alone != INVALID_HANDLE_VALUE);
            CloseHandle(alone);
            return 0;
        },
        true);
    EXPECT_EQ(result, 0);
}

} // namespace
