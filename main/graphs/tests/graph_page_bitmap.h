// A printed page rendered into a 600-dpi bitmap, to compare bars drawn
// different ways pixel by pixel.
#pragma once

#include "graph_test_host.h"

#include <cstdint>
#include <string>
#include <vector>

namespace graphtest {

// A page of the printer's resolution (600 dpi) drawn into a bitmap: the
// print area's top left 2500 × 1700 device pixels.
class PageBitmap {
public:
    static constexpr int kW = 2500, kH = 1700;
    // The pixels above the footer, which Print puts 3720 twips down (its
    // clock may move on between two prints).
    static constexpr size_t kAboveFooter = (size_t)kW * (size_t)((3720 - 50) * 600 / 1440 - 5);
    explicit PageBitmap(const std::string& path) {
        printer_ = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
        mem_ = ::CreateCompatibleDC(printer_);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kW;
        bi.bmiHeader.biHeight = -kH;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dib_ = ::CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = (const uint32_t*)bits;
        old_ = ::SelectObject(mem_, dib_);
    }
    ~PageBitmap() {
        ::SelectObject(mem_, old_);
        ::DeleteObject(dib_);
        ::DeleteDC(mem_);
        ::DeleteDC(printer_);
    }
    // The control's page on white; the calls drawn are kept.
    std::vector<uint32_t> Print(CGraphCtrl& ctrl, std::vector<tk::DrawCall>* calls = nullptr) {
        ::SetMapMode(mem_, MM_TEXT);
        ::PatBlt(mem_, 0, 0, kW, kH, WHITENESS);
        CDC dc;
        dc.Attach(mem_);
        CPrintInfo info;
        info.m_nCurPage = 1;
        ctrl.SetPrintArea(-720, -3720, 720, 5720);
        {
            tk::DrawRecorder rec;
            ctrl.PrintPage(&dc, &info);
            rec.Stop();
            if (calls) *calls = rec.Calls();
        }
        dc.Detach();
        ::GdiFlush();
        return std::vector<uint32_t>(bits_, bits_ + (size_t)kW * kH);
    }
    static COLORREF At(const std::vector<uint32_t>& px, int x, int y) {
        const uint32_t v = px[(size_t)y * kW + (size_t)x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    HDC printer_ = nullptr, mem_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_ = nullptr;
    const uint32_t* bits_ = nullptr;
};

} // namespace graphtest
