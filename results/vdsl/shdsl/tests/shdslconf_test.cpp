// The "SHDSL Conf." page and its CSV export through the test host: the
// classic and extended layouts, the export's own forms, absence and auto
// codes, flagged and short records.
#include "shdsl_host.h"

#include "shdslconfpage.h"

#include <gtest/gtest.h>

namespace shdslconf_test {
namespace {

using shdsltest::Lines;
using shdsltest::Rows;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;

// The text shown for a code that has no text of its own. Many expectations below use such codes on
// purpose.
const std::u16string kUnknown = u"!!! Unknown value !!!";

// A classic body: 4-wire ATM on wires 1/2 and 3/6, STU-C, byte 6 = 32,
// annex B, framing 3, 3 dB back-off, GHS mode C, EOC passive, ATM flag set;
// then the SNR margins -10, 5, -124, 0 and the probe entries present 1, 1,
// 0, 1; then the type-177 modes, byte 23 doubling as type 195's interop mode.
Bytes ClassicBody() {
    // The 39 bytes cover the longest classic layout. The tests pass a prefix for each type: 23
    // bytes for 86, 24 for 195, 35 for 157 and the whole body for 177.
    Bytes b(39, 0);
    // Byte 6 counts steps of 64 kbit/s when the rate is shown as one number, so 32 becomes 2048
    // kbit/s. Byte 4 is the transmission mode and byte 8 the annex, which also decides which count
    // means "auto".
    b[0] = 1, b[1] = 2, b[4] = 1, b[5] = 1, b[6] = 32, b[7] = 5, b[8] = 1, b[9] = 3, b[10] = 3, b[11] = 2;
    for (BYTE i = 0; i < 6; ++i)
        b[12 + i] = BYTE(0xA1 + i);
    b[19] = 1, b[20] = 1, b[21] = 0x12, b[22] = 0x34;
    // The margins are signed bytes: 0xF6 is -10 and 0x84 is -124. In this layout 0x84 is an
    // ordinary value and gets a row, whereas the extended layout takes it as absent.
    b[23] = 0xF6, b[24] = 5, b[25] = 0x84, b[26] = 0;
    // Each pair is a code followed by its present mark. The third entry is not present, and the
    // pages then show two probing rows: the fourth is left out as well although it is marked
    // present.
    const BYTE probes[] = {0, 1, 3, 1, 1, 0, 2, 1};
    std::copy(std::begin(probes), std::end(probes), b.begin() + 27);
    b[35] = 1, b[36] = 2, b[37] = 5, b[38] = 3;
    return b;
}

// An extended body: auto-detected master on a 4-wire EFM line, STU-R,
// counts 37, absent, 90, 12, rates auto and 1000, annex A, framing 3,
// 255 dB back-off, SNR margins absent, 5, -10, absent, four probe entries,
// multiwire absent, a dynamic MAC address, then the later versions' modes.
Bytes ExtendedBody() {
    // Type 284 takes the first 50 bytes, type 319 takes 51 and type 444 all 53, so each later type
    // adds its fields at the end.
    Bytes b(53, 0);
    // The value 0xFB in byte 7 marks the Z channel count as absent, so its row is missing. On the
    // page 37 in byte 6 and 90 in byte 8 both read as "auto", while 12 in byte 9 is a plain
    // number.
    b[0] = 4, b[4] = 9, b[6] = 37, b[7] = 0xFB, b[8] = 90, b[9] = 12;
    // Both rates are little-endian words: 0x0940 is 2368, which is shown as "auto", and 0x03E8 is
    // 1000.
    b[10] = 0x40, b[11] = 0x09, b[12] = 0xE8, b[13] = 0x03;
    b[15] = 3, b[16] = 255, b[24] = 2, b[25] = 0xAB, b[26] = 0xCD;
    // Two margins hold the absent mark 0x84, so the page shows just the two between them, 5 dB and
    // -10 dB.
    b[27] = 0x84, b[28] = 5, b[29] = 0xF6, b[30] = 0x84;
    const BYTE probes[] = {0, 1, 1, 1, 2, 1, 3, 1};
    std::copy(std::begin(probes), std::end(probes), b.begin() + 31);
    // Byte 40 is the multiwire mode and 0xFB leaves it off the page. Byte 43 is the address type
    // and the six address bytes follow it directly.
    b[40] = 0xFB, b[41] = 1, b[43] = 1;
    const BYTE mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    std::copy(std::begin(mac), std::end(mac), b.begin() + 44);
    // These three bytes lie beyond the end of type 284. The last one, the ARP mode, starts out
    // absent, and a test sets it to 1 to get its row.
    b[50] = 1, b[51] = 2, b[52] = 0xFB;
    return b;
}

class ShdslConf : public shdsltest::ShdslPages {
protected:
    // The page of the one record opened, header row included.
    Rows Page(int version, WORD type, const Bytes& body) {
        // A protocol that does not open gives no rows, and a missing page gives the row "no page".
        // Neither can be mistaken for an empty page, which still has its header row.
        if (!OpenProtocol(version, {Rec(version, type, body)})) return {};
        auto* page = dynamic_cast<CShdslExConf*>(SelectInGroup(u"Line Result", WORD(type & 0x7FFF)));
        return page ? GridTexts(&page->m_grid) : Rows{{u"no page"}};
    }
    // The export of the protocol opened last.
    Lines Csv() { return viewerhost::CsvSectionLines(ExportCsv(), u"SHDSL Conf."); }
};

// The rows that the classic types share on the page, from the header down to the annex. Framing
// comes next and is where the types begin to differ.
const Rows kClassicHead = {{u"Parameter", u"Value"},   {u"Master:", u"Wire 1/2"},
                           {u"Slave 1:", u"Wire 3/6"}, {u"Transmission mode:", u"4-wire ATM"},
                           {u"STU mode:", u"STU-C"},   {u"Bitrate:", u"2048 kbit/s"},
                           {u"Mode:", u"Annex B"}};

// The first argument is taken by value, so the shared constants stay as they are. The type follows
// from an argument that has one, which lets the other be a braced list.
template <class T> T Concat(T a, const T& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ShdslConf, ClassicVersionsOnThePage) {
    const Rows middle = {{u"Power back off:", u"3 db"},
                         {u"Message mode:", u"GHS mode C"},
                         {u"Sync word:", u"A1 A2 A3 A4 A5 A6 "},
                         {u"EOC using:", u"On (passive)"},
                         {u"Atm:", u"Yes"},
                         {u"Vendor info field:", u"12 34 "}};
    // Framing code 3 has no text in types 86 and 195, but reads "Plesiochron TDR" in types 157 and
    // 177. The same body therefore needs two sets of expected rows.
    const Rows oldFraming = Concat(Concat(kClassicHead, {{u"Framing:", kUnknown}}), middle);
    const Rows newFraming = Concat(Concat(kClassicHead, {{u"Framing:", u"Plesiochron TDR"}}), middle);
    // The four margins come first, in the order up and down for the current condition, then up and
    // down for the worst case. The margin of 0 dB gets a row like the others.
    const Rows probes = {
        {u"Current condition SNR up", u"-10 dB"},        {u"Current condition SNR down", u"5 dB"},
        {u"Worst case G.991.2 SNR up", u"-124 dB"},      {u"Worst case G.991.2 SNR down", u"0 dB"},
        {u"Line probing 1:", u"Current condition down"}, {u"Line probing 2:", u"Worst case G.991.2 up"}};
    // Bytes 35 to 38 in order. The EFM byte holds 5, a code without text, and the row stays with
    // the unknown text rather than being dropped.
    const Rows modes = {{u"Line probing:", u"Globespan"},
                        {u"Multiwire:", u"G.991.2"},
                        {u"EFM mode:", kUnknown},
                        {u"ZWR mode:", u"Albis BSRU"}};
    const Bytes body = ClassicBody();
    // The vendor info in bytes 21 and 22 ends this type, so the margins must be cut off for the
    // record to have the right length.
    EXPECT_EQ(Page(6, 86, Bytes(body.begin(), body.begin() + 23)), oldFraming);
    // In type 195 byte 23 is the interop mode, while types 157 and 177 read the same byte as the
    // first margin. The value 0xF6 has no text as a mode, but is a valid margin of -10.
    EXPECT_EQ(Page(5, 195, Bytes(body.begin(), body.begin() + 24)),
              Concat(oldFraming, {{u"Interop mode:", kUnknown}}))
        << "interop code 0xF6";
    EXPECT_EQ(Page(6, 157, Bytes(body.begin(), body.begin() + 35)), Concat(newFraming, probes));
    EXPECT_EQ(Page(5, 177, body), Concat(Concat(newFraming, probes), modes));
}

TEST_F(ShdslConf, ClassicExportForms) {
    const Bytes body = ClassicBody();
    const Lines head = {u"SHDSL Conf.;", u";Master:;Wire 1/2;", u";Slave 1:;Wire 3/6;"};
    ASSERT_NE(OpenProtocol(6, {Rec(6, 86, Bytes(body.begin(), body.begin() + 23))}), nullptr);
    // In this form the bit rate is split into a number cell and a unit cell. The back-off also
    // gets a unit cell, although its value cell already ends in "db".
    EXPECT_EQ(Csv(),
              Concat<Lines>(
                  head, {u";Transmission mode:;4-wire ATM;", u";STU mode:;STU-C;", u";Bitrate:;2048;kbit/s;",
                         u";Mode:;Annex B;", u";Framing:;" + kUnknown + u";", u";Power back off:;3 db;db;",
                         u";Message mode:;GHS mode C;", u";Sync word:;A1 A2 A3 A4 A5 A6 ;",
                         u";EOC using:;On (passive);", u";Atm:;Yes;", u";Vendor info field:;12 34 ;"}));
    ASSERT_NE(OpenProtocol(6, {Rec(6, 157, Bytes(body.begin(), body.begin() + 35))}), nullptr);
    // The export of type 157 leaves out the transmission mode that its page shows. Value and unit
    // share one cell, and the margins are written with "db" where the page has "dB".
    EXPECT_EQ(Csv(), Concat<Lines>(
                         head, {u";STU mode:;STU-C;", u";Bitrate:;2048 kbit/s;", u";Mode:;Annex B;",
                                u";Framing:;Plesiochron TDR;", u";Power back off:;3 db;",
                                u";Message mode:;GHS mode C;", u";Sync word:;A1 A2 A3 A4 A5 A6 ;",
                                u";EOC using:;On (passive);", u";Atm:;Yes;", u";Vendor info field:;12 34 ;",
                                u";Current condition SNR up;-10 db;", u";Current condition SNR down;5 db;",
                                u";Worst case G.991.2 SNR up;-124 db;", u";Worst case G.991.2 SNR down;0 db;",
                                u";Line probing 1:;Current condition down;",
                                u";Line probing 2:;Worst case G.991.2 up;"}));
    // Byte 6 at the auto code in the unit-column form.
    Bytes autoRate(body.begin(), body.begin() + 24);
    // With annex code 1 a count of 37 means "auto", so no rate is calculated from it. The unit
    // cell is still written after the word.
    autoRate[6] = 37;
    ASSERT_NE(OpenProtocol(5, {Rec(5, 195, autoRate)}), nullptr);
    const Lines lines = Csv();
    // The title and the thirteen lines of type 86, then the interop mode. The fixed indexes below
    // depend on this count.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[5], u";Bitrate:;auto;kbit/s;");
    EXPECT_EQ(lines[8], u";Power back off:;3 db;db;");
    EXPECT_EQ(lines[13], u";Vendor info field:;12 34 ;");
    EXPECT_EQ(lines[14], u";Interop mode:;" + kUnknown + u";");
}

// Rows from "Transmission mode:" (or the first row when it is missing) up to
// "Mode:", without the header.
Rows ModeAndRateRows(const Rows& page) {
    // Copying starts right after the header, so wire pair rows are included wherever a mode has
    // them. Without a "Mode:" row the copy runs to the end of the page, and an empty page gives an
    // empty result.
    Rows out;
    for (size_t i = 1; i < page.size() && page[i][0] != u"Mode:"; ++i)
        out.push_back(page[i]);
    return out;
}

TEST_F(ShdslConf, ClassicChannelCountsBitRateAndWirePairs) {
    // The five bytes go into the body in the order transmission mode, annex, ATM mark, and bytes 6
    // and 7. The rows are those expected between the header and "Mode:".
    struct Case {
        BYTE mode, annex, atm, b6, b7;
        Rows rows;
    };
    // The "auto" count depends on the annex: 37 with code 1 and 90 with code 2, and the other
    // value is then a plain number. The ATM mark chooses between the two channel counts and one
    // bit rate, so 37 under annex code 2 gives 37 * 64 = 2368 kbit/s. The mode decides the wire
    // pairs: two for modes 1 and 5, one for mode 16, none for the unknown mode 30.
    const Case cases[] = {
        {1,
         1,
         0,
         37,
         90,
         {{u"Master:", u"Wire 1/2"},
          {u"Slave 1:", u"Wire 3/6"},
          {u"Transmission mode:", u"4-wire ATM"},
          {u"STU mode:", u"STU-C"},
          {u"B channel count:", u"auto"},
          {u"Z channel count:", u"90"}}},
        {16,
         2,
         0,
         37,
         90,
         {{u"Master:", u"Wire 1/2"},
          {u"Transmission mode:", u"2-wire independent TC"},
          {u"STU mode:", u"STU-C"},
          {u"B channel count:", u"37"},
          {u"Z channel count:", u"auto"}}},
        {30,
         2,
         1,
         37,
         0,
         {{u"Transmission mode:", kUnknown}, {u"STU mode:", u"STU-C"}, {u"Bitrate:", u"2368 kbit/s"}}},
        {5,
         2,
         1,
         90,
         0,
         {{u"Master:", u"Wire 1/2"},
          {u"Slave 1:", u"Wire 3/6"},
          {u"Transmission mode:", u"m-pair 2 IMA"},
          {u"STU mode:", u"STU-C"},
          {u"Bitrate:", u"auto"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Bytes body = ClassicBody();
        body.resize(23);
        body[4] = c.mode, body[8] = c.annex, body[20] = c.atm, body[6] = c.b6, body[7] = c.b7;
        const Rows page = Page(6, 86, body);
        EXPECT_EQ(ModeAndRateRows(page), c.rows);
        // The presence of the row hangs on the transmission mode and not on the mark itself: mode
        // 1 has the row although its mark is 0, and mode 5 lacks it although its mark is 1.
        const bool atmRow =
            std::any_of(page.begin(), page.end(), [](const auto& r) { return r[0] == u"Atm:"; });
        EXPECT_EQ(atmRow, c.mode < 5);
    }
}

TEST_F(ShdslConf, ExtendedLayoutOnThePageAndInTheExport) {
    const Bytes body = ExtendedBody();
    const Rows common1 = {{u"Master:", u"Auto detection"}, {u"Slave 1:", u"Wire 4/5"}};
    // Absent values leave no gap in the list: the Z channel count, two of the margins and the
    // multiwire mode have no row at all. The back-off byte 255 is a plain number here, not an
    // absence mark.
    const Rows page284 = Concat(Concat<Rows>({{u"Parameter", u"Value"}}, common1),
                                {{u"Transmission mode:", u"4-wire EFM"},
                                 {u"STU mode:", u"STU-R"},
                                 {u"B channel count:", u"auto"},
                                 {u"B channel count .bis:", u"auto"},
                                 {u"Z channel count .bis:", u"12"},
                                 {u"Datarate:", u"auto"},
                                 {u"Datarate .bis:", u"1000 kbit/s"},
                                 {u"Mode:", u"Annex A"},
                                 {u"Framing:", u"Plesiochron TDR"},
                                 {u"Power back off:", u"255 db"},
                                 {u"Message mode:", u"GHS mode A"},
                                 {u"Sync word:", u"00 00 00 00 00 00 "},
                                 {u"EOC using:", u"Off"},
                                 {u"Vendor info field:", u"AB CD "},
                                 {u"Current condition SNR down", u"5 dB"},
                                 {u"Worst case G.991.2 SNR up", u"-10 dB"},
                                 {u"Line probing 1:", u"Current condition down"},
                                 {u"Line probing 2:", u"Worst case G.991.2 down"},
                                 {u"Line probing 3:", u"Current condition up"},
                                 {u"Line probing 4:", u"Worst case G.991.2 up"},
                                 {u"Line probing:", u"G.991.2"},
                                 {u"EFM mode:", u"Discovery and aggregation"},
                                 {u"ZWR mode:", u"Off"},
                                 {u"MAC address type:", u"Dynamic"},
                                 {u"MAC address:", u"00:1a:2b:3c:4d:5e"}});
    EXPECT_EQ(Page(6, 284, Bytes(body.begin(), body.begin() + 50)), page284);
    // One more byte than type 284 gives one more row at the end. Everything before it must stay
    // the same, which is why the rows of type 284 are reused.
    EXPECT_EQ(Page(5, 319, Bytes(body.begin(), body.begin() + 51)),
              Concat(page284, {{u"EOC perf. status mode:", u"Delta"}}));
    const Rows page444 = Page(6, 444, body);
    EXPECT_EQ(page444,
              Concat(page284, {{u"EOC perf. status mode:", u"Delta"}, {u"QD2Lite mode:", u"NT2MSKU-T"}}))
        << "gratuitous ARP absent";

    // The page expectations above needed the ARP byte to be absent, so the change is made on a
    // copy.
    Bytes withArp = body;
    withArp[52] = 1;
    withArp[14] = 2; // the export's counts then take 90 as auto
    ASSERT_NE(OpenProtocol(6, {Rec(6, 444, withArp)}), nullptr);
    // The export differs from the page in several ways: it has no transmission mode, it writes the
    // absent multiwire mode with the unknown text, and it judges "auto" by the annex. Under annex
    // code 2 the count 37 is therefore a number and 90 is "auto".
    EXPECT_EQ(Csv(), (Lines{u"SHDSL Conf.;",
                            u";Master:;Auto detection;",
                            u";Slave 1:;Wire 4/5;",
                            u";STU mode:;STU-R;",
                            u";B channel count:;37;",
                            u";B channel count .bis:;auto;",
                            u";Z channel count .bis:;12;",
                            u";Datarate:;auto;",
                            u";Datarate .bis:;1000 kbit/s;",
                            u";Mode:;Annex F;",
                            u";Framing:;Plesiochron TDR;",
                            u";Power back off:;255 db;",
                            u";Message mode:;GHS mode A;",
                            u";Sync word:;00 00 00 00 00 00 ;",
                            u";EOC using:;Off;",
                            u";Vendor info field:;AB CD ;",
                            u";Current condition SNR down;5 db;",
                            u";Worst case G.991.2 SNR up;-10 db;",
                            u";Line probing 1:;Current condition down;",
                            u";Line probing 2:;Worst case G.991.2 down;",
                            u";Line probing 3:;Current condition up;",
                            u";Line probing 4:;Worst case G.991.2 up;",
                            u";Line probing:;G.991.2;",
                            u";Multiwire:;" + kUnknown + u";",
                            u";EFM mode:;Discovery and aggregation;",
                            u";ZWR mode:;Off;",
                            u";MAC address type:;Dynamic;",
                            u";MAC address:;00:1a:2b:3c:4d:5e;",
                            u";EOC perf. status mode:;Delta;",
                            u";QD2Lite mode:;NT2MSKU-T;",
                            u";Gratuitous ARP:;On;"}));
}

TEST_F(ShdslConf, AbsentCountsAndRatesAndAnnexZeroInTheExport) {
    Bytes body = ExtendedBody();
    body.resize(50);
    // All four channel counts get the absent mark of a byte.
    body[6] = body[7] = body[8] = body[9] = 0xFB;
    // The absent mark of a rate is the word 0xFFFB, stored low byte first. Both bytes have to be
    // set, since 0x00FB would be a rate of 251.
    body[10] = body[12] = 0xFB, body[11] = body[13] = 0xFF;
    // With a real code in place of the absent mark the multiwire row has to appear, which is
    // checked further down.
    body[40] = 1;
    const Rows page = Page(6, 284, body);
    // With no counts and no rates left, "Mode:" follows "STU mode:" directly. The size check
    // guards the fixed indexes used here.
    ASSERT_GE(page.size(), 7u);
    EXPECT_EQ(page[4], (std::vector<std::u16string>{u"STU mode:", u"STU-R"}));
    EXPECT_EQ(page[5], (std::vector<std::u16string>{u"Mode:", u"Annex A"}));
    EXPECT_NE(std::find(page.begin(), page.end(), std::vector<std::u16string>{u"Multiwire:", u"Globespan"}),
              page.end());
    // Annex A: the export shows a .bis count of 90 as the number.
    body[8] = 90;
    // The body has changed since the page was read, so the record has to be opened again before
    // the export.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 284, body)}), nullptr);
    const Lines lines = Csv();
    ASSERT_GE(lines.size(), 6u);
    // The export has no transmission mode line, so the first count stands at index 4. On the page
    // the same 90 under annex A reads "auto".
    EXPECT_EQ(lines[4], u";B channel count .bis:;90;");
    EXPECT_EQ(lines[5], u";Mode:;Annex A;");
}

TEST_F(ShdslConf, FlaggedAndShortRecords) {
    const Bytes classic = ClassicBody();
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        // Type 86 only loses its flag; a flagged later version shows nothing.
        ASSERT_NE(
            OpenProtocol(version, {Rec(version, 0x8000 | 86, Bytes(classic.begin(), classic.begin() + 23)),
                                   Rec(version, 0x8000 | 157, classic)}),
            nullptr);
        // Type 86 is found without its flag, while type 157 further down has to be selected with
        // the flag still set.
        auto* page = dynamic_cast<CShdslExConf*>(SelectInGroup(u"Line Result", 86));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_grid).size(), 14u) << "header and 13 rows";
        page = dynamic_cast<CShdslExConf*>(SelectInGroup(u"Line Result", 0x8000 | 157));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_grid), (Rows{{u"Parameter", u"Value"}}));
        // The emptied record still gets a section of its own, with nothing but the title line.
        const std::u16string csv = ExportCsv();
        EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"SHDSL Conf.", 0).size(), 14u);
        EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"SHDSL Conf.", 1), (Lines{u"SHDSL Conf.;"}));
    }
    // A record cut inside the sync word shows the rows it holds; one cut
    // inside the MAC block has no MAC rows.
    Bytes cut = ExtendedBody();
    // In the extended layout the sync word takes bytes 18 to 23, so two of its six bytes are left.
    // A partly held field gets no row, and the last row comes from byte 17.
    cut.resize(20);
    Rows rows = Page(6, 284, cut);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()[0], u"Message mode:");
    cut = ExtendedBody();
    // The address type in byte 43 is still there, but the address ends at byte 49 and is cut. Both
    // rows are dropped together.
    cut.resize(48);
    rows = Page(5, 444, cut);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()[0], u"ZWR mode:");
    // The wire bytes 0 to 2 are still in the record. They cannot be shown without the transmission
    // mode in byte 4, which decides how many pairs there are.
    cut.resize(3);
    EXPECT_EQ(Page(6, 86, cut), (Rows{{u"Parameter", u"Value"}})) << "no transmission mode, no wire pairs";
}

} // namespace
} // namespace shdslconf_test
