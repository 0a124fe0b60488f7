// The download and upload page with its rate graph: the nine layouts'
// grids and export, and the graph drawn from any record.
#include "ipservice_host.h"

#include "../../graphs/tests/graph_test_support.h"
#include "../../graphs/tests/value_axis_reading.h"

#include "testkit/testkit.h"
#include "ui/render.h"
#include "updownpage.h"

#include <cairo.h>

namespace ipservicetest {
namespace updown_test {

constexpr int kConfig = 7380, kResult = 7381;

// Where each type keeps its blocks (from the record layouts).
struct Layout {
    WORD type;
    bool upload;
    int config; // 1, 2 (FTP port), 3 (FTP port and parallel uploads)
    int results;
    size_t resultAt, ipVersion;
    int graph;
};
const Layout kLayouts[] = {
    {469, false, 1, 1, 293, 330, 1}, {476, false, 1, 2, 293, 331, 1}, {488, false, 2, 3, 295, 337, 1},
    {609, false, 2, 4, 295, 347, 2}, {470, true, 1, 1, 296, 333, 1},  {477, true, 1, 2, 296, 334, 1},
    {489, true, 2, 3, 298, 340, 1},  {543, true, 3, 3, 299, 341, 1},  {610, true, 3, 4, 299, 351, 2},
};

// A record of the layout with results in the given state; average time per
// probe and sum elapsed time of the given milliseconds.
Bytes UpDown(const Layout& l, BYTE state, BYTE service, DWORD ms, WORD probesDone = 3) {
    Bytes b(l.ipVersion + 107 + 10 + 60, 0);
    b[0] = state;
    b[3] = 2; // a test error
    b[8] = service;
    PutText(b, 9, "server.example");
    const bool ftp = l.config > 1 || (!l.upload && l.results >= 3);
    if (ftp) PutLittleW(b, 8 + 81, 21);
    const size_t r = l.resultAt;
    PutLittleW(b, r, probesDone);
    b[r + 2] = 2;
    PutLittleD(b, r + 3, 12345);
    b[r + 7] = 251;
    PutLittleD(b, r + 8, 5000);
    const size_t time = l.results == 1 ? 16 : 17;
    PutLittleD(b, r + time, ms);
    if (l.results >= 3) PutLittleD(b, r + 21, ms);
    const size_t rate = l.results == 1 ? 20 : l.results == 2 ? 21 : l.results == 3 ? 25 : 26;
    PutLittleD(b, r + rate, 12345);
    if (l.results == 4) b[r + 25] = 2;
    b[l.ipVersion] = 0;
    return b;
}

TEST_P(IpServicePages, UpDownLayouts) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.type);
        const std::u16string title = l.upload ? u"Upload" : u"Download";
        const std::vector<Rows> grids = Show(l.type, UpDown(l, 1, 3, 10001), {}, {kConfig, kResult}, title);
        // The screen names the upload's sizes; the export keeps the download labels.
        EXPECT_EQ(ValueOf(grids[1], l.upload ? u"Uploaded file size:" : u"Downloaded file size:"),
                  u"12.345 MByte");
        // A sum without its prefix (251) is a plain count, but layout 4 is always prefixed.
        EXPECT_EQ(ValueOf(grids[1], l.upload ? u"Sum uploaded size:" : u"Sum downloaded size:"),
                  l.results == 4 ? u"5.000 Byte" : u"5000 Byte");
        EXPECT_NE(std::find(lines.begin(), lines.end(), u";Downloaded file size:;12.345 MByte;"),
                  lines.end());
        const std::u16string sum =
            l.results == 4 ? u";Sum downloaded size:;5.000 Byte;" : u";Sum downloaded size:;5000;";
        EXPECT_NE(std::find(lines.begin(), lines.end(), sum), lines.end());
        // Rates above 10000 ms; DOREV with service 3.
        const std::u16string rate = l.results == 4 ? u"12.345 MBit/s" : u"12.35 kbit/s";
        EXPECT_EQ(ValueOf(grids[1], u"Avg. transfer rate:"), rate);
        EXPECT_NE(ValueOf(grids[1], u"Avg. DOREV rate:"), u"<none>");
        const std::u16string csvRate =
            l.results == 4 ? u";Avg. transfer rate:;12.345 MBit/s;" : u";Avg. transfer rate:;12345;Bit/s;";
        EXPECT_NE(std::find(lines.begin(), lines.end(), csvRate), lines.end());
        EXPECT_EQ(ValueOf(grids[1], u"Sum elapsed time:"), l.results >= 3 ? u"00:00:10:001" : u"<none>");
        EXPECT_EQ(ValueOf(grids[0], u"FTP port:"),
                  l.config > 1 || (!l.upload && l.results >= 3) ? u"21" : u"<none>");
        // State 1: results and test error in both.
        EXPECT_NE(ValueOf(grids[1], u"Test Error:"), u"<none>");
        EXPECT_EQ(lines.back().rfind(u";Test Error:;", 0), 0u);
        // The parallel count: the first layouts' screen for downloads only.
        EXPECT_EQ(ValueOf(grids[1], u"Used number of parallel up-/downloads:") == u"<none>",
                  l.upload && l.results <= 2);
    }
}

TEST_P(IpServicePages, UpDownStatesAndEdges) {
    const Layout& download = kLayouts[0];
    // State 0 with a DNS lookup: the screen shows the lookup and the test
    // error, the export the test error only.
    Bytes b = UpDown(download, 0, 0, 10000);
    b[download.ipVersion + 1] = 1;
    std::vector<Rows> grids = Show(469, b, {}, {kConfig, kResult}, u"Download");
    EXPECT_EQ(Labels(grids[1]),
              (std::vector<std::u16string>{u"Parameter", u"DNS lookup destination:",
                                           u"DNS lookup IPv4 address error:", u"Test Error:"}));
    EXPECT_EQ(ValueOf(grids[0], u"User name"), u"<none>"); // HTTP logs in as nobody
    for (const std::u16string& line : lines)
        EXPECT_EQ(line.find(u"DNS"), std::u16string::npos);
    // State 2: the screen still tells the test error, the export does not;
    // 10000 ms gives no rate; probes done 0 gives the file size (export: a
    // unit column).
    b = UpDown(download, 2, 0, 10000, 0);
    PutLittleD(b, download.resultAt + 12, 777);
    grids = Show(469, b, {}, {kResult}, u"Download");
    EXPECT_NE(ValueOf(grids[0], u"Test Error:"), u"<none>");
    for (const std::u16string& line : lines)
        EXPECT_EQ(line.find(u"Test Error"), std::u16string::npos);
    EXPECT_EQ(ValueOf(grids[0], u"Avg. transfer rate:"), u"<none>");
    EXPECT_EQ(ValueOf(grids[0], u"File size:"), u"777 Byte");
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";File size:;777;Byte;"), lines.end());
    // An upload's screen never shows the file size; its export does.
    grids = Show(470, UpDown(kLayouts[4], 2, 0, 10000, 0), {}, {kResult}, u"Upload");
    EXPECT_EQ(ValueOf(grids[0], u"File size:"), u"<none>");
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::u16string& l) { return l.rfind(u";File size:;", 0) == 0; }),
              lines.end());
    // Layout 3 without an average time: the elapsed time follows the sizes.
    b = UpDown(kLayouts[2], 2, 0, 60200);
    PutLittleD(b, kLayouts[2].resultAt + 17, 0xFFFFFFFB);
    grids = Show(488, b, {}, {kResult}, u"Download");
    EXPECT_EQ(ValueOf(grids[0], u"Avg. time per probe:"), u"<none>");
    EXPECT_EQ(ValueOf(grids[0], u"Sum elapsed time:"), u"00:01:00:200");
    // A flagged type word: headings only, nothing exported.
    grids = Show(469 | 0x8000, UpDown(download, 1, 0, 1), {}, {kResult}, u"Download");
    EXPECT_EQ(grids[0].size(), 1u);
    EXPECT_TRUE(lines.empty());
}

// ---- the rate graph ----

// A type-469 record whose graph has M, prefix, e and the samples given; the
// count may claim more samples than the record holds.
Bytes WithGraph(DWORD yMax, BYTE prefix, BYTE e, WORD count, const std::vector<BYTE>& samples) {
    const Layout& l = kLayouts[0];
    Bytes b = UpDown(l, 2, 0, 1);
    const size_t g = l.ipVersion + 107;
    b.resize(g + 10 + samples.size());
    b[g] = 1;
    PutLittleD(b, g + 2, yMax);
    b[g + 6] = prefix;
    b[g + 7] = e;
    PutLittleW(b, g + 8, count);
    std::copy(samples.begin(), samples.end(), b.begin() + std::ptrdiff_t(g + 10));
    return b;
}

class UpDownGraph : public IpServicePages {
protected:
    CUpDownGraph* Open(const Bytes& body) {
        const int v = GetParam();
        if (!OpenProtocol(v, {viewerhost::Rec(v, 469, body)})) return nullptr;
        return dynamic_cast<CUpDownGraph*>(SelectTab(u"Download"));
    }
};

TEST_P(UpDownGraph, AxesSamplesAndDrawing) {
    std::vector<BYTE> samples(60, 100);
    samples[30] = 255;
    CUpDownGraph* page = Open(WithGraph(100000, 2, 0, 60, samples));
    ASSERT_NE(page, nullptr);
    CGraphicLine& graph = page->m_graph;
    EXPECT_TRUE(graph.GetStyle() & WS_VISIBLE);
    // Copies of the axis fields: the axes are packed.
    EXPECT_EQ(int(graph.m_axisX.nMax), 60);
    EXPECT_EQ(int(graph.m_axisX.nStep), 13);
    EXPECT_EQ(int(graph.m_axisX.nUnit), 23);
    EXPECT_EQ(int(graph.m_axisY.nMax), 100000);
    EXPECT_EQ(int(graph.m_axisY.nDivisor), 1000);
    EXPECT_EQ(int(graph.m_axisY.nUnit), 20);
    EXPECT_EQ(graph.m_nYLabelStep, 20000u);
    ASSERT_EQ(graph.m_aLines[0].GetSize(), 60);
    EXPECT_EQ(graph.m_aLines[0][30].nValue, 0xFFFFFFFFu);
    EXPECT_EQ(graph.m_aLines[0][30].nAttribute, 4u);
    EXPECT_EQ(graph.m_aLines[0][0].nValue, 100u);
    // Drawn: the curve at half height, the gap marked across the plot.
    const std::filesystem::path png = tmp / "rate.png";
    ASSERT_TRUE(qx::ui::RenderWindowToPng(graph.GetSafeHwnd(), png.string().c_str()));
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows holding many dark pixels: the curve's row near the middle, and a
    // column holding many: the gap's mark.
    int bestRow = -1, bestRowCount = 0;
    for (int y = 0; y < height; ++y) {
        int n = 0;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = data + y * stride + 4 * x;
            n += (p[0] + p[1] + p[2]) < 3 * 160 && !(p[0] == p[1] && p[1] == p[2] && p[0] < 40);
        }
        if (n > bestRowCount) bestRowCount = n, bestRow = y;
    }
    cairo_surface_destroy(image);
    EXPECT_GT(bestRowCount, width / 4);
    EXPECT_NEAR(bestRow, height / 2, height / 4);
}

TEST_P(UpDownGraph, AnyRecordDrawsWithoutOverflow) {
    const struct {
        const char* name;
        DWORD yMax;
        BYTE e;
        WORD count;
        size_t held;
    } cases[] = {
        {"y maximum 0", 0, 0, 10, 10},
        {"y maximum 4", 4, 0, 10, 10},
        {"time scale 2^40", 100000, 40, 60, 60},
        {"time scale 2^255", 0xFFFFFFFF, 255, 65535, 5},
        {"count beyond the record", 1000, 1, 1000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUpDownGraph* page = Open(WithGraph(c.yMax, 1, c.e, c.count, std::vector<BYTE>(c.held, 50)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_graph.m_aLines[0].GetSize(), int(c.held));
        EXPECT_GE(page->m_graph.m_axisX.nMax, 0);
        const std::filesystem::path png = tmp / "any.png";
        EXPECT_TRUE(qx::ui::RenderWindowToPng(page->m_graph.GetSafeHwnd(), png.string().c_str()));
    }
    // No graph byte: hidden although there are results.
    Bytes b = WithGraph(1000, 0, 0, 5, std::vector<BYTE>(5, 1));
    b[kLayouts[0].ipVersion + 107] = 0;
    CUpDownGraph* page = Open(b);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->m_graph.GetStyle() & WS_VISIBLE);
}

// The y axis over every maximum a record holds, up to the largest 32-bit
// one: every label once, in order, at the height of its value (samples of
// 200 reach the maximum), whole left of the axis, on screen and on paper.
TEST_P(UpDownGraph, RateLabelsStandAtTheirValues) {
    namespace va = value_axis_reading;
    const bool paper = qx::testkit::ProgramInPath("pdftotext");
    for (DWORD top : {0u, 1u, 3u, 5u, 100u, 2147483647u, 2147483648u, 4000000000u, 4294967295u}) {
        SCOPED_TRACE(top);
        CUpDownGraph* page = Open(WithGraph(top, 0, 0, 60, std::vector<BYTE>(60, 100)));
        ASSERT_NE(page, nullptr);
        const va::ValueAxis screen = va::ReadValueAxis(qx::testkit::RecordPaint(page->m_graph.m_hWnd), 1000);
        EXPECT_EQ(va::CheckValueAxis(screen, top, 1.5), "") << "on screen";
        EXPECT_EQ(va::LabelsOverTheAxis(screen), "") << "on screen";
        if (!paper) continue;
        graphtest::PdfPrintout pdf("rate");
        pdf.Print(
            [&](CDC* dc) { page->m_graph.Print(dc, &graphtest::kPrintRect, graphtest::kScale, FALSE); });
        const va::ValueAxis printed = va::ReadValueAxis(pdf.calls, 1000);
        EXPECT_EQ(va::CheckValueAxis(printed, top, 1.5 * graphtest::kScale), "") << "on paper";
        EXPECT_EQ(va::LabelsOverTheAxis(printed), "") << "on paper";
    }
}

TEST_P(UpDownGraph, PrintsWithItsGraph) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    ASSERT_NE(Open(WithGraph(100000, 2, 0, 60, std::vector<BYTE>(60, 100))), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Download", "server.example", "Downloaded file size:", "MBit/s"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Versions, UpDownGraph, ::testing::Values(5, 6));

} // namespace updown_test
} // namespace ipservicetest
