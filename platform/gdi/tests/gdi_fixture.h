// A memory DC over a 32-bit top-down DIB section whose pixels tests read
// straight from the bits.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace gditest {

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;

    Canvas(int w_, int h_, COLORREF fill = RGB(255, 255, 255)) : w(w_), h(h_) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
        old = SelectObject(dc, bmp);
        Clear(fill);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    void Clear(COLORREF c) {
        for (int i = 0; i < w * h; ++i)
            bits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    COLORREF At(int x, int y) const {
        uint32_t v = bits[y * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Pixels of the rectangle that are not c.
    int CountNot(RECT r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) != c;
        return n;
    }
    // The bounding box of the pixels that are not c (empty when none).
    RECT Ink(COLORREF c = RGB(255, 255, 255)) const {
        RECT b{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) != c) {
                    b.left = std::min<LONG>(b.left, x), b.top = std::min<LONG>(b.top, y);
                    b.right = std::max<LONG>(b.right, x + 1), b.bottom = std::max<LONG>(b.bottom, y + 1);
                }
        if (b.left >= b.right) b = RECT{0, 0, 0, 0};
        return b;
    }
    // A row of the picture as characters: '#' for c, '.' otherwise.
    std::string Row(int y, int x0, int x1, COLORREF c = RGB(0, 0, 0)) const {
        std::string s;
        for (int x = x0; x < x1; ++x)
            s += At(x, y) == c ? '#' : '.';
        return s;
    }
};

// The colours the pictures are drawn and checked in.
namespace colours {
inline constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                          kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
} // namespace colours

inline std::string TempPath(const char* name) {
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/qxgdi_" + std::to_string(getpid()) + "_" + name;
}

} // namespace gditest
