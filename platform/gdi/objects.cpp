// The object table, stock objects, pens, brushes, palettes, and the calls
// that work on any object (SelectObject, DeleteObject, GetObject).
#include "gdi/gdi_recorder.h"
#include "win/threads.h"

#include <cstring>
#include <unordered_map>

namespace qx::gdi {

// Maps handles to shared objects and builds the pens, brushes, palettes and stock objects stored
// there. Creation calls check their arguments, fill in an object and Register it; later calls find
// it again by handle. DeleteObject either erases the entry or, for a pen or the like still
// selected into a DC, leaves deletePending for Release to act on. Stock objects are made on first
// request and flagged so that deletion passes them by. The mutex is recursive because functions
// that hold the lock call others that take it, as Stock does with Register.
std::recursive_mutex& GdiLock() {
    static std::recursive_mutex m;
    return m;
}

namespace {

// The map's shared pointer keeps an object alive while its handle is valid. next moves up by 4 per
// object and never goes back, so an erased handle isn't given to a later object.
struct Table {
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    uintptr_t next = 0x10000;
};

Table& Objects() {
    static Table* t = new Table; // never destroyed: objects may outlive static destruction order
    return *t;
}

} // namespace

HGDIOBJ Register(std::shared_ptr<Object> obj) {
    QX_GDI_LOCK();
    Table& t = Objects();
    uintptr_t h = t.next;
    t.next += 4;
    // Release unregisters an object without being given its handle, so the object has to know it.
    obj->handle = (HGDIOBJ)h;
    t.objects[h] = std::move(obj);
    return (HGDIOBJ)h;
}

// Ends the handle's life at once but not the object's: anyone holding a shared pointer can finish
// with it. Unknown handles are ignored.
void Unregister(HGDIOBJ h) {
    QX_GDI_LOCK();
    Objects().objects.erase((uintptr_t)h);
}

// The result is a shared pointer of its own, so the object survives an Unregister that comes
// before the caller is done.
std::shared_ptr<Object> Find(HGDIOBJ h) {
    QX_GDI_LOCK();
    auto& m = Objects().objects;
    auto it = m.find((uintptr_t)h);
    return it == m.end() ? nullptr : it->second;
}

void Retain(const std::shared_ptr<Object>& o) {
    ++o->selected;
}

// Carries out a deletion that DeleteObject put off. For a pen selected twice and then deleted, the
// count goes 2, 1, 0, and the last step erases it.
void Release(const std::shared_ptr<Object>& o) {
    if (--o->selected == 0 && o->deletePending) Unregister(o->handle);
}

// ---- stock objects -------------------------------------------------------------
namespace {

std::shared_ptr<Pen> MakePen(int style, int width, COLORREF c) {
    auto p = std::make_shared<Pen>();
    p->style = (DWORD)style;
    p->width = width;
    p->color = c;
    return p;
}

std::shared_ptr<Brush> MakeSolid(COLORREF c) {
    auto b = std::make_shared<Brush>();
    b->style = BS_SOLID;
    b->color = c;
    return b;
}

std::shared_ptr<Font> MakeStockFont(const char16_t* face, int height, int width, int weight, BYTE pitch,
                                    BYTE charset) {
    auto f = std::make_shared<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWidth = width;
    f->lf.lfWeight = weight;
    f->lf.lfPitchAndFamily = pitch;
    f->lf.lfCharSet = charset;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        f->lf.lfFaceName[i] = face[i];
    return f;
}

// Red, green, blue and flags per entry. MakeStock copies 20 entries by number, so a change of
// length must be made there as well.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Null means the index has no stock object: 9 lies in range but has none.
std::shared_ptr<Object> MakeStock(int i) {
    switch (i) {
    case WHITE_BRUSH:
        return MakeSolid(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return MakeSolid(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return MakeSolid(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return MakeSolid(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return MakeSolid(RGB(0, 0, 0));
    case NULL_BRUSH: {
        auto b = MakeSolid(0);
        b->style = BS_NULL;
        return b;
    }
    case WHITE_PEN:
        return MakePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return MakePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return MakePen(PS_NULL, 0, 0);
    case OEM_FIXED_FONT:
        return MakeStockFont(u"Terminal", 12, 8, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET);
    case ANSI_FIXED_FONT:
        return MakeStockFont(u"Courier", 13, 0, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
    case ANSI_VAR_FONT:
        return MakeStockFont(u"MS Sans Serif", 13, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return MakeStockFont(u"System", 16, 0, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    case DEFAULT_PALETTE: {
        auto p = std::make_shared<Palette>();
        p->entries.assign(kDefaultPalette, kDefaultPalette + 20);
        return p;
    }
    case SYSTEM_FIXED_FONT:
        return MakeStockFont(u"Fixedsys", 15, 0, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
    case DEFAULT_GUI_FONT:
        // A negative height asks for a character height of 11; the positive heights above are cell
        // heights, which include internal leading.
        return MakeStockFont(u"MS Shell Dlg", -11, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, DEFAULT_CHARSET);
    case DC_BRUSH: {
        auto b = MakeSolid(RGB(255, 255, 255));
        b->dcBrush = true;
        return b;
    }
    case DC_PEN: {
        auto p = MakePen(PS_SOLID, 0, 0);
        p->dcPen = true;
        return p;
    }
    default:
        return nullptr;
    }
}

} // namespace

std::shared_ptr<Object> Stock(int index) {
    QX_GDI_LOCK();
    // Indexes run from WHITE_BRUSH, 0, to DC_PEN, 19. The array holds a reference of its own, so a
    // stock object keeps one handle for the life of the process.
    static std::shared_ptr<Object> stock[20];
    if (index < 0 || index >= 20) return nullptr;
    if (!stock[index]) {
        auto o = MakeStock(index);
        if (!o) return nullptr;
        o->stock = true;
        Register(o);
        stock[index] = o;
    }
    return stock[index];
}

// The 1x1 mono bitmap has no stock index, so GetStockObject can't return it.
std::shared_ptr<Bitmap> StockBitmap() {
    QX_GDI_LOCK();
    static std::shared_ptr<Bitmap> bmp;
    if (!bmp) {
        bmp = NewBitmap(1, 1, true, 1);
        bmp->stock = true;
        Register(bmp);
    }
    return bmp;
}

void InitState(DcState& st) {
    // The unchecked casts rely on MakeStock building the matching type for these indexes.
    Assign(st.pen, std::static_pointer_cast<Pen>(Stock(BLACK_PEN)));
    Assign(st.brush, std::static_pointer_cast<Brush>(Stock(WHITE_BRUSH)));
    Assign(st.font, std::static_pointer_cast<Font>(Stock(SYSTEM_FONT)));
    Assign(st.palette, std::static_pointer_cast<Palette>(Stock(DEFAULT_PALETTE)));
}

uint32_t MonoPixel(uint32_t p) {
    // Picks black or white by squared distance, with ties going to white. Grey 128 is 49152 from
    // black and 48387 from white, so it turns white; grey 127 turns black, and so does pure red,
    // at 65025 against 130050. Alpha plays no part.
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    int toBlack = r * r + g * g + b * b;
    int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite <= toBlack ? 0xFFFFFFFFu : 0xFF000000u;
}

COLORREF ResolveColor(const DC& dc, COLORREF c) {
    // A top byte of 1 is the PALETTEINDEX form: 0x01000003 means entry 3 of the DC's palette. An
    // index past the end gives black. In other forms the top byte is dropped, so PALETTERGB yields
    // its plain colour.
    if ((c >> 24) == 0x01) {
        const Palette* pal = dc.st.palette.get();
        size_t i = c & 0xFFFF;
        if (pal && i < pal->entries.size())
            return RGB(pal->entries[i].peRed, pal->entries[i].peGreen, pal->entries[i].peBlue);
        return RGB(0, 0, 0);
    }
    return c & 0x00FFFFFF;
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

template <class H> H Add(std::shared_ptr<Object> o) {
    return (H)Register(std::move(o));
}

bool ValidHatch(int h) {
    return h >= HS_HORIZONTAL && h <= HS_DIAGCROSS;
}

std::shared_ptr<Pattern> PatternFromBitmap(Bitmap& b) {
    auto p = std::make_shared<Pattern>();
    b.Import();
    p->w = b.w;
    p->h = b.h;
    p->mono = b.mono;
    // The pixels are copied, so painting on or deleting the bitmap later doesn't alter the brush.
    p->px.assign(b.px, b.px + (size_t)b.w * b.h);
    return p;
}

} // namespace
} // namespace qx::gdi

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
    using namespace qx::gdi;
    auto o = Stock(index);
    return o ? o->handle : nullptr;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto o = Find(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (o->kind()) {
    case Kind::Pen:
        return static_cast<Pen&>(*o).ext ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    case Kind::Region:
        return OBJ_REGION;
    case Kind::Palette:
        return OBJ_PAL;
    case Kind::DC:
        return static_cast<DC&>(*o).type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    case Kind::Icon:
        // Icons share the table but have no OBJ_ type, so they report 0 without an error code.
        return 0;
    }
    return 0;
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    using namespace qx::gdi;
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Pen>();
    if (width < 0) width = 0;
    // Wide pens made by CreatePen draw their styled forms solid.
    if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) style = PS_SOLID;
    p->style = (DWORD)style;
    p->width = width;
    p->color = color;
    return Add<HPEN>(p);
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                         const DWORD* styles) {
    using namespace qx::gdi;
    int s = (int)(style & PS_STYLE_MASK);
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Cosmetic pens must have width 1, and PS_ALTERNATE is for them alone. PS_USERSTYLE needs 1 to
    // 16 lengths; other styles must pass none. Bounding the width keeps the later cast to int from
    // going negative.
    if (!brush || s > PS_ALTERNATE || (!geometric && width != 1) || (s == PS_ALTERNATE && geometric) ||
        (s == PS_USERSTYLE && (styleCount == 0 || styleCount > 16 || !styles)) ||
        (s != PS_USERSTYLE && styleCount != 0) || width > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Pen>();
    p->ext = true;
    p->style = style;
    p->width = (int)width;
    p->brushStyle = brush->lbStyle;
    p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
    p->hatch = brush->lbHatch;
    // A null brush turns the pen into a null pen, while the type, cap and join bits stay. s still
    // holds the requested style, so user lengths are stored regardless.
    if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (s == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
    return Add<HPEN>(p);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    using namespace qx::gdi;
    return Add<HBRUSH>(MakeSolid(color));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
    using namespace qx::gdi;
    if (!ValidHatch(hatch)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = MakeSolid(color);
    b->style = BS_HATCHED;
    b->hatch = hatch;
    return Add<HBRUSH>(b);
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP bmp) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto bm = Get<Bitmap>(bmp);
    if (!bm) return nullptr;
    auto b = std::make_shared<Brush>();
    b->style = BS_PATTERN;
    b->pattern = PatternFromBitmap(*bm);
    b->patternBitmap = bmp;
    return Add<HBRUSH>(b);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb) {
    using namespace qx::gdi;
    if (!lb) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        // Hands out the shared stock brush. DeleteObject accepts it and does nothing, so callers
        // may treat it like a brush of their own.
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
        return CreatePatternBrush((HBITMAP)lb->lbHatch);
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8: {
        // lbHatch points at a packed DIB: BITMAPINFO, colour table, bits.
        const BITMAPINFO* info = (const BITMAPINFO*)lb->lbHatch;
        DibFormat f;
        if (!info || !ParseDibFormat(info, (UINT)lb->lbColor, nullptr, f)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // DIB_PAL_COLORS tables hold 2-byte palette indexes, others 4-byte RGBQUADs: 16 colours
        // take 32 or 64 bytes.
        size_t tableBytes = (lb->lbColor == DIB_PAL_COLORS ? 2 : 4) * f.colors.size();
        // With BI_BITFIELDS a 40-byte header is followed by three DWORD masks, 12 bytes; longer
        // headers contain the masks themselves.
        if (f.compression == BI_BITFIELDS && info->bmiHeader.biSize == 40) tableBytes = 12;
        const uint8_t* bits = (const uint8_t*)info + info->bmiHeader.biSize + tableBytes;
        auto pat = std::make_shared<Pattern>();
        pat->w = f.w;
        pat->h = f.h;
        pat->px.resize((size_t)f.w * f.h);
        for (int y = 0; y < f.h; ++y) {
            // Patterns are stored top row first. In a bottom-up DIB 8 rows high, y = 0 reads
            // stored row 7.
            const uint8_t* row = bits + (size_t)(f.topDown ? y : f.h - 1 - y) * f.stride;
            for (int x = 0; x < f.w; ++x)
                pat->px[(size_t)y * f.w + x] = DecodeDibPixel(f, row, x);
        }
        auto b = std::make_shared<Brush>();
        b->style = BS_DIBPATTERNPT;
        b->pattern = pat;
        return Add<HBRUSH>(b);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp) {
    using namespace qx::gdi;
    if (!lp || lp->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_shared<Palette>();
    // LOGPALETTE has a variable tail: the caller must really supply palNumEntries entries behind
    // the header.
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return Add<HPALETTE>(p);
}

UINT WINAPI GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto p = Get<Palette>(pal);
    if (!p) return 0;
    if (!entries) return (UINT)p->entries.size();
    // Must precede the subtraction, which is unsigned and would wrap. With 20 entries, start 15
    // and count 10 copy 5.
    if (start >= p->entries.size()) return 0;
    UINT n = std::min<UINT>(count, (UINT)p->entries.size() - start);
    std::memcpy(entries, p->entries.data() + start, n * sizeof(PALETTEENTRY));
    return n;
}

DWORD WINAPI GetGuiResources(HANDLE hProcess, DWORD uiFlags) {
    using namespace qx::gdi;
    if (hProcess != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (uiFlags != GR_GDIOBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    QX_GDI_LOCK();
    // Icons and cursors are USER objects on Windows; stock objects are
    // everyone's.
    DWORD n = 0;
    // Objects awaiting deletion are still in the table and count until released.
    for (const auto& [h, o] : Objects().objects)
        n += !o->stock && o->kind() != Kind::Icon;
    return n;
}

BOOL WINAPI DeleteObject(HGDIOBJ h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto o = Find(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->stock) return TRUE;
    // DCs and icons have destroy calls of their own, such as DestroyIcon.
    if (o->kind() == Kind::DC || o->kind() == Kind::Icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->selected > 0) {
        // A selected bitmap cannot be deleted; a selected pen, brush, font
        // or palette goes when the last DC lets it go.
        if (o->kind() == Kind::Bitmap) return FALSE;
        // The handle keeps working until Release sees the count reach zero.
        o->deletePending = true;
        return TRUE;
    }
    Unregister(h);
    return TRUE;
}

int WINAPI GetObjectW(HGDIOBJ h, int size, LPVOID out) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto o = Find(h);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Without a buffer this returns the size needed; otherwise it copies what fits and returns
    // that count. A 16-byte LOGPEN into 10 bytes gives 10.
    auto copy = [&](const void* src, int n) {
        if (!out) return n;
        n = std::min(n, size);
        std::memcpy(out, src, (size_t)n);
        return n;
    };
    switch (o->kind()) {
    case Kind::Pen: {
        auto& p = static_cast<Pen&>(*o);
        if (p.ext) {
            // EXTLOGPEN declares one style entry, so the buffer has room for at least one, yet the
            // size reported counts the real entries and may leave it out.
            size_t n =
                offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * std::max<size_t>(1, p.userStyle.size());
            std::vector<uint8_t> buf(n, 0);
            EXTLOGPEN* e = (EXTLOGPEN*)buf.data();
            e->elpPenStyle = p.style;
            e->elpWidth = (DWORD)p.width;
            e->elpBrushStyle = p.brushStyle;
            e->elpColor = p.color;
            e->elpHatch = p.hatch;
            e->elpNumEntries = (DWORD)p.userStyle.size();
            for (size_t i = 0; i < p.userStyle.size(); ++i)
                e->elpStyleEntry[i] = p.userStyle[i];
            return copy(buf.data(),
                        (int)(offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * p.userStyle.size()));
        }
        LOGPEN lp = DescribePen(p);
        return copy(&lp, sizeof lp);
    }
    case Kind::Brush: {
        LOGBRUSH lb = DescribeBrush(static_cast<Brush&>(*o));
        return copy(&lb, sizeof lb);
    }
    case Kind::Font:
        return copy(&static_cast<Font&>(*o).lf, sizeof(LOGFONTW));
    case Kind::Palette: {
        // Palettes give just their entry count as a WORD; the colours come from GetPaletteEntries.
        WORD n = (WORD) static_cast<Palette&>(*o).entries.size();
        return copy(&n, sizeof n);
    }
    case Kind::Bitmap: {
        auto& b = static_cast<Bitmap&>(*o);
        DIBSECTION ds{};
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = b.w;
        ds.dsBm.bmHeight = b.h;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = (WORD)b.bpp;
        if (b.dib) {
            ds.dsBm.bmWidthBytes = b.dibStride;
            ds.dsBm.bmBits = b.bits;
            ds.dsBmih = b.bih;
            ds.dsBmih.biSizeImage = (DWORD)b.bitsSize;
            std::memcpy(ds.dsBitfields, b.masks, sizeof ds.dsBitfields);
            // A DIB section fills the whole DIBSECTION if it fits or if the size is being asked
            // for; with a smaller buffer the caller gets the BITMAP part.
            if (!out || size >= (int)sizeof(DIBSECTION)) return copy(&ds, sizeof ds);
        } else {
            // Rows of ordinary bitmaps round up to 16 bits: 17 mono pixels take (17 + 15) / 16 * 2
            // = 4 bytes.
            ds.dsBm.bmWidthBytes = ((b.w * b.bpp + 15) / 16) * 2;
        }
        return copy(&ds.dsBm, sizeof(BITMAP));
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

} // extern "C"
