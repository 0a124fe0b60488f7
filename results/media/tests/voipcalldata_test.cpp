// The VoIP call data page: configuration and result blocks of every call
// record type, their flags, codec lists and texts, the older records read
// from record byte 4 and converted once, and the CSV lines.
#include "media_host.h"

#include <cstring>
#include <string>

#include "errortexts.h"
#include "mediaresource.h"
#include "viewer_host.h"

namespace mediatest {
namespace voipcalldata_test {

using Lines = std::vector<std::u16string>;
using viewerhost::PutBigW;

// Copies only the characters, without a terminating zero, and does not grow the buffer, so b must
// already hold at + text.size() bytes. A shorter text ends at the zero bytes the block was created
// with; a text of full field length has no zero inside its field.
void PutText(Bytes& b, size_t at, const std::string& text) {
    std::memcpy(b.data() + at, text.data(), text.size());
}

// A configuration block with flags (a flagged one), direction, destination,
// [preferred header state,] caller and profile name.
Bytes ConfigBlock(bool headerState, BYTE flags, BYTE direction, const std::string& destination,
                  const std::string& caller, const std::string& profile, BYTE state = 0) {
    // The size adds up from flags and direction (2), destination (50), caller (50) and profile
    // name (15), which is 117. The header state byte at 52 makes it 118 and moves the caller from
    // 52 to 53 and the profile name from 102 to 103.
    Bytes b(headerState ? 118 : 117);
    b[0] = flags;
    b[1] = direction;
    PutText(b, 2, destination);
    const size_t callerAt = headerState ? 53 : 52;
    // A state given without headerState is dropped, because byte 52 is then the first character of
    // the caller.
    if (headerState) b[52] = state;
    PutText(b, callerAt, caller);
    PutText(b, callerAt + 50, profile);
    return b;
}

// A body: the bytes before the configuration, the configuration, the result.
Bytes CallBody(size_t lead, const Bytes& config, const Bytes& result) {
    // The lead bytes stay zero. The tests pass 1 or 2 depending on the record type, and a wrong
    // lead would shift both blocks.
    Bytes b(lead);
    b.insert(b.end(), config.begin(), config.end());
    b.insert(b.end(), result.begin(), result.end());
    return b;
}

// A result block of the newer kinds (flags first, hours little-endian).
Bytes ResultBlock(size_t size, BYTE flags, BYTE connected, WORD hours, BYTE minutes, BYTE seconds, BYTE codec,
                  const Bytes& codecs, size_t hangupAt, BYTE hangup, int dtmfAt = -1, BYTE dtmf = 0) {
    Bytes b(size);
    b[0] = flags;
    b[1] = connected;
    b[2] = seconds;
    b[3] = minutes;
    PutLittleW(b, 4, hours);
    b[6] = codec;
    // Has to run before the hang up and DTMF bytes are written, because a long list can reach
    // them. With size 23 and eight pairs the copy fills bytes 7 to 22, and the writes to 21 and 22
    // then replace the eighth pair. The list must fit in size - 7 bytes.
    std::copy(codecs.begin(), codecs.end(), b.begin() + 7);
    b[hangupAt] = hangup;
    if (dtmfAt >= 0) b[size_t(dtmfAt)] = dtmf;
    return b;
}

class CallData : public MediaPages {
protected:
    bool ShowCall(WORD type, int nth = 0) { return MediaPages::Show(u"VoIP call", type, nth) != nullptr; }
    Rows Config() { return GridTexts(Grid(IDC_VOIP_CALL_CONFIG)); }
    Rows Result() { return GridTexts(Grid(IDC_VOIP_CALL_RESULT)); }
    // The records' lines, in record order.
    Lines Records() { return RecordCsvLines(ExportCsv()); }
    Bytes OldRecord(WORD type, const Bytes& data) { return OldAt4Record(GetParam(), type, data); }
};

// Takes the text of cause 16 from the program's own table, so the expected rows follow its
// wording. It is built once, during static initialisation.
const std::u16string kHangup16 = [] {
    const CString t = CErrors().GetHangupCauseText(16);
    return std::u16string(t.GetString());
}();

TEST_P(CallData, NewestLayoutsAndTheirLines) {
    const std::string dest50(50, 'd'), profile15 = "ProfileNameFull";
    // The first byte is the count, the rest are codes. Code 0 gives "Unknown codec" without a
    // number, code 27 gives it with [0x1B]; row 1 has i = 0 and row 30 has i = 29. Count and codes
    // take bytes 7 to 37, right up to the hang up byte at 38.
    Bytes codes454 = {40};
    for (BYTE i = 0; i < 30; ++i)
        codes454.push_back(BYTE(i % 2 ? 27 : 0));
    // Count 3, then the codes 1, 26 and 200. The last has no name, so its row shows the value in
    // hex, 0xC8.
    Bytes codes388 = {3, 1, 26, 200};
    // In the configuration 0x11 selects direction (0x01) and header state (0x10), 0x0E
    // destination, caller and profile name. In the result 0x01 brings the connected and time rows
    // together, 0x02 the used codec and 0x04 the other party's list.
    ASSERT_NE(Open({{388, CallBody(1, ConfigBlock(true, 0x11, 4, "", "", "", 1),
                                   ResultBlock(32, 0x1F, 1, 300, 0, 5, 2, codes388, 30, 16, 31, 2))},
                    {454, CallBody(1, ConfigBlock(true, 0x0E, 0, dest50, "caller", profile15),
                                   ResultBlock(40, 0x04, 0, 0, 0, 0, 0, codes454, 38, 0, 39, 9))}}),
              nullptr);
    ASSERT_TRUE(ShowCall(388));
    EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"},
                              {u"Direction:", u"Call generator"},
                              {u"Preferred header state:", u"On"}}));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"Connected:", u"Yes"},
                              {u"Time:", u"300:00:05"},
                              {u"Used codec:", u"G.711 ALaw"},
                              {u"Other party codec 1:", u"G.711 µLaw"},
                              {u"Other party codec 2:", u"SILK"},
                              {u"Other party codec 3:", u"Unknown codec [0xC8]"},
                              {u"Hang up cause:", kHangup16},
                              {u"DTMF mode:", u"RFC 2833"}}));
    // A count past the room of 30 codes is clamped to it.
    ASSERT_TRUE(ShowCall(454));
    const std::u16string dest(dest50.begin(), dest50.end());
    EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"},
                              {u"Destination:", dest},
                              {u"Caller:", u"caller"},
                              {u"Profile name:", u"ProfileNameFull"}}));
    const Rows result = Result();
    // The header row and 30 codec rows. This has to be an ASSERT, since result[30] is read below.
    ASSERT_EQ(result.size(), 31u);
    EXPECT_EQ(result[1], (std::vector<std::u16string>{u"Other party codec 1:", u"Unknown codec"}));
    EXPECT_EQ(result[30], (std::vector<std::u16string>{u"Other party codec 30:", u"Unknown codec [0x1B]"}));
    // Configuration lines, then result lines, no line between.
    const Lines lines = Records();
    // Record 388 gives 2 + 8 lines and record 454 gives 3 + 30. The first codec line of 454 is
    // therefore at 10 + 3 = 13 and its last at 42.
    ASSERT_EQ(lines.size(), 10u + 33u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 10),
              (Lines{u";Direction:;Call generator;", u";Preferred header state:;On;", u";Connected:;Yes;",
                     u";Time:;300:00:05;", u";Used codec:;G.711 ALaw;", u";Other party codec 1:;G.711 µLaw;",
                     u";Other party codec 2:;SILK;", u";Other party codec 3:;Unknown codec [0xC8];",
                     u";Hang up cause:;" + kHangup16 + u";", u";DTMF mode:;RFC 2833;"}));
    EXPECT_EQ(lines[10], u";Destination:;" + dest + u";");
    EXPECT_EQ(lines[13], u";Other party codec 1:;Unknown codec;");
    EXPECT_EQ(lines[42], u";Other party codec 30:;Unknown codec [0x1B];");
}

TEST_P(CallData, FlaggedConfigurationsAndPairLists) {
    // Flags 0: "Nothing to display" in both blocks; 0x0C: caller and profile;
    // direction 4 has no text in the older block.
    Bytes pairsFull, pairsNone = {5, 0, 7, 1};
    // A pair is a code and an in-use byte. Eight pairs are built, but ResultBlock overwrites the
    // last one, so seven rows are expected. In pairsNone the first pair is unused and ends the
    // list, which hides code 7 behind it.
    for (BYTE i = 1; i <= 8; ++i)
        pairsFull.insert(pairsFull.end(), {i, 1});
    // Texts and values are filled in although both flag bytes are 0, so rows would appear if the
    // page ignored the flags.
    const Bytes nothing = CallBody(2, ConfigBlock(false, 0, 1, "x", "y", "z"),
                                   ResultBlock(23, 0, 1, 1, 1, 1, 1, {}, 21, 0, 22, 0));
    // 0x0D lacks the destination bit 0x02, so "dest" must not show, and 0x06 lacks 0x01, so
    // neither connected nor time does.
    const Bytes some = CallBody(2, ConfigBlock(false, 0x0D, 4, "dest", "me", "p"),
                                ResultBlock(23, 0x06, 1, 1, 5, 9, 3, pairsFull, 21, 0, 22, 0));
    // A set flag with an empty text still gives a row, with an empty value.
    const Bytes none = CallBody(2, ConfigBlock(false, 0x02, 0, "", "", ""),
                                ResultBlock(23, 0x05, 0, 1, 5, 9, 3, pairsNone, 21, 0, 22, 0));
    ASSERT_NE(Open({{127, nothing}, {127, some}, {127, none}}), nullptr);
    ASSERT_TRUE(ShowCall(127, 0));
    EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"}, {u"", u"Nothing to display"}}));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"", u"Nothing to display"}}));
    ASSERT_TRUE(ShowCall(127, 1));
    EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"},
                              {u"Direction:", u"!!! Unknown value !!!"},
                              {u"Caller:", u"me"},
                              {u"Profile name:", u"p"}}));
    Rows expected = {{u"Parameter", u"Value"}, {u"Used codec:", u"GSM"}};
    const char16_t* codecs[] = {u"G.711 µLaw", u"G.711 ALaw", u"GSM",  u"ILBC",
                                u"G.723.1",    u"G.728",      u"G.729"};
    for (int i = 1; i <= 7; ++i)
        expected.push_back(
            {u"Other party codec " + std::u16string(1, char16_t(u'0' + i)) + u":", codecs[i - 1]});
    EXPECT_EQ(Result(), expected);
    ASSERT_TRUE(ShowCall(127, 2));
    EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"}, {u"Destination:", u""}}));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"Connected:", u"No"}, {u"Time:", u"1:05:09"}}));
    const Lines lines = Records();
    // Two lines for the first record, one per block; 3 + 1 + 7 for the second; 1 + 2 for the
    // third.
    ASSERT_EQ(lines.size(), 2u + 11u + 3u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
              (Lines{u";Nothing to display;", u";Nothing to display;"}));
    EXPECT_EQ(lines[2], u";Direction:;!!! Unknown value !!!;");
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{u";Destination:;", u";Connected:;No;", u";Time:;1:05:09;"}));
}

// Types 79 and 109 keep their data at record byte 4 in either container,
// arrive flagged with big-endian hours, are converted once and export
// nothing.
TEST_P(CallData, OlderRecordsFromByteFour) {
    // This block has no flags byte: direction is at 0 and the texts at 1, 51 and 101, so its rows
    // show unconditionally.
    Bytes config0(116);
    config0[0] = 1;
    PutText(config0, 1, "0301");
    PutText(config0, 51, "0302");
    PutText(config0, 101, "prof");
    Bytes result79(21);
    result79[0] = 1;
    result79[1] = 7;
    result79[2] = 3;
    // 258 is 0x0102. One conversion yields 258, while none or two yield 0x0201 = 513, so the time
    // row tells all three cases apart.
    PutBigW(result79, 3, 258);
    result79[5] = 13;
    const Bytes pairs = {11, 1, 12, 1, 99, 0};
    std::copy(pairs.begin(), pairs.end(), result79.begin() + 6);
    result79[20] = 16;
    Bytes result109(22);
    result109[0] = 0x04;
    PutBigW(result109, 4, 258);
    const Bytes data79 = CallBody(1, config0, result79);
    const Bytes data109 = CallBody(2, ConfigBlock(false, 0x01, 2, "", "", ""), result109);
    // The zeroed 127 body has that type's 2 + 117 + 23 bytes and puts an exported type next to the
    // two older ones.
    ASSERT_NE(OpenProtocol(GetParam(), {OldRecord(kFlagged | 79, data79), OldRecord(kFlagged | 109, data109),
                                        viewerhost::Rec(GetParam(), 127, Bytes(142))}),
              nullptr);
    const Rows config = {{u"Parameter", u"Value"},
                         {u"Direction:", u"Incoming call"},
                         {u"Destination:", u"0301"},
                         {u"Caller:", u"0302"},
                         {u"Profile name:", u"prof"}};
    const Rows result = {{u"Parameter", u"Value"},
                         {u"Connected:", u"Yes"},
                         {u"Time:", u"258:03:07"},
                         {u"Used codec:", u"G.722"},
                         {u"Other party codec 1:", u"G.726"},
                         {u"Other party codec 2:", u"LPC10"},
                         {u"Hang up cause:", kHangup16}};
    // The second pass shows both records again after they were displayed once; another conversion
    // would turn 258 hours into 513.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(ShowCall(79));
        EXPECT_EQ(Config(), config);
        EXPECT_EQ(Result(), result);
        // Flags 0x04 mean nothing in this block: no row, and not "Nothing to display".
        ASSERT_TRUE(ShowCall(109));
        EXPECT_EQ(Config(), (Rows{{u"Parameter", u"Value"}, {u"Direction:", u"Outgoing PESQ call"}}));
        EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}}));
    }
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(csv.find(u"0301"), std::u16string::npos);
    EXPECT_EQ(csv.find(u"Outgoing PESQ"), std::u16string::npos);
    // Repeats the check after the export, which must leave the converted record as it is.
    ASSERT_TRUE(ShowCall(79));
    EXPECT_EQ(Result(), result);
}

// Runs the tests above with GetParam() 5 and then 6, the container version they hand to the open
// calls.
INSTANTIATE_TEST_SUITE_P(Versions, CallData, ::testing::Values(5, 6));

} // namespace voipcalldata_test
} // namespace mediatest
