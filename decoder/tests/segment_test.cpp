// Reassembly of segmented messages through IsdnDchSegMsg: the neighbouring
// records come from a small trace through the record callback.
#include "decoder_harness.h"

#include <algorithm>

using namespace dectest;

namespace {

struct Trace {
    std::vector<std::vector<BYTE>> records;
    std::vector<DWORD> fetched; // record numbers asked for

    void Add(Record r, DWORD msAfterStart) {
        // 14.07.2023 09:05:07.250 plus the offset (below a minute).
        const DWORD ms = 7250 + msAfterStart;
        // time1 keeps the seconds in the low 6 bits and the milliseconds from bit 6 up. An offset
        // of 5000 gives 12250 ms, stored as 12 | (250 << 6). Nothing is carried into the minute,
        // hence the limit on the offset.
        r.time1 = (ms / 1000) | ((ms % 1000) << 6);
        // The record number equals the index in `records`, so FetchFromTrace can use it directly.
        r.nr = static_cast<DWORD>(records.size());
        records.push_back(r.Build());
    }
};

int FetchFromTrace(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    Trace* t = reinterpret_cast<Trace*>(user);
    EXPECT_EQ(size, 2069u);
    t->fetched.push_back(number);
    // Returning 0 means there is no such record. The number is unsigned, so a search that steps
    // below record 0 wraps to a huge number and ends here too.
    if (number >= t->records.size() || t->records[number].size() > size) return 0;
    std::memcpy(buffer, t->records[number].data(), t->records[number].size());
    return 1;
}

// A SEGMENT message of call reference `cr` on TEI `tei` that carries
// `payload` of a message of type `type`.
Record Segment(bool first, BYTE remaining, const Bytes& payload, BYTE cr = 0x05, BYTE type = 0x05,
               BYTE tei = 64) {
    // The second octet is the TEI with the extension bit: 64 gives 0x81, 65 gives 0x83. 0x60 is
    // the SEGMENT type; its element 00 02 holds the first-segment flag 0x80 combined with the
    // number of segments still to come, then the type of the message that was cut up. A first
    // segment with two to come has 0x82.
    Bytes octets = {0x00,
                    static_cast<BYTE>((tei << 1) | 1),
                    0x00,
                    0x02,
                    0x08,
                    0x01,
                    cr,
                    0x60,
                    0x00,
                    0x02,
                    static_cast<BYTE>((first ? 0x80 : 0) | remaining),
                    type};
    octets.insert(octets.end(), payload.begin(), payload.end());
    return Frame(octets);
}

const Bytes kBearer = {0x04, 0x03, 0x80, 0x90, 0xA3};
const Bytes kChannel = {0x18, 0x01, 0x89};
const Bytes kCalled = {0x70, 0x04, 0x81, 0x31, 0x32, 0x33};

// Address, call reference and type equal Segment's defaults, so the segments, once joined, must
// decode to the same layer-3 text as this frame.
Record WholeSetup() {
    Bytes octets = {0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x05};
    for (const Bytes* b : {&kBearer, &kChannel, &kCalled})
        octets.insert(octets.end(), b->begin(), b->end());
    return Frame(octets);
}

struct Result {
    DWORD result = 0;
    DWORD overflow = 0;
    Output out;
};

// p.size goes in as the capacity and comes back as the octets used, so just that part is parsed.
// mask and rec are checked after the call because the caller must find them as it set them.
Result Reassemble(Trace& t, DWORD index, DWORD mask, DWORD capacity = 1 << 16) {
    std::vector<BYTE> buffer(capacity);
    tDecodeSettings settings = {0, 0, nullptr};
    tDecodeParam p = {};
    p.rec = reinterpret_cast<const _STRACE*>(t.records[index].data());
    p.settings = &settings;
    p.mask = mask;
    p.user = reinterpret_cast<UINT_PTR>(&t);
    p.fetch = FetchFromTrace;
    p.size = capacity;
    p.out = buffer.data();
    Result r;
    r.result = Lib().IsdnDchSegMsg(&p);
    r.overflow = p.overflow;
    EXPECT_EQ(p.mask, mask);
    EXPECT_EQ(p.rec, reinterpret_cast<const _STRACE*>(t.records[index].data()));
    EXPECT_LE(p.size, capacity);
    r.out.entries = ParseEntries(buffer.data(), p.size);
    return r;
}

// The text from the layer-3 title on.
std::string Layer3Text(const Output& out) {
    // What stands before the title differs between a reassembled and a whole message, so it is cut
    // off. Without the title the result is empty, which is why the first test checks its expected
    // text before comparing.
    const std::string text = out.Text();
    const size_t at = text.find("--- Schicht-3 (L3) ---");
    return at == std::string::npos ? std::string() : text.substr(at);
}

const DWORD kText = DCAT_TEXT | DCAT_L3 | DCAT_IE;

// Three segments at records 1, 2 and 4; record 3 is a segment of the same
// call on another TEI, record 0 a frame without layer 3.
Trace ThreeSegments(DWORD gap = 100) {
    Trace t;
    t.Add(Frame({0x00, 0x81, 0x01, 0x01}), 0);
    t.Add(Segment(true, 2, kBearer), 0);
    t.Add(Segment(false, 1, kChannel), gap);
    t.Add(Segment(false, 0, kChannel, 0x05, 0x05, 65), gap + 50);
    t.Add(Segment(false, 0, kCalled), 2 * gap);
    return t;
}

} // namespace

TEST(Segment, ThreeSegmentsJoinFromAnyOfThem) {
    DecodeOptions whole;
    whole.mask = kText;
    const std::string expected = Layer3Text(Decode(WholeSetup(), whole));
    ASSERT_NE(expected.find("Called party number"), std::string::npos);
    for (DWORD index : {1u, 2u, 4u}) {
        SCOPED_TRACE(index);
        Trace t = ThreeSegments();
        const Result r = Reassemble(t, index, kText);
        EXPECT_EQ(r.result, 0u) << r.out.Text();
        EXPECT_EQ(r.out.Lines()[1], "--- Segmented message (reassembled) ---");
        EXPECT_EQ(Layer3Text(r.out), expected) << r.out.Text();
        // The search goes no further than the message's ends.
        ASSERT_FALSE(t.fetched.empty());
        // From the first segment the search goes forward, so its lowest request is 2; from the
        // last it goes back, so its highest is 3. Record 0 must not be asked for.
        EXPECT_EQ(*std::min_element(t.fetched.begin(), t.fetched.end()), index == 1 ? 2u : 1u);
        EXPECT_EQ(*std::max_element(t.fetched.begin(), t.fetched.end()), index == 4 ? 3u : 4u);
    }
    // A timeout is more than 4 seconds between two segments.
    Trace slow = ThreeSegments(4000);
    EXPECT_EQ(Reassemble(slow, 2, kText).result, 0u);
}

TEST(Segment, HeaderListsTheSegmentsAndHexShowsTheJoinedLayer3) {
    Trace t = ThreeSegments();
    const Result r = Reassemble(t, 2, kText | DCAT_HEADER | DCAT_HEX);
    ASSERT_EQ(r.result, 0u) << r.out.Text();
    const Output& out = r.out;
    // The length 18 is 4 octets up to the message type plus elements of 5, 3 and 6 octets. The
    // dump puts 16 on a line, which leaves 32 33 for the second. The fourth octet is the original
    // type 05, not the 60 of SEGMENT.
    for (const char* line :
         {"  1.Segment message:", "  2.Segment message:", "  3.Segment message:",
          "  Length of reassembled message (only L3): 18  ", "--- HEX L3 data of reassembled message ---",
          "  08 01 05 05 04 03 80 90 A3 18 01 89 70 04 81 31 ", "  32 33 "})
        EXPECT_TRUE(out.HasLine(line)) << line << "\n" << out.Text();
    EXPECT_FALSE(out.Contains("4.Segment")) << out.Text();
    // Records 2, 3 and 5 (numbers count from 1); not the other TEI's 4.
    EXPECT_TRUE(out.Contains("    Nr.   : 2 ")) << out.Text();
    EXPECT_TRUE(out.Contains("    Nr.   : 3 ")) << out.Text();
    EXPECT_TRUE(out.Contains("    Nr.   : 5 ")) << out.Text();
    EXPECT_FALSE(out.Contains("Nr.   : 4 ")) << out.Text();
}

TEST(Segment, SegmentsOfTwoCallsInterleaved) {
    // Call 5 sends SETUP in three segments, call 6 CONNECT in two; their
    // segments alternate on the same link.
    Trace t;
    t.Add(Segment(true, 2, kBearer, 0x05), 0);
    // The display element 28 03 is cut after its first character 41, and 42 43 follow in the next
    // segment. "ABC" can appear only if the payloads are joined before the elements are parsed.
    t.Add(Segment(true, 1, {0x28, 0x03, 0x41}, 0x06, 0x07), 10);
    t.Add(Segment(false, 1, kChannel, 0x05), 20);
    t.Add(Segment(false, 0, {0x42, 0x43, 0x18, 0x01, 0x8A}, 0x06, 0x07), 30);
    t.Add(Segment(false, 0, kCalled, 0x05), 40);

    DecodeOptions whole;
    whole.mask = kText;
    const std::string setup = Layer3Text(Decode(WholeSetup(), whole));
    for (DWORD index : {0u, 2u, 4u}) {
        const Result r = Reassemble(t, index, kText);
        EXPECT_EQ(r.result, 0u) << r.out.Text();
        EXPECT_EQ(Layer3Text(r.out), setup) << r.out.Text();
    }
    for (DWORD index : {1u, 3u}) {
        const Result r = Reassemble(t, index, kText);
        EXPECT_EQ(r.result, 0u) << r.out.Text();
        EXPECT_TRUE(r.out.HasLine("  Message  :       CONNECT")) << r.out.Text();
        EXPECT_TRUE(r.out.HasLine("                                 \"ABC\"")) << r.out.Text();
        EXPECT_TRUE(r.out.Contains("B2 channel")) << r.out.Text();
        EXPECT_FALSE(r.out.Contains("Bearer capability")) << r.out.Text();
    }
}

TEST(Segment, EightSegmentsAreTheMost) {
    Trace t;
    // The remaining counts run from 7 down to 0. One letter per segment makes the number of
    // displays equal to the number of segments joined, and starting at index 3 demands a search
    // both ways.
    for (BYTE i = 0; i < 8; ++i)
        t.Add(Segment(i == 0, static_cast<BYTE>(7 - i), {0x28, 0x01, static_cast<BYTE>('A' + i)}), i * 10);
    const Result r = Reassemble(t, 3, kText | DCAT_HEADER);
    EXPECT_EQ(r.result, 0u) << r.out.Text();
    EXPECT_EQ(r.out.Count("Display information"), 8) << r.out.Text();
    EXPECT_TRUE(r.out.HasLine("  8.Segment message:")) << r.out.Text();
}

TEST(Segment, FailuresAreReportedAndOnlyTextFollows) {
    const std::string kNotAll = "Error: Not all of the related segmented messages recorded!";
    const std::string kTimeout = "Error: Timeout T314 (4 sec)!";
    const std::string kTooMany = "Error: Number of remaining segments exceeds prescribed value of 8!";
    const std::string kUnexpected = "Error: Unexpected layer 3 message, segmentation failure!";
    const std::string kTooLong = "Error: Reassembled segmented message too long!";
    // Two payloads of 1100 octets fit a record each, but joined they exceed the 2069 octets of
    // one.
    const Bytes big(1100, 0x41);

    // The value 3000 is stored low byte first as B8 0B and is more than the 2069 octets the record
    // has; the search has to end at such a record.
    std::vector<BYTE> damaged(2069, 0);
    damaged[16] = STRACE_DCH_TN;
    damaged[18] = 3000 & 0xFF;
    damaged[19] = 3000 >> 8;

    const struct {
        const char* name;
        std::vector<Record> records;
        std::vector<DWORD> ms;
        DWORD index;
        std::string error;
        bool damagedFirst = false;
    } cases[] = {
        {"first segment missing",
         {Segment(false, 1, kChannel), Segment(false, 0, kCalled)},
         {0, 10},
         1,
         kNotAll},
        {"last segment missing",
         {Segment(true, 2, kBearer), Segment(false, 1, kChannel)},
         {0, 10},
         0,
         kNotAll},
        {"damaged record before", {Segment(false, 0, kCalled)}, {0}, 1, kNotAll, true},
        {"earlier segment too old",
         {Segment(true, 1, kBearer), Segment(false, 0, kCalled)},
         {0, 5000},
         1,
         kTimeout},
        {"later segment too late",
         {Segment(true, 1, kBearer), Segment(false, 0, kCalled)},
         {0, 4001},
         0,
         kTimeout},
        {"another segmented type",
         {Segment(true, 1, kBearer), Segment(false, 0, kCalled, 0x05, 0x07)},
         {0, 10},
         0,
         kUnexpected},
        {"a segment left out",
         {Segment(true, 2, kBearer), Segment(false, 0, kCalled)},
         {0, 10},
         0,
         kUnexpected},
        {"a second first segment",
         {Segment(true, 1, kBearer), Segment(true, 0, kCalled)},
         {0, 10},
         0,
         kUnexpected},
        {"seven remaining, not the first", {Segment(false, 7, kBearer)}, {0}, 0, kTooMany},
        {"eight remaining", {Segment(true, 8, kBearer)}, {0}, 0, kTooMany},
        {"a neighbour with nine remaining",
         {Segment(false, 9, kBearer), Segment(false, 0, kCalled)},
         {0, 10},
         1,
         kTooMany},
        {"longer than a record", {Segment(true, 1, big), Segment(false, 0, big)}, {0, 10}, 0, kTooLong},
        {"not a message",
         {Frame({0x00, 0x81, 0x01, 0x01})},
         {0},
         0,
         "Error: Can't decode related segmented message!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;
        // Pushed without Add, this record takes index 0, so the segment after it gets number 1,
        // the index where that case starts.
        if (c.damagedFirst) t.records.push_back(damaged);
        for (size_t i = 0; i < c.records.size(); ++i)
            t.Add(c.records[i], c.ms[i]);
        const Result r = Reassemble(t, c.index, kAll());
        EXPECT_EQ(r.result, 1u);
        // Comparing the full list shows that even with the kAll() mask nothing follows the error
        // line.
        EXPECT_EQ(r.out.Lines(),
                  (std::vector<std::string>{"--- ISDN-D-Kanal ---", "--- Segmented message (reassembled) ---",
                                            c.error}));
    }
}

TEST(Segment, OutputFullIsPassedOn) {
    Trace t = ThreeSegments();
    const Result small = Reassemble(t, 2, kAll(), 1200);
    EXPECT_EQ(small.result, 4u);
    EXPECT_EQ(small.overflow, 1u);
    // The same trace and index must succeed with a larger buffer, so a caller can repeat the call
    // with more room after a full one.
    const Result grown = Reassemble(t, 2, kAll(), 1 << 16);
    EXPECT_EQ(grown.result, 0u);
    EXPECT_EQ(grown.overflow, 0u);
    EXPECT_TRUE(grown.out.Contains("Called party number"));
}
