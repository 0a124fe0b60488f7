// The xDSL physical configuration page: its field rows, the rows of every
// layout in the grid and the same content in the CSV, through the test host.
#include "vdsl_host.h"

#include "vdslresource.h"
#include "xdslphys_data.h"
#include "xdslphyspage.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace xdslphys_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvSectionLines;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

constexpr COLORREF kGrey = RGB(203, 200, 196);
// Code for a value that was not given. What it leads to depends on the field: INP/SNRM and chipset
// lose their row, the ADSL mode shows as unknown, and long reach counts as On.
constexpr BYTE kNone = 251;
const std::u16string kUnknown = u"!!! Unknown value !!!";

// The field rows built for a grid and for CSV; empty label: no row.
TEST(XdslFields, LabelsTextsAndTheNotGivenCode) {
    // An empty label means the code must give no row; an empty csvLabel means the CSV uses the
    // grid's label. The cases mix named codes, codes without a name and 251, since the fields
    // treat these differently.
    const struct {
        XdslField field;
        BYTE code;
        std::u16string label, value, csvLabel;
    } cases[] = {
        {XdslField::AdslMode, 3, u"Config ADSL mode:", u"Annex B auto", u""},
        {XdslField::AdslMode, 24, u"Config ADSL mode:", u"Not specified", u""},
        {XdslField::AdslMode, 25, u"Config ADSL mode:", kUnknown, u""},
        {XdslField::AdslMode, kNone, u"Config ADSL mode:", kUnknown, u""},
        {XdslField::InpSnrm, 1, u"INP/SNRM:", u"Favour DS SNRM", u""},
        {XdslField::InpSnrm, kNone, u"", u"", u""},
        {XdslField::AnnexFirmware, 3, u"Annex B/J firmware:", u"Previous", u""},
        {XdslField::Retransmission, 3, u"Retransmission mode:", u"Down/up", u""},
        {XdslField::Retransmission, 7, u"Retransmission mode:", kUnknown, u""},
        {XdslField::VdslRetransmission, 1, u"Retransmission mode:", u"Down", u"Use retransmission:"},
        {XdslField::Chipset, 2, u"Chipset:", u"Sckipio", u""},
        {XdslField::Chipset, kNone, u"", u"", u""},
        {XdslField::GratuitousArp, 2, u"Gratuitous ARP:", kUnknown, u""},
        {XdslField::VlanMode, 1, u"VLAN mode:", u"No VLAN", u""},
        {XdslField::VtuMode, kNone, u"VTU mode:", kUnknown, u""},
        {XdslField::VtuCProfile, 2, u"VTU-C profile:", u"17A NUS0", u""},
        {XdslField::FeatureSet, 3, u"Feature set:", u"12.3", u""},
        {XdslField::Firmware, 3, u"Firmware:", kUnknown, u""},
        {XdslField::Vectoring, 1, u"Vectoring mode:", u"Friendly", u""},
        {XdslField::SuppressProfile30a, 2, u"Suppress profile 30a:", u"Yes", u""},
        {XdslField::SuppressProfile30a, 0, u"Suppress profile 30a:", u"No", u""},
        {XdslField::SuppressProfile30a, kNone, u"", u"", u""},
        {XdslField::LongReach, kNone, u"VDSL2 long reach:", u"On", u""},
        {XdslField::LongReach, 0, u"VDSL2 long reach:", u"Off", u""},
        {XdslField::FtuMode, 1, u"VTU mode:", u"FTU-C", u""},
        {XdslField::FtuCProfile, 3, u"FTU-C profile:", u"212a asymmetric", u""},
        {XdslField::FtuCProfile, kNone, u"", u"", u""},
        {XdslField::OperatorSelection, 0, u"DSL operator selection:", u"Off", u""},
        {XdslField::OperatorSelection, 14, u"DSL operator selection:", u"AT&T", u""},
        {XdslField::OperatorSelection, 19, u"DSL operator selection:", u"Magyar Telecom Hungary", u""},
        {XdslField::OperatorSelection, 200, u"DSL operator selection:", kUnknown, u""},
        {XdslField::AutoDetection, 5, u"Auto detection:", u"On", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.field) << " code " << int(c.code));
        // The same field goes into two collectors because the output kind can change the label:
        // the VDSL retransmission is "Retransmission mode:" in the grid and "Use retransmission:"
        // in the CSV.
        IpItems grid(IpOut::Grid), csv(IpOut::Csv);
        AddXdslField(grid, c.field, c.code);
        AddXdslField(csv, c.field, c.code);
        if (c.label.empty()) {
            EXPECT_TRUE(grid.Items().empty());
            EXPECT_TRUE(csv.Items().empty());
            continue;
        }
        // The counts are asserted first because the lines below index item 0.
        ASSERT_EQ(grid.Items().size(), 1u);
        ASSERT_EQ(csv.Items().size(), 1u);
        EXPECT_EQ(std::u16string(grid.Items()[0].label), c.label);
        EXPECT_EQ(std::u16string(grid.Items()[0].value), c.value);
        EXPECT_EQ(std::u16string(csv.Items()[0].label), c.csvLabel.empty() ? c.label : c.csvLabel);
        EXPECT_EQ(std::u16string(csv.Items()[0].value), c.value);
    }
    EXPECT_EQ(std::u16string(XdslOperatorName(17)), u"CenturyLink");
}

// Bytes at offsets of a zero body of a size.
Bytes Put(size_t size, std::initializer_list<std::pair<size_t, Bytes>> fields) {
    // The copies do not grow the vector, so each offset plus its length has to stay within the
    // size. Fields are written in list order, and a later one overwrites an earlier one it
    // overlaps.
    Bytes b(size, 0);
    for (const auto& [at, bytes] : fields)
        std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
}

// MAC blocks of seven bytes: the address type, then the address in the order it is shown. Type 1
// is Dynamic, 2 is User and 0 is Standard; three different addresses tell which block a row came
// from.
const Bytes kMac1 = {1, 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
const Bytes kMac2 = {2, 1, 2, 3, 4, 5, 6};
const Bytes kMac3 = {0, 0xff, 0, 0xee, 0, 0xdd, 0};

// A VDSL block of the 530, 532 and 443 layouts: carrier sets {0,1},{2,1},
// {1,0}; a MAC block; VTU-C, profile 2, feature set 1, firmware 0,
// vectoring 2, retransmission 3, chipset 1, suppress 251.
Bytes Vdsl01() {
    // The block is 21 bytes: 6 for the carrier sets, 7 for the MAC and 8 for the codes. The bodies
    // below count on this length: placed at 14, it ends right before the next block's flag at 35.
    Bytes b = {0, 1, 2, 1, 1, 0};
    b.insert(b.end(), kMac3.begin(), kMac3.end());
    b.insert(b.end(), {1, 2, 1, 0, 2, 3, 1, kNone});
    return b;
}

// Each carrier set pair is a code and a mark that it is used. {0,1} gives A43 and {2,1} gives V43,
// while {1,0} gives no row; the suppress code 251 gives none either.
const Rows kVdsl01Rows = {
    {u"VTU mode:", u"VTU-C"},  {u"VTU-C profile:", u"17A NUS0"}, {u"Feature set:", u"10.4"},
    {u"Firmware:", u"A"},      {u"Vectoring mode:", u"Full"},    {u"Retransmission mode:", u"Down/up"},
    {u"CarrierSet 1", u"A43"}, {u"CarrierSet 2", u"V43"},        {u"Chipset:", u"Broadcom"}};
// The CSV joins the carrier sets into one line, so it has 8 lines for the grid's 9 rows.
const Lines kVdsl01Lines = {u";VTU mode:;VTU-C;",       u";VTU-C profile:;17A NUS0;",
                            u";Feature set:;10.4;",     u";Firmware:;A;",
                            u";Vectoring mode:;Full;",  u";Use retransmission:;Down/up;",
                            u";Carrier sets:;A43;V43;", u";Chipset:;Broadcom;"};

Rows MacRows(const std::u16string& type, const std::u16string& address) {
    return {{u"MAC address type:", type}, {u"MAC address:", address}};
}
Lines MacLines(const std::u16string& type, const std::u16string& address) {
    return {u";MAC address type:;" + type + u";", u";MAC address:;" + address + u";"};
}

// Callers name T, because it cannot be deduced from nested braces. The parts keep their order,
// which the comparisons rely on.
template <class T> T Join(std::initializer_list<T> parts) {
    T all;
    for (const T& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Runs each test with the protocol version as its parameter. Open builds a protocol of one record
// in that version and returns its page; Rows_ and Csv turn the grid and the export into lists that
// are compared whole.
class XdslPhysPage : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    // The page of the record shown, or null.
    CXdslPhysConfig* Open(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return Shown(type);
    }
    // The page of the type as shown now: an export rebuilds the pages.
    CXdslPhysConfig* Shown(WORD type) {
        return dynamic_cast<CXdslPhysConfig*>(SelectInGroup(u"Line Result", type));
    }
    // Grid rows below the header row.
    static Rows Rows_(CXdslPhysConfig* page) {
        // The caption row is checked and removed, so index 0 of the result is grid row 1. EXPECT
        // is used because the ASSERT macros need a function returning void.
        Rows rows = GridTexts(&page->m_grid);
        EXPECT_EQ(rows.front(), (std::vector<std::u16string>{u"Parameter", u"Value"}));
        rows.erase(rows.begin());
        return rows;
    }
    Lines Csv() { return CsvSectionLines(ExportCsv(), u"Config"); }
};

TEST_P(XdslPhysPage, Type530WithoutBlocksShowsHeaderOnly) {
    // With zero bytes no block is marked present. The CSV still writes the section title.
    CXdslPhysConfig* page = Open(530, Bytes(35, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows_(page), Rows{});
    EXPECT_EQ(Csv(), Lines{u"Config;"});
}

// The ADSL block's MAC rows show in the grid only; the MAC block at the end
// in both; the VDSL block never shows the MAC it carries.
TEST_P(XdslPhysPage, Type532AdslVdslAndMacBlocks) {
    // Mode 5, no INP/SNRM, the MAC, then firmware 1, retransmission 2 and chipset 0: 12 bytes at
    // offsets 1 to 12, so the VDSL flag follows at 13.
    const Bytes adsl = Join<Bytes>({{5, kNone}, kMac1, {1, 2, 0}});
    // A 1 ahead of each block marks it present, here at 0, 13 and 35. The last block, 36 to 42,
    // ends the 43-byte body.
    const Bytes body = Put(43, {{0, {1}}, {1, adsl}, {13, {1}}, {14, Vdsl01()}, {35, {1}}, {36, kMac2}});
    CXdslPhysConfig* page = Open(532, body);
    ASSERT_NE(page, nullptr);
    const Rows adslRows = {{u"Config ADSL mode:", u"ADSL2+ ITU-T G.992.5 Annex A"},
                           {u"Annex B/J firmware:", u"R5"},
                           {u"Retransmission mode:", u"Up"},
                           {u"Chipset:", u"Intel"}};
    EXPECT_EQ(Rows_(page), Join<Rows>({adslRows, MacRows(u"Dynamic", u"0a:1b:2c:3d:4e:5f"), kVdsl01Rows,
                                       MacRows(u"User", u"01:02:03:04:05:06")}));
    EXPECT_EQ(Csv(),
              Join<Lines>({{u"Config;", u";Config ADSL mode:;ADSL2+ ITU-T G.992.5 Annex A;",
                            u";Annex B/J firmware:;R5;", u";Retransmission mode:;Up;", u";Chipset:;Intel;"},
                           kVdsl01Lines,
                           MacLines(u"User", u"01:02:03:04:05:06")}));
    // The export above rebuilt the pages, so the page is fetched again before its colours are
    // read.
    page = Shown(532);
    ASSERT_NE(page, nullptr);
    // This type shows no headings, so no row below the caption may be grey.
    for (int row = 1; row < page->m_grid.GetRowCount(); ++row)
        EXPECT_NE(page->m_grid.GetItemBkColour(row, 0), kGrey) << row;
}

// Gratuitous ARP and the MAC rows once per block.
TEST_P(XdslPhysPage, Type443ShowsArpAndMacOfEveryBlock) {
    // In this layout the ARP byte comes right after the MAC, ahead of the firmware: 1 is ARP On, 0
    // firmware R4, 1 retransmission Down and 0 the chipset. The block takes 13 bytes, 1 to 13.
    const Bytes adsl = Join<Bytes>({{0, 0}, kMac1, {1, 0, 1, 0}});
    Bytes vdsl = Vdsl01();
    vdsl.push_back(0); // gratuitous ARP off
    // The added ARP byte makes the VDSL block 22 bytes, 15 to 36, so the MAC flag is at 37, the
    // MAC at 38 to 44 and the last ARP byte at 45.
    const Bytes body =
        Put(46, {{0, {1}}, {1, adsl}, {14, {1}}, {15, vdsl}, {37, {1}}, {38, kMac2}, {45, {1}}});
    CXdslPhysConfig* page = Open(443, body);
    ASSERT_NE(page, nullptr);
    const Rows adslRows = {{u"Config ADSL mode:", u"Annex A/M auto"},
                           {u"INP/SNRM:", u"Favour DS INP"},
                           {u"Annex B/J firmware:", u"R4"},
                           {u"Retransmission mode:", u"Down"},
                           {u"Chipset:", u"Intel"},
                           {u"Gratuitous ARP:", u"On"}};
    EXPECT_EQ(Rows_(page), Join<Rows>({adslRows,
                                       MacRows(u"Dynamic", u"0a:1b:2c:3d:4e:5f"),
                                       kVdsl01Rows,
                                       {{u"Gratuitous ARP:", u"Off"}},
                                       MacRows(u"Standard", u"ff:00:ee:00:dd:00"),
                                       MacRows(u"User", u"01:02:03:04:05:06"),
                                       {{u"Gratuitous ARP:", u"On"}}}));
    const Lines csv = Csv();
    // On comes from the ADSL block and from the record's last byte, Off from the VDSL block.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), u";Gratuitous ARP:;On;"), 2);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), u";Gratuitous ARP:;Off;"), 1);
    EXPECT_EQ(std::count_if(csv.begin(), csv.end(),
                            [](const std::u16string& l) { return l.starts_with(u";MAC address:;"); }),
              3);
    // The title, 6 ADSL lines, 2 for that block's MAC, 8 for VDSL, its ARP line, two MACs of 2
    // lines and the last ARP line make 23, so an extra or a lost line is noticed.
    EXPECT_EQ(csv.size(), 1u + 6 + 2 + kVdsl01Lines.size() + 1 + 2 + 2 + 1);
}

// Type 592 with every block: headings in grey, the G.fast carrier sets by
// the block's chipset, the operator selection last.
TEST_P(XdslPhysPage, Type592HeadingsAndGfastCarrierSetsByChipset) {
    // Chipset 0 and the not given 251 both show the carrier sets, though 251 has no chipset row.
    // Chipset 1 hides them in grid and CSV, although the record holds the same bytes for them.
    const struct {
        BYTE chipset;
        Rows gfastSets;
        Lines gfastLine;
        std::u16string chipsetText;
    } cases[] = {
        {0, {{u"CarrierSet 1", u"B43"}, {u"CarrierSet 2", u"F43c"}}, {u";Carrier sets:;B43;F43c;"}, u"Intel"},
        {kNone, {{u"CarrierSet 1", u"B43"}, {u"CarrierSet 2", u"F43c"}}, {u";Carrier sets:;B43;F43c;"}, u""},
        {1, {}, {}, u"Broadcom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.chipset));
        // Flags at 1, 8 and 32 mark the ADSL, VDSL and G.fast blocks. In the G.fast block carrier
        // code 2 reads as F43c, where a VDSL block has V43, and profile 9 has no name. The VDSL
        // block's six carrier bytes are zero, which gives no grid rows but an empty "Carrier
        // sets:" line in the CSV.
        const Bytes body = Put(43, {{0, {0}},
                                    {1, {1}},
                                    {2, {22, kNone, 2, kNone, 0, 0}},
                                    {8, {1}},
                                    {9, {0, 0, 0, 0, 0, 0, 0, kNone, 0, 1, 0, 0, kNone, 2, kNone}},
                                    {24, kMac2},
                                    {31, {kNone}},
                                    {32, {1}},
                                    {33, {1, c.chipset, 9, 1, 1, 2, 1, 0, 0}},
                                    {42, {11}}});
        CXdslPhysConfig* page = Open(592, body);
        ASSERT_NE(page, nullptr);
        Rows gfast = {{u"G.fast:", u""}, {u"VTU mode:", u"FTU-C"}};
        if (!c.chipsetText.empty()) gfast.push_back({u"Chipset:", c.chipsetText});
        gfast.push_back({u"FTU-C profile:", kUnknown});
        gfast.insert(gfast.end(), c.gfastSets.begin(), c.gfastSets.end());
        const Rows expected = Join<Rows>({{{u"Auto detection:", u"Off"},
                                           {u"ADSL:", u""},
                                           {u"Config ADSL mode:", u"All annex mode"},
                                           {u"Annex B/J firmware:", u"Current"},
                                           {u"Chipset:", u"Intel"},
                                           {u"VLAN mode:", u"VLAN mode from profile"},
                                           {u"VDSL:", u""},
                                           {u"VTU mode:", u"VTU-R"},
                                           {u"Feature set:", u"10.3"},
                                           {u"Firmware:", u"B"},
                                           {u"Vectoring mode:", u"Off"},
                                           {u"Retransmission mode:", u"Off"},
                                           {u"Suppress profile 30a:", u"Yes"},
                                           {u"VDSL2 long reach:", u"On"}},
                                          gfast,
                                          {{u"Common:", u""}},
                                          MacRows(u"User", u"01:02:03:04:05:06"),
                                          {{u"DSL operator selection:", u"Comlab Norway"}}});
        // A mismatch has to end the test here, because the loop below indexes expected by grid
        // row.
        ASSERT_EQ(Rows_(page), expected);
        for (int row = 1; row < page->m_grid.GetRowCount(); ++row) {
            // Grid row 1 is expected[0]. Headings such as "VDSL:" are the rows with an empty
            // value, and both of their cells must be grey.
            const bool heading = expected[size_t(row - 1)][1].empty();
            EXPECT_EQ(page->m_grid.GetItemBkColour(row, 0) == kGrey, heading) << row;
            EXPECT_EQ(page->m_grid.GetItemBkColour(row, 1) == kGrey, heading) << row;
        }
        Lines gfastLines = {u";VTU mode:;FTU-C;"};
        if (!c.chipsetText.empty()) gfastLines.push_back(u";Chipset:;" + c.chipsetText + u";");
        gfastLines.push_back(u";FTU-C profile:;" + kUnknown + u";");
        gfastLines.insert(gfastLines.end(), c.gfastLine.begin(), c.gfastLine.end());
        EXPECT_EQ(Csv(),
                  Join<Lines>(
                      {{u"Config;", u";Auto detection:;Off;", u";Config ADSL mode:;All annex mode;",
                        u";Annex B/J firmware:;Current;", u";Chipset:;Intel;",
                        u";VLAN mode:;VLAN mode from profile;", u";VTU mode:;VTU-R;", u";Feature set:;10.3;",
                        u";Firmware:;B;", u";Vectoring mode:;Off;", u";Use retransmission:;Off;",
                        u";Suppress profile 30a:;Yes;", u";Carrier sets:;", u";VDSL2 long reach:;On;"},
                       gfastLines,
                       MacLines(u"User", u"01:02:03:04:05:06"),
                       {u";DSL operator selection:;Comlab Norway;"}}));
    }
}

// Where each newer layout keeps its blocks: the common block always shows,
// the operator row only from 538 on, the G.fast block from 536 on.
TEST_P(XdslPhysPage, NewerLayoutsPlaceTheirFields) {
    // Offsets by type; -1 marks a field the layout does not have. Between the VDSL flag and the
    // MAC lie 14 bytes up to type 537 (8 to 21 for 535) and 15 from 538 on (9 to 23), which moves
    // the fields behind them.
    const struct {
        WORD type;
        size_t vdslPresent, mac, arp;
        int gfastPresent, operatorAt;
    } cases[] = {
        {535, 7, 22, 29, -1, -1}, {536, 7, 22, 29, 30, -1}, {537, 8, 23, 30, 31, -1},
        {538, 8, 24, 31, 32, 35}, {566, 8, 24, 31, 32, 36}, {592, 8, 24, 31, 32, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes body(43, 0);
        body[0] = kNone;
        // The block begins one byte after its flag: carrier sets at +1 to +6, the VTU mode at +7
        // and the profile at +8.
        body[c.vdslPresent] = 1;
        body[c.vdslPresent + 1] = 0xAA; // an invalid first carrier set: no rows
        body[c.vdslPresent + 7] = 1;    // VTU-C, profile 5
        body[c.vdslPresent + 8] = 5;
        std::copy(kMac1.begin(), kMac1.end(), body.begin() + long(c.mac));
        body[c.arp] = 1;
        if (c.gfastPresent >= 0) body[size_t(c.gfastPresent)] = 1;
        if (c.operatorAt >= 0) body[size_t(c.operatorAt)] = 2;
        CXdslPhysConfig* page = Open(c.type, body);
        ASSERT_NE(page, nullptr);
        const Rows rows = Rows_(page);
        // Finds the first row with a label, or the end if there is none, so a result is checked
        // against rows.end() before it is dereferenced.
        auto at = [&](const std::u16string& label) {
            return std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == label; });
        };
        EXPECT_EQ(at(u"Auto detection:"), rows.end());
        EXPECT_EQ(at(u"ADSL:"), rows.end());
        ASSERT_NE(at(u"VTU-C profile:"), rows.end());
        EXPECT_EQ((*at(u"VTU-C profile:"))[1], u"8A");
        EXPECT_EQ(at(u"CarrierSet 1"), rows.end());
        EXPECT_EQ(at(u"G.fast:") != rows.end(), c.gfastPresent >= 0);
        // The rows from "Common:" to the end are compared whole, so an extra row cannot go
        // unnoticed. The ARP row precedes the MAC rows although the record stores the MAC first.
        // Without the heading the tail is empty and the comparison fails.
        const Rows tail(at(u"Common:"), rows.end());
        Rows expected = Join<Rows>(
            {{{u"Common:", u""}, {u"Gratuitous ARP:", u"On"}}, MacRows(u"Dynamic", u"0a:1b:2c:3d:4e:5f")});
        if (c.operatorAt >= 0) expected.push_back({u"DSL operator selection:", u"British Telecom"});
        EXPECT_EQ(tail, expected);
    }
}

// The example of a bare type-535 record, and the same record with auto
// detection and ARP not given.
TEST_P(XdslPhysPage, Type535CommonBlockOnly) {
    // Thirty bytes just reach the ARP byte at 29. Zero flags leave out the ADSL and VDSL blocks,
    // but the zero MAC is still shown as Standard.
    Bytes body(30, 0);
    body[0] = 1;
    CXdslPhysConfig* page = Open(535, body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows_(page),
              Join<Rows>({{{u"Auto detection:", u"On"}, {u"Common:", u""}, {u"Gratuitous ARP:", u"Off"}},
                          MacRows(u"Standard", u"00:00:00:00:00:00")}));
    EXPECT_EQ(Csv(), Join<Lines>({{u"Config;", u";Auto detection:;On;", u";Gratuitous ARP:;Off;"},
                                  MacLines(u"Standard", u"00:00:00:00:00:00")}));
    // Code 251 removes these two rows; the heading and the MAC rows stay.
    body[0] = body[29] = kNone;
    page = Open(535, body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows_(page), Join<Rows>({{{u"Common:", u""}}, MacRows(u"Standard", u"00:00:00:00:00:00")}));
}

// A flagged record shows its header only and exports nothing; a short one
// leaves out what it does not hold.
TEST_P(XdslPhysPage, FlaggedAndShortRecords) {
    Bytes body(43, 0);
    body[0] = 1;
    CXdslPhysConfig* page = Open(WORD(0x8000 | 592), body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows_(page), Rows{});
    // Not even the "Config;" title is expected here, which a record without blocks does write.
    EXPECT_EQ(Csv(), Lines{});

    Bytes shortBody = body;
    shortBody.resize(27); // the MAC block (24 to 30) cut, no ARP byte
    page = Open(592, shortBody);
    ASSERT_NE(page, nullptr);
    // Three of the MAC's seven bytes remain, and no partial address is shown: the "Common:"
    // heading ends the grid. The operator byte at 42 is gone as well.
    const Rows rows = Rows_(page);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), (std::vector<std::u16string>{u"Common:", u""}));
    // Headings are left out of the CSV, so its last line is the auto detection from byte 0.
    EXPECT_EQ(Csv().back(), u";Auto detection:;On;");
}

// Each TEST_P above runs once with version 5 and once with version 6.
INSTANTIATE_TEST_SUITE_P(Versions, XdslPhysPage, ::testing::Values(5, 6));

class XdslPhysPrint : public vdsltest::VdslPages {};

// The configuration page and the modem finder printed through the view to
// the PDF printer.
TEST_F(XdslPhysPrint, ConfigAndModemFinderArePrinted) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes config(43, 0);
    config[1] = 1, config[2] = 13;                  // ADSL: Annex J
    config[32] = 1, config[33] = 1, config[42] = 6; // G.fast FTU-C, operator
    // Bytes 8 and 9 hold a little-endian signed value in tenths: 0xFE52 is -430, printed as -43
    // dBm/Hz.
    const Bytes finder = {0, 0, 0, 0, 0, 0, 0, 1, 0x52, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_NE(OpenProtocol(6, {Rec(6, 592, config), Rec(6, 500, finder)}), nullptr);
    // Both records are in the one open protocol, so a single command prints both pages, and it has
    // been handled when SendMessage returns.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word : {"ADSL2+ ITU-T G.992.5 Annex J", "G.fast:", "FTU-C", "TeliaSonera",
                             "Modem found!", "B43", "-43 dBm/Hz", "160 kHz"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

} // namespace
} // namespace xdslphys_test
