// A G.fast SNR page rendered as the user sees it (the band's colour on both
// graphs) and a pair's per-tone pages in the printout.
#include "vdsl_host.h"

#include "../../linequal/tests/linequal_host.h"
#include "graph_palette.h"
#include "gfasttonepages.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gfastprint_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;
using lqtest::RendersColour;
using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A type-437 SNR record of pair 1, 2048 tones of 30 dB, one band over all
// tones in the direction's colour (attribute 0 up, 1 down).
Bytes Snr437(BYTE up) {
    Bytes b(12299, 0);
    b[1] = up;
    PutLittleW(b, 6, 2048); // band end
    b[8] = up ? 0 : 1;
    b[10] = 1;
    for (size_t k = 0; k < 2048; ++k)
        PutLittleW(b, 11 + 2 * k, 3000);
    return b;
}

class GfastPrint : public vdsltest::VdslPages {};

TEST_F(GfastPrint, TheSnrPageDrawsItsBandInTheDirectionsColour) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 437, Snr437(1)), Rec(6, 437, Snr437(0))}), nullptr);
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up);
        auto* page =
            dynamic_cast<CGfastSnrGraph*>(SelectPage(u"Line Pair1", up ? u"SNR/Tone Up" : u"SNR/Tone Down"));
        ASSERT_NE(page, nullptr);
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const fs::path png = tmp / (up ? "snr_up.png" : "snr_down.png");
        ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
        EXPECT_GT(fs::file_size(png), 0u);
        const COLORREF band = up ? graph_palette::kGreen : graph_palette::kBlue;
        const COLORREF other = up ? graph_palette::kBlue : graph_palette::kGreen;
        EXPECT_TRUE(RendersColour(page->m_wndOverview.GetSafeHwnd(), band));
        EXPECT_FALSE(RendersColour(page->m_wndOverview.GetSafeHwnd(), other));
        EXPECT_TRUE(RendersColour(page->m_wndZoom.GetSafeHwnd(), band));
        EXPECT_FALSE(RendersColour(page->m_wndZoom.GetSafeHwnd(), other));
    }
}

TEST_F(GfastPrint, APairsPerTonePagesArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes noise(12346, 0);
    noise[58] = 5;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 587, Bytes(514, 0)), Rec(6, 437, Snr437(1)), Rec(6, 479, noise)}),
              nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"SNR/Tone", "Noise"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;

    // Without the noise record: no noise page (the pair result's rows say
    // "noise" in lower case only).
    viewerhost::PdfPrinter second(tmp / "second");
    ASSERT_NE(OpenProtocol(6, {Rec(6, 587, Bytes(514, 0)), Rec(6, 437, Snr437(1))}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(second.Pdf()));
    EXPECT_EQ(second.Text().find("Noise"), std::string::npos) << second.Text();
    EXPECT_NE(second.Text().find("SNR/Tone"), std::string::npos);
}

} // namespace
} // namespace gfastprint_test
