// The traffic statistics page and its CSV through the test host.
#include "vdsl_host.h"

#include "hmp5.h"
#include "mpcsvexport.h"
#include "statisticsbytes.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

#include <map>

namespace statistics_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// A 54-byte block; counters not given are 0, u16 fields at 34 and 36 given
// apart.
Bytes Block(BYTE type, BYTE kind, const std::map<size_t, DWORD>& counters, WORD vpi = 0, WORD vci = 0,
            bool bigEndian = false) {
    // A counter is four bytes, so 50 is the last offset that fits: it ends at byte 53. The offsets
    // used here step by four from 2, which makes the two u16 fields at 34 and 36 share what would
    // be one counter's place.
    Bytes b(54, 0);
    b[0] = type;
    b[1] = kind;
    // The byte order chosen here must agree with the record's type word: a big-endian block goes
    // into a record whose type has bit 0x8000 set, a little-endian one into a record without it.
    for (const auto& [at, value] : counters)
        bigEndian ? PutBigD(b, at, value) : PutLittleD(b, at, value);
    // Only a kind-0 block has the VPI and VCI. They are written after the counters, so for kind 0
    // a map entry at 34 would be overwritten; for other kinds the bytes at 34 to 37 stay as the
    // map left them.
    if (kind == 0) {
        bigEndian ? PutBigW(b, 34, vpi) : PutLittleW(b, 34, vpi);
        bigEndian ? PutBigW(b, 36, vci) : PutLittleW(b, 36, vci);
    }
    return b;
}

// Marks a counter as absent; read as a signed number it is -5. The u16 fields use its low half,
// 0xFFFB, for the same purpose.
constexpr DWORD kAbsent = 0xFFFFFFFB;

// Fixture for protocols built from traffic blocks. The blocks of all records meet on one page,
// which has a grid each for LAN, WAN, PPP and ATM, so a test opens one page and reads several
// grids from it.
class Statistics : public vdsltest::VdslPages {
protected:
    // Opens the records as a version 6 protocol and returns the page that belongs to the first
    // one, or nullptr if the protocol does not open. The list must not be empty, because the first
    // record decides which type is looked up.
    CMDlgView* Open(const std::vector<Bytes>& records) {
        if (!OpenProtocol(6, records)) return nullptr;
        // The type is the little-endian word at bytes 2 and 3 of the record. Masking with 0x7FFF
        // drops the big-endian bit, so that 0x8000 | 62 would be looked up as 62.
        return SelectInGroup(u"Line Result", WORD(records.front()[2] | records.front()[3] << 8) & 0x7FFF);
    }
};

TEST_F(Statistics, Type62BlocksLeaveAbsentRowsOut) {
    // Tx and Rx are far apart in the block: frames are at 26 and 2, errors at 30 and 6, bytes at
    // 50 and 22. The absent counter at 46 is the collisions, and its row is missing from the grid
    // below.
    const Bytes lan = Block(62, 3, {{2, 5}, {26, 6}, {6, 0}, {30, 1}, {46, kAbsent}, {22, 700}, {50, 800}});
    // These two byte counts are large enough to be shown scaled: 5121 / 1024 gives 5.00 KB and
    // 1536000 / 1048576 gives 1.46 MB. Smaller ones, such as the 4000 of the PPP block, stay plain
    // bytes.
    const Bytes wanIp = Block(62, 2, {{2, 9}, {26, 8}, {22, 1536000}, {50, 5121}});
    // One absent side does not remove a row: AAL5 PDUs has 7 at 50 and nothing at 42, so its Rx
    // cell reads "Not available (n/a)". The values at 6, 14 and 46 and the VPI of 0xFFFB lead to
    // no row at all, while the VCI of 42 keeps its own.
    const Bytes atm = Block(62, 0,
                            {{2, 1},
                             {22, 2},
                             {6, kAbsent},
                             {18, 3},
                             {10, 4},
                             {30, 5},
                             {14, kAbsent},
                             {46, 0xFFFFFFFE},
                             {50, 7},
                             {42, kAbsent}},
                            0xFFFB, 42);
    // The third record is big-endian in both its type word and its block, and its numbers must
    // come out like those of its little-endian neighbours.
    auto* page = dynamic_cast<CStatistics*>(
        Open({Rec(6, 62, lan), Rec(6, 62, wanIp),
              Rec(6, 0x8000 | 62, Block(62, 4, {{2, 10}, {26, 20}, {22, 3000}, {50, 4000}}, 0, 0, true)),
              Rec(6, 62, atm)}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridLan), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"Frames:", u"6 ", u"5 "},
                                                 {u"Errors:", u"1 ", u"0 "},
                                                 {u"Bytes:", u"800 Byte", u"700 Byte"}}));
    EXPECT_EQ(GridTexts(&page->m_gridWan),
              (Rows{{u"Parameter", u"Tx", u"Rx"},
                    {u"Packets:", u"8 ", u"9 "},
                    {u"Bytes:", u"5.00 KB (5121 Byte)", u"1.46 MB (1536000 Byte)"}}));
    EXPECT_EQ(page->m_strWanLabel, CString(u"WAN IP:"));
    EXPECT_EQ(GridTexts(&page->m_gridPpp), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"Frames:", u"20 ", u"10 "},
                                                 {u"Bytes:", u"4000 Byte", u"3000 Byte"}}));
    EXPECT_EQ(GridTexts(&page->m_gridAtm), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"ATM cells:", u"2 ", u"1 "},
                                                 {u"Bad CRC 10 cells:", u"", u"3 "},
                                                 {u"VCC user cells:", u"5 ", u"4 "},
                                                 {u"AAL5 PDUs:", u"7 ", u"Not available (n/a)"},
                                                 {u"Last unmapped VCI", u"", u"42 "}}));

    // The whole section once for each of the four type-62 records.
    const std::u16string csv = ExportCsv();
    // The groups follow the order of the records, here LAN, WAN IP, PPP, ATM. Byte counts are
    // written as bare numbers, without the unit, the scaling or the trailing space of the other
    // counters, and a cell that does not apply holds one space.
    for (int nth = 0; nth < 4; ++nth)
        EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"Statistics", nth),
                  (Lines{
                      u"Statistics;",
                      u";LAN ethernet:;",
                      u";; ;Tx;Rx;",
                      u";;Frames:;6 ;5 ;",
                      u";;Errors:;1 ;0 ;",
                      u";;Bytes:;800;700;",
                      u";WAN IP:;",
                      u";; ;Tx;Rx;",
                      u";;Packets:;8 ;9 ;",
                      u";;Bytes:;5121;1536000;",
                      u";PPP:;",
                      u";; ;Tx;Rx;",
                      u";;Frames:;20 ;10 ;",
                      u";;Bytes:;4000;3000;",
                      u";WAN ATM:;",
                      u";; ;Tx;Rx;",
                      u";;ATM cells:;2 ;1 ;",
                      u";;Bad CRC 10 cells:; ;3 ;",
                      u";;VCC user cells:;5 ;4 ;",
                      u";;AAL5 PDUs:;7 ;Not available (n/a);",
                      u";;Last unmapped VCI; ;42 ;",
                  }))
            << nth;
    // A fifth section would mean that some record was exported twice.
    EXPECT_TRUE(viewerhost::CsvSectionLines(csv, u"Statistics", 4).empty());
}

// The page of a type-51 record takes its rows from type-51 blocks, though records of both types
// use up its four slots.
TEST_F(Statistics, Type51BlocksAndTheirPrecedence) {
    // The VPI of 0xFFFF reads "None", and the VCI of 7 then gets no row. Type-51 counters print as
    // signed 32-bit numbers, so 0x80000000 appears as -2147483648.
    const Bytes atm = Block(51, 0, {{2, 0x80000000}, {22, 3}}, 0xFFFF, 7);
    const Bytes wanIp = Block(51, 2, {{2, 1}});
    const Bytes wan = Block(51, 1, {{22, 5121}});
    auto* page = dynamic_cast<CStatistics*>(
        Open({Rec(6, 51, atm), Rec(6, 62, Block(62, 4, {{2, 1}})), Rec(6, 51, wanIp), Rec(6, 51, wan),
              Rec(6, 51, Block(51, 3, {{2, 77}}))})); // a fifth record has no slot
    ASSERT_NE(page, nullptr);
    // Unlike the type-62 grids, these numbers have no trailing space, and rows whose counters are
    // both 0 are still listed.
    EXPECT_EQ(GridTexts(&page->m_gridAtm), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"ATM cells:", u"3", u"-2147483648"},
                                                 {u"OAM cells:", u"0", u"0"},
                                                 {u"AAL5 cells:", u"0", u"0"},
                                                 {u"Unmapped cells:", u"", u"0"},
                                                 {u"Bad CRC 10 cells:", u"", u"0"},
                                                 {u"Last unmapped VPI:", u"", u"None"}}));
    // The kind-1 block replaces the kind-2 rows, under the label "WAN IP:".
    EXPECT_EQ(GridTexts(&page->m_gridWan), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"Packets:", u"0", u"0"},
                                                 {u"Errors:", u"0", u"0"},
                                                 {u"Dropped:", u"0", u"0"},
                                                 {u"Collisions:", u"0", u""},
                                                 {u"Bytes:", u"0 Byte", u"5.00 KB (5121 Byte)"}}));
    EXPECT_EQ(page->m_strWanLabel, CString(u"WAN IP:"));
    // A size of 1 is the heading row alone, which an unfilled grid keeps.
    EXPECT_EQ(GridTexts(&page->m_gridPpp).size(), 1u) << "the type-62 block is not shown";
    EXPECT_EQ(GridTexts(&page->m_gridLan).size(), 1u) << "a fifth record has no slot";
    // Only type 62 is exported: its section holds the PPP block.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Statistics")).size(), 5u);

    // With no type-62 record in the protocol the export has no statistics section, not even an
    // empty one.
    ASSERT_NE(Open({Rec(6, 51, atm)}), nullptr);
    EXPECT_TRUE(CsvSection(ExportCsv(), u"Statistics").empty());
}

// A counter that does not lie wholly inside its block is reported as "Not received (n/r)", which
// differs from an absent counter: it keeps its row.
TEST_F(Statistics, ShortBlocksReadAsNotReceived) {
    Bytes wan = Block(62, 1, {{26, 4}, {22, 4096}});
    wan.resize(40); // the Tx byte counter is cut off
    Bytes lan = Block(62, 3, {{2, 7}, {6, 1}, {26, 8}, {30, 2}, {22, 600}});
    // The counter at 46 needs bytes 46 to 49, and a block of 49 bytes ends at byte 48.
    lan.resize(49); // the collisions counter ends one byte short; no Tx byte counter
    auto* page = dynamic_cast<CStatistics*>(Open({Rec(6, 62, wan), Rec(6, 62, lan)}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridWan), (Rows{{u"Parameter", u"Tx", u"Rx"},
                                                 {u"Frames:", u"4 ", u"0 "},
                                                 {u"Bytes:", u"Not received (n/r)", u"4096 Byte"}}));
    // The cut counters carry the same text in the CSV as on the page. Collisions has only a Tx
    // side, so its Rx cell is a single space.
    EXPECT_EQ(viewerhost::CsvSectionLines(ExportCsv(), u"Statistics"),
              (Lines{
                  u"Statistics;",
                  u";WAN ethernet:;",
                  u";; ;Tx;Rx;",
                  u";;Frames:;4 ;0 ;",
                  u";;Bytes:;Not received (n/r);4096;",
                  u";LAN ethernet:;",
                  u";; ;Tx;Rx;",
                  u";;Frames:;8 ;7 ;",
                  u";;Errors:;2 ;1 ;",
                  u";;Collisions:;Not received (n/r); ;",
                  u";;Bytes:;Not received (n/r);600;",
              }));
}

// An export straight from a loaded container, as the download mode
// exports at once: no tab was built and no filter ran.
TEST_F(Statistics, ExportWithoutTabsFindsTheBlocksItself) {
    const auto in = tmp / "statistics.hmp", out = tmp / "statistics.csv";
    viewerhost::WriteFile(
        in, viewerhost::HmpFile(6, {Rec(6, 51, Block(51, 3, {{2, 1}})),
                                    Rec(6, 0x8000 | 62, Block(62, 4, {{2, 10}, {26, 20}}, 0, 0, true)),
                                    Rec(6, 62, Block(62, 2, {{2, 3}, {22, kAbsent}}))}));
    CHmp5 container;
    ASSERT_TRUE(container.LoadFromFile(in.string().c_str()));
    // The container is all the exporter gets, so it has to collect the blocks from the records.
    // The type-51 LAN block must not show up in the result.
    ASSERT_TRUE(MpExportProtocolCsvFile(CString(out.u16string().c_str()), &container, MpCsvHeader{},
                                        MpCsvExportOptions{}));
    // The file holds UTF-16 text, so two bytes make one character and the byte count is halved. In
    // the rows below, the PPP bytes of 0 and 0 still form a row, while the WAN IP bytes, absent
    // for Rx and 0 for Tx, form none.
    const Bytes bytes = viewerhost::ReadFile(out);
    const std::u16string csv(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    // Once for each of the two type-62 records.
    for (int nth = 0; nth < 2; ++nth)
        EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"Statistics", nth), (Lines{
                                                                            u"Statistics;",
                                                                            u";PPP:;",
                                                                            u";; ;Tx;Rx;",
                                                                            u";;Frames:;20 ;10 ;",
                                                                            u";;Bytes:;0;0;",
                                                                            u";WAN IP:;",
                                                                            u";; ;Tx;Rx;",
                                                                            u";;Packets:;0 ;3 ;",
                                                                        }))
            << nth;
    EXPECT_TRUE(viewerhost::CsvSectionLines(csv, u"Statistics", 2).empty());
}

} // namespace
} // namespace statistics_test
