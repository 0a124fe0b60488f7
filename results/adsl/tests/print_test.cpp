// Printing a protocol with a classic and a common ADSL record, and the
// verdict colours of an evaluation grid as rendered.
#include "adsl_host.h"

#include "adslresource.h"
#include "commonpage.h"
#include "measprotview.h"
#include "print/prnmpdlgsubclass.h"
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace print_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;

using adsltest::ClearLongReferences;
using adsltest::CommonBody;
using adsltest::RecordFrom4;
using adsltest::SetCommonStatus;
using viewerhost::Bytes;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A type-406 record judged by the tester: CRC downstream OK, upstream not.
Bytes Common406() {
    Bytes body = CommonBody(406);
    SetCommonStatus(body, 406, 1, 0, 13, 0);
    ClearLongReferences(body, 406);
    PutLittleD(body, 287 + 8, 5);
    PutLittleD(body, 287 + 20, 7);
    body[277 + 7] = 1;
    body[277 + 4] = 0;
    PutLittleD(body, 29 + 78 + 14, 8000);
    return body;
}

// A synchronised type-63 record with an SNR margin rated 6.0 dB.
Bytes Classic63() {
    Bytes data(426, 0);
    data[1] = 13;
    data[30] = 1;
    data[37] = 3;
    for (size_t set : {size_t(382), size_t(404)})
        for (size_t w = 0; w < 11; ++w)
            PutLittleW(data, set + 2 * w, (w >= 1 && w <= 3) ? 0x7FFF : 0xFFFF);
    PutLittleW(data, 382 + 2, 60);
    PutLittleW(data, 30 + 52 + 2, 70);
    return data;
}

class AdslPrint : public viewerhost::ResultPages {
protected:
    // Prints through the print dialog with "Print attachment" checked.
    void PrintWithAttachment(const viewerhost::PdfPrinter& printer) {
        tk::OnNextModal([&](HWND dlg) {
            tk::Click(tk::Find(tk::Query{.id = IDC_MP_PRINT_ATTACHMENT}, dlg));
            ::SetDlgItemTextW(dlg, 0x0483, qx::FromUtf8(printer.Pdf().string()).c_str());
            tk::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
};

TEST_F(AdslPrint, ClassicAndCommonRecordsWithTheirCompanions) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    ASSERT_NE(OpenProtocol(6, {RecordFrom4(6, 63, Classic63()), Rec(6, 406, Common406())}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* expected :
         {"Results", "Result", "Result evaluation:", "SNR margin:", "6.0 dB", "CRC error:", "not OK", "OK",
          "Zodov display:", "8000 kbit/s", "Diagnostic mode:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A 256-tone type-115 body: every bits byte the same, its detected mode
// and first downstream tone.
Bytes Bits115(BYTE bitsByte, BYTE mode, BYTE firstTone) {
    Bytes bits(260, bitsByte);
    bits[1] = 0;
    bits[2] = mode;
    bits[3] = firstTone;
    return bits;
}

// A valid type-121 body: 512 tones of the same raw SNR margin.
Bytes Snr121(WORD raw) {
    Bytes snr(3 + 1024, 0);
    snr[0] = 1;
    for (size_t i = 0; i < 512; ++i)
        PutLittleW(snr, 3 + 2 * i, raw);
    return snr;
}

// How often the text holds the word between blanks.
int Words(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    int n = 0;
    for (std::string token; in >> token;)
        n += token == word;
    return n;
}

// The per-tone pages in a printout with its attachment: the combined
// graphs with their bars as the group shows them, and the bits and SNR
// tables with their rows (tone tables print in the attachment).
TEST_F(AdslPrint, PerTonePages) {
    if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm"))
        GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    const Bytes bits = Bits115(0x37, 13, 0); // 7 bits on even tone indexes, 3 on odd ones
    const Bytes snr = Snr121(1234);
    Bytes hlog(4 + 1024, 0);
    hlog[0] = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 406, adsltest::ToneCountRecord(13)), Rec(6, 115, bits),
                               Rec(6, 121, snr), Rec(6, 147, hlog)}),
              nullptr);
    PrintWithAttachment(printer);
    EXPECT_TRUE(view->m_bPrintAttachment);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    // The combined graphs part and the HLOG page with its averages.
    for (const char* expected : {"Graphs", "HLOG avg. value Downstream Tone 1 - 256:", "6.00 dB"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The bits table: "Ton" and "Bit" heads over 256 tones of 7 and 3 bits.
    EXPECT_GE(Words(text, "Ton"), 4) << text;
    EXPECT_GE(Words(text, "Bit"), 4) << text;
    EXPECT_GE(Words(text, "7"), 128) << text;
    // The SNR table: 64 rows of four tone columns of 12.34 dB, each value
    // printed once.
    EXPECT_EQ(Words(text, "12.34"), 256) << text;

    // The graphs page: the bits graph's upstream bars (green, tones 0 to
    // 32 of 512) no further left than the downstream bars and the SNR curve
    // (blue), which all start at the plot's left edge, and much narrower
    // than them.
    int graphsPage = 0;
    for (int page = 1; page <= viewerhost::PdfPageCount(printer.Pdf()) && !graphsPage; ++page)
        if (viewerhost::PdfPageText(printer.Pdf(), page).find("Graphs") != std::string::npos)
            graphsPage = page;
    ASSERT_GT(graphsPage, 0);
    const viewerhost::PdfColourSpan up =
        viewerhost::FindPdfColour(printer.Pdf(), graphsPage, RGB(61, 156, 76));
    const viewerhost::PdfColourSpan down =
        viewerhost::FindPdfColour(printer.Pdf(), graphsPage, RGB(50, 50, 220));
    ASSERT_GT(up.pixels, 0);
    ASSERT_GT(down.pixels, 0);
    EXPECT_GE(up.left, down.left);
    EXPECT_LT(up.right - up.left, (down.right - down.left) / 4);
}

// A protocol printed with its attachment: no page blank, no two texts over
// one another, each tone table once.
TEST_F(AdslPrint, AttachmentPagesKeepTheirTablesApartAndPrintEachOnce) {
    if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdfinfo"))
        GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes hlog(4 + 1024, 0);
    hlog[0] = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 406, Common406()), Rec(6, 115, Bits115(0x37, 13, 0)),
                               Rec(6, 121, Snr121(1234)), Rec(6, 147, hlog)}),
              nullptr);
    PrintWithAttachment(printer);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    for (const std::string& fault : viewerhost::PdfLayoutFaults(printer.Pdf()))
        ADD_FAILURE() << fault;
    const std::vector<viewerhost::PdfWord> words = viewerhost::PdfWords(printer.Pdf());
    // Titles print at the page's left edge (the graphs name their curves
    // at the right).
    std::vector<viewerhost::PdfWord> left;
    std::copy_if(words.begin(), words.end(), std::back_inserter(left),
                 [](const viewerhost::PdfWord& w) { return w.left < 60; });
    for (const char* title : {"Bits/Tone", "SNR/Tone"})
        EXPECT_EQ(viewerhost::PdfPhraseCount(left, title), 1) << title;
    // Each table once: eight tone columns of bits, 256 SNR values.
    const std::string text = printer.Text();
    EXPECT_EQ(viewerhost::PdfPhraseCount(words, "Ton Bit"), 8) << text;
    EXPECT_EQ(Words(text, "12.34"), 256) << text;
}

// The "Graphs" part's record is the view's combined block, not a container
// record: its mode and first-tone bytes (101 and 1, read as a type word 357)
// do not make it an RFC 2544 summary chosen for printing.
TEST_F(AdslPrint, TheGraphsBlockIsNoRecordType) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 115, Bits115(0x11, 101, 1)), Rec(6, 121, Snr121(0))}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    std::vector<UINT> titles;
    for (const tagPrintPart& part : view->m_vecPrintParts) {
        titles.push_back(part.nTitleId);
        EXPECT_FALSE(part.bSelected) << part.nTitleId;
    }
    EXPECT_EQ(titles, (std::vector<UINT>{515, 61678, 514}));
    EXPECT_NE(printer.Text().find("Graphs"), std::string::npos);
}

// The configuration page and the ATM BERT page in the printout.
TEST_F(AdslPrint, ConfigurationAndAtmBertPages) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes config(210, 0);
    config[1] = 14;
    config[3] = 255;
    for (size_t i = 0; i < 6; ++i)
        config[4 + i] = BYTE("Office"[i]);
    Bytes bert(116, 0);
    bert[1] = 9;
    PutLittleD(bert, 14, 2048000);
    bert[18] = 1;
    bert[86] = 0;
    bert[115] = 255;
    PutLittleW(bert, 72, 9950);
    ASSERT_NE(OpenProtocol(6, {RecordFrom4(6, 56, config), Rec(6, 60, bert)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* expected : {"Profil name:", "Office", "PPP Password:", "*****",
                                 "Duration of Test:", "00:00:09", "2000 kbit/s", "G.821", "99.50%"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(AdslPrint, VerdictColoursAsRendered) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 406, Common406())}), nullptr);
    auto* page = dynamic_cast<CADSLCommon*>(SelectInGroup(u"Line Result", 406));
    ASSERT_NE(page, nullptr);
    CSpreadSheet* grid = PageGrid(page, IDC_ADSL_EVALUATION_GRID);
    ASSERT_NE(grid, nullptr);
    const fs::path png = tmp / "adsl_evaluation.png";
    ASSERT_TRUE(tk::RenderToPng(grid->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    // A point inside each result cell, clear of its text.
    auto pixel = [&](int col) {
        CRect cell;
        if (!grid->GetCellRect(2, col, &cell)) return CLR_INVALID;
        return tk::PixelAt(grid->GetSafeHwnd(), cell.left + 3, cell.top + 3);
    };
    EXPECT_EQ(pixel(2), RGB(0, 255, 0));
    EXPECT_EQ(pixel(4), RGB(255, 0, 0));
    EXPECT_NE(pixel(1), RGB(0, 255, 0));
}

} // namespace
} // namespace print_test
