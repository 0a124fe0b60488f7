// The pages of one or a few choice rows, as one table of cases: the class a
// block opens, what it shows, the option chosen and the byte stored, in
// main-table and access-profile form; the options gated by the tester's
// features and by the block; the user-defined link time.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace onechoicepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
// The zero of kMain doubles as the sign for "no container": Show and Saved test it to choose
// between the main table and a sub-block.
constexpr WORD kAccess = 0xA5, kMain = 0;

// Lets one table hold both forms of a block. Show opens the block from its fields, and Saved
// returns it after a save with its header, so the offsets in the tables count from the start of
// the block: fields begin at +4 in the main table and at +7 in a sub-block.
struct OneChoicePages : HcfgPageFixture {
    // A block of its own file: a sub-block of the access profile, or a
    // main-table block whose fields from +4 are given.
    void Show(WORD container, WORD id, const Bytes& fields, WORD typeCode = 39) {
        // Refers to the typeCode parameter, so it may be called only while Show is running. The
        // type code decides which features the device information offers.
        const auto device = [&](HcfgConfigBuilder& b) { b.wTypeCode = typeCode; };
        if (container)
            ShowSubBlock(container, id, fields, device);
        else
            ShowMainBlock(id, fields, device);
    }
    Bytes Saved(WORD container, WORD id) { return container ? SavedBlock(container, id) : SavedBlock(id); }
};

} // namespace

// Row n normally stores at +3+n in the main table and at +6+n in a sub-block, so row 5 of 0x7E is
// at +11. The exception is 0x58, whose row 1 is at +9. Values are not shared between similar
// classes: "Continuous" is 3 in 0x04 but 4 in 0x12, where 3 means "10 Min.".
TEST_F(OneChoicePages, EachClassShowsItsValueAndStoresTheChosenOne) {
    const struct {
        WORD container, id;
        Bytes fields;
        const char* cls;
        int row;
        const char16_t* shown;
        const char16_t* chosen;
        size_t offset;
        BYTE stored;
    } cases[] = {
        {kMain, 0xA2, {1}, "CAdslShutdown", 1, u"Orderly shutdown", u"Dying gasp", 4, 0},
        {kAccess, 0x03, {0}, "CAdslShutDown2", 1, u"Dying gasp", u"Orderly shutdown", 7, 1},
        {kMain, 0xA3, {3, 0, 0, 0}, "CAdslTestTime", 1, u"Continuous", u"User defined", 4, 4},
        {kAccess, 0x04, {3}, "CAdslTestTime2", 1, u"Continuous", u"60 Sec.", 7, 2},
        {kAccess, 0x12, {4}, "CAdslTestTime2_2", 1, u"Continuous", u"10 Min.", 7, 3},
        {kAccess, 0x12, {3}, "CAdslTestTime2_2", 1, u"10 Min.", u"Continuous", 7, 4},
        {kMain, 0xA6, {2}, "CAdslNoiseMargin", 1, u"3 dB", u"Max dB", 4, 0},
        {kAccess, 0x0D, {1}, "CAdslNoiseMargin2", 1, u"6 dB", u"3 dB", 7, 2},
        {kAccess, 0x1E, {0}, "CAdslAutoResync", 1, u"Off", u"On", 7, 1},
        {kAccess, 0x1F, {1}, "CAdslDataLog", 1, u"Log on", u"Log off", 7, 0},
        {kAccess, 0x2A, {1, 6}, "CAdslInp", 2, u"Sixteen symbols", u"Zero symbols", 8, 0},
        {kAccess, 0x39, {0}, "CAdslDetectionMode", 1, u"Manual", u"Preselection", 7, 1},
        {kAccess, 0x45, {1}, "CAdslDiagnosticMode", 1, u"On", u"Off", 7, 0},
        {kAccess, 0x49, {0}, "CAdslIntercom", 1, u"Off", u"On", 7, 1},
        {kAccess, 0x4B, {1}, "CAdslEtsiSupport", 1, u"Yes", u"No", 7, 0},
        {kAccess, 0x4C, {0}, "CAdslDpboSupport", 1, u"No", u"Yes", 7, 1},
        {kAccess, 0x4D, {0}, "CAdslNokiaSupport", 1, u"No", u"Yes", 7, 1},
        {kAccess, 0x59, {1}, "CAdslInpSupport", 1, u"Yes", u"No", 7, 0},
        {kAccess, 0x6B, {0}, "CAdslINP_SNRM", 1, u"Favour DS INP", u"Favour DS SNRM", 7, 1},
        {kAccess, 0x6D, {1}, "CAdslFirmware", 1, u"R5", u"R4", 7, 0},
        {kMain, 0x98, {3, 4, 0}, "CDmtConfig", 2, u"30.0MHz (VDSL2 30A)", u"2.2MHz (ADSL2+)", 5, 1},
        {kMain, 0x98, {0, 0, 0}, "CDmtConfig", 3, u"No", u"Yes", 6, 1},
        // Main and sub form of one class: +4 or +7 by the word at +2.
        {kMain, 0xB1, {1, 3}, "CShdslSpectrum", 1, u"Annex B", u"Annex A", 4, 0},
        {kAccess, 0x20, {0, 1}, "CShdslSpectrum", 1, u"Annex A", u"Annex B", 7, 1},
        {kMain, 0xB2, {2}, "CShdslFraming", 1, u"Plesiochron", u"Synchron", 4, 1},
        {kAccess, 0x21, {1}, "CShdslFraming", 1, u"Synchron", u"Plesiochron", 7, 2},
        {kAccess, 0x5F, {3}, "CShdslFraming02", 1, u"Plesiochron NTR", u"Synchron", 7, 1},
        {kMain, 0xB6, {2}, "CShdslEocUsing", 1, u"Active", u"Off", 4, 0},
        {kAccess, 0x24, {0}, "CShdslEocUsing", 1, u"Off", u"Passive", 7, 1},
        {kMain, 0xB7, {0}, "CShdslEocMode", 1, u"ITU", u"Alcatel", 4, 2},
        {kAccess, 0x25, {1}, "CShdslEocMode", 1, u"QD2.Lite", u"ITU", 7, 0},
        {kAccess, 0x26, {1}, "CShdslTs0Framing", 1, u"FAS/NFAS", u"Unframed", 7, 0},
        {kAccess, 0x28, {3}, "CShdslMessageMode", 1, u"GHS Mode D", u"GHS Mode B", 7, 1},
        {kAccess, 0x56, {0, 2, 1}, "CShdslInteropBit", 2, u"G.991.2", u"Auto", 8, 0},
        {kAccess, 0x60, {0, 0, 0, 2}, "CShdslInteropBit02", 4, u"Elcon international", u"Off", 10, 0},
        {kAccess, 0x7E, {1, 0, 0, 0, 1}, "CShdslInteropBit03", 5, u"Delta", u"Absolute", 11, 0},
        {kAccess, 0x74, {3}, "CShdslMwInteropBit", 1, u"Auto", u"Globespan auto", 7, 1},
        {kAccess, 0x46, {1}, "CShdslAutoWireSelect", 1, u"On", u"Off", 7, 0},
        {kAccess, 0x53, {1}, "CVdslFeatureSet", 1, u"FS 10.3", u"FS 9", 7, 0},
        {kAccess, 0x58, {5, 0, 2}, "CVdslFeatureSet02", 1, u"FS 10.4", u"FS 9", 9, 0},
        {kAccess, 0x6E, {5}, "CVdslVtuCProfile", 1, u"8A", u"17A NUS0", 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.offset));
        Show(c.container, c.id, c.fields);
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Value(c.row), c.shown);
        // Taken before the choice, since PageBlock changes with it. Patching a single byte also
        // demands that all the others stay the same.
        const Bytes expected = hcfg_page_bytes::Patched(PageBlock(), c.offset, {c.stored});
        ASSERT_TRUE(Choose(c.row, c.chosen));
        EXPECT_EQ(PageBlock(), expected); // stored at the end of the edit
        Save();
        EXPECT_EQ(Saved(c.container, c.id), expected);
    }
}

// Opens pages with given bytes, compares labels and values, and expects each block to be saved
// unchanged. An empty value marks a stored byte without an option, such as 9 in 0x28, and it must
// outlast the save too.
TEST_F(OneChoicePages, RowsLabelsAndListsInTableOrder) {
    const std::vector<HcfgPageCase> sub = {
        {0x2A,
         "CAdslInp",
         {0, 3},
         {{u"INP upstream:", u"Zero symbols"}, {u"INP downstream", u"Two symbols"}}},
        {0x1E, "CAdslAutoResync", {1}, {{u"Automatic Resynchronisation", u"On"}}},
        {0x7E,
         "CShdslInteropBit03",
         {1, 2, 1, 1, 0},
         {{u"Line probing:", u"Globespan"},
          {u"Multiwire:", u"G.991.2"},
          {u"EFM:", u"Discovery and aggregation"},
          {u"ZWR:", u"Elcon COCO 10M"},
          {u"EOC perf. status mode:", u"Absolute"}}},
        {0x60, "CShdslInteropBit02", {0, 0, 0, 5}, {}},
        {0x28, "CShdslMessageMode", {9}, {{u"Message mode:", u""}}},
    };
    // The result is compared with the number of cases, so a page that was skipped would be
    // noticed.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccess, sub,
                                            [&](const HcfgPageCase& c) {
                                                if (c.id == 0x1E) {
                                                    // The list order is not the order of the stored
                                                    // values: "On" comes first although it is stored as
                                                    // 1 and "Off" as 0.
                                                    EXPECT_EQ(Entries(1), (Texts{u"On", u"Off"}));
                                                }
                                                if (c.id == 0x60) {
                                                    EXPECT_EQ(Value(4), u""); // 5 is no option
                                                    // Editing the empty cell without a choice must leave
                                                    // the 5 in the block.
                                                    Touch(4);
                                                }
                                            }),
              5u);
    // The user-defined time is stored with the seconds first, so 56, 34, 12 from +5 on read as
    // 12:34:56.
    const std::vector<HcfgPageCase> main = {
        {0x98,
         "CDmtConfig",
         {1, 2, 1},
         {{u"Mode:", u"Peak"}, {u"Tones:", u"8.8MHz (VDSL2 8A)"}, {u"Probe:", u"Yes"}}},
        {0xA3,
         "CAdslTestTime",
         {0, 56, 34, 12},
         {{u"Link time:", u"10 Sec."}, {u"User defined test time:", u"12:34:56"}}},
        {0xB7, "CShdslEocMode", {7}, {{u"EOC mode:", u""}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(
                  kMain, main,
                  [&](const HcfgPageCase& c) {
                      if (c.id == 0x98) {
                          // Again the options in the order of the list; the stored 1 is "Peak",
                          // the second of them.
                          EXPECT_EQ(Entries(1), (Texts{u"Average", u"Peak", u"Bottom", u"All"}));
                      }
                  }),
              3u);
}

// An option is offered only if its feature is on, and a stored value without an offered option
// shows as an empty cell. In main mode the device has just feature 53 of the first six, so "Annex
// A auto" is the only choice and the stored 5 shows nothing; with 51 to 56 on, the same 5 is
// "G.DMT (G.992.1)". For 0x58 the block decides: a 6 at +7 leaves FS 10.3 and FS 10.4, so the 0 at
// +9, which is FS 9, is not shown.
TEST_F(OneChoicePages, OptionsFollowTheFeaturesAndTheBlock) {
    const Texts allFirstSix = {u"Annex B DT/ITU", u"Annex B ETSI",     u"Annex A auto",
                               u"ANSI T 1.413",   u"G.Lite (G.992.2)", u"G.DMT (G.992.1)"};
    const struct {
        const char* what;
        WORD container, id;
        Bytes fields;
        // Feature numbers to switch on in place of the device's own. One feature can bring several
        // options: 62 alone gives the three Annex L entries.
        std::vector<int> features; // empty: the device information's own
        Texts offered;
        const char16_t* shown;
    } cases[] = {
        // Type code 39 offers features 53, 57 to 61, 63, 64, 70, 71 and annexes 111, 112, 115, 116.
        {"main mode, device", kMain, 0xA1, {5}, {}, {u"Annex A auto"}, u""},
        {"main mode, all features: six at most",
         kMain,
         0xA1,
         {5},
         {51, 52, 53, 54, 55, 56, 57, 58},
         allFirstSix,
         u"G.DMT (G.992.1)"},
        {"sub mode 0x2, device",
         kAccess,
         0x02,
         {2},
         {},
         {u"Annex A auto", u"Annex B auto", u"ADSL2+ Annex A", u"ADSL2+ Annex B", u"ADSL2 Annex A",
          u"ADSL2 Annex B", u"ADSL1 Annex A", u"ADSL1 Annex B", u"ADSL2 Annex J", u"ADSL2+ Annex J"},
         u"Annex A auto"},
        {"sub mode 0x5b, device",
         kAccess,
         0x5B,
         {22},
         {},
         {u"Annex A auto", u"Annex B auto", u"ADSL2+ Annex A", u"ADSL2+ Annex B", u"ADSL2 Annex A",
          u"ADSL2 Annex B", u"ADSL1 Annex A", u"ADSL1 Annex B", u"ADSL2 Annex J", u"ADSL2+ Annex J",
          u"Annex A/M auto", u"Annex B/J auto"},
         u"Annex A/M auto"},
        {"sub mode 0x5b, L only",
         kAccess,
         0x5B,
         {24},
         {62},
         {u"ADSL2 Annex L", u"ADSL2 Annex L wide", u"ADSL2 Annex L narrow"},
         u"ADSL2 Annex L wide"},
        {"no value 6", kAccess, 0x5B, {6}, {51, 52, 53, 54, 55, 56, 57}, {}, u""},
        {"annexes, device",
         kAccess,
         0x55,
         {5},
         {},
         {u"Annex A", u"Annex B", u"Annex A/F auto", u"Annex B/G auto"},
         u"Annex B/G auto"},
        {"annexes 111 and 113", kMain, 0xB1, {1}, {111, 113}, {u"Annex A", u"Annex F"}, u""},
        {"feature sets by +7", kAccess, 0x58, {6, 0, 0}, {}, {u"FS 10.3", u"FS 10.4"}, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.container, c.id, c.fields);
        // The device's features are cleared first, so that the case runs with its own list and
        // nothing else.
        if (!c.features.empty()) Offer({});
        for (int f : c.features)
            (*page->m_pFlags)[f] = 1;
        // The page was filled before the flags changed, so it is filled again from the block to
        // bring the options up to date.
        if (!c.features.empty()) page->Transfer(FALSE);
        // An empty list here means that the options are not compared, not that none are expected;
        // such a case checks the shown value alone.
        if (!c.offered.empty()) {
            EXPECT_EQ(Entries(1), c.offered);
        }
        EXPECT_EQ(Value(1), c.shown);
        // A value that is not offered stays through an edit and a save.
        const Bytes before = PageBlock();
        // Transfer writes the cells back into the block. An empty cell must not be taken for the
        // first option or for zero.
        Touch(1);
        page->Transfer(TRUE);
        EXPECT_EQ(PageBlock(), before);
    }
}

// The block's own length decides which fields exist. A row whose bytes lie past the end shows
// nothing, and editing it must neither write there nor make the block longer.
TEST_F(OneChoicePages, FieldsOutsideAShortBlockAreShownEmptyAndNeverWritten) {
    Show(kAccess, 0x2A, {3}); // INP downstream would be at +8
    EXPECT_EQ(Value(1), u"Two symbols");
    EXPECT_EQ(Value(2), u"");
    Choose(1, u"One symbol");
    Touch(2);
    Save();
    const Bytes saved = Saved(kAccess, 0x2A);
    // Seven header bytes and the one field, as before the edit of row 2.
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved[7], 2);

    Show(kMain, 0xA3, {1, 9}); // the time bytes end at +7
    EXPECT_EQ(Value(2), u"");
    // The block has only the first of the three time bytes. The time is dropped as a whole, so the
    // 9 at +5 is not replaced by the 30 seconds, while the link time at +4 is still stored.
    Type(2, u"10:20:30");
    ASSERT_TRUE(Choose(1, u"Continuous"));
    Save();
    EXPECT_EQ(Saved(kMain, 0xA3), (Bytes{6, 0, 0xA3, 0, 3, 9}));
}

// Hours are read at characters 0 and 1, minutes at 3 and 4, seconds from 6, wherever the colons
// stand. In "1:23:45" that gives "1:", "3:" and "5", hence 1, 3 and 5. In "xx:-5:7" the letters
// count as 0 and the negative minutes are held at 0. Minutes and seconds stop at 59, while 99
// hours are kept.
TEST_F(OneChoicePages, LinkTimeIsReadAtFixedPositionsOnceSevenCharactersStand) {
    const struct {
        const char16_t* typed;
        BYTE hours, minutes, seconds;
    } cases[] = {
        {u"12:34:56", 12, 34, 56},
        {u"99:99:99", 99, 59, 59},
        {u"1:23:45", 1, 3, 5},
        {u"xx:-5:7", 0, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.typed).size());
        // Starts from 10 Sec. with 1, 2 and 3 as the time bytes, so a time that was not stored
        // would be seen.
        Show(kMain, 0xA3, {0, 1, 2, 3});
        Type(2, c.typed);
        CString stored;
        stored.Format(u"%02d:%02d:%02d", c.hours, c.minutes, c.seconds);
        EXPECT_EQ(Value(2), std::u16string(static_cast<LPCWSTR>(stored))); // the time read, as stored
        // The time is already in the block before any save, and the link time at +4 is still 0.
        EXPECT_EQ(PageBlock(), (Bytes{8, 0, 0xA3, 0, 0, c.seconds, c.minutes, c.hours}));
        // Stored with whatever link time is chosen.
        ASSERT_TRUE(Choose(1, u"Continuous"));
        Save();
        // Choosing "Continuous" changes +4 to 3 and leaves the typed time in place.
        EXPECT_EQ(Saved(kMain, 0xA3), (Bytes{8, 0, 0xA3, 0, 3, c.seconds, c.minutes, c.hours}));
    }
    // Five characters store nothing and the cell shows the stored time; a
    // choice is stored at once.
    Show(kMain, 0xA3, {4, 5, 6, 7});
    EXPECT_EQ(Value(2), u"07:06:05");
    // With only five characters there is nothing at the position of the seconds, so the whole text
    // is ignored instead of being read in part.
    Type(2, u"1:2:3");
    EXPECT_EQ(Value(2), u"07:06:05");
    ASSERT_TRUE(Choose(1, u"30 Sec."));
    // The choice reaches the block without a save, and the bytes 5, 6, 7 show that the short text
    // left no trace.
    EXPECT_EQ(PageBlock(), (Bytes{8, 0, 0xA3, 0, 1, 5, 6, 7}));
    Save();
    EXPECT_EQ(Saved(kMain, 0xA3), (Bytes{8, 0, 0xA3, 0, 1, 5, 6, 7}));
}

} // namespace onechoicepages_test
