// CWnd's member forms of the window calls.
#include "mfc/gdiobj.h"
#include "mfc/thread.h"
#include "mfc/winapp.h"
#include "mfc/wnd.h"
#include "mfc/wnd_state.h"

#include "ui/dlg_internal.h"
#include "win/system.h"

#include <string>
#include <vector>

// ---- messages -----------------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Runs the target's window procedure before returning, so the result is the handler's answer;
    // PostMessage below only queues the message.
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

// Returns once the message is queued, so a pointer passed in wParam or lParam must still be valid
// when the message is handled later.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// For a window of the calling thread this acts like SendMessage; for a window of another thread it
// returns without waiting for the handler.
BOOL CWnd::SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendNotifyMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) const {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Walks the direct children in Z order from the top and recurses when bDeep is set, so a child
// gets the message before its own children do.
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // With bOnlyPerm the message goes straight to the C++ object through AfxCallWndProc, and a
        // child with no permanent CWnd is passed over. Its children are still visited when bDeep
        // is set, as the recursion below does not depend on this test.
        if (bOnlyPerm) {
            if (CWnd* pWnd = FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessageW(hWndChild, message, wParam, lParam);
        }
        // The handler may have destroyed the child, so the handle is checked again before its
        // children are walked.
        if (bDeep && ::IsWindow(hWndChild) && ::GetTopWindow(hWndChild))
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// A missing control gives 0, the same value a control may answer itself, so a caller cannot tell
// the two apart. The dialog-item helpers further down rely on this to pass quietly over absent
// IDs.
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    HWND hWndCtrl = ::GetDlgItem(m_hWnd, nID);
    return hWndCtrl ? ::SendMessageW(hWndCtrl, message, wParam, lParam) : 0;
}

// ---- styles --------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const {
    return (DWORD)::GetWindowLongW(m_hWnd, GWL_STYLE);
}

DWORD CWnd::GetExStyle() const {
    return (DWORD)::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
}

namespace {
// Shared by the normal and extended style forms; index picks which long is changed. Returns TRUE
// only when the bits really differ, so a caller can tell whether anything was written.
BOOL ModifyLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = (DWORD)::GetWindowLongW(hWnd, index);
    // Removal comes first, so a bit named in both masks ends up set. With style 0x5, dwRemove 0x1
    // and dwAdd 0x2, the result is 0x4 | 0x2 = 0x6.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) return FALSE;
    ::SetWindowLongW(hWnd, index, (LONG)newStyle);
    // Windows caches frame metrics, so a change to border or caption styles shows only after
    // SetWindowPos with SWP_FRAMECHANGED in nFlags. The fixed flags keep size, position, Z order
    // and activation as they were; with nFlags 0 the call is left out.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
} // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// ---- the tree -------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const {
    // The system call answers with the parent for a child window and with the owner for an owned
    // popup. The loops below that climb through GetParent therefore cross from a popup to its
    // owner.
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, qx::SafeHwnd(pWndNewParent)));
}
// Reads the owner link, which is separate from the parent link: a WS_CHILD window has a parent but
// no owner.
CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}
void CWnd::SetOwner(CWnd* pOwnerWnd) {
    ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)qx::SafeHwnd(pOwnerWnd));
}

// Climbs only while the window has WS_CHILD, so it stops at the first window that is not a child
// and does not go on to that window's owner, as GetTopLevelParent does.
CWnd* CWnd::GetParentOwner() const {
    HWND hWnd = m_hWnd;
    while (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) {
        HWND parent = ::GetParent(hWnd);
        if (!parent) break;
        hWnd = parent;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetTopLevelParent() const {
    if (!m_hWnd) return nullptr;
    HWND hWnd = m_hWnd;
    for (HWND next; (next = ::GetParent(hWnd)) != nullptr;)
        hWnd = next;
    // GetParent gives the owner of a popup, so the top is the root owner.
    return FromHandle(hWnd);
}

// Follows owner links alone. A window without an owner ends the loop at once and is itself the
// result.
CWnd* CWnd::GetTopLevelOwner() const {
    if (!m_hWnd) return nullptr;
    HWND hWnd = m_hWnd;
    for (HWND next; (next = ::GetWindow(hWnd, GW_OWNER)) != nullptr;)
        hWnd = next;
    return FromHandle(hWnd);
}

namespace {
bool IsFrame(CWnd* pWnd) {
    // The class is looked up by name, so this code needs no definition of CFrameWnd. A failed
    // lookup is not kept: the pointer stays null and the next call tries again, and until it
    // succeeds no window counts as a frame.
    static CRuntimeClass* frameClass = nullptr;
    if (!frameClass) frameClass = CRuntimeClass::FromName("CFrameWnd");
    return frameClass && pWnd && pWnd->IsKindOf(frameClass);
}
} // namespace

CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) return nullptr;
    // The search starts at the parent, so a frame never returns itself. GetTopLevelFrame depends
    // on this to move upwards on each turn of its loop.
    for (CWnd* pWnd = GetParent(); pWnd; pWnd = pWnd->GetParent())
        if (IsFrame(pWnd)) return reinterpret_cast<CFrameWnd*>(pWnd);
    // Reached when the chain of parents and owners ends without a frame; a window with no handle
    // gets the same null answer above.
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (!m_hWnd) return nullptr;
    // If this window is a frame, the climb begins here, so a frame with no frame above it is its
    // own top-level frame. The casts are reinterpret_cast, so they make no pointer adjustment and
    // rely on the CWnd part lying at the start of a CFrameWnd.
    CWnd* pFrame = IsFrame(const_cast<CWnd*>(this)) ? const_cast<CWnd*>(this)
                                                    : reinterpret_cast<CWnd*>(GetParentFrame());
    while (pFrame) {
        CWnd* pNext = reinterpret_cast<CWnd*>(pFrame->GetParentFrame());
        if (!pNext) break;
        pFrame = pNext;
    }
    return reinterpret_cast<CFrameWnd*>(pFrame);
}

namespace {
// Whether owner is window or one of the windows up its owner chain.
bool OwnsOrIs(HWND owner, HWND window) {
    // A null owner gives false even if window is null too, so two missing windows never count as a
    // match.
    return owner && (window == owner || qx::ui::IsOwnedBy(window, owner));
}
} // namespace

// Picks the window that should own a new dialog or message box: the given parent, or else the main
// window, raised to its top level and then replaced by this thread's active window where that one
// belongs to it.
CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND hWnd = qx::SafeHwnd(pParent);
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = qx::SafeHwnd(pMain);
    }
    // The top-level window of the owner.
    while (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    // Stored before the active window is considered, so *pWndTop can differ from the returned
    // window. If a dialog owned by the main frame is active, the caller gets the dialog as the
    // result and the frame in *pWndTop.
    HWND hWndTop = hWnd;
    if (pWndTop) *pWndTop = hWndTop;
    // An active popup of this thread (a modal dialog, a tool window's dialog
    // or the tool window itself) owns it rather than the window behind it.
    HWND active = ::GetActiveWindow();
    // An active window from another thread is not taken. Within this thread it must be the chosen
    // window or be owned by it, unless no window was found at all, in which case any active one
    // will do.
    if (active && ::GetWindowThreadProcessId(active, nullptr) == ::GetCurrentThreadId() &&
        (hWnd == nullptr || OwnsOrIs(hWnd, active)))
        hWnd = active;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Returns the previous ID, as SetWindowLongW hands back the old value.
int CWnd::SetDlgCtrlID(int nID) {
    return (int)::SetWindowLongW(m_hWnd, GWL_ID, nID);
}

// Searches one level completely before going deeper, so a direct child wins over a nested window
// with the same ID. Where several siblings share the ID, the topmost in Z order is tried first.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == nID) {
            // With bOnlyPerm, a matching window that has no permanent CWnd does not end the
            // search; it goes on to the other siblings and then to their descendants.
            CWnd* p = bOnlyPerm ? FromHandlePermanent(h) : FromHandle(h);
            if (p) return p;
        }
    }
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // A stack CWnd borrows the handle just so the method can call itself on that child. The
        // handle is cleared straight after the call, before the result is tested, so that the
        // destructor does not see a window this object does not own.
        CWnd child(h);
        CWnd* p = child.GetDescendantWindow(nID, bOnlyPerm);
        child.m_hWnd = nullptr;
        if (p) return p;
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}
CWnd* CWnd::GetNextWindow(UINT nFlag) const {
    return FromHandle(::GetWindow(m_hWnd, nFlag));
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return ::IsChild(m_hWnd, qx::SafeHwnd(pWnd));
}
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT nFlags) const {
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
}
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}
CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
    return FromHandle(::FindWindowW(lpszClassName, lpszWindowName));
}
CWnd* PASCAL CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

// ---- state ---------------------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) {
    // Returns whether the window was visible before the call, not whether the call worked.
    return ::ShowWindow(m_hWnd, nCmdShow);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL bEnable) {
    // Returns nonzero if the window was disabled before the call, so a caller can use it to
    // restore the earlier state.
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
CWnd* CWnd::SetFocus() {
    // The result is the window that had the focus before, which a caller can keep in order to give
    // the focus back.
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* PASCAL CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* PASCAL CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* PASCAL CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* PASCAL CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
BOOL CWnd::FlashWindow(BOOL bInvert) {
    return ::FlashWindow(m_hWnd, bInvert);
}

// ---- text and font -------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowTextW(m_hWnd, lpszString);
}
int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    int len = ::GetWindowTextLengthW(m_hWnd);
    // One extra element leaves room for the terminating null, which the reported length does not
    // count. Empty text therefore still gets a buffer of one element.
    std::u16string buf((size_t)len + 1, u'\0');
    int got = ::GetWindowTextW(m_hWnd, buf.data(), len + 1);
    // Uses the count really copied, as GetWindowTextLengthW may report more than the text needs. A
    // result of 0 or less gives an empty string.
    rString = CString(buf.data(), got > 0 ? got : 0);
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    // The window uses the font without taking ownership of it, so the font must outlive its use
    // there.
    SendMessage(WM_SETFONT, (WPARAM)qx::SafeHandle(pFont), bRedraw);
}
CFont* CWnd::GetFont() const {
    // A control that draws with the system font answers WM_GETFONT with 0, so the handle passed on
    // can be null.
    return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT));
}
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    // Returns the icon that was set before for the same size, which lets the caller release or
    // restore it.
    return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return (HICON)SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL);
}

// ---- size and position --------------------------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    // Turns edges into a size: {10, 20, 110, 70} becomes position 10, 20 with width 100 and height
    // 50.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, qx::SafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
// Treats the RECT as two adjacent POINTs, left/top and right/bottom, and converts each corner by
// itself. ScreenToClient does the same in the other direction.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)&lpRect->left);
    ::ClientToScreen(m_hWnd, (LPPOINT)&lpRect->right);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)&lpRect->left);
    ::ScreenToClient(m_hWnd, (LPPOINT)&lpRect->right);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, qx::SafeHwnd(pwndTo), lpPoint, nCount);
}
// A RECT has the layout of two POINTs, hence the count of 2.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, qx::SafeHwnd(pwndTo), (LPPOINT)lpRect, 2);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

// Centres the window in one of two ways: one that is not a child is placed in screen coordinates,
// a child in its parent's client coordinates. The size is left unchanged in both.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = qx::SafeHwnd(pAlternateOwner);
    if (!pAlternateOwner) {
        // Without an alternate, a child is centred on its parent and any other window on its
        // owner, which may be null.
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter) {
            // The owner may name another window to centre on.
            if (HWND alt = (HWND)::SendMessageW(hWndCenter, WM_QUERYCENTERWND, 0, 0)) hWndCenter = alt;
        }
    }
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    // SWP_NOSIZE makes the system ignore the -1, -1 size passed here and in the call at the end.
    if (!(dwStyle & WS_CHILD)) {
        // As a dialog is placed: over the owner's client area when it is
        // shown and not minimised, kept within the work area.
        const POINT at = qx::ui::CentredOver(hWndCenter, rcDlg.Width(), rcDlg.Height());
        ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // SetWindowPos takes a child's position in the parent's client coordinates, so the centring
    // rectangle is mapped into that space before the arithmetic.
    HWND hWndParent = ::GetParent(m_hWnd);
    CRect rcArea, rcCenter;
    ::GetClientRect(hWndParent, &rcArea);
    // Still null here when the alternate was given but has no window; the parent then takes its
    // place.
    if (!hWndCenter) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
    // With a centring area from 0 to 400 and a window 100 wide, xLeft is 200 - 50 = 150.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // Keep it inside the parent.
    if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
    // The left and top limits are applied last, so they win when the window is larger than the
    // parent. For a width of 500 in a parent of 400, xLeft goes from -50 to -100 and then to 0,
    // which keeps the upper left corner in view.
    if (xLeft < rcArea.left) xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top) yTop = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- painting ---------------------------------------------------------------------------------

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) {
    // Must be paired with EndPaint using the same PAINTSTRUCT, which holds what the system needs
    // to finish the paint.
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) {
    ::EndPaint(m_hWnd, lpPaint);
}
// A DC obtained here, from GetWindowDC or from GetDCEx is to be given back with ReleaseDC on the
// same window.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
    return CDC::FromHandle(::GetDCEx(m_hWnd, (HRGN)qx::SafeHandle(prgnClip), flags));
}
int CWnd::ReleaseDC(CDC* pDC) {
    return ::ReleaseDC(m_hWnd, qx::SafeHdc(pDC));
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
void CWnd::SetRedraw(BOOL bRedraw) {
    // Turning redraw back on does not by itself repaint what changed in the meantime; the caller
    // normally invalidates the window afterwards.
    SendMessage(WM_SETREDRAW, bRedraw);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}
// Fills the caller's existing region with the bounding rectangle of the update area, so it may
// cover more than the parts that really need painting. The result is therefore NULLREGION or
// SIMPLEREGION and never COMPLEXREGION; ERROR means there was no region object to fill.
int CWnd::GetUpdateRgn(CRgn* pRgn, BOOL bErase) {
    if (!pRgn || !pRgn->m_hObject) return ERROR;
    RECT r{};
    if (!::GetUpdateRect(m_hWnd, &r, bErase)) {
        // With nothing to update, the region is emptied so that its former contents do not remain.
        pRgn->SetRectRgn(0, 0, 0, 0);
        return NULLREGION;
    }
    pRgn->SetRectRgn(&r);
    return SIMPLEREGION;
}
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
    // A null region stands for the whole client area.
    if (!pRgn) {
        ::InvalidateRect(m_hWnd, nullptr, bErase);
        return;
    }
    // The region is broken into rectangles that are invalidated one by one; their update areas add
    // up to the region. If the rectangles cannot be obtained, nothing is invalidated.
    std::vector<RECT> rects;
    if (qx::gdi::GetRegionRects((HRGN)qx::SafeHandle(pRgn), rects))
        for (const RECT& r : rects)
            ::InvalidateRect(m_hWnd, &r, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::ValidateRgn(CRgn* pRgn) {
    // As in InvalidateRgn, null means the whole client area, and a region is handled rectangle by
    // rectangle.
    if (!pRgn) {
        ::ValidateRect(m_hWnd, nullptr);
        return;
    }
    std::vector<RECT> rects;
    if (qx::gdi::GetRegionRects((HRGN)qx::SafeHandle(pRgn), rects))
        for (const RECT& r : rects)
            ::ValidateRect(m_hWnd, &r);
}
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)qx::SafeHandle(prgnUpdate), flags);
}

// ---- scrolling ---------------------------------------------------------------------------------

int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    if (!lpScrollInfo) return FALSE;
    // The caller need not fill in cbSize, but its structure is written to. fMask stays the
    // caller's and decides which fields take effect.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!lpScrollInfo) return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // Both cbSize and fMask are overwritten, so the fields wanted are chosen through nMask alone.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
// Gives the highest position the thumb can reach, which lies below nMax once a page size is set.
int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO info{};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE)) return 0;
    int limit = info.nMax;
    // The last page must end on nMax: with a range of 0 to 99 and a page of 10, the limit is 99 -
    // 9 = 90.
    if (info.nPage > 0) limit -= (int)info.nPage - 1;
    // A page larger than the range would give a limit below the minimum. With 0 to 99 and a page
    // of 200, 99 - 199 = -100 is raised to 0.
    return limit < info.nMin ? info.nMin : limit;
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, (int)nBar, bShow);
}
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
    return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags);
}
// Shows or hides the bar; it does not grey its arrows, which is what EnableScrollBar is for.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}
// Answers null for every bar, so a caller has to go through the window's own scroll functions.
CScrollBar* CWnd::GetScrollBarCtrl(int) const {
    return nullptr;
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
    return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip, (HRGN)qx::SafeHandle(prgnUpdate),
                            lpRectUpdate, flags);
}

// ---- dialog items (by messages to the controls) ----------------------------------------------------

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return (UINT)SendDlgItemMessage(nIDButton, BM_GETCHECK);
}

// Sends a state to each ID in the inclusive range, so the group needs consecutive IDs. For 101 to
// 103 with 102 chosen, 101 and 103 are cleared and 102 is set; a chosen ID outside the range
// clears them all.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // Any nonzero state counts, and the lowest such ID is returned. Absent controls answer 0 and
    // are skipped; a result of 0 means none was checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id)) return id;
    return 0;
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h) {
        // Leaves an empty string for a missing control, so the caller never reads an unset buffer;
        // the guard allows for a null or zero-length one.
        if (lpStr && nMaxCount > 0) lpStr[0] = 0;
        return 0;
    }
    return ::GetWindowTextW(h, lpStr, nMaxCount);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control leaves no earlier text in the caller's string.
    rString.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h) return 0;
    // A temporary CWnd gives access to the CString form of GetWindowText. Its handle is cleared
    // afterwards because the control does not belong to it.
    CWnd item(h);
    item.GetWindowText(rString);
    item.m_hWnd = nullptr;
    return rString.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (HWND h = ::GetDlgItem(m_hWnd, nID)) ::SetWindowTextW(h, lpszString);
}

// Parses the control's text as a decimal number, allowing blanks around it. On any failure it
// returns 0, so lpTrans is the one way to tell a real 0 from bad input.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    // Set to FALSE at the start so that every early return reports failure; only the two
    // successful exits set it to TRUE.
    if (lpTrans) *lpTrans = FALSE;
    CString text;
    if (!::GetDlgItem(m_hWnd, nID)) return 0;
    GetDlgItemText(nID, text);
    const WCHAR* p = text.GetString();
    while (*p == u' ' || *p == u'\t')
        ++p;
    bool negative = false;
    // A minus sign is accepted only for signed reads. In an unsigned read it is left in place and
    // fails the digit test below, and so does empty text.
    if (bSigned && *p == u'-') {
        negative = true;
        ++p;
    }
    if (*p < u'0' || *p > u'9') return 0;
    unsigned long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + (unsigned)(*p - u'0');
        // Checking after each digit stops a long run of digits before the 64-bit value can wrap.
        // 4294967295 passes and 4294967296 fails.
        if (value > 0xFFFFFFFFull) return 0;
    }
    while (*p == u' ' || *p == u'\t')
        ++p;
    // Anything but blanks after the digits rejects the whole text, so "12 " gives 12 but "12a"
    // fails.
    if (*p) return 0;
    if (bSigned) {
        // The negative range reaches one further than the positive: -2147483648 is accepted and
        // 2147483648 is not.
        if ((!negative && value > 0x7FFFFFFFull) || (negative && value > 0x80000000ull)) return 0;
        if (lpTrans) *lpTrans = TRUE;
        // The negation is done in 64 bits, where 2147483648 has a negative counterpart. The caller
        // casts the result back to int: "-5" returns 0xFFFFFFFB.
        return negative ? (UINT)(-(long long)value) : (UINT)value;
    }
    if (lpTrans) *lpTrans = TRUE;
    return (UINT)value;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString text;
    // The same bits read differently by sign: 0xFFFFFFFF is written as -1 when bSigned is set and
    // as 4294967295 otherwise.
    if (bSigned)
        text.Format(u"%d", (int)nValue);
    else
        text.Format(u"%u", nValue);
    SetDlgItemText(nID, text);
}

// ---- timers and miscellany ---------------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                        void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    // With a null lpfnTimer the system posts WM_TIMER to this window; otherwise the callback is
    // called for it.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}
void CWnd::DragAcceptFiles(BOOL bAccept) {
    // What the shell's DragAcceptFiles does: the style that lets the display
    // deliver WM_DROPFILES.
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

// ---- data exchange ---------------------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

// Gives each direct child a chance to have its state updated, in the order reflected handler, this
// window's handlers, then DoUpdate on pTarget. The first two end the work for that child when they
// handle it. One CCmdUI serves the whole loop, with its ID and control set anew each time.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        CWnd* pWnd = FromHandlePermanent(hWndChild);
        // A child without a permanent CWnd is presented through wndTemp, which is pointed at each
        // child in turn. A handler must not keep m_pOther, as the same object stands for the next
        // child later on.
        wndTemp.m_hWnd = hWndChild;
        state.m_pOther = pWnd ? pWnd : &wndTemp;
        // The control's own update handler (reflected) comes first.
        if (pWnd && pWnd->CWnd::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
            continue;
        // Then this window's handlers.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        // Only push buttons are disabled for lack of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        // Works on a copy, so an exception made for one control does not carry over to the next.
        if (bDisableTemp) {
            if ((::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0)
                bDisableTemp = FALSE;
            else {
                // The low four bits of a button's style hold its type. Automatic check boxes,
                // three-state boxes, radio buttons and group boxes are exempted, since they often
                // have no command handler and would otherwise be greyed.
                UINT nStyle = (UINT)(::GetWindowLongW(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE ||
                    nStyle == (UINT)BS_GROUPBOX || nStyle == (UINT)BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
    // wndTemp never owned the children it stood for, so its handle is cleared before it is
    // destroyed.
    wndTemp.m_hWnd = nullptr;
}

// ---- default handlers ---------------------------------------------------------------------------------

#define QX_DEFAULT_V(sig, name)                                                                              \
    void CWnd::name sig {                                                                                    \
        Default();                                                                                           \
    }
// The form for handlers with a result: what Default() returns is cast to the handler's own type.
#define QX_DEFAULT_R(type, sig, name)                                                                        \
    type CWnd::name sig {                                                                                    \
        return (type)Default();                                                                              \
    }

// Each line defines a base handler that just calls Default(). The parameters are unnamed and not
// passed on, so an override that calls the base with altered arguments does not hand those values
// to Default().
QX_DEFAULT_V((UINT, CWnd*, BOOL), OnActivate)
QX_DEFAULT_V((BOOL, DWORD), OnActivateApp)
QX_DEFAULT_V((), OnCancelMode)
QX_DEFAULT_V((CWnd*), OnCaptureChanged)
QX_DEFAULT_V((UINT, UINT, UINT), OnChar)
QX_DEFAULT_V((), OnChildActivate)
QX_DEFAULT_V((), OnClose)
QX_DEFAULT_V((CWnd*, CPoint), OnContextMenu)
QX_DEFAULT_R(BOOL, (CWnd*, COPYDATASTRUCT*), OnCopyData)
QX_DEFAULT_R(int, (LPCREATESTRUCT), OnCreate)
QX_DEFAULT_V((UINT, UINT, UINT), OnDeadChar)
QX_DEFAULT_V((), OnDestroy)
QX_DEFAULT_R(BOOL, (UINT, DWORD_PTR), OnDeviceChange)
QX_DEFAULT_V((HDROP), OnDropFiles)
QX_DEFAULT_V((BOOL), OnEnable)
QX_DEFAULT_V((BOOL), OnEndSession)
QX_DEFAULT_V((UINT, CWnd*), OnEnterIdle)
QX_DEFAULT_R(BOOL, (CDC*), OnEraseBkgnd)
QX_DEFAULT_R(UINT, (), OnGetDlgCode)
QX_DEFAULT_V((MINMAXINFO*), OnGetMinMaxInfo)
QX_DEFAULT_R(BOOL, (HELPINFO*), OnHelpInfo)
QX_DEFAULT_V((CMenu*), OnInitMenu)
QX_DEFAULT_V((CMenu*, UINT, BOOL), OnInitMenuPopup)
QX_DEFAULT_V((UINT, UINT, UINT), OnKeyDown)
QX_DEFAULT_V((UINT, UINT, UINT), OnKeyUp)
QX_DEFAULT_V((CWnd*), OnKillFocus)
QX_DEFAULT_V((UINT, CPoint), OnLButtonDblClk)
QX_DEFAULT_V((UINT, CPoint), OnLButtonDown)
QX_DEFAULT_V((UINT, CPoint), OnLButtonUp)
QX_DEFAULT_V((UINT, CPoint), OnMButtonDblClk)
QX_DEFAULT_V((UINT, CPoint), OnMButtonDown)
QX_DEFAULT_V((UINT, CPoint), OnMButtonUp)
QX_DEFAULT_V((UINT, UINT, HMENU), OnMenuSelect)
QX_DEFAULT_R(int, (CWnd*, UINT, UINT), OnMouseActivate)
QX_DEFAULT_V((UINT, CPoint), OnMouseHover)
QX_DEFAULT_V((UINT, short, CPoint), OnMouseHWheel)
QX_DEFAULT_V((), OnMouseLeave)
QX_DEFAULT_V((UINT, CPoint), OnMouseMove)
QX_DEFAULT_R(BOOL, (UINT, short, CPoint), OnMouseWheel)
QX_DEFAULT_V((int, int), OnMove)
QX_DEFAULT_V((UINT, LPRECT), OnMoving)
QX_DEFAULT_R(BOOL, (BOOL), OnNcActivate)
QX_DEFAULT_V((BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
QX_DEFAULT_R(BOOL, (LPCREATESTRUCT), OnNcCreate)
QX_DEFAULT_R(LRESULT, (CPoint), OnNcHitTest)
QX_DEFAULT_V((UINT, CPoint), OnNcLButtonDblClk)
QX_DEFAULT_V((UINT, CPoint), OnNcLButtonDown)
QX_DEFAULT_V((UINT, CPoint), OnNcLButtonUp)
QX_DEFAULT_V((UINT, CPoint), OnNcMouseMove)
QX_DEFAULT_V((), OnNcPaint)
QX_DEFAULT_V((UINT, CPoint), OnNcRButtonDown)
QX_DEFAULT_V((UINT, CPoint), OnNcRButtonUp)
QX_DEFAULT_V((), OnPaint)
QX_DEFAULT_R(HCURSOR, (), OnQueryDragIcon)
QX_DEFAULT_R(BOOL, (), OnQueryEndSession)
#undef QX_DEFAULT_R
QX_DEFAULT_V((UINT, CPoint), OnRButtonDblClk)
QX_DEFAULT_V((UINT, CPoint), OnRButtonDown)
QX_DEFAULT_V((UINT, CPoint), OnRButtonUp)
QX_DEFAULT_V((CWnd*), OnSetFocus)
QX_DEFAULT_V((UINT, LPCTSTR), OnSettingChange)
QX_DEFAULT_V((BOOL, UINT), OnShowWindow)
QX_DEFAULT_V((UINT, int, int), OnSize)
QX_DEFAULT_V((UINT, LPRECT), OnSizing)
QX_DEFAULT_V((int, LPSTYLESTRUCT), OnStyleChanged)
QX_DEFAULT_V((int, LPSTYLESTRUCT), OnStyleChanging)
QX_DEFAULT_V((UINT, UINT, UINT), OnSysChar)
QX_DEFAULT_V((), OnSysColorChange)
QX_DEFAULT_V((UINT, LPARAM), OnSysCommand)
QX_DEFAULT_V((UINT, UINT, UINT), OnSysKeyDown)
QX_DEFAULT_V((UINT, UINT, UINT), OnSysKeyUp)
QX_DEFAULT_V((UINT_PTR), OnTimer)
QX_DEFAULT_V((WINDOWPOS*), OnWindowPosChanged)
QX_DEFAULT_V((WINDOWPOS*), OnWindowPosChanging)
#undef QX_DEFAULT_V

// ---- dialogs and message boxes ---------------------------------------------------------------

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // The application's name stands in for a missing caption. The empty string after it matters
    // because MessageBoxW would title the box "Error" if it were given null.
    if (!lpszCaption) lpszCaption = AfxGetAppName();
    return ::MessageBoxW(GetSafeHwnd(), lpszText, lpszCaption ? lpszCaption : u"", nType);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg) {
    return ::IsDialogMessageW(m_hWnd, lpMsg);
}

// Offers only keyboard and mouse messages to the dialog keyboard handling. Others return FALSE, so
// the caller dispatches them as usual; TRUE means the message was already processed and must not
// be dispatched again.
BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return IsDialogMessage(lpMsg);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, qx::SafeHwnd(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, qx::SafeHwnd(pWndCtl), bPrevious));
}
