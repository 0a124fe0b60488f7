// CDC's feedback and state drawing: the drag rectangle that splitters and
// docking bars show while they move, the halftone brush it inverts with,
// DrawState for disabled images, and the halftone palette.
#include "mfc/gdiobj.h"

namespace {

HBRUSH Handle(CBrush* pBrush) {
    return (HBRUSH)qx::SafeHandle(pBrush);
}

// Inverts the frame of r, size thick, through the brush (PATINVERT).
void InvertFrame(HDC dc, const RECT& r, SIZE size, HBRUSH brush) {
    // A rectangle with no area or a null brush draws nothing, so a caller may pass an empty
    // rectangle as it is.
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || !brush) return;
    // The thickness is cut down to the rectangle: a size of 10 on a width of 4 gives cx = 4.
    int cx = std::min<int>(size.cx, w), cy = std::min<int>(size.cy, h);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, r.left, r.top, w, cy, PATINVERT);
    if (h > cy) PatBlt(dc, r.left, r.bottom - cy, w, std::min(cy, h - cy), PATINVERT);
    int side = h - 2 * cy;
    // The sides run only between the top and bottom strips, as a corner inverted twice would
    // return to its old colour. With h = 20 and cy = 4 the strips take rows 0 to 3 and 16 to 19,
    // the sides rows 4 to 15.
    if (side > 0) {
        PatBlt(dc, r.left, r.top + cy, cx, side, PATINVERT);
        if (w > cx) PatBlt(dc, r.right - cx, r.top + cy, std::min(cx, w - cx), side, PATINVERT);
    }
    SelectObject(dc, old);
}

} // namespace

CBrush* PASCAL CDC::GetHalftoneBrush() {
    // Built once, on the first call, and shared from then on; callers must not delete it.
    static CBrush* brush = [] {
        // 8 x 8, every other pixel set: rows alternate 0x55 and 0xAA.
        const WORD rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        CBitmap pattern;
        auto* b = new CBrush;
        // Rows of a monochrome bitmap are word aligned, so each row of 8 pixels takes a whole
        // WORD. The bitmap may go out of scope afterwards, because a pattern brush keeps its own
        // copy.
        if (pattern.CreateBitmap(8, 8, 1, 1, rows)) b->CreatePatternBrush(&pattern);
        return b;
    }();
    return brush;
}

// Inverting a frame a second time restores the pixels, so the last frame is erased by drawing it
// again with the same rectangle, size and brush. Pass a null lpRectLast to begin a drag and a null
// lpRect to end it.
void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast) {
    if (!m_hDC) return;
    HBRUSH halftone = Handle(GetHalftoneBrush());
    HBRUSH brush = pBrush ? Handle(pBrush) : halftone;
    // Falls back to the brush of the new frame, not straight to the halftone one, so a caller with
    // its own brush need pass it only once.
    HBRUSH brushLast = pBrushLast ? Handle(pBrushLast) : brush;
    if (lpRectLast) InvertFrame(m_hDC, *lpRectLast, sizeLast, brushLast);
    if (lpRect) InvertFrame(m_hDC, *lpRect, size, brush);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
    return DrawState(pt, size, (HBITMAP)qx::SafeHandle(pBitmap), nFlags, Handle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_ICON);
}
BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
    return DrawState(pt, size, hIcon, nFlags, Handle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
    // A negative length such as -1 becomes 0, which tells DrawState that the text is
    // null-terminated and to be measured.
    return ::DrawStateW(m_hDC, hBrush, nullptr, (LPARAM)lpszText, (WPARAM)std::max(0, nTextLen), pt.x, pt.y,
                        size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, Handle(pBrush));
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                    HBRUSH hBrush) {
    return ::DrawStateW(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_COMPLEX);
}
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags,
                    CBrush* pBrush) {
    return DrawState(pt, size, lpDrawProc, lData, nFlags, Handle(pBrush));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) {
    // The global function needs its "::", as the plain name would find this member.
    return Attach(::CreateHalftonePalette(qx::SafeHdc(pDC)));
}
