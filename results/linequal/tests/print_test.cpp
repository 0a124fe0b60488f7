// A line-qualification protocol printed through the view to the PDF printer,
// and a bits page rendered to PNG with its band colours.
#include "linequal_host.h"

#include "graph_palette.h"
#include "mpresource.h"

#include <gtest/gtest.h>

namespace print_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;
using viewerhost::Bytes;
using lqtest::RendersColour;
using viewerhost::Rec;

// 512 tones of 10 bits: upstream from tone 0, downstream from tone 256.
Bytes BandedBits() {
    Bytes b = lqtest::LqBitsBody(182, 512, [](UINT) { return BYTE(10); });
    b[26] = 2;
    viewerhost::PutLittleW(b, 27, 0);
    b[29] = 0;
    viewerhost::PutLittleW(b, 30, 256);
    b[32] = 1;
    return b;
}

class LineQualPrint : public lqtest::TonePages {};

TEST_F(LineQualPrint, SummaryAndToneGraphsArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes summary(148, 0);
    summary[0] = 1;
    summary[9] = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 187, summary), Rec(6, 182, BandedBits())}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Line qualification", "Bandwidth:", "2,2 MHz (ADSL2+)", "Bits/Tone"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

TEST_F(LineQualPrint, SymmetryReceiveTdrAndScopeArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes symmetry(71, 0);
    symmetry[0] = 3;
    symmetry[1] = 0xFB;
    Bytes receive(4387, 0);
    receive[4380] = 1;
    Bytes tdr(56 + 31 + 960, 0);
    viewerhost::PutLittleW(tdr, 59, 10);
    Bytes scope(9 + 32 + 100, 0);
    viewerhost::PutLittleW(scope, 12, 10);
    ASSERT_NE(
        OpenProtocol(5, {Rec(5, 183, symmetry), Rec(5, 166, receive), Rec(5, 198, tdr), Rec(5, 175, scope)}),
        nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word :
         {"Line symmetry", "Frequenzy", "12 MHz (VDSL)", "Line Quali.", "TDR", "Line Scope"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// The per-tone pages print their graphs; their readouts (the cursor's tone,
// kHz and value) are the screen's, and none of their labels prints alone.
TEST_F(LineQualPrint, NoReadoutLabelPrintsWithoutItsValue) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes lcl(8223, 0);
    viewerhost::PutLittleW(lcl, 8221, 100);
    Bytes vdsl(8300, 0); // the VDSL layouts of one tone count at body offset 0
    viewerhost::PutLittleW(vdsl, 0, 100);
    Bytes pair(8300, 0); // and of the line pairs at 2, in groups of 1
    viewerhost::PutLittleW(pair, 2, 100);
    pair[56] = pair[57] = 1;
    std::vector<Bytes> records = {Rec(6, 182, lqtest::LqBitsBody(182, 100)),
                                  Rec(6, 181, lqtest::LqWordBody(100, false)),
                                  Rec(6, 179, lqtest::LqWordBody(100, false)),
                                  Rec(6, 180, lqtest::LqWordBody(100, false)), Rec(6, 184, lcl)};
    for (WORD type : {101, 132, 148, 149})
        records.push_back(Rec(6, type, vdsl));
    for (WORD type : {428, 430, 432, 433, 479})
        records.push_back(Rec(6, type, pair));
    ASSERT_NE(OpenProtocol(6, records), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    EXPECT_NE(text.find("Bits/Tone"), std::string::npos) << text;
    for (const char* label :
         {"Ton:", "kHz:", "Bits:", "SNR:", "QLN:", "HLOG:", "LCL:", "Noise:", "Min. / Cur. / Max."})
        EXPECT_EQ(text.find(label), std::string::npos) << label << " printed\n" << text;
}

// An SNR page whose value span comes out as 0 (both bounds at or below 0,
// or equal) prints its one value label at the size of the others, and
// nothing it prints overlaps; a span of 60 dB prints the same way.
TEST_F(LineQualPrint, SnrLabelsOfAZeroSpanPrintReadable) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    const struct {
        LONG min, max;
        WORD divisor;
    } axes[] = {{-15000, -2000, 100}, {0, 0, 1}, {4000, 4000, 100}, {0, 6000, 100}};
    for (const auto& a : axes) {
        SCOPED_TRACE(testing::Message() << "y axis " << a.min << " .. " << a.max << " / " << a.divisor);
        Bytes body = lqtest::LqWordBody(512, false, [](UINT t) { return WORD(1000 + t); });
        lqtest::PutAxis(body, 13, a.min, a.max, 10, a.divisor, 0);
        viewerhost::PdfPrinter printer(tmp);
        ASSERT_NE(OpenProtocol(6, {Rec(6, 181, body)}), nullptr);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        ASSERT_TRUE(fs::exists(printer.Pdf()));
        const std::vector<viewerhost::PdfWord> words = viewerhost::PdfWords(printer.Pdf());
        ASSERT_FALSE(words.empty());
        double bitsHeight = 0;
        for (const viewerhost::PdfWord& w : words)
            if (w.text == "SNR/Tone") bitsHeight = w.bottom - w.top;
        ASSERT_GT(bitsHeight, 0) << "the caption is not printed";
        // Every word at least as tall as a 7-point text.
        for (const viewerhost::PdfWord& w : words)
            EXPECT_GE(w.bottom - w.top, 7.0) << "\"" << w.text << "\" prints " << w.bottom - w.top << " pt high";
        EXPECT_EQ(viewerhost::PdfLayoutFaults(printer.Pdf()), std::vector<std::string>{});
    }
}

TEST_F(LineQualPrint, TheBitsPageRendersItsBandColours) {
    CToneGraphPage* page = ShowTonePage(6, 182, BandedBits());
    ASSERT_NE(page, nullptr);
    const fs::path png = tmp / "bits.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    const HWND overview = page->Overview().GetSafeHwnd();
    EXPECT_TRUE(RendersColour(overview, graph_palette::kGreen)) << "upstream tones";
    EXPECT_TRUE(RendersColour(overview, graph_palette::kBlue)) << "downstream tones";
    EXPECT_FALSE(RendersColour(overview, graph_palette::kMagenta)) << "no maximum curve";
}

} // namespace
} // namespace print_test
