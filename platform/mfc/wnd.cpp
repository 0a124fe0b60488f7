// CWnd's core: the handle maps, creation and subclassing, the window
// procedure and the dispatch of messages, commands and notifications.
#include "mfc/wnd.h"

#include "mfc/ctrl_imagelist.h"
#include "mfc/exceptions.h"
#include "mfc/gdiobj.h"
#include "mfc/menu.h"
#include "mfc/module_state.h"
#include "mfc/opaque_pointer.h"
#include "mfc/thread.h"
#include "mfc/winapp.h"
#include "mfc/wnd_state.h"

#include <mutex>
#include <unordered_map>

// Binds window handles to CWnd objects and carries each message to a handler. CreateEx installs a
// thread hook that attaches the object before its window's first message. From then on AfxWndProc
// finds the object in the permanent map, AfxCallWndProc records the message in the thread state,
// and WindowProc tries the message map before falling back to the earlier procedure. Default and
// the reflection of notifications back to child controls both read that recorded message, so they
// work only while it is being handled. FinishNcDestroy ends the path: it unhooks, detaches and
// calls PostNcDestroy last, because the object may delete itself there.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry placement constants instead of real windows. They are not in the permanent
// map, so the ownership test in ~CWnd fails for them and no DestroyWindow is issued at program
// end.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Permanent objects of every thread (a window is handled on its own thread,
// but a pointer handed to another thread must still find its object).
std::mutex g_mapLock;
// Callers hold g_mapLock. The map is left allocated on purpose of lifetime: global CWnd objects
// destroyed at program end can still look themselves up.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static auto* map = new std::unordered_map<HWND, CWnd*>;
    return *map;
}

// State of one creation in progress. pWnd turns null once the hook has attached the object, which
// is what Hooked() reports; previous is the hook to call for other windows and to put back
// afterwards.
struct CreateContext {
    qx::ui::CreateHookSlot previous;
    CWnd* pWnd;
};

// Attaches the window being created to the object that asked for it, before
// the window's first message; nested creations have their own context.
void CreateHook(HWND hwnd, const CREATESTRUCTW* cs, void* context) {
    auto* ctx = static_cast<CreateContext*>(context);
    if (ctx->pWnd && ctx->pWnd->m_hWnd == nullptr) {
        CWnd* pWnd = ctx->pWnd;
        // Cleared before hooking, because PreSubclassWindow or a later message may create further
        // windows on this thread. Those must fall through to the previous hook instead of claiming
        // this object again.
        ctx->pWnd = nullptr;
        qx::HookNewWindow(pWnd, hwnd);
        return;
    }
    if (ctx->previous.hook) ctx->previous.hook(hwnd, cs, ctx->previous.context);
}

// Gives a window whose object lets go of it its procedure from before the
// object subclassed it, unless someone subclassed it again since.
void RestoreProcedure(HWND hWnd, WNDPROC super) {
    if (super && hWnd && (WNDPROC)::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)super);
}

} // namespace

namespace qx {

AfxThreadState& ThreadState() {
    static thread_local AfxThreadState state;
    return state;
}

// Temporary wrappers do not own their windows; with the handle nulled, ~CWnd does nothing to the
// window.
AfxThreadState::~AfxThreadState() {
    for (auto& [h, p] : tempWnds) {
        p->m_hWnd = nullptr;
        delete p;
    }
}

// CWnd pointers that FromHandle made for windows without a permanent object dangle after this
// call, so such pointers must not be stored.
void DeleteTempMaps() {
    CWnd::DeleteTempMap();
    DeleteGdiTempMaps();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}

// PreSubclassWindow runs with m_hWnd set but before messages reach the object. m_pfnSuper stays
// unset when the window already had AfxWndProc; otherwise DefWindowProc would call back into
// AfxWndProc without end.
void HookNewWindow(CWnd* pWnd, HWND hwnd) {
    pWnd->Attach(hwnd);
    pWnd->PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc) pWnd->m_pfnSuper = old;
}

// The hook belongs to the thread, so scopes must end on the thread that made them and in reverse
// order of construction.
WindowCreateScope::WindowCreateScope(CWnd* pWnd) : ctx_(new CreateContext{{}, pWnd}) {
    static_cast<CreateContext*>(ctx_)->previous = qx::ui::SetThreadCreateHook(CreateHook, ctx_);
}

bool WindowCreateScope::Hooked() const {
    return static_cast<CreateContext*>(ctx_)->pWnd == nullptr;
}

WindowCreateScope::~WindowCreateScope() {
    auto* ctx = static_cast<CreateContext*>(ctx_);
    qx::ui::SetThreadCreateHook(ctx->previous.hook, ctx->previous.context);
    delete ctx;
}

} // namespace qx

// ---- construction and the handle maps ----------------------------------------------

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr) {}

// Stores the handle without entering it in the permanent map: the object neither receives the
// window's messages nor destroys the window.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr) {}

CWnd::~CWnd() {
    // Only the permanent object of the window destroys it; temporaries and plain handle wrappers
    // fail this test. A completed destruction passes through FinishNcDestroy, whose Detach clears
    // m_hWnd, so a handle still set after the call means the window survived.
    if (m_hWnd && !m_bTemporary && FromHandlePermanent(m_hWnd) == this) {
        // The window outlives its object: destroy it now (the derived parts
        // are gone, so their OnDestroy and PostNcDestroy do not run).
        HWND h = m_hWnd;
        ::DestroyWindow(h);
        // A window that lives on (another thread's) keeps working without
        // its object: its own procedure gets its messages again.
        if (m_hWnd) {
            // Without this, AfxWndProc would find no object for the handle and answer with
            // DefWindowProcW, and a control would lose its own behaviour.
            RestoreProcedure(m_hWnd, m_pfnSuper);
            m_pfnSuper = nullptr;
            Detach();
        }
    }
}

// The lock covers the lookup, not the use of the result: a caller on another thread must itself
// ensure that the object stays alive.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (!hWnd) return nullptr;
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

// Does not return null for a non-null handle. A permanent object wins; otherwise this thread gets
// a temporary wrapper, the same one on repeated calls until DeleteTempMap runs.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd)) return p;
    auto& temps = qx::ThreadState().tempWnds;
    auto it = temps.find(hWnd);
    if (it != temps.end()) return it->second;
    auto* p = new CWnd(hWnd);
    p->m_bTemporary = true;
    temps.emplace(hWnd, p);
    return p;
}

void PASCAL CWnd::DeleteTempMap() {
    auto& temps = qx::ThreadState().tempWnds;
    // The entries are moved out first, so a lookup made while the wrappers are being deleted fills
    // an empty map instead of changing the one being walked. The clear() is needed because a
    // moved-from map has unspecified contents.
    auto old = std::move(temps);
    temps.clear();
    for (auto& [h, p] : old) {
        p->m_hWnd = nullptr;
        delete p;
    }
}

// Makes this the window's permanent object but leaves the window procedure alone, so messages do
// not arrive through Attach by itself. From here ~CWnd destroys the window unless Detach is called
// first. Fails on a null or dead handle, on an object that already has a window, and on a window
// that already has an object.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd || !::IsWindow(hWndNew)) return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_mapLock);
        auto& map = PermanentMap();
        if (map.count(hWndNew)) return FALSE; // one permanent object per window
        map[hWndNew] = this;
    }
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        std::lock_guard<std::mutex> lock(g_mapLock);
        auto it = PermanentMap().find(h);
        // Erases the entry only if it is this object's own: a temporary wrapper may hold the same
        // handle as another, permanent object.
        if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    auto old = (WNDPROC)::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // AfxWndProc must not end up in m_pfnSuper, since default handling would then call itself
    // forever. Null means the procedure could not be replaced. Both cases give the handle back and
    // fail.
    if (old == AfxWndProc || old == nullptr) {
        // Already an object's window (or gone): undo.
        if (old == nullptr)
            Detach();
        else {
            Detach();
            return FALSE;
        }
        return FALSE;
    }
    if (!m_pfnSuper) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd) return FALSE;
    HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, (int)nID);
    return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (!m_hWnd) return nullptr;
    if (m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    // SubclassWindow fills m_pfnSuper only when it is null, so it has to be cleared before the
    // object takes another window.
    m_pfnSuper = nullptr;
    return Detach();
}

HWND CWnd::GetSafeHwnd() const {
    // A compiler may assume that `this` is not null and drop a plain test; the pointer goes
    // through Opaque so that a call on a null object can still answer null.
    const CWnd* self = qx::Opaque(this);
    return self ? self->m_hWnd : nullptr;
}

// ---- creation -------------------------------------------------------------------------

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // CreateEx passes the structure by reference and creates the window from what comes back, so
    // an override can change any field. Returning FALSE cancels the creation.
    if (cs.lpszClass == nullptr) cs.lpszClass = AFX_WND;
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// The last call the framework makes on the object for a window, and the place where an override
// may `delete this`. CreateEx also calls it when no window was ever attached, so a heap object
// that deletes itself here may be gone after a failed creation.
void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    (void)pContext;
    // A window created by Create is a child window.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // nID travels in the menu parameter, which Windows reads as the control ID for a child window.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    qx::CreationWidth(rect), qx::CreationHeight(rect), qx::SafeHwnd(pParentWnd),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // Here the object still owns its earlier window, so this failure, unlike the later ones, does
    // not call PostNcDestroy.
    if (m_hWnd) return FALSE;
    qx::RegisterAfxWndClass();
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    HWND hWnd;
    bool hooked;
    {
        qx::WindowCreateScope scope(this);
        hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        // Read inside the scope, whose destructor frees the context. If the object was attached
        // and creation then failed, its clean-up comes with WM_NCDESTROY, and calling
        // PostNcDestroy again would run it twice.
        hooked = scope.Hooked();
    }
    // Never attached: the object gets its clean-up call all the same.
    if (!hooked) PostNcDestroy();
    // Uses a local, because the object may already have deleted itself.
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    CWnd* pWnd = FromHandlePermanent(m_hWnd);
    HWND h = m_hWnd;
    // A permanent object may delete itself in PostNcDestroy during this call. Afterwards members
    // are touched only when pWnd was null; the rest works on locals.
    BOOL result = ::DestroyWindow(h);
    // A window without a permanent object (a temporary, an attached wrapper
    // that was detached) keeps no handle to a dead window.
    if (pWnd == nullptr && result) m_hWnd = nullptr;
    return result;
}

// Grows a client rectangle in place to the window rectangle for this window's styles. A menu bar
// is not counted (the FALSE argument), and with nAdjustType 0 neither is the sunken client edge.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == 0) dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// ---- the window procedure ---------------------------------------------------------------

WNDPROC AFXAPI AfxGetAfxWndProc() {
    return AfxWndProc;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Answered before the object lookup, so a window that has this procedure but no object says
    // yes too.
    if (nMsg == WM_QUERYAFXWNDPROC) return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || pWnd->m_hWnd != hWnd) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Runs one message on its object. The object may delete itself during WM_NCDESTROY, so the check
// after the handler asks the map first: the entry is then gone and pWnd is not dereferenced.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto& state = qx::ThreadState();
    // Messages nest. If a WM_COMMAND handler sets a text, WM_SETTEXT is recorded meanwhile;
    // putting the old record back lets Default and reflection see WM_COMMAND again.
    MSG previous = state.lastSentMsg;
    state.lastSentMsg = MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    LRESULT lResult = 0;
    // An answer of -1 to WM_CREATE makes the creation fail. After a failed WM_PAINT the window is
    // validated, or Windows would keep asking for the paint and the error would show over and
    // over.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A handler failed: tell the user, and answer as Windows expects of
        // a failed message.
        if (nMsg == WM_CREATE)
            lResult = -1;
        else if (nMsg == WM_PAINT)
            ::ValidateRect(hWnd, nullptr);
        e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    // A class whose WM_NCDESTROY handler did not reach CWnd's: finish here.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd && pWnd->m_hWnd == hWnd)
        pWnd->FinishNcDestroy();
    state.lastSentMsg = previous;
    return lResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// m_pfnSuper is the procedure the window had before it was hooked, for a control its class's own;
// without one the system default answers.
LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

// Replays the message with its original parameters, so changes a handler made to its decoded
// arguments have no effect here.
LRESULT CWnd::Default() {
    const MSG& m = qx::ThreadState().lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Points into the thread state, which nested messages overwrite for their duration; copy the MSG
// to keep it across calls that send messages.
const MSG* PASCAL CWnd::GetCurrentMessage() {
    return &qx::ThreadState().lastSentMsg;
}

// TRUE means handled, with the answer in *pResult; FALSE sends WindowProc on to the default
// procedure. Commands and notifications leave through OnCommand and OnNotify and are not looked up
// as plain messages.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR && pNMHDR->hwndFrom != nullptr && OnNotify(wParam, lParam, &lResult)) {
            if (pResult) *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    if (message == qx::ShellCommandMessage() && qx::HandleShellCommandMessage(this, wParam, lParam, pResult))
        return TRUE;
    // Every WM_CTLCOLOR* message goes to the ON_WM_CTLCOLOR entry.
    UINT lookup = message;
    // Only the lookup uses the shared number. The call below still carries the real message, from
    // which the kind of control can be told.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) lookup = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), lookup);
    if (!e) return FALSE;
    AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr};
    lResult = e->pfn(this, call);
    if (pResult) *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the ID, the high word the code: 0x03000005 is EN_CHANGE (0x0300) from
    // control 5. lParam is the control's handle, null for menus and accelerators.
    UINT nID = LOWORD(wParam);
    auto hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // A menu or accelerator command: not when its update handler
        // disables it.
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // Reports a disabled command as handled, so that it neither runs nor reaches the default
        // procedure.
        if (!state.m_bEnabled) return TRUE;
        // The high word is 0 from a menu but 1 from an accelerator; both must find the same
        // command entry.
        nCode = CN_COMMAND;
    } else {
        // Notifications are dropped while UpdateData runs on this window.
        if (qx::ThreadState().lockoutNotifyWindow == m_hWnd) return TRUE;
        // The control may handle its own notification (reflection).
        if (ReflectLastMsg(hWndCtrl)) return TRUE;
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The control's actual ID is preferred; the one in the header serves when the sender is no
    // longer a window or its ID is 0.
    UINT nID = ::IsWindow(hWndCtrl) ? (UINT)::GetDlgCtrlID(hWndCtrl) : (UINT)pNMHDR->idFrom;
    if (nID == 0) nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;
    if (qx::ThreadState().lockoutNotifyWindow == m_hWnd) return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The message goes in the high word and the low 16 bits of the code in the low word: NM_CLICK
    // (-2) gives 0x004EFFFE. This keeps notifications apart from commands with the same ID.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the child with a message its parent received. Adding WM_REFLECT_BASE keeps the reflected
// form apart from the same message sent to the child itself. The calls are qualified with CWnd::,
// so overrides of OnWndMsg and OnCmdMsg in derived classes are bypassed.
BOOL CWnd::ReflectChildNotify(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (uMsg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + uMsg, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The ID is 0 because a control handling its own notification does not need to tell
        // senders apart.
        if (CWnd::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = (NMHDR*)lParam;
        AFX_NOTIFY notify{pResult, pNMHDR};
        return CWnd::OnCmdMsg(0, MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC) {
            // The difference is the CTLCOLOR_* kind: for a static control 0x0138 - 0x0132 = 6,
            // CTLCOLOR_STATIC.
            AFX_CTLCOLOR ctl{m_hWnd, (HDC)wParam, uMsg - WM_CTLCOLORMSGBOX};
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

// Called while the parent handles the message to be reflected. A child without a permanent object
// has no map to ask, so the answer is FALSE and *pResult stays untouched.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    const MSG& m = qx::ThreadState().lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Offers the message to the target window first, then to each ancestor up to and including
// hWndStop, until one takes it. Windows without a permanent object are skipped; a thread message
// (null hwnd) is offered to none.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd))
            if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

// ---- destruction ------------------------------------------------------------------------

void CWnd::OnNcDestroy() {
    // The end of the main window ends the thread's message loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
    }
    // The default procedure needs m_hWnd and m_pfnSuper, which FinishNcDestroy clears; the object
    // may not exist after that call.
    Default();
    FinishNcDestroy();
}

void CWnd::FinishNcDestroy() {
    // Restoring needs the handle, so it comes before Detach. PostNcDestroy is last because it may
    // delete the object.
    RestoreProcedure(m_hWnd, m_pfnSuper);
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();
}

// ---- notifications that the parent reflects, and the other defaults -------------------------

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT lResult;
    // lResult is read only when the child handled the message; otherwise it was not set.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult)) return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For menu items hwndItem holds a menu handle, not a window, so there is no child to reflect
    // to.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
        // Unlike the draw structure, this one has no window handle, so the control is found by its
        // ID.
        HWND hWndChild = ::GetDlgItem(m_hWnd, nIDCtl);
        if (hWndChild && ReflectLastMsg(hWndChild)) return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    LRESULT lResult;
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult)) return (int)lResult;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem)) return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    auto* pWnd = reinterpret_cast<CWnd*>(pScrollBar);
    // A null pScrollBar means the window's own scroll bar moved, which leaves no child to ask.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd)) return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    auto* pWnd = reinterpret_cast<CWnd*>(pScrollBar);
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd)) return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    // Only for these two events is lParam the child's handle; for mouse buttons it holds
    // coordinates. The high word of message can carry the child's ID, hence LOWORD.
    if (LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) {
        if (ReflectLastMsg((HWND)lParam)) return;
    }
    Default();
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // While the program waits, the wait cursor shows everywhere in it.
    if (qx::WaitCursorCount() > 0 && nHitTest == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        // TRUE ends the cursor handling, so nothing replaces the wait cursor. Borders and captions
        // are not HTCLIENT and keep their sizing and arrow cursors.
        return TRUE;
    }
    (void)pWnd;
    (void)message;
    return (BOOL)Default();
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_COMPAREITEM()
ON_WM_DELETEITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PARENTNOTIFY()
ON_WM_SETCURSOR()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// ---- helpers of the entries -------------------------------------------------------------

namespace qx::afxmsg {
CWnd* WndFromHandle(HWND hWnd) {
    return CWnd::FromHandle(hWnd);
}
CDC* DCFromHandle(HDC hDC) {
    return CDC::FromHandle(hDC);
}
CPoint PointFromLParam(LPARAM lParam) {
    // The casts to short keep the sign, as positions left of or above the origin are negative:
    // 0xFFF6 becomes -10, not 65526.
    return CPoint((short)LOWORD(lParam), (short)HIWORD(lParam));
}
} // namespace qx::afxmsg

// ---- window classes -----------------------------------------------------------------------

namespace {
std::mutex g_classLock;
std::unordered_map<std::u16string, std::u16string>& ClassNames() {
    static auto* names = new std::unordered_map<std::u16string, std::u16string>;
    return *names;
}
} // namespace

// The static initializer runs once, even with several threads creating windows. The class uses
// DefWindowProcW; HookNewWindow puts AfxWndProc in front for each window that has an object.
void qx::RegisterAfxWndClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = AFX_WND;
        qx::ui::RegisterSystemClass(wc);
        return true;
    }();
    (void)registered;
}

// The name is built from the arguments, so equal arguments share one class: style 0xB (double
// clicks, redraw on both resizes) starts with "Afx:b:".
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    CString name;
    name.Format(u"Afx:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    std::u16string key(name.GetString());
    std::lock_guard<std::mutex> lock(g_classLock);
    auto it = ClassNames().find(key);
    if (it != ClassNames().end()) return it->second.c_str();
    // Elements of an unordered_map keep their address when it grows, and none is erased here, so
    // returned names stay valid for the life of the program.
    auto& stored = ClassNames()[key];
    stored = key;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = stored.c_str();
    qx::ui::RegisterSystemClass(wc);
    return stored.c_str();
}

void AFXAPI AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew) {
    if (!hWndCtrl) return;
    if (!lpszNew) lpszNew = u"";
    int nNewLen = 0;
    while (lpszNew[nNewLen])
        ++nNewLen;
    // Compare first: an edit control would otherwise send EN_CHANGE and
    // redraw for nothing.
    int len = ::GetWindowTextLengthW(hWndCtrl);
    if (len == nNewLen) {
        std::u16string old((size_t)len + 1, u'\0');
        int got = ::GetWindowTextW(hWndCtrl, old.data(), len + 1);
        // The copied length is checked too, since the text may have changed after its length was
        // asked. "abc" against "abd" passes both length tests and differs here, so the new text is
        // set.
        if (got == nNewLen && std::char_traits<char16_t>::compare(old.data(), lpszNew, (size_t)nNewLen) == 0)
            return;
    }
    ::SetWindowTextW(hWndCtrl, lpszNew);
}
