// Block transfers: PatBlt, BitBlt, StretchBlt, MaskBlt, TransparentBlt,
// AlphaBlend and the DIB-to-device calls. Sources are copied first, so a
// blit within one bitmap works; monochrome and colour convert as GDI does:
// to monochrome, the source's background colour becomes white and all else
// black; from monochrome, white becomes the destination's background colour
// and black its text colour.
#include "gdi/gdi_recorder.h"

namespace qx::gdi {

// The exported calls turn logical coordinates into device rectangles, gather any source pixels
// into an Image and describe the operation in a BlitSource. Blit then computes the destination
// pixel by pixel, except that printer contexts branch off to BlitVector, and operations with
// neither source nor mask go to PatDeviceRegion. DoBlit serves the calls between device contexts,
// with ReadDevice supplying the part of the source that lies on its canvas; the two DIB calls
// decode through DibImage and call Blit themselves. Mirroring travels as a source rectangle with
// swapped edges, because destination rectangles are kept in order. An Image's ox and oy let
// lookups use device or whole-DIB coordinates.
bool ReadDevice(DC& dc, const RECT& rc, Image& out) {
    Canvas c;
    if (!BeginCanvas(dc, c)) return false;
    RECT r{rc.left + c.org.x, rc.top + c.org.y, rc.right + c.org.x, rc.bottom + c.org.y};
    r = Intersect(r, RECT{0, 0, c.w, c.h});
    out.w = r.right - r.left;
    out.h = r.bottom - r.top;
    out.ox = r.left - c.org.x;
    out.oy = r.top - c.org.y;
    out.mono = c.mono;
    out.hasAlpha = dc.type == DcType::Memory && dc.st.bitmap->dib && dc.st.bitmap->bpp == 32;
    out.px.resize((size_t)std::max(0, out.w) * std::max(0, out.h));
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.px[(size_t)y * out.w + x] = c.At(r.left + x, r.top + y);
    return true;
}

namespace {

// Samples at pixel centres. Shrinking 4 source pixels to 2 reads start + 1 and start + 3. A
// negative srcLen mirrors: start 10, srcLen -4, dstLen 4 reads 9, 8, 7, 6, so start may be the
// exclusive right edge. That needs floor, as a plain cast would round -0.5 to 0 and read pixel 10.
// dstLen must not be zero.
inline int MapCoord(int start, int srcLen, int i, int dstLen) {
    return start + (int)std::floor((i + 0.5) * srcLen / dstLen);
}

// Mixes one source pixel over one destination pixel and returns it with alpha 255. Adding 127
// before dividing by 255 rounds to nearest.
uint32_t Blend(uint32_t s, uint32_t d, const BLENDFUNCTION& bf, bool srcAlpha) {
    uint32_t ca = bf.SourceConstantAlpha;
    uint32_t out = 0xFF000000u;
    // Source colours count as already multiplied by their alpha, so only the constant alpha scales
    // them. With alpha 128, constant 255, source 100 and destination 200, the result is 100 + 200
    // * 127 / 255, about 200.
    if (srcAlpha && (bf.AlphaFormat & AC_SRC_ALPHA)) {
        uint32_t sa = ((s >> 24) * ca + 127) / 255;
        for (int sh = 0; sh < 24; sh += 8) {
            uint32_t sc = (((s >> sh) & 0xFF) * ca + 127) / 255, dc = (d >> sh) & 0xFF;
            // The clamp matters when a colour exceeds its own alpha: the sum could then pass 255
            // and spill into the next channel.
            out |= std::min<uint32_t>(255, sc + (dc * (255 - sa) + 127) / 255) << sh;
        }
    } else {
        // Without per-pixel alpha the constant alone weighs the two: 128 with source 255 over
        // destination 0 gives 128.
        for (int sh = 0; sh < 24; sh += 8) {
            uint32_t sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
            out |= ((sc * ca + dc * (255 - ca) + 127) / 255) << sh;
        }
    }
    return out;
}

// Printers have no destination to read back: source-only operations are
// drawn as an image in which the pixels that leave the destination as it is
// (white under AND, black under OR and XOR) are transparent.
bool BlitVector(DC& dest, const RECT& dst, const BlitSource* s, DWORD rop, DWORD backRop) {
    if (!s || !s->img) return PatDeviceRegion(dest, Region(dst), dest.st.brush.get(), rop);
    const Image& img = *s->img;
    int sw = s->src.right - s->src.left, sh = s->src.bottom - s->src.top;
    int aw = std::abs(sw), ah = std::abs(sh);
    // An empty source has nothing to draw and counts as success; it would also make the scale
    // factors below divide by zero.
    if (!aw || !ah) return true;
    // The surface is filled in unmirrored order from the lower edges; mirroring is left to the
    // cairo transform.
    int x0 = std::min(s->src.left, s->src.right), y0 = std::min(s->src.top, s->src.bottom);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, aw, ah);
    uint32_t* d = (uint32_t*)cairo_image_surface_get_data(surf);
    // Cairo gives the stride in bytes and may pad rows, so it is turned into pixels rather than
    // assumed to equal aw.
    int stride = cairo_image_surface_get_stride(surf) / 4;
    uint32_t text = ToPixel(ResolveColor(dest, dest.st.text)), bk = ToPixel(ResolveColor(dest, dest.st.bk));
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x) {
            uint32_t& out = d[y * stride + x];
            // Zero is fully transparent, so each pixel skipped by a continue below leaves the page
            // as it is.
            out = 0;
            int sx = x0 + x, sy = y0 + y;
            if (!img.Has(sx, sy)) continue;
            uint32_t v = img.At(sx, sy);
            // The key is compared before monochrome conversion and without the top byte, so alpha
            // never affects the match.
            if (s->useKey && (v & 0xFFFFFF) == (s->transparent & 0xFFFFFF)) continue;
            if (img.mono) v = (v & 0xFFFFFF) ? bk : text;
            // Bits 16 to 23 of a raster operation hold its code: SRCCOPY, 0x00CC0020, gives 0xCC.
            uint32_t code = (rop >> 16) & 0xFF;
            if (s->mask) {
                int mx = s->maskX + (sx - x0), my = s->maskY + (sy - y0);
                // A white mask pixel, or a position outside the mask, selects the foreground
                // operation; black selects backRop.
                bool fore = !s->mask->Has(mx, my) || (s->mask->At(mx, my) & 0xFFFFFF);
                code = ((fore ? rop : backRop) >> 16) & 0xFF;
            }
            if (s->alphaBlend) {
                uint32_t ca = s->blend.SourceConstantAlpha;
                // ARGB32 surfaces hold premultiplied colour. Pixels with their own alpha are taken
                // as premultiplied already, the others as opaque, so scaling all four channels by
                // the constant alpha keeps the result premultiplied: alpha 128 with constant 128
                // becomes 64.
                bool pa = img.hasAlpha && (s->blend.AlphaFormat & AC_SRC_ALPHA);
                uint32_t a = pa ? (v >> 24) : 255;
                uint32_t r = pa ? ((v >> 16) & 0xFF) : ((v >> 16) & 0xFF) * a / 255;
                uint32_t g = pa ? ((v >> 8) & 0xFF) : ((v >> 8) & 0xFF) * a / 255;
                uint32_t b = pa ? (v & 0xFF) : (v & 0xFF) * a / 255;
                out =
                    ((a * ca / 255) << 24) | ((r * ca / 255) << 16) | ((g * ca / 255) << 8) | (b * ca / 255);
                continue;
            }
            v |= 0xFF000000u;
            switch (code) {
            case 0x33:
                // Inverting v also clears its alpha, which has to be set again or the pixel would
                // vanish.
                out = ~v | 0xFF000000u;
                break; // NOTSRCCOPY
            case 0x88:
                out = (v & 0xFFFFFF) == 0xFFFFFF ? 0 : v;
                break; // SRCAND
            case 0xEE:
            case 0x66:
                out = (v & 0xFFFFFF) == 0 ? 0 : v;
                break; // SRCPAINT, SRCINVERT
            case 0xAA:
                out = 0;
                break; // destination unchanged
            default:
                out = v;
                break;
            }
        }
    // Cairo must be told that the pixels were written directly, before the surface is used as a
    // source.
    cairo_surface_mark_dirty(surf);
    cairo_t* cr = VectorContext(dest);
    if (cr) {
        int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
        // A mirrored axis starts at the far edge and scales backwards. For a destination from 100
        // to 200 and sw = -50, the origin is 200 and the scale -2, so source column 0 covers 200
        // to 198 and column 49 covers 102 to 100.
        cairo_translate(cr, sw < 0 ? dst.right : dst.left, sh < 0 ? dst.bottom : dst.top);
        cairo_scale(cr, (sw < 0 ? -1.0 : 1.0) * dw / aw, (sh < 0 ? -1.0 : 1.0) * dh / ah);
        cairo_set_source_surface(cr, surf, 0, 0);
        // Nearest sampling keeps hard pixel edges, so transparent and opaque pixels are not
        // blended when scaled.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, 0, 0, aw, ah);
        cairo_fill(cr);
        // Needs a matching cairo_save, which must come from VectorContext as none is made here.
        cairo_restore(cr);
    }
    cairo_surface_destroy(surf);
    return true;
}

} // namespace

// Combines source, brush and destination within dst, given in device coordinates with ordered
// edges. s may be null, or carry a mask without an image. An empty or fully clipped destination is
// a success.
bool Blit(DC& dest, RECT dst, const BlitSource* s, DWORD rop, DWORD backRop) {
    if (EmptyRect(dst)) return true;
    if (dest.type == DcType::Printer) return BlitVector(dest, dst, s, rop, backRop);
    // The source is read if either operation can need it, since the mask chooses between them
    // pixel by pixel.
    bool usesS = s && s->img && (RopUsesSource(rop) || (s->mask && RopUsesSource(backRop)) || s->alphaBlend);
    bool usesP = RopUsesPattern(rop) || (s && s->mask && RopUsesPattern(backRop));
    Canvas c;
    if (!BeginCanvas(dest, c)) return true;
    // Shifts device coordinates to canvas coordinates; the source and mask keep their own.
    RECT D{dst.left + c.org.x, dst.top + c.org.y, dst.right + c.org.x, dst.bottom + c.org.y};
    Region clip = CanvasClip(dest, c);
    RECT box = Intersect(D, clip.Box());
    if (EmptyRect(box)) return true;
    BrushPaint bp = MakeBrushPaint(dest, *dest.st.brush, &c);
    if (usesP && dest.st.brush->style == BS_NULL) usesP = false;
    uint32_t text = ToPixel(ResolveColor(dest, dest.st.text)), bk = ToPixel(ResolveColor(dest, dest.st.bk));
    if (c.mono) text = MonoPixel(text), bk = MonoPixel(bk);
    uint32_t srcBk = s ? ToPixel(s->srcBk) & 0xFFFFFF : 0;
    int dw = D.right - D.left, dh = D.bottom - D.top;
    // These lengths are signed: a negative one makes MapCoord walk the source backwards.
    int sw = s ? s->src.right - s->src.left : 0, sh = s ? s->src.bottom - s->src.top : 0;
    for (const RECT& cr : clip.Rects()) {
        RECT r = Intersect(cr, box);
        if (EmptyRect(r)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            // Offsets count from the unclipped edge D, not from box, so clipping hides pixels
            // without shifting or rescaling the rest of the picture.
            int j = y - D.top;
            int sy = usesS ? MapCoord(s->src.top, sh, j, dh) : 0;
            uint32_t* row = &c.At(0, y);
            for (int x = r.left; x < r.right; ++x) {
                int i = x - D.left;
                uint32_t S = 0, P = 0;
                DWORD op = rop;
                if (s && s->mask) {
                    // The mask is stepped one to one with destination pixels and is not stretched
                    // along with the source.
                    int mx = s->maskX + i, my = s->maskY + j;
                    bool fore = !s->mask->Has(mx, my) || (s->mask->At(mx, my) & 0xFFFFFF);
                    op = fore ? rop : backRop;
                }
                if (usesS) {
                    int sx = MapCoord(s->src.left, sw, i, dw);
                    // Destination pixels that map outside the available source keep their old
                    // value.
                    if (!s->img->Has(sx, sy)) continue;
                    S = s->img->At(sx, sy);
                    if (s->useKey && (S & 0xFFFFFF) == (s->transparent & 0xFFFFFF)) continue;
                    if (s->alphaBlend) {
                        // Blending replaces the raster operation altogether, so the loop moves on
                        // without reaching Rop3.
                        row[x] = Blend(S, row[x], s->blend, s->img->hasAlpha);
                        if (c.mono) row[x] = MonoPixel(row[x]);
                        continue;
                    }
                    // Compares with the source context's background, not the destination's. When
                    // both sides are monochrome or both are colour, S passes through unchanged.
                    if (c.mono && !s->img->mono)
                        S = (S & 0xFFFFFF) == srcBk ? 0xFFFFFFFFu : 0xFF000000u;
                    else if (!c.mono && s->img->mono)
                        S = (S & 0xFFFFFF) ? bk : text;
                }
                // When the brush yields no pixel here, the destination stays as it is.
                if (usesP && RopUsesPattern(op) && !bp.At(x, y, P)) continue;
                row[x] = Rop3(op, P, S, row[x]);
            }
        }
    }
    EndCanvas(dest, c, box);
    return true;
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

// Device rectangles of a logical destination and source; mirrored source
// rectangles when the two run in opposite directions.
bool Rects(DC& dest, int x, int y, int w, int h, DC* src, int xs, int ys, int ws, int hs, RECT& d, RECT& s) {
    // Maps both corners rather than the size, so a mapping that reverses an axis shows up as b
    // before a. Adding in double avoids integer overflow.
    PointF a = ToDevice(dest.st, x, y), b = ToDevice(dest.st, (double)x + w, (double)y + h);
    d = Norm(RECT{Round(a.x), Round(a.y), Round(b.x), Round(b.y)});
    bool flipDX = b.x < a.x, flipDY = b.y < a.y;
    // Without a source, s is left untouched, so callers must initialise or ignore it.
    if (!src) return true;
    PointF c = ToDevice(src->st, xs, ys), e = ToDevice(src->st, (double)xs + ws, (double)ys + hs);
    RECT n = Norm(RECT{Round(c.x), Round(c.y), Round(e.x), Round(e.y)});
    bool flipSX = e.x < c.x, flipSY = e.y < c.y;
    s = n;
    // Two reversals cancel: negative widths on both sides copy straight, while one alone swaps the
    // edges and mirrors.
    if (flipDX != flipSX) std::swap(s.left, s.right);
    if (flipDY != flipSY) std::swap(s.top, s.bottom);
    return true;
}

BOOL DoBlit(HDC hdest, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop,
            const Image* mask, int xm, int ym, DWORD backRop, bool key, UINT keyColor,
            const BLENDFUNCTION* blend) {
    QX_GDI_LOCK();
    auto dest = GetDC_(hdest);
    if (!dest) return FALSE;
    // A null or invalid hsrc matters only when an operation, the key or blending needs source
    // pixels.
    bool needSrc = RopUsesSource(rop) || (mask && RopUsesSource(backRop)) || blend || key;
    std::shared_ptr<DC> src;
    if (needSrc) {
        src = GetDC_(hsrc);
        if (!src) return FALSE;
    }
    RECT d, s{};
    Rects(*dest, x, y, w, h, src.get(), xs, ys, ws, hs, d, s);
    if (!needSrc) {
        if (!mask) return PatDeviceRegion(*dest, Region(d), dest->st.brush.get(), rop);
        // No image is set, so Blit uses just the mask, the brush and the destination.
        BlitSource bs;
        bs.mask = mask, bs.maskX = xm, bs.maskY = ym;
        return Blit(*dest, d, &bs, rop, backRop);
    }
    Image img;
    // ReadDevice needs ordered edges, hence Norm; bs.src below keeps the swapped ones so that the
    // mirroring survives. The copy must be complete before Blit starts writing.
    if (!ReadDevice(*src, Norm(s), img)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BlitSource bs;
    bs.img = &img;
    bs.src = s;
    bs.srcBk = ResolveColor(*src, src->st.bk);
    bs.mask = mask, bs.maskX = xm, bs.maskY = ym;
    bs.useKey = key;
    bs.transparent = ToPixel(keyColor & 0xFFFFFF);
    if (blend) bs.alphaBlend = true, bs.blend = *blend;
    return Blit(*dest, d, &bs, rop, backRop);
}

// The pixels of a DIB given with the DIB-to-device calls, top-down; rows
// outside the given scan lines are left out.
bool DibImage(const void* bits, const BITMAPINFO* info, UINT usage, const DC* dc, UINT start, UINT lines,
              Image& img, DibFormat& f) {
    if (!bits || !ParseDibFormat(info, usage, dc, f)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // This check must precede the subtraction below, which would otherwise wrap around as
    // unsigned.
    if (start >= (UINT)f.h) return false;
    lines = std::min<UINT>(lines, (UINT)f.h - start);
    // Scan lines [start, start + lines) as top-down rows.
    int top = f.topDown ? (int)start : f.h - (int)(start + lines);
    img.w = f.w;
    img.h = (int)lines;
    img.ox = 0;
    // Keeps rows in whole-DIB coordinates, so callers can give source rectangles without regard to
    // start.
    img.oy = top;
    img.hasAlpha = f.bpp == 32;
    img.px.resize((size_t)img.w * img.h);
    for (UINT i = 0; i < lines; ++i) {
        const uint8_t* row = (const uint8_t*)bits + (size_t)i * f.stride;
        int scan = (int)(start + i);
        // For a bottom-up DIB of height 10 with start 2 and 3 lines, top is 5, and scans 2, 3 and
        // 4 land in image rows 2, 1 and 0.
        int r = (f.topDown ? scan : f.h - 1 - scan) - top;
        for (int x = 0; x < f.w; ++x)
            img.px[(size_t)r * img.w + x] = DecodeDibPixel(f, row, x);
    }
    return true;
}

} // namespace
} // namespace qx::gdi

extern "C" {

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::PatBlt, hdc, {POINT{x, y}, POINT{w, h}});
    // rec.Call() can be null, so the operation is noted only when there is a call to fill in.
    if (rec.Call()) rec.Call()->flags = rop;
    return DoBlit(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, nullptr, 0, 0, 0, false, 0, nullptr);
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::BitBlt, dest, {POINT{x, y}, POINT{w, h}, POINT{xs, ys}});
    if (rec.Call()) rec.Call()->flags = rop;
    // Both sides get the same logical size, but each context maps it on its own, so differing
    // mappings still stretch the picture.
    return DoBlit(dest, x, y, w, h, src, xs, ys, w, h, rop, nullptr, 0, 0, 0, false, 0, nullptr);
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                       DWORD rop) {
    using namespace qx::gdi;
    RecordScope rec(DrawOp::StretchBlt, dest, {POINT{x, y}, POINT{w, h}, POINT{xs, ys}, POINT{ws, hs}});
    if (rec.Call()) rec.Call()->flags = rop;
    return DoBlit(dest, x, y, w, h, src, xs, ys, ws, hs, rop, nullptr, 0, 0, 0, false, 0, nullptr);
}

BOOL WINAPI MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm,
                    int ym, DWORD rop4) {
    using namespace qx::gdi;
    // The top byte holds the background operation and is moved down to where a normal code sits:
    // 0xAACC0020 gives fore 0x00CC0020 and back 0x00AA0000.
    DWORD fore = rop4 & 0x00FFFFFFu, back = (rop4 >> 8) & 0x00FF0000u;
    if (!mask) return BitBlt(dest, x, y, w, h, src, xs, ys, fore);
    Image m;
    {
        // The lock covers only the copying of the mask; DoBlit takes it again and works from m, so
        // the bitmap itself is no longer needed.
        QX_GDI_LOCK();
        auto b = Get<Bitmap>((HGDIOBJ)mask);
        if (!b) return FALSE;
        if (!b->mono) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        m.w = b->w, m.h = b->h, m.mono = true;
        m.px.assign(b->px, b->px + (size_t)b->w * b->h);
    }
    return DoBlit(dest, x, y, w, h, src, xs, ys, w, h, fore, &m, xm, ym, back, false, 0, nullptr);
}

BOOL WINAPI TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                           UINT transparent) {
    using namespace qx::gdi;
    if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The key does the work here: SRCCOPY writes whatever pixels do not match it.
    return DoBlit(dest, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY, nullptr, 0, 0, 0, true, transparent,
                  nullptr);
}

BOOL WINAPI AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                       BLENDFUNCTION blend) {
    using namespace qx::gdi;
    // Unlike TransparentBlt, this lets zero sizes through; only negative ones are refused.
    if (w < 0 || h < 0 || ws < 0 || hs < 0 || blend.BlendOp != AC_SRC_OVER) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return DoBlit(dest, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY, nullptr, 0, 0, 0, false, 0, &blend);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    // The sizes are cast to int below, where larger values would turn negative.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Image img;
    DibFormat f;
    if (!DibImage(bits, info, usage, dc.get(), start, lines, img, f)) return 0;
    // ySrc counts from the bottom of a bottom-up DIB.
    int top = f.topDown ? ySrc : f.h - ySrc - (int)h;
    // Only the origin goes through the mapping. Width and height are device pixels and equal the
    // source size, so nothing is scaled.
    POINT p = ToDeviceI(dc->st, xDest, yDest);
    BlitSource bs;
    bs.img = &img;
    bs.src = RECT{xSrc, top, xSrc + (int)w, top + (int)h};
    Blit(*dc, RECT{p.x, p.y, p.x + (int)w, p.y + (int)h}, &bs, SRCCOPY, 0);
    // Returns the number of scan lines decoded, after limiting to the DIB's height, however many
    // of them were visible.
    return img.h;
}

int WINAPI StretchDIBits(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                         const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    RECT d, unused;
    Rects(*dc, xd, yd, wd, hd, nullptr, 0, 0, 0, 0, d, unused);
    // No source is needed, so bits and info are not looked at.
    if (!RopUsesSource(rop))
        return PatDeviceRegion(*dc, Region(d), dc->st.brush.get(), rop) ? std::abs(hs) : 0;
    Image img;
    DibFormat f;
    // The huge line count asks for the whole DIB; DibImage cuts it down to the real height.
    if (!DibImage(bits, info, usage, dc.get(), 0, 0x7FFFFFFF, img, f)) return 0;
    // Source rectangle in top-down rows (ys counts from the bottom of a
    // bottom-up DIB); a negative size or a reversed destination mirrors.
    int ahs = std::abs(hs), yLow = hs < 0 ? ys + hs : ys;
    // With height 10, ys = 2 and hs = 3 in a bottom-up DIB, the top row is 10 - 2 - 3 = 5. Passing
    // ys = 5 and hs = -3 names the same rows.
    int sy0 = f.topDown ? yLow : f.h - yLow - ahs;
    RECT s{std::min(xs, xs + ws), sy0, std::max(xs, xs + ws), sy0 + ahs};
    // The corners are mapped again because Rects returned an ordered rectangle, which no longer
    // tells the direction.
    PointF a = ToDevice(dc->st, xd, yd), b = ToDevice(dc->st, (double)xd + wd, (double)yd + hd);
    if ((b.x < a.x) != (ws < 0)) std::swap(s.left, s.right);
    if ((b.y < a.y) != (hs < 0)) std::swap(s.top, s.bottom);
    BlitSource bs;
    bs.img = &img;
    bs.src = s;
    Blit(*dc, d, &bs, rop, 0);
    return std::abs(hs);
}

} // extern "C"
