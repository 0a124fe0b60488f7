// Printing protocols with a record of each page class of the family: the
// PDF holds the pages' rows.
#include "media_host.h"

#include "testkit/testkit.h"

#include <algorithm>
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
         {{312, {1, 0, 0xB8, 0x2E, 0x60, 0x18, 5, 7}}},
         {"RTP input type:", "DSCP", "SIP VLAN priority:", "0xB8"}},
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

INSTANTIATE_TEST_SUITE_P(Versions, MediaPrint, ::testing::Values(6));

} // namespace print_test
} // namespace mediatest
