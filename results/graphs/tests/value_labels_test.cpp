// Every value axis of every graph kind, on screen and on paper, over spans
// from 0 through the small ones to the largest a 32-bit value holds: every
// label once, in order, at the height of its value.
#include "graph_dc.h"
#include "test_widgets_page.h"
#include "value_axis_reading.h"

#include <climits>

using namespace graphtest;
namespace va = value_axis_reading;

namespace value_labels_test {
namespace {

// A graph kind laid out for a maximum, in the rectangle it paints in.
struct Kind {
    const char* name;
    double divisor;
    DWORD largest; // the largest maximum its record can hold
    std::function<CWnd&(GraphPage&, WidgetsPage&)> widget;
    std::function<void(CWnd&, DWORD top, const RECT& rc)> layOut;
    std::function<int(CWnd&, CDC*)> print;
    // Its labels stand whole left of the axis, however wide: the graphs
    // move their axis for them.
    bool clearOfAxis = true;
};

template <class W> W& As(CWnd& w) {
    return static_cast<W&>(w);
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"overview", 1, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_overview; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             As<CADSLGraphic>(w).SetScale(0, top, 256, &rc, nullptr, 1, 1, 4.3125f);
         },
         [](CWnd& w, CDC* dc) { return As<CADSLGraphic>(w).Print(dc, &kPrintRect, kScale, FALSE); }},
        {"line", 1, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_line; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             auto& g = As<CGraphicLine>(w);
             g.SetScale(0, (int)top, 0, (int)top, 1, &rc, nullptr);
             g.SetXAxis(256, 1, 4.3125f);
         },
         [](CWnd& w, CDC* dc) { return As<CGraphicLine>(w).Print(dc, &kPrintRect, kScale, FALSE); }, true},
        // The labelled scope axis, as the rate graph lays it out: samples 0
        // to 200 over the plot, labels in thousandths of the axis values.
        {"rate", 1000, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_line; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             auto& g = As<CGraphicLine>(w);
             g.SetScale(0, 200, 0, (int)top, 1, &rc, nullptr);
             g.m_axisY = GraphValueAxis{0, top, 0, 1000, 20};
             g.m_nYLabelStep = top / 5;
             g.m_axisX = tagScopeAxis{0, 60, 13, 1, 23};
             g.SetXAxis(60, 9, 0.0f);
         },
         [](CWnd& w, CDC* dc) { return As<CGraphicLine>(w).Print(dc, &kPrintRect, kScale, FALSE); }, true},
        {"scope", 1, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_line; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             auto& g = As<CGraphicLine>(w);
             g.SetScale(0, (int)top, 0, (int)top, 1, &rc, nullptr);
             g.m_axisY = GraphValueAxis{0, top, 0, 1, kGraphNoUnit};
             g.m_nYLabelStep = top / 5;
             g.m_axisX = tagScopeAxis{0, 100, 10, 1, 2};
             g.SetXAxis(256, 8, 1.0f);
         },
         [](CWnd& w, CDC* dc) { return As<CGraphicLine>(w).Print(dc, &kPrintRect, kScale, FALSE); }, true},
        {"zoom", 1, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_zoom; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             As<CZoomGraph>(w).SetScale(512, 256, 0, top, &rc, 1, 4.3125f);
         },
         [](CWnd& w, CDC* dc) { return As<CZoomGraph>(w).Print(dc, &kPrintRect, 0, 255, kScale, FALSE); },
         true},
        {"zoomLine", 1, UINT_MAX, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_zoomLine; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             auto& g = As<CZoomGraphLine>(w);
             g.SetScale(0, top, 0, (int)top, 1, &rc);
             g.SetXAxis(512, 256, 1, 4.3125f);
         },
         [](CWnd& w, CDC* dc) { return As<CZoomGraphLine>(w).Print(dc, &kPrintRect, 0, 255, kScale, FALSE); },
         true},
        // The scope block's step has 16 bits: the fifths of larger spans
        // take more steps than an axis draws.
        {"zoomScope", 1, 5 * 65535, [](GraphPage& p, WidgetsPage&) -> CWnd& { return p.m_zoomLine; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             auto& g = As<CZoomGraphLine>(w);
             g.SetScale(0, top, 0, (int)top, 1, &rc);
             g.m_axisY = tagScopeAxis{0, (int)top, WORD(top / 5), 1, kGraphNoUnit};
             g.m_axisX = tagScopeAxis{0, 512, 64, 1, 2};
             g.SetXAxis(512, 256, 3, 4.3125f);
         },
         [](CWnd& w, CDC* dc) { return As<CZoomGraphLine>(w).Print(dc, &kPrintRect, 0, 255, kScale, FALSE); },
         true},
        {"bar", 1, UINT_MAX, [](GraphPage&, WidgetsPage& p) -> CWnd& { return p.m_bar; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             As<CBarGraph>(w).SetScale(0.0f, (float)top, 8, &rc, nullptr);
         },
         [](CWnd& w, CDC* dc) { return As<CBarGraph>(w).Print(dc, &kPrintRect, kScale, FALSE); }, true},
        {"pointLine", 1, UINT_MAX, [](GraphPage&, WidgetsPage& p) -> CWnd& { return p.m_pointLine; },
         [](CWnd& w, DWORD top, const RECT& rc) {
             As<CPointLineGraph>(w).SetScale(0, top, 100, &rc, nullptr);
         },
         [](CWnd& w, CDC* dc) { return As<CPointLineGraph>(w).Print(dc, &kPrintRect, kScale, FALSE); }, true},
    };
    return kinds;
}

constexpr DWORD kMaxima[] = {0, 1, 3, 5, 100, 2147483647u, 2147483648u, 4000000000u, 4294967295u};

class ValueLabels : public GraphPageTest {
protected:
    void SetUp() override {
        GraphPageTest::SetUp();
        widgetsTmpl_ =
            qx::DialogTemplate{.style = WS_POPUP | WS_VISIBLE, .cx = 820, .cy = 600, .items = kWidgetItems};
        ASSERT_TRUE(widgets.CreateIndirect(&widgetsTmpl_, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (widgets.m_hWnd) widgets.DestroyWindow();
        GraphPageTest::TearDown();
    }
    RECT AreaOf(CWnd& w) {
        // The bar and point-line graphs lay out in their own client area.
        if (&w == &widgets.m_bar || &w == &widgets.m_pointLine) {
            CRect r;
            w.GetClientRect(&r);
            return r;
        }
        return PageRect(w);
    }
    WidgetsPage widgets;
    qx::DialogTemplate widgetsTmpl_;
};

TEST_F(ValueLabels, EveryLabelOnceInOrderAtItsValue) {
    const bool paper = tk::ProgramInPath("pdftotext");
    for (const Kind& kind : Kinds())
        for (DWORD top : kMaxima) {
            if (top > kind.largest) continue;
            const std::string where = std::string(kind.name) + " maximum " + std::to_string(top);
            CWnd& w = kind.widget(page, widgets);
            kind.layOut(w, top, AreaOf(w));
            const va::ValueAxis screen = va::ReadValueAxis(tk::RecordPaint(w.m_hWnd), kind.divisor);
            EXPECT_EQ(va::CheckValueAxis(screen, top, 1.5), "") << where << " on screen";
            if (kind.clearOfAxis) EXPECT_EQ(va::LabelsOverTheAxis(screen), "") << where << " on screen";
            if (!paper) continue;
            PdfPrintout pdf("values");
            pdf.Print([&](CDC* dc) { kind.print(w, dc); });
            const va::ValueAxis printed = va::ReadValueAxis(pdf.calls, kind.divisor);
            EXPECT_EQ(va::CheckValueAxis(printed, top, 1.5 * kScale), "") << where << " on paper";
            if (kind.clearOfAxis) EXPECT_EQ(va::LabelsOverTheAxis(printed), "") << where << " on paper";
        }
}

// Labels of values scaled down by their divisor are rounded to the digits
// shown, half away from zero, at any value: a double would cut them.
TEST_F(ValueLabels, ScaledLabelsAreRoundedNotCut) {
    const struct {
        long long value;
        WORD divisor;
        long long step;
        const char16_t* text;
    } cases[] = {{4294967295LL, 1000, 858993459, u"4294967.30"},
                 {2147483647LL, 1000, 429496729, u"2147483.65"},
                 {-2147483648LL, 1000, 429496729, u"-2147483.65"},
                 {858993459LL, 1000, 858993459, u"858993.46"},
                 {5, 1000, 0, u"0.01"},
                 {-5, 1000, 0, u"-0.01"},
                 {1234, 100, 0, u"12.34"},
                 {15, 10, 0, u"1.5"},
                 {-15, 10, 0, u"-1.5"},
                 {1, 65535, 1, u"0.00002"},
                 {9223372036854775807LL, 1000, 0, u"9223372036854775.81"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatAxisValue(c.value, c.divisor, c.step), CString(c.text))
            << c.value << " / " << c.divisor;

    // The rate graph's top label at the largest rate.
    auto& g = page.m_line;
    const RECT rc = PageRect(g);
    g.SetScale(0, 200, 0, 200, 1, &rc, nullptr);
    g.m_axisY = GraphValueAxis{0, UINT_MAX, 0, 1000, 20};
    g.m_nYLabelStep = UINT_MAX / 5;
    g.m_axisX = tagScopeAxis{0, 60, 13, 1, 23};
    g.SetXAxis(60, 9, 0.0f);
    const va::ValueAxis axis = va::ReadValueAxis(tk::RecordPaint(g.m_hWnd), 1000);
    ASSERT_FALSE(axis.labels.empty());
    EXPECT_EQ(qx::ToUtf8(axis.labels.back().text), "4294967.30");
}

// The zoom graphs at the limits of the values their records hold, signed
// ones included (the tone kinds' label minimum, the scope block's axis):
// every label whole left of the axis, on screen and on paper, and none
// past the axis's top.
TEST_F(ValueLabels, ZoomLabelsStandWholeLeftOfTheAxisAtAnyValue) {
    enum class Form { Bars, Tones, Scope };
    struct Case {
        const char* name;
        Form form;
        long long min, max;
        WORD step, divisor;
    };
    const Case cases[] = {
        {"bars to 2^32 - 1", Form::Bars, 0, UINT_MAX, 0, 1},
        {"bars to 2^31 - 1", Form::Bars, 0, INT_MAX, 0, 1},
        {"bars to 2^16 - 1", Form::Bars, 0, 65535, 0, 1},
        {"tones over 32 signed bits", Form::Tones, INT_MIN, INT_MAX, 0, 1},
        {"tones over 16 signed bits", Form::Tones, -32768, 32767, 0, 1},
        {"tones over 32 bits", Form::Tones, 0, UINT_MAX, 0, 1},
        {"scope over 32 signed bits", Form::Scope, INT_MIN, INT_MAX, 65535, 1},
        {"scope over 16 signed bits", Form::Scope, -32768, 32767, 4096, 1},
        {"scope over 16 signed bits in hundredths", Form::Scope, -32768, 32767, 4096, 100},
        {"scope to 2^31 - 1", Form::Scope, 0, INT_MAX, 65535, 1},
    };
    const bool paper = tk::ProgramInPath("pdftotext");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UINT span = UINT(c.max - c.min);
        CWnd* w = nullptr;
        if (c.form == Form::Bars) {
            const RECT rc = PageRect(page.m_zoom);
            page.m_zoom.SetScale(512, 256, 0, span, &rc, 1, 4.3125f);
            w = &page.m_zoom;
        } else {
            CZoomGraphLine& g = page.m_zoomLine;
            const RECT rc = PageRect(g);
            g.SetScale(0, span, int(c.min), int(c.max), 1, &rc);
            if (c.form == Form::Scope) {
                g.m_axisY = tagScopeAxis{LONG(c.min), LONG(c.max), c.step, c.divisor, kGraphNoUnit};
                g.m_axisX = tagScopeAxis{0, 512, 64, 1, 2};
            }
            g.SetXAxis(512, 256, c.form == Form::Scope ? 3 : 1, 4.3125f);
            w = &g;
        }
        const double top = double(c.max); // the labels read times the divisor
        auto check = [&](const va::ValueAxis& axis, const char* where) {
            EXPECT_FALSE(axis.labels.empty()) << where;
            EXPECT_EQ(va::LabelsOverTheAxis(axis), "") << where;
            for (const va::ValueLabel& l : axis.labels)
                EXPECT_LE(l.value, top + 1e-9) << where << ": \"" << qx::ToUtf8(l.text) << "\" past the top";
        };
        w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        check(va::ReadValueAxis(tk::RecordPaint(w->m_hWnd), c.divisor), "on screen");
        if (!paper) continue;
        PdfPrintout pdf("zoomvalues");
        pdf.Print([&](CDC* dc) {
            return c.form == Form::Bars ? page.m_zoom.Print(dc, &kPrintRect, 0, 255, kScale, FALSE)
                                        : page.m_zoomLine.Print(dc, &kPrintRect, 0, 255, kScale, FALSE);
        });
        check(va::ReadValueAxis(pdf.calls, c.divisor), "on paper");
    }
}

} // namespace
} // namespace value_labels_test
