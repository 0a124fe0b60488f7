// DrawState: text, an icon, a bitmap or a callback's drawing, as it is or
// in a state. A state image is drawn off screen first and reduced to the
// pixels that carry it (as a colour-to-monochrome blit does: everything but
// the white background; for text, pixels at least half covered), then:
// DSS_DISABLED paints them embossed (3-D highlight one pixel down and to the
// right, shadow on top), DSS_MONO in the caller's brush, and DSS_UNION draws
// the image and paints every other one of them in the highlight colour.
#include "gdi/gdi_internal.h"

#include <vector>

namespace {

bool IsTextImageType(UINT type) {
    return type == DST_TEXT || type == DST_PREFIXTEXT;
}

UINT TextFormat(UINT type, UINT flags) {
    UINT format = DT_SINGLELINE | DT_NOCLIP | ((flags & DSS_RIGHT) ? DT_RIGHT : DT_LEFT);
    if (type == DST_TEXT) format |= DT_NOPREFIX;
    if (flags & DSS_HIDEPREFIX) format |= DT_HIDEPREFIX;
    if (flags & DSS_PREFIXONLY) format |= DT_PREFIXONLY;
    return format;
}

int TextLength(LPARAM lData, WPARAM wData) {
    auto* text = (LPCWSTR)lData;
    if (wData) return (int)wData;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// The size the image has when the caller gives none.
SIZE NaturalSize(HDC hdc, UINT type, LPARAM lData, WPARAM wData) {
    SIZE size{0, 0};
    if (IsTextImageType(type) && lData) {
        RECT r{0, 0, 0, 0};
        DrawTextW(hdc, (LPCWSTR)lData, TextLength(lData, wData), &r, TextFormat(type, 0) | DT_CALCRECT);
        size = SIZE{r.right - r.left, r.bottom - r.top};
    } else if (type == DST_ICON && lData) {
        ICONINFO info{};
        if (GetIconInfo((HICON)lData, &info)) {
            BITMAP bm{};
            HBITMAP shape = info.hbmColor ? info.hbmColor : info.hbmMask;
            if (GetObjectW(shape, sizeof(bm), &bm))
                size = SIZE{bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    } else if (type == DST_BITMAP && lData) {
        BITMAP bm{};
        if (GetObjectW((HBITMAP)lData, sizeof(bm), &bm)) size = SIZE{bm.bmWidth, bm.bmHeight};
    }
    return size;
}

// Draws the image with its top left corner at (0, 0) of dc.
BOOL DrawImage(HDC dc, HDC fontFrom, DRAWSTATEPROC proc, UINT type, LPARAM lData, WPARAM wData, int cx,
               int cy, UINT flags) {
    switch (type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
        if (!lData) return FALSE;
        HGDIOBJ oldFont = SelectObject(dc, GetCurrentObject(fontFrom, OBJ_FONT));
        RECT r{0, 0, cx, cy};
        DrawTextW(dc, (LPCWSTR)lData, TextLength(lData, wData), &r, TextFormat(type, flags));
        SelectObject(dc, oldFont);
        return TRUE;
    }
    case DST_ICON:
        return lData && DrawIconEx(dc, 0, 0, (HICON)lData, cx, cy, 0, nullptr, DI_NORMAL);
    case DST_BITMAP: {
        if (!lData) return FALSE;
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, (HBITMAP)lData);
        BOOL ok = BitBlt(dc, 0, 0, cx, cy, src, 0, 0, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
        return ok;
    }
    default:
        return proc ? proc(dc, lData, wData, cx, cy) : FALSE;
    }
}

// The image's pixels as a region at (0, 0): see the top of the file.
HRGN InkRegion(HDC hdc, DRAWSTATEPROC proc, UINT type, LPARAM lData, WPARAM wData, int cx, int cy,
               UINT flags) {
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP bmp = CreateCompatibleBitmap(hdc, cx, cy);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT all{0, 0, cx, cy};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    DrawImage(mem, hdc, proc, type, lData, wData, cx, cy, flags);
    std::vector<uint32_t> pixels((size_t)cx * (size_t)cy);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SelectObject(mem, oldBmp);
    GetDIBits(mem, bmp, 0, (UINT)cy, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);

    const bool text = IsTextImageType(type);
    auto inked = [&](uint32_t px) {
        int b = px & 0xFF, g = (px >> 8) & 0xFF, r = (px >> 16) & 0xFF;
        return text ? r + g + b < 3 * 128 : (r != 255 || g != 255 || b != 255);
    };
    HRGN ink = CreateRectRgn(0, 0, 0, 0);
    HRGN run = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < cy; ++y) {
        const uint32_t* row = pixels.data() + (size_t)y * (size_t)cx;
        for (int x = 0; x < cx;) {
            if (!inked(row[x])) {
                ++x;
                continue;
            }
            int start = x;
            while (x < cx && inked(row[x]))
                ++x;
            SetRectRgn(run, start, y, x, y + 1);
            CombineRgn(ink, ink, run, RGN_OR);
        }
    }
    DeleteObject(run);
    return ink;
}

// Every other pixel of a region, in a checkerboard from (0, 0).
HRGN Checkerboard(HRGN of, int cx, int cy) {
    HRGN board = CreateRectRgn(0, 0, 0, 0);
    HRGN dot = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < cy; ++y)
        for (int x = y % 2; x < cx; x += 2) {
            SetRectRgn(dot, x, y, x + 1, y + 1);
            CombineRgn(board, board, dot, RGN_OR);
        }
    DeleteObject(dot);
    CombineRgn(board, board, of, RGN_AND);
    return board;
}

void PaintAt(HDC hdc, HRGN rgn, int x, int y, HBRUSH brush) {
    OffsetRgn(rgn, x, y);
    FillRgn(hdc, rgn, brush);
    OffsetRgn(rgn, -x, -y);
}

} // namespace

extern "C" BOOL WINAPI DrawStateW(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData,
                                  int x, int y, int cx, int cy, UINT flags) {
    if (!hdc) return FALSE;
    const UINT type = flags & 0x000F;
    if (type > DST_BITMAP || (type == DST_COMPLEX && !proc)) return FALSE;
    if (cx <= 0 || cy <= 0) {
        SIZE natural = NaturalSize(hdc, type, lData, wData);
        if (cx <= 0) cx = natural.cx;
        if (cy <= 0) cy = natural.cy;
    }
    if (cx <= 0 || cy <= 0) return type != DST_COMPLEX && lData != 0; // nothing to draw
    const UINT state = flags & (DSS_UNION | DSS_DISABLED | DSS_MONO);
    if (state == DSS_NORMAL || state == DSS_UNION) {
        // As it is: text transparent in the DC's colour, at (x, y).
        POINT oldOrg;
        OffsetViewportOrgEx(hdc, x, y, &oldOrg);
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        BOOL ok = DrawImage(hdc, hdc, proc, type, lData, wData, cx, cy, flags);
        SetBkMode(hdc, oldMode);
        SetViewportOrgEx(hdc, oldOrg.x, oldOrg.y, nullptr);
        if (!ok || state == DSS_NORMAL) return ok;
    }
    HRGN ink = InkRegion(hdc, proc, type, lData, wData, cx, cy, flags);
    if (state == DSS_UNION) {
        HRGN half = Checkerboard(ink, cx, cy);
        PaintAt(hdc, half, x, y, GetSysColorBrush(COLOR_HIGHLIGHT));
        DeleteObject(half);
    } else if (state & DSS_DISABLED) {
        PaintAt(hdc, ink, x + 1, y + 1, GetSysColorBrush(COLOR_3DHILIGHT));
        PaintAt(hdc, ink, x, y, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
        PaintAt(hdc, ink, x, y, hbrFore ? hbrFore : (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    DeleteObject(ink);
    return TRUE;
}
