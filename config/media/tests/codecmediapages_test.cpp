// The codec lists and media settings of a VoIP profile in the editor's
// tree: rows per offered entry, offer marks kept across blocks of one
// class, the ranked list after every edit, and the media rows' limits.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <string>
#include <vector>

namespace codecmediapages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Le16;
constexpr WORD kVoip = 0xA0;

// Entries {codec, state} as the codec block's payload.
Bytes CodecEntries(std::initializer_list<std::pair<BYTE, BYTE>> entries) {
    // Two bytes per entry: entry n, counted from 0, has its codec at 2n of the payload and its
    // state right behind it.
    Bytes out;
    for (const auto& [codec, state] : entries) {
        out.push_back(codec);
        out.push_back(state);
    }
    return out;
}

struct MediaPages : HcfgPageFixture {
    // The offer marks belong to a class and not to a page, so without this reset the codecs
    // offered in one test would depend on the tests run before it.
    void SetUp() override {
        HcfgPageFixture::SetUp();
        HcfgOfferMarks::ResetAll();
    }
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kVoip, subId, payload); }
    Bytes SavedPayload(WORD subId) {
        const Bytes block = SavedBlock(kVoip, subId);
        // Drops the seven header bytes. A block shorter than that gives an empty payload, as
        // begin() + 7 would otherwise lie behind its end.
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
    // Starts at row 1 because row 0 is the heading. Column 1 holds the values.
    Texts Column(int col) {
        Texts out;
        for (int r = 1; r < Rows(); ++r)
            out.push_back(Text(r, col));
        return out;
    }
};

// The table is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const std::vector<HcfgPageCase>& EveryPage() {
    // In the codec entries a state of 2 hides the row, though the others keep their numbers: Codec
    // 3 is missing between 2 and 4. State 0 reads as "Not used" whatever codec stands beside it.
    // Two-byte numbers have their low byte first, so 88, 2 is 600 and 0x10, 0x27 is 10000. The
    // type of block 0x05 comes last in the payload but is shown in the first row.
    static const std::vector<HcfgPageCase> cases = {
        {0x06,
         "CVoipCodec",
         CodecEntries({{1, 1}, {0, 0}, {4, 2}, {2, 1}, {255, 0}, {255, 0}, {255, 0}, {255, 0}}),
         {{u"Codec 1:", u"G.711 ALaw"},
          {u"Codec 2:", u"Not used"},
          {u"Codec 4:", u"G.723.1"},
          {u"Codec 5:", u"Not used"},
          {u"Codec 6:", u"Not used"},
          {u"Codec 7:", u"Not used"},
          {u"Codec 8:", u"Not used"}}},
        {0x25,
         "CVoipCodec2",
         CodecEntries({{8, 1},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2},
                       {2, 2}}),
         {{u"Codec 1:", u"G.722"}}},
        {0x05,
         "CVoipJitterBuffer",
         {40, 0, 200, 0, 1},
         {{u"Jitter buffer type:", u"Adaptive"},
          {u"Jitter buffer min:", u"40"},
          {u"Jitter buffer max:", u"200"}}},
        {0x1b, "CVoipJitterBufferType", {0}, {{u"Jitter buffer type:", u"Static"}}},
        {0x1a,
         "CVoipAdaptivJitterBuffer",
         {20, 0, 88, 2, 60, 0},
         {{u"Jitter buffer min:", u"20"}, {u"Jitter buffer max:", u"600"}, {u"Jitter buffer init:", u"60"}}},
        {0x19, "CVoipStatJitterBuffer", {50, 0}, {{u"Jitter buffer nominal:", u"50"}}},
        {0x04, "CVoipSilenceDetection", {1}, {{u"Silence detection:", u"On"}}},
        {0x1e, "CVoipSilenceDetection02", {2}, {{u"Silence detection:", u"Unused"}}},
        {0x14, "CVoipDtmf", {2, 0x90, 0x01}, {{u"Mode:", u"RFC 2833"}, {u"Pulse time:", u"400 ms"}}},
        {0x1f,
         "CVoipRtpPort",
         {0x10, 0x27, 0x20, 0x4E},
         {{u"Range begin:", u"10000"}, {u"Range end:", u"20000"}}},
    };
    return cases;
}

} // namespace

TEST_F(MediaPages, EveryClassOpensOnItsBlockAndSavesItUnchanged) {
    for (const HcfgPageCase& c : EveryPage()) {
        SCOPED_TRACE(c.cls);
        Show(c.id, c.payload);
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Shown(), c.shown);
        // Moves the untouched rows back into the block before saving, so a row that cannot
        // reproduce its own bytes fails the comparison below.
        page->Transfer(TRUE);
        Save();
        EXPECT_EQ(SavedPayload(c.id), c.payload);
    }
}

TEST_F(MediaPages, CodecEditsKeepTheListRankedAndWriteIntoTheirEntries) {
    // Entry 2 is not offered: rows 1, 2, 3... stand for entries 0, 1, 3...
    const Bytes block = CodecEntries({{1, 1}, {0, 1}, {5, 2}, {2, 1}, {4, 1}, {255, 0}, {7, 0}, {3, 0}});
    // In the first case row 3 is entry 3. Repeating row 1's codec there clears it and entry 4
    // behind it, but only their states become 0; the codec bytes 2 and 4 stay. In the second, row
    // 1 falls back to codec 0 although row 2 already has it. In the third, row 5 is unused, so a
    // codec picked in row 6 stands behind a gap and the block ends up unchanged.
    const struct {
        const char* what;
        int row;
        const char16_t* chosen;
        Texts after;
        Bytes stored;
    } cases[] = {
        {"a repeat and what stands behind it become Not used",
         3,
         u"G.711 ALaw",
         {u"G.711 ALaw", u"G.711 µLaw", u"Not used", u"Not used", u"Not used", u"Not used", u"Not used"},
         CodecEntries({{1, 1}, {0, 1}, {5, 2}, {2, 0}, {4, 0}, {255, 0}, {7, 0}, {3, 0}})},
        {"Not used in row 1 becomes the default, leaving a duplicate",
         1,
         u"Not used",
         {u"G.711 µLaw", u"G.711 µLaw", u"G.723.1", u"G.729A/B", u"Not used", u"Not used", u"Not used"},
         CodecEntries({{0, 1}, {0, 1}, {5, 2}, {2, 1}, {4, 1}, {255, 0}, {7, 0}, {3, 0}})},
        {"a codec chosen behind the gap is cleared",
         6,
         u"G.729A/B",
         {u"G.711 ALaw", u"G.711 µLaw", u"G.723.1", u"G.729A/B", u"Not used", u"Not used", u"Not used"},
         block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0x06, block);
        ASSERT_TRUE(Choose(c.row, c.chosen));
        // The whole column is compared before saving, since one choice can also change the rows
        // below it.
        EXPECT_EQ(Column(1), c.after);
        Save();
        EXPECT_EQ(SavedPayload(0x06), c.stored);
    }
}

TEST_F(MediaPages, OfferMarksOfOneClassOutliveTheirBlock) {
    // Codec 255 with state 0 adds no codec to the offer, so a page showing this block reveals just
    // the marks left by earlier blocks.
    const Bytes unused =
        CodecEntries({{255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}});
    const struct {
        const char* what;
        WORD subId;
        Bytes payload;
        Texts offered;
    } cases[] = {
        {"nothing listed yet", 0x06, unused, {u"Not used"}},
        {"a block lists G.729B and ILBC, ILBC not available",
         0x06,
         CodecEntries({{5, 0}, {7, 2}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}}),
         {u"G.729B", u"Not used"}},
        {"another block of the class still offers G.729B", 0x06, unused, {u"G.729B", u"Not used"}},
        {"the other class keeps marks of its own",
         0x25,
         CodecEntries({{255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0},
                       {255, 0}}),
         {u"Not used"}},
    };
    // The order of the cases matters, as the marks are not reset between them: the third expects
    // G.729B only because the second listed it. State 0 is enough to have a codec offered, state 2
    // is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.subId, c.payload);
        EXPECT_EQ(Entries(1), c.offered);
    }
}

TEST_F(MediaPages, JitterBufferRowsFollowTheFeatureAndTheirLimits) {
    // Feature 110: the maximum alone, the only byte written.
    Show(0x05, {40, 0, 200, 0, 1});
    // Row 3 is the maximum and row 2 the minimum. They are limited to 999 and 0, and 999 is stored
    // as 0xE7, 0x03.
    Type(3, u"1000");
    EXPECT_EQ(Value(3), u"999");
    Type(2, u"-5");
    EXPECT_EQ(Value(2), u"0");
    Save();
    EXPECT_EQ(SavedPayload(0x05), (Bytes{0, 0, 0xE7, 0x03, 1}));

    // The block is written and opened again step by step, because the feature flag has to be set
    // through the tree node before the page is filled once more.
    HcfgConfigBuilder b;
    b.SubBlock(kVoip, 0, 0x05, {40, 0, 200, 0, 1});
    WriteFile(b);
    tree.Rescan();
    ASSERT_NE(OpenPage(kVoip, 0x05), nullptr);
    auto* node = Node();
    ASSERT_NE(node, nullptr);
    // The flags are dereferenced on the next line, so the test has to stop here if the node has
    // none.
    ASSERT_NE(node->m_pFlags, nullptr);
    (*node->m_pFlags)[110] = 1;
    // Fills the grid again from the block, now with the flag set. The maximum is then the only row
    // and has moved from row 3 to row 1.
    page->Transfer(FALSE);
    EXPECT_EQ(Shown(),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"Jitter buffer max:", u"200"}}));
    Type(1, u"5000");
    EXPECT_EQ(Value(1), u"999");
    Save();
    // The minimum of 40 and the type, which have no row now, keep their bytes; both bytes of the
    // maximum are new.
    EXPECT_EQ(SavedPayload(0x05), (Bytes{40, 0, 0xE7, 0x03, 1}));
}

TEST_F(MediaPages, AdaptiveBufferIsOrderedInTheBlockOnly) {
    // The fields are minimum, maximum and initial value, all 100 at first. A minimum of 500 would
    // exceed the maximum and an initial value of 50 would fall below the minimum, so both edits
    // end at 100 again.
    Show(0x1a, {100, 0, 100, 0, 100, 0});
    Type(1, u"500");
    Type(3, u"50");
    // The cells show what the ordering stored.
    EXPECT_EQ(Column(1), (Texts{u"100", u"100", u"100"}));
    Save();
    EXPECT_EQ(SavedPayload(0x1a), (Bytes{100, 0, 100, 0, 100, 0}));

    // The static buffer has a single value with a lower limit of its own: 15 is raised to 20.
    Show(0x19, {50, 0});
    Type(1, u"15");
    EXPECT_EQ(Value(1), u"20");
    Save();
    EXPECT_EQ(SavedPayload(0x19), (Bytes{20, 0}));
}

TEST_F(MediaPages, PulseTimesAreTheirListAndUnknownTimesStay) {
    // A pulse time of 77 is not in the list, so its cell is empty. Touching the cell must not
    // replace the stored time with that emptiness; only a real choice does.
    Show(0x14, {0, 77, 0});
    EXPECT_EQ(Entries(2).size(), 29u);
    EXPECT_EQ(Entries(2).front(), u"40 ms");
    EXPECT_EQ(Entries(2).back(), u"1000 ms");
    EXPECT_EQ(Value(2), u"");
    Touch(2);
    // The pulse time starts at +8, behind the mode byte at +7, and 77 fits into its low byte.
    EXPECT_EQ(PageBlock().at(8), 77);
    ASSERT_TRUE(Choose(2, u"80 ms"));
    ASSERT_TRUE(Choose(1, u"Inband"));
    Save();
    // Inband is stored as mode 3, and 80 ms as its plain number of milliseconds in two bytes.
    EXPECT_EQ(SavedPayload(0x14), (Bytes{3, 80, 0}));
}

} // namespace codecmediapages_test
