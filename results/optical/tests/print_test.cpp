// One record of each optical page class printed through the view to the
// PDF printer: the printout holds each page's rows.
#include "optical_host.h"

#include "testkit/testkit.h"

#include <filesystem>

namespace opticaltest {
namespace print_test {

namespace tk = qx::testkit;

using OpticalPrint = OpticalPages;

Bytes WithText(size_t length, size_t at, const std::string& text) {
    Bytes body(length, 0);
    PutBytes(body, at, Ascii(text));
    return body;
}

TEST_P(OpticalPrint, EveryPageClassIsPrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Body586Fields levelCheck;
    levelCheck.format = 1;
    levelCheck.block = PonIdBlock(1, Ascii("LVLCHK"));
    Body586Fields xponCheck;
    xponCheck.format = 1;
    xponCheck.block = PonIdBlock(1, Ascii("XPONLC"));
    Bytes installation(46, 0);
    installation.push_back(1);
    Bytes fiber(17, 0);
    fiber[0] = 4;
    fiber[1] = 42;
    PutBytes(fiber, 2, Ascii("FIBERID"));
    installation.insert(installation.end(), fiber.begin(), fiber.end());
    ASSERT_NE(Open({{586, Body586(levelCheck)},
                    {591, Body586(xponCheck)},
                    {582, WithText(575, 499, "GPONSERIAL")},
                    {594, WithText(593, 501, "XPONSERIAL")},
                    {382, WithText(498, 458, "FIRSTSERIAL")},
                    {541, installation}}),
              nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* expected : {"LVLCHK", "XPONLC", "GPONSERIAL", "XPONSERIAL", "FIRSTSERIAL", "FIBERID",
                                 "Job number:", "Serial number:", "ONT-ID:", "No.", "Attenuation:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Versions, OpticalPrint, ::testing::Values(6));

} // namespace print_test
} // namespace opticaltest
