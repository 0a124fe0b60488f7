// A window that paints a graph control, for the engine's tests: headless,
// in a time zone with daylight saving; a snapshot of its pixels; series and
// signals made from tables of (x, value) points.
#pragma once

#include "graphctrl.h"

#include "gdi/gdi_qx.h"
#include "testkit/drawrecorder.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"

#include <afxext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace graphtest {

namespace tk = qx::testkit;

inline const bool kLocalZone = [] {
    setenv("TZ", "Europe/Paris", 1);
    setenv("QX_DISPLAY", "headless", 1);
    tzset();
    return true;
}();

class GraphHostWnd : public CWnd {
public:
    CGraphCtrl* ctrl = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return 1;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        if (ctrl) ctrl->Draw(&dc);
        return 0;
    }
};

// The rendered pixels of a window at one moment, its painting done first.
class Pixels : public tk::PixelImage {
public:
    explicit Pixels(HWND hwnd) : PixelImage(Painted(hwnd)) {}
    // Pixels of colour c in the rectangle [x0, x1) × [y0, y1).
    int Count(int x0, int y0, int x1, int y1, COLORREF c) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y) == c;
        return n;
    }

private:
    static HWND Painted(HWND hwnd) {
        ::UpdateWindow(hwnd);
        return hwnd;
    }
};

// One A4 page of the control on the PDF printer at path, as the graph
// window prints it; the page's drawing calls are appended to calls.
inline void PrintPageToPdf(CGraphCtrl& ctrl, const std::string& path, std::vector<tk::DrawCall>& calls) {
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = u"Trace7";
    ASSERT_GT(::StartDocW(hdc, &doc), 0);
    ::StartPage(hdc);
    CDC dc;
    dc.Attach(hdc);
    CPrintInfo info;
    info.m_nCurPage = 1;
    ctrl.SetPrintArea(-720, -15120, 720, 10800);
    const DWORD objects = tk::GdiObjectCount();
    {
        tk::DrawRecorder rec;
        ctrl.PrintPage(&dc, &info);
        rec.Stop();
        // Only the page's calls: a message box paints on this thread too.
        for (const auto& c : rec.Calls())
            if (c.dc == hdc) calls.push_back(c);
    }
    EXPECT_EQ(tk::GdiObjectCount(), objects);
    dc.Detach();
    ::EndPage(hdc);
    ::EndDoc(hdc);
    ::DeleteDC(hdc);
}

// The text of a PDF file as pdftotext lays it out.
inline std::string PdfText(const std::string& path) {
    std::string out;
    tk::RunProgram({"pdftotext", "-layout", path, "-"}, out);
    return out;
}

// A control in a host window of W × H pixels with the graph window's
// configuration: no label angle, "Time" and "Errors", grid lines.
// A window's rendered pixels, row by row.
inline std::vector<uint32_t> Snapshot(HWND hwnd) {
    Pixels px(hwnd);
    std::vector<uint32_t> out;
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x)
            out.push_back(px.At(x, y));
    return out;
}

// Paints the control as it is (summed, from what it keeps), then every bar
// literally: the summed picture, and how many pixels the two differ in.
inline size_t DifferingFromLiteral(CGraphCtrl& ctrl, HWND hwnd, const std::function<void()>& repaint,
                            std::vector<uint32_t>* summed) {
    repaint();
    *summed = Snapshot(hwnd);
    ctrl.m_bLiteralBars = true;
    repaint();
    const auto literal = Snapshot(hwnd);
    ctrl.m_bLiteralBars = false;
    if (literal.size() != summed->size()) return SIZE_MAX;
    size_t differing = 0;
    for (size_t i = 0; i < literal.size(); ++i)
        differing += literal[i] != (*summed)[i];
    return differing;
}

class GraphTest : public ::testing::Test {
protected:
    void Host(int W, int H) {
        host.ctrl = &ctrl;
        ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, W, H, nullptr, nullptr));
        tk::Pump();
    }
    void SetUp() override {
        ctrl.SetTickLabelAngle(0);
        ctrl.SetXAxisTitle(u"Time");
        ctrl.SetYAxisTitle(u"Errors");
        ctrl.SetGridLines(TRUE);
    }
    void TearDown() override {
        if (host.m_hWnd) host.DestroyWindow();
    }
    void Repaint() {
        host.Invalidate();
        ::UpdateWindow(host.m_hWnd);
    }

    // A series from (x, value) points one second per unit of x after t0.
    static CGraphSeries* MakeSeries(int kind, int minimum, int maximum, int threshold,
                                    std::initializer_list<std::pair<int, int64_t>> points, __time64_t t0) {
        auto* s = new CGraphSeries;
        s->m_nBarKind = kind;
        s->SetScale(minimum, maximum, 5);
        s->m_nThreshold = threshold;
        s->m_strTitle = u"Series";
        s->m_strYTitle = u"Errors";
        int record = 0;
        for (auto [x, v] : points) {
            const __time64_t t = t0 + x;
            s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x,
                        record++);
        }
        return s;
    }
    static CGraphSignal* MakeSignal(int kind, COLORREF colour,
                                    std::initializer_list<std::pair<int, int>> points, __time64_t t0) {
        auto* g = new CGraphSignal;
        g->m_nBarKind = kind;
        g->m_crColor = colour;
        g->SetName(u"LOS");
        for (auto [x, state] : points) {
            const __time64_t t = t0 + x;
            g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), state, x);
        }
        return g;
    }

    GraphHostWnd host;
    CGraphCtrl ctrl;
};

} // namespace graphtest
