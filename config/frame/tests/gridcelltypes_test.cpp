// The IPv6, port list and password cells on a grid in a dialog, driven by
// keys and the mouse: the text each editor leaves in its cell, the caret,
// the end keys and the one end notification per edit.
#include "gridcelltypes.h"

#include "grid/GridCtrl.h"
#include "inplaceeditipv6.h"
#include "inplaceeditportlist.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace {

// Opens in-place editors on a live grid inside a dialog page, feeds them input and checks the
// editor's text, the cell's text and the notifications that follow. An ending editor notifies
// CRecordingGrid, which keeps a copy and hands the message to its base class; CPageDialog counts
// what arrives from there. CellFixture builds this chain of windows and routes keys through the
// page's message translation. RunCases plays tables of EditCase on it: prepare the cell, open the
// editor, run the steps, press the end key, pumping messages after each stage.
constexpr UINT IDC_GRID = 1021;
// Eight groups of four digits and seven colons make 39 characters, so caret 39 in the cases is the
// end of this text.
const char16_t* const kZeros1 = u"0000:0000:0000:0000:0000:0000:0000:0001";

// What an editor reported to the grid when it ended.
struct EndNote {
    int row, col;
    CString text;
    // Comes from the item's lParam: the key that ended the edit, such as VK_TAB.
    UINT lastKey;
};

// The grid, recording the end notifications its editors send it.
class CRecordingGrid : public CGridCtrl {
public:
    std::vector<EndNote> fromEditors;

protected:
    // The note is copied before the base class sees the message, so the record does not depend on
    // what the base class then does with the edit.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = (NMHDR*)lParam;
        if (hdr->code == GVN_ENDLABELEDIT) {
            auto* di = (GV_DISPINFO*)lParam;
            fromEditors.push_back({di->item.row, di->item.col, di->item.strText, (UINT)di->item.lParam});
        }
        return CGridCtrl::OnNotify(wParam, lParam, pResult);
    }
};

// The page: counts the end notifications the grid passes on.
class CPageDialog : public CDialog {
public:
    int endEdits = 0;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        if (((NMHDR*)lParam)->code == GVN_ENDLABELEDIT) ++endEdits;
        *pResult = 0;
        return TRUE;
    }
    // The base versions call EndDialog, which would hide the page when Enter or Escape reaches it,
    // and later cases still need it visible.
    void OnOK() override {}
    void OnCancel() override {}
};

// One action on the open editor.
using Step = std::function<void()>;
// The step owns a copy of the text because it runs later, when the characters behind the view may
// be gone.
Step Type(std::u16string_view text) {
    return [t = std::u16string(text)] { tk::TypeText(t); };
}
Step Key(UINT vk, UINT mods = 0) {
    return [vk, mods] { tk::PressKey(vk, mods); };
}

struct CellFixture : ::testing::Test {
    // WS_VISIBLE is needed here and on the grid: IsWindowVisible, which Editor() relies on, is
    // false for a child of a hidden parent.
    static constexpr qx::DialogTemplate kPage{
        .style = WS_POPUP | WS_VISIBLE, .x = 0, .y = 0, .cx = 241, .cy = 100, .typeface = u"MS Sans Serif"};
    CPageDialog page;
    CRecordingGrid grid;

    // One fixed row and one fixed column leave (1,1) and (2,1) as ordinary cells. The columns take
    // 60 + 300 = 360 of 400 pixels and the rows 3 x 20 = 60 of 120, so these cells fit inside the
    // grid.
    void SetUp() override {
        ASSERT_TRUE(page.CreateIndirect(&kPage, nullptr));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 120), &page, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
        grid.SetEditable(TRUE);
        grid.SetRowCount(3);
        grid.SetColumnCount(2);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.SetColumnWidth(0, 60);
        grid.SetColumnWidth(1, 300);
        for (int r = 0; r < 3; ++r)
            grid.SetRowHeight(r, 20);
        // Gives pumped messages the walk through PreTranslateMessage, from the target window up to
        // the page, that an MFC message loop would give them.
        tk::SetPreTranslate([this](MSG& m) { return CWnd::WalkPreTranslateTree(page.m_hWnd, &m) != FALSE; });
        tk::Pump();
    }
    // The hook captures this fixture, so it is removed first. The grid is a child of the page and
    // goes before its parent.
    void TearDown() override {
        tk::SetPreTranslate(nullptr);
        grid.DestroyWindow();
        page.DestroyWindow();
        tk::Pump();
    }

    // The type is set before the text, so the text goes into the new kind of cell. Window focus
    // and focus cell are both set because typed characters go to the focused window, and the grid
    // edits its focus cell. A failed ASSERT leaves this helper but not its caller.
    void Prepare(CRuntimeClass* type, const char16_t* text, int row = 1) {
        ASSERT_TRUE(grid.SetCellType(row, 1, type));
        grid.SetItemText(row, 1, text);
        grid.SetFocus();
        grid.SetFocusCell(row, 1);
        tk::Pump();
    }
    // Null stands for a hidden editor as well as for none, so a non-null result means one is open
    // on screen.
    HWND Editor() {
        HWND w = tk::FindByClass(u"Edit", grid.m_hWnd);
        return w && IsWindowVisible(w) ? w : nullptr;
    }
    // Returns the end of the selection, which is the caret position when nothing is selected. It
    // needs an open editor, so RunCases checks Editor() first.
    int Caret() {
        DWORD start = 0, end = 0;
        SendMessageW(Editor(), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return (int)end;
    }
    // Starting ways: a typed character, Enter, a click, Backspace (which the
    // grid does not start with).
    Step StartByChar(char16_t c) {
        // Goes through the grid's own key handling, while the other starts call the cell directly.
        return [c] { tk::TypeText(std::u16string(1, c)); };
    }
    // Inside a dialog, Enter belongs to the dialog: the cell is asked directly.
    Step StartByEnter() { return StartByCellKey(VK_RETURN); }
    // What the grid hands the cell for a click (the caret then goes where
    // the button is released).
    Step StartByMouse() { return StartByCellKey(VK_LBUTTON); }
    Step StartByBackspace() { return StartByCellKey(VK_BACK); }
    // The rectangle is read when the step runs, so it follows column widths changed after SetUp.
    // The cell is fixed at (1,1), which matches the default row of Prepare.
    Step StartByCellKey(UINT vk) {
        return [this, vk] {
            CRect rc;
            grid.GetCellRect(1, 1, &rc);
            // The last argument tells the cell how the edit began, and the cases show the effect:
            // after VK_LBUTTON, Left moves the caret; after a typed character, Left ends the edit.
            grid.GetCell(1, 1)->Edit(1, 1, rc, CPoint(-1, -1), IDC_INPLACE_CONTROL, vk);
        };
    }
};

// One key sequence on an editor: where the text and caret stand before the
// end key, and what reaches the cell and the grid after it.
struct EditCase {
    const char* name;
    const char16_t* initial;
    int start; // 0 char, 1 Enter, 2 mouse, 3 Backspace
    // Read when start is 0; the other starts leave it at 0.
    char16_t firstChar;
    std::vector<Step> steps;
    const char16_t* shown; // the editor's text before the end key
    int caret;             // -1: not checked
    UINT endKey;           // VK_RETURN, VK_TAB or VK_ESCAPE; 0: the steps end editing
    // The cell's text after the edit. For Escape this is the initial text, whatever the editor
    // showed.
    const char16_t* stored;
    UINT lastKey;
};

// Each case sets up cell (1,1) afresh, so one case does not build on the text of another. A failed
// ASSERT skips the remaining cases, while a failed EXPECT lets them run.
void RunCases(CellFixture& f, CRuntimeClass* type, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records add up from edit to edit, so they are emptied for the checks below that
        // expect exactly one.
        f.grid.fromEditors.clear();
        f.page.endEdits = 0;
        f.Prepare(type, c.initial);
        Step start = c.start == 0   ? f.StartByChar(c.firstChar)
                     : c.start == 1 ? f.StartByEnter()
                     : c.start == 2 ? f.StartByMouse()
                                    : f.StartByBackspace();
        start();
        tk::Pump();
        // The handle is kept for the check after the end: by then the next cell may have an editor
        // of its own, which Editor() would return instead.
        const HWND editor = f.Editor();
        ASSERT_NE(editor, nullptr);
        for (const Step& s : c.steps) {
            s();
            tk::Pump();
        }
        // Without an end key the steps have already closed the editor, so no text or caret is left
        // to compare.
        if (c.endKey) {
            ASSERT_NE(f.Editor(), nullptr);
            EXPECT_EQ(tk::Text(f.Editor()), c.shown);
            if (c.caret >= 0) {
                EXPECT_EQ(f.Caret(), c.caret);
            }
            tk::PressKey(c.endKey);
            tk::Pump();
        }
        EXPECT_EQ(f.grid.GetItemText(1, 1), CString(c.stored));
        EXPECT_FALSE(::IsWindow(editor)) << "the editor closes itself";
        // One record here and one count at the page show that the notification made the whole way
        // once, even if the end key also moved on to another cell. The ASSERT protects the index 0
        // below.
        ASSERT_EQ(f.grid.fromEditors.size(), 1u);
        EXPECT_EQ(f.grid.fromEditors[0].lastKey, c.lastKey);
        EXPECT_EQ(f.grid.fromEditors[0].row, 1);
        EXPECT_EQ(f.grid.fromEditors[0].col, 1);
        EXPECT_EQ(f.page.endEdits, 1);
        EXPECT_FALSE(f.grid.IsItemEditing(1, 1));
        // Editing may go on in the next cell (Tab, arrows): leave it.
        f.grid.EndEditing();
        tk::Pump();
    }
}

} // namespace

// The editor overwrites digits in place and keeps the colons, so a full address stays 39
// characters long. Typing 1, 2, a, 4 from the start fills offsets 0 to 3 and moves the caret to 5,
// past the colon at 4; a further F lands at 5 and leaves the caret at 6.
TEST_F(CellFixture, IPv6EditorTypesOverTheAddress) {
    const std::u16string z = kZeros1;
    // Length decides what happens at the end of the text. A digit typed at caret 39 of a full
    // address is dropped, but the short "12" grows to "999" after three nines, and the
    // 44-character text takes a 7 and puts the caret at 45.
    std::vector<EditCase> cases = {
        {"digit over zeros",
         kZeros1,
         0,
         u'7',
         {},
         u"7000:0000:0000:0000:0000:0000:0000:0001",
         1,
         VK_RETURN,
         u"7000:0000:0000:0000:0000:0000:0000:0001",
         VK_RETURN},
        {"four digits step over the colon",
         kZeros1,
         0,
         u'1',
         {Type(u"2a4")},
         u"12a4:0000:0000:0000:0000:0000:0000:0001",
         5,
         VK_RETURN,
         u"12a4:0000:0000:0000:0000:0000:0000:0001",
         VK_RETURN},
        {"typing in front of a colon lands behind it",
         kZeros1,
         0,
         u'1',
         {Type(u"234F")},
         u"1234:F000:0000:0000:0000:0000:0000:0001",
         6,
         VK_RETURN,
         u"1234:F000:0000:0000:0000:0000:0000:0001",
         VK_RETURN},
        {"nothing after the last digit",
         kZeros1,
         1,
         0,
         {Type(u"5")},
         kZeros1,
         39,
         VK_RETURN,
         kZeros1,
         VK_RETURN},
        {"backspace, delete and colon change nothing",
         kZeros1,
         2,
         0,
         {Key(VK_LEFT), Key(VK_LEFT), Key(VK_BACK), Key(VK_DELETE), Type(u":")},
         kZeros1,
         37,
         VK_RETURN,
         kZeros1,
         VK_RETURN},
        {"g, blank and semicolon are dropped",
         kZeros1,
         1,
         0,
         {Type(u"g ;")},
         kZeros1,
         39,
         VK_RETURN,
         kZeros1,
         VK_RETURN},
        {"a dropped first character keeps the text",
         kZeros1,
         0,
         u'g',
         {},
         kZeros1,
         -1,
         VK_TAB,
         kZeros1,
         VK_TAB},
        {"backspace start changes nothing", kZeros1, 3, 0, {}, kZeros1, 39, VK_RETURN, kZeros1, VK_RETURN},
        {"escape restores the text",
         kZeros1,
         0,
         u'7',
         {Type(u"12")},
         u"7120:0000:0000:0000:0000:0000:0000:0001",
         3,
         VK_ESCAPE,
         kZeros1,
         VK_ESCAPE},
        {"tab ends",
         kZeros1,
         0,
         u'a',
         {},
         u"a000:0000:0000:0000:0000:0000:0000:0001",
         1,
         VK_TAB,
         u"a000:0000:0000:0000:0000:0000:0000:0001",
         VK_TAB},
        {"a key start ends on the first arrow",
         kZeros1,
         0,
         u'b',
         {Key(VK_LEFT)},
         nullptr,
         -1,
         0,
         u"b000:0000:0000:0000:0000:0000:0000:0001",
         VK_LEFT},
        {"a mouse start keeps the arrows",
         kZeros1,
         2,
         0,
         {Key(VK_LEFT), Type(u"e")},
         u"0000:0000:0000:0000:0000:0000:0000:000e",
         39,
         VK_RETURN,
         u"0000:0000:0000:0000:0000:0000:0000:000e",
         VK_RETURN},
        {"ctrl and an arrow always end",
         kZeros1,
         2,
         0,
         {Key(VK_UP, tk::kCtrl)},
         nullptr,
         -1,
         0,
         kZeros1,
         VK_UP},
        {"page down ends a key start", kZeros1, 1, 0, {Key(VK_NEXT)}, nullptr, -1, 0, kZeros1, VK_NEXT},
        {"a short text takes digits as it stands",
         u"12",
         0,
         u'9',
         {Type(u"99")},
         u"999",
         3,
         VK_RETURN,
         u"999",
         VK_RETURN},
        {"a long text keeps its tail",
         u"0000:0000:0000:0000:0000:0000:0000:0001:ffff",
         2,
         0,
         {Type(u"7")},
         u"0000:0000:0000:0000:0000:0000:0000:0001:ffff7",
         45,
         VK_RETURN,
         u"0000:0000:0000:0000:0000:0000:0000:0001:ffff7",
         VK_RETURN},
    };
    // Nothing here checks that the result is a complete address: "999" is stored as typed.
    RunCases(*this, RUNTIME_CLASS(CGridCellIPv6), cases);
}

// This editor inserts and deletes like a plain edit control and filters characters. On "80",
// typing g, blank, semicolon and dot leaves "80.", which is stored although it is not a finished
// list.
TEST_F(CellFixture, PortListEditorTakesPortsAndRanges) {
    // A typed first character replaces the whole text, so 5 on "80,443" gives "5". A Backspace
    // start removes the last character and gives "80,44" with the caret at 5, whereas the same
    // start leaves an IPv6 address unchanged.
    std::vector<EditCase> cases = {
        {"a list typed as is",
         u"",
         0,
         u'8',
         {Type(u"0,443,1000-2000")},
         u"80,443,1000-2000",
         16,
         VK_RETURN,
         u"80,443,1000-2000",
         VK_RETURN},
        {"a selection is replaced", u"80,443", 0, u'5', {}, u"5", 1, VK_TAB, u"5", VK_TAB},
        {"g, blank and semicolon are dropped",
         u"80",
         1,
         0,
         {Type(u"g ;.")},
         u"80.",
         3,
         VK_RETURN,
         u"80.",
         VK_RETURN},
        {"backspace start deletes the last character",
         u"80,443",
         3,
         0,
         {},
         u"80,44",
         5,
         VK_RETURN,
         u"80,44",
         VK_RETURN},
        {"delete goes to the edit control",
         u"80,443",
         2,
         0,
         {Key(VK_HOME), Key(VK_DELETE)},
         u"0,443",
         0,
         VK_RETURN,
         u"0,443",
         VK_RETURN},
        {"escape restores the text", u"80", 0, u'9', {}, u"9", 1, VK_ESCAPE, u"80", VK_ESCAPE},
        {"a key start ends on an arrow", u"80", 0, u'1', {Key(VK_DOWN)}, nullptr, -1, 0, u"1", VK_DOWN},
    };
    RunCases(*this, RUNTIME_CLASS(CGridCellPortList), cases);
}

// The narrow column covers 60 to 100 of a 250-pixel grid, so an editor has room to grow to the
// right. Long texts must stop at the client edge, and a single "1" must not widen the editor at
// all.
TEST_F(CellFixture, EditorsWidenUpToTheGridsRightEdge) {
    grid.SetColumnWidth(1, 40);
    grid.MoveWindow(0, 0, 250, 120);
    struct Case {
        CRuntimeClass* type;
        const char16_t* text;
        bool reachesEdge;
    } cases[] = {
        {RUNTIME_CLASS(CGridCellIPv6), kZeros1, true},
        {RUNTIME_CLASS(CGridCellPortList), u"80,443,1000-2000,3000-4000,5000-6000,7000-8000,9000", true},
        {RUNTIME_CLASS(CGridCellPortList), u"", false},
    };
    // Read after MoveWindow, because the edge to compare with is that of the resized grid.
    CRect client;
    grid.GetClientRect(&client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->m_lpszClassName);
        Prepare(c.type, c.text);
        // The first call builds the step and the second runs it. A mouse start is used because a
        // key start can end on a navigation key, and Home has to leave the editor open here.
        StartByMouse()();
        tk::Pump();
        ASSERT_NE(Editor(), nullptr);
        CRect before;
        ::GetWindowRect(Editor(), &before);
        Key(VK_HOME)();
        // Widening is checked after a change of text: the IPv6 editor overwrites its first digit,
        // the port list inserts in front, and the empty list becomes "1".
        Type(u"1")();
        tk::Pump();
        CRect after;
        ::GetWindowRect(Editor(), &after);
        // Window rectangles are in screen coordinates, so this one is converted before its right
        // edge is compared with the client area. Its width stays the same, so the comparison with
        // the unconverted one holds.
        grid.ScreenToClient(&after);
        if (c.reachesEdge) {
            EXPECT_EQ(after.right, client.right);
        } else {
            EXPECT_EQ(after.Width(), before.Width());
        }
        tk::PressKey(VK_ESCAPE);
        tk::Pump();
    }
}

// Alt+X must neither close the editor nor put an x into it. The Enter at the end shows that the
// editor still takes keys and stores the unchanged text.
TEST_F(CellFixture, AltKeysDoNotReachThePageWhileEditing) {
    Prepare(RUNTIME_CLASS(CGridCellPortList), u"80");
    StartByEnter()();
    tk::Pump();
    ASSERT_NE(Editor(), nullptr);
    tk::PressKey('X', tk::kAlt);
    tk::Pump();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(tk::Text(Editor()), u"80");
    tk::PressKey(VK_RETURN);
    tk::Pump();
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"80"));
}

// The character is posted to the grid, not to an editor, so the grid has to open one and pass the
// character on. It replaces "old" just as an ordinary typed character would.
TEST_F(CellFixture, AnAccentedFirstCharacterOpensAndEntersTheEditor) {
    for (CRuntimeClass* type : {RUNTIME_CLASS(CGridCell), RUNTIME_CLASS(CGridCellPassword)}) {
        SCOPED_TRACE(type->m_lpszClassName);
        Prepare(type, u"old");
        grid.PostMessage(WM_IME_CHAR, u'\u00e9', 1);
        tk::Pump();
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(tk::Text(Editor()), u"\u00e9");
        // The newline acts as Enter and ends the edit, so the cell can be read right after
        // pumping.
        tk::TypeText(u"t\u00e9\n");
        tk::Pump();
        EXPECT_EQ(grid.GetItemText(1, 1), CString(u"\u00e9t\u00e9"));
    }
}

namespace {
// The PNG file of a rendering of the window: equal files, equal pixels.
std::string Rendering(HWND hwnd, const std::string& path) {
    // A failed rendering is reported but does not stop the caller, and a file that cannot be
    // opened gives an empty string.
    EXPECT_TRUE(tk::RenderToPng(hwnd, path));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// Stars are checked by comparing pictures, because the editor's text can be read back in plain
// form. "abc" must look different from the empty editor and the same as "xyz".
TEST_F(CellFixture, PasswordEditorShowsStarsAndTheGridCannotEndIt) {
    Prepare(RUNTIME_CLASS(CGridCellPassword), u"");
    // The process id keeps test runs in parallel from writing to the same files.
    auto dir = std::filesystem::temp_directory_path() / ("qx-cell-password-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    StartByEnter()();
    tk::Pump();
    HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    const auto empty = Rendering(editor, (dir / "empty.png").string());
    tk::TypeText(u"abc");
    tk::Pump();
    const auto secret = Rendering(editor, (dir / "abc.png").string());
    // Another secret of the same length looks the same: stars, not letters.
    SetWindowTextW(editor, u"xyz");
    // Setting the text moves the caret to the start, so it is put back behind the third character,
    // where typing "abc" had left it. Otherwise the caret could make the pictures differ.
    SendMessageW(editor, EM_SETSEL, 3, 3);
    tk::Pump();
    const auto other = Rendering(editor, (dir / "xyz.png").string());
    // Two failed renderings would be equal empty strings, so this has to hold before the
    // comparison of the two secrets means anything.
    ASSERT_FALSE(secret.empty());
    EXPECT_NE(secret, empty);
    EXPECT_EQ(secret, other);
    std::filesystem::remove_all(dir);

    // The grid's request to end editing leaves the password editor open.
    grid.EndEditing();
    tk::Pump();
    // The same window must still be open, unlike the other editors, which EndEditing closes. Code
    // that relies on EndEditing to close an editor cannot count on it for this cell type.
    EXPECT_EQ(Editor(), editor);
    tk::PressKey(VK_RETURN);
    tk::Pump();
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"xyz"));
    // The refused request sent no notification; the single one comes from Enter.
    EXPECT_EQ(grid.fromEditors.size(), 1u);
}
