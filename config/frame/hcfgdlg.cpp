/*
 * Hosts the configuration tree and its pages and connects them to the toolbar, status bar and
 * keyboard. OnInitDialog builds the bars, then the panes, then starts the tree, since each stage
 * uses the one before. Commands pass through OnCommand to the tree's methods. The status bar shows
 * the tree's path as its default text, with command prompts laid over it for a while. Both ways of
 * closing meet in OnOK, and OnDestroy takes down the tree's contents.
 */
#include "hcfgdlg.h"

#include "hcfgframeresource.h"

#include "grid/GridCtrl.h"
#include "mfc/ddx.h"

#include <algorithm>
#include <cstring>

namespace {

// Smallest width and height given to both panes.
constexpr int kMinPaneSize = 100;
constexpr int kMaxToolTipString = 256;

} // namespace

// ---- CPanePlaceHolder ----

BEGIN_MESSAGE_MAP(CPanePlaceHolder, CButton)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPanePlaceHolder::OnSize(UINT nType, int cx, int cy) {
    // The message only reports the pane's size to the children; it does not itself resize their
    // windows.
    CButton::OnSize(nType, cx, cy);
    for (HWND page = ::GetWindow(m_hWnd, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
        ::SendMessageW(page, WM_SIZE, nType, MAKELPARAM(cx, cy));
}

void CPanePlaceHolder::OnPaint() {
    // Nothing of its own to draw: the request is met, the page draws now.
    ValidateRect(nullptr);
    for (HWND page = ::GetWindow(m_hWnd, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
        ::UpdateWindow(page);
}

// Reporting the background as erased keeps the pane from being wiped under its page, which would
// flicker.
BOOL CPanePlaceHolder::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// ---- CHcfgDlg ----

BEGIN_MESSAGE_MAP(CHcfgDlg, CSplitDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_COMMAND(CHcfgDlg::ID_SAVE_KEY, OnSaveKey)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(CHcfgTreeCtrl::WM_HCFG_PATH_CHANGED, OnPathChanged)
END_MESSAGE_MAP()

CHcfgDlg::CHcfgDlg() : CSplitDialog(IDD, nullptr) {
    // LoadIconW returns a shared icon, so it is not destroyed here.
    m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_HCFG_MAIN));
}

CHcfgDlg::~CHcfgDlg() = default;

void CHcfgDlg::DoDataExchange(CDataExchange* pDX) {
    CSplitDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLACEHOLDER, m_PlaceHolder);
    DDX_Control(pDX, IDC_TREE, m_Tree);
}

// Either bar may end up without a window, so later code tests the handle before using one.
void CHcfgDlg::CreateBars() {
    CRect client;
    GetClientRect(&client);
    if (m_StatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) {
        const UINT indicators[] = {0, 0};
        m_StatusBar.SetIndicators(indicators, 2);
        // The first pane gets about two thirds of the width: for a client width of 900 and a
        // border of 1 that is 2 * (300 - 1) = 598. SBPS_STRETCH lets it take up spare room.
        m_StatusBar.SetPaneInfo(0, 0, SBPS_STRETCH,
                                2 * (client.Width() / 3 - ::GetSystemMetrics(SM_CXBORDER)));
        m_StatusBar.ShowText(m_StatusBar.m_strDefault, CDlgStatusBar::kDefaultText);
    }
    // A toolbar whose resource fails to load is destroyed again, so that no empty strip takes up a
    // top margin.
    if (m_ToolBar.CreateEx(this, TBSTYLE_FLAT,
                           WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                               CBRS_SIZE_DYNAMIC,
                           CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) &&
        !m_ToolBar.LoadToolBar(IDR_HCFG_TOOLBAR))
        m_ToolBar.DestroyWindow();
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
}

BOOL CHcfgDlg::OnInitDialog() {
    CSplitDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CreateBars();
    m_hAccel = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_HCFG_ACCEL));

    // The root pane sets its two children side by side, the tree on the left and the page holder
    // on the right.
    m_pRootPane = CreatePane(kSideBySide, nullptr, 0, TRUE);
    m_pLeftPane = CreatePane(kStacked, m_pRootPane, 1, FALSE);
    m_pRightPane = CreatePane(kStacked, m_pRootPane, 2, FALSE);
    AttachWindow(m_pLeftPane, &m_Tree, 1, kMinPaneSize, kMinPaneSize);
    AttachWindow(m_pRightPane, &m_PlaceHolder, 2, kMinPaneSize, kMinPaneSize);

    // The bars lie outside the pane layout, so their heights are reserved as margins before
    // Relayout places the panes.
    CRect bar;
    if (m_StatusBar.GetSafeHwnd()) {
        m_StatusBar.GetWindowRect(&bar);
        SetBottomMargin(bar.Height());
    }
    if (m_ToolBar.GetSafeHwnd()) {
        m_ToolBar.GetWindowRect(&bar);
        SetTopMargin(bar.Height());
    }
    Relayout();

    // The tree needs its page holder, and the pages their leave window, before the first page is
    // shown.
    m_Tree.m_pPane = &m_PlaceHolder;
    CHcfgNodeDialog::SetLeaveWindow(m_Tree.m_hWnd);
    m_Tree.InitTree();
    m_Tree.ShowDefaultPage(TRUE);
    m_Tree.InitialFill();
    return TRUE;
}

BOOL CHcfgDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Menus, accelerators and buttons (BN_CLICKED is 0) only.
    if (code <= 1) {
        using Handler = void (CHcfgTreeCtrl::*)();
        // Commands missing from this table, such as ID_SAVE_KEY, are handled through the message
        // map.
        static const std::pair<UINT, Handler> kRoutes[] = {
            {ID_EXPAND_ALL, &CHcfgTreeCtrl::OnExpandAll},
            {ID_COLLAPSE_ALL, &CHcfgTreeCtrl::OnCollapseAll},
            {ID_APPLY, &CHcfgTreeCtrl::OnApply},
            {ID_CONFIGURE, &CHcfgTreeCtrl::OnConfigure},
            {ID_DISCARD, &CHcfgTreeCtrl::OnDiscard},
            {ID_COLLAPSE_BRANCH, &CHcfgTreeCtrl::OnCollapseBranch},
            {ID_EXPAND, &CHcfgTreeCtrl::OnExpand},
            {ID_COLLAPSE, &CHcfgTreeCtrl::OnCollapse},
            {ID_WRITE_CONFIG, &CHcfgTreeCtrl::OnWriteConfig},
            {ID_SAVE, &CHcfgTreeCtrl::OnSave},
            {ID_DISCARD_ALL, &CHcfgTreeCtrl::OnDiscardAll},
            {ID_RELOAD_ALL, &CHcfgTreeCtrl::OnReloadAll},
            {ID_COPY_PROFILE, &CHcfgTreeCtrl::OnCopyProfile},
            {ID_SAVE_AS, &CHcfgTreeCtrl::OnSaveAs},
            {ID_IMPORT_IPTV, &CHcfgTreeCtrl::OnImportIptv},
        };
        for (const auto& [command, handler] : kRoutes) {
            if (command != id) continue;
            if (!m_Tree.GetSafeHwnd()) break;
            // A command chosen here applies to the selected item, replacing whatever item
            // m_hCmdItem held before.
            m_Tree.m_hCmdItem = m_Tree.GetSelectedItem();
            (m_Tree.*handler)();
            break;
        }
    }
    // Routed commands go on to the base class too, so an ON_COMMAND entry for one of them would
    // run it a second time.
    return CSplitDialog::OnCommand(wParam, lParam);
}

void CHcfgDlg::OnSaveKey() {
    if (m_Tree.GetSafeHwnd()) m_Tree.OnSave();
}

BOOL CHcfgDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW))
        return OnToolTipNotify(hdr, pResult);
    // The base class goes first because a nonzero *pResult left by the selection handling is the
    // signal to show the new path. It is then set back to 0.
    const BOOL handled = CSplitDialog::OnNotify(wParam, lParam, pResult);
    if (hdr && hdr->code == TVN_SELCHANGEDW && hdr->hwndFrom == m_Tree.GetSafeHwnd() && pResult && *pResult) {
        if (m_StatusBar.GetSafeHwnd()) m_StatusBar.ShowText(m_Tree.m_strPath, CDlgStatusBar::kDefaultText);
        *pResult = 0;
    }
    return handled;
}

LRESULT CHcfgDlg::OnPathChanged(WPARAM, LPARAM) {
    if (m_StatusBar.GetSafeHwnd()) m_StatusBar.ShowText(m_Tree.m_strPath, CDlgStatusBar::kDefaultText);
    return 0;
}

BOOL CHcfgDlg::ToolTipText(UINT nID, CString& text) {
    CString whole;
    if (!nID || !whole.LoadString(nID)) return FALSE;
    // The cut comes before the search, so a newline beyond the first 256 characters gives an empty
    // tip.
    whole = whole.Left(kMaxToolTipString);
    // From "Save the file\nSave" the tip is "Save"; OnSetMessageString shows the part before the
    // newline.
    const int newline = whole.Find(u'\n');
    text = newline >= 0 ? whole.Mid(newline + 1) : CString();
    return TRUE;
}

BOOL CHcfgDlg::OnToolTipNotify(NMHDR* pNMHDR, LRESULT* pResult) {
    const bool ansi = pNMHDR->code == TTN_NEEDTEXTA;
    const UINT flags = ansi ? reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags
                            : reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags;
    UINT id = (UINT)pNMHDR->idFrom;
    // For tools that are windows, idFrom holds a window handle, from which the control id is
    // taken.
    if (flags & TTF_IDISHWND) id = (UINT)::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom));
    CString tip;
    if (!ToolTipText(id, tip)) return FALSE;
    if (ansi) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        const CStringA narrow(tip);
        strncpy(info->szText, narrow, sizeof info->szText - 1);
        // strncpy adds no terminator when the tip fills the buffer, so the last byte is set by
        // hand.
        info->szText[sizeof info->szText - 1] = 0;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        // One place is kept for the terminator: in the 80-character buffer a tip of 100 is cut to
        // 79.
        const int n = std::min(tip.GetLength(), (int)std::size(info->szText) - 1);
        std::copy_n(static_cast<LPCWSTR>(tip), n, info->szText);
        info->szText[n] = 0;
    }
    if (pResult) *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

// Returns the id of the prompt before this one. An id of 0 leaves the text and both stored ids
// alone; the status bar's timer brings the path back.
LRESULT CHcfgDlg::OnSetMessageString(WPARAM wParam, LPARAM) {
    const int previous = m_nCurrentPromptId;
    const UINT id = (UINT)wParam;
    if (id) {
        // The prompt is the part of the command's string before its tool tip.
        CString prompt;
        prompt.LoadString(id);
        if (const int newline = prompt.Find(u'\n'); newline >= 0) prompt = prompt.Left(newline);
        if (m_StatusBar.GetSafeHwnd())
            m_StatusBar.ShowText(prompt, CDlgStatusBar::kTemporaryText, kPromptMilliseconds);
        m_nCurrentPromptId = m_nLastPromptId = (int)id;
    }
    return previous;
}

BOOL CHcfgDlg::PreTranslateMessage(MSG* pMsg) {
    // Shift+Tab outside the page shown, and Tab in the tree, go into the
    // page: the tree and the page's inputs make one cycle.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && !(::GetKeyState(VK_CONTROL) & 0x8000) &&
        !CGridCtrl::FromInPlaceEditor(pMsg->hwnd)) {
        const BOOL back = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Keys pressed inside the page are left to normal handling, as is a plain Tab from a
        // control other than the tree. Ctrl+Tab and keys in a grid's cell editor do not get this
        // far.
        CHcfgNodeDialog* page = m_Tree.ShownPage();
        if (page && page->GetSafeHwnd() && !::IsChild(page->m_hWnd, pMsg->hwnd) &&
            (back || pMsg->hwnd == m_Tree.GetSafeHwnd())) {
            page->EnterFrom(back);
            return TRUE;
        }
    }
    // Accelerators come before the base class, whose dialog key handling could use up the key
    // first.
    if (m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg)) return TRUE;
    return CSplitDialog::PreTranslateMessage(pMsg);
}

void CHcfgDlg::OnOK() {
    // Edits still held in the shown page are stored first, so that IsAnyModified can see them.
    if (m_Tree.GetSafeHwnd()) m_Tree.SaveShownPage();
    if (m_Tree.GetSafeHwnd() && m_Tree.IsAnyModified()) {
        CString question, caption;
        question.LoadString(IDS_HCFG_SAVE_CHANGES);
        GetWindowText(caption);
        const int answer = MessageBox(question, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return;
        // Every modified configuration is saved; one that cannot be keeps
        // the editor open with its edits.
        if (answer == IDYES && !m_Tree.SaveModifiedRoots()) return;
    }
    EndDialog(IDOK);
}

// Esc and the close box take the same path as OK, so they ask about changes too, and the dialog
// ends with IDOK.
void CHcfgDlg::OnCancel() {
    OnOK();
}

void CHcfgDlg::OnPaint() {
    // The paint DC is made only for the minimized window; made earlier, it would use up the update
    // region before the base class paints.
    if (!IsIconic()) {
        CSplitDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    // Centres the icon, rounding up: a width of 37 with a 32-wide icon gives (37 - 32 + 1) / 2 =
    // 3.
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CHcfgDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CHcfgDlg::OnSize(UINT nType, int cx, int cy) {
    CSplitDialog::OnSize(nType, cx, cy);
    // The bars do not follow the window by themselves and are put back at its edges after each
    // change of size.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
}

void CHcfgDlg::OnDestroy() {
    CSplitDialog::OnDestroy();
    // Child windows still exist during the parent's WM_DESTROY, so the tree can still drop its
    // page and its roots here.
    if (m_Tree.GetSafeHwnd()) {
        m_Tree.ShowDefaultPage(FALSE);
        m_Tree.DeleteAllRoots();
    }
    // The leave window is shared by the node pages, so it is cleared only while it still names
    // this tree.
    if (CHcfgNodeDialog::GetLeaveWindow() == m_Tree.GetSafeHwnd()) CHcfgNodeDialog::SetLeaveWindow(nullptr);
}
