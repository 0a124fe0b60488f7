// Lines, curves, shapes and single pixels: the calls build a shape in device
// coordinates and hand it to the engine.
#include "gdi/gdi_direct.h"
#include "gdi/gdi_recorder.h"

namespace qx::gdi {

// Points on an ellipse from angle t0 to t1 in radians, both ends included. y is subtracted because
// device y grows downward, so a rising angle runs counter-clockwise on screen; t1 below t0 runs
// clockwise.
std::vector<PointF> ArcPoints(double cx, double cy, double rx, double ry, double t0, double t1) {
    double sweep = t1 - t0;
    // Steps are about 1.5 pixels long at the larger radius: a full circle of radius 30 gives 188.5
    // / 1.5, so 126 steps and 127 points. The limits below keep tiny arcs round and huge ones
    // affordable.
    int n = (int)std::ceil(std::abs(sweep) * std::max({rx, ry, 1.0}) / 1.5);
    n = std::max(4, std::min(n, 20000));
    std::vector<PointF> pts;
    pts.reserve((size_t)n + 1);
    for (int i = 0; i <= n; ++i) {
        double t = t0 + sweep * i / n;
        pts.push_back(PointF{cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
    return pts;
}

std::vector<PointF> RoundRectPoints(double l, double t, double r, double b, double rx, double ry) {
    // A radius is cut to half the side, so that opposite corners meet at most, and a negative one
    // becomes 0. RoundRect counts on this when it subtracts the pen inset from small radii. If
    // either radius is 0, plain corners result.
    rx = std::max(0.0, std::min(rx, (r - l) / 2));
    ry = std::max(0.0, std::min(ry, (b - t) / 2));
    if (rx == 0 || ry == 0) return {{l, t}, {r, t}, {r, b}, {l, b}};
    std::vector<PointF> pts;
    auto corner = [&](double cx, double cy, double a0) {
        auto arc = ArcPoints(cx, cy, rx, ry, a0, a0 + M_PI / 2);
        pts.insert(pts.end(), arc.begin(), arc.end());
    };
    // The four quarter arcs follow one another counter-clockwise from the right side. The straight
    // edges are not stored; they arise from joining the last point of one arc to the first of the
    // next.
    corner(r - rx, t + ry, 0);
    corner(l + rx, t + ry, M_PI / 2);
    corner(l + rx, b - ry, M_PI);
    corner(r - rx, b - ry, 3 * M_PI / 2);
    return pts;
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

PointF Dev(const DC& dc, double x, double y) {
    return ToDevice(dc.st, x, y);
}

bool PenIsNull(const DC& dc) {
    return dc.st.pen->Style() == PS_NULL;
}

int PenWidthPx(const DC& dc) {
    const Pen& p = *dc.st.pen;
    // Widths of 0 and 1 mean one pixel at any scale. Wider pens grow with the horizontal scale:
    // width 3 at scale 2 gives 6 pixels.
    if (p.width <= 1) return 1;
    return std::max(1, Round(p.width * std::abs(ScaleX(dc.st))));
}

// How far a pen drawn along a figure's bounding box is pulled inward so
// that it stays inside the box (PS_INSIDEFRAME), in pixels.
double InsideInset(const DC& dc) {
    if (dc.st.pen->Style() != PS_INSIDEFRAME) return 0;
    // Half the width beyond the first pixel: a 5-pixel pen moves in by 2, a 1-pixel pen not at
    // all.
    return (PenWidthPx(dc) - 1) / 2.0;
}

// The device box of a figure; with a null pen figures are one pixel smaller.
RECT FigureBox(const DC& dc, int l, int t, int r, int b) {
    RECT d = ToDeviceRect(dc.st, RECT{l, t, r, b});
    if (PenIsNull(dc)) {
        // The lower limit stops an empty box from turning inside out. A 10-pixel box becomes 9
        // pixels wide, and a 1-pixel box becomes empty, which the callers treat as nothing to
        // draw.
        d.right = std::max(d.left, d.right - 1);
        d.bottom = std::max(d.top, d.bottom - 1);
    }
    return d;
}

struct Ellipse_ {
    double cx, cy, rx, ry; // pixel index coordinates of the outline
};

Ellipse_ OutlineEllipse(const DC& dc, const RECT& d) {
    // Outlines are given in pixel indexes, where the box 0 to 10 spans pixels 0 to 9. Its centre
    // is therefore 4.5 and its radius 4.5, less the inset; a pen wider than the box leaves a
    // radius of 0.
    double in = InsideInset(dc);
    return Ellipse_{(d.left + d.right - 1) / 2.0, (d.top + d.bottom - 1) / 2.0,
                    std::max(0.0, (d.right - d.left - 1) / 2.0 - in),
                    std::max(0.0, (d.bottom - d.top - 1) / 2.0 - in)};
}

double AngleOf(const Ellipse_& e, const PointF& p) {
    // Dividing by the radii turns the ellipse into a circle, which makes the result the same
    // parameter that ArcPoints uses and not the plain geometric angle. A radius of 0 is left out
    // of the division.
    double dx = e.rx > 0 ? (p.x - e.cx) / e.rx : p.x - e.cx;
    double dy = e.ry > 0 ? (p.y - e.cy) / e.ry : p.y - e.cy;
    return std::atan2(-dy, dx);
}

// The parameter range of an arc from the radial through start to the radial
// through end, in the DC's arc direction.
void ArcRange(const DC& dc, const Ellipse_& e, PointF s, PointF en, double& t0, double& t1) {
    t0 = AngleOf(e, s);
    t1 = AngleOf(e, en);
    if (dc.st.arcDir == AD_COUNTERCLOCKWISE) {
        // AngleOf gives values from -pi to pi, so the end is moved by full turns until it lies
        // past the start in the drawing direction. Equal angles also get a turn, so identical
        // radials draw the whole ellipse.
        while (t1 <= t0)
            t1 += 2 * M_PI;
    } else {
        while (t1 >= t0)
            t1 -= 2 * M_PI;
    }
}

// Used with d = 0.5 to turn outline points, which are pixel indexes, into fill coordinates, where
// pixel i reaches from i to i + 1.
std::vector<PointF> Shift(std::vector<PointF> v, double d) {
    for (auto& p : v)
        p.x += d, p.y += d;
    return v;
}

// Runs f with the lock held for its whole duration, so f may read and change the DC state freely.
// An invalid DC gives FALSE without calling f.
template <class F> BOOL WithDC(HDC hdc, F f) {
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    return f(*dc) ? TRUE : FALSE;
}

bool DrawOpen(DC& dc, std::vector<PointF> pts, bool lastPixel) {
    Shape s;
    s.outlines.push_back(Outline{std::move(pts), false});
    s.lastPixel = lastPixel;
    return RenderShape(dc, s, true, false);
}

// The flattened points of cubic Bézier segments (device coordinates).
std::vector<PointF> Bezier(const std::vector<PointF>& c) {
    // The start point is stored once and each segment adds the points after it, because the last
    // point of one segment is the first of the next: 4 points make one segment, 7 make two.
    std::vector<PointF> out{c[0]};
    for (size_t i = 0; i + 3 < c.size(); i += 3) {
        const PointF &p0 = c[i], &p1 = c[i + 1], &p2 = c[i + 2], &p3 = c[i + 3];
        // The length of the control polygon is never less than that of the curve. Half of it as
        // the step count gives steps of about 2 pixels on average at most, until the limit of 1000
        // is reached.
        double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                     std::hypot(p3.x - p2.x, p3.y - p2.y);
        int n = std::max(4, std::min(1000, (int)(len / 2)));
        for (int k = 1; k <= n; ++k) {
            double t = (double)k / n, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
            out.push_back(PointF{a * p0.x + b * p1.x + cc * p2.x + d * p3.x,
                                 a * p0.y + b * p1.y + cc * p2.y + d * p3.y});
        }
    }
    return out;
}

// The count is a long long so that both int and DWORD arguments keep their value, and a negative
// int fails the minimum test.
bool ValidPoints(const void* pts, long long count, long long min) {
    if (!pts || count < min || count > (1 << 24)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace
} // namespace qx::gdi

extern "C" {

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::MoveTo, hdc, {POINT{x, y}});
    return WithDC(hdc, [&](DC& dc) {
        if (old) *old = dc.st.cur;
        // The current position is kept in logical units and converted when used, so a later change
        // of the mapping also moves where the next line starts.
        dc.st.cur = POINT{x, y};
        return true;
    });
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::LineTo, hdc);
    return WithDC(hdc, [&](DC& dc) {
        // The start point is known only once the DC is locked, so the recorder gets its points
        // here and not in the constructor call.
        POINT ends[] = {dc.st.cur, POINT{x, y}};
        rec.AddPoints(ends, 2);
        PointF from = Dev(dc, dc.st.cur.x, dc.st.cur.y), to = Dev(dc, x, y);
        // Both ends are converted before this, so the position can move now; it does so even if
        // the drawing then fails.
        dc.st.cur = POINT{x, y};
        if (DirectLine(dc, from, to)) return true;
        return DrawOpen(dc, {from, to}, false);
    });
}

BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int count) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, count, 2)) return FALSE;
    RecordScope rec(DrawOp::Polyline, hdc);
    rec.AddPoints(pts, size_t(count));
    return WithDC(hdc, [&](DC& dc) {
        std::vector<PointF> v;
        for (int i = 0; i < count; ++i)
            v.push_back(Dev(dc, pts[i].x, pts[i].y));
        return DrawOpen(dc, v, false);
    });
}

BOOL WINAPI PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, count, 1)) return FALSE;
    RecordScope rec(DrawOp::Polyline, hdc);
    return WithDC(hdc, [&](DC& dc) {
        rec.AddPoints(&dc.st.cur, 1);
        rec.AddPoints(pts, count);
        std::vector<PointF> v{Dev(dc, dc.st.cur.x, dc.st.cur.y)};
        for (DWORD i = 0; i < count; ++i)
            v.push_back(Dev(dc, pts[i].x, pts[i].y));
        // The start was copied into v beforehand, so overwriting the current position no longer
        // affects this line.
        dc.st.cur = pts[count - 1];
        return DrawOpen(dc, v, false);
    });
}

BOOL WINAPI PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polylines) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, 1, 1) || !counts || polylines == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordScope rec(DrawOp::PolyPolyline, hdc);
    return WithDC(hdc, [&](DC& dc) {
        Shape s;
        size_t k = 0;
        for (DWORD i = 0; i < polylines; ++i) {
            // A polyline with fewer than 2 points fails the whole call. Rendering happens after
            // the loop, so the valid ones before it are not drawn either.
            if (counts[i] < 2) return false;
            rec.AddPoints(pts + k, counts[i]);
            Outline o;
            for (DWORD j = 0; j < counts[i]; ++j, ++k)
                o.pts.push_back(Dev(dc, pts[k].x, pts[k].y));
            s.outlines.push_back(std::move(o));
        }
        return RenderShape(dc, s, true, false);
    });
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, 1, 1) || !counts || polygons <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordScope rec(DrawOp::Polygon, hdc);
    return WithDC(hdc, [&](DC& dc) {
        Shape s;
        // The polygons go into one shape and are filled together, so the fill mode also governs
        // where they overlap, for example to leave holes.
        s.fillRule = dc.st.fillMode;
        size_t k = 0;
        for (int i = 0; i < polygons; ++i) {
            if (counts[i] < 2) return false;
            rec.AddPoints(pts + k, size_t(counts[i]));
            Outline o;
            o.closed = true;
            for (int j = 0; j < counts[i]; ++j, ++k)
                o.pts.push_back(Dev(dc, pts[k].x, pts[k].y));
            // The points are copied for the fill first, because the next line moves the outline
            // away.
            s.fills.push_back(o.pts);
            s.outlines.push_back(std::move(o));
        }
        return RenderShape(dc, s, true, true);
    });
}

BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int count) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, count, 2)) return FALSE;
    return PolyPolygon(hdc, pts, &count, 1);
}

BOOL WINAPI PolyBezier(HDC hdc, const POINT* pts, DWORD count) {
    using namespace qx::gdi;
    // One start point plus three for each segment: 4, 7 or 10 points pass, 5 and 6 do not.
    // PolyBezierTo takes multiples of 3, as the current position supplies the start.
    if (!ValidPoints(pts, count, 4) || (count - 1) % 3) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordScope rec(DrawOp::PolyBezier, hdc);
    rec.AddPoints(pts, count);
    return WithDC(hdc, [&](DC& dc) {
        std::vector<PointF> c;
        for (DWORD i = 0; i < count; ++i)
            c.push_back(Dev(dc, pts[i].x, pts[i].y));
        return DrawOpen(dc, Bezier(c), true);
    });
}

BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
    using namespace qx::gdi;
    if (!ValidPoints(pts, count, 3) || count % 3) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordScope rec(DrawOp::PolyBezier, hdc);
    return WithDC(hdc, [&](DC& dc) {
        rec.AddPoints(&dc.st.cur, 1);
        rec.AddPoints(pts, count);
        std::vector<PointF> c{Dev(dc, dc.st.cur.x, dc.st.cur.y)};
        for (DWORD i = 0; i < count; ++i)
            c.push_back(Dev(dc, pts[i].x, pts[i].y));
        dc.st.cur = pts[count - 1];
        return DrawOpen(dc, Bezier(c), false);
    });
}

BOOL WINAPI Rectangle(HDC hdc, int l, int t, int r, int b) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::Rectangle, hdc, {POINT{l, t}, POINT{r, b}});
    return WithDC(hdc, [&](DC& dc) {
        RECT d = FigureBox(dc, l, t, r, b);
        // An empty box is a success with nothing drawn.
        if (EmptyRect(d)) return true;
        if (DirectRectangle(dc, d)) return true;
        Shape s;
        if (PenIsNull(dc)) {
            s.fills.push_back(RoundRectPoints(d.left, d.top, d.right, d.bottom, 0, 0));
        } else {
            double in = InsideInset(dc);
            // The fill leaves out the one-pixel edge that the outline covers. For a box from 0 to
            // 10 the outline runs through pixel indexes 0 and 9, and the fill reaches from 1 to 9.
            s.fills.push_back(RoundRectPoints(d.left + 1, d.top + 1, d.right - 1, d.bottom - 1, 0, 0));
            s.outlines.push_back(Outline{
                RoundRectPoints(d.left + in, d.top + in, d.right - 1 - in, d.bottom - 1 - in, 0, 0), true});
        }
        return RenderShape(dc, s, true, true);
    });
}

BOOL WINAPI RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::RoundRect, hdc, {POINT{l, t}, POINT{r, b}, POINT{w, h}});
    return WithDC(hdc, [&](DC& dc) {
        RECT d = FigureBox(dc, l, t, r, b);
        if (EmptyRect(d)) return true;
        // w and h are the full width and height of the corner ellipse, so they are halved; the
        // absolute value allows for axes that the mapping flips.
        double ew = std::abs(w * ScaleX(dc.st)) / 2, eh = std::abs(h * ScaleY(dc.st)) / 2;
        Shape s;
        if (PenIsNull(dc)) {
            s.fills.push_back(RoundRectPoints(d.left, d.top, d.right, d.bottom, ew, eh));
        } else {
            double in = InsideInset(dc);
            // Half a pixel in, the edge of the fill runs along the middle of an outline without
            // inset, since pixel index i has its middle at i + 0.5. The corner radii shrink by the
            // same half pixel.
            s.fills.push_back(RoundRectPoints(d.left + 0.5, d.top + 0.5, d.right - 0.5, d.bottom - 0.5,
                                              ew - 0.5, eh - 0.5));
            s.outlines.push_back(Outline{RoundRectPoints(d.left + in, d.top + in, d.right - 1 - in,
                                                         d.bottom - 1 - in, ew - 0.5 - in, eh - 0.5 - in),
                                         true});
        }
        return RenderShape(dc, s, true, true);
    });
}

BOOL WINAPI Ellipse(HDC hdc, int l, int t, int r, int b) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::Ellipse, hdc, {POINT{l, t}, POINT{r, b}});
    return WithDC(hdc, [&](DC& dc) {
        RECT d = FigureBox(dc, l, t, r, b);
        if (EmptyRect(d)) return true;
        Shape s;
        if (PenIsNull(dc)) {
            s.fills.push_back(ArcPoints((d.left + d.right) / 2.0, (d.top + d.bottom) / 2.0,
                                        (d.right - d.left) / 2.0, (d.bottom - d.top) / 2.0, 0, 2 * M_PI));
        } else {
            Ellipse_ e = OutlineEllipse(dc, d);
            // Here the half pixel sits in the centre: for a box from 0 to 10 the fill is centred
            // on 5 and the outline on index 4.5, which is the same place.
            s.fills.push_back(ArcPoints((d.left + d.right) / 2.0, (d.top + d.bottom) / 2.0,
                                        (d.right - d.left - 1) / 2.0, (d.bottom - d.top - 1) / 2.0, 0,
                                        2 * M_PI));
            s.outlines.push_back(Outline{ArcPoints(e.cx, e.cy, e.rx, e.ry, 0, 2 * M_PI), true});
        }
        return RenderShape(dc, s, true, true);
    });
}

} // extern "C"

namespace qx::gdi {
namespace {

enum class ArcKind { Arc, ArcTo, Pie, Chord };

BOOL ArcShape(HDC hdc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    RecordScope rec(DrawOp::Arc, hdc, {POINT{l, t}, POINT{r, b}, POINT{xs, ys}, POINT{xe, ye}});
    return WithDC(hdc, [&](DC& dc) {
        RECT d = ToDeviceRect(dc.st, RECT{l, t, r, b});
        // Pies and chords are filled, so they shrink under a null pen like other figures. Arcs
        // keep the full box, on which the new current position of ArcTo depends.
        if (kind != ArcKind::Arc && kind != ArcKind::ArcTo && PenIsNull(dc)) d = FigureBox(dc, l, t, r, b);
        if (EmptyRect(d)) return true;
        Ellipse_ e = OutlineEllipse(dc, d);
        double t0, t1;
        // The two points merely give directions from the centre and need not lie on the ellipse.
        ArcRange(dc, e, Dev(dc, xs, ys), Dev(dc, xe, ye), t0, t1);
        std::vector<PointF> arc = ArcPoints(e.cx, e.cy, e.rx, e.ry, t0, t1);
        Shape s;
        switch (kind) {
        case ArcKind::Arc:
            s.outlines.push_back(Outline{arc, false});
            s.lastPixel = true;
            return RenderShape(dc, s, true, false);
        case ArcKind::ArcTo: {
            std::vector<PointF> pts{Dev(dc, dc.st.cur.x, dc.st.cur.y)};
            pts.insert(pts.end(), arc.begin(), arc.end());
            // The arc was computed in device coordinates, so its end is mapped back and rounded
            // before it becomes the logical current position.
            PointF end = ToLogical(dc.st, arc.back().x, arc.back().y);
            dc.st.cur = POINT{Round(end.x), Round(end.y)};
            s.outlines.push_back(Outline{pts, false});
            s.lastPixel = true;
            return RenderShape(dc, s, true, false);
        }
        case ArcKind::Pie: {
            // With the centre as first point, closing the outline draws both radii. A chord has no
            // centre, so closing it joins the two arc ends directly.
            std::vector<PointF> pie{PointF{e.cx, e.cy}};
            pie.insert(pie.end(), arc.begin(), arc.end());
            s.fills.push_back(Shift(pie, 0.5));
            s.outlines.push_back(Outline{pie, true});
            return RenderShape(dc, s, true, true);
        }
        case ArcKind::Chord:
            s.fills.push_back(Shift(arc, 0.5));
            s.outlines.push_back(Outline{arc, true});
            return RenderShape(dc, s, true, true);
        }
        return true;
    });
}

} // namespace
} // namespace qx::gdi

extern "C" {

BOOL WINAPI Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    using namespace qx::gdi;
    return ArcShape(hdc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL WINAPI ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    using namespace qx::gdi;
    return ArcShape(hdc, ArcKind::ArcTo, l, t, r, b, xs, ys, xe, ye);
}
BOOL WINAPI Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    using namespace qx::gdi;
    return ArcShape(hdc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}
BOOL WINAPI Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    using namespace qx::gdi;
    return ArcShape(hdc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

// A line from the current position to the start of the arc, then the arc
// (counter-clockwise for a positive sweep); the current position ends at
// the arc's end.
BOOL WINAPI AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT start, FLOAT sweep) {
    using namespace qx::gdi;
    if (r > 0x7FFFFFFF || !std::isfinite(start) || !std::isfinite(sweep)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithDC(hdc, [&](DC& dc) {
        double a0 = start * M_PI / 180, a1 = (start + sweep) * M_PI / 180;
        // The device radius serves only to choose the step count. The points themselves are
        // computed in logical units and mapped one by one, so unequal or flipped axes come out
        // right.
        double rd = r * std::max(std::abs(ScaleX(dc.st)), std::abs(ScaleY(dc.st)));
        int n = std::max(4, std::min(20000, (int)std::ceil(std::abs(a1 - a0) * std::max(rd, 1.0) / 1.5)));
        std::vector<PointF> pts;
        pts.reserve((size_t)n + 2);
        pts.push_back(Dev(dc, dc.st.cur.x, dc.st.cur.y));
        double ex = x, ey = y;
        for (int i = 0; i <= n; ++i) {
            double a = a0 + (a1 - a0) * i / n;
            ex = x + r * std::cos(a);
            ey = y - r * std::sin(a);
            pts.push_back(Dev(dc, ex, ey));
        }
        // After the loop ex and ey hold the last point, already in logical units, so no mapping
        // back is needed.
        dc.st.cur = POINT{Round(ex), Round(ey)};
        return DrawOpen(dc, pts, false);
    });
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::SetPixel, hdc, {POINT{x, y}});
    if (rec.Call()) rec.Call()->textColor = color;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF c = ResolveColor(*dc, color);
    POINT p = ToDeviceI(dc->st, x, y);
    if (dc->type == DcType::Printer) {
        cairo_t* cr = VectorContext(*dc);
        if (!cr) return CLR_INVALID;
        cairo_rectangle(cr, p.x, p.y, 1, 1);
        cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
        cairo_fill(cr);
        // Undoes the save and the clip that VectorContext set up on the printer's context.
        cairo_restore(cr);
        return c;
    }
    Canvas cv;
    if (!BeginCanvas(*dc, cv)) return CLR_INVALID;
    int cx = p.x + cv.org.x, cy = p.y + cv.org.y;
    // A clipped pixel is reported as CLR_INVALID and not written. The canvas clip lies within the
    // canvas, so this test also keeps the pixel access below in range.
    if (!CanvasClip(*dc, cv).Contains(cx, cy)) return CLR_INVALID;
    uint32_t v = ToPixel(c);
    if (cv.mono) v = MonoPixel(v);
    cv.At(cx, cy) = v;
    EndCanvas(*dc, cv, RECT{cx, cy, cx + 1, cy + 1});
    // Returns the colour as stored, which on a mono bitmap can differ from the one asked for.
    return ToColorRef(v);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return CLR_INVALID;
    Canvas cv;
    // Fails for printer DCs, which have no pixels to read back. There is no EndCanvas afterwards,
    // since nothing is changed.
    if (!BeginCanvas(*dc, cv)) return CLR_INVALID;
    POINT p = ToDeviceI(dc->st, x, y);
    int cx = p.x + cv.org.x, cy = p.y + cv.org.y;
    if (!CanvasClip(*dc, cv).Contains(cx, cy)) return CLR_INVALID;
    return ToColorRef(cv.At(cx, cy));
}

} // extern "C"
