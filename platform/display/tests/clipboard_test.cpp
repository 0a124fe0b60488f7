// The clipboard calls on the headless backend's in-process clipboard.
#include "windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// The tests do not free the block, as a successful SetClipboardData takes ownership of it.
HGLOBAL Block(const void* data, size_t bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(h), data, bytes);
    GlobalUnlock(h);
    return h;
}

std::u16string WideOf(HANDLE h) {
    auto* p = (const char16_t*)GlobalLock(h);
    // A null pointer becomes an empty string, so a missing format fails the comparison instead of
    // crashing. The text is copied before the unlock.
    std::u16string s = p ? p : u"";
    GlobalUnlock(h);
    return s;
}

std::string AnsiOf(HANDLE h) {
    auto* p = (const char*)GlobalLock(h);
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

} // namespace

TEST(Clipboard, TextGoesInAndComesOutInBothWidths) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    const char16_t text[] = u"Résultat\t42";
    // sizeof counts the NUL: 12 units of 2 bytes, 24 in all.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Block(text, sizeof(text))), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"Résultat\t42");
    EXPECT_EQ(AnsiOf(GetClipboardData(CF_TEXT)), "R\xe9sultat\t42"); // code page 1252
    EXPECT_TRUE(CloseClipboard());

    // 8-bit text set, wide text read; a block without its NUL ends at its size.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size of 4 covers c, a, f and \xe9 only. A reader running past it would bring back the
    // exclamation mark.
    ASSERT_NE(SetClipboardData(CF_TEXT, Block("caf\xe9!", 4)), nullptr);
    EXPECT_EQ(WideOf(GetClipboardData(CF_UNICODETEXT)), u"café");
    CloseClipboard();
}

TEST(Clipboard, CallsNeedTheClipboardOpenOnThisThread) {
    // Clears the error, so the code checked below comes from GetClipboardData.
    SetLastError(0);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    bool otherOpened = true;
    DWORD otherError = 0;
    // The last error is kept per thread, so it is read inside the lambda; the join completes both
    // writes before they are checked.
    std::thread([&] {
        otherOpened = OpenClipboard(nullptr);
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherOpened);
    EXPECT_EQ(otherError, (DWORD)ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, GlobalAlloc(GMEM_MOVEABLE, 4)), nullptr); // text only
    // The clipboard is open on this thread here, so the refusal is about the handle.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, (HANDLE)0x1234), nullptr);           // not a block
    EXPECT_TRUE(CloseClipboard());
}
