// The page "SHDSL" of the older layouts: container records of both versions
// (flagged twins of 58 and 72), and older protocols with typed blocks.
#include "shdsl_host.h"

#include "shdslolderpage.h"
#include "shdslresource.h"

#include <gtest/gtest.h>

namespace shdslolder_test {
namespace {

using shdsltest::Rows;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::OldBlock;
using viewerhost::OldBlockProtocolFile;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// All offsets count from data byte 0. "state" is the connection state byte and the start of the
// fields that Data sets relative to it; "entries" is the first of the 24-byte unit entries.
struct Older {
    WORD type;
    size_t size, state, entries;
};
// Each size is the entry offset plus 18 entries of 24 bytes, for example 23 + 432 = 455 for type
// 58. Type 118 has one more byte between state and entries, which holds the firmware version.
const Older k39{39, 451, 6, 19}, k48{48, 452, 7, 20}, k58{58, 455, 10, 23}, k72{72, 464, 19, 32},
    k118{118, 465, 19, 33};

// The data of a layout (byte 0 first): tester mode, connection state 1, n
// repeaters, entries 0 and 1 present with their values, the far end absent.
Bytes Data(const Older& l, BYTE testerMode, BYTE repeaters, bool big) {
    // Everything not set stays zero, and a zero first byte makes an entry absent. That is how the
    // far end shows "-" in the unit table.
    Bytes b(l.size, 0);
    b[4] = testerMode;
    b[l.state] = 1;
    // The byte order affects just the words and double words; the single bytes are the same in
    // both forms.
    const auto putW = big ? PutBigW : PutLittleW;
    const auto putD = big ? PutBigD : PutLittleD;
    putW(b, l.state + 6, 65535);
    b[l.state + 8] = 37;
    b[l.state + 9] = 2;
    b[l.state + 10] = repeaters;
    // The voltage is in tenths of a volt, so 487 is shown as "48.7 V".
    putW(b, l.state + 11, 487);
    for (size_t k = 0; k < 2; ++k) {
        const size_t e = l.entries + 24 * k;
        // After the present mark, 0xFB is stored twice, once as the margin, which is signed (-5
        // dB), and once as the attenuation, which is not (251 dB). Power follows, then five
        // counters of four bytes each, of which the first and the last are set.
        b[e] = 1;
        b[e + 1] = 0xFB;
        b[e + 2] = 0xFB;
        b[e + 3] = 7;
        putD(b, e + 4, 0xFFFFFFFF);
        putD(b, e + 20, 12);
    }
    return b;
}

// A container record of the layout: the data at record byte 4.
Bytes Record(const Older& l, const Bytes& data, bool flagged) {
    return Rec(5, WORD(flagged ? 0x8000 | l.type : l.type), data);
}

class ShdslOlder : public shdsltest::ShdslPages {
protected:
    CSHDSL* Page() { return dynamic_cast<CSHDSL*>(SelectInGroup(u"Line Result", 0, 0)); }
    CSHDSL* PageOfType(WORD type) { return dynamic_cast<CSHDSL*>(SelectInGroup(u"Line Result", type)); }
};

TEST_F(ShdslOlder, UnitTableOfARepeatedLineBothWays) {
    // Each repeater has two columns, one for each of its sides, and its name stands above the
    // first. The far end is named by the tester's role: "CPE" when the tester is STU-C, "CO" when
    // it is STU-R.
    const Rows stuC{{u"", u"Zodov", u"Repeater 1", u"", u"Repeater 2", u"", u"CPE"},
                    {u"", u"STU-C", u"STU-R", u"STU-C", u"STU-R", u"STU-C", u"STU-R"}};
    const Rows stuR{{u"", u"Zodov", u"Repeater 1", u"", u"Repeater 2", u"", u"CO"},
                    {u"", u"STU-R", u"STU-C", u"STU-R", u"STU-C", u"STU-R", u"STU-C"}};
    for (int version : {5, 6})
        for (BYTE mode : {0, 1})
            for (bool flagged : {false, true}) {
                SCOPED_TRACE(version * 100 + mode * 10 + flagged);
                // Records of 58 are stored with their data at record byte 4
                // whatever the version.
                Bytes file = Record(k58, Data(k58, mode, 2, flagged), flagged);
                ASSERT_NE(OpenProtocol(version, {file}), nullptr);
                CSHDSL* page = PageOfType(58);
                ASSERT_NE(page, nullptr);
                const Rows units = GridTexts(&page->m_gridUnits);
                // Two heading rows, three line values and five counters.
                ASSERT_EQ(units.size(), 10u);
                EXPECT_EQ(Rows(units.begin(), units.begin() + 2), mode ? stuC : stuR);
                // Entries fill the value columns in order: the tester and the near side of the
                // first repeater have values, and the four columns without a present entry show
                // "-".
                EXPECT_EQ(units[2], (std::vector<std::u16string>{u"SNR margin:", u"-5 dB", u"-5 dB", u"-",
                                                                 u"-", u"-", u"-"}));
                EXPECT_EQ(units[3][1], u"251 dB");
                EXPECT_EQ(units[4][2], u"7 dBm");
                EXPECT_EQ(units[5][1], u"4294967295") << "counters print unsigned";
                EXPECT_EQ(units[9][2], u"12");
                const Rows global = GridTexts(&page->m_gridGlobal);
                EXPECT_EQ(global[1], (std::vector<std::u16string>{u"State:", u"Connection ok",
                                                                  u"B channel count:", u"auto"}));
                EXPECT_EQ(global[2],
                          (std::vector<std::u16string>{u"Bitrate:", u"auto", u"Z channel count:", u"2"}));
                EXPECT_EQ(global[3], (std::vector<std::u16string>{u"Voltage:", u"48.7 V", u"", u""}));
                const Rows config = GridTexts(&page->m_gridConfig);
                EXPECT_EQ(config.size(), 6u);
                EXPECT_EQ(config[1][3], mode ? u"STU-C" : u"STU-R");
                EXPECT_EQ(config[5][0], u"TS0 framing:");
            }
}

// Eight repeaters give 19 columns: the repeaters' headings do not fit, and
// each cut one shows whole in its tip.
TEST_F(ShdslOlder, CutHeadingsShowTheirTip) {
    // One label column, one for the tester, two for each of the eight repeaters and one for the
    // far end.
    ASSERT_NE(OpenProtocol(5, {Record(k58, Data(k58, 0, 8, false), false)}), nullptr);
    CSHDSL* page = PageOfType(58);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(shdsltest::ExpectCutCellsShowTheirTip(page->m_gridUnits), 0) << "nothing is cut: the check shows nothing";
}

TEST_F(ShdslOlder, RecordsOf118AndOfTheFirstLayout) {
    // Nine is beyond the number of repeaters the layout can hold: 2 + 2 * 9 = 20 entries would be
    // needed, and there are 18.
    Bytes d118 = Data(k118, 0, 9, false);
    // The extra byte of type 118 sits just before its entries. The value 0x93 is shown as "CO
    // 1.3".
    d118[k118.state + 13] = 0x93;
    // The highest word stands for no measurement. The page then shows a dash in place of the
    // number and keeps the unit.
    PutLittleW(d118, k118.state + 11, 65535);
    d118[10] = 3; // message mode D
    d118[11] = 0xAB;
    Bytes d39 = Data(k39, 1, 0, false);
    // Without a connection the entries are not used, although two of them are still marked present
    // in this data.
    d39[k39.state] = 0;
    d39[2] = 7; // spectrum mode without text
    ASSERT_NE(OpenProtocol(6, {Rec(6, 118, d118), Record(k39, d39, false), Record(k118, d118, true)}),
              nullptr);

    CSHDSL* page = PageOfType(118);
    ASSERT_NE(page, nullptr);
    const Rows global = GridTexts(&page->m_gridGlobal);
    EXPECT_EQ(global[3], (std::vector<std::u16string>{u"Voltage:", u"- V", u"Firmware version:", u"CO 1.3"}));
    const Rows config = GridTexts(&page->m_gridConfig);
    ASSERT_EQ(config.size(), 7u);
    EXPECT_EQ(config[5],
              (std::vector<std::u16string>{u"TS0 framing:", u"Unframed", u"Message mode:", u"GHS mode D"}));
    EXPECT_EQ(config[6], (std::vector<std::u16string>{u"Sync word:", u"AB 00 00 00 00 00 ",
                                                      u"Vendor info field:", u"00 00 "}));
    // Nine repeaters count as none: the tester and the far end.
    EXPECT_EQ(GridTexts(&page->m_gridUnits)[0], (std::vector<std::u16string>{u"", u"Zodov", u"CO"}));

    CSHDSL* first = PageOfType(39);
    ASSERT_NE(first, nullptr);
    const Rows c39 = GridTexts(&first->m_gridConfig);
    ASSERT_EQ(c39.size(), 4u);
    EXPECT_EQ(c39[2], (std::vector<std::u16string>{u"Spectrum mode:", u"!!! Unknown value !!!",
                                                   u"Transmission mode:", u"2 wire"}));
    EXPECT_EQ(c39[3], (std::vector<std::u16string>{u"Framing mode:", u"Automatic", u"", u""}));
    EXPECT_EQ(GridTexts(&first->m_gridGlobal)[1][1], u"No connection");
    EXPECT_EQ(first->m_gridUnits.GetColumnCount(), 0) << "no unit table without a connection";

    // 118 is never converted: flagged, its page stays empty.
    CSHDSL* flagged = dynamic_cast<CSHDSL*>(SelectInGroup(u"Line Result", WORD(0x8000 | 118)));
    ASSERT_NE(flagged, nullptr);
    // The header row is all that is left. The plain record of the same type shows seven rows, so
    // the difference comes from the flag.
    EXPECT_EQ(GridTexts(&flagged->m_gridConfig).size(), 1u);
}

TEST_F(ShdslOlder, OlderProtocolBlocksAndWideUnitTables) {
    // Four repeaters give 1 + 1 + 8 + 1 = 11 columns, enough to pass the threshold for the wider
    // label column.
    Bytes d48 = Data(k48, 0, 4, false);
    d48[6] = 3;
    Bytes d58 = Data(k58, 0, 1, false);
    // The blocks are given the data from byte 1 on, but the full layout size. The layout offsets
    // still hold on the page: byte 6, set to 3 above, comes out as the power back-off.
    const Bytes file = OldBlockProtocolFile({OldBlock(58, k58.size, Bytes(d58.begin() + 1, d58.end())),
                                             OldBlock(48, k48.size, Bytes(d48.begin() + 1, d48.end()))});
    ASSERT_NE(OpenFile(file), nullptr);
    // The view takes the older blocks in as records of the "Line Result" group.
    auto* page = PageOfType(48);
    ASSERT_NE(page, nullptr);
    const Rows config = GridTexts(&page->m_gridConfig);
    ASSERT_EQ(config.size(), 4u) << "the type-48 block";
    EXPECT_EQ(config[3],
              (std::vector<std::u16string>{u"Framing mode:", u"Automatic", u"Power back off:", u"3 db"}));
    ASSERT_EQ(page->m_gridUnits.GetColumnCount(), 11);
    EXPECT_EQ(page->m_gridUnits.GetColumnWidth(0), 100) << "from 10 columns on the labels take 100";
    EXPECT_GE(page->m_gridUnits.GetColumnWidth(1), 70);
}

} // namespace
} // namespace shdslolder_test
