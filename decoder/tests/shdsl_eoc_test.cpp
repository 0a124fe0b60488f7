// SHDSL EOC trace records and test trace records: decode text, table row,
// short and unknown records.
#include "tester_records_support.h"

using namespace dectest;

namespace {

// Line 7, format 0, status octet, addresses STU-R -> STU-C, message 139,
// three content octets, FCS and transceiver status.
const Bytes kWithFcs = {0x07, 0x00, 0x45, 0x21, 0x8B, 0x01, 0x02, 0x03, 0xAA, 0xBB, 0x1F};

} // namespace

// The 11 bytes of kWithFcs split into five of header, three of trailer (two FCS octets and the
// transceiver status) and 11 - 5 - 3 = 3 content octets. The status octet 0x45 has the 0x20 bit
// clear, so the trailer is expected; the records below that set 0x20 carry none.
TEST(ShdslEoc, MessageWithFcsAndTransceiverStatus) {
    const Output out = DecodeGuarded(Rec(STRACE_SHDSL_EOC, kWithFcs), Text());
    EXPECT_EQ(out.result, 0u);
    // The status octet 0x45 yields channel 5 from its low bits, and the address octet 0x21 yields
    // source 2 (STU-R) and destination 1 (STU-C). The list is compared as a whole, so an added,
    // lost or reordered line fails the test.
    const std::vector<std::string> expected = {
        "--- ZODOV System ---",
        "--- SHDSL EOC ZODOV ---",
        "  Receive status (C161):       C161 Buffer overflow",
        "  Channel number       : 5    ",
        "--- SHDSL EOC Nachricht ---",
        "  Source address       :       STU-R",
        "  Destination address  :       STU-C",
        "  Message ID           :       Status/SNR",
        "  Message content      : (as below)",
        "                         01 02 03 ",
        "  FCS octet 1          : 0xAA    ",
        "  FCS octet 2          : 0xBB    ",
        "",
        "--- SHDSL EOC Socrates ---",
        "  Control Sequence Rcv :       Fail",
        "  Receive Data         :       Overflow",
        "  FCS Check Result     :       Ok",
        "  Receive Message      :       Aborted",
        "  Addr. Identification :       Programmed device source address",
    };
    EXPECT_EQ(out.Lines(), expected);
    const Row row = FillRowGuarded(Rec(STRACE_SHDSL_EOC, kWithFcs));
    EXPECT_EQ(row.Text(kColDescription), "SHDSL EOC: : Status/SNR");
    EXPECT_EQ(row.At(kColDescription)->kind, TROW_NET_USER);

    DecodeOptions hex;
    hex.mask = DCAT_TEXT | DCAT_HEX;
    // The hex line begins with the format byte 0x00; the line number 0x07 in front of it is not
    // part of the expected text.
    EXPECT_TRUE(
        DecodeGuarded(Rec(STRACE_SHDSL_EOC, kWithFcs), hex).HasLine("  00 45 21 8B 01 02 03 AA BB 1F "));
}

TEST(ShdslEoc, MessageIdsAndAddresses) {
    // The high four bits of the address octet are the source and the low four the destination:
    // 0x3A is source 3, Regenerator 1, and destination 10, Regenerator 8. IDs 13 and 255 have no
    // name of their own and must give "Reserved", not an error.
    const struct {
        BYTE id;
        BYTE addresses;
        const char* message;
        const char* source;
        const char* destination;
    } cases[] = {
        {1, 0x12, "Discovery Probe", "STU-C", "STU-R"},
        {70, 0x3A, "Reserved for Line management Request", "Regenerator 1", "Regenerator 8"},
        {115, 0xF0, "Proprietary Message", "Broadcast message, to all stations", "Adjacent device"},
        {132, 0xB4, "Reserved for Application Interface Configuration", "Reserved", "Regenerator 2"},
        {200, 0x00, "Segment management Response", "Adjacent device", "Adjacent device"},
        {245, 0x00, "Proprietary message Response", "Adjacent device", "Adjacent device"},
        {13, 0x00, "Reserved", "Adjacent device", "Adjacent device"},
        {255, 0x00, "Reserved", "Adjacent device", "Adjacent device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // With 0x20 set there is no trailer, so these five bytes are a complete message with no
        // content.
        const Record rec = Rec(STRACE_SHDSL_EOC, {0, 0, 0x20, c.addresses, c.id});
        const Output out = DecodeGuarded(rec, Text());
        EXPECT_EQ(After(out, "Message ID           :"), c.message);
        EXPECT_EQ(After(out, "Source address       :"), c.source);
        EXPECT_EQ(After(out, "Destination address  :"), c.destination);
        const Row row = FillRowGuarded(rec);
        EXPECT_EQ(row.Text(kColDescription), std::string("SHDSL EOC: : ") + c.message);
        // The row kind follows the status octet, not the addresses: these records with 0x20 set
        // expect TROW_USER_NET whatever their source, while kWithFcs with the bit clear expects
        // TROW_NET_USER.
        EXPECT_EQ(row.At(kColDescription)->kind, TROW_USER_NET);
    }
}

// The return value and the text report different things here: a message that is too short still
// returns 0 and is reported by a line of text, while an unknown format returns 1.
TEST(ShdslEoc, ShortEmptyAndUnknownRecords) {
    // Without FCS and with no content.
    const Output empty = DecodeGuarded(Rec(STRACE_SHDSL_EOC, {0, 0, 0x20, 0x12, 1}), Text());
    EXPECT_EQ(empty.result, 0u);
    EXPECT_TRUE(empty.HasLine("  Message content      : (leer)"));
    EXPECT_TRUE(LinesWith(empty, "--- SHDSL EOC Socrates").empty());

    // With FCS the same record lacks three octets: reported, decoded so far.
    const Output shortFcs = DecodeGuarded(Rec(STRACE_SHDSL_EOC, {0, 0, 0x00, 0x12, 1, 9, 9}), Text());
    // Seven bytes leave two after the header, one fewer than the trailer needs. The header lines
    // are still printed, and the "zu kurz" line takes the place of the content.
    EXPECT_EQ(shortFcs.result, 0u);
    EXPECT_EQ(After(shortFcs, "Message ID           :"), "Discovery Probe");
    EXPECT_TRUE(shortFcs.HasLine("  SHDSL EOC Nachricht zu kurz!"));
    EXPECT_TRUE(LinesWith(shortFcs, "Message content").empty());

    // Format 1 ends the decoding before the EOC heading, so the system heading and the error line
    // are the entire output.
    const Output format1 = DecodeGuarded(Rec(STRACE_SHDSL_EOC, {0, 1, 0x20, 0x12, 1}), Text());
    EXPECT_EQ(format1.result, 1u);
    EXPECT_EQ(format1.Lines(), (std::vector<std::string>{"--- ZODOV System ---",
                                                         "Unbekanntes Format des SHDSL EOC Trace Signals!"}));

    // Cut inside the header: no message ID, so the row cannot name one.
    const Record noId = Rec(STRACE_SHDSL_EOC, {0, 0, 0x20, 0x12});
    const Output cut = DecodeGuarded(noId, Text());
    EXPECT_TRUE(cut.HasLine("  SHDSL EOC Nachricht zu kurz!"));
    EXPECT_EQ(FillRowGuarded(noId).Text(kColDescription), "SHDSL EOC: : unknown");
    // A record that ends after the format byte gives "coding unknown", whereas the four-byte
    // record above, which reaches the addresses, gives "unknown".
    EXPECT_EQ(FillRowGuarded(Rec(STRACE_SHDSL_EOC, {0, 0})).Text(kColDescription),
              "SHDSL EOC: : coding unknown");

    // Every cut stays inside the record. The content length follows from
    // the record's length, so from 8 bytes on a cut is a shorter message.
    for (size_t n = 0; n <= kWithFcs.size(); ++n) {
        SCOPED_TRACE(n);
        // Only the decode result comes back from this helper. The table row and the filter run as
        // well, but what they are tested for is that they do not touch the unmapped page behind
        // the record.
        const Output out = AllExportsGuarded(Cut(Rec(STRACE_SHDSL_EOC, kWithFcs), n));
        EXPECT_EQ(out.overflow, 0u);
        const bool reported =
            out.Contains("SHDSL EOC Nachricht zu kurz!") || out.Contains("Unerwartetes Ende");
        // Cuts to fewer than three bytes end before the status octet; for them only the overflow
        // count is checked, not whether a message appears.
        if (n >= 3) {
            EXPECT_EQ(reported, n < 8) << out.Text();
        }
        // The trailer is taken from the end of whatever is left, so FCS octet 2 is the last byte
        // but one. Cut to 8 bytes the record ends in 01 02 03 and the octet is 0x02; at the full
        // 11 bytes it is 0xBB.
        static const char* const kFcs2[4] = {"0x02", "0x03", "0xAA", "0xBB"};
        if (n >= 8) {
            EXPECT_EQ(After(out, "FCS octet 2          :"), kFcs2[n - 8]);
        }
    }
}

namespace {

// Builds an 18-byte record: instance 2 at byte 1, the trace type at byte 6 (0 is IPTV), the info
// type at byte 8, then seconds, minutes and hours at bytes 10 to 12, jitter 12 at byte 14 and the
// error rate in tenths at byte 16, so 15 prints as 1.5.
Bytes IptvTrace(BYTE version, BYTE info) {
    return {version, 2, 0, 0, 0, 0, 0, 0, info, 1, 5, 4, 2, 0, 12, 0, 15, 0};
}

} // namespace

TEST(TestTrace, IptvResultStartAndStop) {
    const Output result = DecodeGuarded(Rec(STRACE_TEST_TRACE, IptvTrace(1, 1)), Text());
    EXPECT_EQ(result.result, 0u);
    const std::vector<std::string> expected = {
        "--- ZODOV System ---",
        "--- Test Trace Signal ---",
        "  Test Trace Type          :       IPTV Test",
        "  Structure version      :      V1",
        "",
        "  IPTV Instance         : 2    ",
        "  Info Type              :       IPTV Result Info",
        "  Status               :       Ok",
        "  Time                 : 02:04:05 (hh:mm:ss)",
        "",
        "  Durchschnittswerte der letzten Sekunde!",
        "",
        "  PCR jitter      [ms] : 12    ",
        "  Continuity error [%] : 1.5",
    };
    EXPECT_EQ(result.Lines(), expected);

    // Info type 0 carries limits instead of measured averages: the same values are printed under
    // another heading and without a status.
    const Output start = DecodeGuarded(Rec(STRACE_TEST_TRACE, IptvTrace(1, 0)), Text());
    EXPECT_TRUE(start.HasLine("  Grenzwerte!"));
    EXPECT_TRUE(LinesWith(start, "Status").empty());
    EXPECT_EQ(After(start, "PCR jitter      [ms] :"), "12");

    // A stop record ends with its info type; the value bytes that IptvTrace still appends must not
    // be printed.
    const Output stop = DecodeGuarded(Rec(STRACE_TEST_TRACE, IptvTrace(1, 2)), Text());
    EXPECT_EQ(stop.Lines().back(), "  Info Type              :       IPTV Stop Info");
}

// Unlike a short EOC message, an unknown version, an unknown type and a truncated record each
// return 1 here.
TEST(TestTrace, UnknownVersionTypeAndShortRecords) {
    const Output version2 = DecodeGuarded(Rec(STRACE_TEST_TRACE, IptvTrace(2, 1)), Text());
    EXPECT_EQ(version2.result, 1u);
    EXPECT_EQ(version2.Lines(), (std::vector<std::string>{"--- ZODOV System ---", "--- Test Trace Signal ---",
                                                          "  Test Trace Type          :       IPTV Test",
                                                          "  Structure version      :      V2", ""}));

    Bytes other = IptvTrace(1, 1);
    // Byte 6 is the trace type, and 0 is the one these tests decode as IPTV.
    other[6] = 1;
    const Output type1 = DecodeGuarded(Rec(STRACE_TEST_TRACE, other), Text());
    EXPECT_EQ(type1.result, 1u);
    EXPECT_EQ(After(type1, "Test Trace Type          :"), "unknown");
    EXPECT_TRUE(type1.HasLine("Unknown type of Test Trace signal!"));

    const Bytes full = IptvTrace(1, 1);
    // The loop stops at 17 of the 18 bytes, so each pass sees an incomplete result record and must
    // report it.
    for (size_t n = 2; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        const Output out = AllExportsGuarded(Cut(Rec(STRACE_TEST_TRACE, full), n));
        EXPECT_EQ(out.result, 1u);
        EXPECT_TRUE(out.HasLine("Unerwartetes Ende des Rahmens!")) << out.Text();
    }
}
