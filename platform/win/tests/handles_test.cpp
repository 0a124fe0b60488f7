/*
 * Exercises the kernel handle table and the error functions of the layer. The handle tests give
 * the table a reference-counted object, look it up by its C++ type and close it; a flag set in the
 * object's destructor shows when the last reference went. The error tests follow the last-error
 * value across threads and check how errno values and Win32 codes become codes and texts.
 */
#include <windows.h>

#include "win/errors_reason.h"
#include "win/waitables.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Reports its own destruction through the caller's flag, so the flag must outlive the last
// reference to the object.
struct Dummy : qx::KernelObject {
    bool* destroyed;
    explicit Dummy(bool* d) : destroyed(d) {}
    ~Dummy() override { *destroyed = true; }
    qx::KernelType Type() const override { return qx::KernelType::Other; }
};

// Answers the same Type() as Dummy, so a typed lookup can tell the two apart only by their C++
// class.
struct OtherDummy : qx::KernelObject {
    qx::KernelType Type() const override { return qx::KernelType::Other; }
};

TEST(Handles, CloseTwiceFailsAndNeverReusesValue) {
    bool destroyed = false;
    // The temporary shared_ptr is the only other owner, so once this statement ends the table
    // alone keeps the object alive.
    HANDLE h = qx::AddHandle(std::make_shared<Dummy>(&destroyed));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(destroyed);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    bool d2 = false;
    HANDLE h2 = qx::AddHandle(std::make_shared<Dummy>(&d2));
    // Had the value been handed out again at once, a stale copy of h would reach the new object.
    EXPECT_NE(h2, h);
    CloseHandle(h2);
}

TEST(Handles, WrongTypeAndBadValuesAreInvalid) {
    HANDLE h = qx::AddHandle(std::make_shared<OtherDummy>());
    SetLastError(0);
    EXPECT_EQ(qx::LookupHandleAs<Dummy>(h), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_NE(qx::LookupHandleAs<OtherDummy>(h), nullptr);
    for (HANDLE bad : {(HANDLE) nullptr, INVALID_HANDLE_VALUE, (HANDLE)(uintptr_t)0x7}) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    }
    CloseHandle(h);
}

TEST(Handles, ObjectOutlivesCloseWhileInUse) {
    bool destroyed = false;
    HANDLE h = qx::AddHandle(std::make_shared<Dummy>(&destroyed));
    // A second owner beside the table: closing the handle drops one reference, and the reset below
    // drops the last.
    auto held = qx::LookupHandleAs<Dummy>(h);
    CloseHandle(h);
    EXPECT_FALSE(destroyed);
    held.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Errors, LastErrorIsPerThreadAndMappedFromErrno) {
    SetLastError(ERROR_ACCESS_DENIED);
    // A new thread starts with 0, not with the code its creator has set.
    std::thread([] { EXPECT_EQ(GetLastError(), 0u); }).join();
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    struct {
        int err;
        DWORD code;
    } cases[] = {{ENOENT, ERROR_FILE_NOT_FOUND}, {ENOTDIR, ERROR_PATH_NOT_FOUND},
                 {EACCES, ERROR_ACCESS_DENIED},  {EEXIST, ERROR_ALREADY_EXISTS},
                 {EBADF, ERROR_INVALID_HANDLE},  {ENOSPC, ERROR_DISK_FULL},
                 {EDQUOT, ERROR_DISK_FULL}};
    for (auto& c : cases) EXPECT_EQ(qx::Win32ErrorFromErrno(c.err), c.code) << c.err;
    EXPECT_STREQ(qx::Win32ErrorText(ERROR_SHARING_VIOLATION),
                 "The process cannot access the file because it is being used by another process.");
    // The reason told to the user: the same text, or the code of one without a text.
    EXPECT_EQ(qx::Win32ErrorReason(ERROR_DISK_FULL), u"There is not enough space on the disk.");
    // Unknown codes are printed in decimal: 0xDEAD is 57005, and 0xFFFFFFFF stays unsigned instead
    // of becoming -1.
    EXPECT_EQ(qx::Win32ErrorReason(0xDEAD), u"Error 57005.");
    EXPECT_EQ(qx::Win32ErrorReason(0xFFFFFFFF), u"Error 4294967295.");
}

} // namespace

namespace {

TEST(Errors, FormatMessageGivesSystemTextsAndSizeRules) {
    WCHAR buf[128];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             ERROR_ACCESS_DENIED, 0, buf, 128, nullptr);
    EXPECT_EQ(std::u16string(buf, n), u"Access is denied.\r\n");

    // The text has 19 characters with its line break and needs 20 with the NUL, so 5 cannot hold
    // it.
    WCHAR small[5];
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, 5, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);

    SetLastError(0);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0xDEAD, 0, buf, 128, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MR_MID_NOT_FOUND);

    // With ALLOCATE_BUFFER the buffer argument is the address of a pointer, hence the cast; the
    // caller releases the result with LocalFree.
    LPWSTR allocated = nullptr;
    n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                       ERROR_SHARING_VIOLATION, 0, (LPWSTR)&allocated, 0, nullptr);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(std::u16string(allocated, n),
              u"The process cannot access the file because it is being used by another process.\r\n");
    LocalFree(allocated);
}

} // namespace
