// CButtonST: drawing, hover tracking, check-box mode and the tooltip.
#include "kits/btnst.h"

#include "mfc/gdiobj.h"
#include "mfc/module_state.h"
#include "mfc/wnd_msgmap.h"
#include "ui/commctrl_views.h"

// BN_CLICKED is reflected to the button first, so a check box has already toggled when its parent
// hears of the click. The two check messages are answered here because an owner-drawn button keeps
// no check state of its own.
BEGIN_MESSAGE_MAP(CButtonST, CButton)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_MESSAGE(BM_GETCHECK, OnGetCheck)
ON_MESSAGE(BM_SETCHECK, OnSetCheck)
END_MESSAGE_MAP()

CButtonST::CButtonST() {
    SetDefaultColors(FALSE);
}

CButtonST::~CButtonST() {
    FreeIcons();
}

// Destroys the icons only when SetIcon loaded them from resources; handles passed in by a caller
// stay the caller's. With a single icon both members hold the same handle, so the comparison keeps
// it from being destroyed twice.
void CButtonST::FreeIcons() {
    if (m_bOwnIcons) {
        if (m_hIconOut && m_hIconOut != m_hIconIn) ::DestroyIcon(m_hIconOut);
        if (m_hIconIn) ::DestroyIcon(m_hIconIn);
    }
    m_hIconIn = m_hIconOut = nullptr;
    m_bOwnIcons = false;
}

// Lets the setters work before the window exists: the value is stored and the repaint skipped.
DWORD CButtonST::Repaint(BOOL bRepaint) {
    if (bRepaint && m_hWnd) Invalidate();
    return BTNST_OK;
}

void CButtonST::PreSubclassWindow() {
    // The type bits must be read before BS_OWNERDRAW replaces them. From here on only these two
    // flags remember that the template asked for a check box or a default button.
    UINT style = GetButtonStyle();
    UINT type = style & BS_TYPEMASK;
    m_bIsCheckBox = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
    m_bIsDefault = type == BS_DEFPUSHBUTTON;
    SetButtonStyle((style & ~BS_TYPEMASK) | BS_OWNERDRAW, FALSE);
    CButton::PreSubclassWindow();
}

// Zero sizes without LR_DEFAULTSIZE load the icon at its own resource size. It is not loaded as
// shared, so whoever receives it must destroy it.
static HICON LoadIconRes(int id) {
    LPCTSTR name = MAKEINTRESOURCE(id);
    return (HICON)::LoadImageW(AfxFindResourceHandle(name, RT_GROUP_ICON), name, IMAGE_ICON, 0, 0, 0);
}

DWORD CButtonST::SetIcon(int nIconIn, int nIconOut) {
    HICON in = LoadIconRes(nIconIn);
    HICON out = nIconOut ? LoadIconRes(nIconOut) : nullptr;
    // If either icon fails to load, the one that did load is released and the button keeps its
    // present icons.
    if (!in || (nIconOut && !out)) {
        if (in) ::DestroyIcon(in);
        if (out) ::DestroyIcon(out);
        return BTNST_INVALIDRESOURCE;
    }
    DWORD r = SetIcon(in, out);
    // Set only after the handle overload has run, because that call goes through FreeIcons, which
    // clears the flag.
    m_bOwnIcons = true;
    return r;
}

DWORD CButtonST::SetIcon(HICON hIconIn, HICON hIconOut) {
    FreeIcons();
    m_hIconIn = hIconIn;
    m_hIconOut = hIconOut ? hIconOut : hIconIn;
    m_cxIcon = m_cyIcon = 0;
    ICONINFO ii{};
    // GetIconInfo hands out copies of the bitmaps, which is why both are deleted below. An icon
    // without a colour bitmap stacks its two masks in one, so a 32 by 64 mask means a 32 by 32
    // icon.
    if (hIconIn && ::GetIconInfo(hIconIn, &ii)) {
        BITMAP bm{};
        HBITMAP b = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
        if (::GetObjectW(b, sizeof bm, &bm)) {
            m_cxIcon = bm.bmWidth;
            m_cyIcon = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        }
        if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
        if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    }
    return Repaint(TRUE);
}

DWORD CButtonST::SetAlign(BYTE byAlign, BOOL bRepaint) {
    if (byAlign > ST_ALIGN_HORIZ_RIGHT) return BTNST_INVALIDINDEX;
    m_byAlign = byAlign;
    return Repaint(bRepaint);
}

DWORD CButtonST::SetFlat(BOOL bFlat, BOOL bRepaint) {
    m_bIsFlat = bFlat;
    return Repaint(bRepaint);
}

DWORD CButtonST::DrawBorder(BOOL bEnable, BOOL bRepaint) {
    m_bDrawBorder = bEnable;
    return Repaint(bRepaint);
}

DWORD CButtonST::DrawFlatFocus(BOOL bDrawFlatFocus, BOOL bRepaint) {
    m_bDrawFlatFocus = bDrawFlatFocus;
    return Repaint(bRepaint);
}

DWORD CButtonST::SetColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint) {
    if (byColorIndex >= BTNST_MAX_COLORS) return BTNST_INVALIDINDEX;
    m_crColors[byColorIndex] = crColor;
    return Repaint(bRepaint);
}

DWORD CButtonST::GetColor(BYTE byColorIndex, COLORREF* crpColor) const {
    if (byColorIndex >= BTNST_MAX_COLORS || !crpColor) return BTNST_INVALIDINDEX;
    *crpColor = m_crColors[byColorIndex];
    return BTNST_OK;
}

DWORD CButtonST::SetDefaultColors(BOOL bRepaint) {
    // Each step fills one background and text pair; indexes 0, 2 and 4 are the backgrounds for
    // hover, normal and focus.
    for (int i = 0; i < BTNST_MAX_COLORS; i += 2) {
        m_crColors[i] = ::GetSysColor(COLOR_BTNFACE);
        m_crColors[i + 1] = ::GetSysColor(COLOR_BTNTEXT);
    }
    return Repaint(bRepaint);
}

void CButtonST::SetTooltipText(int nText, BOOL bActivate) {
    CString s;
    // A string that cannot be loaded leaves the present tip as it was.
    if (s.LoadString((UINT)nText)) SetTooltipText((LPCTSTR)s, bActivate);
}

// Before the window exists only the text is stored. The tooltip window is created on the first
// call after that, and later calls just replace its text.
void CButtonST::SetTooltipText(LPCTSTR lpszText, BOOL bActivate) {
    m_strTip = lpszText ? lpszText : u"";
    if (!m_hWnd) return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // The tool is identified by the button's window handle, and subclassing lets the tooltip see
    // the button's mouse messages without relaying them.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    HWND parent = qx::SafeHwnd(GetParent());
    ti.hwnd = parent ? parent : m_hWnd;
    ti.uId = (UINT_PTR)m_hWnd;
    ti.lpszText = (LPWSTR)m_strTip.GetString();
    if (!m_hTip) {
        m_hTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                   nullptr, nullptr, nullptr);
        if (!m_hTip) return;
        ::SendMessageW(m_hTip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
    } else {
        ::SendMessageW(m_hTip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
    }
    ::SendMessageW(m_hTip, TTM_ACTIVATE, bActivate, 0);
}

void CButtonST::OnDestroy() {
    if (m_hTip) ::DestroyWindow(m_hTip);
    // Cleared so that a button created again on this object makes a new tooltip.
    m_hTip = nullptr;
    CButton::OnDestroy();
}

void CButtonST::SetCheck(int nCheck, BOOL bRepaint) {
    if (!m_bIsCheckBox) return;
    // There are two states only: any nonzero value, BST_INDETERMINATE included, becomes checked.
    m_nCheck = nCheck ? BST_CHECKED : BST_UNCHECKED;
    Repaint(bRepaint);
}

LRESULT CButtonST::OnGetCheck(WPARAM, LPARAM) {
    return m_nCheck;
}

LRESULT CButtonST::OnSetCheck(WPARAM wParam, LPARAM) {
    SetCheck((int)wParam);
    return 0;
}

BOOL CButtonST::OnClicked() {
    if (m_bIsCheckBox) SetCheck(m_nCheck ? BST_UNCHECKED : BST_CHECKED);
    return FALSE; // the parent gets BN_CLICKED too
}

void CButtonST::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    CRect rc;
    GetClientRect(&rc);
    SetMouseOn(rc.PtInRect(point) != FALSE);
}

void CButtonST::SetMouseOn(BOOL bOn) {
    // Mouse moves arrive in a stream; only a real change may restart the timer and repaint.
    if (bOn == m_bMouseOn) return;
    m_bMouseOn = bOn;
    // No capture: the button's own press handling keeps it. A timer sees
    // the mouse leave instead.
    if (bOn)
        SetTimer(kHoverTimer, 100, nullptr);
    else
        KillTimer(kHoverTimer);
    Invalidate();
}

void CButtonST::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHoverTimer) {
        CButton::OnTimer(nIDEvent);
        return;
    }
    POINT p;
    ::GetCursorPos(&p);
    CRect rc;
    GetWindowRect(&rc);
    // Being inside the rectangle is not enough, since another window may cover the button at that
    // point.
    if (!rc.PtInRect(p) || ::WindowFromPoint(p) != m_hWnd) SetMouseOn(FALSE);
}

void CButtonST::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A quick second click is a click too, not BN_DOUBLECLICKED.
    DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CButtonST::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    // Ends the hover look even with the mouse still over the button; the next mouse move brings it
    // back.
    SetMouseOn(FALSE);
}

HICON CButtonST::GetShownIcon() const {
    if (m_bIsCheckBox) return m_nCheck ? m_hIconIn : m_hIconOut;
    return m_bMouseOn ? m_hIconIn : m_hIconOut;
}

// Places icon and text inside a 3 pixel margin. For a 100 by 40 body at the origin and a 16 by 16
// icon on the left, the body becomes (3,3)-(97,37), the icon goes to (3,12) and the text starts at
// x 19. With the icon on the right, it goes to x 81 and the text ends there.
void CButtonST::Layout(CRect body, bool hasText, CRect& textRect, CPoint& iconAt) const {
    body.DeflateRect(3, 3);
    textRect = body;
    iconAt = body.TopLeft();
    if (!GetShownIcon()) return;
    if (m_byAlign == ST_ALIGN_VERT) {
        iconAt.x = body.left + (body.Width() - m_cxIcon) / 2;
        iconAt.y = hasText ? body.top : body.top + (body.Height() - m_cyIcon) / 2;
        textRect.top = iconAt.y + m_cyIcon;
        return;
    }
    iconAt.y = body.top + (body.Height() - m_cyIcon) / 2;
    if (!hasText) {
        iconAt.x = body.left + (body.Width() - m_cxIcon) / 2;
    } else if (m_byAlign == ST_ALIGN_HORIZ_RIGHT) {
        iconAt.x = body.right - m_cxIcon;
        textRect.right = iconAt.x;
    } else {
        iconAt.x = body.left;
        textRect.left = iconAt.x + m_cxIcon;
    }
}

CRect CButtonST::GetTextRect(const CRect& client) const {
    CRect textRect;
    CPoint iconAt;
    // Asks for the layout with text, whatever the caption is now, because without text the icon
    // would be centred and the text room not reduced sideways.
    Layout(client, true, textRect, iconAt);
    return textRect;
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CRect r = lpDIS->rcItem;
    // A checked box is drawn as pressed for as long as it stays checked.
    bool pressed = (lpDIS->itemState & ODS_SELECTED) || (m_bIsCheckBox && m_nCheck);
    bool focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    bool disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    bool isDefault = m_bIsDefault || (lpDIS->itemState & ODS_DEFAULT);

    int bk = BTNST_COLOR_BK_OUT, fg = BTNST_COLOR_FG_OUT;
    // Hover and press win over focus, so a focused button still changes colour under the mouse.
    if (m_bMouseOn || pressed)
        bk = BTNST_COLOR_BK_IN, fg = BTNST_COLOR_FG_IN;
    else if (focused)
        bk = BTNST_COLOR_BK_FOCUS, fg = BTNST_COLOR_FG_FOCUS;
    dc->FillSolidRect(&r, m_crColors[bk]);

    if (isDefault && !m_bIsFlat) {
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_WINDOWFRAME));
        // Moves the 3D border inside the default frame instead of over it.
        r.DeflateRect(1, 1);
    }
    if (m_bDrawBorder) {
        COLORREF hi = ::GetSysColor(COLOR_BTNHILIGHT), sh = ::GetSysColor(COLOR_BTNSHADOW);
        // Swapping highlight and shadow makes the border look sunken. A flat button has a border
        // only while pressed or under the mouse.
        if (pressed)
            dc->Draw3dRect(&r, sh, hi);
        else if (!m_bIsFlat || m_bMouseOn)
            dc->Draw3dRect(&r, hi, sh);
    }

    CString text;
    GetWindowText(text);
    CRect body = lpDIS->rcItem;
    // Icon and text shift together by one pixel while pressed; the border and focus rectangle stay
    // put.
    if (pressed) body.OffsetRect(1, 1);
    CRect textRect;
    CPoint iconAt;
    Layout(body, !text.IsEmpty(), textRect, iconAt);
    if (HICON icon = GetShownIcon())
        ::DrawIconEx(lpDIS->hDC, iconAt.x, iconAt.y, icon, m_cxIcon, m_cyIcon, 0, nullptr, DI_NORMAL);
    if (!text.IsEmpty()) {
        // The font the page set on the button.
        HFONT font = (HFONT)SendMessage(WM_GETFONT);
        HGDIOBJ oldFont = font ? ::SelectObject(lpDIS->hDC, font) : nullptr;
        dc->SetBkMode(TRANSPARENT);
        if (disabled) {
            // Disabled text is drawn twice for an engraved look: a highlight copy one pixel down
            // and right, then the shadow-coloured text at the true place, over it.
            textRect.OffsetRect(1, 1);
            dc->SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
            dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            textRect.OffsetRect(-1, -1);
            dc->SetTextColor(::GetSysColor(COLOR_3DSHADOW));
        } else {
            dc->SetTextColor(m_crColors[fg]);
        }
        dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The DC belongs to the sender of the draw request, so its own font is put back.
        if (oldFont) ::SelectObject(lpDIS->hDC, oldFont);
    }
    if (focused && (!m_bIsFlat || m_bDrawFlatFocus)) {
        CRect f = lpDIS->rcItem;
        f.DeflateRect(3, 3);
        dc->DrawFocusRect(&f);
    }
}
