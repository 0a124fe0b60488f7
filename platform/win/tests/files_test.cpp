/*
 * Runs the Win32 file calls against real files in a Linux folder and checks what a Windows caller
 * would see: the returned value, the last-error code and the effect on disk. A fixture gives each
 * test an empty folder; the calls under test get backslash paths, while plain Linux paths serve to
 * prepare files and to inspect the outcome by streams, std::filesystem and stat. Two fake devices
 * reach the handle calls through openers registered by name, one answering at once and one
 * finishing a read on a worker thread. Those registrations are shared beyond a single handle, so
 * the tests that add an opener take it out again with a null one.
 */
#include <windows.h>

#include "win/file_reopen.h"
#include "win/io_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new fixture object and folder are made for every test, so names such as "a.txt" can be reused
// between tests without clashing.
class FilesTest : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the X characters, so the template must be a writable
    // array. If it fails, the fatal assertion leaves dir_ unset and the test body is not run.
    void SetUp() override {
        char tmpl[] = "/tmp/qx_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    // The error_code overloads keep a failed cleanup from throwing. The owner's rights are added
    // back on the folder first, because on Linux removing an entry depends on the folder's mode;
    // read-only files inside need no change.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // The path of a name in the test folder, written the suite's way with
    // backslashes.
    std::u16string P(const std::string& name) const { return qx::WinPath(dir_ + "/" + name); }
    // Names the same place as P but with forward slashes, for the Linux calls that prepare and
    // check.
    std::string L(const std::string& name) const { return dir_ + "/" + name; }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a test opens it through the API. An existing file is truncated.
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(L(name), std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just as an empty one does, so tests that care about
    // the difference also ask fs::exists.
    std::string Get(const std::string& name) {
        std::ifstream in(L(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The default sharing allows other readers and writers but not deletion; tests that want the
    // file to themselves pass 0. The caller closes the handle.
    HANDLE Open(const std::string& name, DWORD access, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE,
                DWORD disposition = OPEN_EXISTING, DWORD flags = 0) {
        return CreateFileW(P(name).c_str(), access, share, nullptr, disposition, flags, nullptr);
    }
    std::string dir_;
};

// Goes through the five dispositions twice, with and without a file already there, and checks the
// handle, the last error and the contents left behind.
TEST_F(FilesTest, CreationDispositions) {
    // The error counts on success too: CREATE_ALWAYS and OPEN_ALWAYS return a good handle and
    // still report ERROR_ALREADY_EXISTS when the file was there. That code is how a caller learns
    // whether it made the file.
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contentAfter; // null: no file
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name of its own for each row, f0 to f9, so a file made by one row cannot pass for the
        // existing file of a later one.
        std::string name = "f" + std::to_string(n++);
        if (c.exists) Put(name, "old");
        // A value no row expects: a successful open has to set ERROR_SUCCESS itself, not merely
        // leave the old code alone.
        SetLastError(12345);
        HANDLE h = Open(name, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        SCOPED_TRACE(name);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        if (c.contentAfter) {
            EXPECT_EQ(Get(name), c.contentAfter);
        } else {
            // A refused open must not leave an empty file behind.
            EXPECT_FALSE(fs::exists(L(name)));
        }
    }
}

// A missing last name gives ERROR_FILE_NOT_FOUND, a missing folder on the way gives
// ERROR_PATH_NOT_FOUND, and an empty path counts as the latter.
TEST_F(FilesTest, OpenErrorsFollowWindows) {
    Put("ro.txt", "x");
    // Without write bits the file stands for one with the read-only attribute.
    chmod(L("ro.txt").c_str(), 0444);
    fs::create_directory(L("folder"));
    // CREATE_ALWAYS on the read-only file is refused even for read access, since it would empty
    // the file. TRUNCATE_EXISTING without GENERIC_WRITE is a bad parameter, and that answer comes
    // ahead of the read-only one.
    struct Case {
        std::u16string path;
        DWORD access, disposition, error;
    } cases[] = {
        {P("missing.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {P("nofolder/x.txt"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {P("ro.txt"), GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {P("ro.txt"), GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {P("folder"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {u"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {P("x.txt"), GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
        {P("ro.txt"), GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Neighbouring rows expect the same code, so it is cleared first; otherwise a call that
        // set nothing could pass on the previous row's error.
        SetLastError(0);
        EXPECT_EQ(CreateFileW(c.path.c_str(), c.access, 0, nullptr, c.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error) << qx::LinuxPath(c.path.c_str());
    }
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The rows that would have emptied the file were refused before they touched it.
    EXPECT_EQ(Get("ro.txt"), "x");
}

TEST_F(FilesTest, ReadWriteAndAccessChecks) {
    // Write access does not imply read access, even for the handle that created the file.
    HANDLE h = Open("data.bin", GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 99;
    char buf[32];
    EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    SetLastError(0);
    EXPECT_FALSE(ReadFile(h, buf, 4, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    // A null buffer with a count is reported as an error instead of crashing; the same buffer with
    // a count of 0 succeeds, because nothing is read from it.
    EXPECT_FALSE(WriteFile(h, nullptr, 3, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOACCESS);
    EXPECT_TRUE(WriteFile(h, nullptr, 0, &n, nullptr)); // nothing to write is fine
    // This handle shares nothing, so the next open would fail while it lives.
    CloseHandle(h);

    h = Open("data.bin", GENERIC_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_TRUE(ReadFile(h, buf, 5, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "hello");
    // 32 bytes are asked for and 6 of the 11 remain: a short read is a success, and the count
    // tells how much of buf is valid.
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), " world");
    // A nonzero start value shows that the read at the end really stores 0.
    n = 77;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr)); // end of file: TRUE with 0 bytes
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetFileType(h), (DWORD)FILE_TYPE_DISK);
    EXPECT_FALSE(FlushFileBuffers(h)); // nothing to flush without write access
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CloseHandle(h));

    // h was closed just above and no handle has been made since, so its value is stale and must be
    // refused like null and INVALID_HANDLE_VALUE.
    for (HANDLE bad : {h, (HANDLE) nullptr, INVALID_HANDLE_VALUE}) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, buf, 1, &n, nullptr));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    }
}

// The 32-bit calls split a 64-bit position into a low result and an optional high part; the Ex
// forms carry it whole. The steps build on each other, as each one starts from the position and
// size the last one left.
TEST_F(FilesTest, FilePointerAndSize) {
    HANDLE h = Open("big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    WriteFile(h, "0123456789", 10, &n, nullptr);

    // Ten bytes minus 4 gives position 6; reading one byte then moves it to 7, which the refused
    // seek further down must leave as it is.
    EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
    char c;
    ReadFile(h, &c, 1, &n, nullptr);
    EXPECT_EQ(c, '6');
    // Before the start: refused, position unchanged.
    EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 7u);

    // 0xFFFFFFFF is a valid low part: success is told by the last error.
    LONG high = 0;
    // An error is planted first, so that ERROR_SUCCESS afterwards can come from the call alone.
    SetLastError(ERROR_GEN_FAILURE);
    // With a high part given, the two halves form one 64-bit distance: high 0 and low -1 mean
    // 0x00000000FFFFFFFF, a move forward to 4294967295, not one byte back.
    EXPECT_EQ(SetFilePointer(h, -1, &high, FILE_BEGIN), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    EXPECT_EQ(high, 0);

    // 5 GiB: the high part carries it; without a high part it cannot be reported.
    high = 1;
    // High 1 is 4 GiB and 0x40000000 is 1 GiB, together 0x140000000. Moving past the end does not
    // change the size; SetEndOfFile then makes the file reach to the position.
    EXPECT_EQ(SetFilePointer(h, 0x40000000, &high, FILE_BEGIN), 0x40000000u);
    EXPECT_TRUE(SetEndOfFile(h));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 0x40000000u);
    EXPECT_EQ(sizeHigh, 1u);
    LARGE_INTEGER size;
    EXPECT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 0x140000000ll);
    // The end lies at 5 GiB, which 32 bits cannot hold, so without a high part the call fails
    // instead of returning a cut-off position.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

    LARGE_INTEGER to, now;
    to.QuadPart = 3;
    EXPECT_TRUE(SetFilePointerEx(h, to, &now, FILE_BEGIN));
    EXPECT_EQ(now.QuadPart, 3);
    // Cuts the file at position 3. The position stays there, so the move by -4 below would land at
    // -1 and is refused.
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 3u);
    to.QuadPart = -4;
    EXPECT_FALSE(SetFilePointerEx(h, to, &now, FILE_CURRENT));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
    CloseHandle(h);
    EXPECT_EQ(Get("big.bin"), "012");
}

// On an overlapped handle the offset comes from the OVERLAPPED, and the end of the file is an
// error. On a synchronous handle the same structure sets the starting point, and the handle's
// position follows the read.
TEST_F(FilesTest, OverlappedIoIsPositional) {
    HANDLE h = Open("ov.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_OVERLAPPED);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    OVERLAPPED ov = {};
    // The file is still empty, so writing at 4 leaves bytes 0 to 3 as zeros and makes it 8 bytes
    // long.
    ov.Offset = 4;
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abcd", 4, &n, &ov));
    EXPECT_EQ(n, 4u);
    EXPECT_TRUE(HasOverlappedIoCompleted(&ov));
    // The transferred count is kept in the OVERLAPPED itself, and GetOverlappedResult gives the
    // same 4.
    EXPECT_EQ(ov.InternalHigh, 4u);
    DWORD got = 0;
    EXPECT_TRUE(GetOverlappedResult(h, &ov, &got, TRUE));
    EXPECT_EQ(got, 4u);

    OVERLAPPED rd = {};
    // From offset 5 of 8 bytes just 3 are left, so a request for 8 returns "bcd".
    rd.Offset = 5;
    char buf[8] = {};
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, &rd));
    EXPECT_EQ(std::string(buf, n), "bcd");
    // The handle's own position was not moved by positional I/O.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 0u);

    // At the end an overlapped read is an error, and so is its result.
    rd = {};
    // Offset 8 is exactly the end. A plain synchronous read there would return TRUE with 0 bytes.
    rd.Offset = 8;
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, &n, &rd));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HANDLE_EOF);
    EXPECT_FALSE(GetOverlappedResult(h, &rd, &got, FALSE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_HANDLE_EOF);
    // The caller's event is set when the operation completes.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED wr = {};
    wr.Offset = 8;
    wr.hEvent = ev;
    EXPECT_TRUE(WriteFile(h, "e", 1, &n, &wr));
    // The event was created unset and the timeout is 0, so it must have been set before WriteFile
    // returned.
    EXPECT_EQ(WaitForSingleObject(ev, 0), (DWORD)WAIT_OBJECT_0);
    CloseHandle(ev);
    CloseHandle(h);
    // The length is given because the text starts with zero bytes; without it the string would end
    // at the first one.
    EXPECT_EQ(Get("ov.bin"), std::string("\0\0\0\0abcde", 9));

    // A synchronous handle given an OVERLAPPED reads there and moves on.
    h = Open("ov.bin", GENERIC_READ);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    rd = {};
    // After four zeros come 'a' at 4, 'b' at 5 and 'c' at 6; reading that one byte leaves the
    // handle at 7.
    rd.Offset = 6;
    EXPECT_TRUE(ReadFile(h, buf, 1, &n, &rd));
    EXPECT_EQ(buf[0], 'c');
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 7u);
    CloseHandle(h);
}

TEST_F(FilesTest, FlagsDeleteOnCloseAndWriteThrough) {
    // The caching flags must not get in the way: on Windows FILE_FLAG_NO_BUFFERING demands
    // sector-sized, aligned transfers, but here the one-byte write has to succeed.
    HANDLE h = Open("gone.tmp", GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW,
                    FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_SEQUENTIAL_SCAN |
                        FILE_FLAG_NO_BUFFERING | FILE_ATTRIBUTE_TEMPORARY);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    // The name stays visible while the handle is open and goes away with the close.
    EXPECT_TRUE(fs::exists(L("gone.tmp")));
    CloseHandle(h);
    EXPECT_FALSE(fs::exists(L("gone.tmp")));

    // Created read-only: the creating handle writes, later writers are refused.
    h = Open("ro.bin", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(WriteFile(h, "y", 1, &n, nullptr));
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributesW(P("ro.bin").c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Open("ro.bin", GENERIC_WRITE), INVALID_HANDLE_VALUE);
}

// Byte-range locks belong to the handle that took them, even within one process. Both handles use
// the default sharing, as each needs write access beside the other.
TEST_F(FilesTest, LockRangesBetweenHandles) {
    Put("lock.bin", "0123456789");
    HANDLE a = Open("lock.bin", GENERIC_READ | GENERIC_WRITE);
    HANDLE b = Open("lock.bin", GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(LockFile(a, 0, 0, 10, 0));
    // Handle a holds bytes 0 to 9 and this asks for 5 to 14, so they overlap at 5 to 9. The later
    // request for 10 to 14 only touches the end of that lock and is granted.
    EXPECT_FALSE(LockFile(b, 5, 0, 10, 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_LOCK_VIOLATION);
    EXPECT_FALSE(LockFile(a, 2, 0, 2, 0)); // the same handle does not stack locks
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_LOCK_VIOLATION);
    EXPECT_TRUE(LockFile(b, 10, 0, 5, 0));
    EXPECT_FALSE(UnlockFile(a, 0, 0, 5, 0)); // only the exact range unlocks
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);
    EXPECT_TRUE(UnlockFile(a, 0, 0, 10, 0));
    OVERLAPPED ov = {};
    // LockFileEx takes its start from the OVERLAPPED, here bytes 5 to 7. They are free now that a
    // has let go, and b's own lock starts at 10.
    ov.Offset = 5;
    EXPECT_TRUE(LockFileEx(b, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 3, 0, &ov));
    EXPECT_TRUE(UnlockFileEx(b, 0, 3, 0, &ov));

    // A lock over the whole 64-bit range leaves the share-mode records alone.
    EXPECT_TRUE(LockFile(a, 100, 0, 0xFFFFFFFF, 0xFFFFFFFF));
    // The open would share reading only, which clashes with the write access of a and b, so it
    // must be refused while the huge lock is held.
    EXPECT_EQ(Open("lock.bin", GENERIC_READ, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(UnlockFile(a, 100, 0, 0xFFFFFFFF, 0xFFFFFFFF));
    // Asked again after the unlock: releasing that range must not drop the share modes of handles
    // that are still open.
    EXPECT_EQ(Open("lock.bin", GENERIC_READ, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    CloseHandle(a);
    CloseHandle(b);
}

// A new handle on the file an open handle holds reads it with a position of
// its own, also once the file's name is gone, and keeps the share modes.
TEST_F(FilesTest, ReOpenFileFollowsTheOpenFileNotItsName) {
    Put("a.bin", "0123456789");
    HANDLE h = CreateFileW(P("a.bin").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[4] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(h, buf, 3, &got, nullptr));
    // The name is removed and then given to a different file, so reopening by path would return
    // "another file" and be caught.
    ASSERT_EQ(unlink(L("a.bin").c_str()), 0);
    Put("a.bin", "another file");
    HANDLE again = ReOpenFile(h, GENERIC_READ, FILE_SHARE_READ, 0);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    // The new handle starts at 0 although h already stands at 3, so it gets all ten digits. The
    // eleventh byte is spare.
    char all[11] = {};
    ASSERT_TRUE(ReadFile(again, all, 10, &got, nullptr));
    EXPECT_EQ(std::string(all, got), "0123456789");
    // The first handle reads on where it stood.
    ASSERT_TRUE(ReadFile(h, buf, 3, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "345");
    // Its share mode holds against the first handle: that one reads only,
    // so a writer is refused.
    EXPECT_EQ(ReOpenFile(h, GENERIC_WRITE, FILE_SHARE_READ, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReOpenFile(nullptr, GENERIC_READ, FILE_SHARE_READ, 0), INVALID_HANDLE_VALUE);
    CloseHandle(again);
    CloseHandle(h);
}

// A write time set through the API must read back the same from both API calls and from stat.
TEST_F(FilesTest, TimesAndInformation) {
    HANDLE h = Open("t.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    WriteFile(h, "abc", 3, &n, nullptr);
    // 2001-09-09 01:46:40 UTC (Unix 1000000000) as a FILETIME.
    ULONGLONG ticks = 1000000000ull * 10000000ull + 116444736000000000ull;
    // A FILETIME counts steps of 100 ns from 1601: the seconds times 10000000, plus the
    // 116444736000000000 steps between 1601 and 1970. The sum is split into its low and high 32
    // bits.
    FILETIME ft = {DWORD(ticks), DWORD(ticks >> 32)};
    // The null arguments leave the creation and access times alone. This comes after the write,
    // which would otherwise move the write time to now.
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    FILETIME got = {};
    EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
    EXPECT_EQ(got.dwLowDateTime, ft.dwLowDateTime);
    EXPECT_EQ(got.dwHighDateTime, ft.dwHighDateTime);
    BY_HANDLE_FILE_INFORMATION info;
    EXPECT_TRUE(GetFileInformationByHandle(h, &info));
    EXPECT_EQ(info.nFileSizeLow, 3u);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, ft.dwLowDateTime);
    CloseHandle(h);
    struct stat st;
    // Looked at after the close, so that closing the handle is also shown to keep the time that
    // was set.
    stat(L("t.bin").c_str(), &st);
    EXPECT_EQ(st.st_mtime, 1000000000);
}

// The steps share a.txt, b.txt and c.txt, and each relies on what the one before left, so their
// order matters.
TEST_F(FilesTest, DeleteCopyMove) {
    Put("a.txt", "alpha");
    Put("b.txt", "beta");
    // TRUE asks to fail if the target exists. Copying reports ERROR_FILE_EXISTS for that, while a
    // plain move below reports ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(CopyFileW(P("a.txt").c_str(), P("b.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_EQ(Get("b.txt"), "beta");
    EXPECT_TRUE(CopyFileW(P("a.txt").c_str(), P("b.txt").c_str(), FALSE));
    EXPECT_EQ(Get("b.txt"), "alpha");
    EXPECT_FALSE(CopyFileW(P("none.txt").c_str(), P("c.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    EXPECT_FALSE(MoveFileW(P("a.txt").c_str(), P("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFileW(P("a.txt").c_str(), P("nofolder/a.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    // After the copy both files hold "alpha"; new text in a.txt makes it visible that the move
    // replaced b.txt.
    Put("a.txt", "again");
    EXPECT_TRUE(MoveFileExW(P("a.txt").c_str(), P("b.txt").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Get("b.txt"), "again");
    EXPECT_FALSE(fs::exists(L("a.txt")));
    // Also leaves b.txt missing, which the first delete below depends on.
    EXPECT_TRUE(MoveFileW(P("b.txt").c_str(), P("c.txt").c_str()));

    EXPECT_FALSE(DeleteFileW(P("b.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(P("nofolder/b.txt").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    chmod(L("c.txt").c_str(), 0444);
    EXPECT_FALSE(DeleteFileW(P("c.txt").c_str())); // read-only
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    // FILE_ATTRIBUTE_NORMAL clears the read-only state, and with it the reason the delete was
    // refused.
    EXPECT_TRUE(SetFileAttributesW(P("c.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(P("c.txt").c_str()));
    EXPECT_FALSE(fs::exists(L("c.txt")));
}

TEST_F(FilesTest, FoldersAndAttributes) {
    EXPECT_TRUE(CreateDirectoryW(P("d").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(P("d").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW(P("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    Put("d/.hidden", "h");
    Put("plain", "p");
    // The folder holds nothing but a dot file, which still counts as content.
    EXPECT_FALSE(RemoveDirectoryW(P("d").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileW(P("d").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);

    EXPECT_EQ(GetFileAttributesW(P("d").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    // The leading dot alone makes the file hidden; nobody set that attribute.
    EXPECT_EQ(GetFileAttributesW(P("d/.hidden").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(GetFileAttributesW(P("plain").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(SetFileAttributesW(P("plain").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(P("plain").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(SetFileAttributesW(P("plain").c_str(), FILE_ATTRIBUTE_NORMAL));
    // Setting NORMAL drops read-only, yet the value read back is ARCHIVE, as for a plain file that
    // was never changed.
    EXPECT_EQ(GetFileAttributesW(P("plain").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributesW(P("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(P("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(P("none/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    WIN32_FILE_ATTRIBUTE_DATA data;
    EXPECT_TRUE(GetFileAttributesExW(P("plain").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 1u);

    EXPECT_FALSE(RemoveDirectoryW(P("plain").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_DIRECTORY);
    // The folder must be emptied before RemoveDirectoryW accepts it.
    EXPECT_TRUE(DeleteFileW(P("d/.hidden").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(P("d").c_str()));
    EXPECT_FALSE(fs::exists(L("d")));

    // The A forms take code page 1252: 0xE9 is e-acute.
    std::string ansi = dir_ + "/caf\xE9";
    EXPECT_TRUE(CreateDirectoryA(ansi.c_str(), nullptr));
    // The single byte 0xE9 must arrive on disk as the UTF-8 pair C3 A9.
    EXPECT_TRUE(fs::is_directory(L("caf\xC3\xA9")));
}

// A device that answers reads with its name and echoes control codes.
struct FakeDevice : qx::IoObject {
    // Filled in by the opener after construction with the name that CreateFileW was given.
    std::u16string name;
    qx::KernelType Type() const override { return qx::KernelType::Device; }
    // Copies at most count bytes and no terminator, and keeps no position, so a second read would
    // start at the first letter again.
    BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED*) override {
        std::string a = qx::PathToAnsi(name);
        *done = std::min<DWORD>(count, DWORD(a.size()));
        memcpy(buffer, a.data(), *done);
        return TRUE;
    }
    BOOL Write(const void*, DWORD count, DWORD* done, OVERLAPPED*) override {
        *done = count;
        return TRUE;
    }
    // The code is echoed into the output, which needs room for its 4 bytes; a smaller buffer is
    // refused before anything is written.
    BOOL DeviceIoControl(DWORD code, void*, DWORD, void* out, DWORD outSize, DWORD* returned,
                         OVERLAPPED*) override {
        if (outSize < 4) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        memcpy(out, &code, 4);
        *returned = 4;
        return TRUE;
    }
};

// Follows a device name from unknown to registered and back to unknown.
TEST_F(FilesTest, DeviceNamesGoToRegisteredOpeners) {
    SetLastError(0);
    EXPECT_EQ(CreateFileW(u"\\\\.\\QXTEST1", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    DWORD seenFlags = 0;
    // Registered in lower case without digits, yet it serves "QXTEST12": the match ignores case
    // and accepts a longer name, which the opener receives in full. The lambda refers to a local
    // variable, so it must not stay registered after the test.
    qx::RegisterDeviceOpener(u"qxtest", [&](const char16_t* name, DWORD, DWORD, DWORD, DWORD flags) {
        seenFlags = flags;
        auto d = std::make_shared<FakeDevice>();
        d->name = name;
        return d;
    });
    HANDLE h = CreateFileW(u"\\\\.\\QXTEST12", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(seenFlags, FILE_FLAG_OVERLAPPED);
    char buf[16];
    DWORD n = 0;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "QXTEST12");
    DWORD out = 0;
    EXPECT_TRUE(DeviceIoControl(h, 0x222004, nullptr, 0, &out, sizeof out, &n, nullptr));
    EXPECT_EQ(out, 0x222004u);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(GetFileType(h), (DWORD)FILE_TYPE_CHAR);
    CloseHandle(h);

    // A null opener removes the entry, here under a different case from the one it was registered
    // with.
    qx::RegisterDeviceOpener(u"QXTEST", nullptr);
    EXPECT_EQ(CreateFileW(u"\\\\.\\QXTEST12", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);

    // A plain file has no control codes.
    h = Open("plain", GENERIC_READ, 0, CREATE_NEW);
    EXPECT_FALSE(DeviceIoControl(h, 0x222004, nullptr, 0, &out, sizeof out, &n, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FUNCTION);
    CloseHandle(h);
}

// A device whose reads complete later, on another thread, as a serial port's do.
struct SlowDevice : qx::IoObject {
    std::thread worker;
    // Destroying a std::thread that is still joinable ends the process, so the device waits for
    // its worker first.
    ~SlowDevice() override {
        if (worker.joinable()) worker.join();
    }
    qx::KernelType Type() const override { return qx::KernelType::Device; }
    // The operation is marked as started before the thread exists, so it cannot complete before it
    // has begun. The thread keeps the bare pointers, so buffer and OVERLAPPED must outlive the
    // read. One device object serves one read, since assigning over a joinable thread would end
    // the process.
    BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override {
        qx::StartOverlapped(ov);
        worker = std::thread([=] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            memset(buffer, 'z', count);
            // Comes after the buffer is filled, because a waiter may read the data as soon as the
            // operation is complete.
            qx::CompleteOverlapped(ov, ERROR_SUCCESS, count);
        });
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    // Already finished with an error when it returns, but still announced as pending, so the
    // caller can learn of the failure only through the OVERLAPPED.
    BOOL Write(const void*, DWORD, DWORD*, OVERLAPPED* ov) override {
        qx::StartOverlapped(ov);
        qx::CompleteOverlapped(ov, ERROR_OPERATION_ABORTED, 0);
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
};

TEST_F(FilesTest, PendingOperationsCompleteThroughTheirOverlapped) {
    qx::RegisterDeviceOpener(u"QXSLOW", [](const char16_t*, DWORD, DWORD, DWORD, DWORD) {
        return std::make_shared<SlowDevice>();
    });
    HANDLE h = CreateFileW(u"\\\\.\\QXSLOW", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Created already set: unless starting the read resets it, the wait below would return at
    // once, before the worker's 20 ms are over.
    HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    OVERLAPPED ov = {};
    ov.hEvent = ev;
    char buf[4] = {};
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, &n, &ov));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_IO_PENDING);
    DWORD got = 0;
    // The event was reset when the read started; it is set when it ends.
    EXPECT_EQ(WaitForSingleObject(ev, 5000), (DWORD)WAIT_OBJECT_0);
    EXPECT_TRUE(GetOverlappedResult(h, &ov, &got, TRUE));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buf, 4), "zzzz");

    // No event is given this time, so GetOverlappedResult must find the outcome in the OVERLAPPED
    // alone.
    OVERLAPPED wr = {};
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, &wr));
    EXPECT_FALSE(GetOverlappedResult(h, &wr, &got, TRUE));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_OPERATION_ABORTED);
    CloseHandle(ev);
    CloseHandle(h);
    qx::RegisterDeviceOpener(u"QXSLOW", nullptr);
}

// Collects the names in the order the search gives them. The error is ERROR_NO_MORE_FILES after a
// search that ran to its end, or the reason why the first call found nothing.
std::vector<std::string> FindAll(const std::u16string& pattern, DWORD* error) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW fd;
    SetLastError(0);
    HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return names;
    }
    // The first call has already filled fd, so its name is stored before the next is asked for.
    // The error is saved ahead of FindClose, which might change it.
    do
        names.push_back(qx::LinuxPath(fd.cFileName));
    while (FindNextFileW(h, &fd));
    *error = GetLastError();
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST_F(FilesTest, FindMatchesWildcardsAsWindows) {
    for (const char* f : {"a.txt", "B.TXT", "c.dat", "noext", ".hidden", "ab.txt.bak"})
        Put(f, "12345");
    fs::create_directory(L("sub"));
    using V = std::vector<std::string>;
    // The lists are compared in order: sorted without regard to case, so B.TXT follows ab.txt.bak.
    // "*.*" also matches names without a dot, "noext.*" matches "noext", and "*." takes just the
    // names without an extension.
    struct Case {
        const char* pattern;
        V expected;
    } cases[] = {
        {"*", {".", "..", ".hidden", "a.txt", "ab.txt.bak", "B.TXT", "c.dat", "noext", "sub"}},
        {"*.*", {".", "..", ".hidden", "a.txt", "ab.txt.bak", "B.TXT", "c.dat", "noext", "sub"}},
        {"*.txt", {"a.txt", "B.TXT"}},
        {"?.TXT", {"a.txt", "B.TXT"}},
        {"a*", {"a.txt", "ab.txt.bak"}},
        {"noext.*", {"noext"}},
        {"*.", {".", "..", "noext", "sub"}},
        {"C.DAT", {"c.dat"}},
    };
    for (const Case& c : cases) {
        DWORD err = 0;
        EXPECT_EQ(FindAll(P(c.pattern), &err), c.expected) << c.pattern;
        EXPECT_EQ(err, (DWORD)ERROR_NO_MORE_FILES);
    }
    DWORD err = 0;
    EXPECT_TRUE(FindAll(P("*.xyz"), &err).empty());
    EXPECT_EQ(err, (DWORD)ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(FindAll(P("nofolder/*"), &err).empty());
    EXPECT_EQ(err, (DWORD)ERROR_PATH_NOT_FOUND);

    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(P("s*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(h));
    // A second close of the same search handle must be refused.
    EXPECT_FALSE(FindClose(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    h = FindFirstFileW(P(".h*").c_str(), &fd);
    EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    FindClose(h);

    // The run time's narrow search reports the same names.
    _finddata_t info;
    std::string filePattern = qx::PathToAnsi(P("*.txt"));
    intptr_t fh = _findfirst(filePattern.c_str(), &info);
    ASSERT_NE(fh, -1);
    V names{info.name};
    // _findnext returns nonzero at the end and sets errno to ENOENT, which is checked before
    // another call can change it.
    while (_findnext(fh, &info) == 0)
        names.push_back(info.name);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(names, (V{"a.txt", "B.TXT"}));
    // The call that found nothing more must leave info as it was, so it still describes the last
    // match.
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(_findclose(fh), 0);
    filePattern = qx::PathToAnsi(P("*.none"));
    EXPECT_EQ(_findfirst(filePattern.c_str(), &info), -1);
    EXPECT_EQ(errno, ENOENT);
}

// _access answers existence and reading with one call and writing from the
// file's read-only state: each mode on a missing, a plain, a read-only file
// and a folder.
TEST_F(FilesTest, AccessChecksEachModeAsTheRunTime) {
    Put("plain.txt", "x");
    Put("locked.txt", "x");
    // Replaces the whole mode, so no write bit is left for anyone.
    fs::permissions(L("locked.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(L("folder"));
    // Mode 0 asks for existence, 2 for writing, 4 for reading and 6 for both. Mode 6 fails on the
    // read-only file because of its writing half, while a folder passes mode 2.
    struct Case {
        const char* name;
        int mode;
        int errnoWanted; // 0 for success
    } cases[] = {
        {"missing", 0, ENOENT},    {"missing", 4, ENOENT},    {"missing", 2, ENOENT},
        {"missing/x", 4, ENOENT},  {"plain.txt", 0, 0},       {"plain.txt", 4, 0},
        {"plain.txt", 6, 0},       {"locked.txt", 0, 0},      {"locked.txt", 4, 0},
        {"locked.txt", 2, EACCES}, {"locked.txt", 6, EACCES}, {"folder", 0, 0},
        {"folder", 4, 0},          {"folder", 2, 0},
    };
    for (const Case& c : cases) {
        errno = 0;
        const std::string narrow = qx::PathToAnsi(P(c.name));
        EXPECT_EQ(_access(narrow.c_str(), c.mode), c.errnoWanted ? -1 : 0) << c.name << " " << c.mode;
        // errno is compared for failures alone, since a successful call need not set it.
        if (c.errnoWanted) {
            EXPECT_EQ(errno, c.errnoWanted) << c.name << " " << c.mode;
        }
        const std::u16string wide = P(c.name);
        EXPECT_EQ(_waccess(wide.c_str(), c.mode), c.errnoWanted ? -1 : 0) << c.name << " " << c.mode;
    }
    EXPECT_EQ(_access(nullptr, 0), -1);
    EXPECT_EQ(errno, EINVAL);
}

} // namespace
