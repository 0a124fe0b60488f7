// The CSV export of whole protocols written by code, compared byte for byte,
// and the tone table it ends with.
#include "csvline.h"
#include "example_page.h"
#include "hmp5.h"
#include "mpcsvexport.h"
#include "mptest_util.h"
#include "mptonetable.h"

#include "testkit/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <string>
#include <vector>

using namespace mptest;

namespace {

class CTestPage : public CMDlgView {
public:
    explicit CTestPage(CWnd* parent = nullptr) : CMDlgView(1, parent) {}
};

CMpRecordReader Reader(tagMpRecord* record, CHmp5* container) {
    return CMpRecordReader(reinterpret_cast<const BYTE*>(record), container->GetVersion());
}

// A line result that carries the tone count in its first body byte.
BOOL ExportToneCount(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    *toneCount = Reader(record, container).GetByte(0);
    CString count;
    count.Format(u"%d", *toneCount);
    return WriteCsvLine(0, u"Tones", count, u"", u"", u"", target.file, TRUE);
}

// Tone columns: one body byte per tone, empty where the record ends; in
// the count pass the record holds as many tones as body bytes.
template <const char16_t* Heading>
BOOL ExportToneColumn(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    CMpRecordReader r = Reader(record, container);
    MpRaiseToneCount(target, toneCount, (long long)r.GetBodySize());
    if (!target.tones) return !target.file;
    return target.tones->AppendColumn(Heading, [&](int tone) {
        CString v;
        if (r.Has(size_t(tone - 1), 1)) v.Format(u"%d", r.GetByte(size_t(tone - 1)));
        return v;
    });
}
constexpr char16_t kBits[] = u"Bits";
constexpr char16_t kSnr[] = u"SNR";

std::u16string ReadUtf16(const std::string& path) {
    Bytes b = ReadBytes(path);
    std::u16string text;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        text += char16_t(b[i] | (b[i + 1] << 8));
    return text;
}

MpCsvHeader Header() {
    MpCsvHeader h;
    h.strDevice = u"ZX-1";
    h.strSerial = u"123";
    h.strFirmware = u"1.0";
    h.strDate = u"13.12.2026";
    h.strTime = u"21:40";
    h.astrCustomer[0] = u"A";
    h.astrCustomer[2] = u"C";
    return h;
}

// Header fields keep their columns: empty customer and installer lines
// still end with ";".
const std::u16string kHeader = u"ZX-1;Serial number:;123;Firmware:;1.0;Date:;13.12.2026;Time:;21:40;\n"
                               u"Customer:;A;;C;;\n"
                               u"Installer:;;;;;\n"
                               u"\n";

Bytes Ping(WORD sent, WORD received) {
    Bytes body(8, 0);
    PutW(body, sent);
    PutW(body, received);
    return body;
}

class CsvExport : public ::testing::Test {
protected:
    MpScopedPageClass ping{"CPing02", MpCreatePage<CExamplePing>, MpPlainFilter, ExportExamplePingCsv};
    MpScopedPageClass lineResult{"CXdslPhysConfig", MpCreatePage<CTestPage>, MpPlainFilter, ExportToneCount};
    MpScopedPageClass bits{"CAdslBits", MpCreatePage<CTestPage>, MpPlainFilter, ExportToneColumn<kBits>};
    MpScopedPageClass snr{"CAdslSnr", MpCreatePage<CTestPage>, MpPlainFilter, ExportToneColumn<kSnr>};
    TempDir dir;

    std::u16string Export(const std::vector<Bytes>& records, MpCsvExportOptions options = {},
                          const char* type = MP_FILE_TYPE_V6) {
        Bytes file = HmpFile(type, records);
        CHmp5 container;
        EXPECT_TRUE(container.LoadFromMemory(file.data(), file.size()));
        std::string path = dir.File("out.csv");
        CString wpath(qx::FromUtf8(path).c_str());
        EXPECT_TRUE(MpExportProtocolCsvFile(wpath, &container, Header(), options));
        return ReadUtf16(path);
    }
};

TEST_F(CsvExport, WritesHeaderResultsInTableOrderAndMergedTones) {
    MpCsvExportOptions options;
    BYTE* overview = nullptr;
    options.setOverview = [&](BYTE* body) { overview = body; };
    options.isLineHidden = [](WORD line) { return line == 3; };
    std::u16string text = Export(
        {
            RecV6(256, 0, Bytes(4, 0)), RecV6(296, 0, Ping(5, 4)), RecV6(457, 0, Bytes(2, 0)),
            RecV6(457, 0, Bytes(2, 0)), RecV6(43, 0, Ping(1, 1)),
            RecV6(43, 3, Ping(9, 9)), // on a line the overview hides
            RecV6(517, 0, Bytes{10, 11, 12}), RecV6(530, 0, Bytes{3}), RecV6(518, 0, Bytes{20, 21}),
            RecV6(485, 0, Bytes{30, 31, 32, 33}), RecV6(14, 0, Bytes(2, 0)), // no row: no lines
        },
        options);
    EXPECT_NE(overview, nullptr);
    EXPECT_EQ(text, kHeader + u"Tones;3;\n"
                              u"Ping;\n;Sent:;1;\n;Received:;1;\n"
                              u"Ping;\n;Sent:;5;\n;Received:;4;\n"
                              u"\n"
                              u"Ton;Bits;SNR;SNR;\n"
                              u"1;10;20;30;\n"
                              u"2;11;21;31;\n"
                              u"3;12;;32;\n"
                              u"4;;;33;\n");
}

TEST_F(CsvExport, EdgeCases) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        const char* type;
        std::u16string body;
    } cases[] = {
        {"no tones: ends with the last result line",
         {RecV6(43, 0, Ping(2, 2))},
         MP_FILE_TYPE_V6,
         u"Ping;\n;Sent:;2;\n;Received:;2;\n"},
        {"a tone table without a tone count: its own tones",
         {RecV6(517, 0, Bytes{1})},
         MP_FILE_TYPE_V6,
         u"\nTon;Bits;\n1;1;\n"},
        {"a tone table of no tone: no tone section", {RecV6(517, 0, Bytes{})}, MP_FILE_TYPE_V6, u""},
        {"version 5: lines are never hidden",
         {RecV5(256, Bytes(4, 0)), RecV5(43, Ping(7, 6))},
         MP_FILE_TYPE_V5,
         u"Ping;\n;Sent:;7;\n;Received:;6;\n"},
        {"a short record reads as not received",
         {RecV6(43, 0, Bytes(9, 0))},
         MP_FILE_TYPE_V6,
         u"Ping;\n;Sent:;Not received (n/r);\n;Received:;Not received (n/r);\n"},
    };
    MpCsvExportOptions hideAll;
    hideAll.isLineHidden = [](WORD) { return true; };
    for (const Case& c : cases)
        EXPECT_EQ(Export(c.records, hideAll, c.type), kHeader + c.body) << c.name;
}

// The tone count the records leave is the least the tone section holds; a
// tone column raises it to the tones its record holds, so that none is cut.
TEST_F(CsvExport, ToneLinesHoldTheLastCountAndEveryColumnsTones) {
    struct Case {
        const char* name;
        std::vector<BYTE> counts; // line results in container order
        Bytes bits;               // the values of a Bits column; none: no column
        int lines;
    } cases[] = {
        {"a lower later count holds without columns", {5, 3}, {}, 3},
        {"a lower later count holds when the columns fit", {5, 3}, {1, 2, 3}, 3},
        {"a column raises the count to its tones", {5, 3}, {1, 2, 3, 4}, 4},
        {"a higher later count holds", {3, 5}, {1}, 5},
        {"the last count holds above an earlier lower one", {6, 2, 4}, {1, 2, 3, 4}, 4},
        {"a column's tones, not an earlier larger count", {6, 2, 3}, {1, 2, 3, 4}, 4},
        {"a column without any count", {}, {7, 8}, 2},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> records;
        for (BYTE count : c.counts)
            records.push_back(RecV6(530, 0, Bytes{count}));
        if (!c.bits.empty()) records.push_back(RecV6(517, 0, c.bits));
        const std::u16string text = Export(records);
        const size_t ton = text.find(u"\nTon;");
        ASSERT_NE(ton, std::u16string::npos) << c.name;
        std::u16string expected = c.bits.empty() ? u"Ton;\n" : u"Ton;Bits;\n";
        for (int n = 1; n <= c.lines; ++n) {
            CString line;
            line.Format(u"%d;", n);
            if (!c.bits.empty() && size_t(n) <= c.bits.size())
                line.AppendFormat(u"%d;", int(c.bits[size_t(n - 1)]));
            else if (!c.bits.empty())
                line += u";";
            expected += std::u16string(line.GetString()) + u"\n";
        }
        EXPECT_EQ(text.substr(ton + 1), expected) << c.name;
    }
}

TEST_F(CsvExport, FailuresAndPaths) {
    // A failing write stops the export and reports it.
    Bytes file = HmpFile(MP_FILE_TYPE_V6, {RecV6(43, 0, Ping(1, 1))});
    CHmp5 container;
    ASSERT_TRUE(container.LoadFromMemory(file.data(), file.size()));
    EXPECT_FALSE(MpExportProtocolCsvFile(u"/dev/full", &container, Header(), {}));
    // A folder that does not exist: no file, FALSE.
    CString missing(qx::FromUtf8(dir.File("no/such/dir.csv")).c_str());
    EXPECT_FALSE(MpExportProtocolCsvFile(missing, &container, Header(), {}));
    // Without a container the file exists and stays empty.
    std::string empty = dir.File("empty.csv");
    bool created = false;
    MpCsvExportOptions options;
    options.onFileCreated = [&] { created = true; };
    EXPECT_TRUE(MpExportProtocolCsvFile(CString(qx::FromUtf8(empty).c_str()), nullptr, Header(), options));
    EXPECT_TRUE(created);
    EXPECT_TRUE(ReadBytes(empty).empty());

    EXPECT_EQ(MpCsvDefaultName(u"/p/run 1.hmp"), u"/p/run 1");
    EXPECT_EQ(MpCsvDefaultName(u"/p/run 1.HMP"), u"/p/run 1.HMP");
    EXPECT_EQ(MpCsvDefaultName(u"hmp"), u"hmp");
}

// An export onto a read-only file, a full disk or into a folder that went
// away fails; the file there keeps its bytes and nothing is left beside it.
TEST_F(CsvExport, AnExportThatFailsKeepsTheFileThere) {
    qx::testkit::SmallDisk disk(64 * 1024);
    Bytes file = HmpFile(MP_FILE_TYPE_V6, {RecV6(43, 0, Ping(1, 1))});
    CHmp5 container;
    ASSERT_TRUE(container.LoadFromMemory(file.data(), file.size()));
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        fs::path path;
        std::function<bool()> spoil;
    } cases[] = {
        {"read-only file", fs::path(dir.File("ro")) / "run.csv",
         [&] {
             fs::permissions(fs::path(dir.File("ro")) / "run.csv", fs::perms::owner_read,
                             fs::perm_options::replace);
             return true;
         }},
        {"full disk", fs::path(disk.Path()) / "run.csv", [&] { return disk.Fill(); }},
        {"folder gone", fs::path(dir.File("gone")) / "run.csv",
         [&] { return fs::remove_all(dir.File("gone")) > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path.parent_path() == disk.Path() && !disk.Mounted()) {
            ADD_FAILURE() << "no full disk: " << disk.Why();
            continue;
        }
        fs::create_directories(c.path.parent_path());
        std::ofstream(c.path, std::ios::binary) << "the export that was there";
        ASSERT_TRUE(c.spoil());
        EXPECT_FALSE(MpExportProtocolCsvFile(CString(c.path.u16string().c_str()), &container, Header(), {}));
        if (!fs::exists(c.path.parent_path())) continue;
        const std::string before = "the export that was there";
        EXPECT_EQ(ReadBytes(c.path.string()), Bytes(before.begin(), before.end()));
        for (const auto& e : fs::directory_iterator(c.path.parent_path()))
            EXPECT_TRUE(e.path().filename() == "run.csv" || e.path().filename() == "filler") << e.path();
    }
}

TEST(MpToneTable, ColumnsStayWithinTheTextLimit) {
    int most = MpClampToneCount(1 << 30);
    EXPECT_GT(most, 100000);
    EXPECT_EQ(MpClampToneCount(-5), 0);
    EXPECT_EQ(MpClampToneCount(4096), 4096);
    CMpToneTable full(1 << 30);
    EXPECT_EQ(full.GetToneCount(), most);
    EXPECT_LT(full.GetText().size() + 1, CMpToneTable::kCapacity + 1);
    // One more tone line would not have fitted.
    CMpToneTable wider(most + 1);
    EXPECT_EQ(wider.GetText(), full.GetText());
    // A column that would pass the limit is refused and changes nothing.
    std::u16string before = full.GetText();
    EXPECT_FALSE(full.AppendColumn(u"X", [](int) { return CString(u"1"); }));
    EXPECT_EQ(full.GetText(), before);

    CMpToneTable small(2);
    EXPECT_TRUE(small.AppendColumn(u"A", [](int tone) { return tone == 1 ? CString(u"x") : CString(); }));
    EXPECT_TRUE(small.AppendColumn(u"B", nullptr));
    EXPECT_EQ(small.GetText(), u"Ton;A;B;\n1;x;;\n2;;;\n");
}

// Fields built in place: scaled values with a decimal comma, text past the
// field's capacity dropped, and the same table as from value strings.
TEST(MpToneTable, FieldsBuiltInPlace) {
    const struct {
        long units;
        int decimals;
        const char16_t* text;
    } scaled[] = {{-5, 2, u"-0,05"},
                  {0, 1, u"0,0"},
                  {1234, 2, u"12,34"},
                  {-230, 1, u"-23,0"},
                  {7, 0, u"7"},
                  {-2147483647L - 1, 0, u"-2147483648"},
                  {100, 2, u"1,00"},
                  {99999, 3, u"99,999"},
                  {-1000000, 4, u"-100,0000"},
                  {12, 9, u"0,000000012"},
                  {123456789012L, 2, u"1234567890,12"}};
    for (const auto& c : scaled) {
        CMpToneField field;
        field.AppendScaled(c.units, c.decimals);
        EXPECT_EQ(field.Text(), CString(c.text)) << c.units;
    }
    // A field with little room left keeps the digits that fit.
    CMpToneField nearlyFull;
    const std::u16string filler(CMpToneField::kCapacity - 3, u'x');
    nearlyFull.Append(filler.data(), filler.size());
    nearlyFull.AppendScaled(-12345, 2);
    EXPECT_EQ(nearlyFull.Text(), CString((filler + u"-12").c_str()));
    const char16_t block[CMpToneField::kShort] = {u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'};
    CMpToneField shortRoom;
    shortRoom.Append(filler.data(), filler.size());
    shortRoom.AppendShort(block, 5);
    EXPECT_EQ(shortRoom.Text(), CString((filler + u"123").c_str()));
    CMpToneField full;
    const std::u16string wide(CMpToneField::kCapacity + 10, u'z');
    full.Append(wide.data(), wide.size());
    full.Append(u';');
    EXPECT_EQ(full.Length(), CMpToneField::kCapacity);

    CMpToneTable byStrings(3), inPlace(3);
    ASSERT_TRUE(byStrings.AppendColumn(u"A;B", [](int tone) {
        return CString(tone == 1 ? u"1,5;-1" : tone == 2 ? u"1,5;-2" : u";");
    }));
    ASSERT_TRUE(inPlace.AppendFieldColumn(u"A;B", [](int tone, CMpToneField& field) {
        if (tone == 3) return field.Append(u';');
        field.AppendScaled(15, 1);
        field.Append(u';');
        field.AppendScaled(-tone, 0);
    }));
    EXPECT_EQ(inPlace.GetText(), byStrings.GetText());
    EXPECT_EQ(inPlace.GetText(), u"Ton;A;B;\n1;1,5;-1;\n2;1,5;-2;\n3;;;\n");

    // A field column past the limit is refused and changes nothing.
    const int most = MpClampToneCount(1 << 30);
    CMpToneTable big(most);
    const std::u16string before = big.GetText();
    EXPECT_FALSE(big.AppendFieldColumn(u"X", [](int, CMpToneField& field) { field.Append(u'1'); }));
    EXPECT_EQ(big.GetText(), before);
}

// Columns of both kinds, fields of every length up to a field's capacity,
// appended one after another until the fields fill many times the room a
// small table starts with: no field is lost or cut where the store grows,
// and a column refused at the limit leaves the table as it was.
TEST(MpToneTable, FieldsKeptWhileTheStoreGrows) {
    constexpr int kTones = 1500;
    auto fieldText = [](int column, int tone) {
        return std::u16string(size_t((tone * 7 + column * 13) % (CMpToneField::kCapacity + 1)),
                              char16_t(u'a' + column));
    };
    CMpToneTable table(kTones);
    std::vector<std::u16string> lines(kTones + 1);
    lines[0] = u"Ton;";
    for (int tone = 1; tone <= kTones; ++tone) {
        const std::string digits = std::to_string(tone) + ";";
        lines[size_t(tone)] = std::u16string(digits.begin(), digits.end());
    }
    for (int column = 0; column < 8; ++column) {
        const std::u16string heading(1, char16_t(u'A' + column));
        if (column % 2)
            ASSERT_TRUE(table.AppendFieldColumn(heading.c_str(), [&](int tone, CMpToneField& field) {
                const std::u16string text = fieldText(column, tone);
                field.Append(text.data(), text.size());
            }));
        else
            ASSERT_TRUE(table.AppendColumn(heading.c_str(), [&](int tone) {
                return CString(fieldText(column, tone).c_str());
            }));
        lines[0] += heading + u";";
        for (int tone = 1; tone <= kTones; ++tone)
            lines[size_t(tone)] += fieldText(column, tone) + u";";
    }
    std::u16string expected;
    for (const std::u16string& line : lines)
        expected += line + u"\n";
    EXPECT_EQ(table.GetText(), expected);
    EXPECT_TRUE(table.HoldsValuesPast(kTones - 1));

    const std::u16string huge(CMpToneTable::kCapacity, u'z');
    EXPECT_FALSE(table.AppendColumn(u"Z", [&](int tone) { return tone == 1 ? CString(huge.c_str()) : CString(); }));
    EXPECT_EQ(table.GetText(), expected);
}

// Fields longer than a length byte holds, among short ones: joined, found
// past a tone and cut with the tone lines.
TEST(MpToneTable, LongFieldsJoinedAndCut) {
    const std::u16string longA(300, u'a'), longB(70000, u'b');
    auto text = [&](int tone) -> std::u16string {
        return tone == 2 ? longA : tone == 4 ? longB : tone == 5 ? u"" : u"s" + std::u16string(size_t(tone), u'x');
    };
    CMpToneTable table(5);
    ASSERT_TRUE(table.AppendColumn(u"L", [&](int tone) { return CString(text(tone).c_str()); }));
    ASSERT_TRUE(table.AppendFieldColumn(u"F", [](int tone, CMpToneField& field) { field.AppendScaled(tone, 1); }));
    std::u16string expected = u"Ton;L;F;\n";
    for (int tone = 1; tone <= 5; ++tone)
        expected += char16_t(u'0' + tone) + std::u16string(u";") + text(tone) + u";0," + char16_t(u'0' + tone) + u";\n";
    EXPECT_EQ(table.GetText(), expected);
    EXPECT_TRUE(table.HoldsValuesPast(3));

    CMpToneTable onlyLong(4);
    ASSERT_TRUE(onlyLong.AppendColumn(u"L", [&](int tone) { return tone == 4 ? CString(longB.c_str()) : CString(); }));
    EXPECT_TRUE(onlyLong.HoldsValuesPast(3));
    EXPECT_FALSE(onlyLong.HoldsValuesPast(4));
    onlyLong.KeepTones(3);
    EXPECT_EQ(onlyLong.GetText(), u"Ton;L;\n1;;\n2;;\n3;;\n");

    table.KeepTones(3);
    EXPECT_EQ(table.GetText(), u"Ton;L;F;\n1;sx;0,1;\n2;" + longA + u";0,2;\n3;sxxx;0,3;\n");
}

// An export hands the table on in pieces: together they are the joined text,
// across piece boundaries and with a field longer than any piece; a failing
// write ends the hand-over at once.
TEST(MpToneTable, TextHandedOnInPiecesIsTheJoinedText) {
    auto number = [](int n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    const std::u16string longField(70000, u'w');
    CMpToneTable table(5000);
    ASSERT_TRUE(table.AppendColumn(
        u"Long", [&](int tone) { return tone == 2 ? CString(longField.c_str()) : CString(); }));
    ASSERT_TRUE(table.AppendColumn(u"N", [&](int tone) { return CString(number(tone * 7).c_str()); }));
    std::u16string expected = u"Ton;Long;N;\n";
    for (int tone = 1; tone <= 5000; ++tone)
        expected += number(tone) + u";" + (tone == 2 ? longField : u"") + u";" + number(tone * 7) + u";\n";

    std::u16string joined;
    int pieces = 0;
    EXPECT_TRUE(table.WriteText([&](const char16_t* text, size_t length) {
        joined.append(text, length);
        ++pieces;
        return TRUE;
    }));
    EXPECT_EQ(joined, expected);
    EXPECT_GT(pieces, 3);
    EXPECT_EQ(table.GetText(), expected);

    pieces = 0;
    EXPECT_FALSE(table.WriteText([&](const char16_t*, size_t) {
        ++pieces;
        return FALSE;
    }));
    EXPECT_EQ(pieces, 1);
}

} // namespace
