// Protocols of several families printed through the viewer to the PDF
// printer and read back page by page: what the first page holds, how often
// a part's title prints, and the echo test page with its curves and without
// its screen buttons.
#include "result_pages.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace protocol_print_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;

using viewerhost::Bytes;
using viewerhost::NetworkName;
using viewerhost::Rec;
using viewerhost::WlanScanBody;

// Whole words only: "Net01" is not "Net010".
int Words(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size())
        if ((at + word.size() == text.size() ||
             !isalnum(static_cast<unsigned char>(text[at + word.size()]))) &&
            (at == 0 || !isalnum(static_cast<unsigned char>(text[at - 1]))))
            ++n;
    return n;
}

constexpr int kNetworks = 40;

// An echo test (type 196): three curves at different heights.
Bytes EchoTest() {
    Bytes b(3 * 8196, 0);
    for (size_t k = 0; k < 3; ++k)
        for (size_t i = 0; i < 4096; ++i)
            b[k * 8196 + 4 + 2 * i + 1] = BYTE(20 + 30 * k + i % 7);
    return b;
}

struct Printout {
    fs::path pdf;
    std::vector<std::string> pages; // text of each page
};

class ProtocolPrint : public viewerhost::ResultPages {
protected:
    void SetUp() override {
        ResultPages::SetUp();
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm") ||
            !tk::ProgramInPath("pdfinfo"))
            GTEST_SKIP() << "poppler tools missing";
    }
    Printout Print(const std::vector<Bytes>& records) {
        Printout out;
        if (!OpenProtocol(6, records)) return out;
        out.pdf = tmp / ("printout" + std::to_string(++printed) + ".pdf");
        if (!PrintView(out.pdf)) return out;
        for (int p = 1, n = viewerhost::PdfPageCount(out.pdf); p <= n; ++p)
            out.pages.push_back(viewerhost::PdfPageText(out.pdf, p));
        return out;
    }
    int printed = 0;
};

TEST_F(ProtocolPrint, PagesHoldWhatFitsTitlesOncePerPageNoButtonTexts) {
    const struct {
        const char* name;
        std::vector<Bytes> records;
        std::function<void(const Printout&)> check;
    } cases[] = {
        {"a long WLAN scan begins on the first page",
         {Rec(6, 615, WlanScanBody(kNetworks))},
         [](const Printout& p) {
             ASSERT_GE(p.pages.size(), 2u);
             EXPECT_NE(p.pages[0].find(NetworkName(0)), std::string::npos) << p.pages[0];
             std::string all;
             for (const std::string& page : p.pages)
                 all += page;
             for (int i = 0; i < kNetworks; ++i)
                 EXPECT_GE(Words(all, NetworkName(i)), 1) << NetworkName(i);
         }},
        {"a line pair's title once per printed page with its parts",
         {Rec(6, 168, Bytes(493, 0))},
         [](const Printout& p) {
             int titles = 0;
             for (const std::string& page : p.pages) {
                 const int here = Words(page, "Line Pair1");
                 EXPECT_LE(here, 1) << page;
                 if (here) {
                     EXPECT_TRUE(page.find("Main state:") != std::string::npos ||
                                 page.find("Hop count:") != std::string::npos)
                         << "a title over an empty page:\n"
                         << page;
                 }
                 titles += here;
             }
             EXPECT_GE(titles, 1);
         }},
        {"the echo test prints its three curves and no button text",
         {Rec(6, 196, EchoTest())},
         [](const Printout& p) {
             int echoPage = 0;
             for (size_t i = 0; i < p.pages.size() && !echoPage; ++i)
                 if (p.pages[i].find("Echo test Part 1") != std::string::npos) echoPage = int(i) + 1;
             ASSERT_GT(echoPage, 0);
             const std::string& page = p.pages[size_t(echoPage) - 1];
             for (const char* label : {"Reverb:", "Medley", "Quiet:"})
                 EXPECT_NE(page.find(label), std::string::npos) << label << "\n" << page;
             EXPECT_EQ(Words(page, "CSV"), 0) << page;
             // The curves in their colours: Reverb, Medley, Quiet; and the
             // colour key beside each name, as the page shows it.
             const std::vector<viewerhost::PdfWord> words = viewerhost::PdfWords(p.pdf);
             const tk::PixelImage raster = viewerhost::PdfPageImage(p.pdf, echoPage);
             ASSERT_TRUE(raster.Loaded());
             const std::pair<const char*, COLORREF> keys[] = {
                 {"Reverb:", RGB(61, 156, 76)}, {"Medley", RGB(50, 50, 220)}, {"Quiet:", RGB(201, 0, 49)}};
             for (const auto& [name, colour] : keys) {
                 EXPECT_GT(viewerhost::FindPdfColourIn(raster, colour, 110).pixels, 10) << std::hex << colour;
                 const auto word =
                     std::find_if(words.begin(), words.end(), [&](const viewerhost::PdfWord& w) {
                         return w.page == echoPage && w.text == name;
                     });
                 ASSERT_NE(word, words.end()) << name;
                 EXPECT_GT(viewerhost::FindPdfColourIn(raster, colour, 110, word->left, word->top - 4,
                                                       word->right + 60, word->bottom + 4)
                               .pixels,
                           3)
                     << name;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printout out = Print(c.records);
        ASSERT_FALSE(out.pages.empty());
        c.check(out);
    }
}

// A line pair's result, G.fast (type 587) or VDSL (type 407), whose times
// give "Open time" a value; its grids reach over the end of the first page.
Bytes PairResult(WORD type) {
    Bytes b(type == 587 ? 514 : 488, 0);
    b[5] = 7, b[6] = 5;
    return b;
}

// The printout of each protocol keeps its blocks apart on every page, leaves
// no page blank and prints each grid once.
TEST_F(ProtocolPrint, PagesKeepTheirBlocksApartAndPrintEachOnce) {
    const struct {
        const char* name;
        std::vector<Bytes> records;
        std::vector<std::string> once; // texts that print exactly once
    } cases[] = {
        {"G.fast line pair", {Rec(6, 587, PairResult(587))}, {"Open time:", "Vendor:", "FEC:"}},
        {"VDSL line pair", {Rec(6, 407, PairResult(407))}, {"Open time:", "Vendor:", "FEC:"}},
        {"WLAN scan of 40 networks", {Rec(6, 615, WlanScanBody(kNetworks))}, {"Net00", "Net39"}},
        {"WLAN scan of 40 networks of one id",
         {Rec(6, 615, WlanScanBody(kNetworks, true))},
         {"Net00", "Net39"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Printout out = Print(c.records);
        ASSERT_FALSE(out.pages.empty());
        const std::vector<viewerhost::PdfWord> words = viewerhost::PdfWords(out.pdf);
        for (const std::string& fault : viewerhost::PdfLayoutFaults(words, int(out.pages.size())))
            ADD_FAILURE() << fault;
        for (const std::string& text : c.once)
            EXPECT_EQ(viewerhost::PdfPhraseCount(words, text), 1) << text;
    }
}

} // namespace
} // namespace protocol_print_test
