// A protocol with a cable and a PoE record printed through the view to the
// PDF printer, and the wire map rendered to PNG.
#include "copper_host.h"

#include "cabletestpage.h"
#include "kelautotest2page.h"
#include "copperresource.h"
#include "testkit/testkit.h"
#include "ui/render.h"

#include <cairo.h>

#include <cstdlib>
#include <fstream>

namespace coppertest {
namespace print_test {

namespace fs = std::filesystem;
namespace tk = qx::testkit;

using viewerhost::PdfPrinter;

// Sends records through the print command and reads the text of the PDF back, then renders
// controls and looks at their pixels. StraightCable and Kelvane213 build record bodies for Open.
// The print cases act on the view as a whole, while the colour cases first fetch a page with
// SelectTab, because they need its windows. The printer object is set up before the command, and
// the PDF is then looked for in its docs folder.
class CopperPrint : public CopperPages {};

Bytes StraightCable(WORD probe) {
    // Nine masks, each with a single bit, from 0x001 for the first to 0x100 for the ninth, so no
    // two share a bit.
    return CableBlock(probe, {0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100}, {}, 2);
}

TEST_P(CopperPrint, CableAndPoeResultsArePrinted) {
    // Reading the PDF back depends on an external tool; where it is not installed the case is
    // skipped, not failed.
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    PdfPrinter printer(tmp);
    Bytes poe(21, 0);
    poe[10] = 3; // Class 2
    // The numbers after the name are minute, hour, day, month and year, printed as 05.03.2021
    // 9:07.
    ASSERT_NE(Open({{455, MultiCableBody("Desk 4", 7, 9, 5, 3, 2021, StraightCable(7))}, {421, poe}}),
              nullptr);
    // SendMessage returns after the command has been handled, so the PDF can be looked for at
    // once.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.docs / "print.pdf"));
    const std::string text = printer.Text();
    for (const char* word :
         {"LAN Probe [07]", "Date: 05.03.2021 9:07", "Error: No LAN probe found!", "Class 2"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// A type-213 record of 20 resistance lines, each with its own time between
// tests, the last with a resistive symmetry row.
Bytes Kelvane213(size_t lines) {
    // A header of 151 bytes is followed by lines of 489 bytes; kItems and kDetail are offsets
    // within a line. Twenty lines make 151 + 20 * 489 = 9931 bytes, the last line starting at
    // 9442.
    constexpr size_t kFirst = 151, kLine = 489, kItems = 107, kDetail = 287;
    Bytes body(kFirst + lines * kLine, 0);
    body[0] = 1;
    body[9] = BYTE(lines);
    body[10] = 0x04;
    // Stored in tenths: 520 is printed as 52.0 nF/km.
    PutLittleW(body, 17, 520);
    for (size_t i = 0; i < lines; ++i) {
        BYTE* line = body.data() + kFirst + i * kLine;
        line[1] = 3;
        line[3] = 1;
        // Gives 100 to 119 ms for 20 lines, so the last line can be told from the others in print.
        // The sum fits into the byte for up to 156 lines.
        line[4] = BYTE(100 + i);
        std::fill(line + 6, line + 11, BYTE(0xFB));
        line[17] = 0xFB;
        line[103] = i + 1 == lines ? 0x04 : 0;
        line[kItems] = 1;
        const Bytes value = TagValue(3, LONG(10 + i), 0, 'k', 1);
        std::copy(value.begin(), value.end(), line + kItems + 4);
        line[kDetail] = 0x01;
        line[kDetail + 2] = 1;
        // The item in the detail block starts two bytes in and is laid out like the one above,
        // with its value at offset 4.
        std::copy(value.begin(), value.end(), line + kDetail + 2 + 4);
    }
    return body;
}

TEST_P(CopperPrint, AKelvaneAutoTestPrintsAllFourGridsWholly) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    PdfPrinter printer(tmp);
    ASSERT_NE(Open({{213, Kelvane213(20)}}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.docs / "print.pdf"));
    const std::string text = printer.Text();
    // Results, symmetry, cable and steps grids; the steps grid's last row
    // lies below the page's visible 455 pixels.
    for (const char* word : {"a1/T1-b1/R1", "29 kOhm", "R-sym (resistance symmetry):", "Specific capacity:",
                             "52.0 nF/km", "Time between tests: 100 ms", "Time between tests: 119 ms"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// Whether the window's rendering holds the colour (0xRRGGBB).
bool RendersColour(HWND window, uint32_t colour) {
    // The surface belongs to this function and is destroyed below. A window that yields no surface
    // counts as not holding the colour.
    cairo_surface_t* image = qx::ui::RenderWindowToSurface(window);
    if (!image) return false;
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    // Rows are addressed by the stride, which counts bytes and may exceed four times the width.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    bool found = false;
    for (int y = 0; y < height && !found; ++y)
        for (int x = 0; x < width && !found; ++x)
            found = (reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] & 0xFFFFFF) ==
                    colour;
    cairo_surface_destroy(image);
    return found;
}

TEST_P(CopperPrint, TheKelvaneResultsGridRendersStateAndRatingColours) {
    Bytes body = Kelvane213(1);
    // Header, item offset and then byte 12 of the item, which directly follows the value at 4 to
    // 11.
    body[151 + 107 + 12] = 1; // state 1
    body[151 + 107 + 13] = 3; // rating OK
    ASSERT_NE(Open({{213, body}}), nullptr);
    auto* page = dynamic_cast<CKelAutoTest2*>(SelectTab(u"Kelvane"));
    ASSERT_NE(page, nullptr);
    const fs::path png = tmp / "kelvane_results.png";
    ASSERT_TRUE(tk::RenderToPng(page->m_gridResults.GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    EXPECT_TRUE(RendersColour(page->m_gridResults.GetSafeHwnd(), 0xC90031));  // the item's state red
    EXPECT_TRUE(RendersColour(page->m_gridResults.GetSafeHwnd(), 0x3D9C4C));  // the rating green
    EXPECT_FALSE(RendersColour(page->m_gridResults.GetSafeHwnd(), 0xF2F100)); // no other rating
}

TEST_P(CopperPrint, TheWireMapRendersItsErrorInRed) {
    ASSERT_NE(Open({{419, StraightCable(1)}}), nullptr);
    auto* page = dynamic_cast<CCableTest*>(SelectTab(u"Cable test"));
    ASSERT_NE(page, nullptr);
    const fs::path png = tmp / "wiremap.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    // The error text stands at the bottom right of the map, in the error
    // red; the wires' colours make up the rest.
    cairo_surface_t* image = qx::ui::RenderWindowToSurface(page->m_wndGraph.GetSafeHwnd());
    ASSERT_NE(image, nullptr);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Both start outside the image: without a red pixel redLeft stays at width, which the
    // assertion below reports.
    int redLeft = width, redTop = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t v = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
            if ((v & 0xFFFFFF) == 0xC90031) {
                redLeft = std::min(redLeft, x);
                redTop = std::min(redTop, y);
            }
        }
    // Freed before the assertions, as a failing ASSERT leaves the function at once.
    cairo_surface_destroy(image);
    ASSERT_LT(redLeft, width) << "no error text";
    EXPECT_GT(redLeft, width / 2);
    EXPECT_GT(redTop, height * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Versions, CopperPrint, ::testing::Values(6));

} // namespace print_test
} // namespace coppertest
