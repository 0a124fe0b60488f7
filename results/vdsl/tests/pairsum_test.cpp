// The VDSL2 pair summary page and its CSV through the test host.
#include "vdsl_host.h"

#include "pairsumpage.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

namespace pairsum_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// Index 0 is downstream for the rates, near end for the error counts and Line Pair1 for the
// voltages; index 1 is the other side.
struct Sum {
    DWORD net[2], attainable[2], crc[2], fec[2];
    WORD voltage[2];
};

// Lays out the 44-byte body of a type 344 record: eight little-endian DWORDs fill bytes 0 to 31,
// bytes 32 to 39 stay zero, and the two voltage words close it at 40 and 42.
Bytes Body(const Sum& s) {
    Bytes b(44, 0);
    const DWORD d[] = {s.net[0], s.net[1], s.attainable[0], s.attainable[1],
                       s.crc[0], s.crc[1], s.fec[0],        s.fec[1]};
    for (size_t i = 0; i < 8; ++i)
        PutLittleD(b, 4 * i, d[i]);
    PutLittleW(b, 40, s.voltage[0]);
    PutLittleW(b, 42, s.voltage[1]);
    return b;
}

// A row whose two values both hold this marker is left out of the grid and the CSV.
constexpr DWORD kAbsent = 0xFFFFFFFB;

class PairSum : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {};

TEST_P(PairSum, GridsAndCsvKeepTheirOrderAndLeaveAbsentPairsOut) {
    const int version = GetParam();
    // Rates are cut to whole kbit/s, so 98765432 shows as 98765 and 1500 as 1. Voltages are signed
    // tenths: 123 reads 12.3 and the word 0xFFFB reads -0.5, a real value despite its likeness to
    // kAbsent.
    const Sum sum{{98765432, 1500}, {kAbsent, kAbsent}, {5, 7}, {kAbsent, kAbsent}, {123, WORD(-5)}};
    ASSERT_NE(OpenProtocol(version, {Rec(version, 344, Body(sum))}), nullptr);
    CMDlgView* page = SelectInGroup(u"Line Result", 344);
    ASSERT_NE(dynamic_cast<CVdslEx2PairSum*>(page), nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_LINE_GRID)),
              (Rows{{u"Parameter", u"Down", u"Up"}, {u"Net Data Rate:", u"98765  kbit/s", u"1  kbit/s"}}));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_ERROR_GRID)),
              (Rows{{u"Parameter", u"Near", u"Far"}, {u"CRC:", u"5 ", u"7 "}}));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_SUM_VOLTAGE)),
              (Rows{{u"", u"Line Pair1", u"Line Pair2"}, {u"Voltage:", u"12.3  V", u"-0.5  V"}}));

    // The CSV puts the far end before the near end, so CRC reads 7 then 5, the reverse of the
    // grid. Rates get a separate unit field, while voltages keep theirs in the value's field.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Total")), (Lines{
                                                               u"Total;",
                                                               u"; ;Down; ;Up;",
                                                               u";Net Data Rate:;98765 ;kbit/s;1 ;kbit/s;",
                                                               u"; ;Far;Near;",
                                                               u";CRC:;7 ;5 ;",
                                                               u"; ;Line Pair1;Line Pair2;",
                                                               u";Voltage:;12.3  V;-0.5  V;",
                                                           }));
}

TEST_P(PairSum, AbsentVoltagesAndShortRecordsKeepTheHeaders) {
    const int version = GetParam();
    // 0x8004 marks a voltage as absent; every other value is present.
    Sum sum{{1000, 2000}, {3000, 4000}, {1, 2}, {3, 4}, {0x8004, 0x8004}};
    Bytes shortBody = Body(sum);
    // The cut falls after crc[0] at offset 16, so the voltage words are missing altogether.
    shortBody.resize(20); // rates and near-end CRC only
    for (const Bytes& body : {Body(sum), shortBody}) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, 344, body)}), nullptr);
        CMDlgView* page = SelectInGroup(u"Line Result", 344);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_SUM_VOLTAGE)).size(), 1u);
        // Header, net and attainable rate: the 20 bytes left still hold both rate pairs.
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_LINE_GRID)).size(), 3u);
        const Lines lines = CsvLines(CsvSection(ExportCsv(), u"Total"));
        ASSERT_GE(lines.size(), 2u);
        // With no voltage row after it, the pair header ends the section.
        EXPECT_EQ(lines.back(), u"; ;Line Pair1;Line Pair2;");
    }
    // A flagged record is no 344: headers only, and "Total" alone.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 344, Body(sum))}), nullptr);
    const Lines lines = CsvLines(CsvSection(ExportCsv(), u"Total"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], u"Total;");
}

// Each test runs once per protocol version, which also goes into the records it builds.
INSTANTIATE_TEST_SUITE_P(Versions, PairSum, ::testing::Values(5, 6));

} // namespace
} // namespace pairsum_test
