// The output engine and the value renderers, called directly.
#include "context.h"
#include "decoder_harness.h"
#include "decoders.h"
#include "strings_core.h"
#include "strings_l2.h"

#include <cstring>

using namespace dectest;
using namespace qxdec;

namespace {

// A decode context put together by hand, so that single output functions can run without a record
// or the library's exports. The context points into this object's own members, so an Engine has to
// be used where it was built and not copied.
struct Engine {
    std::vector<BYTE> out;
    Bytes frame;
    tDecodeParam param = {};
    DecodeContext c;

    // Mask, buffer and capacity are set in both the parameter block and the context. The vectors
    // are declared first and thus exist before their addresses are taken.
    explicit Engine(DWORD mask, Bytes octets = {}, DWORD capacity = 1 << 16)
        : out(capacity), frame(std::move(octets)) {
        param.mask = mask;
        param.size = capacity;
        param.out = out.data();
        c.param = &param;
        c.mask = mask;
        c.out = out.data();
        c.capacity = capacity;
        c.frame = frame.data();
        c.end = static_cast<DWORD>(frame.size());
    }
    // Goes by c.size, the bytes written so far; param.size starts out as the capacity.
    std::vector<Entry> Entries() const { return ParseEntries(out.data(), c.size); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const Entry& e : Entries())
            t.push_back(e.text);
        return t;
    }
    std::string Joined() const {
        std::string s;
        for (const Entry& e : Entries())
            s += e.text;
        return s;
    }
};

// The IDS_NONE row ends the table and the row after it supplies the text for codes that were not
// found. Its code 0 does not compete with the first row.
const tCodeText kMeanings[] = {{0, IDS_SAPI_CC}, {1, IDS_SAPI_PM}, {7, IDS_NONE}, {0, IDS_RESERVED}};

} // namespace

// Mask bits are shown as 0 or 1 and the others as dashes, so FC with value 02 gives six zeros and
// two dashes. An empty mask gives eight blanks, which keeps the columns aligned. EmitBinary shows
// only the requested low bits: two bits of FF are "11b".
TEST(Engine, BitPatternsAndBinary) {
    Engine e(DCAT_TEXT);
    EmitBitPattern(e.c, DCAT_TEXT, 0, 7, 0xFC, 0x02);
    EmitBitPattern(e.c, DCAT_TEXT, 0, 7, 0x00, 0xFF);
    EmitBitPattern(e.c, DCAT_TEXT, 1, 7, 0x12, 0xFF);
    EmitBinary(e.c, DCAT_TEXT, 0, 0, 4, 5);
    EmitBinary(e.c, DCAT_TEXT, 0, 0, 2, 0xFF);
    EXPECT_EQ(e.Texts(), (std::vector<std::string>{"000000--", "        ", " ---1--1-", "0101b", "11b"}));
}

TEST(Engine, LookupTextStopsAtTheEndRow) {
    EXPECT_EQ(LookupText(kMeanings, 1), IDS_SAPI_PM);
    EXPECT_EQ(LookupText(kMeanings, 0), IDS_SAPI_CC);
    EXPECT_EQ(LookupText(kMeanings, 7), IDS_RESERVED); // the end row's own code never matches
    EXPECT_EQ(LookupText(kMeanings, 99), IDS_RESERVED);
}

// Three writes plus a line end give only three entries, because the one in a category outside the
// mask leaves nothing behind, not even its indent.
TEST(Engine, EntriesCarryCodeIndentAndCategory) {
    Engine e(DCAT_L2);
    EmitString(e.c, DCAT_L2, 3, 8, IDS_LBL_SAPI);
    EmitString(e.c, DCAT_L3, 0, 8, IDS_LBL_SAPI); // category not in the mask
    EmitString(e.c, DCAT_L2, 3, 4, IDS_EMPTY);    // no such string: the indent only
    EndLine(e.c, DCAT_L2);
    const std::vector<Entry> entries = e.Entries();
    // ASSERT, because the lines below index the entries.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].code, 8);
    EXPECT_EQ(entries[0].text, "   SAPI     :");
    EXPECT_EQ(entries[1].code, 4);
    EXPECT_EQ(entries[1].text, "   ");
    EXPECT_EQ(entries[2].code, 4); // a line end carries the code before it
    EXPECT_EQ(entries[2].text, "\n");
}

// An entry has to stay below 512 bytes, counting the code, the indent, the text and the
// terminator.
TEST(Engine, TextThatDoesNotFitAnEntryIsDropped) {
    Engine e(DCAT_TEXT);
    std::memset(e.c.text, 'a', 507);
    e.c.text[507] = 0;
    EmitText(e.c, DCAT_TEXT, 1, 0); // 3 + 1 + 507 = 511: kept
    // Makes the text one character longer by overwriting its terminator. This relies on EmitText
    // having left the 507 characters in c.text.
    e.c.text[507] = 'a';
    e.c.text[508] = 0;
    EmitText(e.c, DCAT_TEXT, 1, 0); // 512: the blanks only
    const std::vector<std::string> t = e.Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].size(), 508u);
    EXPECT_EQ(t[1], " ");
}

// A line holds 48 characters, so 100 split into 48, 48 and 4. Later lines are indented one more
// blank to stand under the text and not under the quote. The control octet 07 becomes a dot, and
// no line end follows the last line.
TEST(Engine, QuotedTextLines) {
    Engine e(DCAT_IE);
    Bytes text(100, 'x');
    text[0] = 0x07;
    EmitQuotedText(e.c, DCAT_IE, text.data(), 100, 2);
    const std::vector<std::string> t = e.Texts();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], "  \"." + std::string(47, 'x'));
    EXPECT_EQ(t[1], "\n");
    EXPECT_EQ(t[2], "   " + std::string(48, 'x'));
    EXPECT_EQ(t[4], "   xxxx\"");
    for (const Entry& entry : e.Entries())
        EXPECT_EQ(entry.code, 10);
}

// The end offset is exclusive. In the first mode both 07 and 90 become the character 81, while in
// the second only 07 is replaced, by a dot, and 90 passes through. 7F is kept in both.
TEST(Engine, QuotedRangeModes) {
    Engine e(DCAT_IE, {0x41, 0x07, 0x90, 0x7F});
    e.c.labelColumn = 2;
    e.c.valueOffset = 8;
    EmitQuotedRange(e.c, 18, 0, 4, 1, 0);
    EmitQuotedRange(e.c, 18, 0, 4, 0, 1);
    EmitQuotedRange(e.c, 18, 2, 2, 0, 0);  // empty: nothing
    EmitQuotedRange(e.c, 18, 3, 99, 0, 0); // clipped to the frame
    EXPECT_EQ(e.Texts(), (std::vector<std::string>{std::string(17, ' ') + "\"A\x81\x81\x7F\"", "\n",
                                                   std::string(18, ' ') + "\"A.\x90\x7F\"", "\n",
                                                   std::string(17, ' ') + "\"\x7F\"", "\n"}));
}

// 06 masked with FC and shifted right by 2 gives the value 1, which selects the second meaning.
// Raw columns, label, value and meaning each have a category, and only those in the mask appear.
TEST(Engine, FieldCategoriesDecideWhatIsShown) {
    // Differs from the next descriptor only in the value's category: 10 shows it with the raw
    // columns, 9 with the label.
    const tFieldDesc field = {0xFC, 2, {"%-2u   ", IDS_LBL_SAPI, kMeanings, nullptr, 1, 10, 9, 10, 9}};
    // Raw columns only (the value here is in the label's category).
    const tFieldDesc labelled = {0xFC, 2, {"%-2u   ", IDS_LBL_SAPI, kMeanings, nullptr, 1, 10, 9, 9, 9}};
    Engine raw(DCAT_L2_BITS, {0x06});
    DecodeField(raw.c, labelled, 0);
    EXPECT_EQ(raw.Joined(), "  000 06 000001--");
    // A value in the raw category goes with the raw columns.
    Engine rawValue(DCAT_L2_BITS, {0x06});
    DecodeField(rawValue.c, field, 0);
    EXPECT_EQ(rawValue.Joined(), "  000 06 000001-- 1    ");
    // Label and meaning, the value replaced by six blanks.
    Engine label(DCAT_L2, {0x06});
    DecodeField(label.c, field, 0);
    // The six blanks are the value's one-blank indent and the five characters its format would
    // have produced, so the meanings line up whether or not the value is shown.
    EXPECT_EQ(label.Joined(), "  SAPI     :       Packet mode Q.931 call control procedures\n");
    // Everything.
    Engine all(DCAT_L2 | DCAT_L2_BITS, {0x06});
    DecodeField(all.c, field, 0);
    EXPECT_EQ(all.Joined(),
              "  000 06 000001--  SAPI     : 1     Packet mode Q.931 call control procedures\n");
    // Parse only: the value, no output.
    Engine parse(DCAT_PARSE_ONLY, {0x06});
    DecodeField(parse.c, field, 0);
    // Parsing still sets the value, because later decoding steps may depend on it.
    EXPECT_EQ(parse.c.value, 1u);
    EXPECT_EQ(parse.c.size, 0u);
}

// The upper six bits of FC give 63 and the upper seven of E0 give 112, so the address is 63 * 128
// + 112 = 8176.
TEST(Engine, TwoOctetFieldAndNumbers) {
    // A 13-bit address across two octets.
    const tField2Desc address = {0xFC, 0xFE, 1, 2, {"%-5u", IDS_LBL_SAPI, nullptr, nullptr, 1, 10, 9, 9, 9}};
    Engine e(DCAT_L2 | DCAT_L2_BITS, {0xFC, 0xE0});
    EXPECT_EQ(DecodeField2(e.c, address, 0), 0);
    EXPECT_EQ(e.c.value, 8176u);
    // Decoding a field reads ahead but does not move the position; the caller has to advance past
    // both octets.
    EXPECT_EQ(e.c.cur, 0u);
    // The first octet's offset is shown only for a field that starts it whole.
    EXPECT_EQ(e.Joined(), "         111111--\n  001 E0 1110000-  SAPI     : 8176 \n");
    // The second octet is missing.
    Engine cut(DCAT_TEXT, {0xFC});
    // Return value 1 means that the frame ended too early, and the message for it is written as
    // well.
    EXPECT_EQ(DecodeField2(cut.c, address, 0), 1);
    EXPECT_EQ(cut.Joined(), "Unerwartetes Ende des Rahmens!\n");

    const tValDesc number = {"%u", IDS_LBL_SAPI, nullptr, nullptr, 1, 10, 9, 9, 9};
    // The same three octets read from both ends: 0x010203 with the high octet first, 0x030201 with
    // the low one first.
    Engine be(DCAT_L2, {0x01, 0x02, 0x03});
    DecodeNumber(be.c, number, 0, 3);
    EXPECT_EQ(be.c.value, 0x010203u);
    Engine le(DCAT_L2, {0x01, 0x02, 0x03});
    DecodeNumberLE(le.c, number, 0, 3);
    EXPECT_EQ(le.c.value, 0x030201u);
    // Five octets whose first is not zero: all ones, raw columns only.
    Engine big(DCAT_L2 | DCAT_L2_BITS, {0x01, 0x00, 0x00, 0x00, 0x05});
    DecodeNumber(big.c, number, 0, 5);
    EXPECT_EQ(big.c.value, 0xFFFFFFFFu);
    const std::string text = big.Joined();
    EXPECT_NE(text.find("  004 05 00000101"), std::string::npos) << text;
    // No label means that the all-ones marker is not shown as if it were a real number.
    EXPECT_EQ(text.find("SAPI"), std::string::npos) << text;
}

// Rendering reads the octet at c.cur and leaves the position alone, so two renderers can be tried
// on octet 1. Outside its printable range RenderChar shows the character 81. RenderControlChar
// names 07 as BEL, shows a dot for 1F and treats 80, which is no control code, like an ordinary
// character.
TEST(Engine, Characters) {
    const tValDesc d = {"", IDS_LBL_SAPI, nullptr, nullptr, 0, 10, 9, 9, 9};
    Engine e(DCAT_L2, {0x41, 0x07, 0x1F, 0x80});
    RenderChar(&e.c, &d);
    e.c.cur = 1;
    RenderChar(&e.c, &d);
    RenderControlChar(&e.c, &d);
    e.c.cur = 2;
    RenderControlChar(&e.c, &d);
    e.c.cur = 3;
    RenderControlChar(&e.c, &d);
    EXPECT_EQ(e.Texts(), (std::vector<std::string>{" 'A'", " '\x81'", " BEL", " .", " '\x81'"}));
}

// The highest values of a counter are reserved as markers. For 32 bits these reach down to
// FFFFFFFC, so FFFFFFFB is an ordinary number and has no tag.
TEST(Engine, SentinelsAndTags) {
    EXPECT_EQ(SentinelTag(kSentinel32, 0xFFFFFFFF), IDS_TAG_NR);
    EXPECT_EQ(SentinelTag(kSentinel32, 0xFFFFFFFC), IDS_TAG_OVER);
    EXPECT_EQ(SentinelTag(kSentinel32, 0xFFFFFFFB), 0u);
    EXPECT_EQ(SentinelTag(kSentinel16, 0xFFFE), IDS_TAG_NA);
    EXPECT_EQ(SentinelTag(kSentinelSigned16, 0x8002), IDS_TAG_NU);
    EXPECT_EQ(SentinelTag(kSentinelTopBit32, 0x80000000), IDS_TAG_NR);
    EXPECT_EQ(SentinelTag(kSentinelTopBit32, 0x7FFFFFFF), 0u);

    Engine e(DCAT_TEXT);
    // The tag replaces the last three characters, so "   12345" becomes "   12n/r" and the column
    // keeps its width. A text shorter than the tag is replaced completely, and a null tag leaves
    // the text as it is.
    std::strcpy(e.c.text, "   12345");
    EmitTextTagged(e.c, "n/r");
    std::strcpy(e.c.text, "1");
    EmitTextTagged(e.c, ">>>");
    std::strcpy(e.c.text, "17");
    EmitTextTagged(e.c, nullptr);
    EmitTextOr(e.c, false, "-");
    EXPECT_EQ(e.Texts(), (std::vector<std::string>{"   12n/r", ">>>", "17", "-"}));
    EXPECT_EQ(e.Entries()[0].code, 8);
}

// Advance returns 0 while the position stays inside the frame, and otherwise 1 with a message.
TEST(Engine, AdvanceStopsAtTheFrameEnd) {
    Engine e(DCAT_TEXT, {1, 2, 3});
    EXPECT_EQ(Advance(e.c, 0), 0);
    EXPECT_EQ(Advance(e.c, 2), 0);
    EXPECT_EQ(e.c.cur, 2u);
    // From position 2 this count would wrap around to 1 in 32 bits, so it has to be checked
    // without a plain sum. The position ends at the frame end.
    EXPECT_EQ(Advance(e.c, 0xFFFFFFFF), 1);
    EXPECT_EQ(e.c.cur, 3u);
    EXPECT_EQ(e.Joined(), "Unerwartetes Ende des Rahmens!\n");
    // Within an element.
    Engine ie(DCAT_TEXT, {1, 2, 3, 4});
    // Ends the element before the frame does. The second step lands exactly on ieEnd, where no
    // octet of the element is left, and that already counts as running over.
    ie.c.ls.ieEnd = 2;
    EXPECT_EQ(AdvanceInIe(ie.c, 1), 0);
    EXPECT_EQ(AdvanceInIe(ie.c, 1), 1);
    EXPECT_EQ(ie.Joined(),
              "Fehler: Inhalt des Informationselementes ist l\xE4nger als die angegebene L\xE4nge!\n");
}

// Once 512 bytes or fewer remain, the largest room an entry may need is no longer certain, so
// output stops. With a capacity of 600 this happens when at least 88 bytes are used.
TEST(Engine, OverflowAfterAWriteLeavingTooLittleRoom) {
    Engine e(DCAT_TEXT, {}, 600);
    int result = 0;
    int written = 0;
    while (result == 0) {
        result = EmitString(e.c, DCAT_TEXT, 0, 0, IDS_UNEXPECTED_END);
        ++written;
    }
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(e.c.overflow);
    EXPECT_EQ(e.param.overflow, 1u);
    EXPECT_EQ(e.param.size, e.c.size);
    EXPECT_LE(600 - e.c.size, 512u);
    // The write that reports the overflow is itself complete and counted, so the buffer still ends
    // with a whole entry.
    EXPECT_EQ(e.Entries().size(), static_cast<size_t>(written));
    // Nothing more is written.
    EXPECT_EQ(EmitString(e.c, DCAT_TEXT, 0, 0, IDS_UNEXPECTED_END), 4);
    // DCAT_L3 is not in the mask, yet the result is still 4: an overflow is reported before the
    // category matters.
    EXPECT_EQ(EndLine(e.c, DCAT_L3), 4);
    EXPECT_EQ(e.Entries().size(), static_cast<size_t>(written));
}

// Uses snprintf as the reference for each pair of format and value. 0x80000000 and 0xFFFFFFFF
// matter for "%d" and "%3d", which must show them as negative numbers.
TEST(Engine, FormattedValuesMatchPrintf) {
    const char* formats[] = {"%-3u  ", "%1u    ", "%-5u", "%03u",  "%02X", "%5u ",  "%u",  "%d",
                             "%-4u",   "%#x",     "%x",   "V%u%%", "%08X", "%-2u ", "%3d", "(%u)"};
    const DWORD values[] = {0, 7, 99, 255, 4660, 65535, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const char* format : formats) {
        for (DWORD value : values) {
            // A new engine for each pair, so that the joined text holds just this one value.
            Engine e(DCAT_TEXT);
            EmitFormatted(e.c, DCAT_TEXT, 0, 9, format, value);
            char expected[64];
            std::snprintf(expected, sizeof(expected), format, value);
            EXPECT_EQ(e.Joined(), expected) << format << " " << value;
        }
    }
}

namespace {

// A frame record prepared as the exports prepare it.
struct Prepared {
    // param.rec points into this buffer, so it has to live as long as the context, and the object
    // must not be copied.
    std::vector<BYTE> record;
    std::vector<BYTE> out = std::vector<BYTE>(1 << 16);
    tDecodeSettings settings = {0, 0, nullptr};
    tDecodeParam param = {};
    DecodeContext c;

    // Differs from Engine in that a complete record is built, with header and line byte, and
    // SetupContext derives the context from it.
    Prepared(const Bytes& octets, DWORD mask, DecodeMode mode) : record(Frame(octets).Build()) {
        param.rec = reinterpret_cast<const _STRACE*>(record.data());
        param.settings = &settings;
        param.mask = mask;
        param.size = static_cast<DWORD>(out.size());
        param.out = out.data();
        SetupContext(c, &param, mode);
    }
    // Borrows Output only to join the entries into lines; its other fields keep their defaults.
    std::string Text() const {
        Output o;
        o.entries = ParseEntries(out.data(), c.size);
        return o.Text();
    }
};

} // namespace

// The first octet 00 gives SAPI 0, and 81 shifted right by one gives TEI 64. Although the mask
// asks for bit columns, none appear, and the SAPI value is left blank as it is without them.
TEST(Engine, ShortLayer2OfAReassembledMessage) {
    Prepared p({0x00, 0x81, 0x00, 0x02, 0x08}, DCAT_L2 | DCAT_L2_BITS, kModeDecode);
    EXPECT_EQ(DecodeLayer2Short(p.c), 0);
    EXPECT_EQ(p.Text(), "--- Layer 2 Data Link ---\n  SAPI     :       Call control procedures\n"
                        "  TEI      : 64    Automatic\n\n");
    EXPECT_FALSE(p.c.Has(DCAT_L2_BITS)); // for the rest of the call
}

// The filter needs to know which elements a message holds, and in which codeset, without any text
// being produced. Single-octet elements and those with a length are kept in separate lists.
TEST(Engine, ElementsNotedForTheFilter) {
    // Sending complete, congestion level, a locking shift to codeset 6, an
    // element there, then more elements than are noted.
    Bytes octets = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05, 0xA1, 0xB2, 0x96, 0x7B, 0x01, 0x00};
    // With the 7B element this makes 61 elements that have a length, more than the list of 50
    // takes.
    for (int i = 0; i < 60; ++i) octets.insert(octets.end(), {0x1A, 0x00});
    Prepared p(octets, DCAT_PARSE_ONLY, kModeFilter);
    // Layer 3 starts from the position that layer 2 leaves, so it makes no sense to go on after a
    // failure here.
    ASSERT_EQ(DecodeLayer2(p.c), 0);
    ASSERT_EQ(DecodeLayer3(p.c), 0);
    const LayerState& ls = p.c.ls;
    ASSERT_EQ(ls.filterSingleCount, 3);
    EXPECT_EQ(ls.filterSingle[0].codeset, 0);
    // A1 is noted as 21, just without its top bit. B2 and 96 also lose the low four bits, which
    // carry their parameter, and become 30 and 10.
    EXPECT_EQ(ls.filterSingle[0].value, 0x21);
    EXPECT_EQ(ls.filterSingle[1].value, 0x30);
    EXPECT_EQ(ls.filterSingle[2].codeset, 0); // the shift is noted in the codeset it was met in
    EXPECT_EQ(ls.filterSingle[2].value, 0x10);
    EXPECT_EQ(ls.filterVariableCount, 50); // later ones are dropped
    // 96 is a locking shift to codeset 6, so it applies to all elements that follow and not just
    // to the next one.
    EXPECT_EQ(ls.filterVariable[0].codeset, 6);
    EXPECT_EQ(ls.filterVariable[0].value, 0x7B);
    EXPECT_EQ(ls.filterVariable[1].value, 0x1A);
    EXPECT_EQ(p.c.size, 0u);
    EXPECT_EQ(ls.rowIeCount, 0); // the row is noted only for the table
}
