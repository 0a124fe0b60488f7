// The print layout of every result family: the seeds of each result-page
// fuzz target wrapped as protocol files (the record chosen from an input as
// the target chooses it), and protocols of known values for the pages that
// grow on paper, printed through the viewer to the PDF printer. Each
// printout is read back word by word and checked: no two words overlap,
// every word lies on its page and above the footer's line, no grid's
// heading ends a page whose next page goes on with its rows, and graph axes
// carry no more labels on paper than on screen.
#include "result_pages.h"

#include "family_protocols.h"

#include "hmp5.h"
#include "measprotview.h"
#include "mppaircontainers.h"
#include "mpresource.h"
#include "mptypes.h"
#include "print/mpprintparts.h"
#include "pages/parcontainers.h"
#include "print/printcapture.h"

#include "gdi/gdi_record.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>

namespace print_layout_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::PdfWord;
using viewerhost::Rec;

using family_protocols::Families;
using family_protocols::PatternBody;
using family_protocols::SeedFamily;
using family_protocols::SeedRecords;

// Protocols of known values for the pages that grow on paper.

// A VPI/VCI scan (type 49) that found n connections.
Bytes VpiVciScan(int n) {
    Bytes b(1518, 0);
    b[14] = 1;
    viewerhost::PutLittleW(b, 1516, WORD(n));
    for (int i = 0; i < n; ++i) {
        b[16 + 3 * size_t(i)] = BYTE(i);
        viewerhost::PutLittleW(b, 16 + 3 * size_t(i) + 1, WORD(32 + i));
    }
    return b;
}

// A download with its rate graph (type 469) of n samples of 2^20 seconds
// each: the time axis' step saturates, so its range holds thousands of steps.
Bytes DownloadGraph(int n) {
    constexpr size_t kGraph = 330 + 107;
    Bytes b(kGraph + 10 + size_t(n), 0);
    b[0] = 1;
    b[kGraph] = 1;
    viewerhost::PutLittleD(b, kGraph + 2, 100000);
    b[kGraph + 7] = 20;
    viewerhost::PutLittleW(b, kGraph + 8, WORD(n));
    for (int i = 0; i < n; ++i)
        b[kGraph + 10 + size_t(i)] = BYTE(i % 200);
    return b;
}

// A PoE test (type 421) whose voltage and power were not received.
Bytes PoeWithoutPower() {
    Bytes b(21, 0);
    for (size_t i = 0; i < 4; ++i)
        b[2 + i] = b[6 + i] = BYTE(i);
    b[10] = 3;
    b[11] = 1;
    viewerhost::PutLittleW(b, 12, 0xFFFF);
    viewerhost::PutLittleW(b, 14, 0xFFFF);
    return b;
}

// A PPP trace that logged more entries than it kept: the notice over the grid.
Bytes PppTraceWithNotice() {
    Bytes b(16, 0);
    viewerhost::PutLittleW(b, 9, 100);
    return b;
}

// A G.fast line result (type 587) of that many pairs, the pair in byte 0.
std::vector<Bytes> GfastPairs(int pairs) {
    std::vector<Bytes> records;
    for (int pair = 0; pair < pairs; ++pair) {
        Bytes result(514, 0);
        result[0] = BYTE(pair);
        records.push_back(Rec(6, 587, result));
    }
    return records;
}

// An X.31 test (type 10) that reached a number of 25 digits, one TEI.
Bytes X31WithLongNumber() {
    Bytes b(49, 0);
    b[0] = 10;
    b[2] = 1;
    b[3] = 25;
    for (size_t i = 0; i < 25; ++i)
        b[4 + i] = BYTE('0' + (i + 1) % 10);
    b[29] = 64, b[30] = 1, b[31] = 1;
    return b;
}

// A layer-1 status (type 12) whose code error count is 2,000,000,000 in
// 32 x 2,048,000 bits and whose E-bit and frame error counts have ten digits.
Bytes L1WithLongCounts() {
    Bytes b(29, 0);
    b[0] = 12;
    viewerhost::PutLittleD(b, 9, 2000000000);
    viewerhost::PutLittleW(b, 13, 1);
    viewerhost::PutLittleD(b, 15, 4000000000u);
    viewerhost::PutLittleD(b, 19, 2000000000);
    viewerhost::PutLittleW(b, 23, 32);
    viewerhost::PutLittleD(b, 25, 3999999999u);
    return b;
}

// Grid cells and footers as the print drew them, page by page: cells are
// the texts drawn with a cell format (grids draw their heading rows and
// columns in italics), a page ends with its footer's centred page number.
struct DrawnCell {
    RECT rect;
    bool heading;
    std::u16string text;
};
struct DrawnPage {
    std::vector<DrawnCell> cells;
    LONG firstText = LONG_MAX; // the top of the highest text that is no cell
};
using DrawnPages = std::vector<DrawnPage>;

DrawnPages CellsByPage(const std::vector<qx::gdi::DrawCall>& calls) {
    DrawnPages pages(1);
    for (const qx::gdi::DrawCall& call : calls) {
        if (call.op != qx::gdi::DrawOp::TextInRect || call.points.size() < 2) continue;
        if (call.font.lfWeight == 300) {
            if (call.flags & DT_CENTER) pages.emplace_back();
            continue;
        }
        const RECT r{call.points[0].x, call.points[0].y, call.points[1].x, call.points[1].y};
        if (call.flags == 0 || call.font.lfUnderline) {
            if (!call.text.empty()) pages.back().firstText = std::min(pages.back().firstText, r.top);
            continue;
        }
        pages.back().cells.push_back({r, call.font.lfItalic != 0, call.text});
    }
    pages.pop_back(); // after the last footer
    return pages;
}

// The top or the lowest line of cells on a page.
std::vector<DrawnCell> CellLine(const std::vector<DrawnCell>& cells, bool lowest) {
    std::vector<DrawnCell> out;
    if (cells.empty()) return out;
    LONG at = cells[0].rect.top;
    for (const DrawnCell& c : cells)
        at = lowest ? std::max(at, c.rect.top) : std::min(at, c.rect.top);
    for (const DrawnCell& c : cells)
        if (c.rect.top == at) out.push_back(c);
    return out;
}

bool AllHeadings(const std::vector<DrawnCell>& line) {
    return std::all_of(line.begin(), line.end(), [](const DrawnCell& c) { return c.heading; });
}

// Whether every cell of a line has a cell in the same column in the other.
bool InColumnsOf(const std::vector<DrawnCell>& line, const std::vector<DrawnCell>& other) {
    return std::all_of(line.begin(), line.end(), [&](const DrawnCell& c) {
        return std::any_of(other.begin(), other.end(), [&](const DrawnCell& o) { return o.rect.left == c.rect.left; });
    });
}

// A page that goes on with the rows of a grid from the page before (the
// page starts with a line of cells in the columns of that page's lowest
// line of rows) without the heading that grid had there; a page of cells
// with nothing written in them.
std::vector<std::string> ContinuedWithoutHeadings(const DrawnPages& pages) {
    std::vector<std::string> faults;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::vector<DrawnCell>& cells = pages[p].cells;
        if (!cells.empty() && pages[p].firstText == LONG_MAX &&
            std::all_of(cells.begin(), cells.end(), [](const DrawnCell& c) { return c.text.empty(); }))
            faults.push_back("page " + std::to_string(p + 1) + " prints only empty grid rows");
        if (p == 0) continue;
        const std::vector<DrawnCell> last = CellLine(pages[p - 1].cells, true), first = CellLine(cells, false);
        if (last.empty() || first.empty() || AllHeadings(first) || AllHeadings(last)) continue;
        if (pages[p].firstText < first[0].rect.top || !InColumnsOf(first, last)) continue;
        // The grid had a heading in these columns on the page before.
        std::map<LONG, std::vector<DrawnCell>> lines;
        for (const DrawnCell& c : pages[p - 1].cells)
            lines[c.rect.top].push_back(c);
        const bool hadHeading = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return AllHeadings(line.second) && InColumnsOf(first, line.second);
        });
        if (hadHeading)
            faults.push_back("page " + std::to_string(p + 1) + " goes on with a grid's rows without its headings");
    }
    return faults;
}

// A grid's heading that ends a page while its rows begin the next one: the
// lowest line of cells on a page is all heading, and the top line of the
// next page is all rows in the same columns.
std::vector<std::string> HeadingsApart(const DrawnPages& pages) {
    std::vector<std::string> faults;
    for (size_t p = 0; p + 1 < pages.size(); ++p) {
        const std::vector<DrawnCell> last = CellLine(pages[p].cells, true),
                                     first = CellLine(pages[p + 1].cells, false);
        if (last.empty() || first.empty()) continue;
        if (!AllHeadings(last)) continue;
        if (std::any_of(first.begin(), first.end(), [](const DrawnCell& c) { return c.heading; })) continue;
        if (InColumnsOf(first, last))
            faults.push_back("page " + std::to_string(p + 1) +
                             " ends with a grid heading, its rows on page " + std::to_string(p + 2));
    }
    return faults;
}

// Texts the print drew into a box too narrow for them: a line of a text
// without line breaking whose width in the font it was drawn in exceeds its
// box is clipped at its edge, or ends in "..." where the format says so.
std::vector<std::string> CutTexts(const std::vector<qx::gdi::DrawCall>& calls) {
    std::vector<std::string> faults;
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    for (const qx::gdi::DrawCall& call : calls) {
        if (call.op != qx::gdi::DrawOp::TextInRect || call.points.size() < 2 || call.text.empty()) continue;
        if (call.flags & (DT_NOCLIP | DT_WORDBREAK)) continue;
        const bool dots = call.flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
        CFont font;
        font.CreateFontIndirect(&call.font);
        CFont* old = measure.SelectObject(&font);
        const LONG width = call.points[1].x - call.points[0].x;
        size_t from = 0;
        while (from <= call.text.size()) {
            size_t to = call.text.find_first_of(u"\r\n", from);
            if (to == std::u16string::npos) to = call.text.size();
            const std::u16string line = call.text.substr(from, to - from);
            const LONG needed = line.empty() ? 0 : measure.GetTextExtent(CString(line.c_str())).cx;
            if (needed > width + (dots ? 0 : 2))
                faults.push_back("\"" + qx::ToUtf8(line) + "\" " + (dots ? "ends in \"...\"" : "cut") + ": " +
                                 std::to_string(needed) + " units in a box of " + std::to_string(width));
            from = to + 1;
        }
        measure.SelectObject(old);
    }
    return faults;
}

// Texts printed smaller than 6 points, measured against the footer's font
// (8 points, the light one).
std::vector<std::string> SmallTexts(const std::vector<qx::gdi::DrawCall>& calls) {
    std::vector<std::string> faults;
    LONG footer = 0;
    for (const qx::gdi::DrawCall& call : calls)
        if (call.op == qx::gdi::DrawOp::TextInRect && call.font.lfWeight == 300) footer = std::abs(call.font.lfHeight);
    if (footer == 0) return {"no footer printed"};
    for (const qx::gdi::DrawCall& call : calls) {
        if ((call.op != qx::gdi::DrawOp::TextInRect && call.op != qx::gdi::DrawOp::Text) || call.text.empty() ||
            call.font.lfHeight == 0)
            continue;
        const double points = 8.0 * std::abs(call.font.lfHeight) / footer;
        if (points < 5.9)
            faults.push_back("\"" + qx::ToUtf8(call.text) + "\" printed at " + std::to_string(points) + " points");
    }
    return faults;
}

// Printed words that end in "..." where the text drawn did not.
std::vector<std::string> DottedWords(const std::vector<PdfWord>& words,
                                     const std::vector<qx::gdi::DrawCall>& calls) {
    std::vector<std::string> faults;
    for (const PdfWord& w : words) {
        if (w.text.size() < 3 || w.text.compare(w.text.size() - 3, 3, "...") != 0) continue;
        const bool drawn = std::any_of(calls.begin(), calls.end(), [&](const qx::gdi::DrawCall& c) {
            return !c.text.empty() && qx::ToUtf8(c.text).find(w.text) != std::string::npos;
        });
        if (!drawn) faults.push_back("page " + std::to_string(w.page) + ": \"" + w.text + "\" is cut short");
    }
    return faults;
}

// Time labels ("h:mm:ss") on a page.
int TimeLabels(const std::vector<PdfWord>& words, int page) {
    static const std::regex time("^[0-9]+:[0-9]{2}:[0-9]{2}$");
    return int(std::count_if(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.page == page && std::regex_match(w.text, time);
    }));
}

struct Printout {
    fs::path pdf;
    std::vector<PdfWord> words;
    std::vector<viewerhost::PdfPageBox> pages;
    DrawnPages cells;
    std::vector<std::string> cut; // what the drawing calls tell is wrong
    std::vector<std::string> keys; // the names of the keys the screen shows
    std::vector<WORD> partless; // the types of the records that had no part of their own
};

// The names of the keys a shown page (and each of its group pages) shows.
void ShownKeyNames(CMDlgView* page, std::vector<std::string>& names) {
    if (!page) return;
    if (auto* container = dynamic_cast<CMpTabContainer*>(page))
        for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
            CRect item;
            if (!container->m_wndTabs.GetItemRect(i, &item)) continue;
            tk::ClickAt(container->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
            tk::Pump();
            if (container->m_pActivePage && container->m_pActivePage != page)
                ShownKeyNames(container->m_pActivePage, names);
        }
    for (const MpColourKey& key : page->GetColourKeys()) {
        CWnd* label = key.nameId ? page->GetDlgItem(key.nameId) : nullptr;
        if (!label || !label->IsWindowVisible()) continue;
        CString shown;
        label->GetWindowText(shown);
        shown.Remove(u'&');
        shown.Trim();
        if (!shown.IsEmpty()) names.push_back(qx::ToUtf8(shown.GetString()));
    }
}

class PrintLayout : public viewerhost::ResultPages {
protected:
    void SetUp() override {
        ResultPages::SetUp();
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdfinfo"))
            GTEST_SKIP() << "poppler tools missing";
    }
    // Prints the protocol and reads the printout back; no pages when it
    // did not open or print.
    // With keys, the names of the keys every tab shows first.
    Printout Print(int version, const std::vector<Bytes>& records, bool keys = false) {
        Printout out;
        if (!OpenProtocol(version, records)) return out;
        const std::vector<std::u16string> tabs = keys ? TabTexts(view) : std::vector<std::u16string>{};
        for (size_t i = 0; i < tabs.size(); ++i) {
            view->m_wndTabs.SetCurSel(int(i));
            NMHDR notify{view->m_wndTabs.GetSafeHwnd(), IDC_MP_TABS, UINT(TCN_SELCHANGE)};
            view->SendMessage(WM_NOTIFY, IDC_MP_TABS, reinterpret_cast<LPARAM>(&notify));
            tk::Pump();
            ShownKeyNames(view->m_pPage, out.keys);
        }
        const fs::path pdf = tmp / ("layout" + std::to_string(++printed) + ".pdf");
        std::vector<qx::gdi::DrawCall> calls;
        qx::gdi::RecordDrawCalls(&calls);
        const bool printedOut = PrintView(pdf);
        qx::gdi::RecordDrawCalls(nullptr);
        for (BYTE* r = doc->m_pContainer ? doc->m_pContainer->NextRecord(nullptr) : nullptr; r;
             r = doc->m_pContainer->NextRecord(r)) {
            const auto* record = reinterpret_cast<tagMpRecord*>(r);
            if (std::none_of(view->m_vecPrintParts.begin(), view->m_vecPrintParts.end(),
                             [&](const tagPrintPart& part) { return part.pRecord == record; }))
                out.partless.push_back(WORD(record->wType & MP_TYPE_MASK));
        }
        doc->OnCloseDocument();
        doc = nullptr;
        view = nullptr;
        if (!printedOut) return out;
        out.pdf = pdf;
        out.words = viewerhost::PdfWords(out.pdf, &out.pages);
        // The printer's drawing only: the device context of the footers.
        const auto footer = std::find_if(calls.begin(), calls.end(), [](const qx::gdi::DrawCall& c) {
            return c.op == qx::gdi::DrawOp::TextInRect && c.font.lfWeight == 300;
        });
        const HDC printer = footer != calls.end() ? footer->dc : nullptr;
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [&](const qx::gdi::DrawCall& c) { return c.dc != printer; }),
                    calls.end());
        out.cells = CellsByPage(calls);
        out.cut = CutTexts(calls);
        for (const std::string& f : SmallTexts(calls))
            out.cut.push_back(f);
        for (const std::string& f : DottedWords(out.words, calls))
            out.cut.push_back(f);
        return out;
    }
    // Every fault of a printout, one line each.
    static std::vector<std::string> Faults(const Printout& p) {
        std::vector<std::string> faults = viewerhost::PdfLayoutFaults(p.words, int(p.pages.size()));
        for (const std::string& f : viewerhost::PdfPlacementFaults(p.words, p.pages))
            faults.push_back(f);
        for (const std::string& f : HeadingsApart(p.cells))
            faults.push_back(f);
        for (const std::string& f : ContinuedWithoutHeadings(p.cells))
            faults.push_back(f);
        for (const std::string& f : p.cut)
            faults.push_back(f);
        for (const std::string& name : p.keys)
            if (viewerhost::PdfPhraseCount(p.words, name) == 0)
                faults.push_back("the key named \"" + name + "\" prints without its name");
        if (p.cells.size() != p.pages.size())
            faults.push_back("drawn " + std::to_string(p.cells.size()) + " pages, the PDF holds " +
                             std::to_string(p.pages.size()));
        return faults;
    }
    int printed = 0;
};

// The seeds of one family.
class PrintLayoutSeeds : public PrintLayout, public testing::WithParamInterface<size_t> {};

TEST_P(PrintLayoutSeeds, PrintApartOnTheirPagesAboveTheFooter) {
    const SeedFamily& family = Families()[GetParam()];
    for (const auto& [version, records] : SeedRecords(family)) {
        SCOPED_TRACE(std::string(family.folder) + " version " + std::to_string(version));
        const Printout out = Print(version, records);
        ASSERT_FALSE(out.pages.empty());
        for (const std::string& fault : Faults(out))
            ADD_FAILURE() << fault;
    }
}

std::string FamilyName(size_t family) {
    const std::string folder = Families()[family].folder;
    return folder.substr(0, folder.find('_'));
}

INSTANTIATE_TEST_SUITE_P(Families, PrintLayoutSeeds, testing::Range(size_t(0), Families().size()),
                         [](const testing::TestParamInfo<size_t>& info) { return FamilyName(info.param); });

// A share of one family's record types, [from, to): the walk over every
// record type is split so that each test prints a few dozen records.
struct TypeShare {
    size_t family, from, to;
    int nth, of;
};

constexpr size_t kTypesPerShare = 16;

std::vector<TypeShare> TypeShares() {
    std::vector<TypeShare> shares;
    for (size_t f = 0; f < Families().size(); ++f) {
        const size_t count = Families()[f].count;
        const size_t parts = (count + kTypesPerShare - 1) / kTypesPerShare;
        for (size_t k = 0; k < parts; ++k)
            shares.push_back({f, count * k / parts, count * (k + 1) / parts, int(k + 1), int(parts)});
    }
    return shares;
}

std::string ShareName(const testing::TestParamInfo<TypeShare>& info) {
    return FamilyName(info.param.family) + "_" + std::to_string(info.param.nth) + "of" + std::to_string(info.param.of);
}

void PrintTo(const TypeShare& share, std::ostream* os) {
    *os << FamilyName(share.family) << " types " << share.from << " to " << share.to;
}

class PrintLayoutTypes : public PrintLayout, public testing::WithParamInterface<TypeShare> {};

TEST_P(PrintLayoutTypes, EveryRecordTypePrintsWholeApartAndAboveTheFooter) {
    const SeedFamily& family = Families()[GetParam().family];
    for (size_t t = GetParam().from; t < GetParam().to; ++t) {
        const WORD type = family.types[t];
        // A record of 64 and one of 1400 bytes in one printout; a type
        // whose records do not print as parts of their own prints them one
        // by one.
        const std::vector<Bytes> records = {Rec(6, type, PatternBody(type, 64)), Rec(6, type, PatternBody(type, 1400))};
        SCOPED_TRACE(std::string(family.folder) + " type " + std::to_string(type) + " of 64 and 1400 bytes");
        const Printout out = Print(6, records, true);
        ASSERT_FALSE(out.pages.empty());
        for (const std::string& fault : Faults(out))
            ADD_FAILURE() << fault;
        if (std::find(out.partless.begin(), out.partless.end(), type) == out.partless.end()) continue;
        for (const Bytes& record : records) {
            SCOPED_TRACE(std::to_string(record.size()) + " bytes alone");
            const Printout alone = Print(6, {record}, true);
            ASSERT_FALSE(alone.pages.empty());
            for (const std::string& fault : Faults(alone))
                ADD_FAILURE() << fault;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, PrintLayoutTypes, testing::ValuesIn(TypeShares()), ShareName);

TEST_F(PrintLayout, PagesThatGrowOnPaperPrintApartOnTheirPagesAboveTheFooter) {
    const struct {
        const char* name;
        std::vector<Bytes> records;
        std::function<void(const Printout&)> check;
    } cases[] = {
        {"VPI/VCI scan of 248 connections",
         {Rec(6, 49, VpiVciScan(248))},
         [](const Printout& p) {
             // Every connection's column heading prints once, and the
             // configuration above them.
             for (int i : {1, 239, 248})
                 EXPECT_EQ(viewerhost::PdfPhraseCount(p.words, "Value " + std::to_string(i)), 1) << i;
             EXPECT_EQ(viewerhost::PdfPhraseCount(p.words, "Count of pings:"), 1);
         }},
        {"X.31 with a number of 25 digits",
         {Rec(6, 10, X31WithLongNumber())},
         [](const Printout& p) {
             EXPECT_EQ(viewerhost::PdfPhraseCount(p.words, "No.: 1234567890123456789012345"), 1);
         }},
        {"layer-1 status with counts of ten digits",
         {Rec(6, 12, L1WithLongCounts())},
         [](const Printout& p) {
             for (const char* value : {"2000000000 (3.05e+001)", "2000000000 (2.00e+006)", "4000000000",
                                       "3999999999"})
                 EXPECT_EQ(viewerhost::PdfPhraseCount(p.words, value), 1) << value;
         }},
        {"G.fast line result of 8 pairs", GfastPairs(8), nullptr},
        {"PoE test without voltage and power", {Rec(6, 421, PoeWithoutPower())}, nullptr},
        {"PPP trace with its notice", {Rec(6, 142, PppTraceWithNotice())}, nullptr},
        {"WLAN scan of three networks",
         {Rec(6, 615, viewerhost::WlanScanBody(3))},
         [](const Printout& p) {
             EXPECT_LE(p.pages.size(), 2u);
             for (int i = 0; i < 3; ++i)
                 EXPECT_GE(viewerhost::PdfPhraseCount(p.words, viewerhost::NetworkName(i)), 1) << i;
         }},
        {"download rate graph of 436 samples",
         {Rec(6, 469, DownloadGraph(436))},
         [](const Printout& p) {
             // As many time labels as the screen shows at most: the
             // screen's steps and their first label.
             for (int page = 1; page <= int(p.pages.size()); ++page)
                 EXPECT_LE(TimeLabels(p.words, page), 21) << "page " << page;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printout out = Print(6, c.records);
        ASSERT_FALSE(out.pages.empty());
        for (const std::string& fault : Faults(out))
            ADD_FAILURE() << fault;
        if (c.check) c.check(out);
    }
}

// Every page class the type table, the groups and the containers create.
std::vector<std::pair<std::string, MpCreatePageFn>> PageClasses() {
    std::map<std::string, MpCreatePageFn> out;
    auto take = [&](MpCreatePageFn create, const char* cls) {
        if (create && cls) out.emplace(cls, create);
    };
    for (UINT i = 0; i < MP_TYPE_TABLE_ROWS; ++i)
        take(MpTypeTable()[i].pfnCreate, MpTypeTable()[i].pszClass);
    for (UINT g = 0; g < MP_GROUP_COUNT; ++g)
        take(MpGroupTable()[g].pfnCreate, MpGroupTable()[g].pszClass);
    for (int type = 0; type <= MP_TYPE_MASK; ++type)
        for (const char* cls : {MpTracePageClass(WORD(type)), MpLinePairPageClass(WORD(type))})
            if (cls) take(MpFindClassCreator(cls), cls);
    return {out.begin(), out.end()};
}

// The page's captured texts.
std::vector<CString> CapturedTexts(CMDlgView* page) {
    CPrintList list;
    MpCapturePage(page, MP_CAPTURE_PAGE, list);
    std::vector<CString> texts;
    for (const auto& o : list.m_objects)
        if (o->m_nType == MP_PRINT_TEXT) texts.push_back(o->m_strText);
    return texts;
}

// Where a page paints in colour itself, with its controls hidden: the
// points of its rendering that are neither grey nor covered by one of the
// keys it reports (each key's line widened by its half width and a pixel).
std::vector<POINT> UnreportedColour(CMDlgView* page) {
    std::vector<HWND> hidden;
    for (HWND h = ::GetWindow(page->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h)) {
            ::ShowWindow(h, SW_HIDE);
            hidden.push_back(h);
        }
    const tk::PixelImage image(page->GetSafeHwnd());
    for (HWND h : hidden)
        ::ShowWindow(h, SW_SHOWNA);
    std::vector<CRect> keys;
    for (const MpColourKey& key : page->GetColourKeys()) {
        CRect box(key.from.x, key.from.y, key.to.x, key.to.y);
        box.NormalizeRect();
        const int half = key.width / 2 + 2;
        box.InflateRect(half, half);
        keys.push_back(box);
    }
    std::vector<POINT> out;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const COLORREF c = image.At(x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (std::max({r, g, b}) - std::min({r, g, b}) <= 24) continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const CRect& k) { return k.PtInRect(CPoint(x, y)); }))
                out.push_back({x, y});
        }
    return out;
}

// Every colour key of every page class, shown in the view, prints with the
// label that names it on screen, and every mark a page paints in colour
// beside its controls is a key it reports.
TEST_F(PrintLayout, EveryKeyOfEveryPageCapturesTheNameItShowsOnScreen) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 9999, {1})}), nullptr);
    int named = 0, painted = 0;
    for (const auto& [cls, create] : PageClasses()) {
        CMDlgView* page = create(view, nullptr, nullptr, nullptr);
        if (!page) continue;
        if (!view->SetCurrentPage(page)) continue; // the view deleted it
        painted += !page->GetColourKeys().empty();
        const std::vector<POINT> stray = UnreportedColour(page);
        if (!stray.empty())
            ADD_FAILURE() << cls << ": " << stray.size() << " pixels painted in colour outside its keys, the first at ("
                          << stray[0].x << ", " << stray[0].y << ")";
        const std::vector<CString> texts = CapturedTexts(page);
        for (const MpColourKey& key : page->GetColourKeys()) {
            EXPECT_NE(key.nameId, 0) << cls << ": a key without its name";
            CWnd* name = key.nameId ? page->GetDlgItem(key.nameId) : nullptr;
            if (!name || !name->IsWindowVisible()) continue;
            CString shown;
            name->GetWindowText(shown);
            shown.Remove(u'&');
            if (shown.IsEmpty()) continue;
            ++named;
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end())
                << cls << ": the key named \"" << qx::ToUtf8(shown.GetString()) << "\" prints without it";
        }
    }
    // At least the keys of the line scope, TDR, DMT scope and WLAN spectrum.
    EXPECT_GE(named, 13);
    // Their pages and both curve pages.
    EXPECT_GE(painted, 5);
}

// The pages whose keys tell traces apart print every key's name beside it,
// and every printed page's footer names the program's version.
TEST_F(PrintLayout, KeysPrintWithTheirNamesAndFootersWithTheVersion) {
    const struct {
        const char* name;
        Bytes record;
        std::vector<std::string> names;
    } cases[] = {
        {"WLAN spectrum", Rec(6, 468, Bytes(1100, 0)), {"Cur.:", "Max:", "Min:", "Channel"}},
        {"line scope", Rec(6, 154, Bytes(64, 0)), {"Cur.:", "Max:", "Min:", "Ref:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printout out = Print(6, {c.record});
        ASSERT_FALSE(out.pages.empty());
        for (const std::string& name : c.names)
            EXPECT_GE(viewerhost::PdfPhraseCount(out.words, name), 1) << name;
        for (int page = 1; page <= int(out.pages.size()); ++page)
            EXPECT_TRUE(std::any_of(out.words.begin(), out.words.end(),
                                    [&](const PdfWord& w) { return w.page == page && w.text == "V4.05"; }))
                << "page " << page << " prints no version";
    }
}

} // namespace
} // namespace print_layout_test
