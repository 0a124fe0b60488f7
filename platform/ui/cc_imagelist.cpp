// Image lists: equal-sized images kept as premultiplied 32-bit pixels, with
// transparency from a mask colour, a mask bitmap or the images' own alpha.
#include "windows.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Stores image lists in memory and draws their images through GDI. A handle is the address of an
// ImageList, and it counts as valid only while that address is in the locked registry, which
// Lookup checks for the exported calls. Bitmaps come in through ReadBitmap as 32-bit rows, are cut
// up by AddStrip or scaled by ImageList_ReplaceIcon, and are kept as pixels, so the source bitmap
// is not needed afterwards. Drawing works on a copy of one image, applies the style to it and
// hands it to AlphaBlend, which relies on the colours being premultiplied.
struct ImageList {
    int cx = 0, cy = 0;
    UINT flags = 0;
    int grow = 4;
    COLORREF bk = CLR_NONE;
    // One entry per image: cx * cy pixels 0xAARRGGBB, premultiplied, rows top down.
    std::vector<std::vector<uint32_t>> images;
};

std::mutex& ListLock() {
    static std::mutex m;
    return m;
}
// Allocated once and not deleted, so the registry still exists if a list is used or destroyed
// while static objects are being torn down.
std::set<ImageList*>& Lists() {
    static std::set<ImageList*>* s = new std::set<ImageList*>;
    return *s;
}

ImageList* Lookup(HIMAGELIST h) {
    std::lock_guard<std::mutex> g(ListLock());
    auto* p = reinterpret_cast<ImageList*>(h);
    // The address is looked up before anything reads through it, so a null or unknown handle
    // yields an error and not a stray memory access.
    if (!p || !Lists().count(p)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return p;
}

// The pixels of a bitmap as 32-bit top-down rows; false when it is not one.
bool ReadBitmap(HBITMAP bmp, int& w, int& h, std::vector<uint32_t>& px) {
    BITMAP bm{};
    if (!bmp || GetObjectW(bmp, sizeof(bm), &bm) != (int)sizeof(bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    w = bm.bmWidth;
    h = bm.bmHeight;
    px.assign((size_t)w * (size_t)h, 0);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // The negative height asks GetDIBits for rows from the top down, the order in which pixels are
    // indexed everywhere here.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    int got = GetDIBits(dc, bmp, 0, (UINT)h, px.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    return got > 0;
}

uint32_t Rgb(uint32_t p) {
    return p & 0x00FFFFFFu;
}
// A COLORREF is 0x00BBGGRR while the pixels are 0xAARRGGBB, so red and blue change places:
// 0x000000FF, pure red, becomes 0x00FF0000.
uint32_t FromColorRef(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Cuts a strip of pixels into images; transparent(i) says which pixels go.
template <class Transparent>
int AddStrip(ImageList& il, int w, int h, const std::vector<uint32_t>& px, bool keepAlpha,
             Transparent transparent) {
    // The strip must hold at least one whole image. Rows below cy are ignored, as are columns left
    // over on the right: a strip 50 wide cut at 16 gives 3 images and drops 2 columns.
    if (w < il.cx || h < il.cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    int first = (int)il.images.size();
    int count = w / il.cx;
    for (int n = 0; n < count; ++n) {
        std::vector<uint32_t> img((size_t)il.cx * (size_t)il.cy);
        for (int y = 0; y < il.cy; ++y)
            for (int x = 0; x < il.cx; ++x) {
                // Index of the source pixel in the whole strip, which transparent() also uses.
                // With w = 50 and cx = 16, pixel (3, 1) of image 2 is 1 * 50 + 2 * 16 + 3 = 85.
                size_t si = (size_t)y * (size_t)w + (size_t)(n * il.cx + x);
                uint32_t p = px[si];
                if (transparent(si))
                    p = 0;
                else if (!keepAlpha)
                    p = 0xFF000000u | Rgb(p);
                img[(size_t)y * (size_t)il.cx + (size_t)x] = p;
            }
        il.images.push_back(std::move(img));
    }
    return first;
}

// Tells a bitmap with real alpha from one whose top byte was left at zero throughout. Taken
// literally, the latter would be wholly invisible, so callers make it opaque instead.
bool HasAlpha(const std::vector<uint32_t>& px) {
    return std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Mixes percent of rgb into a premultiplied pixel and leaves its alpha alone. The tint is first
// scaled by that alpha so that the result stays premultiplied: for alpha 128, a channel of 0 and a
// tint of 255, t is 128 and a 50 percent mix gives 64.
uint32_t Blend(uint32_t p, uint32_t rgb, int percent) {
    uint32_t a = p >> 24;
    if (!a) return p;
    auto mix = [&](int shift) {
        uint32_t c = (p >> shift) & 0xFF, t = ((rgb >> shift) & 0xFF) * a / 255;
        return ((c * (uint32_t)(100 - percent) + t * (uint32_t)percent) / 100) << shift;
    };
    return (a << 24) | mix(16) | mix(8) | mix(0);
}

} // namespace

extern "C" {

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    (void)initial;
    // A positive cx is needed later, because AddStrip divides by it. The upper limit keeps cx * cy
    // within an int.
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* il = new ImageList;
    il->cx = cx;
    il->cy = cy;
    il->flags = flags;
    il->grow = grow > 0 ? grow : 4;
    std::lock_guard<std::mutex> g(ListLock());
    Lists().insert(il);
    return reinterpret_cast<HIMAGELIST>(il);
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
    std::lock_guard<std::mutex> g(ListLock());
    auto* p = reinterpret_cast<ImageList*>(himl);
    // Only an address found in the registry is deleted, and it leaves the registry under the same
    // lock.
    if (!p || !Lists().erase(p)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete p;
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
    auto* il = Lookup(himl);
    return il ? (int)il->images.size() : 0;
}

BOOL WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT count) {
    auto* il = Lookup(himl);
    if (!il || count > 100000) return FALSE;
    // Shrinking drops images from the end. Added ones are all zero, which is fully transparent,
    // until they are replaced.
    il->images.resize(count, std::vector<uint32_t>((size_t)il->cx * (size_t)il->cy, 0));
    return TRUE;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    auto* il = Lookup(himl);
    if (!il || !cx || !cy) return FALSE;
    *cx = il->cx;
    *cy = il->cy;
    return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
    auto* il = Lookup(himl);
    if (!il) return -1;
    int w, h, mw = 0, mh = 0;
    std::vector<uint32_t> px, mpx;
    if (!ReadBitmap(image, w, h, px)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // A mask counts only if the list was created with ILC_MASK and the mask has exactly the
    // image's size. Otherwise it is ignored and the image is still added.
    bool useMask = (il->flags & ILC_MASK) && mask && ReadBitmap(mask, mw, mh, mpx) && mw == w && mh == h;
    // A usable mask takes precedence over the bitmap's alpha. The 0xFE drops the ILC_MASK bit and
    // leaves the colour depth: 0x21 becomes 0x20, which is ILC_COLOR32.
    bool keepAlpha = !useMask && (il->flags & 0xFE) == ILC_COLOR32 && HasAlpha(px);
    // Mask bitmaps are white where the image is transparent.
    return AddStrip(*il, w, h, px, keepAlpha, [&](size_t i) { return useMask && Rgb(mpx[i]) == 0xFFFFFF; });
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
    auto* il = Lookup(himl);
    if (!il) return -1;
    int w, h;
    std::vector<uint32_t> px;
    if (!ReadBitmap(image, w, h, px)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    bool useMask = (il->flags & ILC_MASK) && maskColor != CLR_NONE;
    uint32_t key = FromColorRef(maskColor);
    return AddStrip(*il, w, h, px, false, [&](size_t i) { return useMask && Rgb(px[i]) == key; });
}

BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask) {
    auto* il = Lookup(himl);
    if (!il || i < 0 || i >= (int)il->images.size()) return FALSE;
    // The new image is appended, moved into slot i, and the list is cut back to its old length. If
    // the bitmap held several images, only the first is used.
    int added = ImageList_Add(himl, image, mask);
    if (added < 0) return FALSE;
    il->images[(size_t)i] = std::move(il->images[(size_t)added]);
    il->images.resize((size_t)added);
    return TRUE;
}

// Puts an icon into slot i, or appends it when i is -1, and returns the index used. An icon
// without a colour bitmap is refused with -1.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon) {
    auto* il = Lookup(himl);
    if (!il || i < -1 || i >= (int)il->images.size()) return -1;
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<uint32_t> px, mpx;
    bool ok = ReadBitmap(ii.hbmColor, w, h, px);
    bool haveMask = ReadBitmap(ii.hbmMask, mw, mh, mpx) && mw == w && mh >= h;
    // GetIconInfo hands over two bitmaps that the caller must delete, so both go before the
    // failure return.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (!ok) return -1;
    // Icons come in at their own size; scale by nearest pixel to the list's.
    std::vector<uint32_t> img((size_t)il->cx * (size_t)il->cy);
    bool alpha = HasAlpha(px);
    for (int y = 0; y < il->cy; ++y)
        for (int x = 0; x < il->cx; ++x) {
            // A 32-pixel-wide icon in a 16-pixel list takes source column 10 for x = 5; a 16-pixel
            // icon in a 32-pixel list takes column 2.
            size_t si = (size_t)(y * h / il->cy) * (size_t)w + (size_t)(x * w / il->cx);
            uint32_t p = px[si];
            if (!alpha) p = (haveMask && Rgb(mpx[si]) == 0xFFFFFF) ? 0 : (0xFF000000u | Rgb(p));
            img[(size_t)y * (size_t)il->cx + (size_t)x] = p;
        }
    if (i == -1) {
        il->images.push_back(std::move(img));
        return (int)il->images.size() - 1;
    }
    il->images[(size_t)i] = std::move(img);
    return i;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
    auto* il = Lookup(himl);
    if (!il || i < -1 || i >= (int)il->images.size()) return FALSE;
    // -1 empties the list. Removing a single image moves the later ones down by one index.
    if (i == -1)
        il->images.clear();
    else
        il->images.erase(il->images.begin() + i);
    return TRUE;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clr) {
    auto* il = Lookup(himl);
    if (!il) return CLR_NONE;
    COLORREF old = il->bk;
    il->bk = clr;
    return old;
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl) {
    auto* il = Lookup(himl);
    return il ? il->bk : CLR_NONE;
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                             COLORREF fg, UINT style) {
    auto* il = Lookup(himl);
    if (!il || !dc || i < 0 || i >= (int)il->images.size()) return FALSE;
    // dx and dy only crop the image at its right and bottom edges; they do not stretch it. Zero or
    // less means full size.
    int w = dx > 0 ? std::min(dx, il->cx) : il->cx, h = dy > 0 ? std::min(dy, il->cy) : il->cy;
    std::vector<uint32_t> px = il->images[(size_t)i];
    if (style & ILD_MASK) {
        // The mask: black where the image is, white where it is transparent.
        for (auto& p : px)
            p = (p >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
    } else {
        if (style & (ILD_BLEND25 | ILD_BLEND50)) {
            COLORREF c = (fg == CLR_DEFAULT || fg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : fg;
            int pct = (style & ILD_BLEND50) ? 50 : 25;
            for (auto& p : px)
                p = Blend(p, FromColorRef(c), pct);
        }
        // The caller's CLR_DEFAULT stands for the list's own background, which is CLR_NONE until
        // it is set.
        if (bk == CLR_DEFAULT) bk = il->bk;
        // Without a mask, or drawn opaquely on a background colour.
        if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE) {
            uint32_t b = 0xFF000000u | FromColorRef(bk);
            for (auto& p : px) {
                // The colours are already multiplied by alpha, so only the background is weighted:
                // channel 64 at alpha 128 over 255 gives 64 + 127 = 191.
                uint32_t a = p >> 24, r = 0;
                for (int s = 0; s <= 16; s += 8)
                    r |= ((((p >> s) & 0xFF) + ((b >> s) & 0xFF) * (255 - a) / 255) & 0xFF) << s;
                p = 0xFF000000u | r;
            }
        }
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = il->cx;
    bi.bmiHeader.biHeight = -il->cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return FALSE;
    std::memcpy(bits, px.data(), px.size() * 4);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    BOOL ok = AlphaBlend(dc, x, y, w, h, mem, 0, 0, w, h, bf);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one is
    // put back first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return ok;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(himl, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// Makes a list from one bitmap: its height becomes the image height and each cx columns one image.
// With CLR_NONE as mask no colour is transparent. A bitmap narrower than cx yields null.
HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                       UINT flags) {
    if (type != IMAGE_BITMAP || cx <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bmp = (HBITMAP)LoadImageW(hi, name, IMAGE_BITMAP, 0, 0, flags);
    if (!bmp) return nullptr;
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    HIMAGELIST il = ImageList_Create(cx, bm.bmHeight, (mask != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32,
                                     bm.bmWidth / cx, grow);
    if (il && ImageList_AddMasked(il, bmp, mask) < 0) {
        ImageList_Destroy(il);
        il = nullptr;
    }
    DeleteObject(bmp);
    return il;
}

} // extern "C"
