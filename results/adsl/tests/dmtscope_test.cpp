// The DMT analyse page: three level curves of a spectrum capture on the
// overview and zoom graphs, readouts after real clicks on either graph,
// Ctrl+Left/Right through the group, zoom buttons, check boxes, and the
// "DMT analyse" CSV section.
#include "../../linequal/tests/linequal_host.h"
#include "adsl_host.h"

#include "../../linequal/linequalresource.h"
#include "adslresource.h"
#include "dmtscopepage.h"
#include "graph_palette.h"
#include "print/printcapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dmtscope_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

struct Capture {
    WORD type = 159;
    BYTE spacing = 0;
    WORD points = 4096;
    WORD counts[3] = {4096, 4096, 4096};
    BYTE clipped = 0, indicator = 0;
    // raw level of series k at point i
    int (*level)(int k, int i) = [](int k, int i) { return -128 * (k + 1) - i % 7; };
};

// A capture body: 146 without the clip and indicator bytes, two bytes
// earlier.
Bytes DmtBody(const Capture& c) {
    const size_t series = c.type == 146 ? 8 : 10, pointsAt = c.type == 146 ? 6 : 8;
    Bytes body(series + 3 * 8194, 0);
    body[1] = c.spacing;
    if (c.type != 146) {
        body[6] = c.clipped;
        body[7] = c.indicator;
    }
    PutLittleW(body, pointsAt, c.points);
    for (int k = 0; k < 3; ++k) {
        const size_t at = series + size_t(k) * 8194;
        PutLittleW(body, at, c.counts[k]);
        for (int i = 0; i < 4096; ++i)
            PutLittleW(body, at + 2 + 2 * size_t(i), WORD(c.level(k, i)));
    }
    return body;
}

class AdslDmtScope : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    CDmtScope* Open(const Capture& c) {
        if (!OpenProtocol(GetParam(), {Rec(GetParam(), c.type, DmtBody(c))})) return nullptr;
        group = dynamic_cast<CParLineResult*>(SelectTab(u"Line Result"));
        return group ? adsltest::ShowGroupPage<CDmtScope>(group) : nullptr;
    }
    // Clicks the bar of point i of the overview, or the zoom graph's ith
    // point of its window.
    static void ClickOverview(CDmtScope* page, double i) {
        CGraphicLine& g = page->m_wndOverview;
        tk::ClickAt(page->GetSafeHwnd(),
                    adsltest::PointOnPage(*page, g, g.m_nPlotLeft, g.m_fXStep, (long long)i),
                    MpChildRect(g, page).CenterPoint().y);
        tk::Pump();
    }
    static void ClickZoom(CDmtScope* page, int within) {
        CZoomGraphLine& g = page->m_wndZoom;
        tk::ClickAt(page->GetSafeHwnd(), adsltest::PointOnPage(*page, g, g.m_nPlotLeft, g.m_fXStep, within),
                    MpChildRect(g, page).CenterPoint().y);
        tk::Pump();
    }
    // A button press as the keyboard gives it: the check boxes stand below
    // the part of the page the group's tab area shows.
    static void Press(CDmtScope* page, int id) {
        ::SendMessage(page->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
        tk::Pump();
    }
    CParLineResult* group = nullptr;
};

// Levels of type 159 in 1/128 dB (fraction dropped toward zero), a curve
// without values, the 8.625 kHz spacing, clip and indicator.
TEST_P(AdslDmtScope, CurvesAndReadouts) {
    Capture c;
    c.spacing = 4;
    c.counts[kDmtPeak] = 0;
    c.counts[kDmtBottom] = 100;
    c.clipped = 1;
    c.indicator = 2;
    c.level = [](int k, int i) { return k == kDmtAverage ? (i == 1 ? -100 : -11264) : -256; };
    CDmtScope* page = Open(c);
    ASSERT_NE(page, nullptr);
    const CGraphicLine& overview = page->m_wndOverview;
    ASSERT_EQ(overview.m_aLines[kDmtAverage].GetSize(), 4096);
    EXPECT_EQ(overview.m_aLines[kDmtPeak].GetSize(), 0);
    EXPECT_EQ(overview.m_aLines[kDmtBottom].GetSize(), 100);
    EXPECT_EQ(page->m_wndZoom.m_aLines[kDmtBottom].GetSize(), 100);
    EXPECT_EQ(overview.m_aLines[kDmtAverage][0].nValue, 62u);
    EXPECT_EQ(overview.m_aLines[kDmtAverage][1].nValue, 150u);
    EXPECT_EQ(overview.m_aLines[kDmtBottom][0].nAttribute, 2u);
    EXPECT_TRUE(overview.m_bClip);
    EXPECT_EQ(overview.m_nProbe, 2u);
    EXPECT_EQ(overview.m_axisY.nUnit, 12);
    for (int id : {IDC_DMT_SHOW_PEAK, IDC_DMT_SHOW_AVERAGE, IDC_DMT_SHOW_BOTTOM})
        EXPECT_EQ(tk::CheckState(page->GetDlgItem(id)->GetSafeHwnd()), BST_CHECKED);
    EXPECT_EQ(PageText(page, IDC_DMT_TONE), CString());

    // The zoom graph starts on points 0 to 255: its point 99 and point 1.
    ClickZoom(page, 99);
    EXPECT_EQ(page->GetCursorTone(), 99u);
    EXPECT_EQ(PageText(page, IDC_DMT_TONE), CString(u"99"));
    EXPECT_EQ(PageText(page, IDC_DMT_KHZ), CString(u"862.5000"));
    EXPECT_EQ(PageText(page, IDC_DMT_AVERAGE), CString(u"-88.00"));
    EXPECT_EQ(PageText(page, IDC_DMT_PEAK), CString(u"---"));
    EXPECT_EQ(PageText(page, IDC_DMT_BOTTOM), CString(u"-2.00"));
    ClickZoom(page, 1);
    EXPECT_EQ(PageText(page, IDC_DMT_AVERAGE), CString(u"0.00"));
    EXPECT_EQ(PageText(page, IDC_DMT_KHZ), CString(u"17.2500"));

    // The check boxes switch their curve on both graphs.
    Press(page, IDC_DMT_SHOW_BOTTOM);
    EXPECT_FALSE(overview.m_bShowLine[kDmtBottom]);
    EXPECT_FALSE(page->m_wndZoom.m_bShowLine[kDmtBottom]);
    EXPECT_TRUE(overview.m_bShowLine[kDmtAverage]);
    Press(page, IDC_DMT_SHOW_BOTTOM);
    EXPECT_TRUE(page->m_wndZoom.m_bShowLine[kDmtBottom]);
}

// The page as rendered: a legend stroke in each curve's colour from 95
// pixels left of its readout, 8 above its bottom; the curves on the
// overview in their colours, the peak curve gone once its box is cleared.
TEST_P(AdslDmtScope, RendersCurvesAndLegendStrokes) {
    Capture c;
    c.level = [](int k, int i) {
        return -128 * (k == kDmtAverage ? 50 : k == kDmtPeak ? 20 : 100) - i % 300;
    };
    CDmtScope* page = Open(c);
    ASSERT_NE(page, nullptr);
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::filesystem::path png = tmp / "dmt_scope.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    struct Stroke {
        int readout;
        COLORREF colour;
    } strokes[] = {{IDC_DMT_AVERAGE, graph_palette::kGreen},
                   {IDC_DMT_PEAK, graph_palette::kBlue},
                   {IDC_DMT_BOTTOM, graph_palette::kRed}};
    for (const Stroke& s : strokes) {
        CRect r;
        page->GetDlgItem(s.readout)->GetWindowRect(&r);
        page->ScreenToClient(&r);
        // The whole stroke, 30 pixels, also where the label and the check
        // box left of the readout stand over it.
        for (int x = r.left - 95; x < r.left - 65; ++x)
            EXPECT_EQ(tk::PixelAt(page->GetSafeHwnd(), x, r.bottom - 8), s.colour)
                << s.readout << " at " << x;
        EXPECT_NE(tk::PixelAt(page->GetSafeHwnd(), r.left - 100, r.bottom - 8), s.colour) << s.readout;
        EXPECT_NE(tk::PixelAt(page->GetSafeHwnd(), r.left - 95, r.bottom - 14), s.colour) << s.readout;
    }
    const HWND overview = page->m_wndOverview.GetSafeHwnd();
    for (COLORREF colour : {graph_palette::kGreen, graph_palette::kBlue, graph_palette::kRed})
        EXPECT_TRUE(lqtest::RendersColour(overview, colour)) << std::hex << colour;
    Press(page, IDC_DMT_SHOW_PEAK);
    page->m_wndOverview.UpdateWindow();
    EXPECT_FALSE(lqtest::RendersColour(overview, graph_palette::kBlue));
    EXPECT_TRUE(lqtest::RendersColour(overview, graph_palette::kGreen));
}

// On paper each curve's key line stands with its name ("Peak:", "Average:",
// "Bottom:"), though the page's readout labels are not printed otherwise.
TEST_P(AdslDmtScope, PrintedKeyLinesCarryTheirNames) {
    CDmtScope* page = Open(Capture{});
    ASSERT_NE(page, nullptr);
    CPrintList list;
    MpCapturePage(page, MP_CAPTURE_PAGE, list);
    const struct {
        COLORREF colour;
        const char16_t* name;
    } keys[] = {{graph_palette::kBlue, u"Peak:"},
                {graph_palette::kGreen, u"Average:"},
                {graph_palette::kRed, u"Bottom:"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(qx::ToUtf8(key.name));
        const CPrintObject* line = nullptr;
        const CPrintObject* name = nullptr;
        for (const auto& o : list.m_objects) {
            if (o->m_nType == MP_PRINT_COLOUR_KEY && o->m_colour == key.colour) line = o.get();
            if (o->m_nType == MP_PRINT_TEXT && o->m_strText == CString(key.name)) name = o.get();
        }
        ASSERT_NE(line, nullptr);
        ASSERT_NE(name, nullptr) << "the key line prints without its name";
        // The name on the line's row, right of it.
        EXPECT_LE(name->m_rect.top, line->m_rect.top);
        EXPECT_GE(name->m_rect.bottom, line->m_rect.top);
        EXPECT_GE(name->m_rect.left, std::max(line->m_rect.left, line->m_rect.right));
    }
}

// Clicks on the overview centre both windows, kept inside the capture;
// steps move the window only when the cursor leaves it; the buttons move
// the windows and leave the cursor.
TEST_P(AdslDmtScope, WindowsFollowClicksStepsAndButtons) {
    CDmtScope* page = Open(Capture{});
    ASSERT_NE(page, nullptr);
    const CZoomGraphLine& zoom = page->m_wndZoom;
    ClickOverview(page, 50);
    EXPECT_NEAR(double(page->GetCursorTone()), 50.0, 8.0);
    EXPECT_EQ(zoom.m_nZoomFirst, 0u);
    EXPECT_EQ(zoom.m_nZoomLast, 255u);
    ClickOverview(page, 4000);
    EXPECT_EQ(zoom.m_nZoomFirst, 3840u);
    EXPECT_EQ(zoom.m_nZoomLast, 4095u);
    EXPECT_EQ(page->m_wndOverview.m_nZoomFirst, 3840u);

    // Centred on the click, then a click on the zoom window's first point
    // and a step left: the cursor one before, the window centred on it.
    ClickOverview(page, 640);
    const UINT first = zoom.m_nZoomFirst;
    EXPECT_EQ(zoom.m_nZoomLast, first + 255);
    ClickZoom(page, 0);
    EXPECT_EQ(page->GetCursorTone(), first);
    EXPECT_EQ(zoom.m_nZoomFirst, first);
    group->StepCursorLeft();
    EXPECT_EQ(page->GetCursorTone(), first - 1);
    EXPECT_EQ(zoom.m_nZoomFirst, first - 1 - 128);
    EXPECT_EQ(zoom.m_nZoomLast, first - 1 + 127);
    EXPECT_EQ(PageText(page, IDC_DMT_TONE), CString(std::to_string(first - 1).c_str()));

    // "|<" and ">": windows move, the cursor stays.
    const UINT cursor = page->GetCursorTone();
    Press(page, IDC_TONE_ZOOM_TO_START);
    EXPECT_EQ(zoom.m_nZoomFirst, 0u);
    Press(page, IDC_TONE_ZOOM_RIGHT);
    EXPECT_EQ(zoom.m_nZoomFirst, 64u);
    EXPECT_EQ(page->m_wndOverview.m_nZoomFirst, 64u);
    EXPECT_EQ(page->GetCursorTone(), cursor);
    Press(page, IDC_TONE_ZOOM_TO_END);
    EXPECT_EQ(zoom.m_nZoomLast, 4095u);

    // The ends: no step below index 0 or past the last point.
    ClickZoom(page, int(4095 - zoom.m_nZoomFirst));
    EXPECT_EQ(page->GetCursorTone(), 4095u);
    group->StepCursorRight();
    EXPECT_EQ(page->GetCursorTone(), 4095u);
    Press(page, IDC_TONE_ZOOM_TO_START);
    ClickZoom(page, 0);
    EXPECT_EQ(page->GetCursorTone(), 0u);
    page->StepCursorLeft();
    EXPECT_EQ(page->GetCursorTone(), 0u);
    page->StepCursorRight();
    EXPECT_EQ(page->GetCursorTone(), 1u);
}

// Whole dB in 286 (a level below -150 drawn at 0), the layout of 146, and
// a capture of 200 points whose window never moves.
TEST_P(AdslDmtScope, WholeDbShortCapturesAndTheFirstLayout) {
    Capture c286;
    c286.type = 286;
    c286.points = 200;
    c286.level = [](int, int i) { return i == 3 ? -200 : -60; };
    CDmtScope* page = Open(c286);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_wndOverview.m_aLines[0].GetSize(), 4096); // wCount, not wPoints
    EXPECT_EQ(page->m_wndOverview.m_aLines[0][3].nValue, 0u);
    EXPECT_EQ(page->m_wndOverview.m_aLines[0][4].nValue, 90u);
    ClickZoom(page, 3);
    EXPECT_EQ(PageText(page, IDC_DMT_AVERAGE), CString(u"-200.00"));
    EXPECT_EQ(PageText(page, IDC_DMT_KHZ), CString(u"17.2500"));
    ClickOverview(page, 190);
    EXPECT_NEAR(double(page->GetCursorTone()), 190.0, 2.0);
    EXPECT_EQ(page->m_wndZoom.m_nZoomFirst, 0u);
    EXPECT_EQ(page->m_wndZoom.m_nZoomLast, 199u);

    Capture c146;
    c146.type = 146;
    c146.points = 300;
    c146.counts[1] = 0;
    page = Open(c146);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_wndOverview.m_aLines[0].GetSize(), 4096);
    EXPECT_EQ(page->m_wndOverview.m_aLines[1].GetSize(), 0);
    EXPECT_EQ(page->m_wndOverview.m_aLines[2][0].nValue, 147u); // -384 / 128 = -3
    EXPECT_FALSE(page->m_wndOverview.m_bClip);
    ClickZoom(page, 0);
    EXPECT_EQ(PageText(page, IDC_DMT_BOTTOM), CString(u"-3.00"));
}

// The section of 159 and 286 in the main pass: the point index, the
// frequency of index + 1, "---" past a curve's count; 146 writes none.
TEST_P(AdslDmtScope, CsvSection) {
    Capture c159;
    c159.points = 3;
    c159.counts[kDmtPeak] = 0;
    c159.counts[kDmtBottom] = 2;
    c159.level = [](int k, int i) { return k == kDmtAverage ? -11264 - 64 * i : -130; };
    Capture c286;
    c286.type = 286;
    c286.spacing = 4;
    c286.points = 2;
    c286.level = [](int k, int i) { return -10 * (k + 1) - i; };
    Capture c146;
    c146.type = 146;
    const int v = GetParam();
    ASSERT_NE(
        OpenProtocol(v, {Rec(v, 146, DmtBody(c146)), Rec(v, 159, DmtBody(c159)), Rec(v, 286, DmtBody(c286))}),
        nullptr);
    const std::u16string csv = ExportCsv();
    const auto first = viewerhost::CsvSectionLines(csv, u"DMT analyse", 0);
    const std::vector<std::u16string> expected159 = {
        u"DMT analyse;", u";Tone;kHz;Average;Peak;Bottom;", u";0;4,3125;-88,00;---;-1,00;",
        u";1;8,6250;-88,00;---;-1,00;", u";2;12,9375;-89,00;---;---;"};
    EXPECT_EQ(first, expected159);
    const auto second = viewerhost::CsvSectionLines(csv, u"DMT analyse", 1);
    const std::vector<std::u16string> expected286 = {u"DMT analyse;", u";Tone;kHz;Average;Peak;Bottom;",
                                                     u";0;8,6250;-10,00;-20,00;-30,00;",
                                                     u";1;17,2500;-11,00;-21,00;-31,00;"};
    EXPECT_EQ(second, expected286);
    EXPECT_TRUE(viewerhost::CsvSectionLines(csv, u"DMT analyse", 2).empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslDmtScope, ::testing::Values(5, 6));

} // namespace
} // namespace dmtscope_test
