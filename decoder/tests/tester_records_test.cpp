// The tester's own records: info text, start-trace information of every
// structure version, BERT, layer-1 status and remote-control signals.
#include "tester_records_support.h"

#include <cstring>

using namespace dectest;

namespace {

// Copies the characters without their terminating NUL and checks no bounds, so the record must
// already hold at least `at` plus the text's length in bytes. A shorter text ends at the zeros the
// record was filled with; a text that fills its field has no terminator at all.
void PutText(Bytes& d, size_t at, const char* text) {
    std::memcpy(&d[at], text, std::strlen(text));
}

// A version-1 start-trace record of a device-7 tester with firmware 2.65.7:
// the older access lists apply.
Bytes TraceInfoV1() {
    // A version-1 record has 61 bytes. Starting from zeros leaves every byte not set below as 0,
    // so each text field ends in a NUL and the expected lines depend on the values written here.
    Bytes d(61, 0);
    Put16(d, 0, 1);
    Put32(d, 2, 42);
    d[6] = 3;
    d[7] = 12;
    Put32(d, 8, 0x80000006); // bits 1, 2 and 31: options 0, 1 and 30
    // The words at 12, 14 and 18 hold 2, 65 and 7 and come out as "V2.657": the last number
    // follows the second without a dot.
    Put16(d, 12, 2);
    Put16(d, 14, 65);
    Put16(d, 18, 7);
    Put16(d, 20, 0x44);
    PutText(d, 24, "12.03.07");
    d[33] = 7;
    d[37] = 8; // access mode
    d[38] = 3; // access type
    PutText(d, 39, "Monday session");
    d[56] = 0;
    // The three bytes after this one are the slots printed as "1,16,31", and the 3 equals their
    // number. Change the count and the list together.
    d[57] = 3;
    d[58] = 1;
    d[59] = 16;
    d[60] = 31;
    return d;
}

// A version-3 record of a device-16 tester (the 78-name option list).
Bytes TraceInfoV3(unsigned device) {
    // Version 3 places its fields differently from version 1 from byte 8 on, for example the
    // device at 29 instead of 33, so the offsets of the two builders cannot be exchanged.
    Bytes d(76, 0);
    Put16(d, 0, 3);
    Put32(d, 2, 123456);
    d[6] = 11; // loader major 11: not shown
    d[7] = 1;
    // The build range 100 to 200 is printed behind the version: with the words 4, 2 and 17 that
    // follow, the line reads "V4.02.17 [100-200]". The middle number is padded to two digits.
    Put16(d, 8, 100);
    Put16(d, 10, 200);
    Put16(d, 12, 4);
    Put16(d, 14, 2);
    Put16(d, 16, 17);
    Put16(d, 18, 0x99);
    // Nine characters from byte 20 end at byte 28, directly before the device word at 29. A longer
    // text would run into the device number, which is written afterwards.
    PutText(d, 20, "2024-01-0");
    Put16(d, 29, device);
    d[31] = 0x30;                        // access mode STU-C EFM
    d[32] = 0x0D;                        // access type VDSL
    PutText(d, 33, "ABCDEFGHIJKLMNOPQ"); // 17 bytes: the whole field, no NUL
    Put16(d, 50, 0x8003);                // names 0 and 1, more words follow
    Put16(d, 58, 0x8001);                // word 4: name 63, more words follow
    Put16(d, 60, 0x0001);                // word 5: name 78
    return d;
}

} // namespace

TEST(TesterRecords, InfoTextIsBoundedByTheRecordAndKeepsItsLines) {
    const struct {
        const char* name;
        Bytes data;
        // Expected decode lines between the section title and the closing empty line. The text
        // ends at its first NUL or, without one, at the end of the record, so "xy" after the NUL
        // in the first case must not appear.
        std::vector<std::string> lines;
        // Expected table cell. Unlike the decoded lines it keeps the line break inside the text,
        // so "one\r\ntwo" stays one string here while the decode output has two lines.
        std::string cell;
    } cases[] = {
        {"terminated", {'H', 'i', 0, 'x', 'y'}, {"Hi"}, "Hi"},
        {"unterminated", {'a', 'b', 'c'}, {"abc"}, "abc"},
        {"two lines", {'o', 'n', 'e', '\r', '\n', 't', 'w', 'o', 0}, {"one", "two"}, "one\r\ntwo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Record rec = Rec(STRACE_INFO_TEXT, c.data);
        const Output out = DecodeGuarded(rec, Text());
        EXPECT_EQ(out.result, 0u);
        std::vector<std::string> expected = {"--- ZODOV System ---", "--- ZODOV-Trace-Informationstext ---"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        // The output ends with a line end, which Lines() returns as a last, empty line.
        expected.push_back("");
        EXPECT_EQ(out.Lines(), expected);
        for (const Entry& e : out.entries)
            if (e.text != "\n") {
                // Text and line ends must arrive as separate entries. A text entry that still
                // carried a CR or LF from the record would break the line structure even if the
                // joined output looked right.
                EXPECT_EQ(e.text.find_first_of("\r\n"), std::string::npos);
            }
        EXPECT_EQ(FillRowGuarded(rec).Text(kColDescription), c.cell);
    }
}

TEST(TesterRecords, StartTraceInfoVersion1) {
    const Output out = DecodeGuarded(Rec(STRACE_TRACE_INFO, TraceInfoV1()), Text());
    EXPECT_EQ(out.result, 0u);
    const std::vector<std::string> expected = {
        "--- ZODOV System ---",
        "--- Start Trace Info ---",
        "  Structure version   :       V1",
        "",
        "  Serial number       :        00042",
        "",
        "  FW version          :       V2.657",
        "  FW date             :       12.03.07",
        "  HW device           :       Flex 200",
        "  FW country type     :       Germany",
        "  FW Loader version   :       V3.12",
        "  FW option           :       - BRI TE",
        "        - BRI NT",
        "        - CCBS",
        "",
        "  Access type         :       PRI",
        "  Access mode         :       PRI monitor",
        "  Session text        :       Monday session",
        "  Time slot(s)        :       1,16,31",
    };
    // The whole output is compared, so the order of the lines, the blank lines and the column
    // spacing are part of the expectation. The three set option bits appear as BRI TE, BRI NT and
    // CCBS, the first of them on the label line.
    EXPECT_EQ(out.Lines(), expected);
}

TEST(TesterRecords, StartTraceInfoVersion3) {
    const Output xdsl = DecodeGuarded(Rec(STRACE_TRACE_INFO, TraceInfoV3(16)), Text());
    EXPECT_EQ(xdsl.result, 0u);
    // The number 123456 in the record is expected as "unknown", while the 42 of the version-1
    // record is printed with leading zeros as 00042.
    EXPECT_EQ(After(xdsl, "Serial number       :"), "unknown");
    EXPECT_EQ(After(xdsl, "FW version          :"), "V4.02.17 [100-200]");
    EXPECT_EQ(After(xdsl, "FW Loader version   :"), "-");
    EXPECT_EQ(After(xdsl, "HW device           :"), "xDSL 2 Plus");
    // The country word 0x99 has no name. The record is still decoded with result 0, so an unnamed
    // value does not make the record faulty.
    EXPECT_EQ(After(xdsl, "FW country type     :"), "unknown");
    // Version 3 always takes the newer lists.
    EXPECT_EQ(After(xdsl, "Access type         :"), "VDSL");
    EXPECT_EQ(After(xdsl, "Access mode         :"), "STU-C EFM");
    // The session text field ends where the option words begin.
    EXPECT_EQ(After(xdsl, "Session text        :"), "ABCDEFGHIJKLMNOPQ");
    // Names 0, 1 and 63 of the 78-name list; name 78 lies past its end.
    // The first name stands on the label line, each further one on its own.
    EXPECT_EQ(After(xdsl, "FW option           :"), "- ADSL");
    EXPECT_TRUE(xdsl.HasLine("        - ADSL2+"));
    EXPECT_TRUE(xdsl.HasLine("        - BERT"));
    // Three names give a count of two, because the name on the label line is not counted. A third
    // counted line would mean that name 78 was looked up past the end of the 78-name list.
    EXPECT_EQ(LinesWith(xdsl, "- ").size(), 2u);
    // The table row shows the session text behind a fixed prefix. The 17 characters have no NUL,
    // so the cell too has to stop at the field's length and not run on into the option words.
    EXPECT_EQ(FillRowGuarded(Rec(STRACE_TRACE_INFO, TraceInfoV3(16))).Text(kColDescription),
              "Session start: ABCDEFGHIJKLMNOPQ");

    // Device 7 takes the 112-name list, which has a name 78.
    const Output isdn = DecodeGuarded(Rec(STRACE_TRACE_INFO, TraceInfoV3(7)), Text());
    // The same option words now give four names, the first on the label line and three counted
    // here. The device number alone is changed, so the differing names show that it selects the
    // list.
    EXPECT_EQ(LinesWith(isdn, "- ").size(), 3u);
    EXPECT_TRUE(isdn.HasLine("        - SHDSL 4-wire"));
    EXPECT_TRUE(isdn.HasLine("        - RFC 2544"));
    EXPECT_EQ(After(isdn, "HW device           :"), "Flex 200");
    // Device 13 has no model.
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_TRACE_INFO, TraceInfoV3(13)), Text()), "HW device           :"),
              "unknown");
}

TEST(TesterRecords, StartTraceInfoOptionsOfVersions0And2) {
    // Version 2: word 0 = 3 names two options; its bit 15 is clear, so the
    // next word is not read. Device 20 takes the 83-name list.
    Bytes v2(71, 0);
    Put16(v2, 0, 2);
    // In version 2 the device number is at byte 33 and the option words begin at byte 61. The
    // record's other bytes stay zero, which makes the firmware version 0.0.
    v2[33] = 20;
    Put16(v2, 61, 0x0003);
    // A word full of set bits behind the last valid one. If the reading went on in spite of the
    // clear bit 15, many more names would appear and the count of one further line below would
    // fail.
    Put16(v2, 63, 0xFFFF);
    const Output out2 = DecodeGuarded(Rec(STRACE_TRACE_INFO, v2), Text());
    EXPECT_EQ(After(out2, "FW option           :"), "- BRI TE");
    EXPECT_TRUE(out2.HasLine("        - BRI NT"));
    EXPECT_EQ(LinesWith(out2, "- ").size(), 1u);
    // Device 20 with firmware 0.0: the newer lists.
    EXPECT_EQ(After(out2, "Access type         :"), "BRI");
    // Access type and mode are both zero bytes here, and zero has a name in each of the newer
    // lists: "BRI" and "no mode". Zero is therefore a value of its own and not a missing entry.
    EXPECT_EQ(After(out2, "Access mode         :"), "no mode");

    // Version 0: bit 0 of the option word hides the options; selector 28
    // chooses the 78-name list.
    Bytes v0(56, 0);
    // Bits 0 and 1 are both set, so a name is selected but must stay hidden. Bit 1 stands for name
    // 0, as in version 1, where bits 1, 2 and 31 select names 0, 1 and 30.
    Put32(v0, 8, 0x00000003);
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_TRACE_INFO, v0), Text()), "FW option           :"), "none");
    Put32(v0, 8, 0x00000002);
    // The word at 16 is the selector. With 28 in it, name 0 reads "ADSL", the same first name that
    // a version-3 record of device 16 gives.
    Put16(v0, 16, 28);
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_TRACE_INFO, v0), Text()), "FW option           :"), "- ADSL");
    // No bits at all also gives "none", so that word covers both a hidden list and an empty one.
    // The selector is still 28 from the step before.
    Put32(v0, 8, 0);
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_TRACE_INFO, v0), Text()), "FW option           :"), "none");
}

TEST(TesterRecords, StartTraceInfoRefusesWrongVersionsAndLengths) {
    const struct {
        const char* name;
        // Each case breaks one thing. Version 4 comes with the 76 bytes that version 3 accepts, so
        // its length cannot be the cause; the other three have a known version and a length that
        // does not belong to it. The 56 bytes refused for version 1 are the size of a version-0
        // record, and the 71 refused for version 3 are the size of version 2.
        unsigned version;
        size_t length;
        const char* error;
    } cases[] = {
        {"version 4", 4, 76, "Unknown version of start trace info signal!"},
        {"version 0, 57 bytes", 0, 57, "Invalid length of start trace info signal!"},
        {"version 1, 56 bytes", 1, 56, "Invalid length of start trace info signal!"},
        {"version 3, 71 bytes", 3, 71, "Invalid length of start trace info signal!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes d(c.length, 0);
        Put16(d, 0, c.version);
        const Output out = DecodeGuarded(Rec(STRACE_TRACE_INFO, d), Text());
        EXPECT_EQ(out.result, 1u);
        // The error follows the system title directly. The title "Start Trace Info" is missing, so
        // version and length are judged before the section is opened.
        EXPECT_EQ(out.Lines(), (std::vector<std::string>{"--- ZODOV System ---", c.error}));
    }
}

namespace {

// Builds a 51-byte version-2 record. `info` selects start, result or stop information (0, 1, 2),
// and `kind` the channel: 0 for the B channel, 1 for the D channel, 3 for an unframed one. Both
// decide which lines are printed, while the other bytes stay the same in every call.
Bytes Bert(BYTE info, BYTE kind) {
    Bytes d(51, 0);
    d[1] = 2;
    d[2] = info;
    d[3] = 3;
    d[12] = kind;
    // The mask is printed from its highest byte down: 0x7F gives 01111111 for slots 31 to 24 and
    // 0xFE gives 11111110 for slots 7 to 0. Only slots 31 and 0 are clear, so a reversed byte or
    // bit order within the rows would show in the test.
    Put32(d, 13, 0x7FFFFFFE);
    // The delayed time is stored with the seconds first: 5, then 4 minutes, then the hours as a
    // word of 2, printed as 02:04:05.
    d[17] = 5;
    d[18] = 4;
    Put16(d, 19, 2);
    d[21] = 3;
    d[22] = 0x12;
    d[23] = 1;
    // The counters are four bytes each. Those at 39 and 43 stay zero, and the E-bit and code error
    // counts are expected as 0; the others have different values, so that two exchanged counters
    // would be noticed.
    Put32(d, 27, 5);       // bit errors
    Put32(d, 31, 1000000); // bits
    Put32(d, 35, 6);       // CRC errors
    Put32(d, 47, 9);       // frame errors
    return d;
}

} // namespace

TEST(TesterRecords, BertResultInBChannel) {
    const Output out = DecodeGuarded(Rec(STRACE_BERT, Bert(1, 0)), Text());
    EXPECT_EQ(out.result, 0u);
    const std::vector<std::string> expected = {
        "--- ZODOV System ---",
        "--- BERT Signal ---",
        "    Structure version     : V2",
        "",
        "    Info Type             :       BERT Result Info",
        "    BERT Instance       : 3    ",
        "    Channel kind        :       BERT in B channel",
        "    Time Slot mask      : 01111111 (TS 31 ... TS 24)",
        "                          11111111 (TS 23 ... TS 16)",
        "                          11111111 (TS 15 ... TS 8 )",
        "                          11111110 (TS 7  ... TS 0 )",
        "",
        "    Delayed time        : 02:04:05 (hh:mm:ss)",
        "    Status              :       Synchron",
        "    Signal              :       X+! (LOS  = 0)",
        "    CRC4 detect         :       -   (LMFA = 1)",
        "    FAS                 :       +   (LFA  = 0)",
        "    A bit               :       +   (RRA  = 0)",
        "    AIS                 :       +   (AIS  = 0)",
        "    Bit counter [kBit/s]: 1000000",
        "    Bit error      [1/s]: 5",
        "    CRC error      [1/s]: 6",
        "    E-Bit error    [1/s]: 0",
        "    Code error     [1/s]: 0",
        "    Frame error    [1/s]: 9",
    };
    EXPECT_EQ(out.Lines(), expected);
}

TEST(TesterRecords, BertKindsChannelsAndFaults) {
    // Stop information of an unframed channel: two counters only.
    const Output stop = DecodeGuarded(Rec(STRACE_BERT, Bert(2, 3)), Text());
    // Stop information labels the counters differently from result information: the units are
    // [kBit] or none, not rates per second, so the labels of the two kinds must not be merged.
    EXPECT_EQ(After(stop, "Bit counter   [kBit]:"), "1000000");
    EXPECT_EQ(After(stop, "Bit error           :"), "5");
    EXPECT_TRUE(LinesWith(stop, "CRC error").empty());
    EXPECT_TRUE(LinesWith(stop, "Signal").empty());
    // The mask takes four rows, but the label stands on the first one alone, hence the count of
    // one.
    EXPECT_EQ(LinesWith(stop, "Time Slot mask").size(), 1u);

    // Start information in the D channel: no mask and no counters.
    const Output start = DecodeGuarded(Rec(STRACE_BERT, Bert(0, 1)), Text());
    EXPECT_EQ(After(start, "Info Type             :"), "BERT Start Info");
    EXPECT_TRUE(LinesWith(start, "Time Slot mask").empty());
    EXPECT_TRUE(LinesWith(start, "Bit counter").empty());

    // Each faulty record differs from a good one in a single point: this one keeps the 51 bytes
    // and changes the version byte, the other keeps version 2 and loses its last byte. That ties
    // each error text to its own cause.
    Bytes version1 = Bert(1, 0);
    version1[1] = 1;
    Bytes short50 = Bert(1, 0);
    short50.pop_back();
    const struct {
        Bytes data;
        const char* error;
    } faults[] = {{version1, "Unknown version of BERT signal!"}, {short50, "Invalid length of BERT signal!"}};
    for (const auto& f : faults) {
        const Output out = DecodeGuarded(Rec(STRACE_BERT, f.data), Text());
        EXPECT_EQ(out.result, 1u);
        EXPECT_EQ(out.Lines(), (std::vector<std::string>{"--- ZODOV System ---", f.error}));
    }
}

namespace {

// Builds a 37-byte layer-1 information record. Byte 1 holds the access type and byte 3 the info
// type, as in the short records of the next test. The divisor is a parameter so that a test can
// pass zero.
Bytes L1Information(unsigned crcDivisor) {
    Bytes d(37, 0);
    d[1] = 4;
    d[2] = 1;
    d[3] = 1;
    d[4] = 0x11;
    d[5] = 1;
    d[10] = 1;
    d[11] = 2;
    d[12] = 5;
    d[13] = 0x0A;
    Put32(d, 14, 100);
    Put16(d, 18, crcDivisor);
    Put32(d, 24, 2048);
    Put16(d, 28, 1);
    Put32(d, 30, 9);
    // Here the time is stored with the hours first, 1, 2, 3 for 01:02:03, the reverse of the BERT
    // record.
    d[34] = 1;
    d[35] = 2;
    d[36] = 3;
    return d;
}

} // namespace

TEST(TesterRecords, Layer1StatusInformation) {
    const Output out = DecodeGuarded(Rec(STRACE_L1_STATUS, L1Information(50)), Text());
    EXPECT_EQ(out.result, 0u);
    EXPECT_EQ(After(out, "Access type           :"), "primary rate");
    EXPECT_EQ(After(out, "L1 info type          :"), "Layer 1 information");
    EXPECT_EQ(After(out, "Delayed time        :"), "01:02:03 (hh:mm:ss)");
    EXPECT_EQ(After(out, "Code                :"), "HDB3");
    EXPECT_EQ(After(out, "Signal              :"), "X-  (LOS  = 1)");
    EXPECT_EQ(After(out, "E bit status        :"), "-   (E   != 11b)");
    EXPECT_EQ(After(out, "E   bits            :"), "10b");
    EXPECT_EQ(After(out, "Sa5 bits            :"), "0101b");
    EXPECT_EQ(After(out, "Sa6 bits            :"), "1010b");
    EXPECT_EQ(After(out, "CRC error counter   :"), "100");
    // 100 errors with the divisor 50 give 100 / (50 * 1000) = 0.002. The code error line below
    // equals 2048 / 2048000 = 0.001.
    EXPECT_EQ(After(out, "CRC error relative  :"), "2.0000E-003"); // the MSVC rules' three exponent digits
    EXPECT_EQ(After(out, "Code error relative :"), "1.0000E-003");
    EXPECT_EQ(After(out, "Frame error counter :"), "9");
    // A line end closes the section.
    EXPECT_EQ(out.Lines().back(), "");
    EXPECT_EQ(out.Lines()[out.Lines().size() - 2], "    Frame error counter : 9");

    // A divisor of zero must print a dash; the relative value cannot be calculated then.
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_L1_STATUS, L1Information(0)), Text()), "CRC error relative  :"),
              "-");
}

TEST(TesterRecords, Layer1StatusBitsAndFaults) {
    const struct {
        const char* name;
        Bytes data;
        // Result 1 goes with content that is not understood, here a basic rate record or info type
        // 7. The line named by `label` is still printed in those cases, before the error.
        DWORD result;
        const char* label;
        const char* text;
    } cases[] = {
        {"AIS", {0, 4, 0, 6, 1}, 0, "AIS bit             :", "AIS bit set (error)"},
        {"LOS ok", {0, 4, 0, 2, 0}, 0, "LOS bit             :", "signal received (OK)"},
        {"LMFA", {0, 4, 0, 4, 1}, 0, "LMFA bit            :", "no CRC4"},
        {"basic rate", {0, 0, 0, 1}, 1, "Access type           :", "basic rate (s line)"},
        {"info type 7", {0, 4, 0, 7, 0}, 1, "L1 info type          :", "<- Wert nicht erlaubt!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = DecodeGuarded(Rec(STRACE_L1_STATUS, c.data), Text());
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(After(out, c.label), c.text);
        // The error line must appear exactly when the result is 1, so the check also fails if a
        // well-formed record prints it.
        EXPECT_EQ(out.HasLine("Unknown L1 status content!"), c.result == 1);
    }
    EXPECT_EQ(After(DecodeGuarded(Rec(STRACE_L1_STATUS, {0, 4, 0, 6, 1}), Text()), "L1 info type          :"),
              "Alarm indication signal");
}

TEST(TesterRecords, RemoteControlSignals) {
    const struct {
        const char* name;
        Bytes data;
        std::vector<std::string> lines; // after the section title
        DWORD result;
    } cases[] = {
        {"led", {0, 1, 2, 5}, {"  Led  : 2", "  Value: 5"}, 0},
        {"key", {0, 5, 0x2A}, {"  Key:       Star"}, 0},
        {"unknown key", {0, 5, 0x50}, {"  Key:       <- Wert nicht erlaubt!"}, 0},
        {"started", {0, 6}, {"  Starting remote control"}, 0},
        {"stopped", {0, 7}, {"  Remote control stopped"}, 0},
        {"display line", {0, 0x10, 3}, {"  Display line 3"}, 0},
        {"display ready", {0, 0x11}, {"  Display ready -> Show it!"}, 0},
        {"test result", {0, 0x88, 0, 0, 0, 0x83}, {"  Result type:       CON I data"}, 0},
        {"beep", {0, 3}, {"Unknown remote control signal"}, 1},
        {"led cut short", {0, 1, 2}, {"Unerwartetes Ende des Rahmens!"}, 1},
    };
    // Both record types carry the same signals and must decode to the same lines, so every case
    // runs once for each type.
    for (const BYTE type : {STRACE_REMOTE, STRACE_NOTIFY}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (type == STRACE_REMOTE ? " 0xFC" : " 0x96"));
            const Output out = DecodeGuarded(Rec(type, c.data), Text());
            EXPECT_EQ(out.result, c.result);
            // In contrast to the trace information and BERT records, the section title is printed
            // even when the signal is unknown or too short. In the "led cut short" case the LED
            // number is present but not shown, since the value behind it is missing.
            std::vector<std::string> expected = {"--- ZODOV System ---", "--- Remote control signal ---"};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            EXPECT_EQ(out.Lines(), expected);
        }
    }
    // With DCAT_HEX the record shows from its type byte on.
    DecodeOptions hex;
    hex.mask = DCAT_TEXT | DCAT_HEX;
    const Output out = DecodeGuarded(Rec(STRACE_REMOTE, {0, 7}), hex);
    // The last two bytes, 00 07, are the data given above; the ones before them belong to the
    // record's header, beginning with the type FC.
    EXPECT_TRUE(out.HasLine("  FC 00 02 00 00 07 ")) << out.Text();
}

TEST(TesterRecords, EveryCutOfEachRecordStaysInside) {
    const Record records[] = {
        Rec(STRACE_TRACE_INFO, TraceInfoV1()),
        Rec(STRACE_TRACE_INFO, TraceInfoV3(16)),
        Rec(STRACE_BERT, Bert(1, 0)),
        Rec(STRACE_L1_STATUS, L1Information(50)),
        Rec(STRACE_REMOTE, {0, 0x88, 0, 0, 0, 1}),
        Rec(STRACE_INFO_TEXT, {'a', 'b', 'c'}),
    };
    for (const Record& full : records) {
        // The uncut record is included as the last step, and zero bytes as the first.
        for (size_t n = 0; n <= full.data.size(); ++n) {
            SCOPED_TRACE("type " + std::to_string(full.type) + ", " + std::to_string(n) + " bytes");
            const Output out = AllExportsGuarded(Cut(full, n));
            // Results 0 and 1 are both allowed here, since some cuts leave a valid record, such as
            // a shorter info text.
            EXPECT_LE(out.result, 1u);
            EXPECT_EQ(out.overflow, 0u);
            // A record cut short is reported, never shown as complete.
            if (n > 1 && n < full.data.size() && full.type != STRACE_INFO_TEXT &&
                full.type != STRACE_REMOTE) {
                // Info text is left out because any shorter text is complete in itself, and
                // remote-control records are not held to this rule either. For the fixed-size
                // records a missing byte must give result 1.
                EXPECT_EQ(out.result, 1u) << out.Text();
            }
        }
    }
}
