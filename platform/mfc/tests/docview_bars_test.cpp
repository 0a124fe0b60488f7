// Control bars: a toolbar and a status bar in the sample's main frame,
// laid out around the MDI client, kept up to date at idle time, hidden by
// their command, docked at another side and floated; menu prompts in the
// status bar; child controls in a toolbar separator and a status pane; a
// dialog with a toolbar and a status bar placed by RepositionBars; the
// notifications of a bar's child controls reach the frame.
#include "docview_sample.h"
#include "mfc/bars_control.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/commctrl_basic.h"
#include "ui/commctrl_views.h"
#include "ui/input.h"
#include "ui/wm.h"

using namespace mfctest;

namespace docview {
namespace {

enum {
    IDR_BARFRAME = 4200,
    ID_INDICATOR_PROGRESS = 34200,
    ID_INDICATOR_LINE = 34201,
    IDC_BAR_COMBO = 34202,
    IDD_BARDIALOG = 4201,
    IDC_DLG_EDIT = 4202,
    IDD_BUTTONBAR = 4203,
    IDC_BAR_BUTTON = 34203,
};

const WORD kButtons[] = {ID_FILE_NEW, ID_SEPARATOR, ID_EDIT_MARK, ID_FILE_SAVE};
QX_TOOLBAR(IDR_BARFRAME, 16, 15, kButtons);

const qx::StringTableEntry kBarStrings[] = {
    {IDR_BARFRAME, u"Bars"},
    {AFX_IDS_IDLEMESSAGE, u"Ready"},
    {ID_INDICATOR_PROGRESS, u"Progress of the recording"},
    {ID_INDICATOR_LINE, u"Line 1"},
};
QX_STRING_TABLE(kBarStrings);

const qx::DialogItem kBarDialogItems[] = {
    qx::Control(u"", IDC_DLG_EDIT, u"Edit", WS_TABSTOP | WS_BORDER, 7, 7, 100, 12),
};
const qx::DialogTemplate kBarDialog{
    .style = WS_POPUP | WS_CAPTION | WS_THICKFRAME,
    .cx = 200,
    .cy = 120,
    .caption = u"Configuration",
    .items = kBarDialogItems,
};
QX_RESOURCE(RT_DIALOG, IDD_BARDIALOG, &kBarDialog);

const qx::DialogItem kButtonBarItems[] = {
    qx::Control(u"Apply", IDC_BAR_BUTTON, u"Button", WS_TABSTOP | BS_PUSHBUTTON, 4, 2, 50, 14),
};
const qx::DialogTemplate kButtonBar{
    .style = WS_CHILD,
    .cx = 120,
    .cy = 18,
    .items = kButtonBarItems,
};
QX_RESOURCE(RT_DIALOG, IDD_BUTTONBAR, &kButtonBar);

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_PROGRESS, ID_INDICATOR_LINE};

class CBarFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CBarFrame)

public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    int m_barButtonClicks = 0, m_barComboChanges = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                       CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
            !m_wndToolBar.LoadToolBar(IDR_BARFRAME))
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 3)) return -1;
        return 0;
    }
    // The line indicator says which line is open, when one is.
    afx_msg void OnUpdateLine(CCmdUI* pCmdUI) {
        pCmdUI->Enable(MDIGetActive() != nullptr);
        pCmdUI->SetText(u"Line 7");
    }
    afx_msg void OnBarButton() { ++m_barButtonClicks; }
    afx_msg void OnBarCombo() { ++m_barComboChanges; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CBarFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CBarFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINE, OnUpdateLine)
ON_BN_CLICKED(IDC_BAR_BUTTON, OnBarButton)
ON_CBN_SELCHANGE(IDC_BAR_COMBO, OnBarCombo)
END_MESSAGE_MAP()

class Bars : public SampleFixture {
protected:
    void SetUp() override {
        SampleFixture::SetUp();
        // The sample's frame goes; one with bars comes.
        main->DestroyWindow();
        frame = new CBarFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
        app->m_pMainWnd = main = frame;
        frame->ShowWindow(SW_SHOW);
        Pump();
    }
    CRect RectInFrame(HWND h) const {
        CRect rc;
        ::GetWindowRect(h, &rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    void Idle() {
        for (LONG i = 0; app->OnIdle(i); ++i) {
        }
    }
    bool Checked(UINT id) const {
        return ::SendMessageW(frame->m_wndToolBar.m_hWnd, TB_ISBUTTONCHECKED, id, 0) != 0;
    }
    bool Enabled(UINT id) const {
        return ::SendMessageW(frame->m_wndToolBar.m_hWnd, TB_ISBUTTONENABLED, id, 0) != 0;
    }
    CBarFrame* frame = nullptr;
};

TEST_F(Bars, TheBarsTakeTheirSidesAndFollowTheCommandState) {
    // LoadFrame gives the frame the default size, three quarters of the screen.
    CRect window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
    EXPECT_EQ(window.Height(), GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
    CRect client;
    frame->GetClientRect(&client);
    CRect tb = RectInFrame(frame->m_wndToolBar.m_hWnd);
    CRect sb = RectInFrame(frame->m_wndStatusBar.m_hWnd);
    CRect mdi = RectInFrame(frame->m_hWndMDIClient);
    EXPECT_EQ(tb.top, 0);
    EXPECT_EQ(tb.Width(), client.Width());
    EXPECT_GT(tb.Height(), 15);
    EXPECT_EQ(sb.bottom, client.bottom);
    EXPECT_EQ(mdi.top, tb.bottom);
    EXPECT_EQ(mdi.bottom, sb.top);
    EXPECT_EQ(frame->GetControlBar(AFX_IDW_TOOLBAR), &frame->m_wndToolBar);
    EXPECT_EQ(frame->m_wndToolBar.CommandToIndex(ID_EDIT_MARK), 2);
    EXPECT_EQ(frame->m_wndToolBar.GetItemID(1), (UINT)ID_SEPARATOR);

    // Without a document, Mark has no handler: greyed at idle time; the
    // line indicator is blank.
    Idle();
    EXPECT_FALSE(Enabled(ID_EDIT_MARK));
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(2), u"Line 7");
    EXPECT_TRUE(frame->m_wndStatusBar.GetPaneStyle(2) & SBPS_DISABLED);

    // With one, the document's handler checks it once there are marks.
    Command(ID_FILE_NEW);
    Idle();
    EXPECT_TRUE(Enabled(ID_EDIT_MARK));
    EXPECT_FALSE(Checked(ID_EDIT_MARK));
    EXPECT_FALSE(frame->m_wndStatusBar.GetPaneStyle(2) & SBPS_DISABLED);
    Command(ID_EDIT_MARK);
    Idle();
    EXPECT_TRUE(Checked(ID_EDIT_MARK));

    // The toolbar's command hides it; the client moves up.
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame->m_wndToolBar.IsWindowVisible());
    EXPECT_EQ(RectInFrame(frame->m_hWndMDIClient).top, 0);
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuW(hPopup, MF_STRING | MF_CHECKED, ID_VIEW_TOOLBAR, u"&Toolbar");
    ::AppendMenuW(hPopup, MF_STRING, ID_VIEW_STATUS_BAR, u"&Status Bar");
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hPopup, 0);
    EXPECT_FALSE(::GetMenuState(hPopup, ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(hPopup, ID_VIEW_STATUS_BAR, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(hPopup);
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
}

TEST_F(Bars, MenuPromptsGoToTheFirstPane) {
    HMENU hMenu = ::GetMenu(frame->m_hWnd);
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_EDIT_MARK, MF_STRING), (LPARAM)hMenu);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), u"Marks the trace");
    // The menu closed: the idle message comes back.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), u"Ready");
}

// A hover over a button shows its tip once the delay has passed: the part
// of the command's string after the line feed. The tip goes when the frame
// loses activation.
TEST_F(Bars, AHoverOverAButtonShowsItsTipUntilTheFrameIsLeft) {
    CToolBar& tb = frame->m_wndToolBar;
    HWND tip = (HWND)::SendMessageW(tb.m_hWnd, TB_GETTOOLTIPS, 0, 0);
    ASSERT_NE(tip, nullptr);
    CRect item;
    tb.GetItemRect(tb.CommandToIndex(ID_EDIT_MARK), &item);
    CPoint p = item.CenterPoint();
    tb.ClientToScreen(&p);
    qx::ui::InjectMouse(p, qx::ui::MouseButton::None, qx::ui::MouseAction::Move);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(tip));
    qx::ui::AdvanceClock(1000);
    Pump();
    ASSERT_TRUE(::IsWindowVisible(tip));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ASSERT_TRUE(::SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&ti));
    WCHAR text[80] = {};
    ti.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&ti);
    EXPECT_EQ(std::u16string(text), u"Mark");

    HWND other = ::CreateWindowExW(0, u"Static", u"Another window", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50,
                                   200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    Pump();
    EXPECT_EQ(::GetActiveWindow(), other);
    EXPECT_FALSE(::IsWindowVisible(tip));
    ::DestroyWindow(other);
}

TEST_F(Bars, ChildControlsInASeparatorAndAPane) {
    CToolBar& tb = frame->m_wndToolBar;
    tb.SetButtonInfo(1, IDC_BAR_COMBO, TBBS_SEPARATOR, 120);
    CRect item;
    tb.GetItemRect(1, &item);
    EXPECT_EQ(item.Width(), 120);
    UINT id, style;
    int image;
    tb.GetButtonInfo(1, id, style, image);
    EXPECT_EQ(id, (UINT)IDC_BAR_COMBO);
    HWND combo =
        ::CreateWindowExW(0, u"ComboBox", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, item.left,
                          item.top, item.Width(), 100, tb.m_hWnd, (HMENU)IDC_BAR_COMBO, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);

    CStatusBar& sb = frame->m_wndStatusBar;
    EXPECT_EQ(sb.CommandToIndex(ID_INDICATOR_PROGRESS), 1);
    sb.SetPaneInfo(1, ID_INDICATOR_PROGRESS, SBPS_NORMAL, 100);
    CRect pane, last, whole;
    sb.GetItemRect(1, &pane);
    sb.GetItemRect(2, &last);
    sb.GetClientRect(&whole);
    EXPECT_GE(pane.Width(), 100);
    EXPECT_EQ(pane.right <= last.left + 2, true);
    HWND progress = ::CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, pane.left, pane.top,
                                      pane.Width(), pane.Height(), sb.m_hWnd, (HMENU)1, nullptr, nullptr);
    ASSERT_NE(progress, nullptr);
    ::SendMessageW(progress, PBM_SETPOS, 40, 0);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 40);
    // The first pane stretches: the fixed ones sit at the right end.
    sb.GetItemRect(0, &pane);
    EXPECT_GT(pane.Width(), whole.Width() / 2);
}

// A bar passes its child controls' notifications on to its owner, the
// frame: a click on a dialog bar's button, a choice in a toolbar's combo box.
TEST_F(Bars, TheNotificationsOfABarsControlsReachTheFrame) {
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_BUTTONBAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_DIALOGBAR));
    frame->RecalcLayout();
    Pump();
    HWND button = ::GetDlgItem(bar.m_hWnd, IDC_BAR_BUTTON);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(qx::testkit::Click(button));
    Pump();
    EXPECT_EQ(frame->m_barButtonClicks, 1);

    CToolBar& tb = frame->m_wndToolBar;
    tb.SetButtonInfo(1, IDC_BAR_COMBO, TBBS_SEPARATOR, 120);
    CRect item;
    tb.GetItemRect(1, &item);
    HWND combo =
        ::CreateWindowExW(0, u"ComboBox", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, item.left,
                          item.top, item.Width(), 100, tb.m_hWnd, (HMENU)IDC_BAR_COMBO, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)u"First");
    ::SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)u"Second");
    ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // The keyboard moves the choice: the combo box tells its parent, the bar.
    ::SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(frame->m_barComboChanges, 1);
    EXPECT_EQ(frame->m_barButtonClicks, 1);
}

TEST_F(Bars, DockingAtAnotherSideAndFloating) {
    CToolBar& tb = frame->m_wndToolBar;
    frame->EnableDocking(CBRS_ALIGN_ANY);
    tb.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP);
    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_RIGHT); // not allowed for this bar: stays
    EXPECT_EQ(RectInFrame(tb.m_hWnd).top, 0);
    EXPECT_TRUE(tb.GetBarStyle() & CBRS_ALIGN_TOP);

    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_LEFT);
    CRect rc = RectInFrame(tb.m_hWnd);
    CRect mdi = RectInFrame(frame->m_hWndMDIClient);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_GT(rc.Height(), rc.Width()); // vertical now
    EXPECT_EQ(mdi.left, rc.right);
    EXPECT_EQ(mdi.top, 0);

    frame->FloatControlBar(&tb, CPoint(300, 200));
    EXPECT_TRUE(tb.IsFloating());
    auto* mini = dynamic_cast<CMiniFrameWnd*>(tb.GetParent());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_EQ(RectInFrame(frame->m_hWndMDIClient).left, 0);
    // Hidden and shown with its mini frame.
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(mini->IsWindowVisible());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(mini->IsWindowVisible());

    frame->DockControlBar(&tb, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(tb.GetParent(), frame);
    EXPECT_FALSE(tb.IsFloating());
    EXPECT_EQ(RectInFrame(frame->m_hWndMDIClient).top, RectInFrame(tb.m_hWnd).bottom);
}

// A dialog that puts a toolbar above its controls and a status bar below.
class CBarDialog : public CDialog {
public:
    CBarDialog() : CDialog(IDD_BARDIALOG) {}
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    int m_marks = 0;
    UINT m_prompt = 0; // the last prompt the bar asked the dialog to show

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_toolBar.LoadToolBar(IDR_BARFRAME))
            return FALSE;
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, 3)) return FALSE;
        // The controls move down by the toolbar's height; the bars take
        // their places.
        CRect rcClientStart, rcClientNow;
        GetClientRect(&rcClientStart);
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery,
                          &rcClientNow);
        CPoint offset(rcClientNow.left - rcClientStart.left, rcClientNow.top - rcClientStart.top);
        for (CWnd* pChild = GetTopWindow(); pChild; pChild = pChild->GetNextWindow()) {
            if (pChild == &m_toolBar || pChild == &m_statusBar) continue;
            CRect rc;
            pChild->GetWindowRect(&rc);
            ScreenToClient(&rc);
            rc.OffsetRect(offset);
            pChild->MoveWindow(&rc, FALSE);
        }
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
        return TRUE;
    }
    afx_msg void OnMark() { ++m_marks; }
    afx_msg void OnUpdateMark(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_marks > 0); }
    afx_msg LRESULT OnSetMessageString(WPARAM id, LPARAM) {
        m_prompt = UINT(id);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarDialog, CDialog)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_COMMAND(ID_EDIT_MARK, OnMark)
ON_UPDATE_COMMAND_UI(ID_EDIT_MARK, OnUpdateMark)
END_MESSAGE_MAP()

TEST(DocviewDialogBars, RepositionBarsPlacesTheBarsInADialog) {
    RecordBoxes boxes;
    CBarDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_BARDIALOG, nullptr));
    CRect client, tb, sb, edit;
    dlg.GetClientRect(&client);
    auto inDialog = [&](HWND h) {
        CRect rc;
        ::GetWindowRect(h, &rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    tb = inDialog(dlg.m_toolBar.m_hWnd);
    sb = inDialog(dlg.m_statusBar.m_hWnd);
    edit = inDialog(dlg.GetDlgItem(IDC_DLG_EDIT)->m_hWnd);
    EXPECT_EQ(tb.top, 0);
    EXPECT_EQ(tb.Width(), client.Width());
    EXPECT_EQ(sb.bottom, client.bottom);
    EXPECT_GE(edit.top, tb.bottom); // moved below the toolbar

    // The bar's buttons follow the dialog's handlers when it asks for it.
    dlg.SendMessage(WM_COMMAND, ID_EDIT_MARK);
    EXPECT_EQ(dlg.m_marks, 1);
    dlg.m_toolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(::SendMessageW(dlg.m_toolBar.m_hWnd, TB_ISBUTTONCHECKED, ID_EDIT_MARK, 0));
    EXPECT_FALSE(::SendMessageW(dlg.m_toolBar.m_hWnd, TB_ISBUTTONENABLED, ID_FILE_SAVE, 0));
    dlg.DestroyWindow();
}

// A toolbar of a dialog prompts in the dialog, also when a frame owns the
// dialog (an editor hosted by a program): the frame's message line keeps
// its own text.
TEST_F(Bars, AButtonOfADialogAFrameOwnsPromptsInTheDialog) {
    CBarDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_BARDIALOG, frame));
    dlg.ShowWindow(SW_SHOW);
    Pump();
    const CString idle = frame->m_wndStatusBar.GetPaneText(0);
    CRect item;
    dlg.m_toolBar.GetItemRect(dlg.m_toolBar.CommandToIndex(ID_EDIT_MARK), &item);
    CPoint p = item.CenterPoint();
    dlg.m_toolBar.ClientToScreen(&p);
    qx::ui::InjectMouse(p, qx::ui::MouseButton::None, qx::ui::MouseAction::Move);
    // Through the pre-translation, as the program's own loop does.
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessageW(&m);
        }
    EXPECT_EQ(dlg.m_prompt, UINT(ID_EDIT_MARK));
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), idle);
    dlg.DestroyWindow();
}

} // namespace
} // namespace docview
