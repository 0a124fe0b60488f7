/*
 * Exercises the edit control as a user and as a program would: typing, selection, clipboard, undo,
 * limits, line messages, scrolling, mouse and painting. Tests create edits in a fresh parent, act
 * through injected input or EM_ messages, and read back the text, the selection and the
 * notification codes logged for that window. ClearLog comes just before the action under test, so
 * that creation and focus changes do not count. Some checks build on the caret, undo or clipboard
 * state left by the lines above them, so the order of steps inside a test matters.
 */
#include "ctl_test_support.h"

#include "ui/backend.h"

#include <algorithm>

using namespace ctltest;

namespace {

// Every edit gets the id 100, so tests with several edits tell their notifications apart by window
// handle.
HWND MakeEdit(HWND parent, DWORD style, RECT r = {10, 10, 210, 32}, const char16_t* text = u"") {
    return MakeControl(parent, WC_EDIT, WS_BORDER | style, r, 100, text);
}

// Reads full 32-bit positions through the pointers; the message's return value has only 16 bits
// for each. The pair is ordered, start before end, so it does not show at which end the caret is.
std::pair<int, int> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageW(e, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    return {(int)a, (int)b};
}

int Count(const std::vector<int>& v, int code) {
    return (int)std::count(v.begin(), v.end(), code);
}

// The procedure that HexOnly replaced. HexOnly hands on whatever it does not swallow, so this must
// be set before typing begins.
WNDPROC g_editProc = nullptr;

// A subclass that lets only hexadecimal digits through, upper-cased.
LRESULT CALLBACK HexOnly(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Codes below 0x20 are control characters such as Backspace and Enter; they go through
    // unfiltered so that editing keeps working.
    if (m == WM_CHAR && w >= 0x20) {
        WCHAR c = (WCHAR)w;
        // Lower and upper case letters lie 32 apart: 'a' is 97 and becomes 65, 'A'.
        if (c >= u'a' && c <= u'f') c = (WCHAR)(c - 32);
        bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
        // Returning without calling the old procedure means that the edit never sees the
        // character.
        if (!hex) return 0;
        w = c;
    }
    return CallWindowProcW(g_editProc, h, m, w, l);
}

} // namespace

TEST(Edit, TypingEditsTheTextAndNotifiesEachChange) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL);
    SetFocus(e);
    ClearLog();
    Type(u"hello");
    EXPECT_EQ(WindowText(e), u"hello");
    auto codes = Commands(e);
    EXPECT_EQ(Count(codes, EN_CHANGE), 5);
    EXPECT_EQ(Count(codes, EN_UPDATE), 5);
    EXPECT_EQ(Sel(e), std::make_pair(5, 5));
    Tap(VK_BACK);
    Tap(VK_HOME);
    Tap(VK_DELETE);
    // Backspace makes "hell", then Delete at the start removes the h.
    EXPECT_EQ(WindowText(e), u"ell");
    EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    // The layer's own copy of the window text follows too.
    EXPECT_EQ(qx::ui::WindowTextOf(e), u"ell");
}

TEST(Edit, ASubclassFiltersTypedCharacters) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL);
    g_editProc = (WNDPROC)SetWindowLongPtrW(e, GWLP_WNDPROC, (LONG_PTR)HexOnly);
    SetFocus(e);
    // Leaves 1AF9: the a is raised to A, while - and z are swallowed.
    Type(u"1a-zF9");
    InjectKey('B', true); // a key turned into a character by TranslateMessage
    InjectKey('B', false);
    Pump();
    EXPECT_EQ(WindowText(e), u"1AF9B");
}

TEST(Edit, KeyboardMovesAndExtendsTheSelection) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 310, 32}, u"one two three");
    SetFocus(e);
    // In "one two three" the words start at 0, 4 and 8 and the text ends at 13. In the last case
    // two Shift+Left steps put the caret at 11, and a plain Left then moves on to 10 instead of
    // just dropping the selection.
    struct Case {
        std::vector<std::pair<UINT, UINT>> keys; // modifier (0 for none), key
        std::pair<int, int> sel;
    } cases[] = {
        {{{0, VK_END}}, {13, 13}},
        {{{0, VK_END}, {VK_SHIFT, VK_HOME}}, {0, 13}},
        {{{0, VK_HOME}, {VK_CONTROL, VK_RIGHT}}, {4, 4}},
        {{{0, VK_HOME}, {VK_CONTROL, VK_RIGHT}, {VK_CONTROL, VK_RIGHT}}, {8, 8}},
        {{{0, VK_END}, {VK_CONTROL, VK_LEFT}}, {8, 8}},
        {{{0, VK_HOME}, {0, VK_RIGHT}, {VK_SHIFT, VK_RIGHT}, {VK_SHIFT, VK_RIGHT}}, {1, 3}},
        {{{0, VK_END}, {VK_SHIFT, VK_LEFT}, {VK_SHIFT, VK_LEFT}, {0, VK_LEFT}}, {10, 10}},
    };
    // The cases share one edit. Each begins with Home or End, which clears what the case before it
    // left selected.
    for (auto& c : cases) {
        for (auto [mod, vk] : c.keys)
            mod ? TapWith(mod, vk) : Tap(vk);
        EXPECT_EQ(Sel(e), c.sel) << c.keys.size();
    }
    // Typing replaces the selection.
    Tap(VK_HOME);
    TapWith(VK_SHIFT, VK_END);
    Type(u"x");
    EXPECT_EQ(WindowText(e), u"x");
}

TEST(Edit, ClipboardCutCopyPasteAndPasswordsStayPrivate) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 310, 32}, u"alpha beta");
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 0, 5);
    TapWith(VK_CONTROL, 'C');
    std::u16string clip;
    ASSERT_TRUE(qx::ui::CurrentBackend().GetClipboardText(clip));
    EXPECT_EQ(clip, u"alpha");
    // Characters 6 to 10 are "beta"; the blank before it stays, hence "alpha " below.
    SendMessageW(e, EM_SETSEL, 6, 10);
    TapWith(VK_CONTROL, 'X');
    EXPECT_EQ(WindowText(e), u"alpha ");
    Tap(VK_HOME);
    TapWith(VK_CONTROL, 'V');
    EXPECT_EQ(WindowText(e), u"betaalpha ");
    // The first paste left the caret after "beta", so the second copy lands right behind it.
    TapWith(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(WindowText(e), u"betabetaalpha ");

    HWND pw = MakeEdit(top, ES_PASSWORD | ES_AUTOHSCROLL, {10, 50, 310, 72}, u"secret");
    EXPECT_EQ(SendMessageW(pw, EM_GETPASSWORDCHAR, 0, 0), u'*');
    // An end of -1 selects to the end of the text, so copy and cut do have something to take.
    SendMessageW(pw, EM_SETSEL, 0, -1);
    SendMessageW(pw, WM_COPY, 0, 0);
    SendMessageW(pw, WM_CUT, 0, 0);
    ASSERT_TRUE(qx::ui::CurrentBackend().GetClipboardText(clip));
    // Still the text cut from the first edit, so neither message put the password on the
    // clipboard.
    EXPECT_EQ(clip, u"beta");
    EXPECT_EQ(WindowText(pw), u"secret");

    HWND ro = MakeEdit(top, ES_READONLY | ES_AUTOHSCROLL, {10, 90, 310, 112}, u"fixed");
    // With all text selected and "beta" on the clipboard, either a paste or a clear would show in
    // the text.
    SendMessageW(ro, EM_SETSEL, 0, -1);
    SendMessageW(ro, WM_PASTE, 0, 0);
    SendMessageW(ro, WM_CLEAR, 0, 0);
    EXPECT_EQ(WindowText(ro), u"fixed");
}

TEST(Edit, UndoTakesBackTypingAsOneStepAndRedoesWhenRepeated) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 310, 32}, u"x");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0)); // set text is not undoable
    SetFocus(e);
    Tap(VK_END);
    Type(u"abc");
    EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
    TapWith(VK_CONTROL, 'Z');
    EXPECT_EQ(WindowText(e), u"x");
    // There is one undo step, and undoing it is itself undoable, so a second Ctrl+Z brings "abc"
    // back.
    TapWith(VK_CONTROL, 'Z');
    EXPECT_EQ(WindowText(e), u"xabc");
    // FALSE makes the replacement permanent, and it also discards the undo step that was there for
    // the typing.
    SendMessageW(e, EM_REPLACESEL, FALSE, (LPARAM)u"!");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    SendMessageW(e, EM_REPLACESEL, TRUE, (LPARAM)u"?");
    SendMessageW(e, EM_UNDO, 0, 0);
    // Only the "?" was inserted as undoable, so the "!" stays.
    EXPECT_EQ(WindowText(e), u"xabc!");
}

TEST(Edit, LimitsNumbersAndCase) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL);
    SendMessageW(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(e);
    ClearLog();
    Type(u"abcd");
    EXPECT_EQ(WindowText(e), u"abc");
    EXPECT_EQ(Count(Commands(e), EN_MAXTEXT), 1);
    // The limit binds what the user types, not text set by the program.
    SetWindowTextW(e, u"longer than three");
    EXPECT_EQ(WindowText(e), u"longer than three");
    // Zero stands for no limit of one's own and reads back as the largest value.
    SendMessageW(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    HWND num = MakeEdit(top, ES_NUMBER | ES_AUTOHSCROLL, {10, 50, 210, 72});
    SetFocus(num);
    Type(u"1a2-3");
    EXPECT_EQ(WindowText(num), u"123");
    HWND up = MakeEdit(top, ES_UPPERCASE | ES_AUTOHSCROLL, {10, 90, 210, 112});
    SetFocus(up);
    Type(u"abC");
    // Text inserted by message is upper-cased like typed text: "abC" and "de" give "ABCDE".
    SendMessageW(up, EM_REPLACESEL, TRUE, (LPARAM)u"de");
    EXPECT_EQ(WindowText(up), u"ABCDE");
}

TEST(Edit, WithoutAutoScrollTheTextMustFit) {
    HWND top = MakeParent();
    HWND narrow = MakeEdit(top, 0, {10, 10, 50, 32});
    SetFocus(narrow);
    ClearLog();
    Type(u"wwwwwwwwwwwwwwwwwwww");
    std::u16string t = WindowText(narrow);
    // The bounds are loose because the number of letters that fit depends on the font.
    EXPECT_GT(t.size(), 1u);
    EXPECT_LT(t.size(), 20u);
    EXPECT_GE(Count(Commands(narrow), EN_MAXTEXT), 1);

    HWND scrolls = MakeEdit(top, ES_AUTOHSCROLL, {10, 50, 50, 72});
    SetFocus(scrolls);
    Type(u"wwwwwwwwwwwwwwwwwwww");
    EXPECT_EQ(WindowText(scrolls).size(), 20u);
    EXPECT_GT(SendMessageW(scrolls, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // the first visible character
    Tap(VK_HOME);
    EXPECT_EQ(SendMessageW(scrolls, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST(Edit, SetSelFollowsTheDocumentedSpecialValues) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 310, 32}, u"abcdef");
    struct Case {
        int a, b;
        std::pair<int, int> sel;
    } cases[] = {{0, -1, {0, 6}}, {-1, 0, {6, 6}}, {4, 1, {1, 4}}, {2, 99, {2, 6}}, {3, 3, {3, 3}}};
    for (auto& c : cases) {
        // Selecting all first puts the caret at 6. The {-1, 0} case needs that: a start of -1 only
        // drops the selection and leaves the caret where it was. In the others, {4, 1} is put in
        // order and 99 is cut to the length, 6.
        SendMessageW(e, EM_SETSEL, 0, -1);
        SendMessageW(e, EM_SETSEL, (WPARAM)c.a, c.b);
        EXPECT_EQ(Sel(e), c.sel) << c.a << "," << c.b;
    }
    // The caret sits where EM_SETSEL's second value put it: Shift+Right grows from there.
    SendMessageW(e, EM_SETSEL, 4, 1);
    SetFocus(e);
    // The anchor stays at 4 and the caret goes from 1 to 0, giving 0 to 4. Had the caret been at
    // 4, the result would be 1 to 3.
    TapWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Sel(e), std::make_pair(0, 4));
    // Without pointers the two positions come packed in the result, start in the low word.
    EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
}

TEST(Edit, MultiLineLinesAndLineMessages) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {10, 10, 310, 110},
                      u"ab\r\ncde\r\n\r\nf");
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 4);
    struct Case {
        int line, index, length;
    } cases[] = {{0, 0, 2}, {1, 4, 3}, {2, 9, 0}, {3, 11, 1}};
    for (auto& c : cases) {
        EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, c.line, 0), c.index) << c.line;
        EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, c.index, 0), c.length) << c.line;
        EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, c.index, 0), c.line) << c.line;
    }
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 4, 0), -1);
    WCHAR buf[8] = {};
    // EM_GETLINE takes the buffer's capacity from its first word, so this has to be set before the
    // call. The copied line need not end in a null, which is why the check below uses the length
    // 3.
    buf[0] = 8;
    EXPECT_EQ(SendMessageW(e, EM_GETLINE, 1, (LPARAM)buf), 3);
    EXPECT_EQ(std::u16string(buf, 3), u"cde");
    // Enter makes a line break, Backspace takes it away whole.
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 2, 2);
    Tap(VK_RETURN);
    EXPECT_EQ(WindowText(e), u"ab\r\n\r\ncde\r\n\r\nf");
    Tap(VK_BACK);
    EXPECT_EQ(WindowText(e), u"ab\r\ncde\r\n\r\nf");
    // Down keeps the column.
    SendMessageW(e, EM_SETSEL, 1, 1);
    Tap(VK_DOWN);
    EXPECT_EQ(Sel(e), std::make_pair(5, 5));
    // Setting the text of a multi-line edit does not notify.
    ClearLog();
    SetWindowTextW(e, u"z");
    EXPECT_TRUE(Commands(e).empty());
    HWND single = MakeEdit(top, ES_AUTOHSCROLL, {10, 120, 100, 140});
    ClearLog();
    SetWindowTextW(single, u"z");
    EXPECT_EQ(Commands(single), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
}

TEST(Edit, WordWrapScrollingAndTheScrollBar) {
    HWND top = MakeParent();
    // About 40 pixels of text per line, 3 lines visible.
    HWND e = MakeEdit(top, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, {10, 10, 10 + 60 + 17 + 2, 10 + 41});
    SetWindowTextW(e, u"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp");
    int lines = (int)SendMessageW(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GE(lines, 4);
    // Wrapped lines break after a blank: each starts with a letter.
    for (int i = 1; i < lines; ++i) {
        int idx = (int)SendMessageW(e, EM_LINEINDEX, i, 0);
        // The text is 16 words of three letters with 15 blanks, 63 characters, so 64 just holds it
        // with its null. A longer text would be cut and the indexes below could run past it.
        WCHAR buf[64] = {};
        GetWindowTextW(e, buf, 64);
        EXPECT_NE(buf[idx], u' ') << i;
        EXPECT_EQ(buf[idx - 1], u' ') << i;
    }
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(e, EM_LINESCROLL, 0, 1);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), 1);
    SendMessageW(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(e, EM_SETSEL, 0, -1); // the caret goes to the end
    SendMessageW(e, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // The wheel scrolls too.
    SendMessageW(e, WM_VSCROLL, SB_TOP, 0);
    // The delta sits in the high word as a signed 16-bit value; a negative one turns the wheel
    // toward the user and scrolls down.
    SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
    EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST(Edit, MouseSetsTheCaretDragsASelectionAndDoubleClickTakesAWord) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 310, 32}, u"word another");
    // Positions of characters, from the control itself.
    LRESULT p4 = SendMessageW(e, EM_POSFROMCHAR, 4, 0);
    LRESULT p8 = SendMessageW(e, EM_POSFROMCHAR, 8, 0);
    // The position is the character's top left corner, so 4 pixels down lies inside the line. The
    // casts to short keep a negative coordinate negative.
    int y = (short)HIWORD(p4) + 4;
    MouseAt(e, (short)LOWORD(p4), y, MouseAction::Down);
    MouseAt(e, (short)LOWORD(p8), y, MouseAction::Move);
    MouseAt(e, (short)LOWORD(p8), y, MouseAction::Up);
    Pump();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(Sel(e), std::make_pair(4, 8));
    ClickAt(e, 1, y, MK_SHIFT); // Shift extends from the anchor
    // The drag left its anchor at 4, so a click at the left edge selects from there back to 0.
    EXPECT_EQ(Sel(e), std::make_pair(0, 4));
    EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
    ClickAt(e, (short)LOWORD(p4), y);
    EXPECT_EQ(Sel(e), std::make_pair(4, 4));
    DoubleClickAt(e, (short)LOWORD(p8) + 2, y);
    // Character 8 lies within "another", which runs from 5 to 12.
    EXPECT_EQ(Sel(e), std::make_pair(5, 12));
    // The low word is the character index and the high word the line, so the mask keeps the index.
    EXPECT_EQ(SendMessageW(e, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(p8), y)) & 0xFFFF, 8);
}

TEST(Edit, DialogCodesAndFocusNotifications) {
    HWND top = MakeParent();
    HWND single = MakeEdit(top, ES_AUTOHSCROLL);
    HWND multi = MakeEdit(top, ES_MULTILINE, {10, 50, 210, 120});
    HWND wants = MakeEdit(top, ES_MULTILINE | ES_WANTRETURN, {10, 130, 210, 200});
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // What an edit asks of the dialog manager in every case. DLGC_WANTALLKEYS comes on top for a
    // multi-line edit, but is withheld for Enter unless ES_WANTRETURN is set, so that Enter can
    // reach the default button.
    const LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(SendMessageW(single, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter), base);
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, 0, 0), base | DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(multi, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter), base);
    EXPECT_EQ(SendMessageW(wants, WM_GETDLGCODE, VK_RETURN, (LPARAM)&enter), base | DLGC_WANTALLKEYS);
    ClearLog();
    SetFocus(single);
    SetFocus(multi);
    EXPECT_EQ(Commands(single), (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST(Edit, PaintsSelectionCaretAndReadOnlyBackground) {
    HWND top = MakeParent();
    HWND e = MakeEdit(top, ES_AUTOHSCROLL, {10, 10, 210, 32}, u"WWWW");
    HWND ro = MakeEdit(top, ES_READONLY | ES_AUTOHSCROLL, {10, 50, 210, 72}, u"");
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 0, 2);
    {
        Rendered img(e);
        RECT all{0, 0, img.Width(), img.Height()};
        EXPECT_GT(img.Count(all, GetSysColor(COLOR_HIGHLIGHT)), 20);
        // A point near the right edge, well past the four letters, shows the plain background.
        EXPECT_EQ(img.At(img.Width() - 5, 5), GetSysColor(COLOR_WINDOW));
    }
    SetFocus(top); // the selection hides with the focus
    {
        Rendered img(e);
        RECT all{0, 0, img.Width(), img.Height()};
        EXPECT_EQ(img.Count(all, GetSysColor(COLOR_HIGHLIGHT)), 0);
    }
    Rendered img(ro);
    // The edit is empty, so its middle pixel is background and no glyph can cover it.
    EXPECT_EQ(img.At(img.Width() / 2, img.Height() / 2), GetSysColor(COLOR_3DFACE));
}
