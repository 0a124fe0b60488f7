/*
 * Runs the main MDI frame: it builds the bars, restores the saved layout, serves the timers and
 * the tray icon, and hosts the search dialog and the offline Linkset dialog. Window messages pass
 * the device handler first, then the frame's own switch, then MFC. Both dialogs are created on
 * first use and later commands reuse them, so their pointers and handles also tell whether one is
 * open. OnDestroy takes down what needs the window; the destructor finishes the Linkset binder.
 */
#include "mainfrm.h"

#include "linksetwindow.h"

#include "childfrm.h"
#include "framemessages.h"
#include "resource.h"
#include "decoderesource.h"
#include "searchdlg.h"
#include "tracemdiview.h"
#include "traceviewadapters.h"
#include "zodovmdi.h"

void ZodovMDIFrameResourcesLinked();
void ZodovMDIDeviceResourcesLinked();

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_INSTALLER_ADDRESS, OnInstallerAddress)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolbars)
ON_COMMAND_EX(ID_BAR_STANDARD, OnToggleBar)
ON_COMMAND_EX(ID_BAR_WINDOW, OnToggleBar)
ON_COMMAND_EX(ID_BAR_DECODER, OnToggleBar)
ON_COMMAND_EX(ID_BAR_PROTOCOL, OnToggleBar)
ON_COMMAND_EX(ID_BAR_DEVICE, OnToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_STANDARD, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_WINDOW, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_DECODER, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_PROTOCOL, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_DEVICE, OnUpdateToggleBar)
ON_UPDATE_COMMAND_UI(ID_BAR_GRAPH, OnUpdateToggleBar)
ON_COMMAND(ID_BAR_GRAPH, OnGraphBar)
ON_COMMAND(ID_GRAPH_BUTTON, OnGraphButton)
ON_COMMAND_EX(ID_PROTOCOL_ISDN, OnProtocolCommand)
ON_COMMAND_EX(ID_PROTOCOL_V5, OnProtocolCommand)
ON_UPDATE_COMMAND_UI(ID_PROTOCOL_ISDN, OnUpdateProtocolCommand)
ON_UPDATE_COMMAND_UI(ID_PROTOCOL_V5, OnUpdateProtocolCommand)
ON_CBN_SELCHANGE(IDC_PROTOCOL_COMBO, OnProtocolComboChange)
ON_COMMAND(ID_EXPORT_GRAPH_CSV, OnExportGraphCsv)
ON_UPDATE_COMMAND_UI(ID_EXPORT_GRAPH_CSV, OnUpdateExportGraphCsv)
ON_COMMAND(ID_EXPORT_MP_CSV, OnExportMpCsv)
ON_UPDATE_COMMAND_UI(ID_EXPORT_MP_CSV, OnUpdateExportMpCsv)
ON_COMMAND(ID_SAVE_WINDOW_SET, OnSaveWindowSet)
ON_COMMAND(ID_LOAD_WINDOW_SET, OnLoadWindowSet)
ON_COMMAND(ID_EXPORT_WINDOW_SET, OnExportWindowSet)
ON_COMMAND(ID_IMPORT_WINDOW_SET, OnImportWindowSet)
ON_COMMAND(ID_EXPORT_MP_FOLDER, OnExportProtocolFolder)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_strProductName(u"Quorix") {
    ZodovMDIFrameResourcesLinked();
    ZodovMDIDeviceResourcesLinked();
    m_tray.cbSize = kTrayRecordSize;
    m_tray.uID = kTrayIconId;
    m_tray.uCallbackMessage = WM_TRAY_NOTIFY;
    m_tray.hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_TRACETYPE) : nullptr;
    // The limit of 64 counts the terminating null, so at most 63 characters are copied.
    lstrcpynW(m_tray.szInfoTitle, u"Quorix(Plovex)", 64);
    m_tray.uVersion = NOTIFYICON_VERSION;
}

CMainFrame::~CMainFrame() {
    // The global feed pointer must not outlive the member it points to. A feed set by someone else
    // since then is left alone, and after OnDestroy has cleared it there is nothing to do here.
    if (TraceGraphFeed() == &m_graphFeed) SetTraceGraphFeed(nullptr);
    UpdateTrayIcon(kTrayDelete);
    // The dialog goes before its binder, because the function that destroys it is reached through
    // the binder. OnLinksetClosed nulls the handle, so a dialog closed earlier is not destroyed
    // twice.
    if (m_pOfflineLinkset) {
        if (m_hOfflineDlg && m_pOfflineLinkset->m_pfnDestroyDlgOffline)
            m_pOfflineLinkset->m_pfnDestroyDlgOffline(m_hOfflineDlg);
        delete m_pOfflineLinkset;
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The tray record was filled in the constructor except for this handle, which exists only from
    // here on.
    m_tray.hWnd = m_hWnd;
    // Settings failures give defaults; the frame works without the store.
    m_reg.Open(FALSE);
    // Returning -1 makes the creation of the window fail; the feed is not yet registered at this
    // point.
    if (!CreateBars()) return -1;
    SetTraceGraphFeed(&m_graphFeed);
    CZodovMDIApp* app = ZodovApp();
    LoadFrameLayout(app ? (int)app->m_dwSetNo : 0);
    m_pModuleState = AfxGetModuleState();
    RegisterInstance(TRUE);
    // The timer is periodic: AutoConnect is called every 10 seconds (10000 ms) until the timer is
    // killed.
    if (app && app->m_dwAutoConnectZodov) SetTimer(kAutoConnectTimer, 10000, nullptr);
    return 0;
}

void CMainFrame::OnDestroy() {
    if (TraceGraphFeed() == &m_graphFeed) SetTraceGraphFeed(nullptr);
    // The dialog goes before its target, since Open gave it a plain pointer to the object that
    // m_pSearchTarget owns.
    if (m_pSearch && m_pSearch->GetSafeHwnd()) m_pSearch->DestroyWindow();
    m_pSearch.reset();
    m_pSearchTarget.reset();
    CMDIFrameWnd::OnDestroy();
    // The window handle is still valid during WM_DESTROY, so the timers can be killed after the
    // base handler has run.
    KillTimer(kAutoSaveTimer);
    KillTimer(kAutoConnectTimer);
    KillTimer(kReconnectTimer);
    m_reconnects.clear();
    UpdateTrayIcon(kTrayDelete);
    RemoveDeviceDLLs(0, (int)m_devDlls.GetSize());
    RegisterInstance(FALSE);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kAutoSaveTimer:
        OnAutoSaveTimer();
        return;
    case kAutoConnectTimer:
        if (CZodovMDIApp* app = ZodovApp()) app->AutoConnect();
        return;
    case kReconnectTimer:
        OnReconnectTimer();
        return;
    default:
        CMDIFrameWnd::OnTimer(nIDEvent);
    }
}

BOOL CMainFrame::OnEraseBkgnd(CDC* pDC) {
    // What the bars leave free along the sides is the bars' face colour.
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells Windows that the background is done, so the base class does not paint over it.
    return TRUE;
}

// Null when no child is active or the active one is of another class.
CChildFrame* CMainFrame::ActiveChildFrame() const {
    return dynamic_cast<CChildFrame*>(MDIGetActive());
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The caption names the product from the start, not the placeholder.
    CString placeholder;
    if (placeholder.LoadString(IDR_MAINFRAME) && !placeholder.IsEmpty())
        m_strTitle.Replace(placeholder, m_strProductName);
    // The name points into the member m_strTitle, not a local string, so it stays valid while the
    // window is being created. A null name is left null.
    if (cs.lpszName) cs.lpszName = m_strTitle.GetString();
    return CMDIFrameWnd::PreCreateWindow(cs);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    BOOL handled = FALSE;
    // The device handler sees every message before the switch does; its result counts only when it
    // sets handled.
    const LRESULT result = OnDeviceMessage(message, wParam, lParam, &handled);
    if (handled) return result;
    switch (message) {
    case WM_SETTEXT: {
        // The caption placeholder becomes the product name.
        CString placeholder;
        if (lParam && placeholder.LoadString(IDR_MAINFRAME) && !placeholder.IsEmpty()) {
            CString caption((LPCWSTR)lParam);
            // The changed caption is a local string, so it is passed on and returned from inside
            // this block while it still lives. Without a replacement the original text takes the
            // normal way below.
            if (caption.Replace(placeholder, m_strProductName) > 0)
                return CMDIFrameWnd::WindowProc(message, wParam, (LPARAM)(LPCWSTR)caption);
        }
        break;
    }
    case WM_TRAY_NOTIFY:
        return OnTrayNotify(wParam, lParam);
    case WM_SEARCH_TARGET:
        return OnSearchTarget(wParam, lParam);
    case WM_VIEW_MENU:
        return OnViewMenu((HMENU)wParam);
    case WM_STATUS_PROGRESS:
        m_wndStatusBar.SetPositionText((int)wParam, (int)lParam);
        return 0;
    case WM_LINKSET_CLOSED:
        return OnLinksetClosed();
    default:
        break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// Only lParam 1 is served; other values return 0. FALSE means that the dialog could not be created
// or is still searching, in which case its target must not be exchanged.
LRESULT CMainFrame::OnSearchTarget(WPARAM wParam, LPARAM lParam) {
    if (lParam != 1) return 0;
    auto* view = reinterpret_cast<CTraceMDIView*>(wParam);
    if (!view || !::IsWindow(view->GetSafeHwnd()) || CWnd::FromHandlePermanent(view->m_hWnd) != view) {
        // No view to search (the active one went away): the dialog hides
        // and stops what it runs.
        if (m_pSearch && m_pSearch->GetSafeHwnd() && m_pSearch->IsWindowVisible()) m_pSearch->CloseSearch();
        return TRUE;
    }
    if (!m_pSearch || !m_pSearch->GetSafeHwnd()) CreateSearchDialog();
    if (!m_pSearch || !m_pSearch->GetSafeHwnd() || m_pSearch->IsSearching()) return FALSE;
    // A target is kept while it wraps the same view and still has a window. Replacing it destroys
    // the old one, so Open must follow to give the dialog the new pointer.
    if (!m_pSearchTarget || &m_pSearchTarget->View() != view || !m_pSearchTarget->Window())
        m_pSearchTarget = std::make_unique<CTraceViewSearchTarget>(*view);
    return m_pSearch->Open(m_pSearchTarget.get());
}

// Repeats the search without opening the dialog: it works only while the dialog is visible and its
// target is this view. TRUE also when a search is already running, although no second one is
// started then.
BOOL CMainFrame::SearchNext(CTraceMDIView* view) {
    if (!view || !m_pSearch || !m_pSearch->GetSafeHwnd() || !m_pSearch->IsWindowVisible()) return FALSE;
    if (!m_pSearchTarget || &m_pSearchTarget->View() != view) return FALSE;
    // Sends the same command as a click on the dialog's Next button, so both ways run the same
    // handler.
    if (!m_pSearch->IsSearching())
        m_pSearch->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_NEXT, BN_CLICKED),
                               (LPARAM)::GetDlgItem(m_pSearch->m_hWnd, IDC_SEARCH_NEXT));
    return TRUE;
}

// ---- offline configuration dialog -----------------------------------------------------------

void CMainFrame::OpenOfflineLinkset() {
    // The binder is stored only after a successful load, so a failed load is tried again at the
    // next command. Once loaded it stays for later dialogs.
    if (!m_pOfflineLinkset) {
        auto* binder = new CHxCtrlDLL;
        if (!binder->Load()) {
            delete binder;
            return;
        }
        m_pOfflineLinkset = binder;
    }
    // Chosen again, the open window comes back.
    if (m_hOfflineDlg) {
        BringLinksetWindowBack(m_hOfflineWnd);
        return;
    }
    if (!m_pOfflineLinkset->m_pfnCreateDlg || !m_pOfflineLinkset->m_pfnNotModal) return;
    m_hOfflineDlg = m_pOfflineLinkset->m_pfnCreateDlg(this, 1);
    if (!m_hOfflineDlg) return;
    WCHAR directory[MAX_PATH] = {};
    // Copies at most MAX_PATH - 1 characters; without the application object the directory stays
    // empty.
    if (CZodovMDIApp* app = ZodovApp()) lstrcpynW(directory, app->m_strHcnDir, MAX_PATH);
    m_pOfflineLinkset->m_pfnNotModal(m_hOfflineDlg, nullptr, m_hWnd, 0, directory, nullptr);
    // Must directly follow the opening call, because it looks at the window that is active now. If
    // none fits, the handle is null and choosing the command again brings nothing forward.
    m_hOfflineWnd = LinksetWindowJustOpened(m_hWnd);
}

// Destroys the dialog but keeps the binder. With both handles null, the next command creates a new
// dialog instead of looking for the old window.
LRESULT CMainFrame::OnLinksetClosed() {
    if (m_hOfflineDlg && m_pOfflineLinkset && m_pOfflineLinkset->m_pfnDestroyDlgOffline)
        m_pOfflineLinkset->m_pfnDestroyDlgOffline(m_hOfflineDlg);
    m_hOfflineDlg = nullptr;
    m_hOfflineWnd = nullptr;
    return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    if (m_hOfflineDlg && m_pOfflineLinkset && m_pOfflineLinkset->m_pfnPreTranslateMessage) {
        // The frame's own shortcuts (Ctrl+N, Ctrl+P, ...) stay the frame's
        // while the Linkset dialog is open.
        if (HACCEL accel = GetDefaultAccelerator(); accel && ::GetAncestor(pMsg->hwnd, GA_ROOT) == m_hWnd &&
                                                    ::TranslateAcceleratorW(m_hWnd, accel, pMsg))
            return TRUE;
        const UINT msg = pMsg->message;
        const bool key = msg == WM_KEYDOWN || msg == WM_KEYUP;
        const bool upDown = key && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN);
        // Keys other than Up and Down, and left button clicks, go to the Linkset and end here:
        // TRUE keeps MFC from dispatching them. For example, Tab down has key set and upDown clear
        // and is handed over, while Up has both set and falls through to the base class.
        if ((key && !upDown) || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) {
            m_pOfflineLinkset->m_pfnPreTranslateMessage(pMsg, m_hOfflineDlg);
            return TRUE;
        }
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

// On failure m_pSearch is empty again, so callers test the pointer and its window afterwards. A
// dialog object whose window is gone is replaced by a new one.
void CMainFrame::CreateSearchDialog() {
    if (m_pSearch && m_pSearch->GetSafeHwnd()) return;
    m_pSearch = std::make_unique<CTraceSearch>(&m_reg);
    // The filter folder is set before Create, so the dialog already has it while its window is
    // being made.
    if (CZodovMDIApp* app = ZodovApp()) m_pSearch->m_strFilterFolder = app->m_strFltDir;
    if (!m_pSearch->Create(this)) m_pSearch.reset();
}
