// CControlBar and CToolBar.
#include "mfc/bars_control.h"

#include "mfc/bars_dockbar.h"

#include "mfc/module_state.h"
#include "mfc/wnd_state.h"
#include "ui/res_api.h"

// The run-time class records let IsKindOf recognise a bar and place CToolBar under CControlBar and
// CWnd.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(nullptr), m_bAutoDelete(FALSE), m_cxLeftBorder(6),
      m_cxRightBorder(0), m_cyTopBorder(2), m_cyBottomBorder(2), m_nCount(0) {}

// The dock bar and the frame's list hold plain pointers to this bar, so both must drop it before
// it is gone. The window is destroyed here, while the members of CControlBar still exist for
// messages sent during destruction.
CControlBar::~CControlBar() {
    if (m_pDockBar) m_pDockBar->Remove(this);
    if (m_pDockSite) {
        if (POSITION pos = m_pDockSite->m_listControlBars.Find(this))
            m_pDockSite->m_listControlBars.RemoveAt(pos);
    }
    DestroyWindow();
}

// The bar's CBRS bits overlap with style bits of the common controls, so they must be taken out
// before a window style is built from the rest. WS_CHILD is added whether or not the caller gave
// it.
void CControlBar::SplitStyle(DWORD dwStyle, DWORD& windowStyle, DWORD& barStyle) {
    barStyle = dwStyle & CBRS_ALL;
    windowStyle = (dwStyle & ~(DWORD)CBRS_ALL) | WS_CHILD;
}

// Stores the bits without a new layout; OnSizeParent reads them the next time the parent arranges
// its bars.
void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

// Tests the bar's own WS_VISIBLE bit, so a bar in a hidden parent still counts as visible, unlike
// with ::IsWindowVisible.
BOOL CControlBar::IsVisible() const {
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    CFrameWnd* pFrame = GetParentFrame();
    return pFrame;
}

// Runs after the window's last message, so an auto-deleting bar can free itself here. Nothing may
// touch the object afterwards.
void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

namespace {
// While a button's prompt shows, this timer watches for the pointer leaving
// the bar, which sends the bar no message of its own.
constexpr UINT_PTR kFlyByLeaveTimer = 0xE001;
constexpr UINT kFlyByLeaveCheckMs = 200;
} // namespace

// Looks at messages before they are dispatched. A move finds the button and starts the timer; a
// timer tick asks whether the pointer is still there. Both end in one WM_SETMESSAGESTRING to the
// frame or owner, with the button's id or the idle message.
BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
    // Fly-by help: the prompt of the button under the mouse in the frame's
    // message line, the idle message again once the mouse has left the bar.
    const bool move = pMsg->message == WM_MOUSEMOVE;
    const bool leaveCheck = pMsg->message == WM_TIMER && pMsg->wParam == kFlyByLeaveTimer;
    if ((move || leaveCheck) && (m_dwStyle & CBRS_FLYBY) && pMsg->hwnd == m_hWnd) {
        // A bar of a frame (docked, or floating in its mini-frame) prompts in
        // the top-level frame's message line; a bar of a dialog asks its
        // owner (the dialog), also when a frame owns that dialog.
        CWnd* root = CWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT));
        CWnd* pFrame = root && root->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? GetTopLevelFrame() : nullptr;
        if (!pFrame) pFrame = GetOwner();
        if (!pFrame) pFrame = GetParent(); // a bar without an owner tells its parent
        // Zero stands for no button: the pointer is over a gap or a separator, or has left the
        // bar.
        UINT nID = 0;
        POINT cursor{};
        if (move) {
            POINT pt{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
            int index = (int)::SendMessageW(m_hWnd, TB_HITTEST, 0, (LPARAM)&pt);
            // TB_HITTEST answers with a negative number when the point is on a separator or on no
            // button.
            if (index >= 0) {
                TBBUTTON b{};
                if (::SendMessageW(m_hWnd, TB_GETBUTTON, (WPARAM)index, (LPARAM)&b) &&
                    !(b.fsStyle & TBSTYLE_SEP))
                    nID = (UINT)b.idCommand;
            }
        } else if (::GetCursorPos(&cursor) && ::WindowFromPoint(cursor) == m_hWnd) {
            return TRUE; // still on the bar: its next move says which button
        }
        // Setting a timer with the same window and id restarts it, so a move over a button puts
        // the next check off by another 200 ms. While the pointer rests on the bar the timer keeps
        // running; the first check that finds it gone stops the timer and restores the idle text.
        if (nID)
            ::SetTimer(m_hWnd, kFlyByLeaveTimer, kFlyByLeaveCheckMs, nullptr);
        else
            ::KillTimer(m_hWnd, kFlyByLeaveTimer);
        if (pFrame) pFrame->SendMessage(WM_SETMESSAGESTRING, nID ? nID : AFX_IDS_IDLEMESSAGE);
        // The timer is the bar's own and ends here, while a mouse move goes on to the base class
        // and the control.
        if (leaveCheck) return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// The size of a bar without content: 32767 stands for the whole side, which OnSizeParent cuts to
// the space available, and 0 for nothing needed. CToolBar overrides this with the extent of its
// buttons.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    size.cx = bStretch && bHorz ? 32767 : 0;
    size.cy = bStretch && !bHorz ? 32767 : 0;
    return size;
}

// Ignores the wanted length and reduces the mode to its stretch and orientation flags, so the
// result is a fixed layout.
CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

// Takes a strip for this bar off the rectangle shared through lParam, so bars asked earlier lie
// further out. In 800 by 600, a top bar 28 high gets rows 0 to 28 and leaves top at 28; a bottom
// bar 20 high then gets 580 to 600 and leaves bottom at 580.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD dwStyle = GetStyle();
    // A docked bar is placed by its side's dock bar.
    if (!(dwStyle & WS_VISIBLE) || (m_dwStyle & CBRS_FLOATING) || m_pDockBar) return 0;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (align == 0) return 0; // placed by its owner
    BOOL bHorz = (align & CBRS_ORIENT_HORZ) != 0;
    CRect rect(lpLayout->rect);
    CSize sizeAvail = rect.Size();
    CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    // Brings the 32767 of a stretched bar down to the real width or height, and keeps a bar from
    // taking more than is left.
    size.cx = std::min(size.cx, sizeAvail.cx);
    size.cy = std::min(size.cy, sizeAvail.cy);
    if (bHorz) {
        // Across the side the bars add up; along it the longest one counts.
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (align & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (align & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    // Without a position handle the pass just measures, and the rectangle and totals are still
    // updated. DeferWindowPos may return another handle, which the next bar must use, so it goes
    // back into the structure.
    if (lpLayout->hDWP)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                          rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// OnCommand and OnIdleUpdateCmdUI share this choice, so the window that receives a button's
// command is also the one asked whether the button is enabled.
CWnd* CControlBar::CommandOwner() const {
    CWnd* pTarget = GetOwner();
    if (!pTarget) pTarget = GetParentFrame();
    if (!pTarget) pTarget = GetParent();
    return pTarget;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The control's reflection and the bar's own handlers come first.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    // A control passes its window in lParam; a command from a menu or accelerator has 0 there and
    // is not sent on to the owner.
    if (lParam == 0) return FALSE;
    CWnd* pTarget = CommandOwner();
    return pTarget && pTarget->m_hWnd ? (BOOL)pTarget->SendMessage(WM_COMMAND, wParam, lParam) : FALSE;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // A hidden bar is skipped, so its buttons may be out of date until the first idle update after
    // it is shown.
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    // The owner's handlers (a dialog's or a frame's).
    CWnd* pTarget = CommandOwner();
    // The target is often a dialog: it travels as the CFrameWnd* of the
    // signature and is used as a CCmdTarget only, so it is not downcast.
    if (pTarget) OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(pTarget), (BOOL)wParam);
    return 0;
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) {
    CWnd::OnWindowPosChanging(lpWndPos);
}

// ---- CToolBar ---------------------------------------------------------------------------------

namespace {
// A button's state through the toolbar control.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        // Records for CCmdUI that the enabled state has been set during this update.
        m_bEnableChanged = TRUE;
        ::SendMessageW(m_pOther->m_hWnd, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    // Takes 0 for off, 1 for checked and 2 for undetermined. Both messages are sent whatever the
    // value, so going from 2 to 1 also clears the undetermined look.
    void SetCheck(int nCheck) override {
        ::SendMessageW(m_pOther->m_hWnd, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck == 1, 0));
        ::SendMessageW(m_pOther->m_hWnd, TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Handlers often set a menu item's text; a button's label is left alone.
    void SetText(LPCTSTR) override {}
};
} // namespace

// The defaults fit together as in LoadToolBar: a 16 by 15 picture plus 7 each way gives a 23 by 22
// button.
CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15) {}

CToolBar::~CToolBar() = default;

// The rectangle carries four border widths, not a position; CreateEx stores them again unchanged.
BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle,
                    CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    if (!pParentWnd) return FALSE;
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    DWORD windowStyle, barStyle;
    SplitStyle(dwStyle, windowStyle, barStyle);
    m_dwStyle = barStyle;
    if (nID == AFX_IDW_TOOLBAR) m_dwStyle |= CBRS_HIDE_INPLACE;
    // CBRS_TOOLTIPS is a bit of the bar that the control does not see, so it is translated into
    // the control's own style.
    if (barStyle & CBRS_TOOLTIPS) dwCtrlStyle |= TBSTYLE_TOOLTIPS;
    // These styles stop the common control from moving and sizing itself in its parent, which
    // would work against OnSizeParent.
    windowStyle |= dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEW, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Tells the control which TBBUTTON layout the program uses; it has to come before buttons or
    // bitmaps are added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetOwner(pParentWnd);
    // Reached after the window exists, so a failed creation leaves no entry in the frame's list.
    // The destructor takes the entry out through m_pDockSite.
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd)) {
        m_pDockSite = pFrame;
        pFrame->m_listControlBars.AddTail(this);
    }
    return TRUE;
}

// Needs the window. The picture size must be set before a bitmap is added, since the control cuts
// the bitmap by it; LoadToolBar keeps that order.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadBitmap(LPCTSTR lpszResourceName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    TBADDBITMAP tbab{hInst, (UINT_PTR)lpszResourceName};
    // The new bitmap replaces the pictures of an earlier one: the buttons
    // number their pictures from 0 again (a bar loaded anew, as the one
    // that takes the active view's buttons).
    if (HIMAGELIST previous = (HIMAGELIST)SendMessage(TB_GETIMAGELIST)) ImageList_Remove(previous, -1);
    // The bitmap holds one picture for each button that is not a separator, so SetButtons must
    // have filled m_nCount first. At least one picture is announced for a bar without buttons.
    int n = 0;
    for (int i = 0; i < (int)m_nCount; ++i)
        if (!(GetButton(i).fsStyle & TBSTYLE_SEP)) ++n;
    return SendMessage(TB_ADDBITMAP, (WPARAM)std::max(n, 1), (LPARAM)&tbab) != -1;
}

// Replaces the whole row of buttons. A count of zero or less leaves an empty bar and succeeds; if
// adding fails, m_nCount stays 0 to match the emptied control.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // Away with the old buttons.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    m_nCount = 0;
    if (nIDCount <= 0) return TRUE;
    std::vector<TBBUTTON> buttons((size_t)nIDCount);
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON& b = buttons[(size_t)i];
        b.fsState = TBSTATE_ENABLED;
        // A null array makes placeholders of the whole row, which SetButtonInfo can turn into
        // buttons later.
        if (!lpIDArray || lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            // For a separator the control reads iBitmap as a width in pixels.
            b.iBitmap = 8;
            b.idCommand = 0;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            // Separators use up no picture: for a button, a separator and a button, the pictures
            // are 0 and 1.
            b.iBitmap = iImage++;
            b.idCommand = (int)lpIDArray[i];
        }
    }
    if (!SendMessage(TB_ADDBUTTONSW, (WPARAM)nIDCount, (LPARAM)buttons.data())) return FALSE;
    m_nCount = (UINT)nIDCount;
    return TRUE;
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_TOOLBAR);
    const qx::ToolbarResource* res = qx::FindToolbarResource(hInst, lpszResourceName);
    if (!res) return FALSE;
    std::vector<UINT> ids(res->items.begin(), res->items.end());
    if (!SetButtons(ids.data(), (int)ids.size())) return FALSE;
    // Must follow SetButtons and precede LoadBitmap, which needs both the button count and the
    // picture size. The 7 pixels leave room for the button's edges.
    SetSizes(CSize(res->width + 7, res->height + 7), CSize(res->width, res->height));
    // The bitmap of the same name (a toolbar without one shows blank buttons).
    HINSTANCE hBitmapInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    if (::FindResourceW(hBitmapInst, lpszResourceName, RT_BITMAP)) LoadBitmap(lpszResourceName);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(HINSTANCE hInst, UINT nIDResource) {
    // A toolbar of another module: its resources for the time of the load.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(hInst);
    BOOL ok = LoadToolBar(nIDResource);
    // Restored after a failed load too, so later lookups use the previous module again.
    AfxSetResourceHandle(previous);
    return ok;
}

TBBUTTON CToolBar::GetButton(int nIndex) const {
    // Zeroed first, so an index the control refuses yields an empty button instead of stray
    // memory.
    TBBUTTON b{};
    ::SendMessageW(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&b);
    return b;
}

// Gives -1 when no button has the command.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    return (int)::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0);
}

UINT CToolBar::GetItemID(int nIndex) const {
    TBBUTTON b = GetButton(nIndex);
    // A separator can carry an id given through SetButtonInfo; it is still reported as
    // ID_SEPARATOR.
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : (UINT)b.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    // The control refuses a bad index or a hidden button, and the caller then gets an empty
    // rectangle.
    if (!::SendMessageW(m_hWnd, TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect)) ::SetRectEmpty(lpRect);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    TBBUTTON b = GetButton(nIndex);
    // Style in the low word, state in the high word: a check button (0x02) that is enabled (0x04)
    // gives 0x00040002. SetButtonStyle takes the same packing.
    return MAKELONG(b.fsStyle, b.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = (BYTE)LOWORD(nStyle);
    info.fsState = (BYTE)HIWORD(nStyle);
    // A caller passing just a style, such as TBSTYLE_CHECK, has 0 in the high word; keeping the
    // present state saves the button from being disabled by that.
    if (info.fsState == 0) info.fsState = GetButton(nIndex).fsState;
    ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, (WPARAM)nIndex, (LPARAM)&info);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    TBBUTTON b = GetButton(nIndex);
    nID = (UINT)b.idCommand;
    nStyle = MAKELONG(b.fsStyle, b.fsState);
    iImage = b.iBitmap;
}

// Applies the style from the low word and leaves the button's state as it is, so a state packed in
// the high word by GetButtonInfo has no effect here.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE;
    info.idCommand = (int)nID;
    info.fsStyle = (BYTE)LOWORD(nStyle);
    if (info.fsStyle & TBSTYLE_SEP) {
        // A separator's "image" is its width.
        info.dwMask |= TBIF_SIZE;
        info.cx = (WORD)iImage;
    } else {
        info.dwMask |= TBIF_IMAGE;
        info.iImage = iImage;
    }
    ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, (WPARAM)nIndex, (LPARAM)&info);
    RECT rc;
    GetItemRect(nIndex, &rc);
    // A new style or separator width can change the bar's length, so the frame is asked to arrange
    // its bars again later.
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->DelayRecalcLayout();
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText) {
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    // The structure also serves for reading text and so has a non-const pointer; setting does not
    // write through it.
    info.pszText = const_cast<LPWSTR>(lpszText);
    return ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, (WPARAM)nIndex, (LPARAM)&info) != 0;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Along: the buttons' extent (or the whole side); across: one button.
    int extent = 0, across = m_sizeButton.cy;
    int n = (int)::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        RECT rc;
        if (::SendMessageW(m_hWnd, TB_GETITEMRECT, (WPARAM)i, (LPARAM)&rc)) {
            // Item rectangles count from the bar's origin, so the largest far edge is the length.
            // With the last button ending at 200, a height of 22 and borders of 6, 2, 0 and 2, an
            // unstretched horizontal bar is 206 by 26.
            extent = std::max(extent, (int)(bHorz ? rc.right : rc.bottom));
            across = std::max(across, (int)(bHorz ? rc.bottom - rc.top : rc.right - rc.left));
        }
    }
    int borderAlong = bHorz ? m_cxLeftBorder + m_cxRightBorder : m_cyTopBorder + m_cyBottomBorder;
    int borderAcross = bHorz ? m_cyTopBorder + m_cyBottomBorder : m_cxLeftBorder + m_cxRightBorder;
    CSize size;
    if (bHorz) {
        size.cx = bStretch ? 32767 : extent + borderAlong;
        size.cy = across + borderAcross;
    } else {
        size.cx = across + borderAcross;
        size.cy = bStretch ? 32767 : extent + borderAlong;
    }
    return size;
}

// Walks the buttons and lets the target's update handlers act on them through CToolCmdUI. The
// target may be a dialog, so no CFrameWnd member may be used on it here.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        TBBUTTON b = GetButton((int)state.m_nIndex);
        if (b.fsStyle & TBSTYLE_SEP) continue;
        // The test below skips ids from 0xE800 to 0xEFFF, except the 32 that start at
        // ID_VIEW_TOOLBAR, so buttons that show or hide bars are still updated.
        state.m_nID = (UINT)b.idCommand;
        // Ids of the frame's own range (bars, panes) are left alone.
        if (state.m_nID >= 0xE800 && state.m_nID < 0xF000 &&
            !(state.m_nID >= ID_VIEW_TOOLBAR && state.m_nID < ID_VIEW_TOOLBAR + 32))
            continue;
        state.DoUpdate(reinterpret_cast<CCmdTarget*>(pTarget), bDisableIfNoHndler);
    }
    // Controls in the bar follow their own update handlers.
    UpdateDialogControls(reinterpret_cast<CCmdTarget*>(pTarget), bDisableIfNoHndler);
}
