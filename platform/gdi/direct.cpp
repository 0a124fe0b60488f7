// Direct-pixel drawing on raster DCs: solid fills and one-pixel horizontal
// and vertical lines are written straight into the pixels, skipping the
// engine's mask and its Cairo rasterisation. Each entry point takes only the
// cases whose result is plainly the engine's (solid colour, copy mix mode,
// a thin solid pen) and answers false for everything else, which the caller
// then draws the general way. Coordinates arrive in device space, so
// mapping modes and viewport origins are already applied; clipping is the
// DC's canvas clip, as for the engine.
#include "gdi/gdi_direct.h"

#include <algorithm>
#include <atomic>

namespace qx::gdi {

namespace {

std::atomic<bool> gDirect{true};

// Where a raster DC's pixels may be written directly: its canvas and the
// clip rectangles in canvas coordinates (a DC without a clip region has
// one, kept without building a region).
struct Target {
    Canvas c;
    RECT whole{0, 0, 0, 0};
    std::span<const RECT> rects;
    RECT dirty{0, 0, 0, 0};

    bool Begin(DC& dc) {
        if (dc.type == DcType::Printer || !BeginCanvas(dc, c)) return false;
        if ((dc.type == DcType::Surface && dc.sysClip) || dc.st.clip) {
            rects = CanvasClip(dc, c).Rects(); // the DC's, unchanged while it draws
            return true;
        }
        RECT b = DeviceBounds(dc);
        whole = Intersect(RECT{b.left + c.org.x, b.top + c.org.y, b.right + c.org.x, b.bottom + c.org.y},
                          RECT{0, 0, c.w, c.h});
        rects = std::span<const RECT>(&whole, EmptyRect(whole) ? 0 : 1);
        return true;
    }
    // Fills the device rectangle r (right and bottom excluded) where the
    // clip allows.
    void Fill(RECT r, uint32_t v) {
        r.left += c.org.x, r.right += c.org.x, r.top += c.org.y, r.bottom += c.org.y;
        for (const RECT& cr : rects) {
            RECT p = Intersect(r, cr);
            if (EmptyRect(p)) continue;
            for (int y = p.top; y < p.bottom; ++y)
                FillPixels(&c.At(p.left, y), (size_t)(p.right - p.left), v);
            dirty = EmptyRect(dirty) ? p
                                     : RECT{std::min(dirty.left, p.left), std::min(dirty.top, p.top),
                                            std::max(dirty.right, p.right), std::max(dirty.bottom, p.bottom)};
        }
    }
    void End(DC& dc) { EndCanvas(dc, c, dirty); }
};

// Whether the pen draws solid one-pixel lines with R2_COPYPEN.
bool ThinSolidPen(DC& dc) {
    const Pen& pen = *dc.st.pen;
    int style = pen.Style();
    return dc.st.rop2 == R2_COPYPEN && (style == PS_SOLID || style == PS_INSIDEFRAME) &&
           PenDeviceWidth(dc, pen) <= 1;
}

// The canvas pixel a colour gives on this DC.
uint32_t CanvasPixel(DC& dc, const Canvas& c, COLORREF color) {
    uint32_t v = ToPixel(ResolveColor(dc, color));
    return c.mono ? MonoPixel(v) : v;
}

uint32_t PenPixel(DC& dc, const Canvas& c) {
    const Pen& pen = *dc.st.pen;
    return CanvasPixel(dc, c, pen.dcPen ? dc.st.dcPen : pen.color);
}

// Device coordinates that fit pixel arithmetic in int.
bool InRange(const PointF& p) {
    return std::abs(p.x) < 1e9 && std::abs(p.y) < 1e9;
}

uint32_t SolidPixel(DC& dc, const Brush& brush, const Canvas& c) {
    return CanvasPixel(dc, c, brush.dcBrush ? dc.st.dcBrush : brush.color);
}

} // namespace

void SetDirectPixelDrawing(bool enabled) {
    gDirect = enabled;
}

bool DirectPixelDrawing() {
    return gDirect;
}

bool DirectFillRects(DC& dc, std::span<const RECT> rects, const Brush& brush, int rop2) {
    if (!gDirect || brush.style != BS_SOLID || rop2 != R2_COPYPEN) return false;
    Target t;
    if (!t.Begin(dc)) return false;
    uint32_t v = SolidPixel(dc, brush, t.c);
    for (const RECT& r : rects)
        t.Fill(r, v);
    t.End(dc);
    return true;
}

bool DirectPatRegion(DC& dc, const Region& rgn, const Brush* brush, DWORD rop) {
    if (!gDirect) return false;
    uint32_t code = (rop >> 16) & 0xFF;
    bool pattern = code == 0xF0;
    if (code != 0x00 && code != 0xFF && !pattern) return false;
    if (pattern && (!brush || brush->style != BS_SOLID)) return false;
    Target t;
    if (!t.Begin(dc)) return false;
    uint32_t v = pattern ? SolidPixel(dc, *brush, t.c) : code == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    for (const RECT& r : rgn.Rects())
        t.Fill(r, v);
    t.End(dc);
    return true;
}

bool DirectRectangle(DC& dc, const RECT& d) {
    if (!gDirect || dc.st.rop2 != R2_COPYPEN) return false;
    const Brush& brush = *dc.st.brush;
    if (brush.style != BS_SOLID && brush.style != BS_NULL) return false;
    bool nullPen = dc.st.pen->Style() == PS_NULL;
    if (!nullPen && !ThinSolidPen(dc)) return false;
    Target t;
    if (!t.Begin(dc)) return false;
    if (brush.style == BS_SOLID) {
        RECT inner = nullPen ? d : RECT{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1};
        if (!EmptyRect(inner)) t.Fill(inner, SolidPixel(dc, brush, t.c));
    }
    if (!nullPen) {
        // The frame's four sides, each pixel of the box's edge once.
        uint32_t pen = PenPixel(dc, t.c);
        t.Fill(RECT{d.left, d.top, d.right, d.top + 1}, pen);
        t.Fill(RECT{d.left, d.bottom - 1, d.right, d.bottom}, pen);
        t.Fill(RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, pen);
        t.Fill(RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1}, pen);
    }
    t.End(dc);
    return true;
}

bool DirectLine(DC& dc, PointF from, PointF to) {
    if (!gDirect || !InRange(from) || !InRange(to) || !ThinSolidPen(dc)) return false;
    int x0 = Round(from.x), y0 = Round(from.y), x1 = Round(to.x), y1 = Round(to.y);
    if (x0 != x1 && y0 != y1) return false;
    Target t;
    if (!t.Begin(dc)) return false;
    // The end pixel is left out, as for every line GDI draws.
    RECT r = x0 == x1 ? (y0 < y1 ? RECT{x0, y0, x0 + 1, y1} : RECT{x0, y1 + 1, x0 + 1, y0 + 1})
                      : (x0 < x1 ? RECT{x0, y0, x1, y0 + 1} : RECT{x1 + 1, y0, x0 + 1, y0 + 1});
    if (!EmptyRect(r)) t.Fill(r, PenPixel(dc, t.c));
    t.End(dc);
    return true;
}

} // namespace qx::gdi
