// Printing a protocol with a classic and a common ADSL record, and the
// verdict colours of an evaluation grid as rendered.
#include "adsl_host.h"

#include "adslresource.h"
#include "commonpage.h"
#include "measprotview.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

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

class AdslPrint : public viewerhost::ResultPages {};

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

// The per-tone pages in the printout.
TEST_F(AdslPrint, PerTonePages) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes bits(260, 0x33);
    bits[1] = 0;
    bits[2] = 13;
    Bytes snr(3 + 1024, 0);
    snr[0] = 1;
    for (size_t i = 0; i < 512; ++i)
        PutLittleW(snr, 3 + 2 * i, WORD(1234));
    Bytes hlog(4 + 1024, 0);
    hlog[0] = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 406, adsltest::ToneCountRecord(13)), Rec(6, 115, bits),
                               Rec(6, 121, snr), Rec(6, 147, hlog)}),
              nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    // The combined graphs part and the HLOG page with its averages.
    for (const char* expected : {"Graphs", "HLOG avg. value Downstream Tone 1 - 256:", "6.00 dB"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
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
