// Internals of the drawing layer: the object table, the objects, device
// contexts and their state, and the raster engine's entry points. Only the
// layer's own sources include this header (it pulls in Cairo).
#pragma once

#include "gdi/gdi_api.h"
#include "gdi/gdi_qx.h"
#include "gdi/gdi_region.h"
#include "gdi/printer_file.h"
#include "win/errors.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx::gdi {

// Every call of the layer runs under this one lock: objects may be shared
// between threads, and Cairo contexts are not.
std::recursive_mutex& GdiLock();
#define QX_GDI_LOCK() std::lock_guard<std::recursive_mutex> qxGdiLockGuard_(::qx::gdi::GdiLock())

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, DC, Icon };

struct Object {
    virtual ~Object() = default;
    virtual Kind kind() const = 0;
    HGDIOBJ handle = nullptr;
    bool stock = false;
    // Number of device contexts that have the object selected now; a
    // deleted pen, brush or font stays until the last one lets it go.
    int selected = 0;
    bool deletePending = false;
};

HGDIOBJ Register(std::shared_ptr<Object> obj);
void Unregister(HGDIOBJ h);
std::shared_ptr<Object> Find(HGDIOBJ h);
// The object of kind K that h names, else null with ERROR_INVALID_HANDLE.
template <class T> std::shared_ptr<T> Get(HGDIOBJ h) {
    auto o = Find(h);
    if (o && o->kind() == T::kKind) return std::static_pointer_cast<T>(o);
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// ---- objects -------------------------------------------------------------------
struct Pen : Object {
    static constexpr Kind kKind = Kind::Pen;
    Kind kind() const override { return kKind; }
    DWORD style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
    bool ext = false;
    UINT brushStyle = BS_SOLID;
    ULONG_PTR hatch = 0;
    std::vector<DWORD> userStyle;
    bool dcPen = false;
    int Style() const { return (int)(style & PS_STYLE_MASK); }
    bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

// The pixels of a pattern brush, copied when the brush is made.
struct Pattern {
    int w = 0, h = 0;
    bool mono = false;
    std::vector<uint32_t> px;
};

struct Brush : Object {
    static constexpr Kind kKind = Kind::Brush;
    Kind kind() const override { return kKind; }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<Pattern> pattern;
    HBITMAP patternBitmap = nullptr;
    bool dcBrush = false;
};

struct Palette : Object {
    static constexpr Kind kKind = Kind::Palette;
    Kind kind() const override { return kKind; }
    std::vector<PALETTEENTRY> entries;
};

struct RegionObj : Object {
    static constexpr Kind kKind = Kind::Region;
    Kind kind() const override { return kKind; }
    Region rgn;
};

// A bitmap: device-dependent (colour or monochrome) or a DIB section. The
// drawing engine works on 32-bit top-down pixels (0xAARRGGBB, Cairo's
// layout); a DIB section in another layout is converted into them before
// each operation and back for the rectangle an operation changed.
struct Bitmap : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    Kind kind() const override { return kKind; }
    ~Bitmap() override;
    int w = 0, h = 0;
    int bpp = 32;      // bits per pixel reported by GetObject
    bool mono = false; // a 1-bit device bitmap: pixels are only black or white
    std::vector<uint32_t> store;
    uint32_t* px = nullptr;
    SIZE dimension{0, 0};
    // DIB section
    bool dib = false;
    BITMAPINFOHEADER bih{};
    std::vector<RGBQUAD> colors;
    DWORD masks[3] = {0, 0, 0};
    uint8_t* bits = nullptr;
    size_t bitsSize = 0;
    int dibStride = 0;
    bool alias = false; // 32-bit top-down: the DIB bits are the pixels
    cairo_surface_t* cs = nullptr;

    void Import();
    void Export(const RECT& rc);
    cairo_surface_t* Cairo();
};

struct FontInstance;
struct Font : Object {
    static constexpr Kind kKind = Kind::Font;
    Kind kind() const override { return kKind; }
    ~Font() override;
    LOGFONTW lf{};
    std::map<int, FontInstance*> instances; // by device height (signed as lfHeight)
};

struct Icon : Object {
    static constexpr Kind kKind = Kind::Icon;
    Kind kind() const override { return kKind; }
    int w = 0, h = 0;
    bool isIcon = true;
    int hotX = 0, hotY = 0;
    bool alpha = false;
    std::vector<uint32_t> color; // 0xAARRGGBB, not premultiplied
    std::vector<uint8_t> mask;   // 1: transparent (AND mask)
};

// ---- device contexts ----------------------------------------------------------------
enum class DcType { Surface, Memory, Display, Printer };

struct DcState {
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap;
    std::shared_ptr<Palette> palette;
    COLORREF text = RGB(0, 0, 0), bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int arcDir = AD_COUNTERCLOCKWISE;
    int mapMode = MM_TEXT;
    POINT wOrg{0, 0}, vOrg{0, 0};
    SIZE wExt{1, 1}, vExt{1, 1};
    POINT brushOrg{0, 0};
    POINT cur{0, 0};
    COLORREF dcBrush = RGB(255, 255, 255), dcPen = RGB(0, 0, 0);
    std::optional<Region> clip; // application clip region, device coordinates
    uint64_t clipGeneration = 0; // new with every change of clip (NewClipGeneration)
};

// A number no clip region had before: given to a state whenever its clip
// changes, so that what was worked out from a clip is known to be stale.
uint64_t NewClipGeneration();

struct DeviceCaps {
    int logX = 96, logY = 96;
    int horzRes = 1920, vertRes = 1080;
    int horzSize = 508, vertSize = 286; // millimetres
    int bitsPixel = 32;
    int technology = DT_RASDISPLAY;
    int physW = 1920, physH = 1080, offX = 0, offY = 0;
};

struct PrintJob;

struct DC : Object {
    static constexpr Kind kKind = Kind::DC;
    Kind kind() const override { return kKind; }
    ~DC() override;
    DcType type = DcType::Display;
    DcState st;
    std::vector<DcState> saved;
    DeviceCaps caps;
    // Surface DCs: the window manager's surface, where device (0,0) lies on
    // it, and the rectangles of it the DC may draw on.
    cairo_surface_t* surface = nullptr;
    POINT origin{0, 0};
    std::optional<Region> sysClip; // surface coordinates
    HWND owner = nullptr;
    std::unique_ptr<PrintJob> job;
    // The device clip and a canvas's clip as last worked out (DeviceClip,
    // CanvasClip), and what they were worked out from: every drawing call
    // asks for them, and the clip seldom changes between calls.
    struct ClipMemo {
        bool valid = false;
        RECT bounds{};
        uint64_t generation = 0;
        Region device;
        bool canvasValid = false;
        POINT org{};
        int w = 0, h = 0;
        Region canvas;
    } clipMemo;
};

std::shared_ptr<DC> GetDC_(HDC hdc);

// Selection bookkeeping: puts obj into a state slot, releasing the old one.
void Release(const std::shared_ptr<Object>& o);
void Retain(const std::shared_ptr<Object>& o);
template <class T> void Assign(std::shared_ptr<T>& slot, std::shared_ptr<T> obj) {
    if (slot == obj) return;
    if (obj) Retain(obj);
    std::shared_ptr<T> old = std::move(slot);
    slot = std::move(obj);
    if (old) Release(old);
}

// Stock objects and defaults.
std::shared_ptr<Object> Stock(int index);
std::shared_ptr<Bitmap> StockBitmap();
void InitState(DcState& st);
std::shared_ptr<Brush> SysColorBrush(int index);

// ---- colours ---------------------------------------------------------------------
inline uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ToColorRef(uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
// The nearer of black and white.
uint32_t MonoPixel(uint32_t p);
// Resolves PALETTEINDEX and PALETTERGB values to plain RGB.
COLORREF ResolveColor(const DC& dc, COLORREF c);

// ---- mapping ---------------------------------------------------------------------
struct PointF {
    double x, y;
};
double ScaleX(const DcState& st);
double ScaleY(const DcState& st);
PointF ToDevice(const DcState& st, double x, double y);
POINT ToDeviceI(const DcState& st, int x, int y);
PointF ToLogical(const DcState& st, double x, double y);
// A logical rectangle in device coordinates, normalised.
RECT ToDeviceRect(const DcState& st, const RECT& rc);
inline int Round(double v) {
    return (int)std::floor(v + 0.5);
}
inline RECT Norm(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}
inline bool EmptyRect(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// ---- raster access ------------------------------------------------------------------
// The pixels a raster DC draws on. Canvas coordinates = device + org.
struct Canvas {
    uint32_t* px = nullptr;
    int w = 0, h = 0, stride = 0; // stride in pixels
    bool mono = false;
    cairo_surface_t* cs = nullptr;
    POINT org{0, 0};
    uint32_t& At(int x, int y) { return px[(size_t)y * stride + x]; }
};
// Sets n pixels from dst on to v, copying what is set already so that a long
// run takes a few block copies.
inline void FillPixels(uint32_t* dst, size_t n, uint32_t v) {
    if (n == 0) return;
    dst[0] = v;
    for (size_t done = 1; done < n; done *= 2)
        std::memcpy(dst + done, dst, std::min(done, n - done) * sizeof *dst);
}
bool BeginCanvas(DC& dc, Canvas& c);
void EndCanvas(DC& dc, Canvas& c, const RECT& dirty);
// Where a raster DC may draw, in canvas coordinates. Valid until the next
// call of this or DeviceClip for the DC or a change of its clip.
const Region& CanvasClip(DC& dc, const Canvas& c);
// The Cairo context of a vector (printer) DC with the device clip applied,
// or null. Callers cairo_save/cairo_restore around their use.
cairo_t* VectorContext(DC& dc);
// The device-coordinate clip of any DC (system and application clip), and
// the rectangle the DC addresses at all. The clip is valid until the next
// call of DeviceClip or CanvasClip for the DC or a change of its clip.
const Region& DeviceClip(DC& dc);
RECT DeviceBounds(DC& dc);
bool IsMonoDC(const DC& dc);

// ---- drawing engine ---------------------------------------------------------------
// A shape in device coordinates: polygons to fill (pixel edge coordinates:
// pixel (x, y) is filled when its centre (x + .5, y + .5) is inside) and
// outlines for the pen (pixel index coordinates).
struct Outline {
    std::vector<PointF> pts;
    bool closed = false;
};
struct Shape {
    std::vector<std::vector<PointF>> fills;
    int fillRule = ALTERNATE;
    std::vector<Outline> outlines;
    bool lastPixel = false; // open outlines: draw the end pixel too
};
// The width in device pixels a pen draws with; 1 for cosmetic pens.
double PenDeviceWidth(DC& dc, const Pen& pen);
// Draws a shape with the DC's pen (outlines) and brush (fills).
bool RenderShape(DC& dc, const Shape& shape, bool usePen, bool useBrush);
// Fills device rectangles with a brush (through rop2 when useRop2, else copy).
bool FillDeviceRegion(DC& dc, const Region& rgn, const Brush& brush, bool useRop2);
// Applies a raster operation on destination and pattern to device rectangles.
bool PatDeviceRegion(DC& dc, const Region& rgn, const Brush* brush, DWORD rop);
// The brush's colour at a canvas pixel; false where a hatch leaves the
// background untouched (transparent background mode).
struct BrushPaint {
    const Brush* brush = nullptr;
    uint32_t color = 0, bk = 0, text = 0;
    bool opaque = true;
    bool mono = false;
    int orgX = 0, orgY = 0;
    bool At(int x, int y, uint32_t& out) const;
};
BrushPaint MakeBrushPaint(DC& dc, const Brush& brush, const Canvas* c);
void SetCairoBrush(cairo_t* cr, DC& dc, const Brush& brush);
uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d);
uint32_t Rop2(int rop, uint32_t p, uint32_t d);
bool RopUsesSource(uint32_t rop);
bool RopUsesPattern(uint32_t rop);

// Geometry: points along an elliptic arc (parameter t, counter-clockwise on
// screen from t0 to t1), a rounded rectangle, and the pixels (centres) inside
// polygons as a region.
std::vector<PointF> ArcPoints(double cx, double cy, double rx, double ry, double t0, double t1);
std::vector<PointF> RoundRectPoints(double l, double t, double r, double b, double rx, double ry);
Region RegionFromPolygons(const std::vector<std::vector<PointF>>& polys, int fillRule);

// ---- sources for blits ----------------------------------------------------------
// A snapshot of source pixels: 32-bit, top-down, mono when every pixel is
// black or white by construction (a 1-bit device bitmap).
struct Image {
    int w = 0, h = 0;
    int ox = 0, oy = 0; // where px[0] lies in the source's coordinates
    bool mono = false;
    bool hasAlpha = false;
    std::vector<uint32_t> px;
    bool Has(int x, int y) const { return x >= ox && y >= oy && x < ox + w && y < oy + h; }
    uint32_t At(int x, int y) const { return px[(size_t)(y - oy) * w + (x - ox)]; }
};
// Copies the device rectangle rc of a raster DC.
bool ReadDevice(DC& dc, const RECT& rc, Image& out);
// Draws an image into the device rectangle dst (stretched, mirrored when the
// source rectangle is reversed) through rop3. srcBk / srcText convert a
// colour image for a mono destination and a mono image for a colour one.
struct BlitSource {
    const Image* img = nullptr;
    RECT src{}; // in the image's coordinates; right < left (bottom < top) mirrors
    COLORREF srcBk = RGB(255, 255, 255);
    const Image* mask = nullptr; // MaskBlt: 1 (white) selects the foreground rop
    int maskX = 0, maskY = 0;
    uint32_t transparent = 0; // TransparentBlt key (pixel value) when useKey
    bool useKey = false;
    bool alphaBlend = false;
    BLENDFUNCTION blend{};
};
bool Blit(DC& dest, RECT dst, const BlitSource* s, DWORD rop, DWORD backRop);

// ---- bitmaps ---------------------------------------------------------------------
std::shared_ptr<Bitmap> NewBitmap(int w, int h, bool mono, int bpp);
// A DIB section from a BITMAPINFO (validated); bits may be filled later.
std::shared_ptr<Bitmap> NewDibSection(const BITMAPINFO* info, UINT usage, const DC* dc);
// Decodes DIB rows (with the given colour table rules) into 32-bit pixels.
struct DibFormat {
    int w = 0, h = 0; // h > 0
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB;
    int stride = 0;
    std::vector<RGBQUAD> colors;
    DWORD masks[3] = {0, 0, 0};
};
bool ParseDibFormat(const BITMAPINFO* info, UINT usage, const DC* dc, DibFormat& f);
uint32_t DecodeDibPixel(const DibFormat& f, const uint8_t* row, int x);
void EncodeDibPixel(const DibFormat& f, uint8_t* row, int x, uint32_t p);
HBITMAP AddBitmap(std::shared_ptr<Bitmap> b);

// ---- fonts and text --------------------------------------------------------------------
struct GlyphInfo {
    unsigned long index = 0;
    int advance = 0;
};
constexpr unsigned long kNoGlyph = ~0ul;
struct FontInstance {
    ~FontInstance();
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaled = nullptr;   // unrotated, hinted metrics
    cairo_scaled_font_t* rendered = nullptr; // rotated by the escapement
    cairo_scaled_font_t* Rendered();
    double em = 0, xscale = 1, angle = 0;
    int ascent = 0, descent = 0, height = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0, weight = 400;
    bool italic = false, underline = false, strike = false;
    BYTE pitchFamily = 0, charSet = 0;
    int ulPos = 1, ulThick = 1, stPos = 3, stThick = 1;
    // Glyphs looked up so far: Latin-1 in a table (most text), others in a
    // hash table.
    static constexpr char32_t kLowGlyphs = 0x100;
    std::array<GlyphInfo, kLowGlyphs> lowGlyphs{};
    std::bitset<kLowGlyphs> lowKnown;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    GlyphInfo Glyph(char32_t c);
};
// The selected font realised at the DC's device scale.
FontInstance* DcFont(DC& dc);
// Windows face name -> installed family.
std::string MapFaceName(const std::u16string& face, BYTE pitchFamily);
bool IsDialogFace(const std::u16string& face);
// One code point per UTF-16 unit (CodePointAt of each).
std::u32string ToCodePoints(const char16_t* s, size_t n);
char32_t CodePointAt(const char16_t* s, size_t n, size_t i);

// A run of characters in device coordinates: baseline origin, advances.
struct GlyphRun {
    std::vector<GlyphInfo> glyphs;
    std::vector<int> advances; // device pixels
    int width = 0;
};
GlyphRun LayoutRun(FontInstance& f, const std::u32string& text, int charExtra, const int* dx);
// Draws a run with the text colour; clipRect (device) further limits it.
void DrawRun(DC& dc, FontInstance& f, const GlyphRun& run, PointF baseline, COLORREF color,
             const RECT* clipRect);
// Fills a device rectangle with a colour (no rop), honouring clipRect.
void FillDeviceRect(DC& dc, const RECT& rc, COLORREF color, const RECT* clipRect);

// ---- printing ----------------------------------------------------------------------
struct PrintJob {
    ~PrintJob();
    std::string path;
    double widthPt = 0, heightPt = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool inDoc = false, inPage = false;
    int pages = 0;
    ABORTPROC abortProc = nullptr;
    // A file's document is kept here and saved whole at EndDoc; a special
    // file (a pipe, a device) is written as the document goes.
    bool direct = false;
    std::string document;
    // The file takes the first free name at EndDoc (path, else "name (2).pdf",
    // ...), created exclusively: nothing there is replaced.
    bool freeName = false;
    PrintFailureReport report;
    PrintDoneReport done;
};

std::string Utf16ToUtf8(const char16_t* s, size_t n);

} // namespace qx::gdi
