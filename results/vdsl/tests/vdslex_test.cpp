// The VDSL tab container through the test host: its tabs, the line-result
// page over every layout, and the common pages' rows and verdict cells.
#include "vdslex_fixture.h"

#include "vdsl02page.h"
#include "vdslcommonpages.h"
#include "vdslexpage.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

namespace vdslex_test {
namespace {

using namespace vdslextest;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Row = std::vector<std::u16string>;

constexpr COLORREF kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// The parameter is the protocol version. Each test runs once per version and expects the same
// pages, so a difference between versions shows up as a failure of one run.
class VdslEx : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    int Version() const { return GetParam(); }
    // The version goes into both the protocol and the record, which have to agree. A null result
    // means that the protocol did not open or that the page shown is no CVdslEx.
    CVdslEx* Open(WORD type, const Bytes& body) {
        if (!OpenProtocol(Version(), {Rec(Version(), type, body)})) return nullptr;
        return dynamic_cast<CVdslEx*>(SelectInGroup(u"Line Result", type));
    }
    // The cast makes a page of the wrong class come back as null, so one assertion covers both a
    // missing tab and a wrong page.
    template <class Page> Page* Tab(CVdslEx* ex, const std::u16string& title) {
        return dynamic_cast<Page*>(vdsltest::ClickTab(ex, title));
    }
};

// Rows of a grid without its header rows.
Rows Body(CSpreadSheet& grid, int fixed = 1) {
    // The number of rows to drop is capped at the rows there are, so a grid with fewer rows than
    // its header gives an empty result. The default of 1 fits the parameter and result grids; the
    // rated-value grids have 2 header rows and the counter grid has none.
    Rows rows = GridTexts(&grid);
    rows.erase(rows.begin(), rows.begin() + std::min<size_t>(size_t(fixed), rows.size()));
    return rows;
}

Row Labels(const Rows& rows) {
    // Uses at(), so a row without cells throws instead of reading past its end.
    Row labels;
    for (const Row& r : rows)
        labels.push_back(r.at(0));
    return labels;
}

TEST_P(VdslEx, EarlyAndLaterTypesGetTheirCommonPageFirstAndKeepItAcrossTabs) {
    // One type from each side of the split: 133 gets CVdslCommon and 338 gets CVdslCommon09.
    // Profile 6 is set so that the page has a row that a quiet body would not give.
    for (WORD type : {WORD(133), WORD(338)}) {
        Bytes body = QuietBody(type);
        body[LayoutOf(type).profile] = 6;
        CVdslEx* ex = Open(type, body);
        ASSERT_NE(ex, nullptr) << type;
        EXPECT_EQ(vdsltest::TabTitles(ex->m_wndTabs), (Row{u"Common", u"Result"}));
        CMDlgView* common = ex->ShownPage();
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(common == ex->m_pCommonPage, true);
        EXPECT_EQ(dynamic_cast<CVdslCommon*>(common) != nullptr, type == 133);
        EXPECT_EQ(dynamic_cast<CVdslCommon09*>(common) != nullptr, type == 338);
        const Rows before = GridTexts(PageGrid(common, IDC_VDSL_COMMON_PARAMS));
        EXPECT_NE(std::find(before.begin(), before.end(), Row{u"Profile:", u"G.993.2 17a"}), before.end());

        auto* result = Tab<CVdsl02>(ex, u"Result");
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->IsWindowVisible());
        EXPECT_FALSE(common->IsWindowVisible());
        // Coming back must give the same page object, not a new one: the tab change hides and
        // shows pages, and the rows have to be unchanged afterwards.
        EXPECT_EQ(Tab<CMDlgView>(ex, u"Common"), common);
        EXPECT_TRUE(common->IsWindowVisible());
        EXPECT_EQ(GridTexts(PageGrid(common, IDC_VDSL_COMMON_PARAMS)), before);
    }
}

TEST_P(VdslEx, AFlaggedRecordGetsNoCommonTabAndAnEmptyResult) {
    // Bit 0x8000 marks the record as flagged. The body is a complete one, so the empty grids and
    // the missing "Common" tab come from the flag and not from a lack of data.
    CVdslEx* ex = Open(0x8000 | 338, QuietBody(338));
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(vdsltest::TabTitles(ex->m_wndTabs), (Row{u"Result"}));
    auto* result = dynamic_cast<CVdsl02*>(ex->ShownPage());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(GridTexts(&result->m_gridDownUp), (Rows{{u"Parameter", u"Down", u"Up"}}));
    EXPECT_EQ(result->m_gridCounters.GetRowCount(), 0);
}

// The same line-result bytes at each type's part give the same rows.
TEST_P(VdslEx, EveryLayoutReadsItsLineResultWhereTheTypeKeepsIt) {
    for (WORD type : kAllTypes) {
        const TypeLayout& s = LayoutOf(type);
        Bytes body = QuietBody(type);
        // Rates are stored in bit/s and shown in kbit/s, so 50000000 reads 50000. SNR margins are
        // signed words in tenths of a dB, one per band from offset 36, so band 2 lies at 36 + 4
        // and -3 reads -0.3.
        PutD(body, s.part, 50000000);                     // down net data rate
        PutD(body, s.part + s.dirLength, 10000000);       // up
        PutW(body, s.part + 36 + 4, WORD(-3));            // SNR margin band 2, down
        PutD(body, s.part + 2 * s.dirLength + 4, 7);      // far-end CRC
        PutD(body, s.part + 2 * s.dirLength + 93 + 4, 9); // near-end CRC
        CVdslEx* ex = Open(type, body);
        ASSERT_NE(ex, nullptr) << type;
        auto* result = Tab<CVdsl02>(ex, u"Result");
        ASSERT_NE(result, nullptr) << type;
        // A row appears as soon as one direction has a value, the other then showing "---". Rows
        // whose two sides are both "---" are left out, which is why a quiet body gives two rows
        // here.
        EXPECT_EQ(Body(result->m_gridDownUp), (Rows{{u"Net Data Rate:", u"50000  kbit/s", u"10000  kbit/s"},
                                                    {u"SNR margin band 2:", u"-0.3  dB", u"---"}}))
            << type;
        // The record keeps the far end before the near end, but the grid shows the near end first,
        // so 9 stands ahead of 7.
        const Rows ends = Body(result->m_gridNearFar);
        ASSERT_FALSE(ends.empty()) << type;
        EXPECT_EQ(ends[0], (Row{u"CRC:", u"9 ", u"7 "})) << type;
    }
}

TEST_P(VdslEx, ResultRowsOfTheVectoringLayout) {
    const TypeLayout& s = LayoutOf(338);
    Bytes body = QuietBody(338);
    // With 60-byte directions and 93-byte line ends the blocks start at 0, 60, 120 and 213 from
    // the part.
    const size_t down = s.part, up = s.part + 60, far = s.part + 120, near = s.part + 213;
    PutD(body, up, 100000000);
    // Each field has its own scale: the delay is in hundredths, so 125 reads 1.25 ms, while INP
    // and SNR margin are in tenths, so 20 reads 2.0 and 65 reads 6.5. The code 0x8000 has a text
    // of its own and, unlike "---", counts as something to show.
    PutD(body, down + 8, 125); // interleave delay
    PutD(body, up + 8, 0xFFFFFFFB);
    PutD(body, down + 12, 20); // INP
    PutW(body, down + 36, 65);
    PutW(body, up + 36, 0x8000);
    PutD(body, near, 17);
    for (size_t i = 0; i < 4; ++i) {
        body[near + 18 + i] = BYTE('A' + i);
        // Four 0xFF bytes are an empty provider code and show as "-".
        body[far + 18 + i] = 0xFF;
    }
    const size_t vectoring = s.part + 326;
    // The first byte holds validity bits. 0x05 sets bits 0 and 2, so mode 3 and the MAC address
    // get rows while state 7 gets none.
    body[vectoring] = 0x05;
    body[vectoring + 1] = 3;
    body[vectoring + 2] = 7; // state: its bit is clear
    const BYTE mac[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::copy(std::begin(mac), std::end(mac), body.begin() + vectoring + 3);
    // 314 is two directions of 60 bytes, 186 bytes of line ends and the eight bytes that hold the
    // verdicts.
    PutD(body, s.part + 314, 4); // resync
    CVdslEx* ex = Open(338, body);
    ASSERT_NE(ex, nullptr);
    auto* result = Tab<CVdsl02>(ex, u"Result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Body(result->m_gridDownUp), (Rows{{u"Net Data Rate:", u"---", u"100000  kbit/s"},
                                                {u"SNR margin band 0:", u"6.5  dB", u"Not received (n/r)"},
                                                {u"Interleave delay:", u"1.25  ms", u"---"},
                                                {u"Impulse noise protection:", u"2.0  symbols", u"---"}}));
    EXPECT_EQ(Body(result->m_gridNearFar),
              (Rows{{u"FEC:", u"17 ", u"---"}, {u"Provider code (vendor identification):", u"ABCD", u"-"}}));
    EXPECT_EQ(GridTexts(&result->m_gridCounters), (Rows{{u"Resync. counter:", u"4 "},
                                                        {u"Vectoring mode:", u"Friendly (Downstream)"},
                                                        {u"MAC address:", u"00:11:22:33:44:55"}}));
}

TEST_P(VdslEx, ResyncRowsStandWhereTheLayoutPutsThem) {
    struct Case {
        WORD type;
        Row nearFar, counters;
    };
    // Type 131 shows the resync counter among the near-end and far-end rows, 173 in the counter
    // grid, and 318 in both.
    const Case cases[] = {
        {131, {u"Resync. counter:", u"Provider code (vendor identification):"}, {}},
        {173,
         {u"Provider code (vendor identification):"},
         {u"Resync. counter:", u"Showtime no sync. counter:"}},
        {318,
         {u"Resync. counter:", u"Showtime no sync. counter:", u"Provider code (vendor identification):"},
         {u"Resync. counter:", u"Showtime no sync. counter:"}},
    };
    for (const Case& c : cases) {
        const TypeLayout& s = LayoutOf(c.type);
        Bytes body = QuietBody(c.type);
        const size_t resync = s.part + 2 * s.dirLength + 186 + (c.type == 318 ? 8 : 0);
        PutD(body, resync, 2);
        // Type 131 has no second counter: its body ends five bytes after the start of the resync
        // counter, so this write would run past the end.
        if (c.type != 131) PutD(body, resync + 4, 3);
        CVdslEx* ex = Open(c.type, body);
        ASSERT_NE(ex, nullptr);
        auto* result = Tab<CVdsl02>(ex, u"Result");
        ASSERT_NE(result, nullptr);
        const Rows ends = Body(result->m_gridNearFar);
        EXPECT_EQ(Labels(ends), c.nearFar) << c.type;
        // The counter belongs to the line as a whole, so it fills the first value column and
        // leaves the other one empty.
        if (c.type == 131) {
            EXPECT_EQ(ends[0], (Row{u"Resync. counter:", u"2 ", u""}));
        }
        EXPECT_EQ(Labels(Body(result->m_gridCounters, 0)), c.counters) << c.type;
    }
    // No relative capacity in the direction rows of type 131 alone.
    for (WORD type : {WORD(131), WORD(133)}) {
        Bytes body = QuietBody(type);
        // In type 133 this word is the down direction's relative capacity. In 131 a direction is
        // 58 bytes long, so the offset already lies in the up block and must not be read as a
        // capacity.
        PutW(body, LayoutOf(type).part + 58, 1000);
        if (type == 131) PutD(body, LayoutOf(type).part + 46, 1000); // the same bytes in 131: attainable rate
        CVdslEx* ex = Open(type, body);
        auto* result = ex ? Tab<CVdsl02>(ex, u"Result") : nullptr;
        ASSERT_NE(result, nullptr);
        const Row labels = Labels(Body(result->m_gridDownUp));
        EXPECT_EQ(std::count(labels.begin(), labels.end(), u"Relative capacity:"), type == 131 ? 0 : 1);
    }
}

// ---- common pages ---------------------------------------------------------------------------

TEST_P(VdslEx, EarlyCommonPageJudgesTheNetDataRate) {
    const TypeLayout& s = LayoutOf(144);
    Bytes body = QuietBody(144);
    // This page judges the rate itself, comparing the measured bit/s with the rated kbit/s: 60000
    // against 50000 is OK down, 9000 against 10000 is not OK up. The 61 is this type's direction
    // length.
    PutD(body, s.part, 60000000);
    PutD(body, s.part + 61, 9000000);
    PutD(body, *s.rated, 50000);
    PutD(body, *s.rated + 4, 10000);
    // The time is stored with its seconds first, then the minutes, so 3 and 5 read 00:05:03.
    body[s.lineState + 6] = 3; // open time 00:05:03
    body[s.lineState + 7] = 5;
    body[s.profile] = 9;
    CVdslEx* ex = Open(144, body);
    ASSERT_NE(ex, nullptr);
    auto* page = dynamic_cast<CVdslCommon*>(ex->ShownPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Body(page->m_gridParams), (Rows{{u"Synchronisation:", u"Ok"},
                                              {u"Open time:", u"00:05:03"},
                                              {u"Showtime:", u"00:00:00"},
                                              {u"Profile:", u"G.993.2 35b"}}));
    CSpreadSheet& rated = page->m_gridRefValues;
    EXPECT_EQ(Body(rated, 2),
              (Rows{{u"Net Data Rate:", u"50000 kbit/s", u"OK", u"10000 kbit/s", u"not OK"}}));
    // Row 2 is the first one below the two header rows. Columns 2 and 4 hold the verdicts and take
    // the colours; the rated value beside them in column 1 must stay uncoloured.
    EXPECT_EQ(rated.GetItemBkColour(2, 2), kGreen);
    EXPECT_EQ(rated.GetItemFgColour(2, 2), kBlack);
    EXPECT_EQ(rated.GetItemBkColour(2, 4), kRed);
    EXPECT_EQ(rated.GetItemFgColour(2, 4), kWhite);
    EXPECT_NE(rated.GetItemBkColour(2, 1), kGreen);
}

TEST_P(VdslEx, EarlyCommonPageEdges) {
    // 131: no rated values, the grid hidden; 133 without sync shows the
    // cause, and a measured rate that is a reserved code gives no verdict.
    Bytes b131 = QuietBody(131);
    b131[LayoutOf(131).profile] = 252;
    CVdslEx* ex = Open(131, b131);
    auto* page = ex ? dynamic_cast<CVdslCommon*>(ex->ShownPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->m_gridRefValues.IsWindowVisible());
    EXPECT_EQ(Body(page->m_gridParams).back(), (Row{u"Profile:", u"Overflow (>>>)"}));

    const TypeLayout& s = LayoutOf(133);
    Bytes b133 = QuietBody(133);
    // Line state 0 means no sync; the byte after it is the cause, shown in hex. The cause then
    // takes the place of the open time and showtime rows.
    b133[s.lineState] = 0;
    b133[s.lineState + 1] = 3;
    PutD(b133, s.part, 0xFFFFFFFF);
    PutD(b133, *s.rated, 20000);
    // The absent rated value leaves both up cells empty, while the down value stays visible with
    // the n/a text because there is no usable rate to compare it with.
    PutD(b133, *s.rated + 4, 0xFFFFFFFF);
    ex = Open(133, b133);
    page = ex ? dynamic_cast<CVdslCommon*>(ex->ShownPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_gridRefValues.IsWindowVisible());
    EXPECT_EQ(Body(page->m_gridParams), (Rows{{u"Synchronisation:", u"Fail"}, {u"Cause:", u"0x03"}}));
    EXPECT_EQ(Body(page->m_gridRefValues, 2),
              (Rows{{u"Net Data Rate:", u"20000 kbit/s", u"Not available (n/a)", u"", u""}}));
}

TEST_P(VdslEx, LaterCommonPageRowsByHead) {
    struct Case {
        WORD type;
        std::vector<std::pair<size_t, BYTE>> bytes;
        Rows rows;
    };
    const Rows mac = {{u"MAC address type:", u"User"}, {u"MAC address:", u"0a:0b:0c:0d:0e:0f"}};
    // Puts the rows that are the same in each case around the ones that differ. The order matters,
    // because the grid is compared as a whole: mode, MAC address, the type's own settings, line
    // state.
    auto with = [&](Rows head, Rows tail) {
        head.insert(head.end(), mac.begin(), mac.end());
        head.insert(head.end(), tail.begin(), tail.end());
        head.push_back({u"Synchronisation:", u"Ok"});
        head.push_back({u"Open time:", u"00:00:00"});
        head.push_back({u"Showtime:", u"00:00:00"});
        return head;
    };
    // The head ends where the line state begins, so a type has just the settings that fit in front
    // of it: 294 ends with the profile at byte 14, 313 adds the feature set, 318 the firmware, and
    // 338 vectoring and retransmission. A feature set of 251 is shown as unknown for 313 but left
    // out for 318 and 338. Firmware 2 is unknown for 318 and "C" for 338.
    const Case cases[] = {
        {294, {{13, 0}}, with({{u"VTU mode:", u"VTU-R"}}, {})},
        {313,
         {{13, 1}, {14, 2}, {15, 251}},
         with({{u"VTU mode:", u"VTU-C"}, {u"VTU-C profile:", u"17A NUS0"}},
              {{u"Feature set:", u"!!! Unknown value !!!"}})},
        {318,
         {{13, 0}, {15, 251}, {16, 2}},
         with({{u"VTU mode:", u"VTU-R"}}, {{u"Firmware:", u"!!! Unknown value !!!"}})},
        {338,
         {{13, 0}, {15, 1}, {16, 2}, {17, 2}, {18, 7}},
         with({{u"VTU mode:", u"VTU-R"}}, {{u"Feature set:", u"10.4"},
                                           {u"Firmware:", u"C"},
                                           {u"Vectoring mode:", u"Full"},
                                           {u"Retransmission (G.INP):", u"On"}})},
        {338, {{13, 0}, {15, 251}, {16, 251}, {17, 251}, {18, 251}}, with({{u"VTU mode:", u"VTU-R"}}, {})},
    };
    for (const Case& c : cases) {
        Bytes body = QuietBody(c.type);
        // MAC type 2 is "User"; the six address bytes follow it and become 0a to 0f.
        body[6] = 2;
        for (BYTE i = 0; i < 6; ++i)
            body[7 + i] = BYTE(0x0A + i);
        for (const auto& [at, value] : c.bytes)
            body[at] = value;
        CVdslEx* ex = Open(c.type, body);
        auto* page = ex ? dynamic_cast<CVdslCommon09*>(ex->ShownPage()) : nullptr;
        ASSERT_NE(page, nullptr) << c.type;
        EXPECT_EQ(Body(page->m_gridParams), c.rows) << c.type;
    }
}

TEST_P(VdslEx, CarrierSetsStandInTheirOwnGrid) {
    struct Case {
        std::vector<BYTE> head;
        Rows grid;
    };
    // Each head is three pairs of set code and flag, and the list ends at the first flag that is
    // 0. So {2, 1, 0, 0, 2, 1} gives V43 alone although its third pair is set, and {7, 0, ...}
    // gives nothing although two set pairs follow.
    const Case cases[] = {
        {{0, 1, 2, 1, 0, 0}, {{u"CarrierSet 1", u"CarrierSet 2"}, {u"A43", u"V43"}}},
        {{1, 1, 0, 1, 2, 1}, {{u"CarrierSet 1", u"CarrierSet 2", u"CarrierSet 3"}, {u"B43", u"A43", u"V43"}}},
        {{2, 1, 0, 0, 2, 1}, {{u"CarrierSet 1"}, {u"V43"}}},
        {{7, 0, 0, 1, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        Bytes body = QuietBody(173);
        std::copy(c.head.begin(), c.head.end(), body.begin());
        CVdslEx* ex = Open(173, body);
        auto* page = ex ? dynamic_cast<CVdslCommon09*>(ex->ShownPage()) : nullptr;
        ASSERT_NE(page, nullptr);
        // The grid keeps its two rows even when it has no set to show, so the empty case is told
        // by the column count.
        EXPECT_EQ(page->m_gridCarrierSets.GetRowCount(), 2);
        const Rows grid = GridTexts(&page->m_gridCarrierSets);
        EXPECT_EQ(c.grid.empty() ? page->m_gridCarrierSets.GetColumnCount() == 0 : grid == c.grid, true)
            << int(c.head[0]);
        // The head of type 173 is these six bytes and nothing more, so the parameter rows start
        // with the line state.
        EXPECT_EQ(Body(page->m_gridParams).front(), (Row{u"Synchronisation:", u"Ok"}));
    }
}

TEST_P(VdslEx, LaterCommonPageLineStateAndVerdicts) {
    const TypeLayout& s = LayoutOf(338);
    Bytes body = QuietBody(338);
    // Seconds, minutes and hours in that order, giving 10:04:05.
    const BYTE open[] = {5, 4, 10, 0};
    std::copy(std::begin(open), std::end(open), body.begin() + s.lineState + 6);
    body[s.profile] = 255;
    PutW(body, *s.voltage, 523);
    PutD(body, *s.rated + 8, 10); // rated CRC down
    // The verdict has the same index as its value: the CRC limit is the third value, at 2 * 4
    // bytes, and its verdict the third byte from part + 308. This page shows the stored verdict
    // and needs no measured value, as the quiet rate with "OK" shows.
    body[s.part + 308 + 2] = 0;   // its verdict: failed
    PutD(body, *s.rated, 40000);  // rated net data rate down
    body[s.part + 308] = 1;
    CVdslEx* ex = Open(338, body);
    auto* page = ex ? dynamic_cast<CVdslCommon09*>(ex->ShownPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    const Rows rows = Body(page->m_gridParams);
    ASSERT_GE(rows.size(), 4u);
    // Compares the last four rows, since a zeroed head puts setting rows of its own in front of
    // them.
    EXPECT_EQ(Rows(rows.end() - 4, rows.end()), (Rows{{u"Open time:", u"10:04:05"},
                                                      {u"Showtime:", u"00:00:00"},
                                                      {u"Profile:", u"Not received (n/r)"},
                                                      {u"Voltage:", u"52.3  V"}}));
    CSpreadSheet& rated = page->m_gridRefValues;
    EXPECT_EQ(Body(rated, 2), (Rows{{u"Net Data Rate:", u"40000 kbit/s", u"OK", u"", u""},
                                    {u"CRC error:", u"10", u"not OK", u"", u""}}));
    EXPECT_EQ(rated.GetItemBkColour(2, 2), kGreen);
    EXPECT_EQ(rated.GetItemBkColour(3, 2), kRed);
    EXPECT_EQ(rated.GetItemFgColour(3, 2), kWhite);

    // No rated value at all: one row saying so.
    ex = Open(318, QuietBody(318));
    page = ex ? dynamic_cast<CVdslCommon09*>(ex->ShownPage()) : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Body(page->m_gridRefValues, 2), (Rows{{u"", u"No reference values!", u"", u"", u""}}));
}

TEST_P(VdslEx, AShortRecordShowsWhatItHolds) {
    Bytes body = QuietBody(338);
    PutD(body, LayoutOf(338).part, 2000000);
    // The body now ends at byte 93. The line state at 19 is still there, so its times are shown,
    // but the profile at 376 is gone and "Showtime:" is the last row. The result page gives no
    // rows at all, not even for the down rate that is still in the record.
    body.resize(LayoutOf(338).part + 60); // the down block only
    CVdslEx* ex = Open(338, body);
    ASSERT_NE(ex, nullptr);
    auto* page = dynamic_cast<CVdslCommon09*>(ex->ShownPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Labels(Body(page->m_gridParams)).back(), u"Showtime:");
    auto* result = Tab<CVdsl02>(ex, u"Result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Body(result->m_gridDownUp), Rows{});
    EXPECT_EQ(Body(result->m_gridNearFar), Rows{});
}

// The value is handed to Rec and OpenProtocol alike, so a version added here is covered by the
// whole suite.
INSTANTIATE_TEST_SUITE_P(Versions, VdslEx, ::testing::Values(5, 6));

} // namespace
} // namespace vdslex_test
