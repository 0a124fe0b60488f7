// The VDSL tab container's record printed through the platform's PDF path
// with both sub-pages, and its verdict cells as the screen shows them.
#include "vdslex_fixture.h"

#include "vdslcommonpages.h"
#include "vdslexpage.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vdslexprint_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;
using namespace vdslextest;
using viewerhost::PdfPrinter;
using viewerhost::Rec;

// A type-318 record: a profile, a measured rate and two judged values.
Bytes Record318() {
    const TypeLayout& s = LayoutOf(318);
    Bytes b = QuietBody(318);
    // Profile code 4 is the one the print test looks for as G.993.2 12a.
    b[s.profile] = 4;
    // The rate is stored a thousand times finer than it is shown: 47000000 prints as 47000.
    PutD(b, s.part, 47000000);
    PutD(b, *s.rated, 40000);
    PutD(b, *s.rated + 4, 9000);
    // The two judged values get opposite verdicts, 1 and 0, so one record yields the text "not OK"
    // as well as a green and a red cell.
    b[s.part + 308] = 1;
    b[s.part + 309] = 0;
    return b;
}

class VdslExPrint : public vdsltest::VdslPages {};

TEST_F(VdslExPrint, BothSubPagesArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    PdfPrinter printer(tmp);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 318, Record318())}), nullptr);
    // SendMessage returns after the command has been handled, so the PDF can be looked for on the
    // next line without waiting.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Common", "Result", "G.993.2 12a", "40000 kbit/s", "not OK", "47000", "Down"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

TEST_F(VdslExPrint, VerdictCellsAreDrawnInTheirColours) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 318, Record318())}), nullptr);
    auto* ex = dynamic_cast<CVdslEx*>(SelectInGroup(u"Line Result", 318));
    // Null from either cast, for another record page or another sub-page, ends at the assertion
    // below.
    auto* page = ex ? dynamic_cast<CVdslCommon09*>(ex->ShownPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    const fs::path png = tmp / "vdsl_common.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    CSpreadSheet& grid = page->m_gridRefValues;
    for (const auto& [column, colour] : {std::pair<int, COLORREF>{2, RGB(0, 255, 0)}, {4, RGB(255, 0, 0)}}) {
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(2, column, &cell));
        // The sample point lies 3 pixels right and 2 down from the cell's corner, so it hits the
        // fill and not the border line.
        EXPECT_EQ(tk::PixelAt(grid.GetSafeHwnd(), cell.left + 3, cell.top + 2), colour) << column;
    }
}

} // namespace
} // namespace vdslexprint_test
