// The WLAN spectrum analyser page: the axes of a sweep, read-outs that
// follow clicks and Ctrl+arrows for each trace combination, the check boxes,
// the painted traces, channel marks and legend, and the CSV table.
#include "media_host.h"

#include "mediaresource.h"
#include "testkit/testkit.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include "wlan/wlanspectrumpage.h"

namespace mediatest {
namespace wlanspectrum_test {

namespace tk = qx::testkit;

constexpr short kNone = -32764;

// 2400 MHz, 330 kHz steps; current -90.0 dBm + i/10, maximum -50.0 dBm,
// minimum -100.0 dBm; no current value at point 5.
Bytes SweepBody(BYTE flags) {
    Bytes b(1544, 0);
    PutLittleD(b, 0, 2400000);
    PutLittleW(b, 5, 330);
    b[7] = flags;
    for (size_t i = 0; i < 256; ++i) {
        PutLittleW(b, 8 + 2 * i, WORD(short(-900 + int(i))));
        PutLittleW(b, 520 + 2 * i, WORD(short(-1000)));
        PutLittleW(b, 1032 + 2 * i, WORD(short(-500)));
    }
    PutLittleW(b, 8 + 10, WORD(kNone));
    // Out of the plotted range: drawn at the edges, read out as they are.
    PutLittleW(b, 8 + 2 * 20, WORD(short(-2000)));
    PutLittleW(b, 8 + 2 * 21, WORD(short(100)));
    return b;
}

class WlanSpectrum : public MediaPages {
protected:
    CWlanSpectrumAnalyse* ShowSpectrum() {
        return dynamic_cast<CWlanSpectrumAnalyse*>(SelectTab(u"WLAN spectrum analyzer"));
    }
    static CString Shown(CWlanSpectrumAnalyse* p, int id) {
        CString text;
        if (CWnd* item = p->GetDlgItem(id)) item->GetWindowText(text);
        return text;
    }
};

TEST_P(WlanSpectrum, ReadOutsFollowClicksAndCtrlArrowsForEachTraceSet) {
    struct Case {
        BYTE flags;
        const char16_t *max, *min;
        UINT cursorSeries;
    };
    for (const Case c : {Case{0, u"", u"", 1}, Case{1, u"", u"-100.0 dBm", 3}, Case{2, u"-50.0 dBm", u"", 2},
                         Case{3, u"-50.0 dBm", u"-100.0 dBm", 3}}) {
        SCOPED_TRACE(int(c.flags));
        ASSERT_NE(Open({{468, SweepBody(c.flags)}}), nullptr);
        CWlanSpectrumAnalyse* p = ShowSpectrum();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_graph.m_axisX.nMin, 2400);
        EXPECT_EQ(p->m_graph.m_axisX.nMax, 2484);
        EXPECT_EQ(p->m_graph.m_axisX.nStep, 16);
        EXPECT_EQ(p->m_graph.m_nLineCount, c.cursorSeries);
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_FREQUENCY), CString());

        p->m_graph.Invalidate();
        p->m_graph.UpdateWindow();
        ASSERT_GT(p->m_graph.m_fXStep, 0.0f);
        const int y = (p->m_rcGraph.top + p->m_rcGraph.bottom) / 2;
        // The middle of point 10, rounded: a step under two pixels would
        // otherwise truncate into point 9.
        const int x = p->m_graph.m_nPlotLeft + 11 + int(std::lround((10 + 0.5) * p->m_graph.m_fXStep));
        ASSERT_TRUE(tk::ClickAt(p->GetSafeHwnd(), x, y));
        tk::Pump();
        EXPECT_EQ(p->m_nCursor, 10u);
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_FREQUENCY), CString(u"2403.300 MHz"));
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_CUR), CString(u"-89.0 dBm"));
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_MAX), CString(c.max));
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_MIN), CString(c.min));
        // The cursor marks every trace present.
        EXPECT_EQ(p->m_graph.m_aLines[0][10].nAttribute, 3u);
        if (c.flags & 1) {
            EXPECT_EQ(p->m_graph.m_aLines[2][10].nAttribute, 3u);
        }
        if (c.flags & 2) {
            EXPECT_EQ(p->m_graph.m_aLines[1][10].nAttribute, 3u);
        }

        // One step per press, focus in the page or elsewhere in the view.
        tk::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
        p->m_wndCurCheck.SetFocus();
        ASSERT_TRUE(tk::PressKey(VK_LEFT, tk::kCtrl));
        tk::Pump();
        EXPECT_EQ(p->m_nCursor, 9u);
        view->SetFocus();
        ASSERT_TRUE(tk::PressKey(VK_LEFT, tk::kCtrl));
        tk::Pump();
        EXPECT_EQ(p->m_nCursor, 8u);
        tk::SetPreTranslate(nullptr);
        // Point 5 has no current value; points 20 and 21 lie off the plot.
        for (int i = 0; i < 3; ++i)
            p->StepCursorLeft();
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_CUR), CString(u"--- dBm"));
        EXPECT_EQ(p->m_graph.m_aLines[0][20].nValue, 0u);
        EXPECT_EQ(p->m_graph.m_aLines[0][21].nValue, 1275u);
        EXPECT_EQ(p->m_graph.m_aLines[0][5].nValue, kGraphNoValue);
        // The edges: nothing left of point 0 or right of point 255.
        for (int i = 0; i < 10; ++i)
            p->StepCursorLeft();
        EXPECT_EQ(p->m_nCursor, 0u);
        for (int i = 0; i < 300; ++i)
            p->StepCursorRight();
        EXPECT_EQ(p->m_nCursor, 255u);
        EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_FREQUENCY), CString(u"2484.150 MHz"));
    }
}

TEST_P(WlanSpectrum, ClicksLeftOfThePlotAndOtherRecordsChangeNothing) {
    ASSERT_NE(Open({{468, SweepBody(3)}}), nullptr);
    CWlanSpectrumAnalyse* p = ShowSpectrum();
    ASSERT_NE(p, nullptr);
    p->m_graph.Invalidate();
    p->m_graph.UpdateWindow();
    ASSERT_TRUE(tk::ClickAt(p->GetSafeHwnd(), p->m_graph.m_nPlotLeft + 2,
                            (p->m_rcGraph.top + p->m_rcGraph.bottom) / 2));
    tk::Pump();
    EXPECT_EQ(Shown(p, IDC_WLAN_SPECTRUM_FREQUENCY), CString());

    Bytes shortBody = SweepBody(3);
    shortBody.resize(1000);
    ASSERT_NE(Open({{468, shortBody}}), nullptr);
    p = ShowSpectrum();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_graph.m_aLines[0].GetSize(), 0);
    p->StepCursorRight();
    EXPECT_EQ(p->m_nCursor, 0u);
    EXPECT_EQ(Csv(u"WLAN spectrum analyzer"), u"WLAN spectrum analyzer;\n");
}

TEST_P(WlanSpectrum, PaintedTracesChannelsLegendAndCheckBoxes) {
    ASSERT_NE(Open({{468, SweepBody(3)}}), nullptr);
    CWlanSpectrumAnalyse* p = ShowSpectrum();
    ASSERT_NE(p, nullptr);
    for (CButton* box : {&p->m_wndCurCheck, &p->m_wndMaxCheck, &p->m_wndMinCheck, &p->m_wndChannelCheck})
        EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    // The page rendered to a PNG, read back through Cairo.
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    auto render = [&](const char* name) {
        const std::filesystem::path png = tmp / name;
        ASSERT_TRUE(tk::RenderToPng(p->GetSafeHwnd(), png.string()));
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.string().c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        width = cairo_image_surface_get_width(image);
        height = cairo_image_surface_get_height(image);
        const int stride = cairo_image_surface_get_stride(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        pixels.assign(size_t(width) * size_t(height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* px = data + y * stride + 4 * x;
                pixels[size_t(y) * width + x] = RGB(px[2], px[1], px[0]);
            }
        cairo_surface_destroy(image);
    };
    // Whether any pixel of the rectangle (page client coordinates) has the colour.
    auto any = [&](const RECT& r, COLORREF colour) {
        for (int y = std::max<int>(r.top, 0); y < r.bottom && y < height; ++y)
            for (int x = std::max<int>(r.left, 0); x < r.right && x < width; ++x)
                if (pixels[size_t(y) * width + x] == colour) return true;
        return false;
    };
    // The whole page in view, as on a screen large enough for it.
    p->SetWindowPos(nullptr, 0, 0, 1000, 800, SWP_NOMOVE | SWP_NOZORDER);
    tk::Pump();
    render("spectrum.png");
    // The legend marks left of their labels.
    auto markArea = [](const RECT& label) {
        return RECT{label.left - 32, label.top, label.left - 8, label.bottom};
    };
    EXPECT_TRUE(any(markArea(p->m_rcCurLabel), RGB(150, 150, 255)));
    EXPECT_TRUE(any(markArea(p->m_rcMaxLabel), RGB(10, 10, 130)));
    EXPECT_TRUE(any(markArea(p->m_rcMinLabel), RGB(201, 0, 49)));
    EXPECT_TRUE(any(markArea(p->m_rcChannelLabel), RGB(255, 255, 210)));
    // The maximum trace (-50.0 dBm) and the channel bands in the graph.
    EXPECT_TRUE(any(p->m_rcGraph, RGB(10, 10, 130)));
    EXPECT_TRUE(any(p->m_rcGraph, RGB(255, 255, 210)));

    // Unticked: no maximum trace and no channel marks; the legend stays.
    ASSERT_TRUE(tk::Click(p->m_wndMaxCheck.GetSafeHwnd()));
    // The channel box lies below the host's view: ticked off by keyboard.
    p->m_wndChannelCheck.SetFocus();
    ASSERT_TRUE(tk::PressKey(VK_SPACE));
    tk::Pump();
    EXPECT_EQ(p->m_wndMaxCheck.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(p->m_graph.m_bShowLine[1]);
    EXPECT_FALSE(p->m_graph.m_bRangeLabels);
    EXPECT_TRUE(p->m_graph.m_bShowLine[0]);
    render("spectrum_unticked.png");
    EXPECT_FALSE(any(p->m_rcGraph, RGB(10, 10, 130)));
    EXPECT_FALSE(any(p->m_rcGraph, RGB(255, 255, 210)));
    EXPECT_TRUE(any(markArea(p->m_rcChannelLabel), RGB(255, 255, 210)));
}

TEST_P(WlanSpectrum, CsvTableOfTheThreeTraces) {
    Bytes b = SweepBody(0);
    PutLittleW(b, 8 + 6, WORD(short(-853)));
    PutLittleW(b, 1032 + 6, WORD(kNone));
    PutLittleW(b, 520 + 6, WORD(short(-900)));
    ASSERT_NE(Open({{468, b}}), nullptr);
    const auto lines = CsvLines(Csv(u"WLAN spectrum analyzer"));
    ASSERT_EQ(lines.size(), 2u + 256u);
    EXPECT_EQ(lines[0], u"WLAN spectrum analyzer;");
    EXPECT_EQ(lines[1], u";Channel:;Cur.;Max.;Min.;");
    EXPECT_EQ(lines[2], u";0;-90,0;-50,0;-100,0;");
    EXPECT_EQ(lines[2 + 3], u";3;-85,3;-;-90,0;");
    EXPECT_EQ(lines[2 + 5], u";5;-;-50,0;-100,0;");
    EXPECT_EQ(lines[2 + 20], u";20;-200,0;-50,0;-100,0;");
    EXPECT_EQ(lines[2 + 255], u";255;-64,5;-50,0;-100,0;");
}

INSTANTIATE_TEST_SUITE_P(Versions, WlanSpectrum, ::testing::Values(5, 6));

} // namespace wlanspectrum_test
} // namespace mediatest
