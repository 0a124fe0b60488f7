// Device contexts: creation, the window manager's surface DCs, selection,
// saved states, attributes, device capabilities, and raster access.
#include "gdi/gdi_recorder.h"
#include "gdi/surface_dc.h"

#include <atomic>
#include <cstring>

namespace qx::gdi {

DC::~DC() {}

std::shared_ptr<DC> GetDC_(HDC hdc) {
    return Get<DC>((HGDIOBJ)hdc);
}

namespace {

// Empties the five object slots through Assign, the same route by which SelectObject,
// SelectPalette and RestoreDC fill them. DeleteDC runs this before the handle goes away.
void ReleaseState(DcState& st) {
    Assign(st.pen, {});
    Assign(st.brush, {});
    Assign(st.font, {});
    Assign(st.bitmap, {});
    Assign(st.palette, {});
}

// The caller must have set the type already, since it decides whether a bitmap is needed. A memory
// DC gets the stock bitmap before it has a handle, because DeviceBounds and BeginCanvas
// dereference st.bitmap without a test.
HDC NewDC(std::shared_ptr<DC> dc) {
    InitState(dc->st);
    if (dc->type == DcType::Memory) Assign(dc->st.bitmap, StockBitmap());
    return (HDC)Register(dc);
}

// Accepts image surfaces with 32-bit pixels and no others: BeginCanvas reads the data as uint32_t
// and divides the byte stride by 4, which would be wrong for a narrower format.
bool SurfaceUsable(cairo_surface_t* s) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}

} // namespace

// The device rectangle a DC can address at all (before any clipping).
RECT DeviceBounds(DC& dc) {
    switch (dc.type) {
    case DcType::Surface:
        // Device coordinate plus origin gives the surface pixel, so the bounds are the surface
        // shifted back by the origin. With origin (10, 20) on a 100 by 50 surface they are (-10,
        // -20, 90, 30).
        return RECT{-dc.origin.x, -dc.origin.y, cairo_image_surface_get_width(dc.surface) - dc.origin.x,
                    cairo_image_surface_get_height(dc.surface) - dc.origin.y};
    case DcType::Memory:
        // These bounds change with the selected bitmap, while SelectObject leaves the clip
        // generation alone. That is why DeviceClip compares the bounds as well as the generation.
        return RECT{0, 0, dc.st.bitmap->w, dc.st.bitmap->h};
    case DcType::Printer:
    case DcType::Display:
        return RECT{0, 0, dc.caps.horzRes, dc.caps.vertRes};
    }
    return RECT{0, 0, 0, 0};
}

// The counter is shared by all DCs, so a number stands for one particular clip setting. SaveDC
// copies the number along with the clip and RestoreDC brings both back, so an equal number still
// means an equal clip.
uint64_t NewClipGeneration() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// The system clip and the origin of a surface DC are fixed when it is made;
// what else decides the clip is the addressable rectangle and the state's
// clip.
const Region& DeviceClip(DC& dc) {
    // The result is a reference into the DC's memo. It holds until a later call finds the bounds
    // or the generation changed and rebuilds the region in place.
    DC::ClipMemo& memo = dc.clipMemo;
    const RECT bounds = DeviceBounds(dc);
    const bool sameBounds = memo.bounds.left == bounds.left && memo.bounds.top == bounds.top &&
                            memo.bounds.right == bounds.right && memo.bounds.bottom == bounds.bottom;
    if (memo.valid && sameBounds && memo.generation == dc.st.clipGeneration)
        return memo.device;
    Region r(bounds);
    if (dc.type == DcType::Surface && dc.sysClip) {
        // The system clip is kept in surface coordinates, so a copy is shifted by the negative
        // origin into device coordinates before it is combined with the bounds.
        Region sys = *dc.sysClip;
        sys.Offset(-dc.origin.x, -dc.origin.y);
        r = Region::Combine(r, sys, RGN_AND);
    }
    if (dc.st.clip) r = Region::Combine(r, *dc.st.clip, RGN_AND);
    memo.device = std::move(r);
    memo.bounds = bounds;
    memo.generation = dc.st.clipGeneration;
    memo.valid = true;
    // The canvas clip is derived from the device clip, so it goes stale with it; CanvasClip sees
    // this flag and recomputes.
    memo.canvasValid = false;
    return memo.device;
}

bool IsMonoDC(const DC& dc) {
    return dc.type == DcType::Memory && dc.st.bitmap && dc.st.bitmap->mono;
}

// Gives access to the pixels of a surface or memory DC, and returns false for printer and display
// DCs, which have none to offer. A caller that writes pixels must finish with EndCanvas, passing
// the changed rectangle in canvas coordinates.
bool BeginCanvas(DC& dc, Canvas& c) {
    c = Canvas{};
    if (dc.type == DcType::Surface) {
        // Drawing that Cairo still holds back must reach the pixels before they are read or
        // written directly.
        cairo_surface_flush(dc.surface);
        c.px = (uint32_t*)cairo_image_surface_get_data(dc.surface);
        c.w = cairo_image_surface_get_width(dc.surface);
        c.h = cairo_image_surface_get_height(dc.surface);
        // Cairo gives the stride in bytes and the canvas counts in pixels: 400 bytes become 100.
        c.stride = cairo_image_surface_get_stride(dc.surface) / 4;
        c.cs = dc.surface;
        c.org = dc.origin;
        return c.px != nullptr;
    }
    if (dc.type == DcType::Memory) {
        Bitmap& b = *dc.st.bitmap;
        // Import comes before the pixel pointer is taken and has its counterpart in the Export
        // call of EndCanvas.
        b.Import();
        c.px = b.px;
        c.w = b.w;
        c.h = b.h;
        c.stride = b.w;
        c.mono = b.mono;
        c.cs = nullptr; // made on demand by CanvasCairo
        return c.px != nullptr;
    }
    return false;
}

void EndCanvas(DC& dc, Canvas& c, const RECT& dirty) {
    // The dirty rectangle is cut to the canvas, so callers may pass one that sticks out. An empty
    // one ends the work here, with nothing marked or exported.
    RECT d = Intersect(dirty, RECT{0, 0, c.w, c.h});
    if (EmptyRect(d)) return;
    // A mono bitmap is also held as 32-bit pixels, and drawing may have left other values in it.
    // They are reduced to the two allowed ones inside the dirty rectangle alone, so a rectangle
    // that is too small would leave the rest unreduced.
    if (c.mono)
        for (int y = d.top; y < d.bottom; ++y)
            for (int x = d.left; x < d.right; ++x)
                c.At(x, y) = MonoPixel(c.At(x, y));
    if (dc.type == DcType::Surface) {
        // Cairo has to be told about pixels changed behind its back, or it may go on using what it
        // had cached of them.
        cairo_surface_mark_dirty_rectangle(dc.surface, d.left, d.top, d.right - d.left, d.bottom - d.top);
    } else if (dc.type == DcType::Memory) {
        Bitmap& b = *dc.st.bitmap;
        // The bitmap's Cairo surface may not exist, as it is made on demand; there is then nothing
        // to mark.
        if (b.cs) cairo_surface_mark_dirty_rectangle(b.cs, d.left, d.top, d.right - d.left, d.bottom - d.top);
        b.Export(d);
    }
}

const Region& CanvasClip(DC& dc, const Canvas& c) {
    // DeviceClip has to run before the memo is tested, because it clears canvasValid when the clip
    // has changed. Origin and size are compared as well, since the same device clip gives another
    // result on another canvas.
    const Region& device = DeviceClip(dc);
    DC::ClipMemo& memo = dc.clipMemo;
    if (memo.canvasValid && memo.org.x == c.org.x && memo.org.y == c.org.y && memo.w == c.w && memo.h == c.h)
        return memo.canvas;
    Region r = device;
    // Adding the origin turns device coordinates into canvas pixels. The intersection with the
    // canvas below then guarantees that a point inside the result is a valid pixel index.
    r.Offset(c.org.x, c.org.y);
    memo.canvas = Region::Combine(r, Region(RECT{0, 0, c.w, c.h}), RGN_AND);
    memo.org = c.org;
    memo.w = c.w;
    memo.h = c.h;
    memo.canvasValid = true;
    return memo.canvas;
}

cairo_t* VectorContext(DC& dc) {
    // Null means that the DC is no printer or that its job has no Cairo context. Otherwise the
    // context comes back saved and clipped, and the caller must call cairo_restore when done, as
    // SetPixel does.
    if (dc.type != DcType::Printer || !dc.job || !dc.job->cr) return nullptr;
    cairo_t* cr = dc.job->cr;
    cairo_save(cr);
    // A path left over from earlier drawing would otherwise become part of the clip. If the clip
    // region has no rectangles, the path stays empty and cairo_clip then shuts out all drawing.
    cairo_new_path(cr);
    for (const RECT& r : DeviceClip(dc).Rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    return cr;
}

} // namespace qx::gdi

// ---- the seam with the window manager ----------------------------------------------
namespace qx::gdi {

HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clipRects, int clipCount,
                    HWND owner) {
    QX_GDI_LOCK();
    if (!SurfaceUsable(surface) || clipCount < 0 || (clipCount > 0 && !clipRects)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_shared<DC>();
    dc->type = DcType::Surface;
    // The DC takes its own reference, which DeleteDC drops, so the caller may release its surface
    // while the DC lives.
    dc->surface = cairo_surface_reference(surface);
    dc->origin = origin;
    dc->owner = owner;
    // A count of 0 leaves the system clip unset, which means the whole surface can be drawn on and
    // not that nothing can.
    if (clipCount > 0) dc->sysClip = Region::FromRects(std::vector<RECT>(clipRects, clipRects + clipCount));
    return NewDC(dc);
}

void ReleaseSurfaceDC(HDC hdc) {
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || dc->type != DcType::Surface) return;
    // DeleteDC takes the lock again while it is held here, so QX_GDI_LOCK has to be re-entrant.
    // SelectObject relies on the same when it calls SelectClipRgn.
    DeleteDC(hdc);
}

} // namespace qx::gdi

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = std::make_shared<DC>();
    dc->type = DcType::Memory;
    if (hdc) {
        auto ref = GetDC_(hdc);
        if (!ref) return nullptr;
        // Just the capabilities are taken over from the reference DC; its selected objects,
        // attributes and clip are not. A null hdc keeps the default capabilities.
        dc->caps = ref->caps;
    }
    return NewDC(dc);
}

HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init) {
    using namespace qx::gdi;
    // The driver name decides, and the device name counts only when the driver is null. Letters a
    // to z are raised to capitals first, so "display" matches too; output and init are ignored.
    std::u16string d = driver ? driver : (device ? device : u"");
    for (auto& ch : d)
        if (ch >= u'a' && ch <= u'z') ch = (char16_t)(ch - 32);
    if (d != u"DISPLAY" && d != u"\\\\.\\DISPLAY1") {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QX_GDI_LOCK();
    auto dc = std::make_shared<DC>();
    dc->type = DcType::Display;
    return NewDC(dc);
}

HDC WINAPI CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init) {
    return CreateDCW(driver, device, output, init);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    // An open document is aborted first, while the handle is still registered, because AbortDoc
    // finds the DC through it.
    if (dc->type == DcType::Printer && dc->job && dc->job->inDoc) AbortDoc(hdc);
    ReleaseState(dc->st);
    dc->saved.clear();
    if (dc->surface) {
        // The surface can outlive this DC, so pending drawing is pushed into it before the
        // reference is given up.
        cairo_surface_flush(dc->surface);
        cairo_surface_destroy(dc->surface);
        dc->surface = nullptr;
    }
    Unregister((HGDIOBJ)hdc);
    return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    // The new depth serves as the saved level, counted from 1, which leaves 0 free to mean
    // failure.
    return (int)dc->saved.size();
}

BOOL WINAPI RestoreDC(HDC hdc, int level) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    int n = (int)dc->saved.size();
    // Negative levels count back from the latest: with 3 states saved, -1 becomes 3 and -3 becomes
    // 1, while -4 becomes 0 and is refused below.
    if (level < 0) level = n + 1 + level;
    if (level <= 0 || level > n) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DcState s = dc->saved[(size_t)level - 1];
    // The restored level is dropped together with those above it. Restoring level 2 of 3 leaves
    // one saved state, so a level can be restored once.
    dc->saved.resize((size_t)level - 1);
    // Outside memory DCs the bitmap slot is not subject to selection, so its present content is
    // kept.
    if (dc->type != DcType::Memory) s.bitmap = dc->st.bitmap;
    DcState& st = dc->st;
    // The five objects go through Assign one by one. The saved copy then takes over the resulting
    // pointers, so that the plain copy of the whole state changes nothing in those slots while it
    // brings back the rest, including the clip and its generation.
    Assign(st.pen, s.pen);
    Assign(st.brush, s.brush);
    Assign(st.font, s.font);
    Assign(st.bitmap, s.bitmap);
    Assign(st.palette, s.palette);
    s.pen = st.pen, s.brush = st.brush, s.font = st.font, s.bitmap = st.bitmap, s.palette = st.palette;
    st = s;
    return TRUE;
}

HWND WINAPI WindowFromDC(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    return dc ? dc->owner : nullptr;
}

BOOL WINAPI GdiFlush() {
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return nullptr;
    auto o = Find(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DcState& st = dc->st;
    switch (o->kind()) {
    case Kind::Pen: {
        // The old handle has to be read before Assign replaces the object, since it is what the
        // caller gets back.
        HGDIOBJ old = st.pen->handle;
        Assign(st.pen, std::static_pointer_cast<Pen>(o));
        // The scope opens after the change, when the DC already holds the new pen.
        RecordScope rec(DrawOp::SelectPen, hdc);
        return old;
    }
    case Kind::Brush: {
        HGDIOBJ old = st.brush->handle;
        Assign(st.brush, std::static_pointer_cast<Brush>(o));
        RecordScope rec(DrawOp::SelectBrush, hdc);
        return old;
    }
    case Kind::Font: {
        HGDIOBJ old = st.font->handle;
        Assign(st.font, std::static_pointer_cast<Font>(o));
        RecordScope rec(DrawOp::SelectFont, hdc);
        return old;
    }
    case Kind::Bitmap: {
        auto b = std::static_pointer_cast<Bitmap>(o);
        if (dc->type != DcType::Memory) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A bitmap is in one memory DC at a time (the stock 1x1 excepted).
        if (b != st.bitmap && b->selected > 0 && !b->stock) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // Selecting the bitmap that is already in this DC passes the test above and returns its
        // own handle.
        HGDIOBJ old = st.bitmap->handle;
        Assign(st.bitmap, b);
        return old;
    }
    case Kind::Region: {
        // The region is copied into the clip and does not stay selected. The result is therefore
        // the region type, or HGDI_ERROR, and not a previous object.
        int r = SelectClipRgn(hdc, (HRGN)h);
        return r == ERROR ? HGDI_ERROR : (HGDIOBJ)(intptr_t)r;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return dc->st.pen->handle;
    case OBJ_BRUSH:
        return dc->st.brush->handle;
    case OBJ_FONT:
        return dc->st.font->handle;
    case OBJ_PAL:
        return dc->st.palette->handle;
    case OBJ_BITMAP:
        return dc->st.bitmap ? dc->st.bitmap->handle : nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return nullptr;
    auto p = Get<Palette>((HGDIOBJ)pal);
    if (!p) return nullptr;
    HPALETTE old = (HPALETTE)dc->st.palette->handle;
    Assign(dc->st.palette, p);
    return old;
}

UINT WINAPI RealizePalette(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    return GetDC_(hdc) ? 0 : GDI_ERROR;
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF c = ResolveColor(*dc, color);
    // On a mono DC the colour takes the same route through MonoPixel as in SetPixel, so the answer
    // is the colour that would really be stored.
    if (IsMonoDC(*dc)) c = ToColorRef(MonoPixel(ToPixel(c)));
    return c;
}

// ---- attributes ---------------------------------------------------------------------
#define QX_DC_ATTR(type, setName, getName, field, bad, check)                                                \
    type WINAPI setName(HDC hdc, type v) {                                                                   \
        using namespace qx::gdi;                                                                             \
        using namespace qx::gdi;                                                                             \
        QX_GDI_LOCK();                                                                                       \
        auto dc = GetDC_(hdc);                                                                               \
        if (!dc) return bad;                                                                                 \
        if (!(check)) {                                                                                      \
            SetLastError(ERROR_INVALID_PARAMETER);                                                           \
            return bad;                                                                                      \
        }                                                                                                    \
        type old = (type)dc->st.field;                                                                       \
        dc->st.field = v;                                                                                    \
        return old;                                                                                          \
    }                                                                                                        \
    type WINAPI getName(HDC hdc) {                                                                           \
        using namespace qx::gdi;                                                                             \
        using namespace qx::gdi;                                                                             \
        QX_GDI_LOCK();                                                                                       \
        auto dc = GetDC_(hdc);                                                                               \
        return dc ? (type)dc->st.field : bad;                                                                \
    }

// Each of these lines makes a setter that returns the previous value and a getter for one state
// field. The last argument is tested against the new value v, and a failing value leaves the field
// as it was. The fifth is the error result; SetTextCharacterExtra uses 0x80000000 because 0 is an
// ordinary spacing.
QX_DC_ATTR(COLORREF, SetTextColor, GetTextColor, text, CLR_INVALID, true)
QX_DC_ATTR(COLORREF, SetBkColor, GetBkColor, bk, CLR_INVALID, true)
QX_DC_ATTR(int, SetBkMode, GetBkMode, bkMode, 0, v == OPAQUE || v == TRANSPARENT)
QX_DC_ATTR(COLORREF, SetDCBrushColor, GetDCBrushColor, dcBrush, CLR_INVALID, true)
QX_DC_ATTR(COLORREF, SetDCPenColor, GetDCPenColor, dcPen, CLR_INVALID, true)
QX_DC_ATTR(int, SetROP2, GetROP2, rop2, 0, v >= R2_BLACK && v <= R2_WHITE)
QX_DC_ATTR(int, SetPolyFillMode, GetPolyFillMode, fillMode, 0, v == ALTERNATE || v == WINDING)
QX_DC_ATTR(int, SetStretchBltMode, GetStretchBltMode, stretchMode, 0, v >= BLACKONWHITE && v <= HALFTONE)
QX_DC_ATTR(int, SetArcDirection, GetArcDirection, arcDir, 0, v == AD_COUNTERCLOCKWISE || v == AD_CLOCKWISE)
QX_DC_ATTR(UINT, SetTextAlign, GetTextAlign, textAlign, GDI_ERROR, true)
QX_DC_ATTR(int, SetTextCharacterExtra, GetTextCharacterExtra, charExtra, (int)0x80000000, true)
#undef QX_DC_ATTR

BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT pt) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !pt) return FALSE;
    *pt = dc->st.brushOrg;
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    const DeviceCaps& c = dc->caps;
    // The test is on the capabilities and not on the DC type, so a memory DC made compatible with
    // a printer DC answers as a printer as well.
    bool printer = c.technology == DT_RASPRINTER;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return c.technology;
    case HORZSIZE:
        return c.horzSize;
    case VERTSIZE:
        return c.vertSize;
    case HORZRES:
        return c.horzRes;
    case VERTRES:
        return c.vertRes;
    case BITSPIXEL:
        return IsMonoDC(*dc) ? 1 : c.bitsPixel;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMMARKERS:
        return 0;
    case NUMFONTS:
        return 0;
    case PDEVICESIZE:
        return 0;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7E00 | 0x0018;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return printer ? c.logX : 36;
    case ASPECTXY:
        // The diagonal is the side times the square root of 2: 600 gives 849. The fixed screen
        // values agree, as 36 gives 51.
        return printer ? (int)std::lround(c.logX * 1.41421356) : 51;
    case LOGPIXELSX:
        return c.logX;
    case LOGPIXELSY:
        return c.logY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return printer ? c.physW : 0;
    case PHYSICALHEIGHT:
        return printer ? c.physH : 0;
    case PHYSICALOFFSETX:
        return printer ? c.offX : 0;
    case PHYSICALOFFSETY:
        return printer ? c.offY : 0;
    case SCALINGFACTORX:
    case SCALINGFACTORY:
        return 0;
    case VREFRESH:
        return printer ? 0 : 60;
    case DESKTOPHORZRES:
        return c.horzRes;
    case DESKTOPVERTRES:
        return c.vertRes;
    case BLTALIGNMENT:
        return 0;
    case SHADEBLENDCAPS:
        return printer ? 0 : 0x3;
    default:
        return 0;
    }
}

} // extern "C"
