// CFrameWnd: creation from resources, the view inside, layout, title,
// menus' command state, message-line prompts and command routing.
#include "mfc/frame_wnd.h"

#include "mfc/bars_control.h"
#include "mfc/doc_document.h"
#include "mfc/doc_manager.h"
#include "mfc/menu.h"
#include "mfc/module_state.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"
#include "win/codepage.h"

#include <algorithm>
#include <iterator>

// Supplies the run-time class with CreateObject, which needs the default constructor.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The handlers of the EX entries return whether they dealt with the message; FALSE lets the
// routing go on. Each control bar range covers 32 ids, and both forms of the tip request share one
// handler.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_UPDATE_COMMAND_UI_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_FIRST + 31, OnUpdateControlBarMenu)
ON_COMMAND_EX_RANGE(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_FIRST + 31, OnBarCheck)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AfxRepositionBars(this, nIDFirst, nIDLast, nIDLeftOver, nFlag, lpRectParam, lpRectClient, bStretch);
}

// Passes one rectangle from bar to bar by WM_SIZEPARENT. Each bar cuts off the part it takes, and
// the window nIDLeftOver gets what remains.
void AFXAPI AfxRepositionBars(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag,
                              LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch) {
    if (!qx::SafeHwnd(pWnd)) return;
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient) {
        layout.rect = *lpRectClient;
    } else {
        pWnd->GetClientRect(&layout.rect);
    }
    // Here lpRectParam holds margins, not a rectangle: left 10 and right 10 turn 0 to 800 into 10
    // to 790.
    if (nFlag == reposExtra && lpRectParam) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    // A null hDWP tells the bars to measure only and move nothing. The 8 is just a first size; the
    // list grows when needed.
    layout.hDWP = nFlag == reposQuery ? nullptr : ::BeginDeferWindowPos(8);
    HWND hWndLeftOver = nullptr;
    // The z-order decides which bar takes its edge first and so gets the full length of it.
    for (HWND hChild = ::GetTopWindow(pWnd->m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        UINT nID = (UINT)::GetDlgCtrlID(hChild);
        // Tested before the range, because the pane's own id may lie in it, as it does for
        // RecalcLayout with 0 to 0xFFFF.
        if (nID == nIDLeftOver) {
            hWndLeftOver = hChild;
        } else if (nID >= nIDFirst && nID <= nIDLast) {
            if (CWnd* pChild = CWnd::FromHandlePermanent(hChild))
                pChild->SendMessage(WM_SIZEPARENT, 0, (LPARAM)&layout);
        }
    }
    // A query ends here: lpRectParam receives the room left over, and no window has moved.
    if (nFlag == reposQuery) {
        if (lpRectParam) *lpRectParam = layout.rect;
        return;
    }
    if (hWndLeftOver) {
        CRect rc(layout.rect);
        // In a small frame the bars can take more than there is; the pane then gets an empty size,
        // not a negative one.
        if (rc.right < rc.left) rc.right = rc.left;
        if (rc.bottom < rc.top) rc.bottom = rc.top;
        // DeferWindowPos may return another handle, or null when it fails, so the result replaces
        // the old one.
        layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, nullptr, rc.left, rc.top, rc.Width(),
                                       rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP) ::EndDeferWindowPos(layout.hDWP);
}

// An m_nWindow of -1 means no number in the title; UpdateFrameTitleForDocument shows only numbers
// above 0.
CFrameWnd::CFrameWnd()
    : m_dwDockStyle(0), m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_nIDHelp(0), m_nWindow(-1),
      m_nIdleFlags(0), m_bAutoMenuEnable(TRUE), m_pViewActive(nullptr), m_cModalStack(0), m_nIDTracking(0),
      m_nIDLastMessage(0) {}

CFrameWnd::~CFrameWnd() {
    // The menu the frame loaded is its own unless a template shares it.
    if (m_hMenuDefault && m_hMenuDefault != ::GetMenu(m_hWnd)) ::DestroyMenu(m_hMenuDefault);
}

// The styles must be settled here, before the window exists, since the title code later reads them
// back with GetStyle().
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    // A top-level frame shows "document - application".
    if ((cs.style & FWS_ADDTOTITLE) && !(cs.style & WS_CHILD)) cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        hMenu = ::LoadMenuW(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        // A menu asked for by name must exist, unlike in LoadFrame, where a missing one is
        // accepted.
        if (!hMenu) return FALSE;
    }
    // Set before CreateEx, so that handlers running during creation already find it.
    m_strTitle = lpszWindowName ? lpszWindowName : u"";
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  qx::CreationWidth(rect), qx::CreationHeight(rect), qx::SafeHwnd(pParentWnd), hMenu,
                  (LPVOID)pContext)) {
        // Once a window has the menu, the menu goes with the window; after a failure it is freed
        // here. Only locals are used from here on, as PostNcDestroy may already have deleted the
        // frame.
        if (hMenu) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // One id serves the title string, the menu and the accelerators.
    m_nIDHelp = nIDResource;
    CString strFullString, strTitle;
    // The title is the part before the first line feed: "Editor\nDoc" gives "Editor".
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(strTitle, strFullString, 0);
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_MENU);
    // The menu may be missing (a frame without one); the title may be too.
    HMENU hMenu = ::LoadMenuW(hInst, MAKEINTRESOURCEW(nIDResource));
    m_strTitle = strTitle;
    if (!CreateEx(0, nullptr, strTitle, dwDefaultStyle, rectDefault.left, rectDefault.top,
                  qx::CreationWidth(rectDefault), qx::CreationHeight(rectDefault), qx::SafeHwnd(pParentWnd),
                  hMenu, (LPVOID)pContext)) {
        // As in Create, no member may be touched after a failure, since the frame may be deleted
        // already.
        if (hMenu) ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // A table that is already set is kept, so a second load does not replace it.
    if (!m_hAccelTable) m_hAccelTable = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(nIDResource));
    // Without a context the views get their first update now; with one it is left to
    // InitialUpdateFrame, which sends the same message.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // A result of -1 makes Windows destroy the new window, and CreateEx then fails.
    return OnCreateHelper(lpcs, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (CWnd::OnCreate(lpcs) == -1) return FALSE;
    if (!OnCreateClient(lpcs, pContext)) return FALSE;
    // Posted, not sent: it is handled after creation, when a derived class has had the chance to
    // add its status bar.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // No context or no view class is no error; the frame then simply has no view.
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    // The view is made on the heap from its run-time class. It starts with an empty rectangle and
    // gets its size from RecalcLayout, which looks for the id AFX_IDW_PANE_FIRST.
    auto* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView) return nullptr;
    // A view that fails deletes itself (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::OnDestroy() {
    // Cleared first, so that OnSetFocus and the command routing no longer reach a view that is
    // about to go.
    m_pViewActive = nullptr;
    // Bars that outlive the window no longer know it.
    while (!m_listControlBars.IsEmpty())
        static_cast<CControlBar*>(m_listControlBars.RemoveHead())->m_pDockSite = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() {
    // A frame must therefore be created with new, and nobody may use it after its window is gone.
    delete this;
}

void CFrameWnd::OnClose() {
    CWinApp* pApp = AfxGetApp();
    CDocument* pDocument = GetActiveDocument();
    // The document can refuse, for instance when the user cancels the saving; nothing has changed
    // by then.
    if (pDocument && !pDocument->CanCloseFrame(this)) return;
    if (pApp && pApp->m_pMainWnd == this) {
        // The main window: every document is asked, then closed.
        if (!pDocument && pApp->m_pDocManager && !pApp->m_pDocManager->SaveAllModified()) return;
        if (pApp->m_pDocManager) pApp->m_pDocManager->CloseAllDocuments(FALSE);
        // Closing the documents can destroy this frame along with them. The test goes through the
        // local pApp, and the branch returns without touching a member.
        if (!pApp->m_pMainWnd) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    if (pDocument && pDocument->m_bAutoDelete) {
        // The last frame of a document closes the document (and itself).
        BOOL bOtherFrame = FALSE;
        // Looks for a view of the document that sits in another frame.
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos;) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        // With no other frame the document closes and takes this frame with it, so DestroyWindow
        // is not called here. Otherwise the document lives on and is only told that this frame
        // goes.
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no useful client area; laying out there would squeeze the pane to
    // nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Every child may be a bar, whatever its id; the pane takes what is left.
    AfxRepositionBars(this, 0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The frame itself does not keep the focus while there is a view to take the keys.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* pActiveView = GetActiveView();
    if (nState != WA_INACTIVE && !bMinimized && pActiveView) pActiveView->OnActivateFrame(nState, this);
}

// ---- views and documents ---------------------------------------------------------------

CView* CFrameWnd::GetActiveView() const {
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // Null while the old view is told, so GetActiveView() names no view during that call; the new
    // one is in place before its own notice.
    m_pViewActive = nullptr;
    if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
    // The caption names the active view's document: a view taking over
    // after none (the active pane of a split went away) names it again.
    CDocument* pDocNew = pViewNew ? pViewNew->GetDocument() : nullptr;
    // Going from one view of a document to another view of the same one changes nothing, and
    // neither does going to no view. From none to a view, or to a view of another document, the
    // title is set again.
    if (pDocNew && pDocNew != (pViewOld ? pViewOld->GetDocument() : nullptr) && m_hWnd) OnUpdateFrameTitle(TRUE);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() {
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = GetActiveView();
    if (!pView) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        // A splitter in the pane holds the first view under the same id.
        while (pWnd && !pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            // Goes one level deeper at a time, and ends at the first view or when a window has no
            // inner pane.
            HWND hInner = ::GetDlgItem(pWnd->m_hWnd, AFX_IDW_PANE_FIRST);
            pWnd = hInner ? CWnd::FromHandlePermanent(hInner) : nullptr;
        }
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // No notice yet: the view is told at the end of the block below, when it has its data
            // and is on screen.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Before the frame is shown, so that the views first paint with their document's contents.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView) pView->OnActivateFrame(WA_INACTIVE, this);
        // -1 leaves the choice to ActivateFrame; the main window takes the show command of the
        // program's start instead.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1; // only the first time
        }
        ActivateFrame(nCmdShow);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
    }
    // Before the title, because the window number shown in it may change with the count of frames.
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // A hidden frame is shown and a minimised one restored. A frame already in view keeps -1 and
    // is only brought to the front, so a maximised one stays maximised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    BringWindowToTop();
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

// ---- title and menu ---------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Without this style the caption belongs to whoever set it.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString text;
    // With title "Editor", document "Report" and window 2, the prefix style gives "Report:2 -
    // Editor", the other "Editor - Report:2". The " - " is left out when m_strTitle is empty.
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName) {
            text = lpszDocName;
            if (m_nWindow > 0) text.AppendFormat(u":%d", m_nWindow);
            if (!m_strTitle.IsEmpty()) text += u" - ";
        }
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName) {
            if (!text.IsEmpty()) text += u" - ";
            text += lpszDocName;
            if (m_nWindow > 0) text.AppendFormat(u":%d", m_nWindow);
        }
    }
    AfxSetWindowText(m_hWnd, text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (!hMenuAlt) {
        CDocument* pDoc = GetActiveDocument();
        (void)pDoc;
        hMenuAlt = m_hMenuDefault;
    }
    // Setting the same menu again would only redraw the menu bar.
    if (hMenuAlt && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
    return m_hAccelTable;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu) return;
    // Each item asks the command route for its state; items nobody handles
    // are greyed (m_bAutoMenuEnable).
    CCmdUI state;
    // One CCmdUI walks the whole popup, so its submenu field must be set or cleared for each item.
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0) continue; // separator
        if (state.m_nID == (UINT)-1) {
            // A popup: its state follows its first item.
            CMenu* pSub = pMenu->GetSubMenu((int)state.m_nIndex);
            // An empty popup gives -1 for its first item and is skipped, as is one that starts
            // with a separator or another popup.
            if (!pSub || (state.m_nID = pSub->GetMenuItemID(0)) == 0 || state.m_nID == (UINT)-1) continue;
            state.m_pSubMenu = pSub;
            // FALSE: a popup whose first item has no handler is not greyed, as the others in it
            // would be out of reach.
            state.DoUpdate(this, FALSE);
            state.m_pSubMenu = nullptr;
        } else {
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 on are those of system commands, which do not come through this
            // route, so they are not greyed for want of a handler.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // The handler may have added or removed items (the recent files).
        UINT nCount = pMenu->GetMenuItemCount();
        // With 10 items, a handler at index 4 that removes two leaves 8; the index goes back to 2
        // and then passes the items that still have the id just handled.
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

// ---- the message line --------------------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar() {
    // Searched at any depth, so the bar need not be a direct child of the frame.
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

// Takes the part of the string before the line feed; the part after it is the tip. A missing
// string leaves rMessage empty.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    rMessage.Empty();
    CString full;
    if (full.LoadString(nID)) AfxExtractSubString(rMessage, full, 0);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT nIDLast = m_nIDLastMessage;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar) {
        CString strMessage;
        LPCTSTR lpsz = nullptr;
        // A text in lParam goes before an id in wParam; with neither the line is cleared.
        if (lParam) {
            lpsz = (LPCTSTR)lParam;
        } else if (wParam) {
            GetMessageString((UINT)wParam, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz ? lpsz : u"");
    }
    // Kept even without a message bar. A text sent with id 0 is recorded as 0, so the next menu
    // item's prompt counts as new and replaces it.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    // The caller gets the id shown before and can put it back.
    return nIDLast;
}

namespace {

// The text of the item of command nID in a menu or its popups, without its
// '&' mnemonic marks and its key; empty when the menu has no such item.
CString MenuItemText(HMENU menu, UINT nID, int depth = 0) {
    // The depth limit ends the search in a menu nested in itself. A null menu counts as empty, and
    // the -1 of a failed count does not enter the loop.
    const int count = menu && depth < 8 ? ::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        if (HMENU popup = ::GetSubMenu(menu, i)) {
            CString text = MenuItemText(popup, nID, depth + 1);
            if (!text.IsEmpty()) return text;
            continue;
        }
        if (::GetMenuItemID(menu, i) != nID) continue;
        WCHAR buf[256] = {};
        ::GetMenuStringW(menu, (UINT)i, buf, (int)std::size(buf), MF_BYPOSITION);
        CString text;
        // The key follows a tab: "&Open...\tCtrl+O" gives "Open...", and "R&&D" gives "R&D".
        for (const WCHAR* p = buf; *p && *p != u'\t'; ++p) {
            if (*p == u'&' && *++p == 0) break; // "&&" is a plain '&'
            text += *p;
        }
        return text;
    }
    return CString();
}

// The tip of a command: the part of its string after the line feed. A
// string without one (or none at all) falls back to the framework's own
// string of a standard command, then to the command's item in the menu of
// the frame's top-level frame.
CString ToolTipOf(const CFrameWnd& frame, UINT nID) {
    // Id 0 belongs to separators and has no tip.
    if (nID == 0) return CString();
    CString full, tip;
    // A string "Open a file\nOpen" gives the tip "Open". One without a line feed is only a prompt
    // and does not count here.
    if (full.LoadString(nID) && full.Find(u'\n') >= 0) {
        AfxExtractSubString(tip, full, 1, u'\n');
        return tip;
    }
    if (full.LoadString(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, nID) && full.Find(u'\n') >= 0) {
        AfxExtractSubString(tip, full, 1, u'\n');
        return tip;
    }
    const CFrameWnd* top = frame.GetTopLevelFrame();
    // The menu bar sits on the outermost frame, so that window's menu is searched when the bar
    // belongs to an inner one.
    return MenuItemText(::GetMenu(top ? top->m_hWnd : frame.m_hWnd), nID);
}

} // namespace

// The tip of a bar's button (or of a control, TTF_IDISHWND).
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    if (!pNMHDR) return FALSE;
    // The two forms of the structure differ in their text buffer, so the code decides which cast
    // is right.
    const bool ansi = pNMHDR->code == TTN_NEEDTEXTA;
    const UINT flags = ansi ? reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags
                            : reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags;
    UINT nID = (UINT)pNMHDR->idFrom;
    // With this flag idFrom holds a window handle, and the id must be asked from that window.
    if (flags & TTF_IDISHWND) nID = (UINT)::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom));
    const CString tip = ToolTipOf(*this, nID);
    if (ansi) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        const std::string narrow = qx::ToAnsi((LPCWSTR)tip);
        // szText is a fixed buffer; a longer tip is cut so that the closing zero still fits.
        const size_t n = std::min(narrow.size(), sizeof info->szText - 1);
        std::copy_n(narrow.data(), n, info->szText);
        info->szText[n] = 0;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        const size_t n = std::min((size_t)tip.GetLength(), std::size(info->szText) - 1);
        std::copy_n((LPCWSTR)tip, n, info->szText);
        info->szText[n] = 0;
    }
    if (pResult) *pResult = 0;
    // The tip goes above the other pop-ups of the program.
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    // TRUE ends the routing, even when the tip is empty.
    return TRUE;
}

// Sent, not posted, so the caller's text need only last for the length of the call.
void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID) {
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // The prompt of the highlighted item; the idle message when the menu
    // closes (nFlags 0xFFFF, no menu) or on a popup or separator.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        // Id 0 clears the line, as OnSetMessageString then has neither a text nor a string to
        // load.
        m_nIDTracking = 0;
    } else {
        m_nIDTracking = nItemID;
    }
    // Compared with what the line shows, so that repeated notices for one item do not set it
    // again.
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

// Work put off by flags is done once, however often it was asked for. The menu comes before the
// layout, because a menu bar can change the height that the layout divides.
LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
    m_nIdleFlags = 0;
    return 0;
}

// ---- bars shown and hidden by command ---------------------------------------------------------

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    // Known control bars first, then any window with that id below the frame.
    CWnd* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) pBar = GetDescendantWindow((int)pCmdUI->m_nID, TRUE);
    if (!pBar) {
        // Leaves the item to other handlers, which may know the id.
        pCmdUI->ContinueRouting();
        return;
    }
    // The bar's own style bit, not IsWindowVisible(): that one would also say no when a parent is
    // hidden.
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    if (CControlBar* pControlBar = GetControlBar(nID)) {
        // Turns the present state round; the last argument asks for the change at once, without
        // delay.
        ShowControlBar(pControlBar, !(pControlBar->GetStyle() & WS_VISIBLE), FALSE);
        return TRUE;
    }
    CWnd* pBar = GetDescendantWindow((int)nID, TRUE);
    // FALSE passes the command on, since no window here has the id.
    if (!pBar) return FALSE;
    pBar->ShowWindow((pBar->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
    // The pane must give up or take over the room of the bar.
    RecalcLayout();
    return TRUE;
}

// ---- routing and translation -------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view (and through it its document) first, then the frame,
    // then the application.
    CView* pView = GetActiveView();
    // The first one to handle the command ends the search, so a view can override what the frame
    // or the application does with the same id.
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Goes from the innermost frame outwards and stops at the first one that takes the message. A null
// window gives no frame and so FALSE.
BOOL qx::TranslateInParentFrames(const CWnd* pWnd, MSG* pMsg) {
    // Only frames that hold the window: never the owner of a dialog.
    for (CFrameWnd* pFrame = pWnd ? pWnd->GetParentFrame() : nullptr;
         pFrame && ::IsChild(pFrame->m_hWnd, pWnd->m_hWnd); pFrame = pFrame->GetParentFrame())
        if (pFrame->PreTranslateMessage(pMsg)) return TRUE;
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // The command of a matching key is sent to this frame's window and so goes through the
        // usual routing. TRUE means the key is used up and must not be dispatched again.
        return hAccel && ::TranslateAcceleratorW(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ---- modal state --------------------------------------------------------------------------

void CFrameWnd::BeginModalState() {
    // The frame (and the other top-level windows it owns) stop taking input.
    if (m_cModalStack++ == 0) EnableWindow(FALSE);
}

void CFrameWnd::EndModalState() {
    // An extra call is ignored, so the count cannot fall below zero and spoil the next pair.
    if (m_cModalStack == 0) return;
    // Only the last of nested calls gives the input back: two begins count 1, 2, and the two ends
    // 1, 0.
    if (--m_cModalStack == 0) EnableWindow(TRUE);
}
