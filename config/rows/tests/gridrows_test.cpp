// The row kinds on a grid without a window: one table of cases per kind,
// each filled from and saved into a byte view of its own.
#include "gridcelltypes.h"
#include "gridrows.h"

#include "grid/GridCellCombo.h"
#include "testkit/testkit.h"
#include "win/codepage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gridrows_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;

// Checks the conversions between cell text and bytes for one row kind after another: a fill reads
// the field and writes column 1, a save reads column 1 and writes the field or refuses the text.
// Tests set data, call Type in place of the user and compare field and cell after the save. A
// refusal opens a message box, so its answer is queued with AnswerMessageBox before the save runs,
// and the box text is compared afterwards. The fixture resets nothing between the cases of one
// test, so some cases rest on the result of the case before.
struct RowsFixture : ::testing::Test {
    CGridCtrl grid;
    Bytes data = Bytes(16, 0);

    void SetUp() override {
        tk::Reset();
        grid.SetColumnCount(2);
        grid.SetRowCount(3);
    }
    void TearDown() override { EXPECT_TRUE(tk::TakeProblems().empty()); }
    HcfgBytes View() { return {data.data(), int(data.size())}; }
    CString Cell(int row = 1) { return grid.GetItemText(row, 1); }
    // A typed text: the cell counts as edited whatever it showed before.
    void Type(const char16_t* text, int row = 1) {
        grid.SetItemText(row, 1, text);
        grid.SetItemData(row, 1, 0);
    }
    // A typed text the save refuses: the box names the form, the field
    // keeps kept (4 bytes at 4) and the cell shows shown again.
    void ExpectRefused(const char16_t* typed, const std::function<void()>& save, DWORD kept,
                       const char16_t* shown, const char16_t* form) {
        SCOPED_TRACE(CStringA(typed).GetString());
        Type(typed);
        tk::MessageBoxSeen box;
        tk::AnswerMessageBox(IDOK, &box);
        save();
        EXPECT_EQ(HcfgGetField(View(), 4, 4), kept);
        EXPECT_EQ(Cell(), CString(shown));
        EXPECT_NE(box.text.find(form), std::u16string::npos) << CStringA(box.text.c_str()).GetString();
    }
    bool ReadOnlyGrey(int row = 1) {
        return (grid.GetItemState(row, 1) & GVIS_READONLY) &&
               grid.GetItemBkColour(row, 1) == RGB(200, 200, 200);
    }
};

// The start of the form a number row names in its box.
std::u16string FormOf(const HcfgRange& range) {
    // The text stops before the unit, so the same piece is found whether the box ends with a bare
    // number or goes on with ms or dB.
    return u"Enter a whole number from " + qx::FromUtf8(std::to_string(range.nMin)) + u" to " +
           qx::FromUtf8(std::to_string(range.nMax));
}

} // namespace

// Reading skips leading blanks, takes a sign and stops at the first character that is no digit, so
// 3 000 gives 3 and a text without digits gives 0. The result covers both 32-bit kinds: it is cut
// at 4294967295 above and at -2147483648 below.
TEST(ReadInteger, FollowsTheLeadingDigitsAndSaturatesPast32Bits) {
    const struct {
        const char16_t* text;
        long long value;
    } cases[] = {
        {u"12 ms", 12},
        {u"letters", 0},
        {u"", 0},
        {u"  -5x", -5},
        {u"+7", 7},
        {u"4000000000", 4000000000LL},
        {u"99999999999999999999", 4294967295LL},
        {u"-99999999999", -2147483648LL},
        {u"3 000", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        EXPECT_EQ(HcfgReadInteger(c.text), c.value);
    }
    // Wrapped into an int, 4000000000 would become -294967296; it is held at the largest int
    // instead.
    EXPECT_EQ(HcfgReadInt(u"4000000000"), 2147483647);
}

// A whole number the field holds is stored; any other text is refused with
// a box naming the row and the form (the field's range, signed or not), and
// the field and the cell keep the old value. No value is stored wrapped.
TEST_F(RowsFixture, NumberRowsStoreWhatTheFieldHoldsAndRefuseTheRest) {
    // The filler 0xEE explains the refused results: as an unsigned byte it is 238, as a signed one
    // 238 - 256 = -18; two bytes give 61166 or 61166 - 65536 = -4370. In a signed byte -5 is
    // stored as 256 - 5 = 0xFB, while an unsigned field refuses it.
    const struct {
        int width;
        bool isSigned;
        const char16_t* format;
        const char16_t* typed;
        bool refused;
        DWORD stored; // the field afterwards (0xEE... when refused)
        const char16_t* shown;
    } cases[] = {
        // Unsigned, 1, 2 and 4 bytes: below 0 and past the largest value refused.
        {1, false, nullptr, u"-5", true, 0xEE, u"238"},
        {1, false, nullptr, u"-1", true, 0xEE, u"238"},
        {1, false, nullptr, u"-3", true, 0xEE, u"238"},
        {1, false, nullptr, u"256", true, 0xEE, u"238"},
        {1, false, nullptr, u"300", true, 0xEE, u"238"},
        {1, false, nullptr, u"255", false, 255, u"255"},
        {1, false, nullptr, u"0", false, 0, u"0"},
        {1, false, nullptr, u"+7", false, 7, u"7"},
        {2, false, nullptr, u"-5", true, 0xEEEE, u"61166"},
        {2, false, nullptr, u"-1", true, 0xEEEE, u"61166"},
        {2, false, nullptr, u"65536", true, 0xEEEE, u"61166"},
        {2, false, nullptr, u"70000", true, 0xEEEE, u"61166"},
        {2, false, nullptr, u"65535", false, 65535, u"65535"},
        {2, false, nullptr, u"0", false, 0, u"0"},
        {2, false, nullptr, u"4464", false, 4464, u"4464"},
        {2, false, u"%d ms", u"12 ms", false, 12, u"12 ms"},
        {2, false, u"%d ms", u" 12MS ", false, 12, u"12 ms"},
        {2, false, u"%d ms", u"12", false, 12, u"12 ms"},
        {2, false, u"%d ms", u"-12 ms", true, 0xEEEE, u"61166 ms"},
        {4, false, nullptr, u"-5", true, 0xEEEEEEEEu, u"4008636142"},
        {4, false, nullptr, u"-1", true, 0xEEEEEEEEu, u"4008636142"},
        {4, false, nullptr, u"-2147483648", true, 0xEEEEEEEEu, u"4008636142"},
        {4, false, nullptr, u"4294967296", true, 0xEEEEEEEEu, u"4008636142"},
        {4, false, nullptr, u"99999999999", true, 0xEEEEEEEEu, u"4008636142"},
        {4, false, nullptr, u"4294967295", false, 4294967295u, u"4294967295"},
        {4, false, nullptr, u"4000000000", false, 4000000000u, u"4000000000"},
        {4, false, nullptr, u"0", false, 0, u"0"},
        // Signed (a margin): two's complement of the width, shown sign-extended.
        {1, true, u"%d dB", u"-5 dB", false, 0xFB, u"-5 dB"},
        {1, true, u"%d dB", u"-128", false, 0x80, u"-128 dB"},
        {1, true, u"%d dB", u"127", false, 0x7F, u"127 dB"},
        {1, true, u"%d dB", u"0", false, 0, u"0 dB"},
        {1, true, u"%d dB", u"128", true, 0xEE, u"-18 dB"},
        {1, true, u"%d dB", u"-129", true, 0xEE, u"-18 dB"},
        {1, true, u"%d dB", u"300", true, 0xEE, u"-18 dB"},
        {2, true, nullptr, u"-1", false, 0xFFFF, u"-1"},
        {2, true, nullptr, u"-32768", false, 0x8000, u"-32768"},
        {2, true, nullptr, u"32768", true, 0xEEEE, u"-4370"},
        {4, true, nullptr, u"-2147483648", false, 0x80000000u, u"-2147483648"},
        {4, true, nullptr, u"2147483647", false, 0x7FFFFFFFu, u"2147483647"},
        {4, true, nullptr, u"2147483648", true, 0xEEEEEEEEu, u"-286331154"},
        // No number at all.
        {1, false, nullptr, u"12ab", true, 0xEE, u"238"},
        {1, false, u"%d s", u"", true, 0xEE, u"238 s"},
        {1, false, nullptr, u"abc", true, 0xEE, u"238"},
    };
    grid.SetItemText(1, 0, u"Number of pings:");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << (c.isSigned ? " signed " : " ") << CStringA(c.typed).GetString());
        // The filler reaches past the field on both sides, so the checks of byte 2 and of the byte
        // behind the field catch a write of the wrong width.
        data.assign(16, 0xEE);
        Type(c.typed);
        tk::MessageBoxSeen box;
        if (c.refused) tk::AnswerMessageBox(IDOK, &box);
        // The save takes the star entry before the format; the fill further down takes them the
        // other way round.
        HcfgSaveNumberRow(grid, 1, View(), 3, c.width, nullptr, c.format, c.isSigned);
        EXPECT_EQ(HcfgGetField(View(), 3, c.width), c.stored);
        EXPECT_EQ(data[2], 0xEE);
        EXPECT_EQ(data[3 + c.width], 0xEE);
        EXPECT_EQ(box.seen, c.refused);
        if (c.refused) {
            // The row, the text, the form and the value kept.
            const HcfgRange range = HcfgFieldRange(c.width, 0, c.isSigned);
            // No fill has run for this value, so the text compared here was made by the save
            // itself from the bytes in the field.
            EXPECT_EQ(Cell(), CString(c.shown));
            EXPECT_NE(box.text.find(u"Number of pings: \"" + std::u16string(c.typed) + u"\" is refused."),
                      std::u16string::npos)
                << CStringA(box.text.c_str()).GetString();
            EXPECT_NE(box.text.find(FormOf(range)), std::u16string::npos)
                << CStringA(box.text.c_str()).GetString();
            EXPECT_NE(box.text.find(u"The value stays: " + std::u16string(c.shown)), std::u16string::npos);
            EXPECT_FALSE(HcfgCellEdited(grid, 1));
        }
        HcfgFillNumberRow(grid, 1, View(), 3, c.width, c.format, nullptr, c.isSigned);
        EXPECT_EQ(Cell(), CString(c.shown));
    }
}

// A blank before the unit is optional and its case does not matter, but it has to be the row's own
// unit: 12 s is no number where the unit is ms. A sign must touch its digit, and separators inside
// the digits fail, so that 1,000 is turned down instead of being read as 1.
TEST(NumberText, TakesDigitsWithTheRowsUnitOnly) {
    const struct {
        const char16_t* text;
        const char16_t* unit;
        bool number;
    } cases[] = {
        {u"12", u"", true},      {u"  -3 ", u"", true},   {u"12 ms", u"ms", true}, {u"12ms", u"ms", true},
        {u"12MS", u"ms", true},  {u"5 Sec.", u"", false}, {u"12.5 %", u"", false}, {u"12ab", u"", false},
        {u"12ab", u"ms", false}, {u"", u"", false},       {u"ms", u"ms", false},   {u"+", u"", false},
        {u"0x10", u"", false},   {u"7%", u"%", true},     {u"abc", u"", false},    {u"*", u"", false},
        {u"1,000", u"", false},  {u"1 000", u"", false},  {u"12.5", u"", false},   {u" 7", u"", true},
        {u"+5", u"", true},      {u"7abc", u"", false},   {u"- 5", u"", false},    {u"12 s", u"ms", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HcfgIsNumberText(c.text, c.unit), c.number) << CStringA(c.text).GetString();
    // Decimals: one "." or "," among the digits, then the unit.
    const struct {
        const char16_t* text;
        bool decimal;
    } decimals[] = {{u"12.5", true},     {u"12,5 %", true}, {u" -0.5 ", true}, {u".5", true},
                    {u"1,000.5", false}, {u"1 000", false}, {u"7abc", false},  {u"", false},
                    {u".", false},       {u"0x10", false},  {u"12.5 s", false}};
    // One separator makes a decimal, so 12,5 and .5 pass, while 1,000.5 has two and a lone full
    // stop has no digit. The unit is % here, so 12.5 s fails.
    for (const auto& c : decimals)
        EXPECT_EQ(HcfgIsDecimalText(c.text, u"%"), c.decimal) << CStringA(c.text).GetString();
    // The unit is what stands behind the number's place in the format, without the blank; %% is
    // the printf spelling of one percent sign, and a null format has no unit.
    EXPECT_EQ(HcfgFormatUnit(u"%d ms"), CString(u"ms"));
    EXPECT_EQ(HcfgFormatUnit(u"%lu"), CString(u""));
    EXPECT_EQ(HcfgFormatUnit(u"%d %%"), CString(u"%"));
    EXPECT_EQ(HcfgFormatUnit(nullptr), CString(u""));
}

// The text of these rows can show less than the field holds, so a save must leave an unedited
// cell's field alone. The bound named in the box comes from the field's width: 4294967295 / 3600
// gives 1193046 whole hours, and 1193047 * 3600 = 4294969200 no longer fits in four bytes.
TEST_F(RowsFixture, LossyRowsKeepUntouchedValuesAndReadTypedDigitsExactly) {
    // Hours of seconds: 5400 s shows one hour and stays 5400 until edited.
    HcfgSetField(View(), 4, 4, 5400);
    // 5400 / 3600 is 1.5 and shows as 1. Saving that text as if it were typed would store 3600 and
    // lose half an hour.
    HcfgFillScaledRow(grid, 1, View(), 4, 4, 3600, u"%d Hours");
    EXPECT_EQ(Cell(), CString(u"1 Hours"));
    HcfgSaveScaledRow(grid, 1, View(), 4, 4, 3600, u"%d Hours");
    EXPECT_EQ(HcfgGetField(View(), 4, 4), 5400u);
    Type(u"2 Hours");
    HcfgSaveScaledRow(grid, 1, View(), 4, 4, 3600, u"%d Hours");
    EXPECT_EQ(HcfgGetField(View(), 4, 4), 7200u);
    // Hours whose seconds the field cannot hold, or below 0, are refused.
    for (const char16_t* typed : {u"1193047 Hours", u"-1 Hours", u"many"})
        ExpectRefused(
            typed, [&] { HcfgSaveScaledRow(grid, 1, View(), 4, 4, 3600, u"%d Hours"); }, 7200, u"2 Hours",
            u"Enter a whole number from 0 to 1193046 Hours");

    // The scaling must be exact: 2.01 with scale 1000 has to give 2010, where cutting the product
    // of two doubles would give 2009. Digits beyond the scale are dropped, not rounded, so 1.23456
    // gives 1234.
    const struct {
        const char16_t* typed;
        int scale;
        bool comma;
        DWORD stored;
    } decimals[] = {
        {u"2.01", 1000, false, 2010}, {u"12,5", 10, true, 125},
        {u"12,5", 10, false, 125},    {u"1.23456 Mbit/s", 1000, false, 1234},
        {u"0.1", 1000, false, 100},   {u"7", 100, false, 700},
    };
    for (const auto& c : decimals) {
        SCOPED_TRACE(c.stored);
        Type(c.typed);
        HcfgSaveDecimalRow(grid, 1, View(), 4, 4, c.scale, u"%.3f Mbit/s", c.comma);
        EXPECT_EQ(HcfgGetField(View(), 4, 4), c.stored);
    }
    // A negative rate, or one past the field, is refused.
    HcfgSetField(View(), 4, 4, 2000);
    // The field holds up to 4294967295 thousandths, so 4294967.295 is the largest rate and
    // 4294967.296 is one step too far. 1 000 and 2.0.1 are refused whole, not read up to the first
    // odd character.
    for (const char16_t* typed : {u"-1.5", u"4294967.296", u"", u"1 000", u"2.0.1", u"7abc"})
        ExpectRefused(
            typed, [&] { HcfgSaveDecimalRow(grid, 1, View(), 4, 4, 1000, u"%.3f Mbit/s"); }, 2000,
            u"2.000 Mbit/s", u"Enter a number from 0.000 Mbit/s to 4294967.295 Mbit/s");
    // A thousandth that one decimal cannot show survives a save of its text.
    HcfgSetField(View(), 4, 4, 2345);
    HcfgFillDecimalRow(grid, 1, View(), 4, 4, 1000, u"%.1f Mbit/s");
    EXPECT_EQ(Cell(), CString(u"2.3 Mbit/s"));
    HcfgSaveDecimalRow(grid, 1, View(), 4, 4, 1000, u"%.1f Mbit/s");
    EXPECT_EQ(HcfgGetField(View(), 4, 4), 2345u);
}

// The cases run on one buffer in order. The empty text stores 0:00:00, and the refused cases
// behind it expect just that time to be kept, so a case put between them has to store zeros too.
TEST_F(RowsFixture, DurationsSplitAtTheColons) {
    const struct {
        const char16_t* typed;
        DWORD hours;
        BYTE minutes, seconds;
        bool refused = false;
    } cases[] = {
        {u"1:02:03", 1, 2, 3},
        {u"300:5:7", 300, 5, 7},
        {u"65535:0:0", 65535, 0, 0},
        {u"12", 12, 0, 0},
        {u"0:123:9", 0, 12, 9},
        {u"", 0, 0, 0},
        // Hours past the field, or a part below 0: refused, the time kept.
        {u"70000:0:0", 0, 0, 0, true},
        {u"-1:00:00", 0, 0, 0, true},
        {u"1:-5:00", 0, 0, 0, true},
        {u"1:00:300", 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        Type(c.typed);
        tk::MessageBoxSeen box;
        if (c.refused) tk::AnswerMessageBox(IDOK, &box);
        // Hours take two bytes at 2, minutes the byte at 1 and seconds the byte at 0. Missing
        // parts become 0, so 12 means twelve hours; of the minutes 123 the first two digits count,
        // giving 12.
        HcfgSaveDurationRow(grid, 1, View(), 2, 2, 1, 0);
        EXPECT_EQ(box.seen, c.refused);
        if (c.refused) {
            EXPECT_EQ(Cell(), CString(u"0:00:00"));
            EXPECT_NE(box.text.find(u"hours from 0 to 65535"), std::u16string::npos);
        }
        // The three fields are compared in refused cases too, so a text with one bad part must not
        // store its good ones: 1:-5:00 leaves the hours at 0.
        EXPECT_EQ(HcfgGetField(View(), 2, 2), c.hours);
        EXPECT_EQ(data[1], c.minutes);
        EXPECT_EQ(data[0], c.seconds);
    }
    HcfgSetField(View(), 2, 2, 1);
    data[1] = 2;
    data[0] = 3;
    HcfgFillDurationRow(grid, 1, View(), 2, 2, 1, 0);
    EXPECT_EQ(Cell(), CString(u"1:02:03"));
}

// A limit finds its row by number, by exact label or by part of a label, clamps the number and
// writes it back with the unit: 500 s becomes 300 s. The rewritten text drops a plus sign, so +12
// becomes 12. An empty text counts as 0 here, while the save of a number row refuses it.
TEST_F(RowsFixture, LimitsFindTheirRowsClampAndWriteTheUnit) {
    grid.SetRowCount(4);
    grid.SetItemText(1, 0, u"TTL:");
    grid.SetItemText(2, 0, u"L3 - BGP - TTL:");
    grid.SetItemText(3, 0, u"Timeout:");
    const struct {
        HcfgLimit limit;
        int row;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {
        {{HcfgLimitMatch::Label, 0, u"TTL:", 1, 255}, 1, u"300", u"255"},
        {{HcfgLimitMatch::LabelContains, 0, u"TTL:", 1, 255}, 2, u"0", u"1"},
        {{HcfgLimitMatch::Row, 3, nullptr, 1, 300, u" s"}, 3, u"500 s", u"300 s"},
        {{HcfgLimitMatch::Row, 3, nullptr, 5, 60, u"", HcfgStar::ToMinimum}, 3, u"*", u"5"},
        {{HcfgLimitMatch::Row, 3, nullptr, 5, 60, u"", HcfgStar::Keep}, 3, u"*x", u"*"},
        {{HcfgLimitMatch::Row, 3, nullptr, -10, 10}, 3, u"-70000", u"-10"},
        {{HcfgLimitMatch::Row, 3, nullptr, 0, 4095}, 3, u"", u"0"},
        {{HcfgLimitMatch::Row, 3, nullptr, 0, 4095}, 3, u"+12", u"12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Type(c.typed, c.row);
        const HcfgLimit table[] = {c.limit};
        // The star setting decides about texts that begin with *: ToMinimum turns * into 5, and
        // Keep reduces *x to a bare *.
        HcfgApplyLimits(grid, table);
        EXPECT_EQ(Cell(c.row), CString(c.shown));
    }
    // The exact label does not take the prefixed row; a row beyond the grid is no row.
    Type(u"999", 2);
    const HcfgLimit exact[] = {{HcfgLimitMatch::Label, 0, u"TTL:", 1, 255},
                               {HcfgLimitMatch::Row, 9, nullptr, 1, 2}};
    // The label of row 2 contains TTL: but does not equal it, so 999 stays although it is past the
    // maximum. The grid has four rows, and the limit for row 9 is passed over.
    HcfgApplyLimits(grid, exact);
    EXPECT_EQ(Cell(2), CString(u"999"));

    // The comma counts as a decimal point for this limit: 0,05 is below 0.1 and is raised to it,
    // while 12,5 is in range and is just rewritten with three decimals.
    const HcfgDecimalLimit rate{u"Rate:", 0.1, 1000.0, u"%.3f Mbit/s", HcfgStar::None, true};
    Type(u"0,05", 1);
    HcfgApplyDecimalLimit(grid, 1, rate);
    EXPECT_EQ(Cell(1), CString(u"0.100 Mbit/s"));
    Type(u"12,5", 1);
    HcfgApplyDecimalLimit(grid, 1, rate);
    EXPECT_EQ(Cell(1), CString(u"12.500 Mbit/s"));

    // A text that is no number is refused naming the limit's range, and the
    // cell shows what it showed before the edit.
    for (const char16_t* typed : {u"letters", u"1,000", u"12.5", u"7abc"}) {
        SCOPED_TRACE(CStringA(typed).GetString());
        grid.SetItemText(3, 1, u"30 s");
        // Notes 30 s as the text to go back to. The edit below uses SetItemText, since Type would
        // clear the item data and with it the noted text.
        HcfgRememberCell(grid, 3);
        grid.SetItemText(3, 1, typed);
        tk::MessageBoxSeen box;
        tk::AnswerMessageBox(IDOK, &box);
        const HcfgLimit timeout[] = {{HcfgLimitMatch::Row, 3, nullptr, 1, 300, u" s"}};
        HcfgApplyLimits(grid, timeout);
        EXPECT_EQ(Cell(3), CString(u"30 s"));
        EXPECT_FALSE(HcfgCellEdited(grid, 3));
        EXPECT_NE(box.text.find(u"Enter a whole number from 1 to 300 s"), std::u16string::npos);
    }
    grid.SetItemText(1, 1, u"5.000 Mbit/s");
    HcfgRememberCell(grid, 1);
    grid.SetItemText(1, 1, u"1 000");
    tk::MessageBoxSeen box;
    tk::AnswerMessageBox(IDOK, &box);
    HcfgApplyDecimalLimit(grid, 1, rate);
    EXPECT_EQ(Cell(1), CString(u"5.000 Mbit/s"));
    EXPECT_NE(box.text.find(u"Enter a number from 0.100 Mbit/s to 1000.000 Mbit/s"), std::u16string::npos);
}

TEST_F(RowsFixture, ChoicesShowTheFieldsEntryAndStoreTheChosenOne) {
    // The third option carries a mask: it is offered when its bit 0x01 is set in the offered
    // value, so 0 leaves two entries and a field of 4 then shows nothing.
    const HcfgOption options[] = {{u"Off", 0}, {u"On", 1}, {u"Extra", 4, 0x01}};
    const struct {
        BYTE stored;
        DWORD offered;
        const char16_t* shown;
        int entries;
    } fills[] = {
        {1, kHcfgAllOffered, u"On", 3},
        {4, 0, u"", 2},
        {4, 1, u"Extra", 3},
        {7, kHcfgAllOffered, u"", 3},
    };
    for (const auto& c : fills) {
        SCOPED_TRACE(c.stored);
        Type(u"text of another row");
        data[5] = c.stored;
        HcfgFillChoiceRow(grid, 1, View(), 5, 1, options, c.offered);
        EXPECT_EQ(Cell(), CString(c.shown));
        auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(1, 1));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetOptions().GetSize(), c.entries);
        EXPECT_EQ(combo->GetStyle(), DWORD(CBS_DROPDOWNLIST));
    }
    const struct {
        const char16_t* typed;
        BYTE stored;
    } saves[] = {{u"On", 1}, {u"on", 1}, {u"Extra", 4}, {u"", 4}, {u"Off", 0}};
    // The byte carries over from case to case: Extra stores 4, and the empty text behind it is
    // expected to keep that 4. Upper and lower case are the same here, so on stores the value of
    // On.
    for (const auto& c : saves) {
        SCOPED_TRACE(c.stored);
        Type(c.typed);
        HcfgSaveChoiceRow(grid, 1, View(), 5, 1, options);
        EXPECT_EQ(data[5], c.stored);
    }
}

TEST_F(RowsFixture, ListChoicesFallBackToTheNumberPlusOne) {
    // The name alpha stands at 0 and at 2, so the flag for the last match decides which index is
    // stored: 0 without it, 2 with it.
    const std::vector<CString> texts = {u"alpha", u"[2]", u"alpha"};
    const struct {
        const std::vector<CString>* texts;
        BYTE stored;
        const char16_t* shown;
        const char16_t* typed;
        bool last;
        BYTE saved;
    } cases[] = {
        // Without a list: the number shown is the field plus 1, from 1 to 256;
        // any other text is refused and the field kept.
        {nullptr, 0, u"1", u"3", false, 2},      {nullptr, 0, u"1", u"256", false, 255},
        {nullptr, 4, u"5", u"0", false, 4},      {nullptr, 4, u"5", u"300", false, 4},
        {nullptr, 4, u"5", u"-5", false, 4},     {nullptr, 4, u"5", u"x", false, 4},
        {&texts, 1, u"[2]", u"alpha", false, 0}, {&texts, 1, u"[2]", u"alpha", true, 2},
        {&texts, 9, u"", u"missing", false, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        data[2] = c.stored;
        HcfgFillListChoiceRow(grid, 1, View(), 2, 1, c.texts);
        EXPECT_EQ(Cell(), CString(c.shown));
        Type(c.typed);
        // A refused number: the box names the form, the cell shows the field again.
        const bool refused = !c.texts && c.saved == c.stored;
        tk::MessageBoxSeen box;
        // Refusal is derived from the table: without a list, a field that ends as it began means
        // refused, so an accepted number must change the field. The number typed is the byte plus
        // 1: 256 stores 255, while 300 would need 299 and is refused.
        if (refused) tk::AnswerMessageBox(IDOK, &box);
        HcfgSaveListChoiceRow(grid, 1, View(), 2, 1, c.texts, c.last);
        EXPECT_EQ(data[2], c.saved);
        EXPECT_EQ(box.seen, refused);
        if (refused) {
            EXPECT_EQ(Cell(), CString(c.shown));
            EXPECT_NE(box.text.find(u"Enter a whole number from 1 to 256"), std::u16string::npos);
        }
    }
}

// The three kinds differ in what stands behind the text: Terminated writes one zero and leaves the
// bytes after it, ZeroFilled clears the rest, BlankPadded fills it with blanks. A ZeroFilled text
// of the full width has no closing zero, so the fill has to stop at the width.
TEST_F(RowsFixture, TextFormsCutAtTheirWidthsAndKeepOrFillTheTail) {
    const struct {
        HcfgText kind;
        int maxChars;
        const char16_t* typed;
        const char* field; // 6 bytes from offset 2
        const char16_t* shown;
    } cases[] = {
        {HcfgText::Terminated, 5, u"ab", "ab\0XXX", u"ab"},
        {HcfgText::Terminated, 5, u"abcdefgh", "abcde\0", u"abcde"},
        {HcfgText::Terminated, 3, u"abcdefgh", "abc\0XX", u"abc"},
        {HcfgText::ZeroFilled, 5, u"ab", "ab\0\0\0\0", u"ab"},
        {HcfgText::ZeroFilled, 6, u"abcdefgh", "abcdef", u"abcdef"},
        {HcfgText::BlankPadded, 6, u"ab", "ab    ", u"ab"},
        {HcfgText::BlankPadded, 6, u"  ab   ", "  ab  ", u"  ab"},
        {HcfgText::BlankPadded, 6, u"\u00e9t\u00e9", "\xe9t\xe9   ", u"\u00e9t\u00e9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field, 6));
        data.assign(16, 'X');
        Type(c.typed);
        HcfgSaveTextRow(grid, 1, View(), 2, 6, c.kind, c.maxChars);
        EXPECT_EQ(std::string(data.begin() + 2, data.begin() + 8), std::string(c.field, 6));
        EXPECT_EQ(data[8], 'X');
        HcfgFillTextRow(grid, 1, View(), 2, 6, c.kind);
        // Blanks at the end are taken for padding and dropped, those in front are kept; the
        // accented letters take one byte each.
        EXPECT_EQ(Cell(), CString(c.shown));
    }
}

// IPv4 rows take one to four numbers from 0 to 255 (the short form 10.1 is
// 0.0.10.1); IPv6 rows eight groups of one to four digits. Anything else is
// refused: the box names the row and the form, field and cell keep the old
// address.
TEST_F(RowsFixture, AddressesTakeTheirFormsAndRefuseTheRest) {
    const struct {
        const char16_t* typed;
        bool refused;
        BYTE bytes[4];
    } ipv4[] = {
        {u"10.1", false, {1, 10, 0, 0}},
        {u"192.168.1.10", false, {10, 1, 168, 192}},
        {u" 255.255.255.0 ", false, {0, 255, 255, 255}},
        {u"7", false, {7, 0, 0, 0}},
        {u"0.0.0.0", false, {0, 0, 0, 0}},
        {u"300.1.2.999", true, {4, 3, 2, 1}},
        {u"255.255.255.2555555", true, {4, 3, 2, 1}},
        {u"abc.def.1.2", true, {4, 3, 2, 1}},
        {u"1.2.300.4", true, {4, 3, 2, 1}},
        {u"1.2.3.4.5", true, {4, 3, 2, 1}},
        {u"1..2", true, {4, 3, 2, 1}},
        {u"1.2.3.", true, {4, 3, 2, 1}},
        {u"-1.2.3.4", true, {4, 3, 2, 1}},
        {u" ", false, {0, 0, 0, 0}},
    };
    grid.SetItemText(1, 0, u"Gateway:");
    for (const auto& c : ipv4) {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        const BYTE before[4] = {4, 3, 2, 1};
        std::copy(before, before + 4, data.begin());
        Type(c.typed);
        tk::MessageBoxSeen box;
        if (c.refused) tk::AnswerMessageBox(IDOK, &box);
        HcfgSaveIpv4Row(grid, 1, View(), 0);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), Bytes(c.bytes, c.bytes + 4));
        EXPECT_EQ(box.seen, c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(Cell(), CString(u"1.2.3.4"));
        EXPECT_NE(box.text.find(u"Gateway: \"" + std::u16string(c.typed) + u"\" is refused."),
                  std::u16string::npos);
        EXPECT_NE(box.text.find(u"up to four numbers from 0 to 255 separated by full stops"),
                  std::u16string::npos);
        EXPECT_NE(box.text.find(u"The value stays: 1.2.3.4"), std::u16string::npos);
    }
    Type(u"192.168.1.10");
    HcfgSaveIpv4Row(grid, 1, View(), 0);
    HcfgFillIpv4Row(grid, 1, View(), 0);
    EXPECT_EQ(Cell(), CString(u"192.168.1.10"));

    const struct {
        const char16_t* typed;
        bool refused;
        WORD groups[8];
    } ipv6[] = {
        {u"2001:0db8:0000:0000:0000:0000:0000:0001", false, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}},
        {u"1:2:3:4:5:6:7:ABCD", false, {1, 2, 3, 4, 5, 6, 7, 0xabcd}},
        {u"2001:db8::1", true, {9, 9, 9, 9, 9, 9, 9, 9}},
        {u"::1", true, {9, 9, 9, 9, 9, 9, 9, 9}},
        {u"12345:x:ff", true, {9, 9, 9, 9, 9, 9, 9, 9}},
        {u"1:2:3:4:5:6:7:8:9", true, {9, 9, 9, 9, 9, 9, 9, 9}},
        {u"", true, {9, 9, 9, 9, 9, 9, 9, 9}},
    };
    grid.SetItemText(1, 0, u"IPv6 address:");
    for (const auto& c : ipv6) {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        for (int g = 0; g < 8; ++g)
            HcfgSetField(View(), 2 * g, 2, 9);
        Type(c.typed);
        tk::MessageBoxSeen box;
        if (c.refused) tk::AnswerMessageBox(IDOK, &box);
        HcfgSaveIpv6Row(grid, 1, View(), 0);
        for (int g = 0; g < 8; ++g)
            EXPECT_EQ(HcfgGetField(View(), 2 * g, 2), c.groups[g]) << g;
        EXPECT_EQ(box.seen, c.refused);
        if (!c.refused) continue;
        EXPECT_EQ(Cell(), CString(u"0009:0009:0009:0009:0009:0009:0009:0009"));
        EXPECT_NE(box.text.find(u"IPv6 address: \""), std::u16string::npos);
        EXPECT_NE(box.text.find(u"eight groups of one to four hexadecimal digits"), std::u16string::npos);
    }
    Type(u"2001:0db8:0000:0000:0000:0000:0000:0001");
    HcfgSaveIpv6Row(grid, 1, View(), 0);
    // Within a group the low byte comes first, but the groups themselves keep their typed order:
    // 2001 fills bytes 0 and 1 as 01, 20.
    EXPECT_EQ(data[0], 0x01);
    EXPECT_EQ(data[1], 0x20);
    HcfgFillIpv6Row(grid, 1, View(), 0);
    EXPECT_EQ(Cell(), CString(u"2001:0db8:0000:0000:0000:0000:0000:0001"));
    EXPECT_NE(dynamic_cast<CGridCellIPv6*>(grid.GetCell(1, 1)), nullptr);
}

// Groups are matched to bytes from the right: 7:123 puts 0x23 into the last byte and 7 into the
// one before, and the bytes without a group become 0. No answer is queued, as none of these texts
// is refused; zz counts as 0 and leaves 11 and 33 on either side intact.
TEST_F(RowsFixture, MacRowsReadFromTheRightAndNoGroupSpoilsAnother) {
    const struct {
        const char16_t* typed;
        BYTE mac[6];
    } macs[] = {
        {u"01:02:03:0a:0B:ff", {1, 2, 3, 10, 11, 255}},
        {u"1A2B3C", {0, 0, 0, 0, 0, 0xB3}},
        {u"5G", {0, 0, 0, 0, 0, 5}},
        {u"11:zz:33", {0, 0, 0, 0x11, 0, 0x33}},
        {u" 7:123", {0, 0, 0, 0, 7, 0x23}},
    };
    for (const auto& c : macs) {
        SCOPED_TRACE(c.mac[5]);
        Type(c.typed);
        HcfgSaveMacRow(grid, 1, View(), 0);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + 6), Bytes(c.mac, c.mac + 6));
    }
    HcfgFillMacRow(grid, 1, View(), 0);
    EXPECT_EQ(Cell(), CString(u"00:00:00:00:07:23"));
}

// The prefix 0x is optional. A text of more than two characters is read from the third on, where
// the digits stand behind a prefix; abcdef therefore gives 0xcd. A text such as zz stores 0 and is
// not refused.
TEST_F(RowsFixture, HexRowsReadTheirDigits) {
    const struct {
        const char16_t* typed;
        BYTE stored;
    } cases[] = {{u"0x11", 0x11}, {u"11", 0x11},     {u"", 0},       {u"0x", 0},
                 {u"zz", 0},      {u"abcdef", 0xcd}, {u"0XfF", 0xff}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        data[3] = 0x77;
        Type(c.typed);
        HcfgSaveHexByteRow(grid, 1, View(), 3);
        EXPECT_EQ(data[3], c.stored);
    }
    HcfgFillHexByteRow(grid, 1, View(), 3);
    EXPECT_EQ(Cell(), CString(u"0xff"));

    // A count past the most shows the most and is kept until an edit; the
    // data stops at the view.
    data.assign(16, 0xAA);
    data[0] = 40;
    // The count byte asks for 40 and the row allows 32, but the view has 15 bytes behind the
    // count; each shows as two digits and a blank, 45 characters.
    HcfgFillHexBytesRow(grid, 1, View(), 0, 1, 32);
    EXPECT_EQ(Cell().GetLength(), 15 * 3);
    HcfgSaveHexBytesRow(grid, 1, View(), 0, 1, 32);
    EXPECT_EQ(data[0], 40);
    Type(u"01 02 03");
    // The edit stores 3 as the new count and then three bytes; the byte behind them keeps its
    // 0xAA. The empty text further down sets the count to 0 and leaves the old bytes in place.
    HcfgSaveHexBytesRow(grid, 1, View(), 0, 1, 32);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 5), (Bytes{3, 1, 2, 3, 0xAA}));
    Type(u"");
    HcfgSaveHexBytesRow(grid, 1, View(), 0, 1, 32);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 5), (Bytes{0, 1, 2, 3, 0xAA}));
}

// A number, text or address field counts as outside as soon as its last byte is: the view has 16
// bytes, so 4 bytes at 14 end at 18 and 7 at 10 end at 17. Such a row shows an empty grey cell,
// and a save has to leave the whole view alone, including the bytes that would fit.
TEST_F(RowsFixture, FieldsBeyondTheViewShowGreyAndAreNeverWritten) {
    const HcfgOption options[] = {{u"Off", 0}};
    // The unary plus turns each lambda into a function pointer, which gives the list one common
    // element type.
    const auto fills = {
        +[](CGridCtrl& g, HcfgBytes b) { HcfgFillNumberRow(g, 1, b, 14, 4); },
        +[](CGridCtrl& g, HcfgBytes b) { HcfgFillTextRow(g, 1, b, 10, 7, HcfgText::Terminated); },
        +[](CGridCtrl& g, HcfgBytes b) { HcfgFillIpv6Row(g, 1, b, 1); },
        // A password field the view holds in part is edited over what it holds.
        +[](CGridCtrl& g, HcfgBytes b) { HcfgFillScrambledRow(g, 1, b, 16, 5); },
        +[](CGridCtrl& g, HcfgBytes b) { HcfgFillHexBytesRow(g, 1, b, 16, 17, 4); },
    };
    for (auto fill : fills) {
        Type(u"old");
        fill(grid, View());
        EXPECT_EQ(Cell(), CString());
        EXPECT_TRUE(ReadOnlyGrey());
    }
    data.assign(16, 0x5A);
    // This text is no number, yet no box answer is queued: the saves have to give up on the
    // missing field before they judge the text.
    Type(u"1.2.3.4");
    HcfgSaveNumberRow(grid, 1, View(), 14, 4);
    HcfgSaveTextRow(grid, 1, View(), 10, 7, HcfgText::ZeroFilled, 7);
    HcfgSaveIpv4Row(grid, 1, View(), 13);
    HcfgSaveMacRow(grid, 1, View(), 11);
    HcfgSaveIpv6Row(grid, 1, View(), 1);
    HcfgSaveScrambledRow(grid, 1, View(), 16, 5);
    HcfgSaveChoiceRow(grid, 1, View(), 16, 1, options);
    // Minutes and seconds at 0 and 1 lie inside the view, but the hours at 15 need a second byte,
    // so none of the three is written.
    HcfgSaveDurationRow(grid, 1, View(), 15, 2, 0, 1);
    EXPECT_EQ(data, Bytes(16, 0x5A));
    // A refill of the row as an ordinary field makes it editable again.
    HcfgFillNumberRow(grid, 1, View(), 0, 1);
    EXPECT_FALSE(grid.GetItemState(1, 1) & GVIS_READONLY);
    EXPECT_EQ(Cell(), CString(u"90"));
}

// The return value says whether the text was cut. The second call finds four characters and
// returns false without a box, so one queued answer is enough.
TEST_F(RowsFixture, TheNotedLengthBoxCutsWithItsOwnCaption) {
    Type(u"abcdefghij");
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    EXPECT_TRUE(HcfgKeepCellLengthNoted(grid, 1, 4));
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, u"Please note");
    EXPECT_EQ(seen.text, u"Only the first 4 characters are used.");
    EXPECT_TRUE(seen.style & MB_ICONEXCLAMATION);
    EXPECT_EQ(Cell(), CString(u"abcd"));
    EXPECT_FALSE(HcfgKeepCellLengthNoted(grid, 1, 4));
}

} // namespace gridrows_test
