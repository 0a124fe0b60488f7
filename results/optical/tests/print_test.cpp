// One record of each optical page class printed through the view to the
// PDF printer: the printout holds each page's rows.
#include "optical_host.h"

#include "testkit/testkit.h"

#include <filesystem>

namespace opticaltest {
namespace print_test {

namespace tk = qx::testkit;

using OpticalPrint = OpticalPages;

// The zero fill ends the text at its last character, provided the body is longer than at plus the
// text.
Bytes WithText(size_t length, size_t at, const std::string& text) {
    Bytes body(length, 0);
    PutBytes(body, at, Ascii(text));
    return body;
}

// Each record carries a text of its own, so a page missing from the printout is named by the text
// that is not found.
TEST_P(OpticalPrint, EveryPageClassIsPrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Body586Fields levelCheck;
    levelCheck.format = 1;
    levelCheck.block = PonIdBlock(1, Ascii("LVLCHK"));
    Body586Fields xponCheck;
    xponCheck.format = 1;
    xponCheck.block = PonIdBlock(1, Ascii("XPONLC"));
    // 46 zero bytes, a 1 at offset 46, then one 17-byte fibre entry with its text at offset 2 of
    // the entry.
    Bytes installation(46, 0);
    installation.push_back(1);
    Bytes fiber(17, 0);
    fiber[0] = 4;
    fiber[1] = 42;
    PutBytes(fiber, 2, Ascii("FIBERID"));
    installation.insert(installation.end(), fiber.begin(), fiber.end());
    // The six records are opened together, so one print command has to cover all of them.
    ASSERT_NE(Open({{586, Body586(levelCheck)},
                    {591, Body586(xponCheck)},
                    {582, WithText(575, 499, "GPONSERIAL")},
                    {594, WithText(593, 501, "XPONSERIAL")},
                    {382, WithText(498, 458, "FIRSTSERIAL")},
                    {541, installation}}),
              nullptr);
    // SendMessage returns after the command has been handled, so the PDF can be checked on the
    // next line; a posted message would not give that order.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* expected : {"LVLCHK", "XPONLC", "GPONSERIAL", "XPONSERIAL", "FIRSTSERIAL", "FIBERID",
                                 "Job number:", "Serial number:", "ONT-ID:", "No.", "Attenuation:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_P(OpticalPrint, TraceMeterSfpAndLtePagesArePrinted) {
    if (!tk::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    // Count 1 and ONT-ID 7, then vendor and serial bytes, which print together as PRNT0012ABEF.
    Bytes ploam = {1, 7};
    PutBytes(ploam, 2, Ascii("PRNT"));
    PutBytes(ploam, 6, {0x00, 0x12, 0xAB, 0xEF});
    // The 12-byte layout of type 219: wavelength at 8, level at 10.
    Bytes meter(12, 0);
    meter[0] = 1;
    PutLittleW(meter, 8, 1625);
    PutLittleW(meter, 10, WORD(-1234));
    Bytes opm(65, 0);
    opm[0] = 1;
    PutLittleW(opm, 11, 1490);
    // The wavelength words lie 12 bytes apart, at 11, 23, 35 and 47. The last three get 0xFFFB,
    // the value that drops the wavelength row on the SFP pages, so 1490 is the one real
    // wavelength.
    for (size_t k = 1; k < 4; ++k)
        PutLittleW(opm, 11 + 12 * k, 0xFFFB);
    // The distance is little-endian: 0x04D2 is 1234, printed as 1.234 km.
    Bytes faults = {1, 3, 0xD2, 0x04};
    Bytes sff = WithText(97, 1, "SFPVENDOR");
    sff[0] = 1;
    // In this layout the result byte is at 5 and the vendor name at 6, against 0 and 1 in type 349
    // above.
    Bytes sff02 = WithText(102, 6, "SFP02VENDOR");
    sff02[5] = 1;
    Bytes lte = WithText(219, 11, "LTEPROVIDER");
    Bytes scan = WithText(641, 1, "SCANPROVIDER");
    scan[0] = 1;
    ASSERT_NE(Open({{416, ploam},
                    {219, meter},
                    {554, opm},
                    {498, faults},
                    {349, sff},
                    {511, sff02},
                    {396, lte},
                    {398, scan}}),
              nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    // On failure the whole extracted text is logged, since one missing string says little about
    // what was printed instead.
    for (const char* expected :
         {"PRNT0012ABEF", "1625 nm", "-12.34 dBm", "1490 nm", "1.234 km", "SFPVENDOR", "SFP02VENDOR",
          "LTEPROVIDER", "SCANPROVIDER", "Vendor name:", "Provider name:"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Versions, OpticalPrint, ::testing::Values(6));

} // namespace print_test
} // namespace opticaltest
