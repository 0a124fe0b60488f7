// Both pairs' results and both kinds of trace printed through the view to
// the PDF printer, and the graph trace page's colours on screen.
#include "vdsl_host.h"

#include "../graphs/xdsl_colours.h"
#include "graphtracepage.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace print_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;

using viewerhost::Bytes;
using viewerhost::PdfPrinter;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A pair result of type 407 whose only values are the times, the pair's
// net data rate and its profile.
Bytes PairResult(BYTE pair, DWORD rate) {
    Bytes b(488, 0);
    b[0] = pair;
    b[5] = 7, b[6] = 5;
    PutLittleD(b, 13, rate);
    PutLittleD(b, 117, 0xFFFFFFFB);
    b[484] = 6;                 // profile 17a
    PutLittleW(b, 486, 0x8004); // no voltage
    return b;
}

Bytes TextTrace() {
    Bytes b(496, 0);
    PutLittleD(b, 1, 1000);
    b[5] = 24, b[6] = 4, b[7] = 30, b[8] = 23, b[9] = 59;
    PutLittleW(b, 10, 1);
    PutLittleW(b, 12, 1);
    PutLittleD(b, 16, 1000);
    b[20] = 3, b[21] = 32; // Showtime
    return b;
}

// A graph trace of two series at their y maximum: Sync. in showtime (green)
// and CRC (red).
Bytes GraphTrace() {
    Bytes b{0, 0, 0, 10, 0, 0, 24, 3, 15, 2, 0xC0, 0x03};
    b.push_back(1);
    b.insert(b.end(), 960, 32);
    b.push_back(2);
    b.insert(b.end(), 960, 250);
    return b;
}

class VdslPrint : public vdsltest::VdslPages {
protected:
    vdsltest::UtcTimeZone utc;
};

TEST_F(VdslPrint, PairResultsAndTracesArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    PdfPrinter printer(tmp);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 407, PairResult(0, 1234000)), Rec(6, 407, PairResult(1, 5678000)),
                               Rec(6, 74, TextTrace()), Rec(6, 472, GraphTrace())}),
              nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Net Data Rate:", "1234", "5678", "G.993.2 17a", "Open time:", "00:05:07",
                             "Showtime", "Sync.", "CRC"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

TEST_F(VdslPrint, GraphTraceShowsItsSeriesAndLegendColours) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 472, GraphTrace())}), nullptr);
    auto* page = dynamic_cast<CXDSLGraphTrace*>(SelectPage(u"Trace", u"Graphic Pair 1"));
    ASSERT_NE(page, nullptr);
    const fs::path png = tmp / "graph_trace.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    // The bars of each series fill its plot in the series' colour.
    for (const auto& [graph, colour] : {std::pair<int, UINT>{0, 0}, {1, 2}}) {
        CXdslGraphs& g = page->m_aGraph[graph];
        CRect area;
        g.GetClientRect(&area);
        const int x = g.m_nPlotLeft + 40, y = g.m_nPlotHeight - 2;
        EXPECT_EQ(tk::PixelAt(g.GetSafeHwnd(), x, y), XdslColour(colour)) << graph;
    }
    // The legend's boxes: find each entry's colour along its rows.
    auto holds = [&](COLORREF colour) {
        CRect area;
        page->m_legend.GetClientRect(&area);
        for (int y = 2; y < area.bottom; y += 3)
            for (int x = 2; x < area.right; x += 3)
                if (tk::PixelAt(page->m_legend.GetSafeHwnd(), x, y) == colour) return true;
        return false;
    };
    for (UINT colour : {2u, 1u, 3u, 5u, 0u})
        EXPECT_TRUE(holds(XdslColour(colour))) << colour;
    EXPECT_FALSE(holds(XdslColour(4))) << "no entry without a valid value";
}

} // namespace
} // namespace print_test
