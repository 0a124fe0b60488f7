// Bitmaps: device-dependent bitmaps (colour or 1-bit), DIB sections, and the
// conversions between DIB layouts and the engine's 32-bit pixels.
#include "gdi/gdi_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qx::gdi {

namespace {

// 268,435,456 pixels, for example 16384 x 16384; at four bytes a pixel that is 1 GiB. The checks
// use >, so exactly this many pass.
constexpr long long kMaxPixels = 1LL << 28;

// Fields run blue, green, red, so {0, 0, 128, 0} is dark red. A 4-bit pixel is an index into this
// order, and the tables below start with it.
const RGBQUAD kVga[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

// The colour table GetDIBits gives for a device bitmap at 1, 4 or 8 bits.
std::vector<RGBQUAD> DefaultTable(int bpp) {
    if (bpp == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<RGBQUAD> t(kVga, kVga + 16);
    if (bpp == 8) {
        // The colour cube takes indexes 16 to 231: 16 + 36r + 6g + b, with levels 51 apart from 0
        // to 255.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    t.push_back(RGBQUAD{(BYTE)(b * 51), (BYTE)(g * 51), (BYTE)(r * 51), 0});
        // Greys from 8 to 238 fill the last 24 places: 16 + 216 + 24 = 256, so a byte used as an
        // index stays inside the table.
        for (int i = 0; i < 24; ++i) {
            BYTE v = (BYTE)(8 + i * 10);
            t.push_back(RGBQUAD{v, v, v, 0});
        }
    }
    return t;
}

// Engine pixels are 0xAARRGGBB; the quad's reserved byte is dropped and the pixel made opaque.
uint32_t FromQuad(const RGBQUAD& q) {
    return 0xFF000000u | ((uint32_t)q.rgbRed << 16) | ((uint32_t)q.rgbGreen << 8) | q.rgbBlue;
}

// Least squared distance over red, green and blue; the top byte of p is ignored. Against black and
// white, 0x808080 gives 49152 and 48387, so white wins. On a tie the lower index stays, and an
// empty table gives 0.
int Nearest(const std::vector<RGBQUAD>& t, uint32_t p) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF, best = 0;
    long bestD = 1L << 40;
    for (size_t i = 0; i < t.size(); ++i) {
        long dr = r - t[i].rgbRed, dg = g - t[i].rgbGreen, db = b - t[i].rgbBlue;
        long d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, best = (int)i;
        if (d == 0) break;
    }
    return best;
}

int Shift(DWORD m) {
    int s = 0;
    // Without this test a zero mask would keep the loop below running for ever.
    if (!m) return 0;
    while (!(m & 1))
        m >>= 1, ++s;
    return s;
}
// Each pass clears the lowest set bit, so the count is the channel's width for a contiguous mask:
// 6 for 0x07E0.
int Bits(DWORD m) {
    int n = 0;
    for (; m; m &= m - 1)
        ++n;
    return n;
}
// Widens a masked channel to 0..255, rounding to nearest. Five bits holding 16 give (16 * 255 +
// 15) / 31 = 132, and 31 gives 255. Channels of eight bits or more keep their top eight.
uint32_t Extract(uint32_t v, DWORD m) {
    if (!m) return 0;
    uint32_t x = (v & m) >> Shift(m);
    int n = Bits(m);
    if (n >= 8) return x >> (n - 8);
    return (x * 255 + ((1u << n) - 1) / 2) / ((1u << n) - 1);
}
// The inverse of Extract: 132 into five bits gives (132 * 31 + 127) / 255 = 16 again, so a value
// read from a 5-bit channel survives being written back.
uint32_t Insert(uint32_t c8, DWORD m) {
    int n = Bits(m);
    if (!n) return 0;
    uint32_t x = n >= 8 ? c8 << (n - 8) : (c8 * ((1u << n) - 1) + 127) / 255;
    return (x << Shift(m)) & m;
}

} // namespace

// Checks a DIB header and turns it into the layout that the pixel readers and writers use. The
// colour table or masks are read from behind the header, so the caller's block must be long enough
// for them. On false, f may be partly filled and must not be used.
bool ParseDibFormat(const BITMAPINFO* info, UINT usage, const DC* dc, DibFormat& f) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT32_MIN is refused because its absolute value does not fit an int, and the height is
    // passed to std::abs below.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 &&
        h.biBitCount != 24 && h.biBitCount != 32)
        return false;
    // Only uncompressed layouts go on; explicit masks are accepted at 16 and 32 bits, so
    // run-length formats fail here.
    if (h.biCompression != BI_RGB &&
        !(h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32)))
        return false;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return false;
    f.w = h.biWidth;
    f.h = std::abs(h.biHeight);
    // The product is taken in 64 bits, as two large int sides would overflow before the
    // comparison.
    if ((long long)f.w * f.h > kMaxPixels) return false;
    f.topDown = h.biHeight < 0;
    f.bpp = h.biBitCount;
    f.compression = h.biCompression;
    // DIB rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    f.stride = (int)((((long long)f.w * f.bpp + 31) / 32) * 4);
    const uint8_t* after = (const uint8_t*)info + h.biSize;
    f.colors.clear();
    if (f.bpp <= 8) {
        // Zero colours used means a full table. A larger count than the depth can index is cut, so
        // 300 at 8 bits becomes 256.
        size_t n = h.biClrUsed ? std::min<size_t>(h.biClrUsed, 1u << f.bpp) : (1u << f.bpp);
        if (usage == DIB_RGB_COLORS) {
            f.colors.assign((const RGBQUAD*)after, (const RGBQUAD*)after + n);
        } else {
            // With DIB_PAL_COLORS the table holds 16-bit indexes into the DC's palette. An index
            // without an entry, or no DC, still adds black, so the later colours keep their
            // positions.
            const WORD* idx = (const WORD*)after;
            const Palette* pal = dc ? dc->st.palette.get() : nullptr;
            for (size_t i = 0; i < n; ++i) {
                RGBQUAD q{0, 0, 0, 0};
                if (pal && idx[i] < pal->entries.size()) {
                    const PALETTEENTRY& e = pal->entries[idx[i]];
                    q = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
                }
                f.colors.push_back(q);
            }
        }
    } else if (f.compression == BI_BITFIELDS) {
        // The masks start 40 bytes in either way: right behind a plain header, or as fields inside
        // a longer one.
        const DWORD* m = h.biSize == sizeof(BITMAPINFOHEADER) ? (const DWORD*)after
                                                              : (const DWORD*)((const uint8_t*)info + 40);
        f.masks[0] = m[0], f.masks[1] = m[1], f.masks[2] = m[2];
        if (!f.masks[0] || !f.masks[1] || !f.masks[2]) return false;
    } else if (f.bpp == 16) {
        // Without masks, 16-bit DIBs are 5-5-5 with the top bit unused; device bitmaps of that
        // depth are read as 5-6-5 in DdbRead.
        f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
    } else if (f.bpp == 32) {
        f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
    }
    return true;
}

// Reads pixel x of a row the caller has already located; x is not checked against the width.
uint32_t DecodeDibPixel(const DibFormat& f, const uint8_t* row, int x) {
    // A table shortened by biClrUsed can be smaller than the pixel's index, which then reads as
    // opaque black.
    auto table = [&](size_t i) { return i < f.colors.size() ? FromQuad(f.colors[i]) : 0xFF000000u; };
    switch (f.bpp) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
        return table((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        return table((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case 8:
        return table(row[x]);
    case 16: {
        uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        return 0xFF000000u | (Extract(v, f.masks[0]) << 16) | (Extract(v, f.masks[1]) << 8) |
               Extract(v, f.masks[2]);
    }
    case 24:
        return 0xFF000000u | ((uint32_t)row[3 * x + 2] << 16) | ((uint32_t)row[3 * x + 1] << 8) | row[3 * x];
    default: {
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        // Plain 32-bit pixels go through whole, top byte included, and EncodeDibPixel writes them
        // back the same way. The other depths come out with 0xFF on top.
        if (f.compression == BI_RGB) return v;
        return 0xFF000000u | (Extract(v, f.masks[0]) << 16) | (Extract(v, f.masks[1]) << 8) |
               Extract(v, f.masks[2]);
    }
    }
}

// The counterpart of DecodeDibPixel. At 1 and 4 bits it changes just the pixel's own bits in a
// shared byte, so the neighbours and the row's padding keep what they held.
void EncodeDibPixel(const DibFormat& f, uint8_t* row, int x, uint32_t p) {
    switch (f.bpp) {
    case 1: {
        int i = Nearest(f.colors, p) & 1;
        uint8_t bit = (uint8_t)(0x80 >> (x & 7));
        row[x >> 3] = (uint8_t)(i ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        return;
    }
    case 4: {
        int i = Nearest(f.colors, p) & 15;
        // Even pixels use the high half of the byte, odd ones the low half.
        uint8_t& b = row[x >> 1];
        b = (x & 1) ? (uint8_t)((b & 0xF0) | i) : (uint8_t)((b & 0x0F) | (i << 4));
        return;
    }
    case 8:
        row[x] = (uint8_t)Nearest(f.colors, p);
        return;
    case 16: {
        uint32_t v = Insert((p >> 16) & 0xFF, f.masks[0]) | Insert((p >> 8) & 0xFF, f.masks[1]) |
                     Insert(p & 0xFF, f.masks[2]);
        row[2 * x] = (uint8_t)v;
        row[2 * x + 1] = (uint8_t)(v >> 8);
        return;
    }
    case 24:
        row[3 * x] = (uint8_t)p;
        row[3 * x + 1] = (uint8_t)(p >> 8);
        row[3 * x + 2] = (uint8_t)(p >> 16);
        return;
    default: {
        uint32_t v = p;
        if (f.compression != BI_RGB)
            v = Insert((p >> 16) & 0xFF, f.masks[0]) | Insert((p >> 8) & 0xFF, f.masks[1]) |
                Insert(p & 0xFF, f.masks[2]);
        std::memcpy(row + 4 * x, &v, 4);
    }
    }
}

namespace {

// Describes a DIB section's own memory for Import and Export. The height in b.h is positive, so
// the row direction has to come from the sign kept in the stored header.
DibFormat FormatOf(const Bitmap& b) {
    DibFormat f;
    f.w = b.w;
    f.h = b.h;
    f.topDown = b.bih.biHeight < 0;
    f.bpp = b.bpp;
    f.compression = b.bih.biCompression;
    f.stride = b.dibStride;
    f.colors = b.colors;
    std::memcpy(f.masks, b.masks, sizeof f.masks);
    return f;
}

} // namespace

Bitmap::~Bitmap() {
    // The surface goes first because it points at the pixels, which for an aliased section are the
    // very memory freed next.
    if (cs) cairo_surface_destroy(cs);
    std::free(bits);
}

// Brings px up to date with bits, which the program can write directly through the pointer
// CreateDIBSection gave it. Call it before reading px. With no DIB memory, or with px being that
// memory, there is nothing to copy.
void Bitmap::Import() {
    if (!dib || alias) return;
    DibFormat f = FormatOf(*this);
    for (int y = 0; y < h; ++y) {
        // Rows of px run from top to bottom; in a bottom-up section 3 high, row 0 of px is the
        // third row of bits.
        const uint8_t* row = bits + (size_t)(f.topDown ? y : h - 1 - y) * dibStride;
        uint32_t* out = px + (size_t)y * w;
        for (int x = 0; x < w; ++x)
            out[x] = DecodeDibPixel(f, row, x);
    }
}

// Writes the part of px inside rc back to bits, clipped to the bitmap. At low depths bits gets the
// nearest colour while px keeps the exact one until the next Import.
void Bitmap::Export(const RECT& rc) {
    if (!dib || alias) return;
    RECT r = Intersect(rc, RECT{0, 0, w, h});
    DibFormat f = FormatOf(*this);
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* row = bits + (size_t)(f.topDown ? y : h - 1 - y) * dibStride;
        const uint32_t* in = px + (size_t)y * w;
        for (int x = r.left; x < r.right; ++x)
            EncodeDibPixel(f, row, x, in[x]);
    }
}

cairo_surface_t* Bitmap::Cairo() {
    // The surface is made once and wraps px without a copy, so px must neither move nor be freed
    // while it exists. RGB24 ignores the top byte of each pixel.
    if (!cs) cs = cairo_image_surface_create_for_data((unsigned char*)px, CAIRO_FORMAT_RGB24, w, h, w * 4);
    return cs;
}

// Pixels are held as 32 bits whatever bpp says; the depth matters when they are described or
// converted. They start opaque black, and mono overrides the depth passed.
std::shared_ptr<Bitmap> NewBitmap(int w, int h, bool mono, int bpp) {
    auto b = std::make_shared<Bitmap>();
    b->w = w;
    b->h = h;
    b->mono = mono;
    b->bpp = mono ? 1 : bpp;
    b->store.assign((size_t)w * h, 0xFF000000u);
    b->px = b->store.data();
    return b;
}

std::shared_ptr<Bitmap> NewDibSection(const BITMAPINFO* info, UINT usage, const DC* dc) {
    DibFormat f;
    if (!ParseDibFormat(info, usage, dc, f)) return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->dib = true;
    b->w = f.w;
    b->h = f.h;
    b->bpp = f.bpp;
    // Keeps the signed height, which FormatOf needs. The size is then set to the plain header's,
    // as the longer part of a larger header is not kept.
    b->bih = info->bmiHeader;
    b->bih.biSize = sizeof(BITMAPINFOHEADER);
    b->colors = f.colors;
    std::memcpy(b->masks, f.masks, sizeof b->masks);
    b->dibStride = f.stride;
    b->bitsSize = (size_t)f.stride * f.h;
    b->bits = (uint8_t*)std::calloc(1, b->bitsSize);
    if (!b->bits) return nullptr;
    // When the DIB's layout is exactly that of px, both share one memory and Import and Export
    // have nothing to do. A bottom-up section or other masks need a separate pixel store.
    b->alias =
        f.bpp == 32 && f.topDown && f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF;
    if (b->alias) {
        b->px = (uint32_t*)b->bits;
    } else {
        b->store.assign((size_t)f.w * f.h, 0xFF000000u);
        b->px = b->store.data();
        // The zeroed bits need not mean black: in a palette format they show colour 0, so px is
        // loaded from them.
        b->Import();
    }
    return b;
}

HBITMAP AddBitmap(std::shared_ptr<Bitmap> b) {
    return (HBITMAP)Register(std::move(b));
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

// Device bitmap rows are padded to two bytes, not four: 10 pixels at 1 bit take 2 bytes here and 4
// in a DIB.
int DdbWidthBytes(int w, int bpp) {
    return ((w * bpp + 15) / 16) * 2;
}

// Reads the raw layout of SetBitmapBits, which carries no colour table: 4 and 8 bits use the fixed
// default colours, and the result is opaque at each depth.
uint32_t DdbRead(const uint8_t* row, int x, int bpp) {
    switch (bpp) {
    case 1:
        return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
    case 4:
        return FromQuad(kVga[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]);
    case 8: {
        static const std::vector<RGBQUAD> t = DefaultTable(8);
        return FromQuad(t[row[x]]);
    }
    case 16: {
        uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
        return 0xFF000000u | (Extract(v, 0xF800) << 16) | (Extract(v, 0x07E0) << 8) | Extract(v, 0x001F);
    }
    case 24:
        return 0xFF000000u | ((uint32_t)row[3 * x + 2] << 16) | ((uint32_t)row[3 * x + 1] << 8) | row[3 * x];
    default: {
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v | 0xFF000000u;
    }
    }
}

// Writes the raw layout that DdbRead reads.
void DdbWrite(uint8_t* row, int x, int bpp, uint32_t p) {
    switch (bpp) {
    case 1: {
        uint8_t bit = (uint8_t)(0x80 >> (x & 7));
        // Any colour other than pure black sets the bit, even 0x010101; there is no nearest-colour
        // choice here.
        row[x >> 3] = (uint8_t)((p & 0xFFFFFF) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        return;
    }
    case 4: {
        static const std::vector<RGBQUAD> t = DefaultTable(4);
        int i = Nearest(t, p);
        uint8_t& b = row[x >> 1];
        b = (x & 1) ? (uint8_t)((b & 0xF0) | i) : (uint8_t)((b & 0x0F) | (i << 4));
        return;
    }
    case 8: {
        static const std::vector<RGBQUAD> t = DefaultTable(8);
        row[x] = (uint8_t)Nearest(t, p);
        return;
    }
    case 16: {
        uint32_t v =
            Insert((p >> 16) & 0xFF, 0xF800) | Insert((p >> 8) & 0xFF, 0x07E0) | Insert(p & 0xFF, 0x001F);
        row[2 * x] = (uint8_t)v;
        row[2 * x + 1] = (uint8_t)(v >> 8);
        return;
    }
    case 24:
        row[3 * x] = (uint8_t)p;
        row[3 * x + 1] = (uint8_t)(p >> 8);
        row[3 * x + 2] = (uint8_t)(p >> 16);
        return;
    default: {
        // The spare byte is stored as zero, and DdbRead makes the pixel opaque again.
        uint32_t v = p & 0xFFFFFF;
        std::memcpy(row + 4 * x, &v, 4);
    }
    }
}

// Takes 64-bit sides so that the product of two ints cannot overflow, and sets the last error
// itself. 20000 x 20000 is 400 million pixels and reports too little memory; 0 x 5 reports a bad
// parameter.
bool ValidSize(long long w, long long h) {
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) {
        SetLastError(w * h > kMaxPixels ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Rows of a DIB given in scan-line order (bottom-up DIBs start at the
// bottom) mapped to rows of a bitmap h high.
int ScanToRow(const DibFormat& f, int scan, int h) {
    // h is the bitmap's height, not the DIB's, so scan 0 of a bottom-up DIB meets the bitmap's
    // bottom row. Scan 11 on a bitmap 10 high gives -2; callers must skip such rows.
    return f.topDown ? scan : h - 1 - scan;
}

} // namespace
} // namespace qx::gdi

extern "C" {

HBITMAP WINAPI CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
    using namespace qx::gdi;
    // A zero side is no error: the caller gets the shared stock bitmap.
    if (w == 0 || h == 0) return (HBITMAP)StockBitmap()->handle;
    if (planes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!ValidSize(w, h)) return nullptr;
    QX_GDI_LOCK();
    auto b = NewBitmap(w, h, bpp == 1, (int)bpp);
    HBITMAP hb = AddBitmap(b);
    // The size passed covers exactly h padded rows, so SetBitmapBits loads the whole bitmap. It
    // takes the GDI lock again while this function holds it.
    if (bits) SetBitmapBits(hb, (DWORD)(DdbWidthBytes(w, (int)bpp) * h), bits);
    return hb;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int w, int h) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return nullptr;
    if (w == 0 || h == 0) return (HBITMAP)StockBitmap()->handle;
    if (!ValidSize(w, h)) return nullptr;
    // A memory DC with the default (monochrome) bitmap makes monochrome ones.
    bool mono = IsMonoDC(*dc);
    return AddBitmap(NewBitmap(w, h, mono, mono ? 1 : 32));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    std::shared_ptr<DC> dc;
    // The DC may be null, as it serves only to look up palette colours, but a handle that is given
    // must be valid.
    if (hdc && !(dc = GetDC_(hdc))) return nullptr;
    if (section) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto b = NewDibSection(info, usage, dc.get());
    if (!b) {
        SetLastError(ERROR_INVALID_PARAMETER);
        if (bits) *bits = nullptr;
        return nullptr;
    }
    // This memory belongs to the bitmap and is freed with it, so the program's pointer is good
    // only while the bitmap lives.
    if (bits) *bits = b->bits;
    return AddBitmap(b);
}

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    std::shared_ptr<DC> dc;
    if (hdc && !(dc = GetDC_(hdc))) return nullptr;
    // This header supplies just the size; the depth comes from the DC, and the layout of the
    // initial bits from info.
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int w = header->biWidth, h = std::abs(header->biHeight);
    if (!ValidSize(w, h)) return nullptr;
    bool mono = dc && IsMonoDC(*dc);
    HBITMAP hb = AddBitmap(NewBitmap(w, h, mono, mono ? 1 : 32));
    // The bitmap is already registered and black, so if this conversion fails the caller still
    // gets a usable handle.
    if ((init & CBM_INIT) && bits && info) SetDIBits(hdc, hb, 0, (UINT)h, bits, info, usage);
    return hb;
}

int WINAPI SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    std::shared_ptr<DC> dc;
    if (hdc && !(dc = GetDC_(hdc))) return 0;
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b) return 0;
    DibFormat f;
    if (!bits || !ParseDibFormat(info, usage, dc.get(), f)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Past this test the subtraction below cannot wrap. With 10 rows, start 8 and 5 lines, 2 lines
    // are taken.
    if (start >= (UINT)f.h) return 0;
    lines = std::min<UINT>(lines, (UINT)f.h - start);
    // The Export at the end rewrites the whole bitmap, so pixels the program put into bits must be
    // in px first or stale ones would replace them.
    b->Import();
    int w = std::min(f.w, b->w);
    for (UINT i = 0; i < lines; ++i) {
        int scan = (int)(start + i);
        int row = ScanToRow(f, scan, b->h);
        if (row < 0 || row >= b->h) continue;
        // The buffer begins with line start, so it is indexed by i and not by the scan number.
        const uint8_t* src = (const uint8_t*)bits + (size_t)i * f.stride;
        uint32_t* out = b->px + (size_t)row * b->w;
        for (int x = 0; x < w; ++x) {
            uint32_t p = DecodeDibPixel(f, src, x);
            out[x] = b->mono ? MonoPixel(p) : p;
        }
    }
    b->Export(RECT{0, 0, b->w, b->h});
    return (int)lines;
}

// Works in three ways: no buffer and a zero bit count describes the bitmap; no buffer with a
// format fills in the colour table and image size; a buffer also gets the converted lines.
int WINAPI GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                     UINT usage) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!dc || !b) return 0;
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits && h.biBitCount == 0) {
        // Describe the bitmap itself.
        h.biWidth = b->w;
        h.biHeight = b->h;
        h.biPlanes = 1;
        h.biBitCount = (WORD)b->bpp;
        h.biCompression = b->dib ? b->bih.biCompression : BI_RGB;
        h.biSizeImage = (DWORD)((((long long)b->w * b->bpp + 31) / 32) * 4 * b->h);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return 1;
    }
    if (h.biWidth <= 0 || h.biHeight == 0) {
        h.biWidth = b->w;
        if (h.biHeight == 0) h.biHeight = b->h;
    }
    h.biPlanes = 1;
    // The colour table of a palette format: the DIB section's own, or the
    // default table for the depth.
    if (h.biBitCount <= 8 && h.biBitCount > 0 && usage == DIB_RGB_COLORS) {
        std::vector<RGBQUAD> t = (b->dib && b->bpp == h.biBitCount) ? b->colors : DefaultTable(h.biBitCount);
        // The section's table may be shorter than the depth allows, and the copy below takes a
        // full one. The caller therefore needs room for 2, 16 or 256 colours behind the header.
        t.resize((size_t)1 << h.biBitCount, RGBQUAD{0, 0, 0, 0});
        std::memcpy(info->bmiColors, t.data(), t.size() * sizeof(RGBQUAD));
        // Zero makes ParseDibFormat read back the full table just written. The table must be in
        // place before that call, as EncodeDibPixel matches pixels against it.
        h.biClrUsed = 0;
    }
    DibFormat f;
    if (!ParseDibFormat(info, DIB_RGB_COLORS, dc.get(), f)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    h.biSizeImage = (DWORD)((size_t)f.stride * f.h);
    if (!bits) return 1;
    UINT avail = (UINT)std::min(f.h, b->h);
    if (start >= avail) return 0;
    lines = std::min<UINT>(lines, avail - start);
    b->Import();
    int w = std::min(f.w, b->w);
    for (UINT i = 0; i < lines; ++i) {
        int row = ScanToRow(f, (int)(start + i), b->h);
        if (row < 0 || row >= b->h) continue;
        uint8_t* dst = (uint8_t*)bits + (size_t)i * f.stride;
        // EncodeDibPixel leaves padding and columns beyond the bitmap's width alone, so without
        // this they would keep whatever the caller's buffer held.
        std::memset(dst, 0, (size_t)f.stride);
        const uint32_t* in = b->px + (size_t)row * b->w;
        for (int x = 0; x < w; ++x)
            EncodeDibPixel(f, dst, x, in[x]);
    }
    return (int)lines;
}

LONG WINAPI GetBitmapBits(HBITMAP bmp, LONG size, LPVOID bits) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b) return 0;
    int wb = DdbWidthBytes(b->w, b->bpp);
    LONG total = wb * b->h;
    // A null buffer asks for the number of bytes needed.
    if (!bits) return total;
    if (size < 0) return 0;
    b->Import();
    LONG n = std::min(size, total);
    // Each row is built here first, so that a size ending inside a row never writes past it: with
    // 4-byte rows and size 10, the third row copies 2 bytes.
    std::vector<uint8_t> row((size_t)wb);
    for (int y = 0; y < b->h && (LONG)y * wb < n; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < b->w; ++x)
            DdbWrite(row.data(), x, b->bpp, b->px[(size_t)y * b->w + x]);
        std::memcpy((uint8_t*)bits + (size_t)y * wb, row.data(),
                    (size_t)std::min<LONG>(wb, n - (LONG)y * wb));
    }
    return n;
}

LONG WINAPI SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b || !bits) return 0;
    if (b->stock) return 0;
    int wb = DdbWidthBytes(b->w, b->bpp);
    // Only whole rows are taken: 10 bytes at 4 a row load 2 rows and return 8.
    int rows = (int)std::min<DWORD>((DWORD)b->h, size / (DWORD)wb);
    b->Import();
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = (const uint8_t*)bits + (size_t)y * wb;
        for (int x = 0; x < b->w; ++x)
            b->px[(size_t)y * b->w + x] = DdbRead(row, x, b->bpp);
    }
    // Rows below those loaded are left out, so their bits stay as the program wrote them.
    b->Export(RECT{0, 0, b->w, rows});
    return rows * wb;
}

BOOL WINAPI GetBitmapDimensionEx(HBITMAP bmp, LPSIZE size) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b || !size) return FALSE;
    *size = b->dimension;
    return TRUE;
}

BOOL WINAPI SetBitmapDimensionEx(HBITMAP bmp, int w, int h, LPSIZE old) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto b = Get<Bitmap>((HGDIOBJ)bmp);
    if (!b) return FALSE;
    // The old value is handed out before it is replaced. The dimension is a stored note for the
    // program and does not change the pixel size.
    if (old) *old = b->dimension;
    b->dimension = SIZE{w, h};
    return TRUE;
}

} // extern "C"
