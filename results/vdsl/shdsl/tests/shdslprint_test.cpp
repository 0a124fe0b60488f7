// A line-pair record printed through the view to the PDF printer: its result
// and EOC parts.
#include "shdsl_host.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shdslprint_test {
namespace {

namespace fs = std::filesystem;

using shdsltest::LayoutOf;
using shdsltest::PairBody;
using viewerhost::Rec;

class ShdslPrint : public shdsltest::ShdslPages {};

// Drives the print through the view's own command and reads the words back out of the PDF, so the
// whole path from record bytes to page text is covered. A machine without pdftotext skips the test
// instead of failing it.
TEST_F(ShdslPrint, LinePairPrintsItsResultAndEocParts) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    viewerhost::Bytes body = PairBody(168, 0, 1, 1);
    // The state and discovery offsets are looked up for type 168, so the bytes set below follow
    // the layout if its numbers change.
    const auto& l = LayoutOf(168);
    body[l.state + 1] = 3;
    body[l.discovery] = 1;
    body[l.discovery + 1] = 4;
    body[l.discovery + 2] = 'Q';
    ASSERT_NE(OpenProtocol(6, {Rec(6, 168, body)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Zodov", "CPE", "Main state:", "Data mode", "Hop count:", "Vendor ID:"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    // The EOC part follows the result part.
    EXPECT_LT(text.find("Main state:"), text.find("Hop count:"));
}

TEST_F(ShdslPrint, LineConfigurationPrintsItsRows) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    // Zero filled, with 52 as the highest index: the assignments below reach exactly to the end,
    // and a field beyond it would need a longer body.
    viewerhost::Bytes body(53, 0);
    body[4] = 13; // 4-wire TDM
    body[14] = 3; // annex G
    body[43] = 2; // user MAC address
    // The address is bytes 44 to 49; the four zeros left between these two make it
    // c0:00:00:00:00:fe in the text.
    body[44] = 0xC0, body[49] = 0xFE;
    body[52] = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 444, body)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(fs::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"Transmission mode:", "4-wire TDM", "Annex G",
                             "MAC address:", "c0:00:00:00:00:fe", "Gratuitous ARP:"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

} // namespace
} // namespace shdslprint_test
