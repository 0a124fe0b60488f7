// The decode pane's RTF stream: exact bytes, the same text for any
// destination size, record bytes that look like RTF read back unchanged,
// and real decodings through the decoder library.
#include "decode_fixture.h"
#include "decodedisplay.h"
#include "childfrm.h"
#include "decodertf.h"
#include "decodetext.h"

#include <gtest/gtest.h>

using namespace decode_fixture;

namespace decode_rtf_test {
namespace {

// Both are built with an explicit size, so the comparisons below cover exactly the bytes the
// writer declares: 323 for the header and 9 for the trailer, as the call counts in the tests show.
const std::string kHeader(CDecodeRtfWriter::kHeader, CDecodeRtfWriter::kHeaderSize);
const std::string kTrailer(CDecodeRtfWriter::kTrailer, CDecodeRtfWriter::kTrailerSize);

// Drains a writer through a destination of size bytes and joins the pieces. If calls is given,
// each return value is appended in order, the closing 0 included, so three entries mean two calls
// that carried bytes.
std::string StreamAll(const std::vector<BYTE>& entries, LONG size, std::vector<LONG>* calls = nullptr) {
    CDecodeRtfWriter w;
    w.Reset(entries.data(), DWORD(entries.size()));
    std::string out;
    std::vector<BYTE> buf(static_cast<size_t>(size));
    // The bound ends the loop even for a writer that never returns 0.
    for (int guard = 0; guard < 1000000; ++guard) {
        const LONG n = w.Read(buf.data(), size);
        EXPECT_LE(n, size);
        if (calls) calls->push_back(n);
        if (n == 0) break;
        out.append(reinterpret_cast<const char*>(buf.data()), size_t(n));
    }
    // A 0 that comes too early ends the loop just as the real end does, so the writer itself is
    // asked whether it is through.
    EXPECT_TRUE(w.Finished());
    return out;
}

TEST(DecodeRtf, SmallDecodingGivesExactBytes) {
    const auto entries = Entries({{1, "--- ISDN-D-Kanal ---"},
                                  {1, "\n"},
                                  {3, "Nr.   :"},
                                  {4, " 12"},
                                  {4, " x"},
                                  {4, "\n"},
                                  {5, "001"},
                                  {13, " 02"},
                                  {13, "\n"}});
    std::vector<LONG> calls;
    const std::string rtf = StreamAll(entries, 4096, &calls);
    // Within a call a colour is named only where it changes: types 1 and 3 share \cf0, 4 takes
    // \cf1, 5 takes \cf3 and 13 takes \cf2. The blank after a control word is its delimiter and no
    // text, hence the two blanks before 12: the second one belongs to the entry " 12".
    EXPECT_EQ(rtf, kHeader +
                       "\\cf0 --- ISDN-D-Kanal ---\\line Nr.   :\\cf1  12 x\\line "
                       "\\cf3 001\\cf2  02\\line " +
                       kTrailer);
    // The header has a call of its own; the rest fits the next.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], 323);
    EXPECT_EQ(rtf, DecodeEntriesToRtf(entries.data(), DWORD(entries.size())));
}

TEST(DecodeRtf, EmptyDecodingGivesHeaderAndEnd) {
    std::vector<LONG> calls;
    EXPECT_EQ(StreamAll({}, 4096, &calls), kHeader + kTrailer);
    EXPECT_EQ(calls, (std::vector<LONG>{323, 9, 0}));
    RichEdit re;
    StreamDecodeRtf(re.Handle(), nullptr, 0);
    // Header and trailer alone leave a blank and a line end in the control, so an empty decoding
    // does not read back as an empty text.
    EXPECT_EQ(re.Text(), " \r\n");
}

TEST(DecodeRtf, EveryCallStartsWithItsColour) {
    // Entries of one colour split over calls of 20 bytes: each call that
    // carries text names its colour again.
    const auto entries = Entries({{4, "abcdefghij"}, {4, "klmnopqrst"}, {4, "uvwxyz0123"}});
    // "\cf1 " and ten letters take 15 bytes. The next ten would make 25, more than the 20 there
    // are, so they wait for the next call, which has to name the colour again.
    const std::string rtf = StreamAll(entries, 20);
    EXPECT_EQ(rtf, kHeader + "\\cf1 abcdefghij\\cf1 klmnopqrst\\cf1 uvwxyz0123" + kTrailer);
}

// Texts that a record can carry and that RTF would read as markup.
TEST(DecodeRtf, NastyTextsReadBackUnchanged) {
    std::string everyByte;
    // The counter is an int because a BYTE would wrap from 255 to 0 and never reach 256. Byte 0 is
    // left out.
    for (int c = 1; c < 256; ++c)
        everyByte += char(c);
    const std::vector<std::string> texts = {
        "}",         "{",          "\\",          "}{\\",       "\\par ",
        "\\line",    "{\\rtf1 x}", "\\'41\\u66?", "a\\\\b{c}d", "{\\*\\x hidden}",
        "\\cf1 red", "\r",         "two\r\nrows", everyByte,
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.size() < 40 ? t : std::string("every byte"));
        // The text stands between two harmless ones of other colours. A brace that got through as
        // markup could close the group early or open a new one, and then "after" would be missing
        // or changed.
        const auto entries = Entries({{3, "before"}, {4, t}, {4, "\n"}, {5, "after"}, {5, "\n"}});
        const std::string expected = DecodeEntriesToText(entries.data(), DWORD(entries.size()));
        // Checks the reference text itself, so that the comparison below cannot pass on two empty
        // strings.
        EXPECT_EQ(expected.substr(0, 6), "before");
        RichEdit re;
        ASSERT_TRUE(re.Handle());
        LimitedStream s;
        s.Into(re.Handle(), entries);
        EXPECT_EQ(re.Text(), expected);
        EXPECT_NE(re.Text().find("after"), std::string::npos);
    }
}

TEST(DecodeRtf, TinyDestinationsSplitUnitsAndNeverGiveAnEmptyCall) {
    // The brace ends the escape \xff, as it is no hex digit, so the first entry holds four bytes:
    // 01, FF, { and }.
    const auto entries = Entries({{7, "\x01\xff{}"}, {7, "\n"}, {0, "x"}});
    const std::string whole = DecodeEntriesToRtf(entries.data(), DWORD(entries.size()));
    // "\line " is 6 bytes long: a destination of 6 just holds it, while the smaller ones must get
    // it in pieces over several calls.
    for (LONG size : {1, 2, 3, 5, 6}) {
        SCOPED_TRACE(size);
        std::vector<LONG> calls;
        const std::string rtf = StreamAll(entries, size, &calls);
        ASSERT_FALSE(calls.empty());
        // The last entry is the closing 0 and is left out. An earlier 0 would tell a rich edit
        // control that the stream is over, and the rest of the decoding would be lost.
        for (size_t i = 0; i + 1 < calls.size(); ++i)
            EXPECT_GT(calls[i], 0) << "call " << i;
        RichEdit re;
        LimitedStream s;
        s.limit = size;
        s.Into(re.Handle(), entries);
        EXPECT_EQ(s.emptyCallsBeforeEnd, 0);
        EXPECT_EQ(re.Text(), DecodeEntriesToText(entries.data(), DWORD(entries.size())));
    }
    // Bytes are compared for a large destination only. Small ones can repeat the colour at the
    // start of a call, so their streams may differ although the text in the control is the same.
    EXPECT_EQ(StreamAll(entries, 4096), whole);
}

TEST(DecodeRtf, DecodingsLongerThanTheDefaultTextLimitShowWhole) {
    std::vector<Entry> list;
    for (int i = 0; i < 3000; ++i) {
        list.push_back({4, "  line " + std::to_string(i) + " of a long decoding"});
        list.push_back({4, "\n"});
    }
    const auto entries = Entries(list);
    // A control as the dialogs create it, with the default limit.
    HWND re = CreateWindowExW(0, RICHEDIT_CLASSW, u"", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    // Nothing in this test raises the control's limit, so the whole text can arrive only if
    // StreamDecodeRtf sees to that itself.
    ASSERT_TRUE(StreamDecodeRtf(re, entries.data(), DWORD(entries.size())));
    const std::string expected = DecodeEntriesToText(entries.data(), DWORD(entries.size()));
    // Keeps the test meaningful: the line texts alone come to 3000 * 26 characters and 10890
    // digits, 88890 in all, well past 65536.
    ASSERT_GT(expected.size(), 65536u);
    EXPECT_EQ(GetWindowTextLengthW(re), int(expected.size()));
    DestroyWindow(re);
}

// Empty on purpose: TEST_F names the suite after the class, so these tests get their own name and
// still share the set-up of DecoderTest.
class DecodeRtfRecords : public DecoderTest {};

TEST_F(DecodeRtfRecords, SameTextForDestinationSizes7And64And4096) {
    const auto rec = SetupWithDisplay("Hello \x7f\xe9 world");
    const auto entries = Decode(rec, 0x10041C | DCAT_L2 | DCAT_L3 | DCAT_IE | DCAT_IE_HEX);
    // A short decoding would fit a few calls and hardly test the splitting, so a minimum size is
    // required first.
    ASSERT_GT(entries.size(), 500u);
    const std::string expected = DecodeEntriesToText(entries.data(), DWORD(entries.size()));
    for (LONG size : {7, 64, 4096}) {
        SCOPED_TRACE(size);
        RichEdit re;
        LimitedStream s;
        s.limit = size;
        s.Into(re.Handle(), entries);
        EXPECT_EQ(s.emptyCallsBeforeEnd, 0);
        EXPECT_EQ(re.Text(), expected);
    }
}

TEST_F(DecodeRtfRecords, DisplayElementWithBracesKeepsEveryLaterLine) {
    // "abc" and the brace text are both three characters long, so no length in the record can make
    // the two decodings differ, and line counts and endings can be compared directly.
    const auto plain = Decode(SetupWithDisplay("abc"), 0x6020C);
    const auto nasty = Decode(SetupWithDisplay("}{\\"), 0x6020C);
    RichEdit re;
    ASSERT_TRUE(StreamDecodeRtf(re.Handle(), nasty.data(), DWORD(nasty.size())));
    const std::string text = re.Text();
    EXPECT_NE(text.find("}{\\"), std::string::npos);
    EXPECT_EQ(text, DecodeEntriesToText(nasty.data(), DWORD(nasty.size())));
    // The lines after the display element are all there: the same count as
    // with a harmless display text, the called number among them.
    auto lines = [](const std::string& s) {
        size_t n = 0;
        // The search goes on 2 characters after a hit, which is past the whole "\r\n".
        for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2))
            ++n;
        return n;
    };
    const std::string plainText = DecodeEntriesToText(plain.data(), DWORD(plain.size()));
    EXPECT_EQ(lines(text), lines(plainText));
    EXPECT_NE(text.find("123"), std::string::npos);
    // Both texts need at least 40 characters here; with fewer, the unsigned subtraction would wrap
    // and substr would throw.
    EXPECT_EQ(text.substr(text.size() - 40), plainText.substr(plainText.size() - 40));
}

} // namespace
} // namespace decode_rtf_test

namespace decode_rtf_test {
namespace {

// A record source over records held in memory.
class MemorySource : public CDecodeRecordSource {
public:
    std::vector<std::vector<BYTE>> records;
    _STraceDevice device = Device();
    int reads = 0;
    DWORD RecordCount() override { return DWORD(records.size()); }
    // Refuses a number past the end and a record larger than the buffer. Nothing is copied in
    // either case, so a record is never cut short.
    BOOL ReadRecord(DWORD n, void* buffer, DWORD size) override {
        ++reads;
        if (n >= records.size() || records[n].size() > size) return FALSE;
        memcpy(buffer, records[n].data(), records[n].size());
        return TRUE;
    }
    // Knows a single device and gives null for others. The pointer leads into this object and is
    // good only while the source lives.
    const _STraceDevice* FindDevice(DEVICE_ID id) override {
        return IsSameDevice(id, device.dwDevId) ? &device : nullptr;
    }
    CString Title() override { return u"memory"; }
};

// A SEGMENT message (first of two segments of a SETUP) in an I frame.
std::vector<BYTE> SegmentRecord(DWORD nr) {
    return Record(STRACE_DCH_TN,
                  {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x05, 0x60, 0x00, 0x02, 0x81, 0x05, 0x04, 0x03,
                   0x80, 0x90, 0xA3},
                  0x01000100, nr);
}

class DecodeSteps : public DecoderTest {};

TEST_F(DecodeSteps, SegmentsAreDecodedAgainReassembledOnlyWhenAsked) {
    MemorySource source;
    source.records = {SegmentRecord(0), SegmentRecord(1)};
    DecodeDisplayRequest req;
    req.source = &source.device;
    req.record = AsRecord(source.records[0]);
    req.mask = 0x6020C;
    req.records = &source;
    int passes = 0;
    // From the table with the segmented option on: decoded twice.
    req.reassemble = TRUE;
    EXPECT_EQ(DecodeForDisplay(m_decoder, req, m_buffer, &passes), 0);
    EXPECT_EQ(passes, 2);
    // With a device entry the caller gave (manual input), or the option off: once.
    req.reassemble = FALSE;
    EXPECT_EQ(DecodeForDisplay(m_decoder, req, m_buffer, &passes), 0);
    // The count is that of the latest call and is not added up: the same variable held 2 before
    // and is 1 now.
    EXPECT_EQ(passes, 1);
    // A frame that is no segment is decoded once whatever the option.
    const auto setup = SetupWithDisplay("x");
    req.record = AsRecord(setup);
    req.reassemble = TRUE;
    EXPECT_EQ(DecodeForDisplay(m_decoder, req, m_buffer, &passes), 0);
    EXPECT_EQ(passes, 1);
}

TEST_F(DecodeSteps, ARecordOfAnUnknownDeviceIsNotShown) {
    MemorySource source;
    source.records = {SetupWithDisplay("known"), SetupWithDisplay("stranger", 0x02000300)};
    DecodeTextOptions options;
    options.mask = 0x6020C;
    // A BYTE array has no alignment of its own, but its bytes are read as a record with DWORD
    // fields.
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    EXPECT_EQ(DecodeSourceRecord(m_decoder, source, options, 0, raw, m_buffer), SourceDecode::Decoded);
    EXPECT_EQ(DecodeSourceRecord(m_decoder, source, options, 1, raw, m_buffer), SourceDecode::NotShown);
    // The source holds the records 0 and 1, so ReadRecord refuses number 2. That is a different
    // result from record 1, which can be read but whose device FindDevice does not know.
    EXPECT_EQ(DecodeSourceRecord(m_decoder, source, options, 2, raw, m_buffer), SourceDecode::Unreadable);
}

TEST_F(DecodeSteps, TheDirectionTableSwapsTheRecordsDirection) {
    TraceDirEntry table[3];
    table[0].dwDeviceId = 0x02000300;
    table[1].dwDeviceId = 0x01FF0100; // byte 2 is no part of the device
    table[1].dwFlags = 1;
    // 0x01FF0100 and 0x01000100 differ in byte 2 only, so the second entry matches and its flag 1
    // comes back. In 0x05000100 the top byte differs, which does count, and the result is 0.
    EXPECT_EQ(DirectionFlagsFor(table, 3, 0x01000100, true), 1u);
    EXPECT_EQ(DirectionFlagsFor(table, 3, 0x05000100, true), 0u);
    MemorySource source;
    source.records = {SetupWithDisplay("x")};
    DecodeTextOptions options;
    options.mask = 0x6020C;
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    ASSERT_EQ(DecodeSourceRecord(m_decoder, source, options, 0, raw, m_buffer), SourceDecode::Decoded);
    // Kept as a string of its own, because the second decoding goes into the same m_buffer.
    const std::string plain = DecodeEntriesToText(m_buffer.m_pData, m_buffer.m_dwUsed);
    options.directions = table;
    options.directionCount = 3;
    ASSERT_EQ(DecodeSourceRecord(m_decoder, source, options, 0, raw, m_buffer), SourceDecode::Decoded);
    const std::string swapped = DecodeEntriesToText(m_buffer.m_pData, m_buffer.m_dwUsed);
    EXPECT_NE(plain, swapped);
    EXPECT_NE(plain.find("User -> Net"), std::string::npos);
    EXPECT_NE(swapped.find("Net -> User"), std::string::npos);
}

} // namespace
} // namespace decode_rtf_test
