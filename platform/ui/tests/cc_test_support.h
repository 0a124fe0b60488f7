// Shared pieces of the view control tests: pixels of a memory DC.
#pragma once

#include "ui_test_support.h"

#include "testkit/testkit.h"
#include "windows.h"

#include <vector>

namespace cctest {

// A 32-bit memory DC of w x h filled with one colour; the pixels read back.
struct PixelDC {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w = 0, h = 0;
    PixelDC(int width, int height, COLORREF fill) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = (uint32_t*)p;
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~PixelDC() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    // 0x00BBGGRR, as GetPixel reports.
    COLORREF At(int x, int y) const {
        GdiFlush();
        uint32_t p = bits[(size_t)y * (size_t)w + (size_t)x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

} // namespace cctest
