// Bitmaps, icons and cursors: from a module's image tables, from PNG and
// .bmp files, and the standard icons; LoadBitmap, LoadIcon, LoadImage and
// the loader of module cursors.
#include "ui/res_image.h"

#include "ui/dlg_internal.h"
#include "ui/wm.h"
#include "win/paths.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

namespace qx::ui {

namespace {

// A reading position over bytes it does not own; they must stay alive until cairo has finished
// with the stream.
struct PngReader {
    const unsigned char* data;
    size_t size;
    size_t pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
    auto* r = (PngReader*)closure;
    // pos never exceeds size, so the subtraction can't wrap. Cairo expects exactly the length it
    // asks for, which makes a short remainder an error and not a partial read.
    if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// Takes over the surface and destroys it on success and failure alike. Cairo reports a failed load
// through the status of the surface it returns, not through null, so the status is checked first.
bool FromSurface(cairo_surface_t* s, Pixels& out) {
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) > 0;
    if (ok) {
        out.w = cairo_image_surface_get_width(s);
        out.h = cairo_image_surface_get_height(s);
        SurfaceToArgb(s, out.px);
    } else {
        SetLastError(ERROR_INVALID_DATA);
    }
    cairo_surface_destroy(s);
    return ok;
}

// Swaps red and blue, as a COLORREF keeps red in the low byte: RGB(255, 128, 0) is 0x000080FF and
// becomes 0xFFFF8000 with alpha 255.
uint32_t FromColorRef(COLORREF c, uint32_t alpha) {
    return (alpha << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Lets the resource draw itself over a plain background and reads the result back. Transparency is
// found by colour: with keyTransparent, a pixel that ends up in the resource's transparent colour
// becomes 0, even if the paint function drew it on purpose.
bool PixelsFromPaint(const ImageResource& res, int w, int h, bool keyTransparent, Pixels& out) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top down, the order Pixels uses.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all{0, 0, w, h};
    COLORREF back = res.transparent != 0xFFFFFFFF ? res.transparent : RGB(255, 255, 255);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    res.paint(dc, w, h);
    // GDI may batch drawing, so it has to be flushed before the bits are read directly.
    GdiFlush();
    out.w = w;
    out.h = h;
    out.px.resize((size_t)w * h);
    const auto* src = (const uint32_t*)bits;
    // Without a key the value is 0x1000000, one bit above the 24 bits compared below, so it
    // matches no pixel.
    uint32_t key =
        keyTransparent && res.transparent != 0xFFFFFFFF ? FromColorRef(res.transparent, 0) : 0x1000000;
    for (size_t i = 0; i < out.px.size(); ++i) {
        uint32_t rgb = src[i] & 0xFFFFFF;
        out.px[i] = rgb == key ? 0 : (0xFF000000u | rgb);
    }
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    return true;
}

// A bitmap has no transparency: transparent pixels become light grey
// (192, 192, 192), the key colour of toolbar images.
void Flatten(Pixels& p) {
    for (auto& v : p.px) {
        uint32_t a = v >> 24;
        // Blends a channel with 192 by alpha: 255 at alpha 128 gives (255 * 128 + 192 * 127) / 255
        // = 223, and alpha 0 gives 192 whatever the colour was.
        auto mix = [&](int shift) { return (((v >> shift) & 0xFF) * a + 192 * (255 - a)) / 255; };
        v = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
}

// Maps the classic greys of toolbar images to the 3D colours, and the
// colour of the first pixel to the window (or face) colour.
void MapColors(Pixels& p, UINT flags) {
    // Flattening comes first, and happens whatever the flags are. Transparent pixels are thus
    // 0xC0C0C0 by the time the greys are compared, and turn into the face colour with
    // LR_LOADMAP3DCOLORS.
    Flatten(p);
    if (p.px.empty()) return;
    // Read before the loop, which may overwrite the first pixel. In the loop this colour is tested
    // ahead of the greys, so it wins when it is a grey itself.
    uint32_t first = p.px[0] & 0xFFFFFF;
    for (auto& v : p.px) {
        uint32_t rgb = v & 0xFFFFFF;
        uint32_t a = v & 0xFF000000u;
        if ((flags & LR_LOADTRANSPARENT) && rgb == first) {
            v = a |
                (FromColorRef(GetSysColor((flags & LR_LOADMAP3DCOLORS) ? COLOR_3DFACE : COLOR_WINDOW), 0));
            continue;
        }
        if (flags & LR_LOADMAP3DCOLORS) {
            if (rgb == 0x808080)
                v = a | FromColorRef(GetSysColor(COLOR_3DSHADOW), 0);
            else if (rgb == 0xC0C0C0)
                v = a | FromColorRef(GetSysColor(COLOR_3DFACE), 0);
            else if (rgb == 0xDFDFDF)
                v = a | FromColorRef(GetSysColor(COLOR_3DLIGHT), 0);
        }
    }
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        qx::SetLastErrorForPath(path, ENOENT);
        return false;
    }
    f.seekg(0, std::ios::end);
    std::streamoff n = f.tellg();
    // tellg gives -1 on failure, and the upper limit of 256 MiB bounds the allocation below. An
    // empty file passes here and is turned down by the callers' format checks.
    if (n < 0 || n > (std::streamoff)256 * 1024 * 1024) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    f.seekg(0);
    out.resize((size_t)n);
    if (n && !f.read((char*)out.data(), n)) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return true;
}

bool IsPng(const std::vector<unsigned char>& d) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return d.size() >= 8 && std::memcmp(d.data(), sig, 8) == 0;
}

// Checks each size and offset taken from the headers against the length of the data before
// anything is copied, then builds a DIB section with the file's own bit depth and row order.
HBITMAP BmpFromBytes(const std::vector<unsigned char>& d, UINT flags) {
    auto bad = [] {
        SetLastError(ERROR_INVALID_DATA);
        return (HBITMAP) nullptr;
    };
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (d.size() < sizeof(fh) + sizeof(ih)) return bad();
    std::memcpy(&fh, d.data(), sizeof(fh));
    std::memcpy(&ih, d.data() + sizeof(fh), sizeof(ih));
    if (fh.bfType != 0x4D42) return bad();
    if (ih.biSize != 40 && ih.biSize != 108 && ih.biSize != 124) return bad();
    LONG w = ih.biWidth, h = ih.biHeight;
    // INT32_MIN has to be excluded before std::abs, which can't represent its positive value.
    // Other negative heights are valid and mean rows from the top down.
    if (w <= 0 || h == 0 || h == INT32_MIN || w > 32768 || std::abs(h) > 32768 || ih.biPlanes != 1)
        return bad();
    WORD bpp = ih.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return bad();
    if (ih.biCompression != BI_RGB) return bad();
    // A count of 0 stands for the full palette at up to 8 bits per pixel, so 256 entries at 8
    // bits, and for no palette above that.
    uint64_t colors = ih.biClrUsed ? ih.biClrUsed : (bpp <= 8 ? (1u << bpp) : 0);
    if (bpp <= 8 && colors > (1u << bpp)) return bad();
    if (bpp > 8 && colors > 256) return bad();
    uint64_t paletteAt = sizeof(fh) + (uint64_t)ih.biSize;
    if (paletteAt + colors * 4 > d.size()) return bad();
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, rounded up to 32 bytes.
    // The arithmetic is 64-bit because 32768 x 32768 pixels of 32 bits come to 2^32 bytes.
    uint64_t stride = (((uint64_t)w * bpp + 31) / 32) * 4;
    uint64_t imageSize = stride * (uint64_t)std::abs(h);
    if (fh.bfOffBits < paletteAt + colors * 4 || (uint64_t)fh.bfOffBits + imageSize > d.size()) return bad();

    // The palette must directly follow a plain BITMAPINFOHEADER here, so the extra fields of the
    // longer headers are dropped and biSize is set to match.
    std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + colors * 4);
    BITMAPINFOHEADER header = ih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biSizeImage = 0;
    std::memcpy(info.data(), &header, sizeof(header));
    auto* palette = (RGBQUAD*)(info.data() + sizeof(header));
    if (colors) std::memcpy(palette, d.data() + paletteAt, colors * 4);
    const unsigned char* bits = d.data() + fh.bfOffBits;
    // With a palette, changing its entries recolours the image and the pixel data can stay as it
    // is.
    if (bpp <= 8 && colors && (flags & (LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS))) {
        auto set = [&](size_t i, int color) {
            COLORREF c = GetSysColor(color);
            palette[i] = RGBQUAD{(BYTE)((c >> 16) & 0xFF), (BYTE)((c >> 8) & 0xFF), (BYTE)(c & 0xFF), 0};
        };
        if (flags & LR_LOADMAP3DCOLORS)
            for (size_t i = 0; i < colors; ++i) {
                RGBQUAD q = palette[i];
                if (q.rgbRed != q.rgbGreen || q.rgbGreen != q.rgbBlue) continue;
                if (q.rgbRed == 128)
                    set(i, COLOR_3DSHADOW);
                else if (q.rgbRed == 192)
                    set(i, COLOR_3DFACE);
                else if (q.rgbRed == 223)
                    set(i, COLOR_3DLIGHT);
            }
        if (flags & LR_LOADTRANSPARENT) {
            // The first pixel sits in the high bits of the first byte: at 4 bits per pixel, 0xA3
            // gives index 10. This runs after the grey mapping, so it decides when both touch the
            // same entry.
            size_t first = bits[0] >> (8 - bpp);
            if (first < colors) set(first, (flags & LR_LOADMAP3DCOLORS) ? COLOR_3DFACE : COLOR_WINDOW);
        }
    }
    void* dest = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, (BITMAPINFO*)info.data(), DIB_RGB_COLORS, &dest, nullptr, 0);
    if (!bmp || !dest) return nullptr;
    // One copy is enough because the section has the same height sign and the same four-byte row
    // padding as the file.
    std::memcpy(dest, bits, (size_t)imageSize);
    GdiFlush();
    return bmp;
}

// Identifies an image handed out with LR_SHARED. The size is the one asked for, not the resulting
// one, so requests for 0 x 0 and 32 x 32 make two entries even if both give 32 pixels.
struct SharedKey {
    HMODULE module;
    std::u16string name;
    UINT type;
    int w, h;
    bool operator<(const SharedKey& o) const {
        return std::tie(module, name, type, w, h) < std::tie(o.module, o.name, o.type, o.w, o.h);
    }
};

std::mutex& SharedLock() {
    static auto* m = new std::mutex;
    return *m;
}
// Accessed with SharedLock held. Entries are not removed, so a shared handle stays in the map for
// the life of the process.
std::map<SharedKey, HANDLE>& Shared() {
    static auto* m = new std::map<SharedKey, HANDLE>;
    return *m;
}

std::u16string NameKey(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return u"#" + std::u16string(1, (char16_t)(ULONG_PTR)name);
    // Upper-cases ASCII letters so that "open" and "OPEN" share an entry; other characters are
    // kept as they are.
    std::u16string s;
    for (const WCHAR* p = name; *p; ++p)
        s.push_back(*p >= u'a' && *p <= u'z' ? (WCHAR)(*p - 32) : *p);
    return s;
}

HANDLE FromFile(LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    std::string path = qx::LinuxPath(name);
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    // The content decides the format, not the file extension. Icons and cursors have to be PNG; a
    // bitmap may be either.
    if (type == IMAGE_BITMAP && !IsPng(bytes)) return BmpFromBytes(bytes, flags);
    Pixels p;
    if (!IsPng(bytes) || !PixelsFromPng(bytes.data(), bytes.size(), p)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (type == IMAGE_BITMAP) {
        MapColors(p, flags);
        return BitmapFromPixels(cx && cy ? ScalePixels(p, cx, cy) : p);
    }
    // An explicit size comes first, then 32 if LR_DEFAULTSIZE is given, then the image's own size.
    // Each side is decided separately, so cx 48 with cy 0 and that flag gives 48 x 32.
    int w = cx ? cx : (flags & LR_DEFAULTSIZE) ? 32 : p.w;
    int h = cy ? cy : (flags & LR_DEFAULTSIZE) ? 32 : p.h;
    return IconFromPixels(ScalePixels(p, w, h), type == IMAGE_ICON, POINT{0, 0});
}

HANDLE FromModule(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    LPCWSTR rt = type == IMAGE_BITMAP ? RT_BITMAP : type == IMAGE_ICON ? RT_GROUP_ICON : RT_GROUP_CURSOR;
    auto* res = static_cast<const ImageResource*>(qx::FindResourceData(inst, rt, name));
    if (!res) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int w = cx ? cx : (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE)) ? 32 : res->width;
    int h = cy ? cy : (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE)) ? 32 : res->height;
    Pixels p;
    // A paint function draws straight at the wanted size, which avoids scaling. Otherwise, or
    // beyond 4096 pixels a side, the image is loaded at its natural size and scaled afterwards.
    bool ok = res->paint && w > 0 && h > 0 && w <= 4096 && h <= 4096
                  ? PixelsFromPaint(*res, w, h, type != IMAGE_BITMAP, p)
                  : PixelsFromResource(*res, p, type != IMAGE_BITMAP);
    if (!ok) return nullptr;
    // w or h can be 0 when neither the caller nor the resource names a size; the loaded image's
    // own side is used then.
    if (p.w != w || p.h != h) p = ScalePixels(p, w > 0 ? w : p.w, h > 0 ? h : p.h);
    if (type == IMAGE_BITMAP) {
        MapColors(p, flags);
        return BitmapFromPixels(p);
    }
    POINT hot = res->hotspot;
    // Moves the hotspot along with the scaling: x = 8 in a cursor 32 wide becomes 8 * 48 / 32 = 12
    // at a width of 48. The check on the resource's size also prevents a division by zero.
    if (res->width > 0 && res->height > 0 && (p.w != res->width || p.h != res->height))
        hot = POINT{hot.x * p.w / res->width, hot.y * p.h / res->height};
    return IconFromPixels(p, type == IMAGE_ICON, hot);
}

// Loads as shared, so repeated requests for the same cursor return one handle instead of a new one
// each time.
HCURSOR ModuleCursor(HINSTANCE module, LPCWSTR name) {
    if (!module || !name) return nullptr;
    return (HCURSOR)LoadImageW(module, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

// Exists for its side effect: the initializer registers ModuleCursor during static initialization,
// and the comma expression merely gives the variable a value.
[[maybe_unused]] const bool cursorLoaderSet = (SetCursorLoader(ModuleCursor), true);

} // namespace

// Cairo stores colours multiplied by alpha, and this divides them out again: red 64 at alpha 128
// becomes 64 * 255 / 128 = 127. The flush is needed before the pixel memory is read directly.
void SurfaceToArgb(cairo_surface_t* s, std::vector<uint32_t>& out) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(s);
    out.resize((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = (const uint32_t*)(data + (size_t)y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];
            // Without an alpha channel the top byte has no defined content, so the pixel counts as
            // opaque.
            uint32_t a = alpha ? v >> 24 : 255;
            // Skips the division by zero below.
            if (a == 0) {
                out[(size_t)y * w + x] = 0;
                continue;
            }
            // A channel larger than its alpha would come out above 255 and spill into its
            // neighbour, hence the clamping when the pixel is put together.
            uint32_t r = ((v >> 16) & 0xFF) * 255 / a, g = ((v >> 8) & 0xFF) * 255 / a,
                     b = (v & 0xFF) * 255 / a;
            out[(size_t)y * w + x] =
                (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
}

bool PixelsFromPng(const unsigned char* data, size_t size, Pixels& out) {
    if (!data || size < 8) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    PngReader r{data, size};
    return FromSurface(cairo_image_surface_create_from_png_stream(ReadPng, &r), out);
}

bool PixelsFromPngFile(const std::string& path, Pixels& out) {
    return FromSurface(cairo_image_surface_create_from_png(path.c_str()), out);
}

bool PixelsFromResource(const ImageResource& res, Pixels& out, bool keyTransparent) {
    // Comes before the size check because a PNG brings its own dimensions, and the resource's
    // width and height may be unset.
    if (res.png) return PixelsFromPng(res.png, res.pngSize, out);
    if (res.width <= 0 || res.height <= 0 || res.width > 4096 || res.height > 4096) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (res.paint) return PixelsFromPaint(res, res.width, res.height, keyTransparent, out);
    if (!res.rows) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    out.w = res.width;
    out.h = res.height;
    out.px.assign((size_t)res.width * res.height, 0);
    // Maps a character of a row to its colour. Characters without a palette entry stay 0, which is
    // transparent, and if a key occurs twice the later entry wins.
    uint32_t lookup[256] = {};
    for (const PixelColor& c : res.palette)
        lookup[(unsigned char)c.key] = c.argb;
    for (int y = 0; y < res.height; ++y) {
        // A null row, or one shorter than the width, leaves the remaining pixels transparent.
        const char* row = res.rows[y];
        if (!row) continue;
        for (int x = 0; x < res.width && row[x]; ++x)
            out.px[(size_t)y * res.width + x] = lookup[(unsigned char)row[x]];
    }
    return true;
}

// Picks the nearest source pixel without blending: going from 2 to 4 columns reads 0, 0, 1, 1. For
// sizes that aren't positive it returns the image unscaled, so the result need not have the size
// asked for.
Pixels ScalePixels(const Pixels& p, int w, int h) {
    if ((w == p.w && h == p.h) || w <= 0 || h <= 0 || p.w <= 0 || p.h <= 0) return p;
    Pixels out;
    out.w = w;
    out.h = h;
    out.px.resize((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.px[(size_t)y * w + x] = p.px[(size_t)(y * p.h / h) * p.w + x * p.w / w];
    return out;
}

HBITMAP BitmapFromPixels(const Pixels& p) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = p.w;
    bi.bmiHeader.biHeight = -p.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return nullptr;
    // Flattens a copy, as the caller's pixels are const and keep their alpha.
    Pixels flat = p;
    Flatten(flat);
    std::memcpy(bits, flat.px.data(), flat.px.size() * 4);
    GdiFlush();
    return bmp;
}

HICON IconFromPixels(const Pixels& p, bool icon, POINT hotspot) {
    if (p.w <= 0 || p.h <= 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (icon) return qx::gdi::CreateIconFromArgb(p.w, p.h, p.px.data());
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = p.w;
    bi.bmiHeader.biHeight = -p.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color || !bits) return nullptr;
    std::memcpy(bits, p.px.data(), p.px.size() * 4);
    GdiFlush();
    HBITMAP mask = CreateBitmap(p.w, p.h, 1, 1, nullptr);
    ICONINFO ii{};
    ii.fIcon = FALSE;
    // Keeps the hotspot inside the image; for a width of 32 it lies between 0 and 31.
    ii.xHotspot = (DWORD)std::clamp((int)hotspot.x, 0, p.w - 1);
    ii.yHotspot = (DWORD)std::clamp((int)hotspot.y, 0, p.h - 1);
    ii.hbmMask = mask;
    ii.hbmColor = color;
    HICON h = CreateIconIndirect(&ii);
    // CreateIconIndirect makes its own copies of both bitmaps, so these are still ours to delete.
    DeleteObject(mask);
    DeleteObject(color);
    return h;
}

HBITMAP LoadBmpFile(const std::string& path, UINT flags) {
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes)) return nullptr;
    return BmpFromBytes(bytes, flags);
}

} // namespace qx::ui

extern "C" {

// The source is chosen in a fixed order: LR_LOADFROMFILE wins over the instance, a null instance
// means the standard images, and otherwise the module's tables are used.
HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    using namespace qx::ui;
    if (!name || type > IMAGE_CURSOR || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (fuLoad & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return FromFile(name, type, cx, cy, fuLoad);
    }
    if (!hInst) {
        if (type == IMAGE_ICON) {
            int size = cx ? cx : 32;
            return StandardIcon(name, size);
        }
        if (type == IMAGE_CURSOR) return LoadCursorW(nullptr, name);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); // the OBM_* bitmaps are not provided
        return nullptr;
    }
    // Without LR_SHARED each call makes a new object, which the caller has to destroy.
    if (!(fuLoad & LR_SHARED)) return FromModule(hInst, name, type, cx, cy, fuLoad);
    SharedKey key{hInst, NameKey(name), type, cx, cy};
    // Held during the load as well, so that two threads asking for the same image don't both
    // create it. A resource's paint function runs under this lock and therefore must not load a
    // shared image itself.
    std::lock_guard<std::mutex> g(SharedLock());
    auto it = Shared().find(key);
    if (it != Shared().end()) return it->second;
    HANDLE h = FromModule(hInst, name, type, cx, cy, fuLoad);
    // A failed load isn't stored, so the next request tries again.
    if (h) Shared()[key] = h;
    return h;
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
    return (HBITMAP)LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0);
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    using namespace qx::ui;
    if (!hInstance) return StandardIcon(lpIconName, 32);
    return (HICON)LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor) {
    using namespace qx::ui;
    // Standard cursors are not the caller's to destroy; the call reports success and leaves them
    // in place.
    if (StandardCursorId(hCursor)) return TRUE;
    return DestroyIcon((HICON)hCursor);
}

} // extern "C"
