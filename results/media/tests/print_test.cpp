// Printing protocols with a record of each page class of the family: the
// PDF holds the pages' rows.
#include "media_host.h"

#include "mediaresource.h"
#include "testkit/testkit.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <memory>

namespace mediatest {
namespace print_test {

class MediaPrint : public MediaPages {
protected:
    void SetUp() override {
        MediaPages::SetUp();
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
        printer = std::make_unique<viewerhost::PdfPrinter>(tmp);
    }
    void TearDown() override {
        MediaPages::TearDown();
        printer.reset();
    }
    std::string Print(const std::vector<std::pair<WORD, Bytes>>& records) {
        if (!Open(records)) return {};
        // Each printout takes the printer's file name afresh.
        std::filesystem::remove(printer->Pdf());
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return printer->Text();
    }
    std::unique_ptr<viewerhost::PdfPrinter> printer;
};

Bytes Sized(size_t size, std::initializer_list<std::pair<size_t, BYTE>> bytes) {
    Bytes b(size, 0);
    for (const auto& [at, v] : bytes)
        b[at] = v;
    return b;
}

// One protocol per group, so that every page's tab stays in reach.
TEST_P(MediaPrint, EveryPageClassPrintsItsRows) {
    const struct {
        const char* group;
        std::vector<std::pair<WORD, Bytes>> records;
        std::vector<const char*> texts;
    } cases[] = {
        {"VoIP",
         {{312, {1, 0, 0xB8, 0x2E, 0x60, 0x18, 5, 7}}, {268, Sized(787, {{0, 0x02}})}},
         {"RTP input type:", "DSCP", "SIP VLAN priority:", "0xB8", "No registrar informations available"}},
        {"VoIP call",
         {{378, Sized(35, {{0, 2}})},
          {379, QosResultBody(10, 5, 6, 20, 0xFE, 5, {1, 0x2E, 0x2E, 0, 0, 0}, {0, 0, 0, 0, 0, 0})},
          {456, Sized(119, {{118, 42}})}},
         {"MOS:", "SIP VLAN priority:", "RTP DSCP:", "Nothing to display", "Connected:", "42"}},
        {"IPTV",
         {{297, Sized(146, {{8, 1}, {10, 1}})},
          {295, Sized(54, {{8, 1}, {9, 3}})},
          {300, Sized(44, {{0, 0x08}, {8, 12}})},
          {301, Sized(42, {{1, 0x01}, {28, 11}})},
          {302, Sized(76, {{0, 0x01}, {42, 17}})},
          {303, Sized(66, {{0, 1}, {4, 1}, {5, 0x92}, {6, 0x10}})},
          {451, {1, 0xB8, 0x2E, 5}},
          {452, QosResultBody(0xFFFB, 1, 2, 0xFFFB, 3, 4, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0})}},
         {"Use IP header:", "IGMP version:", "Media loss rate:", "RTP error:", "Sync. error:", "PID:", "4242",
          "Input type:", "IGMP VLAN priority:"}},
        {"VoIP call quality",
         {{123, {0, 93, 42, 38, 44, 44}},
          {124, Sized(32, {{0, 0x2A}})},
          {125, Sized(22, {})},
          {127, Sized(142, {{2, 0x01}, {3, 1}, {119, 0x02}, {125, 7}})},
          {136, Sized(785, {{1, 0x11}, {2, 1}, {4, 0}})},
          // Flagged and big-endian: 98765 packets received once converted.
          {kFlagged | 80, Sized(24, {{5, 0x01}, {6, 0x81}, {7, 0xCD}})}},
         {"MOS avg.:", "4.2", "Packets Rx:", "Network delay avg.:", "Incoming call", "Used codec:", "G.729",
          "Info:", "No log data available", "98765"}},
        {"Line Result",
         {{492, Sized(69, {{1, 1}, {2, 3}, {67, 1}, {68, 1}})}},
         {"Link status:", "Active", "Ready"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const std::string text = Print(c.records);
        for (const char* expected : c.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// The WLAN scan and the scope information pages in one printout.
TEST_P(MediaPrint, WlanScanAndScopeRowsArePrinted) {
    Bytes scan(2 + 22413 + 1, 0);
    scan[2 + 2] = 1;  // present
    scan[2 + 10] = 1; // one network
    scan[2 + 11] = 1; // one entry
    const size_t entry = 2 + 13;
    scan[entry + 4] = 1;
    const char ssid[] = "PrintNet";
    std::copy(ssid, ssid + 8, scan.begin() + entry + 5);
    scan[entry + 38] = 1; // heads its network
    Bytes scope(90, 0);
    scope[1] = 1;
    const char sw[] = "ScopeSoft";
    std::copy(sw, sw + 9, scope.begin() + 4);
    const std::string text = Print({{615, scan}, {471, scope}});
    for (const char* expected : {"PrintNet", "Signal level:", "Serial number:", "SW string:", "ScopeSoft"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A WLAN scan shows and prints one detail block per access point, also when
// its networks share an id, so that its printed pages grow with the networks
// as the page's rows do.
TEST_P(MediaPrint, WlanScanPagesGrowWithItsRows) {
    if (!qx::testkit::ProgramInPath("pdfinfo")) GTEST_SKIP() << "poppler tools missing";
    for (bool sharedId : {false, true}) {
        SCOPED_TRACE(sharedId ? "one network id" : "an id per network");
        int pages[2] = {}, rows[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int networks = k ? 40 : 10;
            std::filesystem::remove(printer->Pdf());
            Print({{615, viewerhost::WlanScanBody(networks, sharedId)}});
            ASSERT_TRUE(std::filesystem::exists(printer->Pdf()));
            pages[k] = viewerhost::PdfPageCount(printer->Pdf());
            // One "OUI:" row per detail block, on screen and on paper.
            ASSERT_NE(Show(u"Line Result", 615), nullptr);
            CSpreadSheet* details = Grid(IDC_WLAN_SCAN_DETAILS);
            ASSERT_NE(details, nullptr);
            rows[k] = details->GetRowCount();
            int blocks = 0;
            for (int r = 0; r < rows[k]; ++r)
                blocks += details->GetItemText(r, 0) == CString(u"OUI:");
            EXPECT_EQ(blocks, networks);
            EXPECT_EQ(viewerhost::PdfPhraseCount(viewerhost::PdfWords(printer->Pdf()), "OUI:"), networks);
            for (const std::string& fault : viewerhost::PdfLayoutFaults(printer->Pdf()))
                ADD_FAILURE() << fault;
            doc->OnCloseDocument();
        }
        // Four times the rows on at most four times the pages (the first
        // page holds the header too, the last the signature).
        EXPECT_EQ(rows[1] - 1, 4 * (rows[0] - 1));
        EXPECT_GT(pages[1], pages[0]);
        EXPECT_LE(pages[1], 4 * pages[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, MediaPrint, ::testing::Values(6));

} // namespace print_test
} // namespace mediatest
