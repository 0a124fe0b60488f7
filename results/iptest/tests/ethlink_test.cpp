// The Ethernet link page through the test host: the seven layouts with
// their configuration rows, result rows, wire-pair grid and end cause, the
// CSV lines where they differ from the grid, a flagged type word, a short
// record and the MAC address rows on a grid of another page.
#include "iptest_host.h"

#include "ethlinkpage.h"
#include "iptestresource.h"

namespace iptest::ethlink_test {

// A table of cases drives the main test: each entry pairs a record body with the texts expected in
// the configuration, result and pair grids and in the CSV section. Bodies are assembled from
// shared byte blocks and the expectations from matching shared rows, so changing a block means
// changing its cells and its CSV lines too. Two further tests cover records the table does not: a
// flagged or cut one, and the MAC row helper called directly. Much of the data turns on marker
// bytes such as 251, 254 and 255, whose effect depends on the field, the layout and whether grid
// or CSV is written.
constexpr int kConfig = IDC_ETHLINK_CONFIG_GRID, kResult = IDC_ETHLINK_RESULT_GRID,
              kPairs = IDC_ETHLINK_PAIR_GRID;
// The type byte comes first, 1 for "Dynamic", then the six address bytes in display order.
const Bytes kMac = {1, 0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe};
const Cells kMacRows = {{u"MAC address type:", u"Dynamic"}, {u"MAC address:", u"00:1a:2b:3c:4d:fe"}};
const std::vector<std::u16string> kMacLines = {u";MAC address type:;Dynamic;",
                                               u";MAC address:;00:1a:2b:3c:4d:fe;"};

// A body of the configuration, result and end cause blocks one after the
// other.
Bytes Body(const Bytes& config, const Bytes& result, BYTE cause, BYTE origin = 1) {
    Bytes b = Plus(config, result);
    b.push_back(cause);
    b.push_back(origin);
    return b;
}
// A pair block: skews 7/8, 4/5, 3/6, 1/2, channel orders A/B, C/D,
// polarities 7/8, 4/5, 3/6, 1/2.
const Bytes kPairBlock = {12, 251, 3, 0, 0, 251, 251, 255, 1, 0};
// Channel order A/B of 0 is the crossed order, so 1-2 and 3-6 name each other as the opposite
// side. Order C/D is 251, which leaves that cell blank for 7-8 and 4-5. A skew or polarity of 251
// is blank too, while polarity 255 reads "Not received (n/r)". The headings are part of this table
// because the pair grid is compared whole.
const Cells kPairCells = {{u"Pair of wires", u"Opposite side", u"Polarity", u"Skew"},
                          {u"3-6", u"1-2", u"-", u"3  ns"},
                          {u"1-2", u"3-6", u"+", u"0  ns"},
                          {u"7-8", u"", u"", u"12  ns"},
                          {u"4-5", u"", u"Not received (n/r)", u""}};
// The CSV runs from pair 1/2 up to 7/8, the reverse of the block's byte order, and drops a line
// where the byte is 251: skew 4/5, channel order C/D and polarity 7/8 are missing here.
const std::vector<std::u16string> kPairLines = {u";Skew pair 1/2:;0  ns;",
                                                u";Skew pair 3/6:;3  ns;",
                                                u";Skew pair 7/8:;12  ns;",
                                                u";Channel order A/B:;B-A;",
                                                u";Polarity pair 1/2:;+;",
                                                u";Polarity pair 3/6:;-;",
                                                u";Polarity pair 4/5:;Not received (n/r);"};

// Speed selection entries of layout V4: code and enabled byte.
const Bytes kSelection = {0, 1, 2, 2, 4, 0, 8, 1, 9, 1, 5, 251};
const std::vector<std::u16string> kV2Result = {u"Link state:", u"Speed:", u"Duplex mode:", u"Flow control:"};

// An empty pairs list is itself an expectation, that the grid is hidden, but an empty csv list
// only skips the CSV comparison for that case.
struct Case {
    const char* name;
    WORD type;
    Bytes body;
    Cells config, result;            // rows below the headings
    Cells pairs;                     // empty: the pair grid is hidden
    std::vector<std::u16string> csv; // the lines below the title
};

// Builds the table afresh on each call, with the shared rows and bytes as locals. Codes mean the
// same across the cases unless a layout says otherwise: speed 0, 1, 2 are 1 GBit, 100 MBit, 10
// MBit, and duplex 0 and 1 are full and half.
std::vector<Case> Cases() {
    const Cells linkActiveV2 = {{u"Link state:", u"Link active"},
                                {u"Speed:", u"1 GBit"},
                                {u"Duplex mode:", u"Full"},
                                {u"Flow control:", u"---"}};
    const Cells tailV2 = {{u"MDIX status:", u"MDIX"},
                          {u"Polarity status:", u"Normal"},
                          {u"Link partner auto negotiation ability:", u"Not available (n/a)"}};
    const std::vector<std::u16string> linkActiveLines = {u";Link state:;Link active;", u";Speed:;1 GBit;",
                                                         u";Duplex mode:;Full;", u";Flow control:;---;"};
    const std::vector<std::u16string> tailLines = {
        u";MDIX status:;MDIX;", u";Polarity status:;Normal;",
        u";Link partner auto negotiation ability:;Not available (n/a);"};
    // The result block is this head, one pause byte and the tail, split so that each case can set
    // its own pause. Flow control 251 in the head shows as "---", and the 254 ending the tail as
    // "Not available (n/a)".
    const Bytes resultV2Head = {3, 0, 0, 251};
    const Bytes resultV2Tail = {1, 0, 254};
    std::vector<Case> cases;
    // In this layout 251 as configured flow control and 255 as speed are ordinary unknown codes,
    // not markers for an absent value, so both read "!!! Unknown value !!!". The configuration
    // takes 11 bytes, four settings and seven for the MAC block, and the result takes eight.
    cases.push_back(
        {"267: every row, no sentinels, end cause error",
         267,
         Body(Plus({2, 1, 0, 251}, kMac), {3, 255, 0, 1, 3, 1, 0, 1}, 2, 1),
         Plus({{u"Autonegotiation:", u"On"},
               {u"Speed:", u"100 MBit"},
               {u"Duplex mode:", u"Full"},
               {u"Flow control:", u"!!! Unknown value !!!"}},
              kMacRows),
         {{u"Link state:", u"Link active"},
          {u"Speed:", u"!!! Unknown value !!!"},
          {u"Duplex mode:", u"Full"},
          {u"Flow control:", u"Off"},
          {u"Pause status:", u"Pause Rx and Tx"},
          {u"MDIX status:", u"MDIX"},
          {u"Polarity status:", u"Normal"},
          {u"Link partner auto negotiation ability:", u"Able"},
          {u"Cause:", u"Error"},
          {u"Origin:", u"Interface"}},
         {},
         Concat<std::u16string>(
             {{u";Autonegotiation:;On;", u";Speed:;100 MBit;", u";Duplex mode:;Full;",
               u";Flow control:;!!! Unknown value !!!;"},
              kMacLines,
              {u";Link state:;Link active;", u";Speed:;!!! Unknown value !!!;", u";Duplex mode:;Full;",
               u";Flow control:;Off;", u";Pause status:;Pause Rx and Tx;", u";MDIX status:;MDIX;",
               u";Polarity status:;Normal;", u";Link partner auto negotiation ability:;Able;"}})});
    // Pause 251: no grid row, "---" in CSV; one channel order set shows
    // the pairs.
    cases.push_back(
        {"290: pause absent, pairs by one channel order", 290,
         Body(Plus({0, 0, 0, 0}, kMac), Concat<BYTE>({resultV2Head, {251}, resultV2Tail, kPairBlock}), 0),
         Plus({{u"Autonegotiation:", u"On"},
               {u"Speed:", u"1 GBit"},
               {u"Duplex mode:", u"Full"},
               {u"Flow control:", u"On"}},
              kMacRows),
         Plus(linkActiveV2, tailV2), kPairCells,
         Concat<std::u16string>(
             {{u";Autonegotiation:;On;", u";Speed:;1 GBit;", u";Duplex mode:;Full;", u";Flow control:;On;"},
              kMacLines,
              linkActiveLines,
              {u";Pause status:;---;"},
              tailLines,
              kPairLines})});
    // Autonegotiation 0 hides speed, duplex and flow control on the page
    // only; both channel orders 251 hide the pairs, the CSV still writes
    // the pair lines it holds.
    Bytes noOrder = kPairBlock;
    // Offset 4 is channel order A/B and offset 5, order C/D, is 251 already, so now neither is
    // set. Skews and polarities stay in place to show that the CSV does not depend on the orders.
    noOrder[4] = 251;
    cases.push_back(
        {"315: autonegotiation on, channel orders absent",
         315,
         Body(Plus({5, 0, 2, 1, 0}, kMac), Concat<BYTE>({resultV2Head, {2}, resultV2Tail, noOrder}), 1),
         Plus({{u"Ethernet interface:", u"SFP"}, {u"Autonegotiation:", u"On"}}, kMacRows),
         Concat<std::vector<std::u16string>>({linkActiveV2, {{u"Pause status:", u"Pause Tx"}}, tailV2}),
         {},
         Concat<std::u16string>({{u";Ethernet interface:;SFP;", u";Autonegotiation:;On;", u";Speed:;10 MBit;",
                                  u";Duplex mode:;Half;", u";Flow control:;On;"},
                                 kMacLines,
                                 linkActiveLines,
                                 {u";Pause status:;Pause Tx;"},
                                 tailLines,
                                 {u";Skew pair 1/2:;0  ns;", u";Skew pair 3/6:;3  ns;",
                                  u";Skew pair 7/8:;12  ns;", u";Polarity pair 1/2:;+;",
                                  u";Polarity pair 3/6:;-;", u";Polarity pair 4/5:;Not received (n/r);"}})});
    // Fields of 251 left out; LACP through the sentinels; link state 251
    // has none.
    Bytes allAbsent(10, 251);
    // Interface and speed are 251 and drop out, as does the pause status. The two bytes after the
    // MAC block are gratuitous ARP and LACP mode, yet their rows come before the MAC rows. An
    // unknown link state does not suppress the speed and duplex rows in this layout.
    cases.push_back(
        {"442: absent fields, LACP sentinel, unknown link state",
         442,
         Body(Concat<BYTE>({{251, 1, 251, 0, 1}, kMac, {1, 255}}),
              Concat<BYTE>({{251, 0, 0, 251, 251}, resultV2Tail, allAbsent}), 2, 1),
         Concat<std::vector<std::u16string>>({{{u"Autonegotiation:", u"Off"},
                                               {u"Duplex mode:", u"Full"},
                                               {u"Flow control:", u"Off"},
                                               {u"Gratuitous ARP:", u"On"},
                                               {u"LACP mode:", u"Not received (n/r)"}},
                                              kMacRows}),
         Concat<std::vector<std::u16string>>({{{u"Link state:", u"!!! Unknown value !!!"},
                                               {u"Speed:", u"1 GBit"},
                                               {u"Duplex mode:", u"Full"},
                                               {u"Flow control:", u"---"}},
                                              tailV2,
                                              {{u"Cause:", u"Error"}, {u"Origin:", u"Interface"}}}),
         {},
         {}});
    // Layout V4/V5: the speed selection under its code (the grid takes
    // enabled 1, the CSV every enabled byte but 0), the manual rows under
    // code 1, nothing more under the other codes; results only of an
    // active link, pairs only with the flag.
    const Bytes v4Tail = Concat<BYTE>({{1}, kMac, {0, 251}});
    // The nine leading bytes are link state to link partner ability, then the pair flag at offset
    // 8, followed by the pair block. The 251 at offset 4 gives neither a grid row nor a CSV line,
    // unlike the pause byte of type 290, which the CSV writes as "---".
    const Bytes activeV3 = Concat<BYTE>({{3, 2, 1, 0, 251, 0, 1, 0, 1}, kPairBlock});
    const Cells activeV3Rows = {{u"Link state:", u"Link active"},
                                {u"Speed:", u"10 MBit"},
                                {u"Duplex mode:", u"Half"},
                                {u"Flow control:", u"On"},
                                {u"MDIX status:", u"MDI"},
                                {u"Polarity status:", u"Reversed"},
                                {u"Link partner auto negotiation ability:", u"Not able"}};
    const std::vector<std::u16string> activeV3Lines = {u";Link state:;Link active;",
                                                       u";Speed:;10 MBit;",
                                                       u";Duplex mode:;Half;",
                                                       u";Flow control:;On;",
                                                       u";MDIX status:;MDI;",
                                                       u";Polarity status:;Reversed;",
                                                       u";Link partner auto negotiation ability:;Not able;"};
    // The entries are pairs of code and enabled byte. Enabled 1 belongs to codes 0, 8 and 9, so
    // the grid lists three speeds, the last unknown. The CSV also takes code 2 with enabled byte 2
    // and code 5 with 251, giving five; code 4 with 0 appears in neither. The LACP byte is 251 and
    // leaves no row.
    cases.push_back(
        {"466: selection under code 2, active link with pairs", 466,
         Body(Concat<BYTE>({{0, 2, 0, 0, 0}, kSelection, v4Tail}), activeV3, 0),
         Concat<std::vector<std::u16string>>(
             {{{u"Ethernet interface:", u"LAN1"},
               {u"Autonegotiation:", u"On"},
               {u"Autoneg. speed selection:",
                u"1000 MBit full duplex; 10 GBit full duplex; !!! Unknown value !!!"},
               {u"Autoneg. pause:", u"symmetric"},
               {u"Gratuitous ARP:", u"Off"}},
              kMacRows}),
         activeV3Rows, kPairCells,
         Concat<std::u16string>(
             {{u";Ethernet interface:;LAN1;", u";Autonegotiation:;On;",
               u";Autoneg. speed selection:;1000 MBit full duplex; 100 MBit full duplex; 10 GBit full "
               u"duplex; !!! Unknown value !!!; 10 MBit half duplex;",
               u";Autoneg. pause:;symmetric;", u";Gratuitous ARP:;Off;"},
              kMacLines,
              activeV3Lines,
              kPairLines})});
    Bytes noneEnabled = kSelection;
    // The enabled bytes sit at the odd offsets; the speed codes at the even ones are kept, so only
    // the enabled state differs from the selection above.
    for (size_t i = 1; i < noneEnabled.size(); i += 2)
        noneEnabled[i] = 0;
    // With nothing enabled the selection row stays, with an empty value, and its CSV line ends
    // after the label's semicolon without a second one. The result is filled up to 19 bytes with
    // ones, so the pair flag is set as well, and still a lost link shows neither result fields nor
    // pairs.
    cases.push_back(
        {"493: selection under code 0, none enabled, link lost",
         493,
         Body(Concat<BYTE>({{1, 0, 0, 0, 0}, noneEnabled, v4Tail}), Plus({2}, Bytes(18, 1)), 2, 1),
         Concat<std::vector<std::u16string>>({{{u"Ethernet interface:", u"LAN2"},
                                               {u"Autonegotiation:", u"On"},
                                               {u"Autoneg. speed selection:", u""},
                                               {u"Autoneg. pause:", u"symmetric"},
                                               {u"Gratuitous ARP:", u"Off"}},
                                              kMacRows}),
         {{u"Link state:", u"Link loss"}, {u"Cause:", u"Error"}, {u"Origin:", u"Interface"}},
         {},
         Concat<std::u16string>(
             {{u";Ethernet interface:;LAN2;", u";Autonegotiation:;On;", u";Autoneg. speed selection:;",
               u";Autoneg. pause:;symmetric;", u";Gratuitous ARP:;Off;"},
              kMacLines,
              {u";Link state:;Link loss;"}})});
    // Code 2 opens the selection in type 466 but not here, where code 0 does. The selection and
    // pause rows therefore vanish although their bytes are filled, while gratuitous ARP does not
    // depend on the code and remains.
    cases.push_back({"493: code 2 is On and nothing more",
                     493,
                     Body(Concat<BYTE>({{251, 2, 0, 0, 0}, kSelection, v4Tail}), activeV3, 1),
                     Plus({{u"Autonegotiation:", u"On"}, {u"Gratuitous ARP:", u"Off"}}, kMacRows),
                     activeV3Rows,
                     kPairCells,
                     {}});
    Bytes noFlag = activeV3;
    // Only the flag changes and the pair block behind it stays filled. Unlike absent channel
    // orders, a cleared flag removes the pair lines from the CSV as well as the grid.
    noFlag[8] = 0;
    // Code 1 turns autonegotiation off and brings in the manual speed and flow control; duplex is
    // 251 and drops out. The selection is filled with ones and the pause byte is 3 to prove that
    // neither leaks into the rows. Here gratuitous ARP is the absent field and LACP mode 0 reads
    // "Off".
    cases.push_back(
        {"551: manual rows under code 1, no pair flag",
         551,
         Body(Concat<BYTE>({{3, 1, 3, 251, 1}, Bytes(18, 1), {3}, kMac, {251, 0}}), noFlag, 0),
         Concat<std::vector<std::u16string>>({{{u"Ethernet interface:", u"SFP2"},
                                               {u"Autonegotiation:", u"Off"},
                                               {u"Speed:", u"2,5 GBit"},
                                               {u"Flow control:", u"Off"},
                                               {u"LACP mode:", u"Off"}},
                                              kMacRows}),
         activeV3Rows,
         {},
         Concat<std::u16string>({{u";Ethernet interface:;SFP2;", u";Autonegotiation:;Off;",
                                  u";Speed:;2,5 GBit;", u";Flow control:;Off;", u";LACP mode:;Off;"},
                                 kMacLines,
                                 activeV3Lines})});
    return cases;
}

// Each case replaces the protocol of the one before, so a pair grid or row left over from an
// earlier record would show up as a mismatch. An ASSERT ends the whole run at that case, while an
// EXPECT lets the later ones go on.
TEST_P(IpTestVersions, EthernetLinkLayouts) {
    const int version = GetParam();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, c.body)}), nullptr);
        CMDlgView* page = SelectInGroup(u"Line Result", c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, kConfig))), c.config);
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, kResult))), c.result);
        // Visibility is checked for every case, the cell texts only when pairs are expected, since
        // a hidden grid's content is not part of the expectation.
        EXPECT_EQ(PageVisible(page, kPairs), !c.pairs.empty());
        if (!c.pairs.empty()) {
            EXPECT_EQ(GridTexts(PageGrid(page, kPairs)), c.pairs);
        }
        if (!c.csv.empty()) {
            // The table holds the lines without the section title, so the title is put in front
            // here.
            EXPECT_EQ(Section(ExportCsv(), u"Ethernet"),
                      Plus(std::vector<std::u16string>{u"Ethernet;"}, c.csv));
        }
    }
}

// A flagged type word matches no layout: headings only, the title line
// alone. A record cut inside its result block shows the rows it holds.
TEST_P(IpTestVersions, EthernetLinkFlaggedAndShort) {
    const int version = GetParam();
    // Eleven configuration bytes, eight result bytes, then cause and origin. Cause 2 would add
    // rows to the result grid if the flagged record were read as type 267.
    const Bytes body = Body(Plus({0, 0, 0, 0}, kMac), {3, 0, 0, 0, 0, 0, 0, 0}, 2);
    ASSERT_NE(OpenProtocol(version, {Rec(version, WORD(0x8000 | 267), body)}), nullptr);
    CMDlgView* page = SelectInGroup(u"Line Result", WORD(0x8000 | 267));
    ASSERT_NE(page, nullptr);
    // The texts are compared without Rows so that the heading line itself is checked to be there
    // and alone.
    EXPECT_EQ(GridTexts(PageGrid(page, kConfig)), (Cells{{u"Parameter", u"Value"}}));
    EXPECT_EQ(GridTexts(PageGrid(page, kResult)), (Cells{{u"Parameter", u"Value"}}));
    EXPECT_FALSE(PageVisible(page, kPairs));
    EXPECT_EQ(Section(ExportCsv(), u"Ethernet"), std::vector<std::u16string>{u"Ethernet;"});

    // Thirteen bytes are the complete 11-byte configuration plus link state and speed, so reading
    // stops exactly before duplex mode.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 267, Bytes(body.begin(), body.begin() + 13))}), nullptr);
    page = SelectInGroup(u"Line Result", 267);
    ASSERT_NE(page, nullptr);
    // Four settings and two MAC rows: the cut in the result block must not cost any configuration
    // row.
    EXPECT_EQ(Rows(GridTexts(PageGrid(page, kConfig))).size(), 6u);
    EXPECT_EQ(Rows(GridTexts(PageGrid(page, kResult))),
              (Cells{{u"Link state:", u"Link active"}, {u"Speed:", u"1 GBit"}}));
    // One title line, six configuration lines and the two result lines that are still held; absent
    // fields must not be written as empty lines.
    EXPECT_EQ(Section(ExportCsv(), u"Ethernet").size(), 1u + 6 + 2);
}

// The MAC rows land at the row given on any grid and move it on by two.
TEST_F(IpTestPages, MacAddressRowsOnAnotherGrid) {
    // The record only serves to get a live result grid, which the page itself does not fill with
    // MAC rows; those go to the configuration grid.
    ASSERT_NE(OpenProtocol(5, {Rec(5, 267, Body(Plus({0, 0, 0, 0}, kMac), Bytes(8, 0), 0))}), nullptr);
    CSpreadSheet* grid = PageGrid(SelectInGroup(u"Line Result", 267), kResult);
    ASSERT_NE(grid, nullptr);
    // Starting at the current row count makes the helper append, so the existing rows stay and the
    // grid has to grow.
    int row = grid->GetRowCount();
    // Type 7 has no name and must read as unknown without stopping the address row. The bytes 0, 1
    // and 9 check that each is padded to two digits, and 0xab and 0xff that the letters are lower
    // case.
    const tagMacAddressBlock block{7, {0xab, 0, 1, 0x10, 0xff, 9}};
    CEthernetPL::AddMacAddressRows(grid, &block, &row);
    // The helper moves the caller's row through the pointer, so afterwards it must equal the new
    // row count, ready for the next row to be added.
    EXPECT_EQ(row, grid->GetRowCount());
    const Cells texts = GridTexts(grid);
    EXPECT_EQ(Cells(texts.end() - 2, texts.end()), (Cells{{u"MAC address type:", u"!!! Unknown value !!!"},
                                                          {u"MAC address:", u"ab:00:01:10:ff:09"}}));
}

} // namespace iptest::ethlink_test
