// The grid through real windows: structure, painting, keyboard and mouse,
// notifications, virtual mode, sorting, sizing, clipboard and printing.
#include "GridCtrl.h"
#include "display/clipboard.h"
#include "gdi/gdi_qx.h"
#include "testkit/drawrecorder.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "ui/render.h"
#include "win/codepage.h"
#include "win/system.h"

#include <cairo.h>
#include "win/tstring.h"

#include "mfc/view_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace {

constexpr UINT IDC_GRID = 100;

// A top-level window that records the grid's notifications.
class CHostWnd : public CWnd {
public:
    struct Note {
        UINT code;
        int row, col;
    };
    std::vector<Note> notes;
    std::set<std::pair<int, int>> asked; // cells asked for in virtual mode
    std::vector<CCellRange> hints;

    std::vector<UINT> Codes(UINT code) const {
        std::vector<UINT> out;
        for (const Note& n : notes)
            if (n.code == code) out.push_back(code);
        return out;
    }
    const Note* Last(UINT code) const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = (NMHDR*)lParam;
        if (hdr->code == GVN_GETDISPINFO) {
            auto* di = (GV_DISPINFO*)lParam;
            asked.insert({di->item.row, di->item.col});
            di->item.strText.Format(u"r%dc%d", di->item.row, di->item.col);
            if (di->item.row == 3 && di->item.col == 1) di->item.crBkClr = RGB(0, 200, 0);
        } else if (hdr->code == GVN_ODCACHEHINT) {
            hints.push_back(((GV_CACHEHINT*)lParam)->range);
        } else {
            auto* nm = (NM_GRIDVIEW*)lParam;
            notes.push_back({hdr->code, nm->iRow, nm->iColumn});
        }
        *pResult = 0;
        return TRUE;
    }
};

struct GridFixture : ::testing::Test {
    CHostWnd host;
    CGridCtrl grid;

    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 260,
                                  nullptr, nullptr));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 400, 240), &host, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
        grid.SetDefCellHeight(20);
        grid.SetDefCellWidth(60);
    }
    void TearDown() override {
        grid.DestroyWindow();
        host.DestroyWindow();
        tk::Pump();
    }
    // rows x cols with one fixed row and column, cells "r,c".
    void Fill(int rows, int cols) {
        grid.SetRowCount(rows);
        grid.SetColumnCount(cols);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        for (int r = 0; r < rows; ++r) {
            grid.SetRowHeight(r, 20);
            for (int c = 0; c < cols; ++c) {
                CString s;
                s.Format(u"%d,%d", r, c);
                grid.SetItemText(r, c, s);
            }
        }
        for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 60);
        grid.Refresh();
        tk::Pump();
    }
    CPoint Centre(int row, int col) {
        CRect rc;
        EXPECT_TRUE(grid.GetCellRect(row, col, &rc));
        return rc.CenterPoint();
    }
};

TEST_F(GridFixture, StructureGrowsAndShrinksKeepingCells) {
    Fill(5, 4);
    EXPECT_TRUE(grid.SetItemText(4, 3, u"last"));
    // Writes outside the grid are refused without effect.
    EXPECT_FALSE(grid.SetItemText(5, 0, u"x"));
    EXPECT_FALSE(grid.SetItemText(-1, 0, u"x"));
    EXPECT_EQ(grid.GetItemText(9, 9), CString());

    grid.SetRowCount(8);
    grid.SetColumnCount(6);
    EXPECT_EQ(grid.GetItemText(4, 3), CString(u"last"));
    EXPECT_EQ(grid.GetItemText(7, 5), CString());
    grid.SetRowCount(3);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemText(2, 2), CString(u"2,2"));

    EXPECT_EQ(grid.InsertRow(u"new", 1), 1);
    EXPECT_EQ(grid.GetItemText(1, 0), CString(u"new"));
    EXPECT_EQ(grid.GetItemText(2, 1), CString(u"1,1"));
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_EQ(grid.GetItemText(2, 1), CString(u"1,2"));
    EXPECT_TRUE(grid.GetCell(0, 1)->IsFixedRow());
    EXPECT_TRUE(grid.GetCell(2, 0)->IsFixedCol());
    EXPECT_FALSE(grid.GetCell(2, 1)->IsFixed());

    EXPECT_TRUE(grid.DeleteNonFixedRows());
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 1), CString(u"0,2"));
    EXPECT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
}

TEST_F(GridFixture, ItemsCarryTheirMaskedAttributes) {
    Fill(3, 3);
    GV_ITEM item;
    item.row = 1;
    item.col = 2;
    item.mask = GVIF_TEXT | GVIF_FGCLR | GVIF_PARAM | GVIF_FORMAT;
    item.strText = u"set";
    item.crFgClr = RGB(1, 2, 3);
    item.lParam = 77;
    item.nFormat = DT_RIGHT;
    item.crBkClr = RGB(9, 9, 9); // not in the mask
    EXPECT_TRUE(grid.SetItem(&item));

    GV_ITEM out;
    out.row = 1;
    out.col = 2;
    out.mask = GVIF_ALL;
    ASSERT_TRUE(grid.GetItem(&out));
    EXPECT_EQ(out.strText, CString(u"set"));
    EXPECT_EQ(out.crFgClr, RGB(1, 2, 3));
    EXPECT_EQ(out.crBkClr, CLR_DEFAULT);
    EXPECT_EQ(out.lParam, 77);
    EXPECT_EQ(out.nFormat, (DWORD)DT_RIGHT);
    // A cell that sets no format gives the default cell's.
    EXPECT_EQ(grid.GetItemFormat(2, 2), grid.GetDefaultCell(FALSE, FALSE)->GetFormat());
    out.row = 7;
    EXPECT_FALSE(grid.GetItem(&out));

    // States: read-only is the cell's, selection and focus the grid's.
    EXPECT_TRUE(grid.SetItemState(1, 1, GVIS_READONLY | GVIS_SELECTED | GVIS_FOCUSED));
    EXPECT_TRUE(grid.SetItemState(2, 2, GVIS_SELECTED));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 2, 2));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
    EXPECT_FALSE(grid.IsCellEditable(1, 1));
    EXPECT_TRUE(grid.GetItemState(1, 2) & GVIS_SELECTED);
    EXPECT_TRUE(grid.GetItemState(0, 1) & GVIS_FIXEDROW); // fixed flags cannot be set away
    EXPECT_TRUE(grid.SetItemState(0, 1, 0));
    EXPECT_TRUE(grid.GetItemState(0, 1) & GVIS_FIXED);
}

// A cell type of the program's own, created by run-time class.
class CTestCell : public CGridCell {
    DECLARE_DYNCREATE(CTestCell)
public:
    virtual int Extra() const { return 42; }
};
IMPLEMENT_DYNCREATE(CTestCell, CGridCell)

TEST_F(GridFixture, CellTypesByRunTimeClassKeepTheCellsContents) {
    Fill(3, 3);
    grid.SetItemBkColour(1, 1, RGB(5, 6, 7));
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CTestCell)));
    auto* cell = dynamic_cast<CTestCell*>(grid.GetCell(1, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Extra(), 42);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"1,1"));
    EXPECT_EQ(grid.GetItemBkColour(1, 1), RGB(5, 6, 7));
    EXPECT_FALSE(grid.SetCellType(1, 1, RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(grid.SetCellType(5, 1, RUNTIME_CLASS(CTestCell)));
}

// A cell whose editor is a plain window; the test plays the editor's part
// and reports the end of editing as an editor does.
class CRecordingCell : public CGridCell {
    DECLARE_DYNCREATE(CRecordingCell)
public:
    static std::vector<std::tuple<int, int, UINT>> edits;
    BOOL Edit(int nRow, int nCol, CRect, CPoint, UINT, UINT nChar) override {
        edits.emplace_back(nRow, nCol, nChar);
        m_bEditing = TRUE;
        return TRUE;
    }
};
std::vector<std::tuple<int, int, UINT>> CRecordingCell::edits;
IMPLEMENT_DYNCREATE(CRecordingCell, CGridCell)

TEST_F(GridFixture, EndOfEditStoresTheTextAndMovesByTheLastKey) {
    grid.SetDefaultCellType(RUNTIME_CLASS(CRecordingCell));
    Fill(6, 4);
    struct Case {
        UINT key;
        int row, col;     // focus afterwards
        bool editsAgain;  // editing goes on in the new cell
    } cases[] = {
        {VK_TAB, 2, 3, true}, {VK_DOWN, 3, 2, true}, {VK_UP, 1, 2, true},  {VK_LEFT, 2, 1, true},
        {VK_RETURN, 2, 2, false}, {VK_ESCAPE, 2, 2, false}, {VK_HOME, 2, 1, true},
    };
    for (const Case& c : cases) {
        grid.SetFocus();
        grid.SetFocusCell(2, 2);
        grid.SetItemText(2, 2, u"old");
        CRecordingCell::edits.clear();
        host.notes.clear();
        tk::PressKey(VK_F2);
        ASSERT_EQ(CRecordingCell::edits.size(), 1u);
        EXPECT_EQ(CRecordingCell::edits[0], std::make_tuple(2, 2, (UINT)VK_LBUTTON));
        EXPECT_TRUE(grid.IsItemEditing(2, 2));
        ASSERT_NE(host.Last(GVN_BEGINLABELEDIT), nullptr);

        // The editor: a child of the grid with the in-place control id.
        HWND editor = CreateWindowExW(0, AFX_WND, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, grid.m_hWnd,
                                      (HMENU)(UINT_PTR)IDC_INPLACE_CONTROL, nullptr, nullptr);
        ASSERT_NE(editor, nullptr);
        GV_DISPINFO di{};
        di.hdr.hwndFrom = editor;
        di.hdr.idFrom = IDC_INPLACE_CONTROL;
        di.hdr.code = GVN_ENDLABELEDIT;
        di.item.mask = GVIF_TEXT | GVIF_PARAM;
        di.item.row = 2;
        di.item.col = 2;
        di.item.strText = u"typed";
        di.item.lParam = c.key;
        grid.SendMessage(WM_NOTIFY, IDC_INPLACE_CONTROL, (LPARAM)&di);
        DestroyWindow(editor);
        tk::Pump();

        EXPECT_EQ(grid.GetItemText(2, 2), CString(u"typed")) << "key " << c.key;
        EXPECT_FALSE(grid.IsItemEditing(2, 2));
        const CHostWnd::Note* end = host.Last(GVN_ENDLABELEDIT);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::make_pair(end->row, end->col), std::make_pair(2, 2));
        EXPECT_EQ(grid.GetFocusCell(), CCellID(c.row, c.col)) << "key " << c.key;
        EXPECT_EQ(CRecordingCell::edits.size(), c.editsAgain ? 2u : 1u) << "key " << c.key;
        EXPECT_TRUE(grid.GetModified(2, 2));
        grid.EndEditing();
    }
    // Typing starts editing with the character; read-only cells do not edit.
    CRecordingCell::edits.clear();
    grid.SetFocusCell(3, 3);
    tk::TypeText(u"x");
    ASSERT_EQ(CRecordingCell::edits.size(), 1u);
    EXPECT_EQ(std::get<2>(CRecordingCell::edits[0]), (UINT)'x');
    grid.EndEditing();
    grid.SetItemState(4, 3, GVIS_READONLY);
    grid.SetFocusCell(4, 3);
    tk::PressKey(VK_F2);
    EXPECT_EQ(CRecordingCell::edits.size(), 1u);
    EXPECT_FALSE(grid.IsCellEditable(4, 3));
}

HWND OpenEditor(HWND grid, const char16_t* cls) {
    HWND w = tk::FindByClass(cls, grid);
    return w && IsWindowVisible(w) ? w : nullptr;
}

TEST_F(GridFixture, InPlaceEditEndsWithEachKey) {
    struct Case {
        const char* name;
        UINT endKey;   // 0: the focus goes elsewhere by a click
        const char16_t* text;
        int row, col;  // focus afterwards
        bool editing;  // editing goes on in the next cell
        BOOL handleTab = TRUE; // FALSE: the grid leaves Tab to the dialog, but not the editor's
    } cases[] = {
        {"enter", VK_RETURN, u"new", 2, 2, false}, {"tab", VK_TAB, u"new", 2, 3, true},
        {"escape", VK_ESCAPE, u"old", 2, 2, false}, {"down", VK_DOWN, u"new", 3, 2, true},
        {"click", 0, u"new", 4, 1, false},         {"tab in a dialog's grid", VK_TAB, u"new", 2, 3, true, FALSE},
    };
    Fill(6, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetHandleTabKey(c.handleTab);
        grid.SetItemText(2, 2, u"old");
        grid.SetFocus();
        grid.SetFocusCell(2, 2);
        host.notes.clear();
        tk::TypeText(u"new"); // the first character starts the editor, replacing the text
        HWND edit = OpenEditor(grid.m_hWnd, u"Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(tk::Text(edit), u"new");
        EXPECT_TRUE(grid.IsItemEditing(2, 2));
        if (c.endKey) {
            tk::PressKey(c.endKey);
        } else {
            CPoint p = Centre(4, 1);
            tk::ClickAt(grid.m_hWnd, p.x, p.y);
        }
        tk::Pump();
        EXPECT_EQ(grid.GetItemText(2, 2), CString(c.text));
        EXPECT_FALSE(grid.IsItemEditing(2, 2));
        const CHostWnd::Note* end = host.Last(GVN_ENDLABELEDIT);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::make_pair(end->row, end->col), std::make_pair(2, 2));
        EXPECT_EQ(grid.GetFocusCell(), CCellID(c.row, c.col));
        EXPECT_EQ(OpenEditor(grid.m_hWnd, u"Edit") != nullptr, c.editing);
        if (c.editing) {
            EXPECT_TRUE(grid.IsItemEditing(c.row, c.col));
            tk::PressKey(VK_ESCAPE);
            tk::Pump();
        }
        EXPECT_EQ(OpenEditor(grid.m_hWnd, u"Edit"), nullptr);
    }
    // A double click edits with the caret at the end of the text.
    CPoint p = Centre(1, 1);
    tk::DoubleClickAt(grid.m_hWnd, p.x, p.y);
    HWND edit = OpenEditor(grid.m_hWnd, u"Edit");
    ASSERT_NE(edit, nullptr);
    tk::TypeText(u"x\n");
    tk::Pump();
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"1,1x"));
}

// Tab and Shift+Tab in a cell's editor store the text and open the editor
// of the next (previous) cell where one opens, passing read-only, hidden
// and fixed cells, so the next characters typed land there; at the grid's
// ends the focus cell stays and no editor opens.
TEST_F(GridFixture, TabInAnEditorGoesOnToTheNextCellThatEdits) {
    Fill(7, 4);
    grid.SetItemState(2, 3, GVIS_READONLY);
    grid.SetItemState(4, 1, GVIS_READONLY);
    grid.SetRowHeight(3, 0);
    grid.SetColumnWidth(2, 0);
    grid.SetItemState(6, 1, GVIS_READONLY);
    grid.SetItemState(6, 3, GVIS_READONLY);
    grid.Refresh();
    struct Case {
        int row, col; // the cell edited
        UINT modifiers;
        int toRow, toCol; // where editing goes on; the same cell: none
    } const cases[] = {
        // Past the hidden column, the read-only cells and the hidden row.
        {1, 1, 0, 1, 3},
        {1, 3, 0, 2, 1},
        {2, 1, 0, 4, 3},
        {4, 3, tk::kShift, 2, 1},
        {2, 1, tk::kShift, 1, 3},
        {1, 3, tk::kShift, 1, 1},
        // The ends: the last row's cells open no editor.
        {5, 3, 0, 5, 3},
        {1, 1, tk::kShift, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.modifiers ? " shift" : ""));
        grid.SetFocus();
        grid.SetFocusCell(c.row, c.col);
        tk::TypeText(u"new");
        ASSERT_TRUE(grid.IsItemEditing(c.row, c.col));
        tk::PressKey(VK_TAB, c.modifiers);
        EXPECT_EQ(grid.GetItemText(c.row, c.col), CString(u"new"));
        EXPECT_EQ(grid.GetFocusCell(), CCellID(c.toRow, c.toCol));
        const bool goesOn = c.toRow != c.row || c.toCol != c.col;
        EXPECT_EQ(grid.IsItemEditing(c.toRow, c.toCol), goesOn);
        if (!goesOn) continue;
        tk::TypeText(u"7");
        EXPECT_EQ(tk::Text(OpenEditor(grid.m_hWnd, u"Edit")), u"7");
        tk::PressKey(VK_RETURN);
        EXPECT_EQ(grid.GetItemText(c.toRow, c.toCol), CString(u"7"));
    }
}

TEST_F(GridFixture, AnAccentedFirstCharacterStartsTheEditorAndIsKept) {
    // Text input as the display backend delivers it (a character without a
    // key), and a character an input method composed (WM_IME_CHAR).
    struct Case {
        const char* name;
        std::function<void()> typeFirst;
    } cases[] = {
        {"text input", [] { tk::TypeText(u"\u00e9"); }},
        {"ime char", [this] { grid.PostMessage(WM_IME_CHAR, u'\u00e9', 1); }},
    };
    Fill(4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.SetItemText(1, 1, u"old");
        grid.SetFocus();
        grid.SetFocusCell(1, 1);
        c.typeFirst();
        tk::Pump();
        HWND edit = OpenEditor(grid.m_hWnd, u"Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(tk::Text(edit), u"\u00e9");
        tk::TypeText(u"t\u00e9\n");
        EXPECT_EQ(grid.GetItemText(1, 1), CString(u"\u00e9t\u00e9"));
    }
}

TEST_F(GridFixture, GridGoesAwayWhileEditing) {
    auto doomed = std::make_unique<CGridCtrl>(4, 3, 1, 1);
    ASSERT_TRUE(doomed->Create(CRect(0, 0, 200, 100), &host, 102, WS_CHILD | WS_VISIBLE));
    doomed->SetFocus();
    doomed->SetFocusCell(1, 1);
    tk::TypeText(u"abc");
    HWND edit = OpenEditor(doomed->m_hWnd, u"Edit");
    ASSERT_NE(edit, nullptr);
    HWND gridWnd = doomed->m_hWnd;
    doomed.reset();
    tk::Pump();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(IsWindow(gridWnd));
    // Ending an edit on a grid that has no such cell any more changes nothing.
    grid.SetRowCount(2);
    grid.SetColumnCount(2);
    GV_DISPINFO di{};
    HWND editor = CreateWindowExW(0, AFX_WND, u"", WS_CHILD, 0, 0, 1, 1, grid.m_hWnd,
                                  (HMENU)(UINT_PTR)IDC_INPLACE_CONTROL, nullptr, nullptr);
    di.hdr = {editor, IDC_INPLACE_CONTROL, GVN_ENDLABELEDIT};
    di.item.row = 7;
    di.item.col = 1;
    di.item.strText = u"x";
    grid.SendMessage(WM_NOTIFY, IDC_INPLACE_CONTROL, (LPARAM)&di);
    DestroyWindow(editor);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(host.Last(GVN_ENDLABELEDIT), nullptr);
}

TEST_F(GridFixture, ComboCellTakesAChosenOption) {
    Fill(4, 3);
    ASSERT_TRUE(grid.SetCellType(1, 1, RUNTIME_CLASS(CGridCellCombo)));
    auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(1, 1));
    ASSERT_NE(combo, nullptr);
    CStringArray options;
    options.Add(u"No VLAN");
    options.Add(u"VLAN 1");
    options.Add(u"VLAN 1 & 2");
    combo->SetOptions(options);
    combo->SetStyle(CBS_DROPDOWNLIST);
    grid.SetItemText(1, 1, u"VLAN 1");

    struct Case {
        std::vector<UINT> keys;
        const char16_t* text;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, u"VLAN 1 & 2"},
        {{VK_UP, VK_UP, VK_RETURN}, u"No VLAN"},
        {{VK_DOWN, VK_ESCAPE}, u"No VLAN"},
    };
    for (const Case& c : cases) {
        grid.SetFocus();
        grid.SetFocusCell(1, 1);
        tk::PressKey(VK_F2);
        HWND box = OpenEditor(grid.m_hWnd, u"ComboBox");
        ASSERT_NE(box, nullptr);
        for (UINT k : c.keys) tk::PressKey(k);
        tk::Pump();
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.text));
        EXPECT_EQ(OpenEditor(grid.m_hWnd, u"ComboBox"), nullptr);
        EXPECT_FALSE(grid.IsItemEditing(1, 1));
    }
}

TEST_F(GridFixture, CellsAndColoursAreRendered) {
    Fill(6, 4);
    grid.SetItemBkColour(2, 2, RGB(255, 0, 0));
    grid.SetFixedBkColor(RGB(0, 0, 255));
    grid.SetGridLineColor(RGB(0, 255, 0));
    grid.Invalidate();
    tk::Pump();
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
    EXPECT_EQ(tk::PixelAt(grid.m_hWnd, cell.left + 2, cell.top + 2), RGB(255, 0, 0));
    EXPECT_EQ(tk::PixelAt(grid.m_hWnd, cell.right, cell.top + 5), RGB(0, 255, 0)); // vertical line
    EXPECT_EQ(tk::PixelAt(grid.m_hWnd, 130, 10), RGB(0, 0, 255));                 // heading (inside its frame)

    // Text draws in the text colour somewhere inside the cell.
    grid.SetItemText(3, 1, u"WWWW");
    grid.SetItemFgColour(3, 1, RGB(250, 0, 250));
    tk::Pump();
    ASSERT_TRUE(grid.GetCellRect(3, 1, &cell));
    cairo_surface_t* shot = qx::ui::RenderWindowToSurface(grid.m_hWnd);
    ASSERT_NE(shot, nullptr);
    int inked = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(shot) + (size_t)y * cairo_image_surface_get_stride(shot));
        for (int x = cell.left; x < cell.right; ++x) {
            uint32_t v = row[x];
            inked += ((v >> 16) & 0xFF) > 150 && ((v >> 8) & 0xFF) < 100 && (v & 0xFF) > 150;
        }
    }
    cairo_surface_destroy(shot);
    EXPECT_GT(inked, 5);

    // Nothing shows while drawing is off; turning it on brings the change.
    grid.SetRedraw(FALSE);
    grid.SetItemBkColour(2, 2, RGB(0, 0, 0));
    grid.Invalidate();
    tk::Pump();
    ASSERT_TRUE(grid.GetCellRect(2, 2, &cell));
    EXPECT_NE(tk::PixelAt(grid.m_hWnd, cell.left + 2, cell.top + 2), RGB(0, 0, 0));
    grid.SetRedraw(TRUE);
    tk::Pump();
    EXPECT_EQ(tk::PixelAt(grid.m_hWnd, cell.left + 2, cell.top + 2), RGB(0, 0, 0));

    // The headings of the focus cell's row and column are drawn pressed.
    grid.SetFocusCell(4, 2);
    tk::Pump();
    auto corner = [&](int r, int c) {
        CRect rc;
        grid.GetCellRect(r, c, &rc);
        return tk::PixelAt(grid.m_hWnd, rc.left, rc.top);
    };
    EXPECT_EQ(corner(4, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(corner(0, 2), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(corner(3, 0), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(corner(0, 1), GetSysColor(COLOR_3DHIGHLIGHT));
}

TEST_F(GridFixture, HiddenRowsAreSkippedByKeysAndPainting) {
    Fill(8, 3);
    grid.SetRowHeight(2, 0);
    grid.SetRowHeight(7, 0);
    grid.SetFocus();
    grid.SetFocusCell(1, 1);
    struct Step {
        UINT vk, mods;
        int row, col;
    } steps[] = {
        {VK_DOWN, 0, 3, 1},              // over hidden row 2
        {VK_UP, 0, 1, 1},                //
        {VK_END, tk::kCtrl, 6, 2},       // last visible row, last column
        {VK_DOWN, 0, 6, 2},              // the hidden last row is not reached
        {VK_HOME, tk::kCtrl, 1, 1},      //
        {VK_UP, 0, 1, 1},                // the fixed row is not reached
        {VK_RIGHT, 0, 1, 2},             //
        {VK_NEXT, 0, 6, 2},              // a page down stops at the last visible row
    };
    for (const Step& s : steps) {
        tk::PressKey(s.vk, s.mods);
        EXPECT_EQ(grid.GetFocusCell(), CCellID(s.row, s.col)) << "key " << s.vk;
    }
    // The hidden row takes no pixels: row 3 starts where row 2 would.
    CRect r1, r3;
    grid.GetCellRect(1, 1, &r1);
    grid.GetCellRect(3, 1, &r3);
    EXPECT_EQ(r3.top, r1.bottom + 1);
    EXPECT_EQ(grid.GetCellFromPt(CPoint(70, r3.top + 3)), CCellID(3, 1));
    // Each move announced its cell.
    ASSERT_NE(host.Last(GVN_SELCHANGED), nullptr);
    EXPECT_EQ(host.Last(GVN_SELCHANGED)->row, 6);
}

TEST_F(GridFixture, MouseSelectionAndNotifications) {
    Fill(8, 4);
    grid.SetEditable(FALSE);
    CPoint p = Centre(2, 2);
    ASSERT_TRUE(tk::ClickAt(grid.m_hWnd, p.x, p.y));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
    ASSERT_NE(host.Last(NM_CLICK), nullptr);
    EXPECT_EQ(host.Last(NM_CLICK)->row, 2);
    ASSERT_NE(host.Last(GVN_SELCHANGED), nullptr);
    EXPECT_EQ(host.Last(GVN_SELCHANGED)->col, 2);
    EXPECT_TRUE(grid.IsCellSelected(2, 2));

    // A click on the fixed column selects the whole row.
    p = Centre(4, 0);
    ASSERT_TRUE(tk::ClickAt(grid.m_hWnd, p.x, p.y));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(4, 1, 4, 3));

    // List mode selects whole rows; shift extends.
    grid.SetListMode(TRUE);
    p = Centre(2, 2);
    tk::ClickAt(grid.m_hWnd, p.x, p.y);
    tk::PressKey(VK_DOWN, tk::kShift);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 3));

    p = Centre(5, 1);
    ASSERT_TRUE(tk::RightClickAt(grid.m_hWnd, p.x, p.y));
    ASSERT_NE(host.Last(NM_RCLICK), nullptr);
    EXPECT_EQ(host.Last(NM_RCLICK)->row, 5);
    ASSERT_TRUE(tk::DoubleClickAt(grid.m_hWnd, p.x, p.y));
    ASSERT_NE(host.Last(NM_DBLCLK), nullptr);
}

TEST_F(GridFixture, SortByHeaderClickTogglesOrder) {
    const char16_t* names[] = {u"pear", u"apple", u"fig", u"kiwi"};
    grid.SetRowCount(5);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 1, u"Name");
    for (int i = 0; i < 4; ++i) {
        grid.SetItemText(i + 1, 1, names[i]);
        grid.SetItemData(i + 1, 1, i);
    }
    grid.SetHeaderSort(TRUE);
    tk::Pump();
    auto column = [&] {
        std::u16string s;
        for (int r = 1; r < 5; ++r) s += std::u16string(grid.GetItemText(r, 1).GetString()) + u" ";
        return s;
    };
    grid.SetFocusCell(2, 1);
    grid.SetSelectedRange(2, 1, 2, 1);
    CPoint p = Centre(0, 1);
    tk::ClickAt(grid.m_hWnd, p.x, p.y);
    EXPECT_EQ(column(), u"apple fig kiwi pear ");
    // The focus and selection stay on the place, and the cells' states say so.
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(grid.GetItemState(r, 1) & (GVIS_SELECTED | GVIS_FOCUSED), r == 2 ? (UINT)(GVIS_SELECTED | GVIS_FOCUSED) : 0u)
            << "row " << r;
    EXPECT_EQ(grid.GetItemData(1, 1), 1); // data moved with its row
    tk::ClickAt(grid.m_hWnd, p.x, p.y);
    EXPECT_EQ(column(), u"pear kiwi fig apple ");
    EXPECT_EQ(grid.GetSortColumn(), 1);
    EXPECT_FALSE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetItemText(0, 1), CString(u"Name")); // the heading stays
}

TEST_F(GridFixture, AutoSizeAndStretch) {
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, u"A much longer heading");
    grid.SetItemText(1, 0, u"x");
    grid.SetItemText(2, 1, u"a rather long data text");
    grid.SetItemText(0, 1, u"H");
    const int margin = grid.GetDefCellMargin();

    grid.AutoSizeColumns(GVS_DATA);
    int dataOnly0 = grid.GetColumnWidth(0), dataOnly1 = grid.GetColumnWidth(1);
    grid.AutoSizeColumns(GVS_HEADER);
    EXPECT_GT(grid.GetColumnWidth(0), dataOnly0);
    EXPECT_LT(grid.GetColumnWidth(1), dataOnly1);
    grid.AutoSizeColumns(GVS_BOTH);
    EXPECT_EQ(grid.GetColumnWidth(1), dataOnly1);
    // The text, its margins and the grid line.
    EXPECT_EQ(grid.GetColumnWidth(1), grid.GetTextExtent(2, 1, u"a rather long data text").cx + 2 * margin + 1);
    EXPECT_EQ(grid.GetColumnWidth(2), 2 * margin + 1); // empty
    grid.SetGridLines(GVL_HORZ);
    grid.AutoSizeColumn(2);
    EXPECT_EQ(grid.GetColumnWidth(2), 2 * margin);
    grid.SetGridLines(GVL_BOTH);

    grid.SetColumnWidth(0, 50);
    grid.SetColumnWidth(1, 50);
    grid.SetColumnWidth(2, 50);
    grid.ExpandColumnsToFit();
    CRect client;
    grid.GetClientRect(&client);
    EXPECT_EQ(grid.GetVirtualWidth(), client.Width());
    EXPECT_LE(std::abs(grid.GetColumnWidth(0) - grid.GetColumnWidth(2)), 1);
    grid.SetColumnWidth(2, 10);
    grid.ExpandLastColumn();
    EXPECT_EQ(grid.GetVirtualWidth(), client.Width());
}

TEST_F(GridFixture, VirtualModeAsksOnlyForVisibleCells) {
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(1000000);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    EXPECT_FALSE(grid.IsEditable());
    grid.Refresh();
    tk::Pump();
    // 240 pixels of 20-pixel rows: 12 rows at most.
    int maxRow = 0;
    for (auto& [r, c] : host.asked) maxRow = std::max(maxRow, r);
    EXPECT_LE(maxRow, 12);
    EXPECT_GE(maxRow, 10);
    ASSERT_FALSE(host.hints.empty());
    EXPECT_EQ(host.hints.back().GetMinRow(), 1);
    EXPECT_EQ(grid.GetItemText(5, 2), CString(u"r5c2"));

    // A cell's colour comes from the answer too.
    CRect cell;
    grid.GetCellRect(3, 1, &cell);
    EXPECT_EQ(tk::PixelAt(grid.m_hWnd, cell.left + 2, cell.top + 2), RGB(0, 200, 0));

    // A jump to the end paints the last rows only.
    host.asked.clear();
    grid.SetFocus();
    grid.SetFocusCell(1, 1);
    tk::PressKey(VK_END, tk::kCtrl);
    tk::Pump();
    EXPECT_EQ(grid.GetFocusCell().row, 999999);
    int minRow = INT_MAX;
    for (auto& [r, c] : host.asked)
        if (r > 0) minRow = std::min(minRow, r);
    EXPECT_GE(minRow, 999999 - 12);
    EXPECT_EQ(host.hints.back().GetMaxRow(), 999999);
    EXPECT_FALSE(grid.SetItemText(2, 2, u"stored")); // nothing is stored
}

TEST_F(GridFixture, SelectionIsCopiedAsTabbedLines) {
    Fill(5, 4);
    grid.SetSelectedRange(1, 1, 2, 3);
    EXPECT_EQ(grid.CopyTextFromGrid(), CString(u"1,1\t1,2\t1,3\r\n2,1\t2,2\t2,3\r\n"));
    grid.SetFocus();
    grid.SetFocusCell(2, 2);
    host.SendMessage(WM_COMMAND, 0, 0); // nothing routed: harmless
    grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(h, nullptr);
    std::u16string got((const char16_t*)GlobalLock(h));
    GlobalUnlock(h);
    CloseClipboard();
    EXPECT_EQ(got, u"1,1\t1,2\t1,3\r\n2,1\t2,2\t2,3\r\n");

    grid.SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(grid.CopyTextFromGrid(), CString());
}

// The class exists from the library's start, before any grid object, as a
// dialog template naming it needs (CTest runs each test in its own process).
TEST(GridClass, ServesWindowsMadeByNameBeforeAnyGridExists) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"host", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr));
    HWND hwnd = CreateWindowExW(0, u"MFCGridCtrl", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, host.m_hWnd,
                                (HMENU)(UINT_PTR)200, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    CGridCtrl attached(2, 2, 1, 0);
    ASSERT_TRUE(attached.SubclassDlgItem(200, &host));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &attached);
    attached.SetItemText(1, 1, u"ok");
    attached.SetFocus();
    attached.SetFocusCell(1, 0);
    tk::PressKey(VK_RIGHT);
    EXPECT_EQ(attached.GetFocusCell(), CCellID(1, 1));
    EXPECT_EQ(attached.GetItemText(1, 1), CString(u"ok"));
    attached.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(GridFixture, TitleTipShowsTextsTheCellCuts) {
    Fill(4, 3);
    grid.SetItemText(1, 1, u"a text far too long for sixty pixels");
    CTitleTip* tip = grid.GetTitleTip();
    struct Case {
        int row, col;
        bool enabled, shown;
    } cases[] = {
        {1, 1, true, true},   // cut text
        {2, 2, true, false},  // fits
        {1, 1, false, false}, // tips off
    };
    for (const Case& c : cases) {
        grid.EnableTitleTips(c.enabled);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); // over a heading that fits
        CPoint p = Centre(c.row, c.col);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        tk::Pump();
        bool shown = tip->GetSafeHwnd() && tip->IsWindowVisible();
        EXPECT_EQ(shown, c.shown) << c.row << "," << c.col << " enabled " << c.enabled;
        if (c.shown) {
            EXPECT_EQ(tip->GetTipText(), grid.GetItemText(c.row, c.col));
            CRect tipRect, cell;
            tip->GetWindowRect(&tipRect);
            grid.GetCellRect(c.row, c.col, &cell);
            grid.ClientToScreen(&cell);
            EXPECT_GT(tipRect.Width(), cell.Width());
            EXPECT_EQ(tipRect.top, cell.top);
            // A click on the tip lands on the cell beneath and hides the tip.
            tk::ClickAt(tip->m_hWnd, 3, 3);
            EXPECT_FALSE(tip->IsWindowVisible());
            EXPECT_EQ(grid.GetFocusCell(), CCellID(c.row, c.col));
        }
    }
}

// A tip wider than the screen is wrapped onto lines and lies whole on the
// screen, every port of a long port list shown once; a tip narrower than
// the screen is one line.
TEST_F(GridFixture, TitleTipWiderThanTheScreenWrapsAndStaysOnIt) {
    Fill(4, 3);
    CTitleTip* tip = grid.GetTitleTip();
    auto ports = [](int n) {
        std::vector<std::u16string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(qx::FromUtf8(std::to_string(10000 + 37 * i)));
        return out;
    };
    struct Case {
        int width, ports, hostLeft;
        bool oneLine;
    } const cases[] = {
        {1280, 41, 0, false},    {1280, 62, 0, false},   {1600, 62, 0, false},
        {1600, 62, 1300, false}, {1600, 41, 1300, true}, {1280, 3, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ports << " ports on a screen " << c.width << " wide, grid at " << c.hostLeft);
        qx::SetScreenSize(c.width, 1024);
        host.SetWindowPos(nullptr, c.hostLeft, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        std::u16string text;
        for (const std::u16string& port : ports(c.ports))
            text += (text.empty() ? u"" : u",") + port;
        grid.SetItemText(1, 1, text.c_str());
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        const CPoint p = Centre(1, 1);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        tk::Pump();
        ASSERT_TRUE(tip->IsWindowVisible());
        CRect shown;
        tip->GetWindowRect(&shown);
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        EXPECT_LE(shown.right, c.width);
        EXPECT_LE(shown.bottom, 1024);

        // What the tip draws: its lines, each within the tip.
        std::vector<tk::DrawCall> calls = tk::RecordPaint(tip->m_hWnd);
        std::erase_if(calls, [](const tk::DrawCall& call) { return call.text.empty(); });
        const std::vector<std::u16string> lines = tk::TextsDrawn(calls);
        EXPECT_EQ(lines.size() == 1, c.oneLine) << lines.size() << " lines";
        CRect client;
        tip->GetClientRect(&client);
        CClientDC dc(tip);
        for (const auto& call : tk::CallsOf(calls, tk::DrawOp::TextInRect)) {
            CFont font;
            font.CreateFontIndirect(&call.font);
            CFont* old = dc.SelectObject(&font);
            const CSize extent = dc.GetTextExtent(call.text.c_str(), int(call.text.size()));
            dc.SelectObject(old);
            EXPECT_LE(extent.cx, client.Width()) << qx::ToUtf8(call.text);
            ASSERT_FALSE(call.points.empty());
            EXPECT_LE(call.points[0].y + extent.cy, client.bottom) << qx::ToUtf8(call.text);
        }
        // Every port whole, in order, once.
        std::u16string joined;
        for (const std::u16string& line : lines)
            joined += (joined.empty() || joined.back() == u',' ? u"" : u",") + line;
        EXPECT_EQ(joined, text);
    }
    qx::SetScreenSize(1920, 1080);
}

// A cell's expanded text belongs to the cell where it stands: it goes at
// once when the grid scrolls, moves, hides or loses the activation, and
// when the cursor leaves the cell without a move over the grid.
TEST_F(GridFixture, TitleTipGoesWithItsCellsMoment) {
    Fill(30, 3);
    grid.SetItemText(1, 1, u"COM7 [Tester simulat.]");
    CTitleTip* tip = grid.GetTitleTip();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), u"other", WS_POPUP | WS_VISIBLE, 500, 0, 100, 100, nullptr,
                               nullptr));
    CRect hostRect;
    host.GetWindowRect(&hostRect);
    struct Case {
        const char* what;
        std::function<void()> act, undo;
        bool hides;
    } cases[] = {
        {"scrolled", [&] { grid.SendMessage(WM_VSCROLL, SB_LINEDOWN); },
         [&] { grid.SendMessage(WM_VSCROLL, SB_TOP); }, true},
        {"grid's window moves",
         [&] { host.SetWindowPos(nullptr, hostRect.left + 10, hostRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [&] { host.SetWindowPos(nullptr, hostRect.left, hostRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, true},
        {"grid hidden", [&] { grid.ShowWindow(SW_HIDE); }, [&] { grid.ShowWindow(SW_SHOWNA); }, true},
        {"another window activated", [&] { other.SetActiveWindow(); }, [&] { host.SetActiveWindow(); }, true},
        {"another window moves", [&] { other.SetWindowPos(nullptr, 510, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         [&] {}, false},
    };
    for (const Case& c : cases) {
        host.SetActiveWindow();
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        CPoint p = Centre(1, 1);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        ASSERT_TRUE(tip->IsWindowVisible()) << c.what;
        c.act();
        EXPECT_EQ(!tip->IsWindowVisible(), c.hides) << c.what;
        c.undo();
    }
    // The cursor jumps from the cell into another window: the tip goes on
    // its own, and stays while the cursor rests on the cell.
    for (bool leaves : {false, true}) {
        CPoint p = Centre(1, 1);
        grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        grid.ClientToScreen(&p);
        ::SetCursorPos(p.x, p.y);
        ASSERT_TRUE(tip->IsWindowVisible());
        if (leaves) ::SetCursorPos(550, 50);
        EXPECT_EQ(tk::RunUntil([&] { return !tip->IsWindowVisible(); }, 400), leaves) << leaves;
    }
    other.DestroyWindow();
}

std::string RunTextOf(const std::string& pdf);

// Presses, moves and releases the left button on the grid.
void Drag(CGridCtrl& grid, CPoint from, CPoint to) {
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    tk::Pump();
}

TEST_F(GridFixture, DraggingHeadingEdgesAndTheSelection) {
    Fill(6, 4);
    CRect head;
    grid.GetCellRect(0, 1, &head);
    struct Case {
        BOOL allowed;
        int width;
    } cases[] = {{TRUE, 100}, {FALSE, 60}};
    for (const Case& c : cases) {
        grid.SetColumnWidth(1, 60);
        grid.SetColumnResize(c.allowed);
        Drag(grid, CPoint(head.right, head.top + 5), CPoint(head.left + 99, head.top + 5));
        EXPECT_EQ(grid.GetColumnWidth(1), c.width);
    }
    grid.SetColumnResize(TRUE);
    // A hidden column comes back by dragging the edge where it hides, unless
    // unhiding is off (then the edge is the visible column's before it).
    for (BOOL unhide : {FALSE, TRUE}) {
        grid.SetColumnWidth(1, 60);
        grid.SetColumnWidth(2, 0);
        grid.EnableHiddenColUnhide(unhide);
        CRect third;
        grid.GetCellRect(0, 3, &third);
        Drag(grid, CPoint(third.left + 1, third.top + 5), CPoint(third.left + 31, third.top + 5));
        EXPECT_EQ(grid.GetColumnWidth(2), unhide ? 30 : 0);
        EXPECT_EQ(grid.GetColumnWidth(1), unhide ? 60 : 90);
    }
    grid.SetColumnWidth(1, 60);
    grid.SetColumnWidth(2, 60);

    // Dragging the selection announces a drag when drag and drop is on.
    grid.SetSelectedRange(2, 1, 3, 2);
    grid.EnableDragAndDrop(TRUE);
    host.notes.clear();
    CPoint p = Centre(2, 1);
    Drag(grid, p, CPoint(p.x + 30, p.y + 30));
    ASSERT_NE(host.Last(GVN_BEGINDRAG), nullptr);
    EXPECT_EQ(host.Last(GVN_BEGINDRAG)->row, 2);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 2)); // kept for the drop
    // A press and release without moving is a click that selects the cell.
    Drag(grid, p, p);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 2, 1));
    EXPECT_EQ(host.Codes(GVN_BEGINDRAG).size(), 1u);
    // Without drag and drop the same move selects.
    grid.EnableDragAndDrop(FALSE);
    Drag(grid, p, Centre(3, 2));
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(2, 1, 3, 2));
    EXPECT_EQ(host.Codes(GVN_BEGINDRAG).size(), 1u);
}

TEST_F(GridFixture, SelectionDraggedOntoAnotherGrid) {
    Fill(6, 4);
    grid.MoveWindow(0, 0, 200, 240);
    grid.EnableDragAndDrop(TRUE);
    CGridCtrl other(6, 4, 1, 1);
    ASSERT_TRUE(other.Create(CRect(210, 0, 410, 240), &host, 101, WS_CHILD | WS_VISIBLE));
    for (int r = 0; r < 6; ++r) other.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c) other.SetColumnWidth(c, 40);
    other.Refresh();
    grid.SetSelectedRange(1, 1, 2, 2);

    CRect target;
    other.GetCellRect(3, 2, &target);
    CPoint drop = target.CenterPoint();
    other.ClientToScreen(&drop);
    grid.ScreenToClient(&drop);
    // Not a drop target yet: nothing lands.
    Drag(grid, Centre(1, 1), drop);
    EXPECT_EQ(other.GetItemText(3, 2), CString());

    CGridDropTarget dropTarget;
    ASSERT_TRUE(dropTarget.Register(&other));
    EXPECT_EQ(CGridDropTarget::FromWindow(other.m_hWnd), &dropTarget);
    grid.SetSelectedRange(1, 1, 2, 2);
    Drag(grid, Centre(1, 1), drop);
    EXPECT_EQ(other.GetItemText(3, 2), CString(u"1,1"));
    EXPECT_EQ(other.GetItemText(3, 3), CString(u"1,2"));
    EXPECT_EQ(other.GetItemText(4, 2), CString(u"2,1"));
    EXPECT_EQ(other.GetItemText(4, 3), CString(u"2,2"));
    EXPECT_EQ(other.GetFocusCell(), CCellID(3, 2));
    // Cells past the edge are dropped off, the source is unchanged.
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"1,1"));
    EXPECT_TRUE(other.PasteTextToGrid(CCellID(5, 3), u"a\tb\r\nc"));
    EXPECT_EQ(other.GetItemText(5, 3), CString(u"a"));
    EXPECT_FALSE(other.PasteTextToGrid(CCellID(0, 1), u"heading")); // fixed cells take no paste
    dropTarget.Revoke();
    EXPECT_EQ(CGridDropTarget::FromWindow(other.m_hWnd), nullptr);
    other.DestroyWindow();
}

TEST_F(GridFixture, PrintAsksForThePrinter) {
    Fill(4, 3);
    std::string path = (std::filesystem::temp_directory_path() / ("grid-dlg-" + std::to_string(getpid()) + ".pdf")).string();
    std::u16string wpath(path.begin(), path.end());
    tk::OnNextModal([&](HWND dlg) {
        SetDlgItemTextW(dlg, 0x0483 /* the PDF file name */, wpath.c_str());
        tk::Click(GetDlgItem(dlg, IDOK));
    });
    EXPECT_TRUE(grid.Print());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(RunTextOf(path).find("3,2"), std::string::npos);
    std::filesystem::remove(path);
    tk::AnswerDialog(IDCANCEL);
    EXPECT_FALSE(grid.Print());
    EXPECT_TRUE(tk::TakeProblems().empty());
}

std::string RunText(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

std::string RunTextOf(const std::string& pdf) {
    return RunText("pdftotext '" + pdf + "' - 2>/dev/null");
}

TEST_F(GridFixture, PrintsPagesWithTheHeadingOnEach) {
    grid.SetRowCount(1 + 150);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, u"Heading");
    grid.SetItemText(0, 1, u"Second");
    for (int r = 1; r <= 150; ++r) {
        CString s;
        s.Format(u"row %d", r);
        grid.SetItemText(r, 0, s);
    }
    std::string path = (std::filesystem::temp_directory_path() / ("grid-print-" + std::to_string(getpid()) + ".pdf")).string();
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    CDC dc;
    dc.Attach(hdc);
    // Columns as wide as the page and rows a sixtieth of its height: the
    // 150 rows need three pages or more whatever the printer's resolution.
    const int pageWidth = dc.GetDeviceCaps(HORZRES), pageHeight = dc.GetDeviceCaps(VERTRES);
    for (int c = 0; c < 3; ++c) grid.SetColumnWidth(c, pageWidth / 3);
    for (int r = 0; r <= 150; ++r) grid.SetRowHeight(r, pageHeight / 60);
    int pages = grid.PrintToDC(&dc, u"Trace table");
    dc.DeleteDC();
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 5);
    std::string info = RunText("pdfinfo '" + path + "' 2>/dev/null");
    if (info.empty()) GTEST_SKIP() << "pdfinfo not available";
    size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages);
    for (int p = 1; p <= pages; ++p) {
        std::string text = RunText("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + path + "' -");
        EXPECT_NE(text.find("Heading"), std::string::npos) << "page " << p;
        EXPECT_NE(text.find("Trace table"), std::string::npos) << "page " << p;
    }
    std::string all = RunText("pdftotext '" + path + "' -");
    EXPECT_NE(all.find("row 150"), std::string::npos);
    EXPECT_NE(all.find("row 1\n"), std::string::npos);
    std::filesystem::remove(path);
}

// A view's printing steps: pages counted first, then printed one by one.
TEST_F(GridFixture, PrintsThroughTheViewSteps) {
    grid.SetRowCount(1 + 150);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, u"Heading");
    for (int r = 1; r <= 150; ++r) grid.SetItemText(r, 1, u"cell");
    grid.SetPrintTitle(u"View print");
    std::string path = (std::filesystem::temp_directory_path() / ("grid-view-" + std::to_string(getpid()) + ".pdf")).string();
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    CDC dc;
    dc.Attach(hdc);
    for (int c = 0; c < 2; ++c) grid.SetColumnWidth(c, dc.GetDeviceCaps(HORZRES) / 2);
    for (int r = 0; r <= 150; ++r) grid.SetRowHeight(r, dc.GetDeviceCaps(VERTRES) / 60);
    CPrintInfo info;
    grid.OnBeginPrinting(&dc, &info);
    const UINT pages = info.GetMaxPage();
    EXPECT_GE(pages, 3u);
    ASSERT_GT(dc.StartDoc(u"View print"), 0);
    for (info.m_nCurPage = 1; info.m_nCurPage <= pages; ++info.m_nCurPage) {
        dc.StartPage();
        grid.OnPrint(&dc, &info);
        dc.EndPage();
    }
    dc.EndDoc();
    grid.OnEndPrinting(&dc, &info);
    dc.DeleteDC();
    for (UINT p = 1; p <= pages; ++p) {
        std::string text = RunText("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + path + "' -");
        EXPECT_NE(text.find("Heading"), std::string::npos) << "page " << p;
        EXPECT_NE(text.find("View print"), std::string::npos) << "page " << p;
    }
    std::filesystem::remove(path);
}

} // namespace

// Row and column positions follow every change of a size, whatever the
// order of the changes: the total, the scroll range, and the cell under a
// point agree with the sizes added up afresh.
TEST_F(GridFixture, PositionsFollowSizesSetInAnyOrder) {
    grid.SetRowCount(60);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        long total = 0;
        for (int r = 0; r < grid.GetRowCount(); ++r) total += grid.GetRowHeight(r);
        EXPECT_EQ(grid.GetVirtualHeight(), total);
        long width = 0;
        for (int c = 0; c < grid.GetColumnCount(); ++c) width += grid.GetColumnWidth(c);
        EXPECT_EQ(grid.GetVirtualWidth(), width);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE;
        ASSERT_TRUE(grid.GetScrollInfo(SB_VERT, &si));
        EXPECT_EQ(si.nMax, total - grid.GetRowHeight(0) - 1);
        // The point just inside the top of each visible row lies in it.
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        CRect client;
        grid.GetClientRect(&client);
        long y = 0;
        for (int r = 0; r < grid.GetRowCount() && y < client.bottom; y += grid.GetRowHeight(r), ++r) {
            if (grid.GetRowHeight(r) == 0) continue;
            EXPECT_EQ(grid.GetCellFromPt(CPoint(70, int(y))).row, r) << r;
        }
    };
    for (int r = 59; r >= 0; --r) grid.SetRowHeight(r, 10 + r % 7);
    check("backwards");
    for (int k = 0; k < 60; ++k) grid.SetRowHeight(k * 37 % 60, 5 + k % 11);
    check("scattered");
    grid.SetRowHeight(3, 0);
    grid.SetColumnWidth(0, 70);
    grid.SetColumnWidth(2, 15);
    check("a hidden row and two widths");
    grid.InsertRow(u"new", 2);
    grid.SetRowHeight(2, 33);
    grid.DeleteRow(10);
    check("a row inserted and one deleted");
    grid.SetItemText(5, 1, u"a\nthree\nlines");
    grid.AutoSizeRow(5);
    check("a row sized to its text");
}

// Painting the grid (cells, headings, focus, selection, title tips' fonts)
// and printing it give back every GDI object they make.
TEST_F(GridFixture, PaintingAndPrintingLeaveNoGdiObjectBehind) {
    Fill(40, 5);
    grid.SetItemBkColour(3, 2, RGB(200, 220, 255));
    grid.SetFocusCell(2, 2);
    grid.SetSelectedRange(2, 1, 4, 3);
    tk::Pump();
    const DWORD before = tk::GdiObjectCount();
    auto calls = tk::RecordPaint(grid.GetSafeHwnd());
    EXPECT_FALSE(tk::CallsOf(calls, qx::gdi::DrawOp::TextInRect).empty()) << "the grid drew no cell text";
    grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    tk::Pump();
    EXPECT_EQ(tk::GdiObjectCount(), before) << "painting";

    std::string path = (std::filesystem::temp_directory_path() / ("grid-gdi-" + std::to_string(getpid()) + ".pdf")).string();
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    {
        CDC dc;
        dc.Attach(hdc);
        EXPECT_GE(grid.PrintToDC(&dc, u"Leak check"), 1);
        dc.DeleteDC();
    }
    std::filesystem::remove(path);
    EXPECT_EQ(tk::GdiObjectCount(), before) << "printing";
}
