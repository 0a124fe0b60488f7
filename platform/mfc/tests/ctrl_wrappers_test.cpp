// The control classes in a dialog, attached by data exchange and driven as
// a user would: subclasses that filter typing or intercept CB_ADDSTRING,
// owner drawing reflected to the control objects, a spin button with its
// buddy, the date picker with CTime, tabs switching pages, a slider read on
// release, and the arguments the thin wrappers pack.
#include "mfccore_test_support.h"

#include "afxcmn.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/render.h"

#include <algorithm>
#include <cairo.h>

using namespace mfctest;
namespace tk = qx::testkit;

namespace {

enum {
    IDC_HISTORY = 4201,
    IDC_HEX,
    IDC_COLOR,
    IDC_ROWS,
    IDC_NUMBER,
    IDC_SPIN,
    IDC_DATE,
    IDC_TABS,
    IDC_PAGE0,
    IDC_PAGE1,
    IDC_SLIDER,
};

// A combo box that keeps its entries unique and at most three, newest first.
class CHistoryCombo : public CComboBox {
public:
    int seen = 0;

protected:
    // Runs in place of the control's own CB_ADDSTRING and returns the new index, as that message
    // does. The duplicate goes first: otherwise, adding an entry again to a full list would also
    // push out another one. InsertString sends a different message, so the handler does not call
    // itself.
    afx_msg LRESULT OnAddString(WPARAM, LPARAM lParam) {
        ++seen;
        int old = FindStringExact(-1, (LPCTSTR)lParam);
        if (old >= 0) DeleteString((UINT)old);
        if (GetCount() >= 3) DeleteString(2);
        return InsertString(0, (LPCTSTR)lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
ON_MESSAGE(CB_ADDSTRING, OnAddString)
END_MESSAGE_MAP()

// An edit that takes hexadecimal digits only, upper-cased.
class CHexEdit : public CEdit {
protected:
    // Characters below 0x20, such as backspace, pass unfiltered so that editing still works.
    // Others must be hexadecimal digits, and returning without the default processing swallows the
    // rest.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        if (nChar >= 0x20) {
            if (nChar >= 'a' && nChar <= 'f') nChar -= 32;
            bool hex = (nChar >= '0' && nChar <= '9') || (nChar >= 'A' && nChar <= 'F');
            if (!hex) return;
        }
        // Passes the changed character on explicitly. The base class handler would repeat the
        // original message, with the letter still in lower case.
        DefWindowProc(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHexEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

class CColorButton : public CButton {
public:
    // The item state of each drawing, in order, so a test can find the pressed state even after
    // the button is up again.
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
        states.push_back(lpDIS->itemState);
        HBRUSH b = ::CreateSolidBrush(RGB(200, 0, 0));
        ::FillRect(lpDIS->hDC, &lpDIS->rcItem, b);
        ::DeleteObject(b);
    }
};

// Rows as high as their number of lines times 10.
class CRowList : public CListBox {
public:
    std::vector<int> drawn;
    // Works because the list has no LBS_HASSTRINGS: itemData is then the value given to AddString.
    // A row added with 3 becomes 30 high.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override { lpMIS->itemHeight = (UINT)(10 * lpMIS->itemData); }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override { drawn.push_back((int)lpDIS->itemID); }
};

class CControlsDlg : public CDialog {
public:
    CHistoryCombo m_history;
    CHexEdit m_hex;
    CColorButton m_color;
    CRowList m_rows;
    CSpinButtonCtrl m_spin;
    CDateTimeCtrl m_date;
    CTabCtrl m_tabs;
    CSliderCtrl m_slider;
    CTime m_when;
    int m_recordsPerPage = 0;
    std::vector<int> tabChanges;

protected:
    // Attaches the control objects and moves the date between the picker and m_when. The same code
    // serves both directions, first during OnInitDialog and later when a test calls
    // UpdateData(TRUE).
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_HISTORY, m_history);
        DDX_Control(pDX, IDC_HEX, m_hex);
        DDX_Control(pDX, IDC_COLOR, m_color);
        DDX_Control(pDX, IDC_ROWS, m_rows);
        DDX_Control(pDX, IDC_SPIN, m_spin);
        DDX_Control(pDX, IDC_DATE, m_date);
        DDX_Control(pDX, IDC_TABS, m_tabs);
        DDX_Control(pDX, IDC_SLIDER, m_slider);
        DDX_DateTimeCtrl(pDX, IDC_DATE, m_when);
    }
    BOOL OnInitDialog() override {
        // The date must be set before the base call, which runs the exchange that loads it into
        // the picker. The tabs and slider come after that call, because their objects have no
        // window before it.
        m_when = CTime(2024, 3, 5, 8, 30, 0);
        CDialog::OnInitDialog();
        // Each tab carries the control id of its page in lParam, and OnTabChange finds the pages
        // through it.
        m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, u"General", 0, IDC_PAGE0);
        m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, u"Details", 0, IDC_PAGE1);
        m_slider.SetRange(1, 5);
        m_slider.SetPos(2);
        return TRUE;
    }
    // Goes through all tabs, shows the page of the current one and hides the others. A new page
    // needs just a tab with its id, with no change here.
    afx_msg void OnTabChange(NMHDR*, LRESULT* pResult) {
        int cur = m_tabs.GetCurSel();
        tabChanges.push_back(cur);
        TCITEM item{};
        item.mask = TCIF_PARAM;
        for (int i = 0; i < m_tabs.GetItemCount(); ++i) {
            m_tabs.GetItem(i, &item);
            GetDlgItem((int)item.lParam)->ShowWindow(i == cur ? SW_SHOW : SW_HIDE);
        }
        *pResult = 0;
    }
    // Scroll bars and sliders send the same message, so the sender is compared with the slider.
    // Waiting for TB_ENDTRACK means the value is read once the movement is over, not at each step
    // of it.
    afx_msg void OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
        if ((CWnd*)pScrollBar == &m_slider && nSBCode == TB_ENDTRACK) m_recordsPerPage = m_slider.GetPos();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnTabChange)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

const qx::DialogItem kItems[] = {
    qx::Control(u"", IDC_HISTORY, u"ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 7, 7, 100, 60),
    qx::EditText(IDC_HEX, 7, 25, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    qx::Control(u"", IDC_COLOR, u"Button", BS_OWNERDRAW | WS_TABSTOP, 80, 25, 30, 14),
    qx::ListBox(IDC_ROWS, 120, 7, 60, 60, LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT | WS_VSCROLL),
    qx::EditText(IDC_NUMBER, 7, 45, 50, 12, ES_NUMBER | WS_TABSTOP),
    qx::Control(u"", IDC_SPIN, UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,
                0, 0, 10, 12),
    qx::Control(u"", IDC_DATE, DATETIMEPICK_CLASS, DTS_SHORTDATEFORMAT | DTS_SHOWNONE | WS_TABSTOP, 7, 65, 80,
                12),
    qx::Control(u"", IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 7, 85, 170, 60),
    qx::LText(u"page zero", IDC_PAGE0, 15, 105, 60, 10),
    qx::LText(u"page one", IDC_PAGE1, 15, 105, 60, 10, WS_VISIBLE),
    qx::Control(u"", IDC_SLIDER, TRACKBAR_CLASS, TBS_AUTOTICKS | WS_TABSTOP, 7, 150, 100, 15),
};

class WrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ = qx::DialogTemplate{.style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   .x = 10,
                                   .y = 10,
                                   .cx = 190,
                                   .cy = 175,
                                   .caption = u"Controls",
                                   .items = kItems};
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl_, nullptr));
        // Lets the first painting happen. The owner-draw test relies on the button having been
        // drawn by the time it starts.
        tk::Pump();
    }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }

    CControlsDlg dlg;
    qx::DialogTemplate tmpl_;
};

} // namespace

TEST_F(WrappersTest, SubclassesSeeAddStringAndFilterTyping) {
    for (const char16_t* s : {u"alpha", u"beta", u"alpha", u"gamma", u"delta"})
        dlg.m_history.AddString(s);
    // All five additions went through the handler. The list became alpha; beta, alpha; alpha,
    // beta; gamma, alpha, beta; and then delta pushed out beta, leaving delta, gamma, alpha.
    EXPECT_EQ(dlg.m_history.seen, 5);
    CString first, last;
    dlg.m_history.GetLBText(0, first);
    dlg.m_history.GetLBText(2, last);
    EXPECT_EQ(dlg.m_history.GetCount(), 3);
    EXPECT_EQ(first, u"delta");
    EXPECT_EQ(last, u"alpha");

    tk::Click(dlg.m_hex.m_hWnd);
    // Of these, g, z and the space are dropped, and a and f become capitals. The space is 0x20, so
    // it does not pass as a control character.
    tk::TypeText(u"1g2az f");
    CString text;
    dlg.m_hex.GetWindowText(text);
    EXPECT_EQ(text, u"12AF");
    dlg.m_hex.SetSel(1, 3);
    int a = 0, b = 0;
    dlg.m_hex.GetSel(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // Characters 1 and 2 of "12AF" are replaced, giving "100F". TRUE records the change for undo,
    // which the last check needs.
    dlg.m_hex.ReplaceSel(u"00", TRUE);
    dlg.m_hex.GetWindowText(text);
    EXPECT_EQ(text, u"100F");
    EXPECT_TRUE(dlg.m_hex.CanUndo());
}

TEST_F(WrappersTest, OwnerDrawingReachesTheControlObjects) {
    ASSERT_FALSE(dlg.m_color.states.empty());
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(dlg.m_color.m_hWnd);
    ASSERT_TRUE(s);
    cairo_surface_flush(s);
    // Reads the pixel at (5, 5): five rows down by the stride in bytes, then five pixels of 4
    // bytes. The mask below drops the top byte, and the red value 200 is 0xC8.
    uint32_t p =
        *(const uint32_t*)(cairo_image_surface_get_data(s) + 5 * cairo_image_surface_get_stride(s) + 5 * 4);
    EXPECT_EQ(p & 0xFFFFFF, 0xC80000u);
    cairo_surface_destroy(s);
    tk::Click(dlg.m_color.m_hWnd);
    // The press was drawn at once, in the selected state.
    bool pressedSeen = std::any_of(dlg.m_color.states.begin(), dlg.m_color.states.end(),
                                   [](UINT st) { return (st & ODS_SELECTED) != 0; });
    EXPECT_TRUE(pressedSeen);

    // Without LBS_HASSTRINGS an item is its data: the row's line count here.
    for (DWORD_PTR lines = 1; lines <= 3; ++lines)
        dlg.m_rows.AddString((LPCTSTR)lines);
    // The first row was added as 1 and the third as 3, so MeasureItem gives 10 and 30.
    EXPECT_EQ(dlg.m_rows.GetItemHeight(0), 10);
    EXPECT_EQ(dlg.m_rows.GetItemHeight(2), 30);
    EXPECT_EQ(dlg.m_rows.GetItemData(1), 2u);
    // Cleared after the rows are added, so what is recorded next comes from the painting that
    // UpdateWindow does at once.
    dlg.m_rows.drawn.clear();
    dlg.m_rows.UpdateWindow();
    EXPECT_EQ(dlg.m_rows.drawn, (std::vector<int>{0, 1, 2}));
}

TEST_F(WrappersTest, SpinButtonDrivesItsBuddy) {
    // The template names no buddy. UDS_AUTOBUDDY takes the control just before the spin button, so
    // the order of these two in kItems matters.
    CWnd* buddy = dlg.m_spin.GetBuddy();
    ASSERT_TRUE(buddy);
    EXPECT_EQ(buddy->GetDlgCtrlID(), IDC_NUMBER);
    dlg.m_spin.SetRange(0, 500);
    int lower = -1, upper = -1;
    dlg.m_spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 500);
    // UDS_SETBUDDYINT makes the spin button write its position into the edit as text.
    dlg.m_spin.SetPos(42);
    CString text;
    buddy->GetWindowText(text);
    EXPECT_EQ(text, u"42");
    buddy->SetFocus();
    // The key goes to the edit, which has the focus; UDS_ARROWKEYS lets the spin button act on it.
    tk::PressKey(VK_UP);
    // GetPos packs two values: the position in the low word and an error flag in the high word, 0
    // meaning success.
    EXPECT_EQ(LOWORD(dlg.m_spin.GetPos()), 43);
    EXPECT_EQ(HIWORD(dlg.m_spin.GetPos()), 0);
    dlg.m_spin.SetRange32(0, 100000);
    // 70000 does not fit in 16 bits, where it would be cut to 4464, so this shows that the 32-bit
    // calls keep the full value.
    dlg.m_spin.SetPos32(70000);
    // Starts as TRUE so that the check below proves the call has cleared it.
    BOOL error = TRUE;
    EXPECT_EQ(dlg.m_spin.GetPos32(&error), 70000);
    EXPECT_FALSE(error);
}

TEST_F(WrappersTest, DatePickerExchangesCTime) {
    CTime shown;
    ASSERT_EQ(dlg.m_date.GetTime(shown), (DWORD)GDT_VALID);
    EXPECT_EQ(shown.GetYear(), 2024);
    EXPECT_EQ(shown.GetMonth(), 3);
    EXPECT_EQ(shown.GetDay(), 5);
    CString text;
    dlg.m_date.GetWindowText(text);
    EXPECT_EQ(text, u"3/5/2024");
    dlg.m_date.SetFocus();
    tk::PressKey(VK_RIGHT); // the day
    tk::PressKey(VK_UP);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_when.GetDay(), 6);
    // The picker shows no time, yet the 8 hours set in OnInitDialog survive a change of the day.
    EXPECT_EQ(dlg.m_when.GetHour(), 8);
    // The cast chooses between the overloads of SetTime. A null time means no date, which the
    // picker accepts because it has DTS_SHOWNONE.
    EXPECT_TRUE(dlg.m_date.SetTime((const CTime*)nullptr));
    EXPECT_EQ(dlg.m_date.GetTime(shown), (DWORD)GDT_NONE);
    CTime lo(2024, 1, 1, 0, 0, 0), hi(2024, 12, 31, 0, 0, 0), a, b;
    dlg.m_date.SetRange(&lo, &hi);
    EXPECT_EQ(dlg.m_date.GetRange(&a, &b), (DWORD)(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(b.GetMonth(), 12);
}

TEST_F(WrappersTest, TabsSwitchPagesAndTheSliderIsReadOnRelease) {
    RECT r{};
    dlg.m_tabs.GetItemRect(0, &r);
    tk::ClickAt(dlg.m_tabs.m_hWnd, (r.left + r.right) / 2,
                (r.top + r.bottom) / 2); // already current: nothing
    dlg.m_tabs.GetItemRect(1, &r);
    tk::ClickAt(dlg.m_tabs.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // One entry for two clicks: clicking the tab that is already current sends no selection
    // change.
    EXPECT_EQ(dlg.tabChanges, std::vector<int>{1});
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PAGE0)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_PAGE1)->IsWindowVisible());
    TCITEM item{};
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(dlg.m_tabs.GetItem(1, &item));
    EXPECT_EQ(item.lParam, IDC_PAGE1);
    // With FALSE, AdjustRect turns the control's whole rectangle into the area left for a page, so
    // its top must come out below the tabs.
    CRect display(0, 0, 200, 100);
    dlg.m_tabs.AdjustRect(FALSE, &display);
    EXPECT_GT(display.top, r.bottom);

    dlg.m_slider.SetFocus();
    // The slider goes from 2 to the end of its range, and the end of the key press sends the
    // TB_ENDTRACK that OnHScroll waits for.
    tk::PressKey(VK_END);
    EXPECT_EQ(dlg.m_recordsPerPage, 5);
    int lo = 0, hi = 0;
    dlg.m_slider.GetRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 5);
}

TEST_F(WrappersTest, ThinWrappersPackTheirArguments) {
    // The controls made in this test are locals, so they are gone before TearDown destroys the
    // dialog that is their parent.
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 105, 20), &dlg, 4301));
    progress.SetRange(0, 10);
    progress.SetStep(1);
    progress.StepIt();
    progress.OffsetPos(2);
    int lo = -1, hi = -1;
    progress.GetRange(lo, hi);
    EXPECT_EQ(hi, 10);
    // One step of 1 and an offset of 2, from 0.
    EXPECT_EQ(progress.GetPos(), 3);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, CRect(5, 25, 105, 42), &dlg, 4302));
    bar.SetScrollRange(0, 100);
    SCROLLINFO si{};
    si.fMask = SIF_PAGE;
    si.nPage = 10;
    bar.SetScrollInfo(&si);
    // The last position that still shows a full page is the maximum less the page plus one: 100 -
    // 10 + 1 = 91. SIF_PAGE alone leaves the range as it was, and the position 95 is cut back to
    // 91 for the same reason.
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    bar.SetScrollPos(95);
    EXPECT_EQ(bar.GetScrollPos(), 91);

    dlg.m_history.SetWindowText(u"abcdef");
    dlg.m_history.SetEditSel(2, 4);
    // The start of the selection is in the low word and its end in the high word.
    EXPECT_EQ(dlg.m_history.GetEditSel(), (DWORD)MAKELONG(2, 4));

    CListBox list;
    ASSERT_TRUE(list.Create(LBS_EXTENDEDSEL | WS_CHILD | WS_VISIBLE, CRect(5, 45, 105, 145), &dlg, 4303));
    for (int i = 0; i < 5; ++i)
        list.AddString(u"x");
    // All five items are selected, then items 1 and 2 are taken out again, which leaves 0, 3 and
    // 4.
    list.SelItemRange(TRUE, 0, 4);
    list.SelItemRange(FALSE, 1, 2);
    EXPECT_EQ(list.GetSelCount(), 3);
    CRect ir;
    list.GetItemRect(3, &ir);
    // Starts as TRUE so that the check below shows the call has set it.
    BOOL outside = TRUE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(3, ir.top + 1), outside), 3u);
    EXPECT_FALSE(outside);
}
