/*
 * Paints an owner-drawn push button and tracks whether the mouse is over it. PreSubclassWindow
 * switches the control to owner-draw, so painting arrives at DrawItem. OnMouseMove and OnKillFocus
 * keep m_bMouseOnButton and invalidate the button when they change it; DrawItem combines that flag
 * with the pressed, disabled and focus states to pick colours, edges and icon. Hover tracking
 * works for a flat button and relies on the mouse capture, without which no move beyond the
 * button's edge would be reported.
 */
#include "buttonst2.h"

#include "grid/MemDC.h"

namespace {

// A line from p to q to s, each segment without its end point.
void Corner(CDC* dc, int colour, CPoint p, CPoint q, CPoint s) {
    CPen pen(PS_SOLID, 1, GetSysColor(colour));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(p);
    dc->LineTo(q);
    dc->LineTo(s);
    // The old pen goes back before pen is destroyed, since GDI does not delete an object still
    // selected into a DC.
    dc->SelectObject(old);
}

} // namespace

BEGIN_MESSAGE_MAP(CButtonST2, CButton)
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CButtonST2::CButtonST2()
    : m_crInactiveBg(GetSysColor(COLOR_BTNFACE)), m_crInactiveFg(GetSysColor(COLOR_BTNTEXT)),
      m_crActiveBg(GetSysColor(COLOR_BTNFACE)), m_crActiveFg(GetSysColor(COLOR_BTNTEXT)) {}

void CButtonST2::SetIcon(int nIconIn, int nIconOut, BYTE cx, BYTE cy) {
    HINSTANCE module = AfxGetResourceHandle();
    // Size 0 by 0 without LR_DEFAULTSIZE loads the image at its resource's own size; DrawTheIcon
    // uses cx and cy to place it.
    m_hIconIn = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(nIconIn), IMAGE_ICON, 0, 0, 0));
    m_hIconOut = nIconOut
                     ? static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(nIconOut), IMAGE_ICON, 0, 0, 0))
                     : m_hIconIn;
    m_cxIcon = cx;
    m_cyIcon = cy;
}

void CButtonST2::Repaint(BOOL bRepaint) {
    if (bRepaint && GetSafeHwnd()) Invalidate(TRUE);
}

void CButtonST2::SetDefaultInactiveBgColor(BOOL bRepaint) {
    m_crInactiveBg = GetSysColor(COLOR_BTNFACE);
    Repaint(bRepaint);
}
void CButtonST2::SetDefaultInactiveFgColor(BOOL bRepaint) {
    m_crInactiveFg = GetSysColor(COLOR_BTNTEXT);
    Repaint(bRepaint);
}
void CButtonST2::SetDefaultActiveBgColor(BOOL bRepaint) {
    m_crActiveBg = GetSysColor(COLOR_BTNFACE);
    Repaint(bRepaint);
}
void CButtonST2::SetDefaultActiveFgColor(BOOL bRepaint) {
    m_crActiveFg = GetSysColor(COLOR_BTNTEXT);
    Repaint(bRepaint);
}

void CButtonST2::PreSubclassWindow() {
    // BM_SETSTYLE takes the button styles, which are the low word of the window style. A default
    // push button, type 1, goes to 0 here and then to 0x0B, BS_OWNERDRAW.
    UINT style = UINT(GetStyle()) & 0xFFFFu;
    style &= ~UINT(0x0B);
    SendMessage(BM_SETSTYLE, style | BS_OWNERDRAW, TRUE);
    CButton::PreSubclassWindow();
}

void CButtonST2::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    const BOOL leftDown = (nFlags & MK_LBUTTON) != 0;
    // A drag that began elsewhere does not light the button. The test also ends the work early
    // once a pressed button was left, because the flag is off by then.
    if (!m_bIsFlat || (leftDown && !m_bMouseOnButton)) return;
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    // First move over the button. GetActiveWindow is null while this thread has no active window,
    // so a background program shows no hover. The capture taken here makes the leave test below
    // possible.
    if (GetCapture() != this && GetActiveWindow() && owner) {
        m_bMouseOnButton = TRUE;
        SetCapture();
        Invalidate(TRUE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) return;
    if (m_bMouseOnButton) {
        m_bMouseOnButton = FALSE;
        Invalidate(TRUE);
    }
    // While the left key is down the button's own press handling still needs the capture.
    if (!leftDown) ReleaseCapture();
}

void CButtonST2::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    if (m_bIsFlat && m_bMouseOnButton) {
        m_bMouseOnButton = FALSE;
        Invalidate(TRUE);
    }
}

void CButtonST2::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* target = CDC::FromHandle(lpDIS->hDC);
    CMemDC mem(target);
    CDC* dc = &mem;
    const BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
    const BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
    const BOOL focused = (lpDIS->itemState & ODS_FOCUS) != 0;
    const BOOL active = m_bMouseOnButton || pressed;
    CRect item = lpDIS->rcItem;
    CRect r = item;

    if (!m_bIsFlat && focused) {
        CBrush black(RGB(0, 0, 0));
        dc->FrameRect(&r, &black);
        r.DeflateRect(1, 1);
    }
    CBrush background(active ? m_crActiveBg : m_crInactiveBg);
    dc->FillRect(&r, &background);

    // LineTo leaves out its end point, so the ends lie one pixel beyond the edge. For r = (0, 0,
    // 80, 24) the first corner runs from (0, 23) over (0, 0) to x = 79, the second from (0, 23)
    // over (79, 23) up to y = 0. The second therefore overpaints the two pixels they share.
    const CPoint bottomLeft(r.left, r.bottom - 1), topLeft(r.left, r.top), topRight(r.right, r.top);
    const CPoint bottomRight(r.right - 1, r.bottom - 1), aboveTopRight(r.right - 1, r.top - 1);
    if (pressed) {
        if (m_bIsFlat && m_bDrawBorder) {
            Corner(dc, COLOR_BTNSHADOW, bottomLeft, topLeft, topRight);
            Corner(dc, COLOR_BTNHILIGHT, bottomLeft, bottomRight, aboveTopRight);
        } else if (!m_bIsFlat) {
            CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
            dc->FrameRect(&r, &shadow);
        }
    } else if (m_bIsFlat) {
        if (m_bMouseOnButton && m_bDrawBorder) {
            Corner(dc, COLOR_BTNHILIGHT, bottomLeft, topLeft, topRight);
            Corner(dc, COLOR_BTNSHADOW, bottomLeft, bottomRight, aboveTopRight);
        }
    } else {
        // The order matters where lines meet: the dark outer corner covers the ends of the light
        // inner one, and the inner shadow comes last to cover that line's pixels one step further
        // in.
        Corner(dc, COLOR_BTNHILIGHT, bottomLeft, topLeft, topRight);
        Corner(dc, COLOR_3DLIGHT, CPoint(r.left + 1, r.bottom - 1), CPoint(r.left + 1, r.top + 1),
               CPoint(r.right, r.top + 1));
        Corner(dc, COLOR_3DDKSHADOW, bottomLeft, bottomRight, aboveTopRight);
        Corner(dc, COLOR_BTNSHADOW, CPoint(r.left + 1, r.bottom - 2), CPoint(r.right - 2, r.bottom - 2),
               CPoint(r.right - 2, r.top));
    }
    // The icon is placed before the text is read, as for a button without
    // text, so the caption rectangle stays the whole item.
    CRect caption = item;
    if (m_hIconIn) DrawTheIcon(dc, CString(), item, &caption, pressed, disabled);

    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) DrawCaption(dc, text, caption, pressed, disabled, active);
    // The focus mark goes over icon and text, flat or raised, so a key the
    // keyboard reaches shows it has the keys.
    if (focused) {
        // DrawFocusRect XORs its dots; the background filled anew in this paint keeps them from
        // cancelling an earlier frame.
        CRect focus = r;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
}

void CButtonST2::DrawCaption(CDC* dc, const CString& text, CRect caption, BOOL pressed, BOOL disabled,
                             BOOL active) {
    if (pressed) caption.OffsetRect(1, 1);
    CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor(active ? m_crActiveFg : m_crInactiveFg);
    dc->SetBkColor(active ? m_crActiveBg : m_crInactiveBg);
    dc->SetBkMode(TRANSPARENT);
    CRect centre = caption;
    // DT_CALCRECT draws nothing but shrinks caption to the text; the offset then centres it. Text
    // of 30 x 16 in 80 x 24 moves by (25, 4).
    dc->DrawText(text, &caption, DT_SINGLELINE | DT_CALCRECT);
    caption.OffsetRect((centre.Width() - caption.Width()) / 2, (centre.Height() - caption.Height()) / 2);
    dc->DrawState(caption.TopLeft(), caption.Size(), text, DSS_NORMAL | (disabled ? DSS_DISABLED : 0), TRUE,
                  0, static_cast<CBrush*>(nullptr));
    if (oldFont) dc->SelectObject(oldFont);
}

void CButtonST2::DrawTheIcon(CDC* pDC, const CString& text, const CRect& item, CRect* caption, BOOL pressed,
                             BOOL disabled) {
    CRect icon = item;
    if (m_nAlign == 0) {
        if (text.IsEmpty()) {
            icon.left += (icon.right - m_cxIcon - icon.left) / 2;
        } else {
            icon.left += 3;
            caption->left += m_cxIcon + 3;
        }
    } else {
        icon.left += (icon.right - m_cxIcon - icon.left) / 2;
        if (!text.IsEmpty()) caption->top += m_cyIcon;
    }
    // With the icon above a text this is skipped, so the icon keeps to the item's top edge.
    if (m_nAlign == 0 || text.IsEmpty()) icon.top += (icon.bottom - m_cyIcon - icon.top) / 2;
    if (pressed) icon.OffsetRect(1, 1);
    HICON shown = m_bMouseOnButton || pressed ? m_hIconIn : m_hIconOut;
    pDC->DrawState(icon.TopLeft(), CSize(icon.Width(), icon.Height()), shown,
                   disabled ? DSS_DISABLED : DSS_NORMAL, static_cast<CBrush*>(nullptr));
}
