// Captured pages printed on the PDF printer: texts and frames, grids that
// continue over printed pages, grids in bands, the resume slots, and pages
// that print the same whatever order they are drawn in.
#include "print_test_support.h"

#include "gdi/gdi_record.h"

#include <sstream>

#include "adslgraphic.h"
#include "pages/mpdiagram.h"
#include "zoomgraph.h"

#include <algorithm>
#include <fstream>
#include <map>

using namespace printtest;

namespace print_pdf_test {
namespace {

class PrintPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PdfToolsMissing()) GTEST_SKIP() << "poppler tools missing";
    }
    // Paginates the lists and prints every page in order with its footer.
    std::vector<std::string> PrintAll(const std::string& name) {
        PdfJob job(name);
        BeginOn(printer, &job.dc);
        const int pages = printer.Paginate(&job.dc, lists);
        for (int p = 1; p <= pages; ++p)
            job.Page([&](CDC* dc) {
                printer.PrintPage(dc, lists, p);
                printer.PrintFooter(dc, footer, p);
            });
        printer.EndJob();
        return job.Pages();
    }
    void Add(CWnd& page, int titleId = 0, const char16_t* title = u"") {
        lists.AddTail(Capture(page, MP_CAPTURE_PAGE, titleId, title));
    }
    CMpPrinter printer;
    CListOfPrintList lists;
    MpFooterTexts footer{u"Protocol1", u"Customer Line", 3, 7, u"ID-4711"};
};

TEST_F(PrintPdfTest, TextsTitlesAndFooterArePrinted) {
    TestPage page;
    page.Text(u"Measured &Value", 1001, CRect(10, 20, 300, 40));
    page.GroupBox(u"Framed", 1003, CRect(5, 50, 400, 150));
    Add(page.wnd, 60197, u"Results");
    const auto pages = PrintAll("texts");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0];
    for (const char* w :
         {"Results", "Measured Value", "Framed", "Protocol1 / Customer Line / V3.07", "ID-4711"})
        EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    // The title sits above the page's first control.
    EXPECT_LT(text.find("Results"), text.find("Measured Value"));
}

// The rows of a page rendered in grey at `dpi` that hold ink (darker than mid
// grey), top to bottom; the page's height in pixels into *height.
std::vector<int> InkRows(const std::string& pdf, int dpi, int* height) {
    const std::string base = pdf + "_ink";
    std::string output;
    tk::RunProgram(
        {"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, base},
        output);
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    std::vector<unsigned char> pixels(size_t(w) * size_t(h));
    in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
    std::filesystem::remove(base + ".pgm");
    *height = h;
    std::vector<int> rows;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[size_t(y) * size_t(w) + size_t(x)] < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST_F(PrintPdfTest, TheFooterIsPrintedWholeBelowTheListsAndOnThePaper) {
    TestPage page;
    page.Text(u"Top line", 1001, CRect(10, 10, 300, 30));
    Add(page.wnd);
    PdfJob job("footer");
    BeginOn(printer, &job.dc);
    const int pages = printer.Paginate(&job.dc, lists);
    ASSERT_EQ(pages, 1);
    // The context holds its own small font when the page and its footer print.
    job.Page([&](CDC* dc) {
        printer.PrintPage(dc, lists, 1);
        printer.PrintFooter(dc, footer, 1);
    });
    printer.EndJob();
    job.Finish();
    constexpr int kDpi = 100; // the job's 600 dots per inch are 6 units a pixel
    int height = 0;
    const std::vector<int> ink = InkRows(job.Path(), kDpi, &height);
    ASSERT_FALSE(ink.empty());
    const int areaBottom = printer.m_rectDraw.bottom / 6;
    std::vector<int> below;
    for (int y : ink)
        if (y > areaBottom) below.push_back(y);
    ASSERT_FALSE(below.empty()) << "no footer below the drawing area";
    // An 8-point line of text is about 11 pixels high at 100 dots per inch;
    // its ink reaches from the capitals' tops to the descenders.
    EXPECT_GE(below.back() - below.front(), 7) << "the footer's texts are cut";
    EXPECT_LT(below.back(), height - 1) << "the footer runs off the paper";
}

// How many printed pages hold a cell of column c of a TestPage grid, and
// whether each of them shows the column's heading above its first such cell.
int PagesOfColumn(const std::vector<std::string>& pages, const std::string& prefix, int c, int rows,
                  bool* headed) {
    int holding = 0;
    *headed = true;
    for (const std::string& page : pages) {
        size_t first = std::string::npos;
        for (int r = 1; r < rows; ++r) {
            const std::string cell = prefix + "r" + std::to_string(r) + "c" + std::to_string(c);
            const size_t at = page.find(cell);
            if (at != std::string::npos && (first == std::string::npos || at < first)) first = at;
        }
        if (first == std::string::npos) continue;
        ++holding;
        *headed = *headed && page.find(prefix + "H" + std::to_string(c)) < first;
    }
    return holding;
}

TEST_F(PrintPdfTest, ALongGridGoesOnFromTheNextRowUnderItsHeadingsOnEveryPage) {
    TestPage header;
    header.Text(u"Header form", 1001, CRect(10, 10, 300, 30));
    Add(header.wnd);
    TestPage page;
    page.Text(u"Above the grid", 1001, CRect(10, 10, 300, 30));
    page.Grid(1010, CRect(10, 40, 590, 390), 200, 3, "t");
    Add(page.wnd, 60197, u"Table");
    const auto pages = PrintAll("long");
    ASSERT_GE(pages.size(), 3u);
    const std::string all = JoinPages(pages);
    // Every row exactly once, in order, the heading over it on every page.
    bool headed = false;
    EXPECT_EQ(Count(all, "tH0"), PagesOfColumn(pages, "t", 0, 200, &headed));
    EXPECT_TRUE(headed);
    // The grid's page is taller than a printed page: it begins below the
    // header form and goes on over the next pages.
    EXPECT_NE(pages[0].find("Header form"), std::string::npos);
    EXPECT_NE(pages[0].find("tH0"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("tr1c2"), std::string::npos) << pages[0];
    size_t last = 0;
    for (int r = 1; r < 200; ++r) {
        const std::string cell = "tr" + std::to_string(r) + "c2";
        EXPECT_EQ(Count(all, cell), 1) << cell;
        const size_t at = all.find(cell);
        EXPECT_GT(at, last) << cell;
        last = at;
    }
    // Page numbers in the footers.
    for (size_t p = 0; p < pages.size(); ++p)
        EXPECT_NE(pages[p].find("Protocol1 / Customer Line / V3.07"), std::string::npos) << p;
}

// Where a captured page begins: below the pages before it when it fits
// there; on the next printed page when it fits on one but not below them,
// or when not even its first rows fit; a page taller than a printed page
// begins where it is.
TEST_F(PrintPdfTest, APageBeginsOnThePrintedPageThatHoldsWhatFits) {
    const struct {
        const char* name;
        int headerHeight; // pixels of the page before
        int rows;         // of the grid page, 0: a text page 400 pixels high
        size_t firstPage; // the printed page of the page's first line
    } cases[] = {
        {"short after short", 100, 0, 0},
        {"fits alone, not below", 600, 0, 1},
        {"long grid after short", 100, 200, 0},
        {"long grid after full", 780, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lists.RemoveAll();
        TestPage header(600, c.headerHeight);
        header.Text(u"Header form", 1001, CRect(10, 10, 590, 30));
        header.Text(u"Header end", 1002, CRect(10, c.headerHeight - 25, 590, c.headerHeight - 5));
        Add(header.wnd);
        TestPage page(600, 400);
        page.Text(u"Page start", 1001, CRect(10, 10, 590, 30));
        if (c.rows)
            page.Grid(1010, CRect(10, 40, 590, 390), c.rows, 2, "q");
        else
            page.Text(u"Page end", 1002, CRect(10, 370, 590, 390));
        Add(page.wnd, 60197, u"Table");
        const auto pages = PrintAll(std::string("begin") + std::to_string(&c - cases));
        ASSERT_GT(pages.size(), c.firstPage);
        EXPECT_NE(pages[c.firstPage].find("Page start"), std::string::npos) << pages[c.firstPage];
        EXPECT_NE(pages[0].find("Header end"), std::string::npos);
        const std::string all = JoinPages(pages);
        EXPECT_EQ(Count(all, "Table"), 1);
        for (int r = 1; r < c.rows; ++r)
            ASSERT_EQ(Count(all, "qr" + std::to_string(r) + "c1"), 1) << r;
    }
}

// The sub-pages of a part carry its title: printed once on a printed page
// that shows the part already, again on a page of their own.
TEST_F(PrintPdfTest, APartsTitlePrintsOncePerPrintedPage) {
    TestPage result(600, 60), eoc(600, 60), tall(600, 760), other(600, 40);
    result.Text(u"Result rows", 1001, CRect(10, 20, 590, 40));
    eoc.Text(u"EOC rows", 1001, CRect(10, 20, 590, 40));
    tall.Text(u"Tall rows", 1001, CRect(10, 20, 590, 40));
    tall.Text(u"Tall end", 1002, CRect(10, 700, 590, 720));
    other.Text(u"Other rows", 1001, CRect(10, 10, 590, 30));
    Add(result.wnd, 60410, u"Line Pair1");
    Add(eoc.wnd, 60413, u"Line Pair1");
    Add(tall.wnd, 60413, u"Line Pair1");
    Add(other.wnd, 5678, u"Line Pair1"); // another part of the same name
    for (size_t i = 1; i < 3; ++i)
        lists.m_lists[i]->m_bContinuesPart = true;
    const auto pages = PrintAll("titles");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Count(pages[0], "Line Pair1"), 1) << pages[0];
    EXPECT_NE(pages[0].find("EOC rows"), std::string::npos);
    EXPECT_EQ(Count(pages[1], "Line Pair1"), 2) << pages[1];
    EXPECT_NE(pages[1].find("Other rows"), std::string::npos);
}

TEST_F(PrintPdfTest, AWideGridPrintsInBandsOneUnderTheOther) {
    TestPage page(900, 300);
    CSpreadSheet& grid = page.Grid(1010, CRect(0, 0, 300, 200), 4, 12, "w");
    for (int c = 0; c < 12; ++c)
        grid.SetItemText(1, c, qx::FromUtf8("widecolumnvalue" + std::to_string(c) + "xxxxxxxxxxxx").c_str());
    Add(page.wnd);
    const auto pages = PrintAll("bands");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0];
    for (int c = 1; c < 12; ++c)
        EXPECT_EQ(Count(text, "wH" + std::to_string(c)), 1) << c;
    // The last heading is printed in a band below the first one's rows.
    EXPECT_GT(text.find("wH11"), text.find("wr3c1"));
    // Every band starts with the column that names the rows.
    const int bands = Count(text, "wH0");
    EXPECT_GE(bands, 2);
    for (int r = 2; r < 4; ++r)
        EXPECT_EQ(Count(text, "wr" + std::to_string(r) + "c0"), bands) << r;
}

// Every band of a wide grid repeats the columns that name its rows: its
// fixed columns, or the first column where it has none; on each printed
// line a row's label stands left of that row's cells.
TEST_F(PrintPdfTest, EveryBandOfAWideGridCarriesItsRowLabels) {
    for (int fixedColumns : {0, 1}) {
        SCOPED_TRACE(fixedColumns);
        lists.RemoveAll();
        TestPage page(900, 300);
        CSpreadSheet& grid = page.Grid(1010, CRect(0, 0, 300, 200), 4, 30, "v");
        grid.SetFixedColumnCount(fixedColumns);
        for (int r = 1; r < 4; ++r)
            grid.SetItemText(r, 0, qx::FromUtf8("Label" + std::to_string(r) + ":").c_str());
        for (int c = 1; c < 30; ++c)
            grid.SetItemText(1, c, qx::FromUtf8("value" + std::to_string(c) + "xxxxxxxxxxxx").c_str());
        Add(page.wnd);
        const auto pages = PrintAll("rowlabels" + std::to_string(fixedColumns));
        const std::string all = JoinPages(pages);
        const int bands = Count(all, "vH0");
        EXPECT_GE(bands, 3);
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);)
            for (int r = 1; r < 4; ++r) {
                const size_t cell = line.find(r == 1 ? std::string("value") : "vr" + std::to_string(r) + "c");
                if (cell == std::string::npos) continue;
                EXPECT_LT(line.find("Label" + std::to_string(r) + ":"), cell) << line;
            }
        for (int r = 1; r < 4; ++r)
            EXPECT_EQ(Count(all, "Label" + std::to_string(r)), bands) << r;
    }
}

// The texts a drawing put into rectangles (DrawText), in drawing order.
struct DrawnText {
    std::string text;
    RECT rect;
    LONG height; // of the font
};
std::vector<DrawnText> TextsOf(const std::vector<qx::gdi::DrawCall>& calls) {
    std::vector<DrawnText> out;
    for (const qx::gdi::DrawCall& c : calls)
        if (c.op == qx::gdi::DrawOp::TextInRect && c.points.size() >= 2 && !c.text.empty())
            out.push_back({qx::ToUtf8(c.text), RECT{c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y},
                           std::abs(c.font.lfHeight)});
    return out;
}
const DrawnText* Drawn(const std::vector<DrawnText>& texts, const std::string& start) {
    for (const DrawnText& t : texts)
        if (t.text.rfind(start, 0) == 0) return &t;
    return nullptr;
}
// The lowest y of the horizontal lines drawn.
LONG LowestLine(const std::vector<qx::gdi::DrawCall>& calls) {
    LONG lowest = 0;
    for (const qx::gdi::DrawCall& c : calls)
        if (c.op == qx::gdi::DrawOp::LineTo && c.points.size() == 2 && c.points[0].y == c.points[1].y)
            lowest = std::max(lowest, c.points[0].y);
    return lowest;
}

// A text wider than its box prints whole: beside it where the page is free,
// on more lines where it is not (at blanks and separators; between
// characters at no less than 6 points where a piece is wider still), and
// what lies below moves down, a group box around it growing with it.
TEST_F(PrintPdfTest, ATextWiderThanItsBoxPrintsWhole) {
    const std::string number = "No.: 1234567890123456789012345";
    const std::string rate = "2000000000 (3.05e+001)";
    const std::string ports = "80,443,5260,8080,8443,9000,10000,20000,30000,40000,50000,60000";
    const std::string hex = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    TestPage page(600, 200);
    page.Text(qx::FromUtf8(number).c_str(), 1001, CRect(300, 10, 340, 22));
    page.Text(qx::FromUtf8(rate).c_str(), 1002, CRect(10, 40, 55, 52));
    page.Text(u"Next", 1003, CRect(60, 40, 100, 52));
    page.Text(u"Below", 1004, CRect(10, 56, 100, 68));
    page.GroupBox(u"Group", 1005, CRect(200, 35, 300, 90));
    page.Text(qx::FromUtf8(ports).c_str(), 1006, CRect(205, 50, 240, 62));
    page.Text(qx::FromUtf8(hex).c_str(), 1007, CRect(245, 50, 295, 62));
    page.Text(u"Under the group", 1008, CRect(200, 95, 300, 107));
    page.Text(u"The page's width", 1009, CRect(10, 150, 590, 162));
    Add(page.wnd);
    std::vector<qx::gdi::DrawCall> calls;
    qx::gdi::RecordDrawCalls(&calls);
    const auto pages = PrintAll("wholetexts");
    qx::gdi::RecordDrawCalls(nullptr);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0];
    EXPECT_NE(text.find(number), std::string::npos) << text;
    for (const char* part : {"2000000000", "(3.05e+001)", "Next", "Below"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    const std::vector<DrawnText> texts = TextsOf(calls);
    const DrawnText *wrapped = Drawn(texts, "2000000000"), *below = Drawn(texts, "Below"),
                    *portList = Drawn(texts, "80,"), *hexDigits = Drawn(texts, "0123"),
                    *under = Drawn(texts, "Under the group"), *footer = nullptr;
    for (const DrawnText& t : texts)
        if (t.text.find("Protocol1") == 0) footer = &t;
    ASSERT_TRUE(wrapped && below && portList && hexDigits && under && footer);
    // On more lines, and what was below it is below them.
    EXPECT_NE(wrapped->text.find('\n'), std::string::npos) << wrapped->text;
    EXPECT_GE(below->rect.top, wrapped->rect.bottom);
    // Every character of the lists, in order, none cut short.
    for (const auto& [drawn, whole] : {std::pair{portList, ports}, std::pair{hexDigits, hex}}) {
        std::string joined = drawn->text;
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        EXPECT_EQ(joined, whole);
        EXPECT_NE(drawn->text.find('\n'), std::string::npos) << drawn->text;
        // At 6 points at least: the footer prints at 8.
        EXPECT_GE(drawn->height * 8, footer->height * 6 - 8) << drawn->text;
    }
    // The group box reaches below its texts, and what was under it is below it.
    const LONG frameBottom = LowestLine(calls);
    EXPECT_GE(frameBottom, std::max(portList->rect.bottom, hexDigits->rect.bottom));
    EXPECT_GT(under->rect.top, frameBottom);
}

// Long grids on an ordinary page, one in bands and one after it, below a
// header: every cell prints once, in order, under its column's heading on
// every page, on pages that hold nothing over one another.
TEST_F(PrintPdfTest, LongGridsInBandsPrintEveryCellOnce) {
    TestPage header;
    header.Text(u"Header form", 1001, CRect(10, 10, 300, 30));
    Add(header.wnd);
    TestPage page(900, 400);
    page.Text(u"Above the grids", 1001, CRect(10, 10, 300, 30));
    CSpreadSheet& wide = page.Grid(1010, CRect(10, 40, 590, 200), 150, 10, "b");
    for (int c = 0; c < 10; ++c)
        wide.SetItemText(1, c, qx::FromUtf8("widecolumnvalue" + std::to_string(c) + "xxxxxxxxxxxx").c_str());
    page.Grid(1011, CRect(10, 210, 590, 390), 120, 3, "n");
    page.Text(u"Below the grids", 1002, CRect(10, 392, 300, 399));
    Add(page.wnd, 60197, u"Table");
    const auto pages = PrintAll("longbands");
    const std::string all = JoinPages(pages);
    for (const char* prefix : {"b", "n"}) {
        SCOPED_TRACE(prefix);
        const int columns = *prefix == 'b' ? 10 : 3, rows = *prefix == 'b' ? 150 : 120;
        // The first column names the rows: every band repeats it.
        for (int c = *prefix == 'b' ? 1 : 0; c < columns; ++c) {
            bool headed = false;
            EXPECT_EQ(Count(all, prefix + std::string("H") + std::to_string(c)),
                      PagesOfColumn(pages, prefix, c, rows, &headed))
                << c;
            EXPECT_TRUE(headed) << c;
            for (int r = 2; r < rows; ++r) {
                const std::string cell =
                    prefix + std::string("r") + std::to_string(r) + "c" + std::to_string(c);
                ASSERT_EQ(Count(all, cell), 1) << cell;
            }
        }
    }
    EXPECT_EQ(Count(all, "Below"), 1);
    EXPECT_LT(all.find("nr119c2"), all.find("Below the grids"));
    EXPECT_LT(all.find("br149c9"), all.find("nH0"));
}

TEST_F(PrintPdfTest, OnlyTwoGridsResumeTheThirdStartsAgain) {
    TestPage page;
    for (int g = 0; g < 3; ++g)
        page.Grid(1010 + g, CRect(0, 0, 300, 100), 120, 1, "g" + std::to_string(g));
    PdfJob job("resume");
    BeginOn(printer, &job.dc);
    printer.m_dPrintScale = 4.0;
    LOGFONTW lf = printer.m_logFont;
    CFont font;
    font.CreateFontIndirect(&lf);
    job.Page([&](CDC* dc) {
        CFont* old = dc->SelectObject(&font);
        int measured = 0;
        for (auto& grid : page.grids)
            printer.PrintGrid(dc, grid.get(), RECT{0, 0, 300, 100}, &measured, FALSE);
        dc->SelectObject(old);
    });
    EXPECT_TRUE(printer.m_resume.slots[0].bUsed);
    EXPECT_TRUE(printer.m_resume.slots[1].bUsed);
    EXPECT_EQ(printer.m_resume.slots[0].hGrid, page.grids[0]->m_hWnd);
    EXPECT_EQ(printer.m_resume.slots[1].hGrid, page.grids[1]->m_hWnd);
    const int resumeRow = printer.m_resume.slots[0].nRow;
    EXPECT_GT(resumeRow, 5);
    job.Page([&](CDC* dc) {
        CFont* old = dc->SelectObject(&font);
        int measured = 0;
        for (auto& grid : page.grids)
            printer.PrintGrid(dc, grid.get(), RECT{0, 0, 300, 100}, &measured, FALSE);
        dc->SelectObject(old);
    });
    const auto pages = job.Pages();
    ASSERT_EQ(pages.size(), 2u);
    const std::string next = "r" + std::to_string(resumeRow) + "c0";
    EXPECT_EQ(Count(pages[1], "g0" + next), 1);
    EXPECT_EQ(Count(pages[1], "g0r1c0"), 0);
    EXPECT_EQ(Count(pages[1], "g2r1c0"), 1); // the third grid from its start
    EXPECT_EQ(Count(pages[0], "g0" + next), 0);
}

TEST_F(PrintPdfTest, GraphsAndTheDiagramPrintThemselvesZoomGraphsAreLeftOut) {
    TestPage page(600, 500);
    for (int i = 0; i < 3; ++i) // placeholders, as a dialog template makes them
        ::CreateWindowExW(
            0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 20 + 130 * i, 580, 120, page.wnd.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(i == 2 ? 7618 : 1001 + i)), nullptr, nullptr);
    CADSLGraphic overview;
    CZoomGraph zoom;
    CMPInfoDiagram diagram;
    ASSERT_TRUE(overview.SubclassDlgItem(1001, &page.wnd));
    ASSERT_TRUE(zoom.SubclassDlgItem(1002, &page.wnd));
    ASSERT_TRUE(diagram.SubclassDlgItem(7618, &page.wnd));
    RECT rc{0, 20, 580, 140};
    overview.SetScale(0, 15, 256, &rc, nullptr, 3, 1, 4.3125f);
    overview.m_strCaption = u"Bits/Tone";
    for (UINT k = 0; k < 256; ++k)
        overview.AddValue(5, k < 128 ? 0 : 1, 0);
    RECT zr{0, 150, 580, 270};
    zoom.SetScale(512, 256, 0, 15, &zr, 1, 4.3125f);
    zoom.m_strCaption = u"ZoomCaption";
    diagram.SetGrid(1, 2);
    diagram.AddElementAt(0, 0, u"Interface", 1);
    Add(page.wnd);
    const auto pages = PrintAll("graphs");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Bits/Tone"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Upstream"), std::string::npos);
    EXPECT_NE(pages[0].find("Interface"), std::string::npos);
    EXPECT_EQ(pages[0].find("ZoomCaption"), std::string::npos);
}

TEST_F(PrintPdfTest, BadShapesPrintWithoutEndlessLoops) {
    TestPage page;
    page.Text(u"", 1001, CRect(0, 0, 10, 10)).SetWindowText(CString(u'x', 3000));
    page.Grid(1010, CRect(0, 20, 300, 40), 0, 0, "e");
    page.Grid(1011, CRect(0, 50, 300, 70), 3, 0, "e");
    CSpreadSheet& long_ = page.Grid(1012, CRect(0, 80, 590, 390), 2, 1, "l");
    long_.SetItemText(1, 0, CString(u'y', 1500));
    Add(page.wnd);
    TestPage tall;
    tall.Grid(1013, CRect(0, 0, 590, 390), 2000, 1, "t");
    Add(tall.wnd);
    TestPage bare; // no controls at all
    Add(bare.wnd);
    const auto pages = PrintAll("bad");
    ASSERT_GT(pages.size(), 10u);
    const std::string all = JoinPages(pages);
    EXPECT_EQ(Count(all, "tr1999c0"), 1);
    // A grid whose window is gone is skipped.
    lists.RemoveAll();
    TestPage gone;
    gone.Grid(1014, CRect(0, 0, 300, 100), 10, 1, "gone");
    Add(gone.wnd);
    gone.grids.clear();
    const auto after = PrintAll("gone");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].find("gonear1c0"), std::string::npos);
}

// Pages drawn into bitmaps: each page's pixels, whatever was drawn before.
std::map<int, std::vector<DWORD>> Render(CMpPrinter& printer, CListOfPrintList& lists,
                                         const std::vector<int>& order, int* count) {
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    const int width = 1240, height = 1754; // A4 at 150 dots per inch
    std::map<int, std::vector<DWORD>> out;
    printer.m_rectDraw = CRect(0, 0, width, height);
    printer.BeginJob(&screen);
    printer.AdjustPrintArea(&screen, printer.m_rectDraw);
    *count = printer.Paginate(&screen, lists);
    for (int page : order) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, bmp);
        dc.PatBlt(0, 0, width, height, WHITENESS);
        printer.PrintPage(&dc, lists, page);
        ::GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        std::vector<DWORD> pixels(p, p + width * height);
        ::SelectObject(dc.m_hDC, old);
        ::DeleteObject(bmp);
        if (out.count(page)) {
            EXPECT_EQ(out[page], pixels) << "page " << page << " drawn again";
        }
        out[page] = pixels;
    }
    printer.EndJob();
    return out;
}

TEST(PrintOrder, PagesRenderTheSameInAnyOrder) {
    TestPage page;
    page.Text(u"Above", 1001, CRect(10, 10, 300, 30));
    page.Grid(1010, CRect(10, 40, 590, 390), 300, 2, "o");
    auto capture = [&] {
        CListOfPrintList lists;
        lists.AddTail(Capture(page.wnd));
        return lists;
    };
    CMpPrinter once, mixed;
    CListOfPrintList first = capture(), second = capture();
    int pages = 0;
    const auto inOrder = Render(once, first, {1, 2, 3}, &pages);
    ASSERT_GE(pages, 3);
    const auto shuffled = Render(mixed, second, {1, 2, 1, 3, 2}, &pages);
    for (int p = 1; p <= 3; ++p) {
        ASSERT_TRUE(shuffled.count(p));
        EXPECT_TRUE(inOrder.at(p) == shuffled.at(p)) << "page " << p;
        EXPECT_NE(std::count(inOrder.at(p).begin(), inOrder.at(p).end(), 0xFFFFFFFFu),
                  static_cast<long>(inOrder.at(p).size()))
            << "page " << p << " is blank";
    }
    // Page 3 first: the grid rows carried over from pages 1 and 2 are found.
    CMpPrinter late;
    CListOfPrintList third = capture();
    const auto lateFirst = Render(late, third, {3}, &pages);
    EXPECT_TRUE(lateFirst.at(3) == inOrder.at(3));
}

} // namespace
} // namespace print_pdf_test
