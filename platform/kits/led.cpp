/*
 * Paints a small indicator by copying one cell out of a sheet that the constructor draws into a
 * bitmap. SetLed stores the three values and, once a window exists, draws straight to it; WM_PAINT
 * goes through the same DrawLed, so both routes pick their cell from the same members. Mode gives
 * the column of that cell, while colour plus shape gives its top edge in pixels.
 */
#include "kits/led.h"

#include "mfc/wnd_msgmap.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Fills bmp with the sheet: magenta background, one disc per cell.
void DrawSheet(CBitmap& bmp) {
    static const COLORREF lit[3] = {RGB(255, 40, 40), RGB(40, 230, 40), RGB(255, 230, 0)};
    static const COLORREF dark[3] = {RGB(96, 0, 0), RGB(0, 80, 0), RGB(96, 80, 0)};
    const int side = 3 * CLed::kCell;
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    bmp.CreateBitmap(side, side, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, side, side, kTransparent);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            COLORREF c = col == ID_LED_ON ? lit[row] : col == ID_LED_OFF ? dark[row] : RGB(160, 160, 160);
            CBrush brush(c);
            CPen pen(PS_SOLID, 1, RGB(64, 64, 64));
            CBrush* ob = mem.SelectObject(&brush);
            CPen* op = mem.SelectObject(&pen);
            int x = col * CLed::kCell, y = row * CLed::kCell;
            mem.Ellipse(x + 3, y + 3, x + CLed::kCell - 3, y + CLed::kCell - 3);
            // Brush and pen are deselected before their destructors run at the end of this pass,
            // because GDI does not delete an object that is still selected into a device context.
            mem.SelectObject(ob);
            mem.SelectObject(op);
        }
    mem.SelectObject(old);
}

} // namespace

IMPLEMENT_DYNAMIC(CLed, CStatic)
BEGIN_MESSAGE_MAP(CLed, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLed::CLed() : m_nLedColor(ID_LED_RED), m_nLedMode(ID_LED_OFF), m_nLedShape(ID_SHAPE_ROUND) {
    DrawSheet(m_LedBitmap);
}

CLed::~CLed() = default;

void CLed::SetLed(UINT nLEDColor, UINT nMode, UINT nShape) {
    m_nLedColor = nLEDColor;
    m_nLedMode = nMode;
    m_nLedShape = nShape;
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        DrawLed(&dc);
        Invalidate(FALSE); // the next paint shows the same cell
    }
}

void CLed::DrawLed(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    UINT row = m_nLedColor + m_nLedShape;
    // The row is a pixel offset, so 60 is the last one that leaves a full cell: 60 + 30 = 90, the
    // sheet's height.
    if (m_nLedMode > ID_LED_DISABLED || row > 2u * kCell || rc.Width() < kCell || rc.Height() < kCell)
        return;
    // The parent's background first, so that the transparent corners show it.
    CWnd* parent = GetParent();
    HBRUSH bg = parent ? (HBRUSH)parent->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)pDC->GetSafeHdc(),
                                                     (LPARAM)m_hWnd)
                       : nullptr;
    if (bg)
        ::FillRect(pDC->GetSafeHdc(), &rc, bg);
    else
        pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&m_LedBitmap);
    int x = (rc.Width() - kCell) / 2, y = (rc.Height() - kCell) / 2;
    // Yellow and off in a 50 x 40 client area copies from (30, 60) in the sheet to (10, 5).
    pDC->TransparentBlt(x, y, kCell, kCell, &mem, (int)m_nLedMode * kCell, (int)row, kCell, kCell, kTransparent);
    mem.SelectObject(old);
}

void CLed::OnPaint() {
    CPaintDC dc(this);
    DrawLed(&dc);
}

BOOL CLed::OnEraseBkgnd(CDC*) { return TRUE; }
