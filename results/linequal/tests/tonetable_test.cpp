// The columns the per-tone records add to the CSV tone table: on tables of a
// given size, and through the view's export where the summary of type 187
// sets the table's size.
#include "linequal_host.h"

#include "tonepages.h"

#include <gtest/gtest.h>

namespace tonetable_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// The tone table at the end of an export, or nothing.
std::u16string ToneSection(const std::u16string& csv) {
    const size_t at = csv.find(u"\nTon;");
    return at == std::u16string::npos ? std::u16string() : csv.substr(at + 1);
}

std::u16string Utf16(const CString& s) {
    return std::u16string(s.GetString(), size_t(s.GetLength()));
}

class ToneTable : public lqtest::TonePages {
protected:
    // The table of n lines after the exports of the records (one protocol).
    std::u16string Columns(int lines, const std::vector<std::pair<MpCsvExportFn, Bytes>>& records) {
        std::vector<Bytes> raw;
        for (const auto& r : records)
            raw.push_back(r.second);
        EXPECT_NE(OpenProtocol(6, raw), nullptr);
        CMpToneTable table(lines);
        int n = lines;
        for (const auto& r : records) {
            const WORD type = WORD(r.second[2] | (r.second[3] << 8));
            auto* record = reinterpret_cast<tagMpRecord*>(doc->m_pContainer->FindRecord(type, 0));
            EXPECT_NE(record, nullptr);
            r.first(MpCsvTarget{nullptr, &table}, record, doc->m_pContainer, &n);
        }
        return table.GetText();
    }
};

TEST_F(ToneTable, LineQualificationWritesAllItsTonesOrOnlyItsHeading) {
    const Bytes bits = Rec(6, 182, lqtest::LqBitsBody(182, 3, [](UINT t) { return BYTE(5 + t); }));
    EXPECT_EQ(Columns(3, {{CLQMasterBpT::ExportCsv, bits}}), u"Ton;Bits/Tone;\n1;5;\n2;6;\n3;7;\n");
    EXPECT_EQ(Columns(2, {{CLQMasterBpT::ExportCsv, bits}}), u"Ton;Bits/Tone;\n1;;\n2;;\n")
        << "more tones than lines: the heading alone";
    const Bytes four = Rec(6, 182, lqtest::LqBitsBody(182, 4, [](UINT t) { return BYTE(5 + t); }));
    EXPECT_EQ(Columns(3, {{CLQMasterBpT::ExportCsv, four}}), u"Ton;Bits/Tone;\n1;;\n2;;\n3;;\n");
}

TEST_F(ToneTable, SignedValuesAndNoValueMarksOfLineQualification) {
    const WORD snr[] = {WORD(SHORT(-250)), 0x8004, 0xFFFF, 2551};
    const Bytes snrRecord =
        Rec(6, 181, lqtest::LqWordBody(4, false, [&](UINT t) { return t < 4 ? snr[t] : 0; }));
    EXPECT_EQ(Columns(4, {{CLQMasterSNR::ExportCsv, snrRecord}}),
              u"Ton;SNR/Tone;\n1;-2,50;\n2;-;\n3;-;\n4;25,51;\n");
    const Bytes qln =
        Rec(6, 179, lqtest::LqWordBody(2, false, [](UINT t) { return t ? WORD(0x8004) : WORD(-14050); }));
    EXPECT_EQ(Columns(2, {{CLQMasterQLN::ExportCsv, qln}}), u"Ton;QLN/Tone;\n1;-140,5;\n2;-;\n");
    Bytes lcl(8223, 0);
    PutLittleW(lcl, 8221, 1);
    PutLittleW(lcl, 23, 0); // divisor 0 divides by 1
    PutLittleW(lcl, 26, 455);
    EXPECT_EQ(Columns(1, {{CLQLclAtn::ExportCsv, Rec(6, 184, lcl)}}), u"Ton;Sym./Tone;\n1;455,00;\n");
}

TEST_F(ToneTable, VdslRecordsAreCutToTheTableAndGroupsRepeatTheirValues) {
    Bytes b(6202, 0);
    PutLittleW(b, 2, 5);
    b[57] = 2;      // group size
    b[58] = 0x21;   // current 1, 2
    b[2106] = 0x10; // minimum 0, 1
    b[4154] = 0x43; // maximum 3, 4
    EXPECT_EQ(Columns(4, {{CVdslGraph::ExportCsv, Rec(6, 429, b)}}),
              u"Ton;Bits - Min;Bits - Cur;Bits - Max;\n1;0;1;3;\n2;0;1;3;\n3;1;2;4;\n4;1;2;4;\n");
    EXPECT_EQ(
        Columns(6, {{CVdslGraph::ExportCsv, Rec(6, 429, b)}}),
        u"Ton;Bits - Min;Bits - Cur;Bits - Max;\n1;0;1;3;\n2;0;1;3;\n3;1;2;4;\n4;1;2;4;\n5;0;0;0;\n6;;;;\n")
        << "five tones: the third group covers tone 5 alone";

    Bytes snr(8226, 0);
    PutLittleW(snr, 0, 3);
    PutLittleW(snr, 3, 2551);
    PutLittleW(snr, 5, 0xFFFF);
    Bytes qln(4130, 0);
    PutLittleW(qln, 0, 3);
    qln[3] = 255;
    qln[4] = 10;
    EXPECT_EQ(Columns(2, {{CVdslSnrGraph::ExportCsv, Rec(6, 132, snr)},
                          {CVdslQlnGraph::ExportCsv, Rec(6, 148, qln)}}),
              u"Ton;SNR/Tone;QLN/Tone;\n1;25,51;-;\n2;-;-28,0;\n");
}

TEST_F(ToneTable, FlaggedAndForeignRecordsAddNothing) {
    Bytes b(8226, 0);
    PutLittleW(b, 0, 1);
    EXPECT_EQ(Columns(1, {{CVdslSnrGraph::ExportCsv, Rec(6, 0x8000 | 132, b)}}), u"Ton;\n1;\n");
    EXPECT_EQ(Columns(1, {{CVdslGraph::ExportCsv, Rec(6, 132, b)}}), u"Ton;\n1;\n");
}

// Every raw value of each encoding, read from the record and shown as the
// formatter shows that raw value; tones past the record's end (the last
// value cut in half among them) left empty.
TEST(ToneTableColumns, EveryRawValueAsTheFormatterShowsIt) {
    const struct {
        ToneEncoding encoding;
        UINT values; // in the record, all raw values the width holds and more
    } cases[] = {{ToneEncoding::Bits4, 16},  {ToneEncoding::Snr8, 256},     {ToneEncoding::Qln8, 256},
                 {ToneEncoding::Noise8, 256}, {ToneEncoding::Hlog16, 1100}, {ToneEncoding::Snr16, 1100}};
    constexpr size_t kArea = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.encoding));
        const size_t half = ToneValueHalfBytes(c.encoding);
        Bytes body(kArea + (c.values * half + 1) / 2 + (half == 4 ? 1 : 0), 0);
        for (UINT k = 0; k < c.values; ++k) {
            const UINT raw = half == 4 ? k * 37 % 1100 : k;
            if (half == 1)
                body[kArea + k / 2] |= BYTE(k & 1 ? raw << 4 : raw);
            else if (half == 2)
                body[kArea + k] = BYTE(raw);
            else
                PutLittleW(body, kArea + 2 * size_t(k), WORD(raw));
        }
        // A 16-bit area ends on half a value.
        if (half == 4) body.back() = 0x12;
        const Bytes record = Rec(6, 495, body);
        const CMpRecordReader reader(record.data(), 6);
        const UINT tones = c.values + 3;
        CMpToneTable table{int(tones)};
        ASSERT_TRUE(AppendToneColumns(table, u"V", reader, c.encoding, {kArea, kArea}, 1, tones));
        const std::vector<std::u16string> lines = CsvLines(table.GetText());
        ASSERT_EQ(lines.size(), size_t(tones) + 1);
        for (UINT k = 0; k < tones; ++k) {
            CMpToneField expected;
            if (k < c.values) AppendToneTableText(expected, c.encoding, half == 4 ? k * 37 % 1100 : k);
            const std::u16string text = Utf16(expected.Text());
            const std::string number = std::to_string(k + 1);
            ASSERT_EQ(lines[k + 1], std::u16string(number.begin(), number.end()) + u";" + text + u";" + text + u";")
                << "tone " << k;
        }
    }
}

// A type-187 summary with the bandwidth code, the test passed.
Bytes Summary187(BYTE bandwidth) {
    Bytes b(148, 0);
    b[0] = bandwidth;
    b[9] = 1;
    return b;
}

TEST_F(ToneTable, TheSummarySetsTheTableSizeForTheExport) {
    const Bytes bits = lqtest::LqBitsBody(182, 256, [](UINT t) { return BYTE(t % 16); });
    Bytes qln(4130, 0);
    PutLittleW(qln, 0, 4096);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 187, Summary187(0)), Rec(6, 182, bits), Rec(6, 148, qln)}), nullptr);
    // The summary's 256 tones, and every tone of a record that holds more.
    const std::vector<std::u16string> lines = CsvLines(ToneSection(ExportCsv()));
    ASSERT_EQ(lines.size(), 4097u);
    EXPECT_EQ(lines[0], u"Ton;QLN/Tone;Bits/Tone;");
    EXPECT_EQ(lines[1], u"1;-23,0;0;");
    EXPECT_EQ(lines[256], u"256;-23,0;15;");
    EXPECT_EQ(lines[4096], u"4096;-23,0;;");

    // A record of no tone leaves the size to the summary.
    const Bytes none = lqtest::LqBitsBody(182, 0, [](UINT) { return BYTE(5); });

    struct Code {
        BYTE code;
        size_t lines; // 0: no tone table
    };
    for (const Code c : {Code{3, 2783}, Code{5, 4097}, Code{9, 0}}) {
        SCOPED_TRACE(int(c.code));
        ASSERT_NE(OpenProtocol(5, {Rec(5, 187, Summary187(c.code)), Rec(5, 182, none)}), nullptr);
        const std::u16string csv = ExportCsv();
        EXPECT_EQ(CsvLines(ToneSection(csv)).size(), c.lines);
        if (c.code == 9) {
            EXPECT_NE(csv.find(Utf16(CString(u"!!! Unknown value !!!"))), std::u16string::npos);
        }
    }
}

} // namespace
} // namespace tonetable_test
