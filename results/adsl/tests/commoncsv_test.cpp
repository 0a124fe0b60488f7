// The CSV lines of the ADSL common record: the whole export of a record
// compared line by line, the lines each record type writes or leaves out,
// and the tone count the last record sets.
#include "adsl_host.h"

#include "common_data.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace commoncsv_test {
namespace {

using adsltest::CommonBody;
using adsltest::SetCommonStatus;
using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

// Compares whole lines, so a caption with a wrong value does not count as found.
bool Has(const Lines& lines, const std::u16string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lines of the first "ADSL" section, up to the next empty line or the end.
Lines AdslLines(const std::u16string& csv) {
    // The first empty line ends the block, which keeps the sections and tone table after it out of
    // the comparison.
    Lines lines;
    for (const std::u16string& line : CsvLines(CsvSection(csv, u"ADSL"))) {
        if (line.empty()) break;
        lines.push_back(line);
    }
    return lines;
}

class AdslCommonCsv : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {};

// A type-134 record exports nothing; the type-139 record beside it all its
// lines: configuration, status, latency, line parameters, counters.
TEST_P(AdslCommonCsv, Type139ExportedExactly) {
    const int version = GetParam();
    Bytes body = CommonBody(139);
    // The arguments after the type are the synchronisation state, the cause, the detected mode and
    // the voltage in tenths: 123 is written as 12,3.
    SetCommonStatus(body, 139, 1, 0, 3, 123);
    // Both line blocks are 29 bytes long and both counter blocks 55. The far end is stored before
    // the near end, but the export writes the near end in the first value column.
    const size_t block = 51, farLine = block + 10, nearLine = block + 39, farCounters = block + 68,
                 nearCounters = block + 123;
    body[block + 9] = 1;
    // Each pair of values differs between the ends, so swapped columns would show: 8000 belongs to
    // the near end and 1000 to the far end.
    PutLittleD(body, nearLine + 14, 8000);
    PutLittleD(body, farLine + 14, 1000);
    // The value 315 is printed as "> 31" and not as 31,5, which covers the upper limit of the
    // attenuation.
    PutLittleW(body, farLine + 6, 315);
    PutLittleW(body, nearLine + 2, 65);
    // The cast stores -12 as 65524. The export has to read the word as signed to arrive at -1,2.
    PutLittleW(body, farLine + 2, WORD(-12));
    PutLittleW(body, nearLine + 18, 64);
    PutLittleW(body, farLine + 18, 32);
    const BYTE provider[] = {'A', 'B', 'C', 'D'};
    // The four provider characters come from the near end's block and are written as one value,
    // ABCD, without a far column.
    std::copy(std::begin(provider), std::end(provider), body.begin() + nearCounters + 44 + 2);
    PutLittleD(body, farCounters + 8, 17);
    // The far end's two ID bytes appear as hex in stored order, 12 AB, and not swapped as a
    // little-endian word would be.
    body[farCounters + 44 + 9] = 0x12;
    body[farCounters + 44 + 10] = 0xAB;
    Bytes other = CommonBody(134);
    SetCommonStatus(other, 134, 1, 0, 13, 0);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 134, other), Rec(version, 139, body)}), nullptr);
    const std::u16string csv = ExportCsv();
    // First and last match are the same position when the caption occurs once, so the type-134
    // record has added no second section. If the caption were missing both searches would also
    // agree, but then the line comparison below fails.
    EXPECT_EQ(csv.find(u"\nADSL;\n"), csv.rfind(u"\nADSL;\n"));
    const Lines expected = {
        u"ADSL;",
        u";Config ADSL mode:;Annex B ITU;",
        u";Target noise margin DS:;Max dB;",
        u";Shutdown mode:;Dying gasp;",
        u";ETSI support (Annex B):;No;",
        u";DPBO support (Annex B):;No;",
        u";Nokia support (Annex B):;No;",
        u";INP upstream:;Zero symbols;",
        u";INP downstream:;Zero symbols;",
        u";Activation time:;0:00:00;",
        u";Showtime:;0:00:00;",
        u";Synchronisation:;Ok;",
        u";Detected ADSL mode:;ANSI T1.413;",
        u";Voltage:;12,3 ;V;",
        u";Latency mode:;Interleaved;",
        u";Superframes:;0 ;",
        u";Resync. counter:;0 ;",
        u";Rate adaptive mode:;Manual;",
        u"; ;Down / Near end:; ;Up / Far end:;",
        u";ATM bitrate:;8000 ;kbit/s;1000 ;kbit/s;",
        u";Attainable Data Rate:;0 ;kbit/s;0 ;kbit/s;",
        u";Relative capacity:;0,0 ;%;0,0 ;%;",
        u";Line rate:;0 ;kbit/s;0 ;kbit/s;",
        u";Attenuation:;0,0 ;dB;> 31;dB;",
        u";Output power:;0,0 ;dBm;0,0 ;dBm;",
        u";SNR margin:;6,5 ;dB;-1,2 ;dB;",
        u";Interleave depth:;64 ;32 ;",
        u";SATN:;0,0 ;dB;0,0 ;dB;",
        u";LATN:;0,0 ;dB;0,0 ;dB;",
        u";Impulse noise protection:;0,0 ;symbols;0,0 ;symbols;",
        u";Interleave delay:;0,00 ;ms;0,00 ;ms;",
        u"; ;Near end:;Far end:;",
        u";FEC:;0 ;17 ;",
        u";CRC:;0 ;0 ;",
        u";HEC:;0 ;0 ;",
        u";LOS:;0 ;0 ;",
        u";LOF:;0 ;0 ;",
        u";LPR:;0 ;0 ;",
        u";NCD:;0 ;0 ;",
        u";LCD:;0 ;0 ;",
        u";RS correction:;0 ;0 ;",
        u";Loss of signal seconds (LOSS):;0 ;0 ;",
        u";Error counter reset:;0 ;0 ;",
        u";T.35 country code:;0 ;0 ;",
        u";Provider code (vendor identification):;ABCD;",
        u";Vendor specific information:;0 ;0 ;",
        u";Ansi version:;0 ;0 ;",
        u";Ansi vendor ID:;00 00 ;12 AB ;",
    };
    // Comparing the whole vectors makes an extra, missing or moved line fail, not just a wrong
    // value.
    EXPECT_EQ(AdslLines(csv), expected);
}

// Which lines a type writes: caption and flag of 529, the flag 251, the
// failed line with and without a flag, INP/SNRM by configuration version,
// the voltage code, G.INP rows of neither end.
TEST_P(AdslCommonCsv, LinesByType) {
    const int version = GetParam();
    // Entries of present are complete lines, while those of absent are prefixes, so a forbidden
    // row is caught whatever its values are.
    struct Case {
        const char* name;
        WORD type;
        std::function<void(Bytes&)> setup;
        Lines present, absent;
    } cases[] = {
        {"529",
         529,
         [](Bytes& b) { SetCommonStatus(b, 529, 1, 0, 13, 0x8000); },
         {u"ADSL;", u";Diagnostic mode:;No;", u";Voltage:;Not received (n/r);V;"},
         {u";Config ADSL mode:"}},
        {"380 flag 251",
         380,
         [](Bytes& b) {
             // The value 251 in the flag byte drops the diagnostic line, but as a cause it is
             // written as "Not specified". Type 380 also keeps the detected mode line after a
             // failed synchronisation, unlike type 139 in the next case.
             b[0] = 251;
             SetCommonStatus(b, 380, 0, 251, 40, 0);
         },
         {u";Synchronisation:;Failed;", u";Cause:;Not specified;",
          u";Detected ADSL mode:;!!! Unknown value !!!;"},
         {u";Diagnostic mode:"}},
        {"139 failed",
         139,
         [](Bytes& b) { SetCommonStatus(b, 139, 0, 10, 13, 0); },
         {u";Cause:;No lock possible;"},
         {u";Detected ADSL mode:"}},
        {"293 INP/SNRM 251",
         293,
         [](Bytes& b) {
             // Type 293 writes 251 in these two bytes as an unknown value; in the next case type
             // 366 leaves the INP/SNRM line out for the same byte 1.
             b[1] = 251;
             b[9] = 251;
         },
         {u";INP/SNRM:;!!! Unknown value !!!;", u";MAC address type:;Standard;",
          u";Annex B/J firmware:;!!! Unknown value !!!;"},
         {}},
        {"366 INP/SNRM 251",
         366,
         [](Bytes& b) { b[1] = 251; },
         {u";MAC address:;00:00:00:00:00:00;"},
         {u";INP/SNRM:"}},
        {"282 no INP/SNRM",
         282,
         [](Bytes& b) { b[1] = 1; },
         {u";MAC address type:;Standard;"},
         {u";INP/SNRM:"}},
        {"406 G.INP none",
         406,
         [](Bytes& b) {
             // The two sets start at bytes 74 and 142, one for each end. Both must be blanked,
             // because a row is left out when neither end has a value.
             for (size_t set : {size_t(29 + 10 + 35), size_t(29 + 78 + 35)}) {
                 b[set] = 251;
                 // After the state byte, seven 32-bit values fill bytes 1 to 28 of the set.
                 for (size_t at = 1; at < 29; at += 4)
                     PutLittleD(b, set + at, 0xFFFFFFFB);
             }
         },
         {u"; ;Down / Near end:; ;Up / Far end:;", u"; ;Near end:;Far end:;", u";Bit swap events:;0 ;0 ;"},
         {u";G.INP retransmission state:", u";Retransmitted DTU:", u";Expected Throughput (ETR):"}},
        {"386 retransmission 255",
         386,
         [](Bytes& b) {
             // The set at offset 10 belongs to the far end and the one at 74 to the near end,
             // hence "Off" comes first in the line. The state row is written although one end's
             // value is unknown.
             b[29 + 10 + 35] = 255;
             b[29 + 74 + 35] = 0;
         },
         {u";G.INP retransmission state:;Off;!!! Unknown value !!!;"},
         {u";Expected Throughput (ETR):"}},
        {"139 version 1 rows",
         139,
         [](Bytes&) {},
         {u";Loss of signal seconds (LOSS):;0 ;0 ;"},
         {u";FEC parity:", u";Net Data Rate:", u";Bit swap events:", u";Seamless rate adaption:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes body = CommonBody(c.type);
        c.setup(body);
        // Each case opens its own protocol with a single record, so no line can come from the case
        // before.
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, body)}), nullptr);
        const Lines lines = AdslLines(ExportCsv());
        // Stops here when there is no section, since reading lines[0] of an empty vector would be
        // undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], u"ADSL;");
        for (const std::u16string& line : c.present)
            EXPECT_TRUE(Has(lines, line)) << std::string(line.begin(), line.end());
        // With start position 0, rfind tests one place only: a result of 0 means the line begins
        // with the prefix, and a match further in is not reported.
        for (const std::u16string& prefix : c.absent)
            for (const std::u16string& line : lines)
                EXPECT_NE(line.rfind(prefix, 0), 0u) << std::string(line.begin(), line.end());
        if (c.type == 529) {
            EXPECT_EQ(lines[1], u";Diagnostic mode:;No;");
        }
    }
}

// The later record in export order announces 256 tones: its count holds
// unless an SNR/Tone column holds values past tone 256, then the 512 of
// the earlier one stays.
TEST_P(AdslCommonCsv, ToneCountRisesOnlyForColumnsPastTheLastCount) {
    const int version = GetParam();
    struct Case {
        const char* name;
        int snrFlag; // -1: no SNR/Tone record; 0: 256 tones; 1: 512 tones
        std::u16string last;
    } cases[] = {
        {"no tone column", -1, u"256;"},
        {"a 256-tone column", 0, u"256;12,34;"},
        {"a 512-tone column", 1, u"512;12,34;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes first = CommonBody(139);
        SetCommonStatus(first, 139, 1, 0, 13, 0); // 512 tones
        Bytes later = CommonBody(406);
        SetCommonStatus(later, 406, 1, 0, 23, 0); // 256 tones
        // The type-406 record stands first in the vector but comes later in the export. The case
        // without a tone column shows this, as its 256 tones win over the 512 of type 139.
        std::vector<Bytes> records = {Rec(version, 406, later), Rec(version, 139, first)};
        if (c.snrFlag >= 0) {
            // Three head bytes, with the flag in byte 1, and 512 words. Values are filled in past
            // tone 256 even when the flag is 0, so the 256-tone case shows that the flag limits
            // the column and not the data. Each 1234 is written in hundredths, as 12,34.
            Bytes snr(3 + 1024, 0);
            snr[1] = BYTE(c.snrFlag);
            for (size_t i = 0; i < 512; ++i)
                PutLittleW(snr, 3 + 2 * i, 1234);
            records.push_back(Rec(version, 121, snr));
        }
        ASSERT_NE(OpenProtocol(version, records), nullptr);
        const Lines lines = CsvLines(ExportCsv());
        // Without an SNR/Tone record the table still exists, but its caption and rows hold just
        // the tone number.
        ASSERT_NE(std::find(lines.begin(), lines.end(), c.snrFlag < 0 ? u"Ton;" : u"Ton;SNR/Tone;"),
                  lines.end());
        // The tone table closes the export, so the last line carries the highest tone number and
        // thereby the count that was used.
        EXPECT_EQ(lines.back(), c.last);
    }
}

TEST(AdslCommonCsvData, ToneCountByMode) {
    struct Case {
        int mode, tones;
    } cases[] = {{13, 512}, {11, 512}, {32, 512}, {23, 256}, {25, 256},
                 {30, 256}, {10, 256}, {40, 256}, {0, 256}};
    // Modes 0 and 40 check the fallback: a value that selects no 512-tone mode gives 256.
    for (const Case& c : cases)
        EXPECT_EQ(AdslToneCountOfMode(c.mode), c.tones) << c.mode;
}

// A handle without write access: the export reports the failed caption
// and writes nothing after it.
TEST(AdslCommonCsvData, AFailedWriteIsReported) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "adsl_common_csv_readonly.csv";
    // The empty file must exist first, because OPEN_EXISTING creates none.
    viewerhost::WriteFile(path, {});
    // GENERIC_READ alone makes each write through this handle fail, while the handle itself stays
    // valid.
    HANDLE file = CreateFileW(CString(path.u16string().c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    for (WORD type : {139, 282, 406, 529}) {
        Bytes body = CommonBody(type);
        // Mode 13 would announce 512 tones, so a count still at 0 shows that a failed export
        // leaves the caller's value alone.
        SetCommonStatus(body, type, 1, 0, 13, 0);
        int tones = 0;
        EXPECT_FALSE(ExportAdslCommonCsv(IsdnBytes{body.data(), body.size()}, type, file, &tones)) << type;
        EXPECT_EQ(tones, 0) << type;
    }
    // The handle was opened without sharing, so it has to be closed before the file can be
    // removed. The size of 0 confirms that none of the four types wrote a byte.
    CloseHandle(file);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslCommonCsv, ::testing::Values(5, 6));

} // namespace
} // namespace commoncsv_test
