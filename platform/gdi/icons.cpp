// Icons and cursors: an ARGB image with an AND mask and a hotspot.
#include "gdi/gdi_internal.h"
#include "gdi/gdi_recorder.h"

#include <cstring>

namespace qx::gdi {
namespace {

// Builds icons from ARGB pixels or from mask and colour bitmaps, copies and destroys them, takes
// them apart again and draws them. An icon holds a colour word and a mask entry per pixel, plus an
// alpha flag decided when it is created. That flag later steers DrawIconEx: one alpha blend, or a
// mask pass followed by a colour pass. New icons enter the shared object table through AddIcon and
// are looked up there under the GDI lock.
HICON AddIcon(std::shared_ptr<Icon> ic) {
    return (HICON)Register(std::move(ic));
}

// Premultiplied ARGB of an icon for alpha blending, or its colour (XOR)
// and mask (AND) images as plain colour images.
Image ColorImage(const Icon& ic, bool premultiply) {
    Image img;
    img.w = ic.w, img.h = ic.h, img.hasAlpha = ic.alpha;
    img.px.resize(ic.color.size());
    for (size_t i = 0; i < ic.color.size(); ++i) {
        uint32_t v = ic.color[i];
        if (premultiply) {
            // Scales each channel by alpha, rounding down: red 200 at alpha 128 becomes 200 * 128
            // / 255 = 100.
            uint32_t a = v >> 24;
            uint32_t r = ((v >> 16) & 0xFF) * a / 255, g = ((v >> 8) & 0xFF) * a / 255,
                     b = (v & 0xFF) * a / 255;
            v = (a << 24) | (r << 16) | (g << 8) | b;
        }
        img.px[i] = v;
    }
    return img;
}

Image MaskImage(const Icon& ic) {
    Image img;
    img.w = ic.w, img.h = ic.h;
    img.px.resize(ic.mask.size());
    // White where the mask is set, black elsewhere: ANDed onto the target, white keeps a pixel and
    // black clears it for the colour image.
    for (size_t i = 0; i < ic.mask.size(); ++i)
        img.px[i] = ic.mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
    return img;
}

} // namespace
} // namespace qx::gdi

namespace qx::gdi {

HICON CreateIconFromArgb(int w, int h, const uint32_t* pixels) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || !pixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QX_GDI_LOCK();
    auto ic = std::make_shared<Icon>();
    ic->w = w, ic->h = h, ic->alpha = true;
    ic->hotX = w / 2, ic->hotY = h / 2;
    // Pixels are read row by row without padding, so the caller must supply w * h of them; the
    // 4096 limit caps that at 16,777,216.
    ic->color.assign(pixels, pixels + (size_t)w * h);
    ic->mask.resize(ic->color.size());
    // The mask follows from alpha: 127 counts as transparent, 128 as opaque.
    for (size_t i = 0; i < ic->color.size(); ++i)
        ic->mask[i] = (ic->color[i] >> 24) < 128;
    return AddIcon(ic);
}

} // namespace qx::gdi

extern "C" {

HICON WINAPI CreateIconIndirect(PICONINFO info) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    if (!info || !info->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto mask = Get<Bitmap>((HGDIOBJ)info->hbmMask);
    if (!mask) return nullptr;
    std::shared_ptr<Bitmap> color;
    if (info->hbmColor && !(color = Get<Bitmap>((HGDIOBJ)info->hbmColor))) return nullptr;
    mask->Import();
    auto ic = std::make_shared<Icon>();
    ic->isIcon = info->fIcon;
    if (color) {
        color->Import();
        ic->w = color->w, ic->h = color->h;
    } else {
        // A monochrome icon: the AND mask above the XOR image.
        ic->w = mask->w, ic->h = mask->h / 2;
    }
    // A monochrome mask one row high gives a height of 1 / 2 = 0 and is refused here.
    if (ic->w <= 0 || ic->h <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ic->hotX = info->fIcon ? ic->w / 2 : (int)info->xHotspot;
    ic->hotY = info->fIcon ? ic->h / 2 : (int)info->yHotspot;
    size_t n = (size_t)ic->w * ic->h;
    ic->color.resize(n);
    ic->mask.resize(n);
    // One nonzero alpha byte in a 32-bit DIB marks the whole icon as alpha. If all are zero the
    // byte carries no transparency, and the pixels are made opaque below.
    bool anyAlpha = false;
    if (color && color->dib && color->bpp == 32)
        for (size_t i = 0; i < n && !anyAlpha; ++i)
            anyAlpha = (color->px[i] >> 24) != 0;
    ic->alpha = anyAlpha;
    for (int y = 0; y < ic->h; ++y)
        for (int x = 0; x < ic->w; ++x) {
            size_t i = (size_t)y * ic->w + x;
            // Pixels beyond a mask smaller than the colour bitmap count as transparent.
            bool m =
                (x < mask->w && y < mask->h) ? (mask->px[(size_t)y * mask->w + x] & 0xFFFFFF) != 0 : true;
            uint32_t c;
            if (color) {
                c = color->px[i];
                if (!anyAlpha) c |= 0xFF000000u;
            } else {
                // The XOR half starts ic->h rows down: in a 32x64 mask, icon row 5 reads mask row
                // 37.
                int yy = y + ic->h;
                c = (yy < mask->h && (mask->px[(size_t)yy * mask->w + x] & 0xFFFFFF)) ? 0xFFFFFFFFu
                                                                                      : 0xFF000000u;
            }
            ic->color[i] = c;
            ic->mask[i] = anyAlpha ? (c >> 24) < 128 : m;
        }
    return AddIcon(ic);
}

HICON WINAPI CopyIcon(HICON icon) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto ic = Get<Icon>((HGDIOBJ)icon);
    if (!ic) return nullptr;
    auto copy = std::make_shared<Icon>(*ic);
    // The copied bookkeeping belongs to the source object; the new icon starts unselected and
    // deletable.
    copy->selected = 0, copy->stock = false, copy->deletePending = false;
    return AddIcon(copy);
}

BOOL WINAPI DestroyIcon(HICON icon) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto ic = Get<Icon>((HGDIOBJ)icon);
    if (!ic) return FALSE;
    Unregister((HGDIOBJ)icon);
    return TRUE;
}

BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto ic = Get<Icon>((HGDIOBJ)icon);
    if (!ic) return FALSE;
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto mask = NewBitmap(ic->w, ic->h, true, 1);
    for (size_t i = 0; i < ic->mask.size(); ++i)
        mask->px[i] = ic->mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = ic->w;
    // Negative height makes the DIB top-down, matching the icon's row order for the single memcpy
    // below.
    bi.bmiHeader.biHeight = -ic->h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    auto color = NewDibSection(&bi, DIB_RGB_COLORS, nullptr);
    if (!color) return FALSE;
    std::memcpy(color->px, ic->color.data(), ic->color.size() * 4);
    info->fIcon = ic->isIcon;
    info->xHotspot = (DWORD)ic->hotX;
    info->yHotspot = (DWORD)ic->hotY;
    // Both bitmaps exist before either is registered, so a failure above leaves no stray handle.
    // The caller owns the two handles and frees them with DeleteObject.
    info->hbmMask = AddBitmap(mask);
    info->hbmColor = AddBitmap(color);
    return TRUE;
}

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::Icon, hdc, {POINT{x, y}, POINT{cx, cy}});
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto ic = Get<Icon>((HGDIOBJ)icon);
    if (!dc || !ic) return FALSE;
    if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : ic->w;
    if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : ic->h;
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // DI_NORMAL is DI_MASK and DI_IMAGE together, so flags naming neither draw both.
    if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
    RECT d = ToDeviceRect(dc->st, RECT{x, y, x + cx, y + cy});
    RECT src{0, 0, ic->w, ic->h};
    BlitSource bs;
    bs.src = src;
    if (ic->alpha && (flags & DI_IMAGE)) {
        // AC_SRC_ALPHA expects premultiplied colour. The image is a local that bs points to, so it
        // must live until Blit returns.
        Image img = ColorImage(*ic, true);
        bs.img = &img;
        bs.alphaBlend = true;
        bs.blend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        return Blit(*dc, d, &bs, SRCCOPY, 0);
    }
    // The AND pass must come first: it blackens the opaque area, so the XOR pass leaves the exact
    // icon colour there. Where the mask is set, black colour leaves the target alone and white
    // inverts it. A single pass is a plain copy.
    if (flags & DI_MASK) {
        Image m = MaskImage(*ic);
        bs.img = &m;
        Blit(*dc, d, &bs, (flags & DI_IMAGE) ? SRCAND : SRCCOPY, 0);
    }
    if (flags & DI_IMAGE) {
        Image img = ColorImage(*ic, false);
        bs.img = &img;
        Blit(*dc, d, &bs, (flags & DI_MASK) ? SRCINVERT : SRCCOPY, 0);
    }
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

} // extern "C"
