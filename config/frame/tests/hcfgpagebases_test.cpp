// The page bases as the page families use them: a grid page that checks its
// text rows and refills its grid from every end of an edit, a page with
// controls of its own, and the pane around them.
#include "gridcelltypes.h"
#include "hcfgeditorsettings.h"
#include "hcfggridbasicdialog.h"

#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace tk = qx::testkit;
namespace fs = std::filesystem;

namespace {

// The block the test page edits: two text fields and a VLAN record with
// the three bytes its priority test may read behind it.
#pragma pack(push, 1)
struct TestBlock {
    // Ten characters and the closing zero, which is why the page limits a name to 10.
    char name[11];
    // Sixteen characters and the closing zero, matching the page's upper limit for a password.
    char password[17];
    tagL2_VLAN_TYPE vlan;
    BYTE behind[3];
};
#pragma pack(pop)

// The labels also identify the rows: OnEndEditCell picks the length limits by comparing a row's
// label with these texts.
const char16_t kNameLabel[] = u"Name:", kPasswordLabel[] = u"Password:";

// Widens a stored text character by character. The step through BYTE keeps a character above 0x7F
// positive: 0xE4 becomes 0x00E4 and not 0xFFE4 where char is signed.
CString Narrow(const char* text) {
    CString s;
    for (; *text; ++text)
        s += (WCHAR)(BYTE)*text;
    return s;
}
// Clears the whole field first, so nothing of a longer old text stays behind a shorter new one. At
// most size - 1 characters are copied, which leaves the closing zero in place: of 11 characters
// the 11-byte name takes 10. Each is cut to its low byte.
void Store(char* field, size_t size, const CString& text) {
    std::memset(field, 0, size);
    for (int i = 0; i < text.GetLength() && (size_t)i + 1 < size; ++i)
        field[i] = (char)text[i];
}

// Shows a TestBlock as a name row, a password row and the VLAN rows. Both directions of Transfer
// walk the rows in the same order with a running row number, so a row added to one must be added
// to the other at the same place.
class CTestGridPage : public CHcfgGridBasicDialog {
public:
    using CHcfgGridBasicDialog::CHcfgGridBasicDialog;
    // Count and cell of the ended edits, for the tests to tell that each end arrives once and for
    // the right cell.
    int endEdits = 0;
    CCellID lastEnd;

    TestBlock* Data() { return reinterpret_cast<TestBlock*>(m_pBlock); }
    void Transfer(BOOL bSave) override {
        // When saving, the base ends an open edit, so this call must precede the reading of the
        // cells. The end of that edit runs OnEndEditCell, which stores and refills the grid by
        // itself; the texts read below are then those of the refilled rows.
        CHcfgGridBasicDialog::Transfer(bSave);
        int row = 1;
        if (bSave) {
            Store(Data()->name, sizeof Data()->name, m_Grid.GetItemText(row++, 1));
            Store(Data()->password, sizeof Data()->password, m_Grid.GetItemText(row++, 1));
            ReadVlanRows(&Data()->vlan, &m_Grid, &row);
            return;
        }
        // InsertRow appends, while the texts go to the rows counted from 1. Filling therefore
        // needs a grid that holds nothing but its header; with old rows left, the new ones would
        // stay empty below them.
        m_Grid.InsertRow(kNameLabel);
        m_Grid.SetItemText(row++, 1, Narrow(Data()->name));
        m_Grid.InsertRow(kPasswordLabel);
        m_Grid.SetCellType(row, 1, RUNTIME_CLASS(CGridCellPassword));
        m_Grid.SetItemText(row++, 1, Narrow(Data()->password));
        FillVlanRows(&Data()->vlan, &m_Grid, &row);
    }
    void InitGrid() override { InitStandardGrid(); }
    // What the families do: check the row's text, store the grid, show it anew.
    void OnEndEditCell(int nRow, int nCol) override {
        ++endEdits;
        lastEnd = CCellID(nRow, nCol);
        // Read before the grid is cut below, as the row is gone afterwards.
        const CString label = m_Grid.GetItemText(nRow, 0);
        // The limits are applied to the cell before it is stored, so the block receives the
        // corrected text and the refill shows it.
        if (label == kPasswordLabel) KeepCellLength(nRow, nCol, 8, 16);
        if (label == kNameLabel) KeepCellLength(nRow, nCol, 1, 10);
        Transfer(TRUE);
        // Keeps the header row and drops the rest, as Transfer(FALSE) appends its rows anew.
        m_Grid.SetRowCount(1);
        Transfer(FALSE);
    }

protected:
    // Return and Escape would otherwise reach the base handlers, which end the dialog and so hide
    // a modeless page.
    void OnOK() override {}
    void OnCancel() override {}
};

// A page with controls of its own.
constexpr UINT kOwnTemplate = 9241;
// Together the two items span 10 to 100 across and 8 to 20 down on a page of 200 by 100, clearly
// off the centre, so the centring test has something to move.
const qx::DialogItem kOwnItems[] = {
    qx::LText(u"Hour:", IDC_STATIC, 10, 10, 40, 8),
    qx::EditText(1000, 60, 8, 40, 12),
};
const qx::DialogTemplate kOwnPage{.style = DS_CONTROL | WS_CHILD, .cx = 200, .cy = 100, .items = kOwnItems};
QX_RESOURCE(RT_DIALOG, kOwnTemplate, &kOwnPage);

class COwnPage : public CHcfgRbrcNodeDialog {
public:
    explicit COwnPage(CWnd* pParent) : CHcfgRbrcNodeDialog(kOwnTemplate, pParent) {}
    void Transfer(BOOL) override {}
};

// A pane with the page under test and, in place of the real tree, a plain edit control that only
// has to receive the focus. Each test gets its own settings directory and a freshly filled block.
struct PageFixture : ::testing::Test {
    CWnd pane;
    CWnd tree;
    TestBlock block{};
    CTestGridPage* page = nullptr;
    std::string registryDir;

    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a writable string, and
        // the name is copied only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "hcfgpage-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        registryDir = tmpl;
        setenv("QX_REGISTRY_DIR", registryDir.c_str(), 1);
        // Follows the change of the variable, so that the settings are looked up in the new
        // directory and not in what an earlier test had loaded.
        qx::ResetRegistryStoreForTests();
        tk::Reset();

        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"pane", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400,
                                  nullptr, nullptr));
        ASSERT_TRUE(tree.CreateEx(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, CRect(0, 380, 50, 400), &pane, 77));
        // The leave window is shared by all pages, so TearDown has to take it back before the next
        // test.
        CHcfgNodeDialog::SetLeaveWindow(tree.m_hWnd);
        // The editor's loop gives every message to the windows' PreTranslateMessage.
        tk::SetPreTranslate([this](MSG& m) { return CWnd::WalkPreTranslateTree(pane.m_hWnd, &m) != FALSE; });
        std::strcpy(block.name, "line-1");
        std::strcpy(block.password, "secret99");
        // Mode 2 brings up the rows of both VLANs: ID 100 with priority 3 and ID 200 with priority
        // 5.
        block.vlan = {2, 100, 3, 0, 200, 5, 1};
    }
    void TearDown() override {
        // Stays null in a test that never calls Open. The page goes before the pane, its parent.
        if (page) {
            page->DestroyWindow();
            delete page;
        }
        CHcfgNodeDialog::SetLeaveWindow(nullptr);
        // The hook holds a pointer to this fixture and must not outlive it.
        tk::SetPreTranslate(nullptr);
        pane.DestroyWindow();
        tk::Pump();
        EXPECT_TRUE(tk::TakeProblems().empty());
        std::error_code ec;
        fs::remove_all(registryDir, ec);
    }
    void Open() {
        page = new CTestGridPage(&pane);
        // The block is set before Create: the page fills its grid while it is being opened, and
        // the tests read the cells without calling Transfer(FALSE) themselves.
        page->m_pBlock = reinterpret_cast<tagSTF_RUBRIC*>(&block);
        ASSERT_TRUE(page->Create(CTestGridPage::IDD, &pane));
        page->FitToParent(TRUE);
        page->ShowWindow(SW_SHOW);
        tk::Pump();
    }
    CGridCtrl& Grid() { return page->m_Grid; }
    // The cell editor is an edit control inside the grid, null when no edit is open. Searching
    // under the grid keeps the edit control that stands for the tree out of the result.
    HWND Editor() { return tk::FindByClass(u"Edit", Grid().m_hWnd); }
    // Starts editing a value cell by typing into it.
    void TypeInto(int row, std::u16string_view text) {
        // Typed keys go to the window with the focus, and the first one opens the editor on the
        // focus cell. The typed text replaces the old one instead of being added to it.
        Grid().SetFocus();
        Grid().SetFocusCell(row, 1);
        tk::TypeText(text);
        ASSERT_NE(Editor(), nullptr);
    }
};

} // namespace

TEST_F(PageFixture, StandardGridShowsTheBlockAndFillsThePage) {
    Open();
    CGridCtrl& grid = Grid();
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), CString(u"Name"));
    EXPECT_EQ(grid.GetItemText(0, 1), CString(u"Value"));
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"line-1"));
    // The grid leaves Tab to the dialog.
    EXPECT_FALSE(grid.GetHandleTabKey());

    // The pane's size reaches the page and the grid fills it.
    page->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(420, 300));
    CRect own, client, gridRect;
    page->GetWindowRect(&own);
    page->GetClientRect(&client);
    grid.GetWindowRect(&gridRect);
    EXPECT_EQ(own.Size(), CSize(420, 300));
    EXPECT_EQ(gridRect.Size(), client.Size());
    CRect gridClient;
    grid.GetClientRect(&gridClient);
    EXPECT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1), gridClient.Width());
}

TEST_F(PageFixture, EveryEndOfEditReachesThePageWhichRefillsSafely) {
    Open();
    // Each key ends the edit; the page cuts its grid and refills it inside the
    // notification, then the grid moves on by that key.
    const struct {
        // The key that ends the edit, the text typed before it and the name expected in the block.
        UINT key;
        const char16_t* typed;
        const char* stored;
    } cases[] = {
        {VK_TAB, u"alpha", "alpha"},   {VK_DOWN, u"beta", "beta"}, {VK_UP, u"gamma", "gamma"},
        {VK_RIGHT, u"delta", "delta"}, {VK_RETURN, u"eps", "eps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        const int before = page->endEdits;
        TypeInto(1, c.typed);
        tk::PressKey(c.key);
        tk::Pump();
        // Exactly one more: cutting and refilling the grid inside the notification must not cause
        // a second one.
        EXPECT_EQ(page->endEdits, before + 1);
        EXPECT_EQ(page->lastEnd, CCellID(1, 1));
        EXPECT_STREQ(block.name, c.stored);
        EXPECT_EQ(Grid().GetItemText(1, 1), Narrow(c.stored));
        // Whatever editor the key opened next is closed again.
        if (Editor()) {
            ::SetFocus(Grid().m_hWnd);
            tk::Pump();
        }
    }
    // An edit left unchanged still reaches the page.
    const int before = page->endEdits;
    // The last case stored "eps", so typing it again leaves the text as it was. This edit is ended
    // by the focus and not by a key.
    TypeInto(1, u"eps");
    Grid().SetFocus();
    tk::Pump();
    EXPECT_EQ(page->endEdits, before + 1);
}

TEST_F(PageFixture, AnyGridNotificationOfEndOfEditReachesThePage) {
    Open();
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = tree.m_hWnd; // not the page's grid
    nm.hdr.idFrom = 77;
    nm.hdr.code = GVN_ENDLABELEDIT;
    // Row 2 is the password row. Its "secret99" has the required 8 characters, so the length check
    // passes without a message box.
    nm.iRow = 2;
    nm.iColumn = 1;
    page->SendMessage(WM_NOTIFY, 77, (LPARAM)&nm);
    EXPECT_EQ(page->endEdits, 1);
    EXPECT_EQ(page->lastEnd, CCellID(2, 1));
}

TEST_F(PageFixture, SavingEndsAnOpenEditFirst) {
    Open();
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        TypeInto(row, row == 1 ? u"typed" : u"password1");
        // No key ends the edit here; the save alone has to do it. "password1" has 9 characters and
        // so passes the length check silently.
        page->Transfer(TRUE);
        tk::Pump();
        EXPECT_EQ(Editor(), nullptr);
    }
    EXPECT_STREQ(block.name, "typed");
    EXPECT_STREQ(block.password, "password1");
}

TEST_F(PageFixture, TextLengthsAreKeptWithAMessage) {
    Open();
    // A text that is too short is replaced by the filler, repeated or cut to the minimum: "4711"
    // gives "47114711", and nothing of "ab" remains. A text that is too long keeps its beginning.
    // The case with the built-in filler must come before the one that stores a setting, since the
    // setting stays for the rest of the test.
    const struct {
        int row;
        const char16_t* typed;
        const char16_t* filler; // the stored setting, or null
        const char* stored;
        const char16_t* message;
    } cases[] = {
        {2, u"abc", nullptr, "90817263", u"String is too short! Please enter a minimum of 8 characters."},
        {2, u"ab", u"4711", "47114711", u"String is too short! Please enter a minimum of 8 characters."},
        {2, u"abcdefghijklmnopqrs", nullptr, "abcdefghijklmnop", u"Only the first 16 characters are used."},
        {1, u"eleven-long", nullptr, "eleven-lon", u"Only the first 10 characters are used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored));
        if (c.filler) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kHcfgEditorSettingsKey, 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            const std::u16string value = c.filler;
            // The size is in bytes and includes the closing zero: (4 + 1) * 2 = 10 for "4711".
            RegSetValueEx(key, u"PasswordFiller", 0, REG_SZ, (const BYTE*)value.c_str(),
                          (DWORD)((value.size() + 1) * sizeof(char16_t)));
            RegCloseKey(key);
        }
        tk::MessageBoxSeen seen;
        // Prepared before Return is pressed, because the box opens while that key ends the edit.
        tk::AnswerMessageBox(IDOK, &seen);
        TypeInto(c.row, c.typed);
        tk::PressKey(VK_RETURN);
        tk::Pump();
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, c.message);
        EXPECT_STREQ(c.row == 1 ? block.name : block.password, c.stored);
    }
}

TEST(EditorSettings, PasswordFillerDefaultsToTheBuiltInDigits) {
    qx::ResetRegistryStoreForTests();
    const std::string dir = (fs::temp_directory_path() / "hcfgsettings-empty").string();
    // Removes what an earlier run may have left, so that no stored filler hides the default.
    fs::remove_all(dir);
    setenv("QX_REGISTRY_DIR", dir.c_str(), 1);
    qx::ResetRegistryStoreForTests();
    EXPECT_EQ(HcfgPasswordFiller(), CString(HCFG_PASSWORD_FILLER));
    EXPECT_EQ(HcfgReadEditorSetting(u"Missing", u"x"), CString(u"x"));
    fs::remove_all(dir);
}

TEST_F(PageFixture, ShiftTabLeavesThePageCtrlShiftTabDoesNot) {
    Open();
    Grid().SetFocus();
    // The focus may end up elsewhere with Ctrl held, but not in the leave window.
    tk::PressKey(VK_TAB, tk::kShift | tk::kCtrl);
    tk::Pump();
    EXPECT_NE(::GetFocus(), tree.m_hWnd);
    Grid().SetFocus();
    tk::PressKey(VK_TAB, tk::kShift);
    tk::Pump();
    EXPECT_EQ(::GetFocus(), tree.m_hWnd);

    // FocusFirstItem comes back to the grid's first value.
    page->FocusFirstItem();
    EXPECT_EQ(::GetFocus(), Grid().m_hWnd);
    EXPECT_EQ(Grid().GetFocusCell(), CCellID(1, 1));
}

TEST(GridPageWithoutParent, HoldsRowsWithoutAWindow) {
    TestBlock block{};
    block.vlan = {1, 7, 2, 1, 0, 0, 0};
    CTestGridPage holder(nullptr);
    holder.m_pBlock = reinterpret_cast<tagSTF_RUBRIC*>(&block);
    // The columns are set by hand, as no window is created that would set up the grid. There is no
    // header either, so the rows start at 0.
    holder.m_Grid.SetColumnCount(2);
    holder.m_Grid.SetFixedColumnCount(1);
    int row = 0;
    CHcfgGridBasicDialog::FillVlanRows(&block.vlan, &holder.m_Grid, &row);
    // Mode 1 gives four rows: mode, ID, priority and TPID. The ID 7 is thus in row 1.
    EXPECT_EQ(row, 4);
    EXPECT_EQ(holder.m_Grid.GetItemText(1, 1), CString(u"7"));
    holder.Transfer(TRUE); // nothing to end without a window
}

TEST_F(PageFixture, OwnControlsAreCentred) {
    auto* own = new COwnPage(&pane);
    ASSERT_TRUE(own->Create(kOwnTemplate, &pane));
    own->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    own->CenterControls();
    CRect client, around;
    own->GetClientRect(&client);
    // Collects the rectangle around all controls in page coordinates; the centring applies to the
    // group as a whole.
    for (HWND child = ::GetWindow(own->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        own->ScreenToClient(&r);
        around = around.IsRectEmpty() ? r : (around | r);
    }
    // An odd remainder cannot be halved evenly: 101 free pixels give 50 on one side and 51 on the
    // other.
    EXPECT_LE(std::abs(around.left - (client.Width() - around.right)), 1);
    EXPECT_LE(std::abs(around.top - (client.Height() - around.bottom)), 1);
    own->DestroyWindow();
    delete own;
}
