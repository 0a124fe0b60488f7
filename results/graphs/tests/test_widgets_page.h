// A result page holding the wire-map, PoE, bar, point-line and time graph
// widgets and the time graph's legend, each bound to its "Graphic" (or
// "Legend") placeholder with DDX_Control, plus helpers that scan the
// rendering of a window.
#pragma once

#include "bargraph.h"
#include "cabletestgraph.h"
#include "graph_test_support.h"
#include "pointlinegraph.h"
#include "poetestgraph.h"
#include "xdslgraphs.h"
#include "xdslgraphslegend.h"

#include "win/time_zone.h"

#include <cstdlib>
#include <optional>

namespace graphtest {

enum { IDC_CABLE = 7480, IDC_POE, IDC_BAR, IDC_POINTLINE, IDC_XDSL, IDC_LEGEND };

class WidgetsPage : public CDialog {
public:
    CCableTestGraph m_cable;
    CPoeTestGraph m_poe;
    CBarGraph m_bar;
    CPointLineGraph m_pointLine;
    CXdslGraphs m_xdsl;
    CXdslGraphsLegend m_legend;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CABLE, m_cable);
        DDX_Control(pDX, IDC_POE, m_poe);
        DDX_Control(pDX, IDC_BAR, m_bar);
        DDX_Control(pDX, IDC_POINTLINE, m_pointLine);
        DDX_Control(pDX, IDC_XDSL, m_xdsl);
        DDX_Control(pDX, IDC_LEGEND, m_legend);
    }
};

// In dialog units (1.5 pixels across, 13/8 down): each placeholder is
// larger than the areas the tests lay out in it.
inline const qx::DialogItem kWidgetItems[] = {
    qx::LText(u"Graphic", IDC_CABLE, 0, 0, 400, 300),
    qx::LText(u"Graphic", IDC_POE, 410, 0, 400, 300),
    qx::LText(u"Graphic", IDC_BAR, 0, 310, 400, 150),
    qx::LText(u"Graphic", IDC_POINTLINE, 410, 310, 400, 150),
    qx::LText(u"Graphic", IDC_XDSL, 0, 470, 600, 120),
    qx::LText(u"Legend", IDC_LEGEND, 610, 470, 300, 80),
};

class WidgetsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl_ =
            qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 820, .cy = 600, .items = kWidgetItems};
        ASSERT_TRUE(page.CreateIndirect(&tmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (page.m_hWnd) page.DestroyWindow();
    }
    // The placeholder's own client rectangle, as the cable and PoE pages pass it.
    static RECT ClientArea(CWnd& w) {
        CRect r;
        w.GetClientRect(&r);
        return r;
    }
    // Paints twice and checks the second paint leaves the GDI object count unchanged.
    static std::vector<DrawCall> PaintChecked(CWnd& w) {
        tk::RecordPaint(w.m_hWnd);
        const DWORD before = tk::GdiObjectCount();
        auto calls = tk::RecordPaint(w.m_hWnd);
        EXPECT_EQ(tk::GdiObjectCount(), before);
        return calls;
    }

    WidgetsPage page;
    qx::DialogTemplate tmpl_;
};

// The first row in y0 .. y1 (exclusive) holding a pixel of colour c between
// x0 and x1 (exclusive), or -1.
inline int FirstRowWith(HWND hwnd, int x0, int x1, int y0, int y1, COLORREF c) {
    ::UpdateWindow(hwnd);
    const tk::PixelImage image(hwnd);
    for (int y = std::max(y0, 0); y < std::min(y1, image.Height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.Width()); ++x)
            if (image.At(x, y) == c) return y;
    return -1;
}

// Local time one hour east of UTC without daylight saving while it lives.
class FixedTimeZone {
public:
    FixedTimeZone() {
        std::lock_guard<std::mutex> lock(qx::TimeZoneLock());
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "XST-1", 1);
    }
    ~FixedTimeZone() {
        std::lock_guard<std::mutex> lock(qx::TimeZoneLock());
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

inline std::vector<DrawCall> Calls(const std::vector<DrawCall>& calls, DrawOp op) {
    return tk::CallsOf(calls, op);
}

inline int Count(const std::vector<std::u16string>& texts, const std::u16string& t) {
    return (int)std::count(texts.begin(), texts.end(), t);
}

} // namespace graphtest
