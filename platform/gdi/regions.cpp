// Region objects and the calls that paint regions.
#include "gdi/gdi_internal.h"

#include <cstring>

namespace qx::gdi {
namespace {

HRGN AddRegion(Region r) {
    auto o = std::make_shared<RegionObj>();
    o->rgn = std::move(r);
    return (HRGN)Register(o);
}

// The shared pointer keeps the object alive for as long as the caller holds it. Callers check for
// null before using it.
std::shared_ptr<RegionObj> GetRgn(HRGN h) {
    return Get<RegionObj>((HGDIOBJ)h);
}

// A region given in logical units, in device coordinates.
Region ToDeviceRegion(const DcState& st, const Region& r) {
    // At a scale of one the mapping is a plain shift by the place where logical (0,0) lands, which
    // keeps the bands intact.
    if (st.mapMode == MM_TEXT || (ScaleX(st) == 1 && ScaleY(st) == 1)) {
        Region d = r;
        POINT o = ToDeviceI(st, 0, 0);
        d.Offset(o.x, o.y);
        return d;
    }
    std::vector<RECT> rects;
    for (const RECT& rc : r.Rects())
        rects.push_back(ToDeviceRect(st, rc));
    // Scaling can reverse the order of the rectangles or make rounded edges collide, so the bands
    // are rebuilt from scratch.
    return Region::FromRects(rects);
}

std::vector<PointF> EllipseRing(int l, int t, int r, int b) {
    RECT n = Norm(RECT{l, t, r, b});
    // Halving as doubles keeps half units: edges 0 and 5 give the centre 2.5 and the radius 2.5.
    double cx = (n.left + n.right) / 2.0, cy = (n.top + n.bottom) / 2.0;
    return ArcPoints(cx, cy, (n.right - n.left) / 2.0, (n.bottom - n.top) / 2.0, 0, 2 * M_PI);
}

} // namespace
} // namespace qx::gdi

namespace qx::gdi {

// Copies the rectangles out under the lock. An empty region is a success with an empty list; on
// failure rects is left as it was.
bool GetRegionRects(HRGN rgn, std::vector<RECT>& rects) {
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    if (!r) return false;
    rects = r->rgn.Rects();
    return true;
}

} // namespace qx::gdi

extern "C" {

HRGN WINAPI CreateRectRgn(int l, int t, int r, int b) {
    using namespace qx::gdi;
    // Region drops a rectangle whose edges are out of order, so the corners go through Norm first.
    return AddRegion(Region(Norm(RECT{l, t, r, b})));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rc) {
    if (!rc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN WINAPI CreateEllipticRgn(int l, int t, int r, int b) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    return AddRegion(RegionFromPolygons({EllipseRing(l, t, r, b)}, ALTERNATE));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rc) {
    if (!rc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN WINAPI CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    RECT n = Norm(RECT{l, t, r, b});
    // w and h are the full width and height of the corner ellipse, so they are halved into radii:
    // w = 20 rounds with a radius of 10. Their sign is ignored.
    return AddRegion(RegionFromPolygons(
        {RoundRectPoints(n.left, n.top, n.right, n.bottom, std::abs(w) / 2.0, std::abs(h) / 2.0)},
        ALTERNATE));
}

// pts holds the polygons' points one after another, and counts says how many belong to each. The
// points are gathered before the lock is taken, and a negative count fails before any region is
// registered.
HRGN WINAPI CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode) {
    using namespace qx::gdi;
    if (!pts || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::vector<PointF>> polys;
    size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::vector<PointF> p;
        // k runs on across polygons, even those dropped below for having fewer than three points.
        // With counts 4, 2, 3 the last polygon still starts at pts[6].
        for (int j = 0; j < counts[i]; ++j, ++k)
            p.push_back(PointF{(double)pts[k].x, (double)pts[k].y});
        if (p.size() >= 3) polys.push_back(std::move(p));
    }
    QX_GDI_LOCK();
    return AddRegion(RegionFromPolygons(polys, fillMode));
}

HRGN WINAPI CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    // The address of count serves as a counts array with one entry, so the checks on pointers,
    // count and fill mode are made there.
    return CreatePolyPolygonRgn(pts, &count, 1, fillMode);
}

// dest must already be a region; its old contents are replaced. It may be the same handle as a or
// b, because Combine builds a new Region before the assignment.
int WINAPI CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto d = GetRgn(dest), ra = GetRgn(a);
    if (!d || !ra) return ERROR;
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    // Handled before b is looked up, so a copy works with a null b.
    if (mode == RGN_COPY) {
        d->rgn = ra->rgn;
        return d->rgn.Type();
    }
    auto rb = GetRgn(b);
    if (!rb) return ERROR;
    d->rgn = Region::Combine(ra->rgn, rb->rgn, mode);
    return d->rgn.Type();
}

int WINAPI OffsetRgn(HRGN rgn, int dx, int dy) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    if (!r) return ERROR;
    r->rgn.Offset(dx, dy);
    return r->rgn.Type();
}

BOOL WINAPI PtInRegion(HRGN rgn, int x, int y) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    return r && r->rgn.Contains(x, y);
}

BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    if (!r || !rc) return FALSE;
    return r->rgn.Intersects(Norm(*rc));
}

// An empty region yields a box of zeros and NULLREGION, which differs from ERROR; on ERROR rc is
// not written.
int WINAPI GetRgnBox(HRGN rgn, LPRECT rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    if (!r || !rc) return ERROR;
    *rc = r->rgn.Box();
    return r->rgn.Type();
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto ra = GetRgn(a), rb = GetRgn(b);
    if (!ra || !rb) return ERROR;
    return ra->rgn == rb->rgn;
}

// Replaces the contents of the existing object, so the handle stays the same.
BOOL WINAPI SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto o = GetRgn(rgn);
    if (!o) return FALSE;
    o->rgn = Region(Norm(RECT{l, t, r, b}));
    return TRUE;
}

// Called with null data it returns the size needed, so a caller can ask first and then allocate.
// With 32-bit coordinates, two rectangles need 32 + 2 * 16 = 64 bytes. Success returns that same
// size; 0 means failure, and nothing is written to a buffer that is too small.
DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto r = GetRgn(rgn);
    if (!r) return 0;
    const auto& rects = r->rgn.Rects();
    DWORD need = (DWORD)(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!data) return need;
    if (size < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = (DWORD)rects.size();
    data->rdh.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
    data->rdh.rcBound = r->rgn.Box();
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return need;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto r = GetRgn(rgn);
    auto b = Get<Brush>((HGDIOBJ)brush);
    if (!dc || !r || !b) return FALSE;
    // The region is in logical units, so it is converted with the DC's current mapping at the time
    // of the call.
    return FillDeviceRegion(*dc, ToDeviceRegion(dc->st, r->rgn), *b, false);
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN rgn) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto r = GetRgn(rgn);
    if (!dc || !r) return FALSE;
    return FillDeviceRegion(*dc, ToDeviceRegion(dc->st, r->rgn), *dc->st.brush, true);
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto r = GetRgn(rgn);
    auto b = Get<Brush>((HGDIOBJ)brush);
    if (!dc || !r || !b) return FALSE;
    if (w <= 0 || h <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The frame is the region less its interior: the pixels that stay in the
    // region when it moves w sideways and h up and down.
    Region d = ToDeviceRegion(dc->st, r->rgn);
    // A thickness that scales to 0 would leave inner equal to d and draw no frame, so at least one
    // device pixel is kept. The sign of the scale doesn't matter, as the shifts go both ways.
    int dw = std::max(1, Round(w * std::abs(ScaleX(dc->st)))),
        dh = std::max(1, Round(h * std::abs(ScaleY(dc->st))));
    Region inner = d;
    const int shifts[4][2] = {{dw, 0}, {-dw, 0}, {0, dh}, {0, -dh}};
    // Each pass trims one side. For a square from 0 to 10 and a thickness of 1, the four shifts
    // leave 1 to 9 on both axes, so the difference below is a ring one pixel wide. With a
    // thickness of 5 nothing is left inside and the whole square is filled.
    for (auto& s : shifts) {
        Region m = d;
        m.Offset(s[0], s[1]);
        inner = Region::Combine(inner, m, RGN_AND);
    }
    return FillDeviceRegion(*dc, Region::Combine(d, inner, RGN_DIFF), *b, false);
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN rgn) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto r = GetRgn(rgn);
    if (!dc || !r) return FALSE;
    // DSTINVERT works on the destination pixels alone, so no brush is passed.
    return PatDeviceRegion(*dc, ToDeviceRegion(dc->st, r->rgn), nullptr, DSTINVERT);
}

} // extern "C"
