// The "Assigned Conf." page: its groups by valid byte, converted lease
// times, where each type's body starts, and the CSV of type 140 only.
#include "adsl_host.h"

#include "adslconfigpage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dynconf_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

// Control id that PageGrid takes to find the parameter grid on each page shown here.
constexpr int kGrid = 7376;

// A DHCP client block at `at`: valid, interface, state, lease time.
void PutClient(Bytes& b, size_t at, BYTE interface, BYTE state, DWORD lease, bool bigEndian) {
    // The valid byte makes the page list the client's rows; with 0 here the grid stays at its
    // heading.
    b[at] = 1;
    b[at + 1] = interface;
    b[at + 2] = state;
    // Addresses are stored last octet first, so 7, 1, 168, 192 reads as 192.168.1.7.
    const BYTE local[] = {7, 1, 168, 192};
    std::memcpy(b.data() + at + 4, local, 4);
    // Only the lease time changes its byte order; the address above is stored the same way in both
    // cases.
    bigEndian ? viewerhost::PutBigD(b, at + 16, lease) : viewerhost::PutLittleD(b, at + 16, lease);
}

Rows LanRows(const std::u16string& interface, const std::u16string& lease) {
    return {{u"LAN DHCP client interface:", interface},
            {u"LAN DHCP client info:", u"Renew"},
            {u"LAN Local IP:", u"192.168.1.7"},
            {u"LAN Net mask:", u"0.0.0.0"},
            {u"LAN Gateway IP:", u"0.0.0.0"},
            {u"LAN Lease time:", lease},
            {u"LAN DNS 1:", u"0.0.0.0"},
            {u"LAN DNS 2:", u"0.0.0.0"}};
}

class AdslDynConfPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // Shows the first page of the type. Without a page the result has no rows at all, not even the
    // heading, so a comparison with expected rows fails too.
    Rows Show(WORD type) {
        CMDlgView* page = SelectInGroup(u"Config", type, 0, kEveryGroup);
        EXPECT_NE(dynamic_cast<CAdslDynConf*>(page), nullptr);
        return page ? GridTexts(PageGrid(page, kGrid)) : Rows{};
    }
};

TEST_P(AdslDynConfPage, GroupsByValidByteAndConvertedLeaseTimes) {
    const int version = GetParam();
    Bytes empty55(74, 0);
    Bytes flagged55(74, 0);
    // Interface 6 has no name and must give the unknown text. 86400 is 0x00015180, so reading its
    // bytes in the wrong order would show 2152792320 s.
    PutClient(flagged55, 18, 6, 1, 86400, true);
    Bytes b100(82, 0);
    // The largest DWORD checks that the lease prints unsigned, not as -1. Its four bytes are
    // equal, so this case says nothing about byte order.
    PutClient(b100, 17, 3, 1, 4294967295u, false);
    b100[73] = 1; // error block valid, every flag clear
    ASSERT_NE(OpenProtocol(version,
                           {RecordFrom4(version, 55, empty55), RecordFrom4(version, 0x8000 | 55, flagged55),
                            RecordFrom4(version, 100, b100)}),
              nullptr);
    const Row header = {u"Parameter", u"Value"};
    EXPECT_EQ(Show(55), Rows{header});
    Rows expected = {header};
    for (const Row& r : LanRows(u"!!! Unknown value !!!", u"86400 s"))
        expected.push_back(r);
    // The flagged record is found under the plain type 55, as the second page after the empty one.
    auto* second = SelectInGroup(u"Config", 55, 1, kEveryGroup);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(second, kGrid)), expected);
    expected = {header};
    for (const Row& r : LanRows(u"ATM", u"4294967295 s"))
        expected.push_back(r);
    // Nothing follows the LAN rows: a valid error block without flags adds no row.
    EXPECT_EQ(Show(100), expected);
}

// Type 140 is read by the container version, its CSV written; 55 exports
// nothing. Error rows, an empty AC name and a service name that runs to
// the record's end.
TEST_P(AdslDynConfPage, Type140PageAndCsv) {
    const int version = GetParam();
    // The record ends right after the five name bytes at 133, so the name's length can come only
    // from the record size.
    Bytes b140(133 + 5, 0);
    b140[0] = 1;
    const BYTE remote[] = {1, 0, 0, 10};
    std::memcpy(b140.data() + 5, remote, 4);
    b140[73] = 1;
    b140[74] = 1;
    // Exit code 0 still gets a row, with the text No error.
    b140[75] = 0; // PPP exit 0
    b140[80] = 1;
    b140[81] = 254;
    b140[82] = 1;
    std::memcpy(b140.data() + 133, "ISP-X", 5); // no terminator
    Bytes b55(74, 0);
    // A valid client block, so that the missing LAN rows in the CSV can't be put down to an empty
    // record.
    PutClient(b55, 18, 1, 0, 60, false);
    ASSERT_NE(OpenProtocol(version, {RecordFrom4(version, 55, b55), Rec(version, 140, b140)}), nullptr);
    const Rows rows = Show(140);
    const Rows expected = {{u"Parameter", u"Value"},
                           {u"PPP Local IP:", u"0.0.0.0"},
                           {u"PPP Remote IP:", u"10.0.0.1"},
                           {u"PPP DNS 1:", u"0.0.0.0"},
                           {u"PPP DNS 2:", u"0.0.0.0"},
                           {u"PPP error:", u"No error"},
                           {u"Global error:", u"PPC polling error [No. 254]"},
                           {u"AC name:", u""},
                           {u"Service name:", u"ISP-X"}};
    EXPECT_EQ(rows, expected);
    const std::u16string csv = ExportCsv();
    // The section leaves out the grid's heading row, and an empty AC name adds no field after its
    // label.
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"Assigned Conf."),
              (std::vector<std::u16string>{
                  u"Assigned Conf.;", u";PPP Local IP:;0.0.0.0;", u";PPP Remote IP:;10.0.0.1;",
                  u";PPP DNS 1:;0.0.0.0;", u";PPP DNS 2:;0.0.0.0;", u";PPP error:;No error;",
                  u";Global error:;PPC polling error [No. 254];", u";AC name:;", u";Service name:;ISP-X;"}));
    // Searches the whole export, not just this section, for the first LAN label of the type 55
    // record.
    EXPECT_EQ(csv.find(u"LAN DHCP client interface:"), std::u16string::npos);
}

// Runs each test once per container version, 5 and 6, with the same expected rows.
INSTANTIATE_TEST_SUITE_P(Versions, AdslDynConfPage, ::testing::Values(5, 6));

} // namespace
} // namespace dynconf_test
