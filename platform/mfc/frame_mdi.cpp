// CMDIFrameWnd and CMDIChildWnd: the MDI client inside the main frame, the
// children's shared menus merged into the frame's menu bar, routing to the
// active child, the Window commands.
#include "mfc/frame_mdi.h"

#include "mfc/doc_document.h"
#include "mfc/doc_template.h"
#include "mfc/menu.h"
#include "mfc/module_state.h"
#include "mfc/view_view.h"
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"

namespace qx {
void RegisterMDIClientClass();
}

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_INITMENUPOPUP()
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The MDI frame shows "application - document".
    BOOL ok = CFrameWnd::PreCreateWindow(cs);
    // Cleared after the base call, so that a prefix bit set there does not survive.
    cs.style &= ~(LONG)FWS_PREFIXTITLE;
    return ok;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    HMENU hMenu = ::GetMenu(m_hWnd);
    // Kept because children replace the menu bar while they are active; this is the one put back
    // when the last child goes or when an active child brings no menu.
    m_hMenuDefault = hMenu;
    return CreateClient(lpcs, CMenu::FromHandle(GetWindowMenuPopup(hMenu)));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu) {
    // The class must be registered before CreateWindowExW asks for it by name.
    qx::RegisterMDIClientClass();
    // A local is enough: the client gets its creation messages before CreateWindowExW returns. The
    // entries of the Window list take their ids from AFX_IDM_FIRST_MDICHILD on.
    CLIENTCREATESTRUCT ccs{(HANDLE)qx::SafeHmenu(pWindowMenu), AFX_IDM_FIRST_MDICHILD};
    // Created with no size. In MFC, the frame's layout gives the pane with the id
    // AFX_IDW_PANE_FIRST the room that the bars leave over.
    m_hWndMDIClient = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, u"MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0,
        0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    // The last popup holding one of the Window commands.
    if (!hMenuBar || !::IsMenu(hMenuBar)) return nullptr;
    // Searched from the right, so when several popups hold such a command, the rightmost is taken.
    // Only the direct items of each popup are looked at, not nested submenus.
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (!hPopup) continue;
        for (int j = 0, n = ::GetMenuItemCount(hPopup); j < n; ++j) {
            UINT id = ::GetMenuItemID(hPopup, j);
            // Relies on the Window command ids lying together between these two. Separators give
            // id 0 and submenus give (UINT)-1, so neither falls in the range.
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT) return hPopup;
        }
    }
    return nullptr;
}

// Messages that come before CreateClient has run, such as those sent while the frame itself is
// being created, are passed on with a null client.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Null means that there is no client yet, no active child, or an active window that is not a
// CMDIChildWnd object; callers must allow for it. The flag behind pbMaximized is filled by the
// client through the message's lParam.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (!m_hWndMDIClient) {
        if (pbMaximized) *pbMaximized = FALSE;
        return nullptr;
    }
    HWND h = (HWND)::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)pbMaximized);
    // The permanent map holds only windows with a lasting C++ object, so no temporary CWnd is made
    // here and the cast after the class check holds.
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(pWnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)qx::SafeHwnd(pWndActivate), 0);
}
void CMDIFrameWnd::MDIIconArrange() {
    ::SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)qx::SafeHwnd(pWnd), 0);
}
// A wParam of 0 starts from the active child; the lParam gives the direction, 0 for the next child
// and nonzero, as in MDIPrev, for the previous one.
void CMDIFrameWnd::MDINext() {
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}
void CMDIFrameWnd::MDIPrev() {
    ::SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}
void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    ::SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)qx::SafeHwnd(pWnd), 0);
}
// Gives back the menu that was replaced. The CMenu comes from FromHandle and may be a temporary
// object, so keep the handle rather than the pointer.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    return CMenu::FromHandle((HMENU)::SendMessageW(m_hWndMDIClient, WM_MDISETMENU,
                                                   (WPARAM)qx::SafeHmenu(pFrameMenu),
                                                   (LPARAM)qx::SafeHmenu(pWindowMenu)));
}
// A wParam of 0 is MDITILE_VERTICAL, so this does the same as MDITile(MDITILE_VERTICAL).
void CMDIFrameWnd::MDITile() {
    ::SendMessageW(m_hWndMDIClient, WM_MDITILE, 0, 0);
}
void CMDIFrameWnd::MDITile(int nType) {
    ::SendMessageW(m_hWndMDIClient, WM_MDITILE, (WPARAM)nType, 0);
}
void CMDIFrameWnd::MDICascade() {
    ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}
void CMDIFrameWnd::MDICascade(int nType) {
    ::SendMessageW(m_hWndMDIClient, WM_MDICASCADE, (WPARAM)nType, 0);
}

// Never null: without an active child the main frame counts as the active one.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
    if (bAddToTitle && pActiveChild && pDocument) {
        // Titled with the document of the active child, maximised or not
        // (a maximised child shows no caption of its own); its window
        // number counts, not the main frame's.
        int nWindow = m_nWindow;
        // The number is lent to this frame for the one call and put back right after, so the main
        // frame's own number is unchanged once the title is set.
        m_nWindow = pActiveChild->m_nWindow;
        UpdateFrameTitleForDocument(pDocument->GetTitle());
        m_nWindow = nWindow;
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

// The menu is chosen in order: hMenuAlt when given, then the active child's shared menu, then the
// frame's default. With a child active, the child makes that choice and sends the message.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
        return;
    }
    if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    ::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt, (LPARAM)GetWindowMenuPopup(hMenuAlt));
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) {
    CFrameWnd::RecalcLayout(bNotify);
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator() {
    return m_hAccelTable;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active child (its view and document) first.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Reached only when the active child did not take the command, so a handler in the view,
    // document or child frame wins over the main frame's for the same id.
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A key is offered to the active child's accelerators, then to the MDI keys, then to the frame's
// own table, and the first taker ends the search. A key found in both tables therefore runs the
// child's command. Messages other than keys are left for normal dispatch.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIChildWnd* pActiveChild = MDIGetActive();
        if (pActiveChild && pActiveChild->PreTranslateMessage(pMsg)) return TRUE;
        // The Window keys (Ctrl+F6, Ctrl+Tab, Ctrl+F4), then the frame's own.
        if (::TranslateMDISysAccel(m_hWndMDIClient, pMsg)) return TRUE;
        return m_hAccelTable && ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg);
    }
    return FALSE;
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
    // The Window list is brought up to date before the items are.
    if (m_hWndMDIClient) ::SendMessageW(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    CFrameWnd::OnInitMenuPopup(pMenu, nIndex, bSysMenu);
}

void CMDIFrameWnd::OnWindowNew() {
    // Another frame on the active child's document.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
    CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
    // Also covers a missing child or document, as each step above passes null on to the next.
    if (!pTemplate) return;
    // The active child goes along as the frame to model the new one on; the document is shared,
    // not copied.
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDocument, pActiveChild);
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    // A separate step in MFC: CreateNewFrame builds the frame and its view, and this call then
    // gives the views their initial update and activates the frame.
    pTemplate->InitialUpdateFrame(pFrame, pDocument);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        break;
    // FALSE tells the ON_COMMAND_EX routing that the command was not handled, so that it goes on
    // looking for a handler.
    default:
        return FALSE;
    }
    return TRUE;
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
    // Serves the five Window commands in the message map, New Window among them, so they are all
    // greyed while no child is active.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---- CMDIChildWnd ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_CREATE()
ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMsg)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr), m_hAccelShared(nullptr) {}

CMDIChildWnd::~CMDIChildWnd() = default;

// Null when the window above the client is not a CMDIFrameWnd object; the methods here that use
// the result test for it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The child's parent is the MDI client, whose parent is the frame.
    HWND hClient = ::GetParent(m_hWnd);
    CWnd* pFrame = CWnd::FromHandlePermanent(::GetParent(hClient));
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(pFrame)
                                                                   : nullptr;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Set whatever style the caller chose, because the child lives inside the MDI client.
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd) {
        CWnd* pMain = AfxGetMainWnd();
        if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return FALSE;
        pParentWnd = static_cast<CMDIFrameWnd*>(pMain);
    }
    // Without a client there is no window to send WM_MDICREATE to, so the parent's CreateClient
    // must have run first.
    if (!pParentWnd->m_hWndMDIClient) return FALSE;
    // Set before the window exists, since creation can already bring title updates, which show
    // this text while there is no document.
    m_strTitle = lpszWindowName ? lpszWindowName : u"";
    CREATESTRUCT cs{};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)(dwStyle | WS_CHILD);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = qx::CreationWidth(rect);
    cs.cy = qx::CreationHeight(rect);
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    qx::RegisterAfxWndClass();
    if (!PreCreateWindow(cs)) {
        // With no window made, no window destruction will come to trigger the clean-up, so it is
        // called by hand. MFC frames delete themselves in PostNcDestroy: the object must not be
        // touched after this.
        PostNcDestroy();
        return FALSE;
    }
    // Filled from cs, so that what PreCreateWindow changed in these fields counts; only the
    // context comes straight from pContext. WS_MAXIMIZE and WS_VISIBLE are held back to have the
    // child created hidden, but they stay in cs.style, which decides below how it is shown.
    MDICREATESTRUCTW mcs{cs.lpszClass,
                         cs.lpszName,
                         (HANDLE)cs.hInstance,
                         cs.x,
                         cs.y,
                         cs.cx,
                         cs.cy,
                         (DWORD)cs.style & ~(DWORD)(WS_MAXIMIZE | WS_VISIBLE),
                         (LPARAM)pContext};
    bool hooked;
    HWND hWnd;
    {
        // Spans just the WM_MDICREATE call, during which the client makes the window. Hooked() has
        // to be read inside the block, as the scope object is gone after it.
        qx::WindowCreateScope scope(this);
        hWnd = (HWND)::SendMessageW(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
        hooked = scope.Hooked();
    }
    // An object that was never tied to a window gets its clean-up here; one that was tied gets it
    // when that window is destroyed. Calling it in both cases would clean up twice.
    if (!hooked) PostNcDestroy();
    if (!hWnd) return FALSE;
    // Shown (and activated) here, once the object is in place.
    if (cs.style & WS_VISIBLE) {
        ::ShowWindow(hWnd, (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
        pParentWnd->MDIActivate(this);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString strFullString, strTitle;
    // The resource string holds several parts separated by newlines; part 0 is the window title.
    // If the string is missing, the title stays empty.
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(strTitle, strFullString, 0);
    // The menu and accelerators the frame shows while this child is active:
    // its template's, else its own resources.
    auto* pTemplate = pContext ? pContext->m_pNewDocTemplate : nullptr;
    // The menu and accelerators must be in place before Create, because activating the child there
    // reads m_hMenuShared to set the frame's menu bar.
    if (pTemplate && pTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        auto* pMulti = static_cast<CMultiDocTemplate*>(pTemplate);
        // Borrowed from the template, which shares them among its frames; m_hMenuDefault is left
        // alone here because it marks a menu that this frame owns.
        m_hMenuShared = pMulti->m_hMenuShared;
        m_hAccelShared = pMulti->m_hAccelTable;
    } else {
        HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDResource), RT_MENU);
        m_hMenuShared = ::LoadMenuW(hInst, MAKEINTRESOURCEW(nIDResource));
        m_hMenuDefault = m_hMenuShared; // owned by this frame
        m_hAccelShared = ::LoadAcceleratorsW(hInst, MAKEINTRESOURCEW(nIDResource));
    }
    // Stays null when the parent given is not an MDI frame, and Create then falls back to the main
    // window.
    CMDIFrameWnd* pParent = nullptr;
    if (pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        pParent = static_cast<CMDIFrameWnd*>(pParentWnd);
    if (!Create(nullptr, strTitle, dwDefaultStyle | WS_CHILD, rectDefault, pParent, pContext)) return FALSE;
    m_strTitle = strTitle;
    return TRUE;
}

// The context is two steps away: the client passes the MDICREATESTRUCTW of WM_MDICREATE as
// lpCreateParams, and its lParam carries the pointer that Create put there. Returning -1 makes the
// creation fail, so that Create gets a null window back.
int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    auto* mcs = static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams);
    auto* pContext = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
    return OnCreateHelper(lpcs, pContext) ? 0 : -1;
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // Through the client, which activates the next child and updates the
    // Window list.
    MDIDestroy();
    // Returns without reading a member, since an MFC frame deletes itself along with its window.
    return TRUE;
}

void CMDIChildWnd::MDIDestroy() {
    HWND hClient = ::GetParent(m_hWnd);
    // Without a parent, the base version is called by its full name: a plain DestroyWindow() would
    // be the override above and come straight back here without end.
    if (hClient)
        ::SendMessageW(hClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
    else
        CWnd::DestroyWindow();
}
void CMDIChildWnd::MDIActivate() {
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIMaximize() {
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0);
}
void CMDIChildWnd::MDIRestore() {
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0);
}

// The child's own table serves only when there is no shared one; the two are not combined.
HACCEL CMDIChildWnd::GetDefaultAccelerator() {
    return m_hAccelShared ? m_hAccelShared : m_hAccelTable;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    // The child has no menu: its accelerators act on the MDI frame.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // The command goes to the main frame's window, whose OnCmdMsg offers it to the active
        // child first, so it still reaches this child's view and document.
        return hAccel && pFrame && ::TranslateAcceleratorW(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame) return;
    BOOL bMaximized = FALSE;
    // Asked before anything is shown, because showing or activating this child can change both the
    // active child and its maximised state.
    CMDIChildWnd* pActive = pFrame->MDIGetActive(&bMaximized);
    // The value -1 leaves the choice to this method. A hidden child is shown maximised or normal,
    // a minimised one is restored, and a visible one that is not minimised keeps -1, so ShowWindow
    // is skipped and its size and state stay as they are.
    if (nCmdShow == -1) {
        // A new child opens maximised when the active one is.
        if (!IsWindowVisible())
            nCmdShow = (bMaximized && pActive != this) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    pFrame->MDIActivate(this);
    // The menu of an already active child is set again (it may have been
    // shown before its views existed).
    OnUpdateFrameMenu(TRUE, this, nullptr);
    pFrame->DrawMenuBar();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (GetStyle() & FWS_ADDTOTITLE) {
        CDocument* pDocument = GetActiveDocument();
        CString title;
        if (bAddToTitle && pDocument) {
            title = pDocument->GetTitle();
            // A document titled "Report" in window 2 reads "Report:2"; number 0 adds nothing.
            if (m_nWindow > 0) title.AppendFormat(u":%d", m_nWindow);
        } else {
            title = m_strTitle;
        }
        AfxSetWindowText(m_hWnd, title);
    }
    // Done even when this child's own style keeps its caption fixed, since the main frame decides
    // by its own style whether its title changes.
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) pFrame->OnUpdateFrameTitle(bAddToTitle);
}

// Three cases send a menu: activation with a menu sets it, activation without one sets the frame's
// default, and deactivation with no successor brings the default back. When another child takes
// over, nothing is sent, because that child's own activation sets its menu. The Window popup is
// looked up anew in the menu being set, so that the list of children moves to the bar in view.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame) return;
    if (!hMenuAlt && bActivate) hMenuAlt = m_hMenuShared;
    if (bActivate && hMenuAlt) {
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)hMenuAlt,
                       (LPARAM)pFrame->GetWindowMenuPopup(hMenuAlt));
    } else if (!bActivate && pActivateWnd == nullptr) {
        // The last child went: the frame's own menu comes back.
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrame->m_hMenuDefault,
                       (LPARAM)pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    } else if (bActivate) {
        ::SendMessageW(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrame->m_hMenuDefault,
                       (LPARAM)pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    }
}

LRESULT CMDIChildWnd::OnMDIActivateMsg(WPARAM wParam, LPARAM lParam) {
    // Sent to a child, WM_MDIACTIVATE names the window losing activation in wParam and the one
    // gaining it in lParam; this differs from the same message sent to the client, where wParam is
    // the child to activate. Both children receive it, so comparing lParam with the own handle
    // tells which side this one is on.
    CWnd* pDeactivate = CWnd::FromHandle((HWND)wParam);
    CWnd* pActivate = CWnd::FromHandle((HWND)lParam);
    OnMDIActivate((HWND)lParam == m_hWnd, pActivate, pDeactivate);
    return 0;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    // Going from child A to child B, A is called with FALSE and B and leaves the menu alone, then
    // B is called with TRUE and sets its own. When the last child closes, the call has FALSE and
    // null, and the frame's menu returns.
    if (bActivate || pActivateWnd == nullptr) OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    CView* pActiveView = GetActiveView();
    // The view is told both ways, on gaining and on losing activation, with bActivate saying
    // which; a child without an active view skips this.
    if (pActiveView) pActiveView->OnActivateView(bActivate, pActiveView, pActiveView);
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        // The title follows whichever child the client reports as active, which need not be this
        // one while it is losing activation.
        pFrame->OnUpdateFrameTitle(TRUE);
        // Windows does not repaint the menu bar on WM_MDISETMENU alone, so without this the old
        // bar could stay on screen.
        pFrame->DrawMenuBar();
    }
}
