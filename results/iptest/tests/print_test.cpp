// A download page printed through the view to the PDF printer: its
// configuration and result rows are in the printout.
#include "iptest_host.h"

#include "testkit/testkit.h"

#include "mfc/afxres.h"

#include <cstdlib>
#include <fstream>

namespace iptest::print_test {

namespace fs = std::filesystem;

using DownloadPrint = IpPagePrint;

TEST_F(DownloadPrint, TheDownloadRowsArePrinted) {
    Bytes b(295, 0);
    b[0] = 2;
    b[8] = 1;
    PutText(b, 9, "ftp.example.net");
    PutText(b, 89, "bigfile.bin");
    PutLittleW(b, 149, 6);
    PutText(b, 151, "printuser");
    PutLittleW(b, 268, 6);
    PutLittleD(b, 270, 3000);
    PutLittleD(b, 278, 12000);
    PutLittleD(b, 286, 4000000);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 326, b)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    for (const char* row : {"ftp.example.net", "bigfile.bin", "printuser", "*****", "Avg. time per probe:",
                            "00:00:12:000", "4.00 Mbit/s", "Used number of parallel up-/downloads:"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

// The Ethernet link page's three grids, the wire pairs among them.
TEST_F(DownloadPrint, TheEthernetLinkGridsArePrinted) {
    Bytes b(48, 0);
    b[1] = 2;             // autonegotiation with the speed selection
    b[5] = 0, b[6] = 1;   // 1000 MBit full duplex advertised
    b[27] = 3, b[35] = 1; // link active, pair data
    const BYTE pairs[10] = {12, 7, 3, 0, 0, 1, 0, 1, 255, 0};
    std::copy(pairs, pairs + 10, b.begin() + 36);
    ASSERT_NE(OpenProtocol(5, {Rec(5, 466, b)}), nullptr);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const fs::path pdf = tmp / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text;
    qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, text);
    for (const char* row : {"Autoneg. speed selection:", "1000 MBit full duplex", "Link active",
                            "Pair of wires", "Opposite side", "Not received (n/r)", "12 ns", "MAC address:"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

} // namespace iptest::print_test
