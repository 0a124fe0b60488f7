// Line trace records: start, result and stop of ADSL, SHDSL and VDSL lines,
// values that are absent or carry sentinel codes, and records cut short.
#include "tester_records_support.h"

using namespace dectest;

namespace {

// Wraps a body built at run time; the remaining Record fields keep their defaults.
Record LineTrace(const Bytes& data) {
    Record r;
    r.type = STRACE_LINE_TRACE;
    r.data = data;
    return r;
}

// A 49-byte result with two value groups, downstream from byte 9 and upstream from byte 17, each a
// 32-bit rate followed by a 16-bit margin and power in tenths. Error counters follow, near end
// from byte 25 and far end from byte 37. Several fields hold sentinel codes so that one record
// covers "n/r", "n/a", ">>>" and dropped lines.
Bytes AdslResult() {
    Bytes d(49, 0);
    d[0] = 1;
    d[1] = 2;
    d[6] = 1; // result
    d[7] = 1; // showtime
    d[8] = 0; // ADSL
    Put32(d, 9, 8000);
    Put32(d, 17, 0xFFFFFFFF); // n/r
    Put16(d, 13, 65);
    Put16(d, 21, 0x8001); // n/a
    Put16(d, 15, 0x8004); // downstream output power absent: no power line
    // A valid upstream power that must still not appear, because the absent downstream value drops
    // the whole line.
    Put16(d, 23, static_cast<WORD>(-12));
    Put32(d, 37, 3);
    Put32(d, 25, 4);
    Put32(d, 41, 0xFFFFFFFB); // FEC far end absent: no FEC line
    Put32(d, 45, 7);
    Put32(d, 33, 0xFFFFFFFC); // >>>
    return d;
}

// The header takes 17 bytes and each segment 16. Since n repeaters divide a line into n + 1
// segments, two repeaters give 17 + 16 * 3 = 65 bytes.
Bytes ShdslResult(BYTE repeaters, BYTE stuMode) {
    Bytes d(17 + 16 * (repeaters + 1), 0);
    d[0] = 1;
    d[1] = 1;
    d[6] = 1;
    d[7] = 1;
    d[8] = 1;
    d[9] = stuMode;
    d[10] = 1;
    d[11] = repeaters;
    d[12] = 1;
    Put32(d, 13, 0xFFFF);
    for (int i = 0; i <= repeaters; ++i) {
        // Margins are in tenths of a dB: 100 prints as 10.0 and -50 as -5.0. Adding i makes the
        // segments differ from each other.
        Put16(d, 16 * i + 17, 100 + i);
        Put16(d, 16 * i + 25, static_cast<WORD>(-50));
        Put32(d, 16 * i + 21, i);
    }
    return d;
}

// A 73-byte result whose values differ from field to field, so that a wrong offset shows up in the
// output. Downstream rates and margins come before the upstream ones, with five 16-bit band
// margins in each direction.
Bytes VdslResult() {
    Bytes d(73, 0);
    d[0] = 1;
    d[1] = 3;
    d[6] = 1;
    d[7] = 1;
    d[8] = 2;
    Put32(d, 13, 50000);
    Put32(d, 35, 10000);
    Put32(d, 27, 60000);
    Put32(d, 49, 0xFFFFFFFE);
    for (int b = 0; b < 5; ++b) {
        // Band b gets 10b + 1 downstream and -10b upstream, so band 3 holds 31 and -30, printed as
        // 3.1 and -3.0.
        Put16(d, 17 + 2 * b, 10 * b + 1);
        Put16(d, 39 + 2 * b, static_cast<WORD>(-10 * b));
    }
    Put32(d, 31, 0x80000001);
    Put32(d, 53, 145);
    Put32(d, 69, 7);
    Put32(d, 61, 8);
    Put32(d, 65, 9);
    Put32(d, 57, 10);
    return d;
}

} // namespace

TEST(LineTrace, AdslResult) {
    const Output out = DecodeGuarded(LineTrace(AdslResult()), Text());
    EXPECT_EQ(out.result, 0u);
    const std::vector<std::string> expected = {
        "--- ZODOV System ---",
        "--- Line Trace ---",
        "    Line number               : 2    ",
        "    Trace type                :       Line Trace Result",
        "    Interface                 :       ADSL",
        "    Sync State                :       Showtime",
        "",
        "                               Downstream      Upstream",
        "    Actual Bitrate  [kbit/s]:        8000           n/r",
        "    SNR Margin          [dB]:         6.5           n/a",
        "",
        "                                  Far end      Near end",
        "    CRC error          [1/s]:           3             4",
        "    HEC error          [1/s]:           7           >>>",
    };
    EXPECT_EQ(out.Lines(), expected);
    const Row row = FillRowGuarded(LineTrace(AdslResult()));
    EXPECT_EQ(row.Text(kColDescription), "Line Trace Result: ADSL [2]");
    EXPECT_EQ(row.At(kColDescription)->kind, TROW_TEST);

    // Without showtime nothing is measured.
    Bytes idle = AdslResult();
    // The measured values stay in the record; clearing the sync state alone must suppress them and
    // make that line the last.
    idle[7] = 0;
    const Output noShowtime = DecodeGuarded(LineTrace(idle), Text());
    EXPECT_EQ(noShowtime.Lines().back(), "    Sync State                :       No Showtime");
}

TEST(LineTrace, ShdslResultNamesItsSegments) {
    // The STU mode decides which end the segments are counted from: 1 starts at STU-C and 0 at
    // STU-R. The repeaters are numbered from that end in both cases.
    const struct {
        BYTE stuMode;
        std::vector<std::string> segments;
    } cases[] = {
        {1, {"STU-C <----> SRU-1", "SRU-1 <----> SRU-2", "SRU-2 <----> STU-R"}},
        {0, {"STU-R <----> SRU-1", "SRU-1 <----> SRU-2", "SRU-2 <----> STU-C"}},
    };
    for (const auto& c : cases) {
        const Output out = DecodeGuarded(LineTrace(ShdslResult(2, c.stuMode)), Text());
        EXPECT_EQ(out.result, 0u);
        std::vector<std::string> segments;
        for (const std::string& line : out.Lines())
            if (line.find("<---->") != std::string::npos) segments.push_back(line.substr(35));
        // The 35 blanks of indentation were cut off above, so just the names are compared.
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(LinesWith(out, "SNR Margin          [dB]:").size(), 3u);
        // The rate field holds 0xFFFF, which a result prints as "-"; a start record prints the
        // same code as "unrated".
        EXPECT_EQ(After(out, "Actual Bitrate  [kbit/s]:"), "-");
    }
    const Output out = DecodeGuarded(LineTrace(ShdslResult(0, 1)), Text());
    EXPECT_TRUE(out.HasLine("                                   STU-C <----> STU-R"));
    EXPECT_TRUE(out.HasLine("    SNR Margin          [dB]:       10.0         -5.0"));
    EXPECT_TRUE(out.HasLine("    CRC error          [1/s]:          0            0"));
}

TEST(LineTrace, VdslResultWithBands) {
    const Output out = DecodeGuarded(LineTrace(VdslResult()), Text());
    EXPECT_EQ(out.result, 0u);
    EXPECT_TRUE(out.HasLine("    Attain. Bitrate [kbit/s]:       60000           n/a"));
    // Downstream band 0 holds 1 in the record, but a dash is expected there instead of 0.1. The
    // upstream value 0 is a real margin and prints as 0.0.
    EXPECT_TRUE(out.HasLine("    SNR Margin   Band 0 [dB]:           -           0.0"));
    EXPECT_TRUE(out.HasLine("    SNR Margin   Band 3 [dB]:         3.1          -3.0"));
    EXPECT_TRUE(out.HasLine("    Output Power       [dBm]:         n/a          14.5"));
    EXPECT_TRUE(out.HasLine("    CRC error          [1/s]:           7             8"));
    EXPECT_TRUE(out.HasLine("    FEC error          [1/s]:           9            10"));

    // Without the band-0 upstream margin no band lines; without the
    // downstream output power no power line.
    Bytes d = VdslResult();
    // 0x8004 is the 16-bit code for an absent value and 0x80000004 its 32-bit counterpart. Bands 1
    // to 4 and the upstream power remain valid, so the test shows that one absent field removes
    // the whole group of lines.
    Put16(d, 39, 0x8004);
    Put32(d, 31, 0x80000004);
    const Output sparse = DecodeGuarded(LineTrace(d), Text());
    EXPECT_TRUE(LinesWith(sparse, "SNR Margin").empty());
    EXPECT_TRUE(LinesWith(sparse, "Output Power").empty());
}

TEST(LineTrace, StartStopAndFaults) {
    Bytes vdslStart(35, 0);
    vdslStart[0] = 1;
    vdslStart[1] = 5;
    // A start record has its interface at byte 7, where a result has the sync state and the
    // interface moves to byte 8. Byte 6 stays 0, which means start.
    vdslStart[7] = 2;
    Put32(vdslStart, 9, 0xFFFF);
    Put32(vdslStart, 31, 10000);
    const Output start = DecodeGuarded(LineTrace(vdslStart), Text());
    EXPECT_EQ(start.result, 0u);
    EXPECT_TRUE(start.HasLine("  Rated Values                 Downstream      Upstream"));
    EXPECT_TRUE(start.HasLine("    Actual Bitrate  [kbit/s]:     unrated         10000"));

    const Output shdslStart = DecodeGuarded(LineTrace({1, 4, 0, 0, 0, 0, 0, 1, 0, 2, 1}), Text());
    EXPECT_EQ(After(shdslStart, "STU mode                  :"), "STU-C");
    EXPECT_EQ(After(shdslStart, "Number of Lines           :"), "2");

    // The surplus byte 0x55 after the interface must neither be printed nor turn the return value
    // into 1.
    const Output stop = DecodeGuarded(LineTrace({1, 5, 0, 0, 0, 0, 2, 1, 0x55}), Text());
    EXPECT_EQ(stop.result, 0u);
    EXPECT_EQ(stop.Lines(), (std::vector<std::string>{"--- ZODOV System ---", "--- Line Trace ---",
                                                      "    Line number               : 5    ",
                                                      "    Trace type                :       Line Trace Stop",
                                                      "    Interface                 :       SHDSL"}));

    // The version is checked before anything else is read, so not even the line number is printed.
    const Output version2 = DecodeGuarded(LineTrace({2, 5, 0, 0, 0, 0, 2, 1}), Text());
    EXPECT_EQ(version2.result, 1u);
    EXPECT_TRUE(version2.HasLine("Unknown version of line trace signal!"));
    EXPECT_TRUE(LinesWith(version2, "Line number").empty());

    Bytes otherInterface = AdslResult();
    // Interfaces 0 to 2 are ADSL, SHDSL and VDSL, which makes 3 the first unknown one. The header
    // is still printed, but the return value is 1.
    otherInterface[8] = 3;
    const Output other = DecodeGuarded(LineTrace(otherInterface), Text());
    EXPECT_EQ(other.result, 1u);
    EXPECT_EQ(After(other, "Interface                 :"), "unknown");
}

TEST(LineTrace, EveryCutStaysInsideAndIsReported) {
    // The type and interface bytes stay 0, making this an ADSL start record; its last field, the
    // upstream rate at byte 17, ends exactly at byte 21.
    Bytes adslStart(21, 0);
    adslStart[0] = 1;
    Put32(adslStart, 9, 1000);
    Put32(adslStart, 17, 500);
    const Bytes records[] = {AdslResult(), ShdslResult(2, 1), VdslResult(), adslStart};
    for (const Bytes& full : records) {
        // The full length is included, so the same loop also proves that the uncut record decodes
        // without the error.
        for (size_t n = 0; n <= full.size(); ++n) {
            SCOPED_TRACE(std::to_string(full.size()) + "-byte record cut to " + std::to_string(n));
            const Output out = AllExportsGuarded(Cut(LineTrace(full), n));
            EXPECT_EQ(out.overflow, 0u);
            // This follows the overflow check on purpose: the shortest cuts are still run through
            // all exports, but no return value or message is expected of them.
            if (n < 2) continue; // no data to decode
            const bool complete = n == full.size();
            // From two bytes on, exactly the full length may return 0. A new record type with
            // optional trailing fields would not fit this rule and needs a test of its own.
            EXPECT_EQ(out.result, complete ? 0u : 1u) << out.Text();
            EXPECT_EQ(out.Contains("Unerwartetes Ende des Rahmens!"), !complete) << out.Text();
        }
    }
}
