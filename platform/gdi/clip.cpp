// Clipping: the application clip region of a DC (device coordinates), and
// the queries that see it together with the window manager's clip.
#include "gdi/gdi_internal.h"

namespace qx::gdi {
namespace {

// Stores r as the application clip under a new generation number, which makes DeviceClip rebuild
// its memo in the call below. The returned type is that of the effective clip, after the device
// bounds and any system clip are applied, so it can differ from r's own type.
int NewClip(DC& dc, const Region& r) {
    dc.st.clip = r;
    dc.st.clipGeneration = NewClipGeneration();
    return DeviceClip(dc).Type();
}

// A DC without an application clip counts as clipped to its whole addressable rectangle, which
// gives the combining modes a left operand.
Region CurrentClip(DC& dc) {
    return dc.st.clip ? *dc.st.clip : Region(DeviceBounds(dc));
}

} // namespace
} // namespace qx::gdi

extern "C" {

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return ERROR;
    if (mode < RGN_AND || mode > RGN_COPY) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    if (!rgn) {
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        // A null region with RGN_COPY removes the clip. The new generation is needed here too, or
        // DeviceClip would go on returning the memo built with the old region.
        dc->st.clip.reset();
        dc->st.clipGeneration = NewClipGeneration();
        return DeviceClip(*dc).Type();
    }
    auto r = Get<RegionObj>((HGDIOBJ)rgn);
    if (!r) return ERROR;
    if (mode == RGN_COPY) return NewClip(*dc, r->rgn);
    return NewClip(*dc, Region::Combine(CurrentClip(*dc), r->rgn, mode));
}

int WINAPI SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

int WINAPI IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return ERROR;
    // The rectangle is in logical units and is converted here; ExtSelectClipRgn, by contrast,
    // takes its region as device coordinates.
    Region rc(ToDeviceRect(dc->st, RECT{l, t, r, b}));
    return NewClip(*dc, Region::Combine(CurrentClip(*dc), rc, RGN_AND));
}

int WINAPI ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return ERROR;
    Region rc(ToDeviceRect(dc->st, RECT{l, t, r, b}));
    return NewClip(*dc, Region::Combine(CurrentClip(*dc), rc, RGN_DIFF));
}

int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return ERROR;
    if (dc->st.clip) {
        // dx and dy are distances, so the scale applies but not the origins: at a horizontal scale
        // of 2, dx = 5 moves the clip by 10 pixels.
        dc->st.clip->Offset(Round(dx * ScaleX(dc->st)), Round(dy * ScaleY(dc->st)));
        dc->st.clipGeneration = NewClipGeneration();
    }
    return DeviceClip(*dc).Type();
}

int WINAPI GetClipBox(HDC hdc, LPRECT rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return ERROR;
    const Region& c = DeviceClip(*dc);
    RECT b = c.Box();
    PointF a = ToLogical(dc->st, b.left, b.top), z = ToLogical(dc->st, b.right, b.bottom);
    *rc = RECT{Round(a.x), Round(a.y), Round(z.x), Round(z.y)};
    return c.Type();
}

int WINAPI GetClipRgn(HDC hdc, HRGN rgn) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto r = Get<RegionObj>((HGDIOBJ)rgn);
    // -1 means a bad handle, 0 no application clip, with rgn left untouched, and 1 a copied
    // region. The system clip and device bounds are not part of the answer.
    if (!dc || !r) return -1;
    if (!dc->st.clip) return 0;
    r->rgn = *dc->st.clip;
    return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return -1;
    POINT p = ToDeviceI(dc->st, x, y);
    return DeviceClip(*dc).Contains(p.x, p.y);
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return FALSE;
    return DeviceClip(*dc).Intersects(ToDeviceRect(dc->st, *rc));
}

} // extern "C"
