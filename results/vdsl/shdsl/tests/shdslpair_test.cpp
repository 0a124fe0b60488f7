// The SHDSL line-pair container and its "Result" and "EOC" pages through the
// test host: records of both container versions, flagged twins, the unit
// columns by unit count and STU mode, the field rules and the CSV lines.
#include "shdsl_host.h"

#include "../../tests/vdsl_host.h"
#include "shdslresource.h"
#include "shdsltexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace shdslpair_test {
namespace {

using shdsltest::Alarm;
using shdsltest::Counter;
using shdsltest::LayoutOf;
using shdsltest::Lines;
using shdsltest::LineValue;
using shdsltest::PairBody;
using shdsltest::Rows;
using viewerhost::Bytes;
using viewerhost::CsvSectionLines;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// Widens char by char, which is right for plain ASCII such as the numbers and units built here,
// but not for UTF-8 text.
std::u16string U16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Heading rows are included, so expected lists for the unit table begin with "Parameter" and an
// empty label.
std::vector<std::u16string> Labels(const Rows& rows) {
    std::vector<std::u16string> labels;
    for (const auto& row : rows)
        labels.push_back(row.empty() ? u"" : row[0]);
    return labels;
}

bool HasLabel(const Rows& rows, const std::u16string& label) {
    const auto labels = Labels(rows);
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// Returns the first row with that label. The EOC page can hold "Vendor ID:" twice, and the second
// one has to be checked through the whole table. Without a match the result is empty and fails
// against an expected row.
std::vector<std::u16string> RowOf(const Rows& rows, const std::u16string& label) {
    for (const auto& row : rows)
        if (!row.empty() && row[0] == label) return row;
    return {};
}

// The value of the row of that label; "<missing>" without one.
std::u16string ValueOf(const Rows& rows, const std::u16string& label) {
    // A row that has a label but no second cell also counts as missing, whereas an empty value
    // cell comes back as an empty string.
    const std::vector<std::u16string> row = RowOf(rows, label);
    return row.size() > 1 ? row[1] : u"<missing>";
}

// A record of type 88 as stored: its body at record byte 4 in every version.
Bytes Rec88(const Bytes& body) {
    return Rec(5, 88, body);
}

class ShdslPair : public shdsltest::ShdslPages {};

TEST_F(ShdslPair, EachRecordGetsAContainerWithResultAndEocTabs) {
    // The second argument of PairBody is the pair number counted from 0. The tabs take their
    // number from it, so the type-168 record with 1 becomes "Line Pair2" wherever it stands in the
    // protocol.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 168, PairBody(168, 1)), Rec(6, 111, PairBody(111, 0)),
                               Rec(6, 288, PairBody(288, 2))}),
              nullptr);
    auto* group = dynamic_cast<CMpTabContainer*>(SelectTab(u"Line Result"));
    ASSERT_NE(group, nullptr);
    // Sorting leaves the order of the tabs out of the check, so just the set of titles counts.
    std::vector<std::u16string> titles = vdsltest::TabTitles(group->m_wndTabs);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Line Pair1", u"Line Pair2", u"Line Pair3"}));

    CShdslEx* pair = SelectPair(2);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(vdsltest::TabTitles(pair->m_wndTabs), (std::vector<std::u16string>{u"Result", u"EOC"}));
    // "Result" is shown without a click. The pointer is used again after the switch to "EOC",
    // because the first page is hidden then and not destroyed.
    CMDlgView* result = pair->ShownPage();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(dynamic_cast<CShdslExRes*>(result), nullptr);
    EXPECT_EQ(WORD(result->m_pRecord->wType), 168); // a copy: records are packed
    EXPECT_TRUE(result->IsWindowVisible());

    CMDlgView* eoc = vdsltest::ClickTab(pair, u"EOC");
    ASSERT_NE(dynamic_cast<CShdslExEoc*>(eoc), nullptr);
    EXPECT_TRUE(eoc->IsWindowVisible());
    EXPECT_FALSE(result->IsWindowVisible());
    // The focus must stay on the tab control after a click, not move into the page just shown.
    EXPECT_EQ(CWnd::GetFocus(), &pair->m_wndTabs);
    // AdjustRect with FALSE turns the window rectangle of the tab control into its display area.
    // Both rectangles are in screen coordinates, so they can be compared directly; the page keeps
    // 3 pixels free above and below.
    CRect area, placed;
    pair->m_wndTabs.GetWindowRect(&area);
    pair->m_wndTabs.AdjustRect(FALSE, &area);
    eoc->GetWindowRect(&placed);
    EXPECT_EQ(placed.top, area.top + 3);
    EXPECT_EQ(placed.bottom, area.bottom - 3);
}

TEST_F(ShdslPair, Type88ReadsFromRecordByte4AndExportsNothing) {
    // Type 88 is read with the layout of type 111, so both the body and the offsets come from that
    // type.
    Bytes body = PairBody(111, 1);
    const auto& l = LayoutOf(111);
    body[l.state + 1] = 3;
    body[l.link] = 1;
    // The word 0xFFFF gives "not determined" without a unit, in place of a number of volts.
    PutLittleW(body, l.link + 5, 0xFFFF);
    // The first byte of the status block marks it as present, and the values start with the byte
    // after it.
    body[l.eocStatus] = 1;
    body[l.eocStatus + 1] = 7;
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        ASSERT_NE(OpenProtocol(version, {Rec88(body), Rec(version, 130, PairBody(130, 0))}), nullptr);
        EXPECT_EQ(Params(2), (Rows{{u"Parameter", u"Value"},
                                   {u"Main state:", u"Data mode"},
                                   {u"Voltage:", u"not determined"},
                                   {u"STU mode:", u"STU-C"}}));
        EXPECT_EQ(RowOf(Eoc(2), u"Loopback timeout status:"),
                  (std::vector<std::u16string>{u"Loopback timeout status:", u"7 "}));
        const std::u16string csv = ExportCsv();
        // Two records are open but there is one section: index 0 is the type-130 record, and index
        // 1 must not exist.
        EXPECT_FALSE(CsvSectionLines(csv, u"SHDSL", 0).empty());
        EXPECT_TRUE(CsvSectionLines(csv, u"SHDSL", 1).empty()) << "only the type-130 record exports";
    }
}

// A type-111 body with CRC counts, a bit rate and a voltage, big-endian when
// flagged.
Bytes Counted111(bool big) {
    // One unit and mode 0 give two value columns, the tester and the far end, so both CRC counts
    // below are visible.
    Bytes body = PairBody(111, 0, 1, 0);
    const auto& l = LayoutOf(111);
    const auto put = big ? PutBigW : PutLittleW;
    // Counter 3 is the CRC count. The values 0x0102 and 0x0103 have two different bytes, so a
    // wrong byte order would show 513 in place of 258.
    for (int k = 0; k < 2; ++k)
        put(body, Counter(l, k, 3), WORD(0x0102 + k));
    put(body, l.state + 4, 2048);
    put(body, l.link + 5, 486);
    return body;
}

TEST_F(ShdslPair, FlaggedRecordsOf111AreConvertedOnceAnd168Never) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        // The plain record sets the reference. The flagged one must then match it on both pages
        // and in the export.
        ASSERT_NE(OpenProtocol(version, {Rec(version, 111, Counted111(false))}), nullptr);
        const Rows units = Units(), params = Params();
        const std::u16string csv = ExportCsv();
        EXPECT_EQ(RowOf(units, u"CRC:"), (std::vector<std::u16string>{u"CRC:", u"258 ", u"259 "}));
        EXPECT_EQ(RowOf(params, u"Bitrate:"), (std::vector<std::u16string>{u"Bitrate:", u"2048  kbit/s"}));
        EXPECT_EQ(RowOf(params, u"Voltage:"), (std::vector<std::u16string>{u"Voltage:", u"48.6  V"}));

        // The pages are read before the export, so the record has already been converted once by
        // then. Converting it again would swap the bytes back and turn 258 into 513.
        ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 111, Counted111(true))}), nullptr);
        EXPECT_EQ(Units(), units);
        EXPECT_EQ(Params(), params);
        EXPECT_EQ(ExportCsv(), csv);
        EXPECT_EQ(ExportCsv(), csv) << "a second export converts nothing again";

        // 168 has no converter: flagged, both pages show their headers only.
        Bytes body = PairBody(168, 0, 1, 0);
        // The count is a real value in big-endian order, so an empty table means that it was not
        // read at all.
        PutBigW(body, Counter(LayoutOf(168), 0, 3), 5);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 168, body)}), nullptr);
        // Even the tester's column is missing, unlike in a plain record without any values, which
        // still has the tester's heading.
        EXPECT_EQ(Units(), (Rows{{u"Parameter"}}));
        EXPECT_EQ(Params(), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_EQ(Eoc(), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_EQ(CsvSectionLines(ExportCsv(), u"SHDSL"), (Lines{u"SHDSL;"}));
    }
}

TEST_F(ShdslPair, UnitColumnsFollowTheUnitCountAndTheStuMode) {
    // A count of 1 to 8 gives two value columns for each unit: 1 is the tester and the far end,
    // and each further unit adds a repeater with two sides. Counts 0 and 255 leave the tester
    // alone, and 9, being too high, is treated like 1. In the export a repeater's name has a cell
    // of its own, while the tester and the far end share a cell with their role.
    const struct {
        BYTE units, mode;
        Rows header; // rows 0 and 1 of the per-unit table
        std::u16string csv;
    } cases[] = {
        {0, 0, {{u"Parameter", u"Zodov"}, {u"", u"STU-R"}}, u"; ;Zodov STU-R; ;"},
        {255, 1, {{u"Parameter", u"Zodov"}, {u"", u"STU-C"}}, u"; ;Zodov STU-C; ;"},
        {1, 0, {{u"Parameter", u"Zodov", u"CO"}, {u"", u"STU-R", u"STU-C"}}, u"; ;Zodov STU-R; ;CO STU-C;"},
        {1, 1, {{u"Parameter", u"Zodov", u"CPE"}, {u"", u"STU-C", u"STU-R"}}, u"; ;Zodov STU-C; ;CPE STU-R;"},
        {9, 1, {{u"Parameter", u"Zodov", u"CPE"}, {u"", u"STU-C", u"STU-R"}}, u"; ;Zodov STU-C; ;CPE STU-R;"},
        {2,
         0,
         {{u"Parameter", u"Zodov", u"Repeater 1", u"", u"CO"}, {u"", u"STU-R", u"STU-C", u"STU-R", u"STU-C"}},
         u"; ;Zodov STU-R; ;Repeater 1; ;STU-C; ;STU-R; ;CO STU-C;"},
        {3,
         1,
         {{u"Parameter", u"Zodov", u"Repeater 1", u"", u"Repeater 2", u"", u"CPE"},
          {u"", u"STU-C", u"STU-R", u"STU-C", u"STU-R", u"STU-C", u"STU-R"}},
         u"; ;Zodov STU-C; ;Repeater 1; ;STU-R; ;STU-C; ;Repeater 2; ;STU-R; ;STU-C; ;CPE STU-R;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.units) * 10 + c.mode);
        // The two types stand for the older and the newer layout; headings and columns must follow
        // the same rule in both.
        for (WORD type : {130, 288}) {
            Bytes body = PairBody(type, 0, c.units, c.mode);
            const auto& l = LayoutOf(type);
            // Every entry holds a loop attenuation: one value per value column.
            for (int k = 0; k < 18; ++k)
                body[LineValue(l, k, 1)] = BYTE(k);
            ASSERT_NE(OpenProtocol(6, {Rec(6, type, body)}), nullptr);
            const Rows units = Units();
            ASSERT_GE(units.size(), 3u);
            EXPECT_EQ(Rows(units.begin(), units.begin() + 2), c.header);
            // The first column holds the labels.
            const size_t valueColumns = c.header[0].size() - 1;
            std::vector<std::u16string> expected{u"Loop attenuation:"};
            // Each entry holds its own index as attenuation, so column j has to show j. A swapped
            // or skipped entry would be noticed at once.
            for (size_t j = 0; j < valueColumns; ++j)
                expected.push_back(U16(std::to_string(j) + "  dB"));
            EXPECT_EQ(RowOf(units, u"Loop attenuation:"), expected);
            const Lines lines = CsvSectionLines(ExportCsv(), u"SHDSL");
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], c.csv);
            // Each value column writes its value and its unit cell.
            const std::u16string& att = lines[2];
            // The label is enclosed by two semicolons and each value column adds two more. With
            // two columns that makes six, as in ";Loop attenuation:;10 ;dB;12 ;dB;".
            EXPECT_EQ(size_t(std::count(att.begin(), att.end(), u';')), 2 + 2 * valueColumns);
        }
    }
}

TEST_F(ShdslPair, UnitColumnsShareTheGridWidthAboveTheirMinimums) {
    // Eight is the highest unit count that is used as given: 1 + 2 * 8 = 17 columns.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 111, PairBody(111, 0, 8, 0))}), nullptr);
    auto* grid = PageGrid(SelectPairPage(1, u"Result"), IDC_SHDSL_UNITS);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 17);
    EXPECT_EQ(grid->GetColumnWidth(0), 100) << "17 columns: the first is at least 100";
    // The tester's column has a higher minimum than the repeater and far end columns after it,
    // which may shrink to 50.
    EXPECT_GE(grid->GetColumnWidth(1), 70);
    for (int c = 2; c < 17; ++c)
        EXPECT_GE(grid->GetColumnWidth(c), 50);
}

// Eight units give 17 columns of at least 50 pixels: the repeaters'
// headings and the longer values do not fit, and each cut one shows whole
// in its tip.
TEST_F(ShdslPair, CutHeadingsAndValuesShowTheirTip) {
    Bytes body = PairBody(111, 0, 8, 0);
    const auto& l = LayoutOf(111);
    // All 18 entries are filled with the codes 0x80 to 0x84 in turn, so long texts stand in each
    // value column.
    for (int k = 0; k < 18; ++k)
        body[LineValue(l, k, 1)] = BYTE(0x80 + k % 5); // the sentinels' texts
    ASSERT_NE(OpenProtocol(6, {Rec(6, 111, body)}), nullptr);
    auto* grid = PageGrid(SelectPairPage(1, u"Result"), IDC_SHDSL_UNITS);
    ASSERT_NE(grid, nullptr);
    // The helper returns how many cut cells it checked. Zero would mean that the columns were wide
    // enough and that no tip was tested.
    EXPECT_GT(shdsltest::ExpectCutCellsShowTheirTip(*grid), 0) << "nothing is cut: the check shows nothing";
}

TEST_F(ShdslPair, ARowStandsOnTheTestersEntry) {
    // 111: the tester's margin absent: no margin nor SNR row; a repeater
    // side's absent attenuation leaves its cell empty.
    Bytes b111 = PairBody(111, 0, 1, 0);
    const auto& l1 = LayoutOf(111);
    // Line value 1 is the attenuation and 2 the power. The tester, entry 0, has both, while entry
    // 1 has just the power, so the attenuation row has a value and an empty cell.
    b111[LineValue(l1, 0, 1)] = 10;
    b111[LineValue(l1, 0, 2)] = 3;
    b111[LineValue(l1, 1, 2)] = 4;
    b111[Counter(l1, 0, 1)] = 2; // ES, CRC absent
    // 168: the SNR has its own field; main state 5 shows the exception cause.
    Bytes b168 = PairBody(168, 1, 0, 0);
    const auto& l2 = LayoutOf(168);
    b168[LineValue(l2, 0, 4)] = 30;
    // The exception cause is tied to main state 5. Its code 255 has a text of its own, "MS no
    // mode", and is not taken as "Not received" here.
    b168[l2.state + 1] = 5;
    b168[l2.state + 3] = 255;
    // 288 without line values: the counters still show.
    Bytes b288 = PairBody(288, 2, 0, 0);
    const auto& l3 = LayoutOf(288);
    // Byte 1 switches the line values off for this layout, and the CRC row must not depend on it.
    b288[1] = 0;
    b288[Counter(l3, 0, 3)] = 9;
    b288[Counter(l3, 0, 4)] = 0;
    // Main state 3 has no exception, so the cause row has to be missing.
    b288[l3.state + 1] = 3;
    ASSERT_NE(OpenProtocol(5, {Rec(5, 111, b111), Rec(5, 168, b168), Rec(5, 288, b288)}), nullptr);

    const Rows u1 = Units(1);
    // The row with the empty label is the second heading row. The margin row and the SNR row are
    // both missing, since in this layout one value feeds both.
    EXPECT_EQ(Labels(u1), (std::vector<std::u16string>{u"Parameter", u"", u"Loop attenuation:", u"Power:",
                                                       u"Errored seconds:"}));
    EXPECT_EQ(RowOf(u1, u"Loop attenuation:"),
              (std::vector<std::u16string>{u"Loop attenuation:", u"10  dB", u""}));
    EXPECT_EQ(RowOf(u1, u"Power:"), (std::vector<std::u16string>{u"Power:", u"3  dBm", u"4  dBm"}));

    const Rows u2 = Units(2);
    // This record has one value column, so the row ends after the tester's value. Here the SNR is
    // shown while the margin is absent, which the layout of type 111 cannot do.
    EXPECT_EQ(RowOf(u2, u"SNR:"), (std::vector<std::u16string>{u"SNR:", u"30  dB"}));
    EXPECT_FALSE(HasLabel(u2, u"SNR margin:"));
    EXPECT_EQ(Labels(Params(2)),
              (std::vector<std::u16string>{u"Parameter", u"Main state:", u"Exception cause:", u"STU mode:",
                                           u"Open time:", u"Data time:"}));
    EXPECT_EQ(ValueOf(Params(2), u"Exception cause:"), u"MS no mode");

    const Rows u3 = Units(3);
    EXPECT_EQ(Labels(u3), (std::vector<std::u16string>{u"Parameter", u"", u"CRC:"}));
    EXPECT_EQ(ValueOf(u3, u"CRC:"), u"9 ");
    EXPECT_FALSE(HasLabel(Params(3), u"Exception cause:"));
}

TEST_F(ShdslPair, TransportModeAndTimesOfTheNewerLayouts) {
    const struct {
        WORD type;
        BYTE mode;
        std::vector<std::u16string> labels;
    } cases[] = {
        {288, 1, {u"Parameter", u"Modus:", u"Open time:", u"Data time:"}},
        {288,
         4,
         {u"Parameter", u"B channel count:", u"Z channel count:", u"Modus:", u"Open time:", u"Data time:"}},
        {168, 0, {u"Parameter", u"STU mode:", u"Open time:", u"Data time:"}},
    };
    for (const auto& c : cases) {
        // For type 288 the STU mode is set to 251, the absent mark, so "STU mode:" does not appear
        // among the expected labels.
        Bytes body = PairBody(c.type, 0, 0, c.type == 288 ? 251 : 0);
        const auto& l = LayoutOf(c.type);
        if (c.type == 288) {
            // The channel counts are filled in for both transport modes, but only mode 4 shows
            // them. Mode 1 must leave them out although the bytes are there.
            body[l.link + 1] = c.mode;
            body[l.state + 6] = 30;
            body[l.state + 7] = 1;
        }
        // The time block starts one byte later in type 288, which has the transport mode as an
        // additional field.
        const size_t open = c.type == 288 ? l.link + 5 : l.link + 4;
        // Seconds come first, then minutes, then the hours as a word: 4, 3 and 125 give
        // "125:03:04". Minutes and seconds are padded to two digits, hours are not, so a zero time
        // reads "0:00:00".
        body[open] = 4;
        body[open + 1] = 3;
        PutLittleW(body, open + 2, 125);
        ASSERT_NE(OpenProtocol(6, {Rec(6, c.type, body)}), nullptr);
        const Rows params = Params();
        EXPECT_EQ(Labels(params), c.labels) << c.type << "/" << int(c.mode);
        EXPECT_EQ(ValueOf(params, u"Open time:"), u"125:03:04");
        EXPECT_EQ(ValueOf(params, u"Data time:"), u"0:00:00");
        if (c.mode == 4) {
            EXPECT_EQ(ValueOf(params, u"B channel count:"), u"30");
        }
    }
}

TEST_F(ShdslPair, CsvLinesOfBothLayoutKinds) {
    // One unit with mode 1 gives the tester as STU-C and a far end as STU-R. Values that the far
    // end lacks are written as "---".
    Bytes b168 = PairBody(168, 0, 1, 1);
    const auto& l = LayoutOf(168);
    // The line value numbers are 0 for the margin, 1 for the attenuation, 2 for the power, 3 for
    // the back-off state and 4 for the SNR of its own. A back-off state of 0 is a value and gets
    // its line.
    b168[LineValue(l, 0, 0)] = 5;
    b168[LineValue(l, 0, 4)] = 30;
    b168[LineValue(l, 0, 1)] = 10;
    b168[LineValue(l, 1, 1)] = 12;
    b168[LineValue(l, 0, 2)] = 3;
    b168[LineValue(l, 0, 3)] = 0;
    PutLittleW(b168, Counter(l, 0, 3), 258);
    // An alarm count of 0 is a reading and must be written as "0", so that it differs from the
    // absent one of the far end.
    b168[Alarm(l, 0, 0)] = 0;
    b168[l.state + 1] = 3;
    b168[l.state + 2] = 24;
    PutLittleW(b168, l.state + 4, 2048);
    // The voltage word is at link + 1 in this type, but at link + 5 in type 111. Offsets within a
    // block cannot be carried over from one type to another.
    PutLittleW(b168, l.link + 1, 486);
    b168[l.link + 3] = 1;
    b168[l.link + 4] = 4;
    b168[l.link + 5] = 3;
    PutLittleW(b168, l.link + 6, 25);
    // The block starts with its present mark, then the hop count, then eight bytes of vendor ID.
    // Bytes left at zero appear as spaces in the quoted text and as 00 in the hex part.
    b168[l.discovery] = 1;
    b168[l.discovery + 1] = 1;
    b168[l.discovery + 2] = 'A';
    b168[l.discovery + 3] = 'B';
    b168[l.discovery + 4] = 'C';
    // The value 251 takes the two last fields of the block out of the export, so the section ends
    // with the vendor ID.
    b168[l.discovery + 10] = b168[l.discovery + 11] = 251;

    Bytes b130 = PairBody(130, 1, 0, 0);
    const auto& k = LayoutOf(130);
    // In type 130 the margin also feeds the SNR row, so this one code appears in two lines. The
    // sentinel text takes the place of the number, and in the export the unit cell still follows.
    b130[LineValue(k, 0, 0)] = 0x80;
    PutLittleW(b130, k.state + 4, 2048);
    b130[k.link + 7] = 1;
    // The order of the records is the reverse of the order of the sections, and the pair numbers
    // follow neither: pair 1 is the type-168 record.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 168, b168), Rec(6, 130, b130)}), nullptr);
    const std::u16string csv = ExportCsv();
    // Sections in the order of the type rows: 130, then 168.
    EXPECT_EQ(CsvSectionLines(csv, u"SHDSL", 1),
              (Lines{u"SHDSL;", u"; ;Zodov STU-C; ;CPE STU-R;", u";SNR margin:;5 ;dB;---;dB;",
                     u";SNR:;30 ;dB;---;dB;", u";Loop attenuation:;10 ;dB;12 ;dB;",
                     u";Power:;3 ;dBm;---;dBm;", u";Power backoff stat:;0 ;---;", u";CRC:;258 ; ;---; ;",
                     u";Losw fail alarm:;0 ; ;---; ;", u";Main state:;Data mode;", u";Sub state:;Data;",
                     u";Bitrate:;2048 ;kbit/s;", u";Voltage:;48.6 ;V;", u";STU mode:;STU-C;",
                     u";Line wire:;'1/2';", u";Open time:;25:03:04;", u";Data time:;0:00:00;",
                     u";Hop count:;1 ;", u";Vendor ID:;\"ABC     \"  [41 42 43 00 00 00 00 00 ];"}));
    // The older layout writes the bit rate and its unit in one cell, while type 168 above splits
    // them into two.
    EXPECT_EQ(CsvSectionLines(csv, u"SHDSL", 0),
              (Lines{u"SHDSL;", u"; ;Zodov STU-R; ;", u";SNR margin:;Not received (n/r);dB;",
                     u";SNR:;Not received (n/r);dB;", u";Bitrate:;2048  kbit/s;", u";STU mode:;STU-R;",
                     u";Line wire:;'1/2';"}));
    // The page shows the same margin as its sentinel text, with the unit in
    // the value cell elsewhere.
    EXPECT_EQ(RowOf(Units(2), u"SNR:"), (std::vector<std::u16string>{u"SNR:", u"Not received (n/r)"}));
    EXPECT_EQ(RowOf(Units(1), u"SNR margin:"), (std::vector<std::u16string>{u"SNR margin:", u"5  dB", u""}));
}

TEST_F(ShdslPair, EocRowsAndLines) {
    Bytes body = PairBody(288, 0);
    const auto& l = LayoutOf(288);
    // The value 251 drops its row, which is why "Special loopback:" comes second in the table. The
    // codes 252 to 255 each keep their row and show a text, and the other numbers are shown as
    // they are.
    const BYTE status[] = {0, 251, 252, 253, 254, 255, 1, 2};
    body[l.eocStatus] = 1;
    std::copy(std::begin(status), std::end(status), body.begin() + long(l.eocStatus + 1));
    body[l.discovery] = 1;
    // The hop count is absent and the vendor ID consists of 0xFF bytes, which the page shows as a
    // dash instead of the quoted and hex form.
    body[l.discovery + 1] = 251;
    std::fill_n(body.begin() + long(l.discovery + 2), 8, 0xFF);
    body[l.discovery + 10] = 3;
    body[l.discovery + 11] = 251;
    body[l.inventory] = 1;
    // The fields have fixed widths of 3, 2, 6, 10 and 8 characters and follow one another without
    // a gap. Reading up to a NUL would run from one field into the next, so each text has to stop
    // at its width.
    const std::string texts = std::string("ABC") + "12" + "SW1.00" + "UNIT-ID-XY" + "VEND0001";
    std::copy(texts.begin(), texts.end(), body.begin() + long(l.inventory + 2)); // no NUL up to the model

    Bytes zeros = PairBody(168, 1);
    const auto& z = LayoutOf(168);
    // The same block with a vendor ID of zeros: unlike the 0xFF bytes, zeros count as an ID and
    // are shown in the quoted and hex form.
    zeros[z.discovery] = 1;
    zeros[z.discovery + 1] = 2;
    zeros[z.discovery + 10] = zeros[z.discovery + 11] = 251;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 288, body), Rec(6, 168, zeros), Rec(6, 288, PairBody(288, 2))}),
              nullptr);
    const Rows expected{{u"Parameter", u"Value"},
                        {u"Loopback timeout status:", u"0 "},
                        {u"Special loopback:", u"Overflow (>>>)"},
                        {u"NTU loopback:", u"Not used (n/u)"},
                        {u"LTU loopback:", u"Not available (n/a)"},
                        {u"Local powered unit:", u"Not received (n/r)"},
                        {u"Customer tip ring revision:", u"1 "},
                        {u"Net tip ring revision:", u"2 "},
                        {u"Vendor ID:", u"-"},
                        {u"Vendor EOC SW version:", u"3 "},
                        {u"Vendor list:", u"ABC"},
                        {u"Vendor issue:", u"12"},
                        {u"Vendor SW version:", u"SW1.00"},
                        {u"Unit ID code:", u"UNIT-ID-XY"},
                        {u"Vendor ID:", u"VEND0001"},
                        {u"Vendor mode:", u""},
                        {u"Vendor serial:", u""},
                        {u"Vendor other:", u""}};
    EXPECT_EQ(Eoc(1), expected);
    // The status block and the inventory of this record are not marked present, so the rows from
    // the discovery block stand alone.
    EXPECT_EQ(Eoc(2), (Rows{{u"Parameter", u"Value"},
                            {u"Hop count:", u"2 "},
                            {u"Vendor ID:", u"\"        \"  [00 00 00 00 00 00 00 00 ]"}}));
    // With none of the three blocks present the page still exists and shows its header.
    EXPECT_EQ(Eoc(3), (Rows{{u"Parameter", u"Value"}}));

    const std::u16string csv = ExportCsv();
    // Sections in the order of the type rows: 168, then the two 288 records.
    const Lines first = CsvSectionLines(csv, u"SHDSL", 1);
    // The header row has no line of its own in the export, so 17 lines are expected at the end for
    // the 18 rows.
    ASSERT_GE(first.size(), expected.size() - 1);
    // The EOC lines stand at the end of the section, so they are counted from its last line: for
    // the highest i the index is first.size() - 1. An empty value leaves out the closing
    // semicolon, as in ";Vendor mode:;".
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_EQ(first[first.size() - expected.size() + i],
                  u";" + expected[i][0] + u";" + expected[i][1] + (expected[i][1].empty() ? u"" : u";"));
    // The EOC blocks of the third record are absent: its lines end with the
    // results.
    const Lines third = CsvSectionLines(csv, u"SHDSL", 2);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third.back(), u";Data time:;0:00:00;");
}

TEST_F(ShdslPair, StateTexts) {
    // The functions differ in how they treat the codes from 251 up. Code 252 is "Overflow (>>>)"
    // for the main state, the exception cause and the line wire, but unknown for the transport
    // mode. Code 255 is a cause of its own, "Not received (n/r)" for the STU mode and unknown in
    // its short form. The remaining cases check the edges, such as sub state 42 and 43.
    const struct {
        CString (*text)(BYTE);
        BYTE code;
        std::u16string expected;
    } cases[] = {
        {ShdslMainStateText, 4, u"!!! Unknown value !!!"},
        {ShdslMainStateText, 251, u"!!! Unknown value !!!"},
        {ShdslMainStateText, 6, u"Test"},
        {ShdslMainStateText, 252, u"Overflow (>>>)"},
        {ShdslSubStateText, 42, u"EFM aggregation failed"},
        {ShdslSubStateText, 43, u"!!! Unknown value !!!"},
        {ShdslSubStateText, 255, u"!!! Unknown value !!!"},
        {ShdslSubStateText, 0, u"Initialization"},
        {ShdslExceptionCauseText, 10, u"!!! Unknown value !!!"},
        {ShdslExceptionCauseText, 15, u"!!! Unknown value !!!"},
        {ShdslExceptionCauseText, 255, u"MS no mode"},
        {ShdslExceptionCauseText, 252, u"Overflow (>>>)"},
        {ShdslExceptionCauseText, 9, u"Dual rate missing"},
        {ShdslTransportModeText, 252, u"!!! Unknown value !!!"},
        {ShdslTransportModeText, 5, u"HDLC"},
        {ShdslLineWireText, 252, u"Overflow (>>>)"},
        {ShdslLineWireText, 4, u"Detection"},
        {ShdslStuModeText, 255, u"Not received (n/r)"},
        {ShdslShortStuModeText, 255, u"!!! Unknown value !!!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(c.text(c.code).GetString()), c.expected) << int(c.code);
}

} // namespace
} // namespace shdslpair_test
