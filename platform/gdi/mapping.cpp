// Mapping modes: the transformation from logical to device coordinates,
// device = (logical - window origin) * viewport extent / window extent
//          + viewport origin.
#include "gdi/gdi_internal.h"

namespace qx::gdi {

// Converts between logical and device coordinates and sets the mapping mode, origins and extents
// this depends on. All of that lives in the DC's state as window and viewport origin and extent,
// which the conversions read afresh on each call. Text and the fixed modes dictate the extents;
// the isotropic and anisotropic modes take them from the caller, with FixIsotropic evening out the
// scales after a change. The conversions divide by extents, so the setters here refuse zero.
double ScaleX(const DcState& st) {
    return (double)st.vExt.cx / st.wExt.cx;
}
double ScaleY(const DcState& st) {
    return (double)st.vExt.cy / st.wExt.cy;
}

// With window origin 10, viewport origin 5 and extents 100 to 200, x = 60 gives (60 - 10) * 2 + 5
// = 105.
PointF ToDevice(const DcState& st, double x, double y) {
    return PointF{(x - st.wOrg.x) * ScaleX(st) + st.vOrg.x, (y - st.wOrg.y) * ScaleY(st) + st.vOrg.y};
}

POINT ToDeviceI(const DcState& st, int x, int y) {
    PointF p = ToDevice(st, x, y);
    return POINT{Round(p.x), Round(p.y)};
}

// The inverse of ToDevice: 105 in its example goes back to (105 - 5) / 2 + 10 = 60. It divides by
// the scale, so viewport extents must be nonzero too.
PointF ToLogical(const DcState& st, double x, double y) {
    return PointF{(x - st.vOrg.x) / ScaleX(st) + st.wOrg.x, (y - st.vOrg.y) / ScaleY(st) + st.wOrg.y};
}

RECT ToDeviceRect(const DcState& st, const RECT& rc) {
    POINT a = ToDeviceI(st, rc.left, rc.top), b = ToDeviceI(st, rc.right, rc.bottom);
    return Norm(RECT{a.x, a.y, b.x, b.y});
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

// Units per inch of the fixed mapping modes (y grows upward in all of them).
int UnitsPerInch(int mode) {
    // An inch is 25.4 mm, so 0.1 mm units make 254. Zero tells SetMapMode that the mode has no
    // fixed unit.
    switch (mode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        return 0;
    }
}

// Rounds halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4. The product is
// formed in 64 bits so it can't overflow.
int MulDivNearest(int a, int b, int c) {
    if (c == 0) return -1;
    long long n = (long long)a * b;
    long long q =
        (n >= 0) == (c > 0) ? (n + (long long)std::abs(c) / 2) / c : (n - (long long)std::abs(c) / 2) / c;
    return (int)q;
}

// Isotropic mode keeps one unit equally long on both axes: shrink the
// viewport extent on the axis whose scale is larger.
void FixIsotropic(DcState& st) {
    if (st.mapMode != MM_ISOTROPIC) return;
    // Compares the two scales by cross-multiplying, without division. Window 100x100 with viewport
    // 300x200 gives 30000 against 20000, so the x extent drops to 200.
    long long ax = std::abs((long long)st.vExt.cx) * std::abs((long long)st.wExt.cy);
    long long ay = std::abs((long long)st.vExt.cy) * std::abs((long long)st.wExt.cx);
    if (ax == ay) return;
    int sx = st.vExt.cx < 0 ? -1 : 1, sy = st.vExt.cy < 0 ? -1 : 1;
    if (ax < ay)
        st.vExt.cy = sy * MulDivNearest(std::abs(st.vExt.cx), std::abs(st.wExt.cy), std::abs(st.wExt.cx));
    else
        st.vExt.cx = sx * MulDivNearest(std::abs(st.vExt.cy), std::abs(st.wExt.cx), std::abs(st.wExt.cy));
    // Rounding can reach 0, which would break ToLogical; one pixel in the old direction is the
    // least allowed.
    if (st.vExt.cx == 0) st.vExt.cx = sx;
    if (st.vExt.cy == 0) st.vExt.cy = sy;
}

bool Scalable(const DcState& st) {
    return st.mapMode == MM_ISOTROPIC || st.mapMode == MM_ANISOTROPIC;
}

} // namespace
} // namespace qx::gdi

extern "C" {

int WINAPI SetMapMode(HDC hdc, int mode) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DcState& st = dc->st;
    int old = st.mapMode;
    st.mapMode = mode;
    if (mode == MM_TEXT) {
        st.wExt = st.vExt = SIZE{1, 1};
    } else if (int upi = UnitsPerInch(mode)) {
        // One inch in logical units maps to one inch in device pixels: at logX 96, 100
        // MM_LOENGLISH units span 96 pixels. The negative y extent makes y grow upward.
        st.wExt = SIZE{upi, upi};
        st.vExt = SIZE{dc->caps.logX, -dc->caps.logY};
    } else {
        // The scalable modes start from the extents of the previous mode; for anisotropic,
        // FixIsotropic does nothing.
        FixIsotropic(st);
    }
    return old;
}

int WINAPI GetMapMode(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    return dc ? dc->st.mapMode : 0;
}

// expr may hold several statements. Commas inside braces would split the macro argument, so the
// callers put POINT{x, y} in parentheses.
#define QX_POINT_CALL(name, expr)                                                                            \
    BOOL WINAPI name(HDC hdc, int x, int y, LPPOINT old) {                                                   \
        using namespace qx::gdi;                                                                             \
        QX_GDI_LOCK();                                                                                       \
        auto dc = GetDC_(hdc);                                                                               \
        if (!dc) return FALSE;                                                                               \
        DcState& st = dc->st;                                                                                \
        expr;                                                                                                \
        return TRUE;                                                                                         \
    }

QX_POINT_CALL(SetViewportOrgEx, if (old) * old = st.vOrg; st.vOrg = (POINT{x, y}))
QX_POINT_CALL(SetWindowOrgEx, if (old) * old = st.wOrg; st.wOrg = (POINT{x, y}))
QX_POINT_CALL(OffsetViewportOrgEx, if (old) * old = st.vOrg; st.vOrg.x += x; st.vOrg.y += y)
QX_POINT_CALL(OffsetWindowOrgEx, if (old) * old = st.wOrg; st.wOrg.x += x; st.wOrg.y += y)
#undef QX_POINT_CALL

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    DcState& st = dc->st;
    if (old) *old = st.vExt;
    // In the other modes the extents are fixed: the call changes nothing yet succeeds, and the old
    // extent has already been reported.
    if (!Scalable(st)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    st.vExt = SIZE{x, y};
    FixIsotropic(st);
    return TRUE;
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    DcState& st = dc->st;
    if (old) *old = st.wExt;
    if (!Scalable(st)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    st.wExt = SIZE{x, y};
    // In isotropic mode this can shrink the viewport, so the order of calls matters. Window
    // 200x100 and then viewport 300x200 ends at 300x150; the other way round, starting from window
    // 1x1, the viewport is first cut to 200x200 and then to 200x100.
    FixIsotropic(st);
    return TRUE;
}

BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    DcState& st = dc->st;
    if (old) *old = st.vExt;
    if (!Scalable(st)) return TRUE;
    if (xn == 0 || xd == 0 || yn == 0 || yd == 0) return FALSE;
    // Multiplying before dividing keeps precision: 5 scaled by 3 / 2 gives 15 / 2 = 7, not 5. The
    // result is cut toward zero, and reaching zero is refused.
    SIZE e{st.vExt.cx * xn / xd, st.vExt.cy * yn / yd};
    if (e.cx == 0 || e.cy == 0) return FALSE;
    st.vExt = e;
    FixIsotropic(st);
    return TRUE;
}

BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    DcState& st = dc->st;
    if (old) *old = st.wExt;
    if (!Scalable(st)) return TRUE;
    if (xn == 0 || xd == 0 || yn == 0 || yd == 0) return FALSE;
    SIZE e{st.wExt.cx * xn / xd, st.wExt.cy * yn / yd};
    if (e.cx == 0 || e.cy == 0) return FALSE;
    st.wExt = e;
    FixIsotropic(st);
    return TRUE;
}

#define QX_GET_CALL(name, type, field)                                                                       \
    BOOL WINAPI name(HDC hdc, type* out) {                                                                   \
        using namespace qx::gdi;                                                                             \
        QX_GDI_LOCK();                                                                                       \
        auto dc = GetDC_(hdc);                                                                               \
        if (!dc || !out) return FALSE;                                                                       \
        *out = dc->st.field;                                                                                 \
        return TRUE;                                                                                         \
    }

QX_GET_CALL(GetViewportOrgEx, POINT, vOrg)
QX_GET_CALL(GetWindowOrgEx, POINT, wOrg)
QX_GET_CALL(GetViewportExtEx, SIZE, vExt)
QX_GET_CALL(GetWindowExtEx, SIZE, wExt)
QX_GET_CALL(GetCurrentPositionEx, POINT, cur)
#undef QX_GET_CALL

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int count) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || count < 0 || (count > 0 && !pts)) return FALSE;
    for (int i = 0; i < count; ++i)
        pts[i] = ToDeviceI(dc->st, pts[i].x, pts[i].y);
    return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int count) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || count < 0 || (count > 0 && !pts)) return FALSE;
    for (int i = 0; i < count; ++i) {
        // Rounding loses detail: with a scale of one half, several logical points share a device
        // pixel, so a round trip needn't return the start.
        PointF p = ToLogical(dc->st, pts[i].x, pts[i].y);
        pts[i] = POINT{Round(p.x), Round(p.y)};
    }
    return TRUE;
}

} // extern "C"
