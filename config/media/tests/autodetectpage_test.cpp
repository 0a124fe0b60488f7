// The xDSL auto detection page: its 26 rows and colours, the access
// profiles offered by name (or numbered without any), the index shown plus
// one and the time corrections.
#include "autodetectpage.h"
#include "hcfg_page_fixture.h"

#include "testkit/testkit.h"

#include <string>
#include <vector>

namespace autodetectpage_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Padded;
constexpr WORD kAutoDetect = 0xE1;

// The fields from +4: entry n's (index, available) at +4 + 2(n-1), its
// (access, profile, minutes, seconds) at +14 + 4(n-1).
Bytes Entries(const std::vector<Bytes>& pairs, const std::vector<Bytes>& quads) {
    Bytes out;
    for (const Bytes& p : pairs)
        out.insert(out.end(), p.begin(), p.end());
    for (const Bytes& q : quads)
        out.insert(out.end(), q.begin(), q.end());
    return out;
}
const Bytes kFields = Entries({{0, 1}, {4, 0}, {1, 1}, {2, 7}, {255, 1}},
                              {{6, 0, 1, 5}, {13, 1, 12, 30}, {6, 2, 60, 0}, {9, 25, 0, 30}, {13, 5, 2, 3}});

// Access profiles with the given names (15 blank-padded bytes at +9 of sub id 1).
auto WithProfiles(std::vector<std::string> names) {
    return [names](HcfgConfigBuilder& b) {
        for (size_t i = 0; i < names.size(); ++i) {
            Bytes payload = {0, 0};
            const Bytes name = Padded(names[i], 15, ' ');
            payload.insert(payload.end(), name.begin(), name.end());
            b.SubBlock(0xA5, BYTE(i), 0x01, payload);
        }
    };
}

struct AutoDetect : HcfgPageFixture {
    // The colour in the right part of a value cell of the page rendered to a PNG file.
    COLORREF CellColour(int row) {
        EXPECT_TRUE(qx::testkit::RenderToPng(page->GetSafeHwnd(), (dir / "autodetect.png").string()));
        CRect cell;
        if (!Grid().GetCellRect(row, 1, &cell)) return CLR_INVALID;
        return qx::testkit::PixelAt(Grid().GetSafeHwnd(), cell.left + cell.Width() * 7 / 8,
                                    cell.CenterPoint().y);
    }
};

} // namespace

TEST_F(AutoDetect, RowsOfTheFiveEntriesWithoutAccessProfiles) {
    ShowMainBlock(kAutoDetect, kFields);
    EXPECT_EQ(PageClass(), "CXdslAutoDetect");
    ASSERT_EQ(Rows(), 26);
    const HcfgLines first = {{u"Profile 1 available:", u"Yes"},
                             {u"Profile 1 index:", u"1"},
                             {u"Profile 1 access:", u"ADSL"},
                             {u"Profile 1 XDSL profile name:", u"Profile 1"},
                             {u"Profile 1 time (minutes):", u"1:05"}};
    const HcfgLines shown = Shown();
    EXPECT_EQ(HcfgLines(shown.begin(), shown.begin() + 5), first);
    EXPECT_EQ(Value(6), u"No"); // entry 2 unavailable
    EXPECT_EQ(Value(16), u"");  // entry 4's availability 7 is no option
    EXPECT_EQ(Value(17), u"3"); // entry 4's index 2
    EXPECT_EQ(Label(18), u"Profile 4 access:");
    EXPECT_EQ(Value(18), u"");    // access 9
    EXPECT_EQ(Value(19), u"");    // profile 25 of 20 numbered
    EXPECT_EQ(Value(22), u"256"); // index 255
    EXPECT_EQ(Value(25), u"2:03");
    std::vector<std::u16string> numbered;
    for (int i = 1; i <= 20; ++i)
        numbered.push_back(u"Profile " +
                           std::u16string(static_cast<LPCWSTR>(CString(std::to_string(i).c_str()))));
    EXPECT_EQ(Entries(4), numbered);
    EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"No", u"Yes"}));
    EXPECT_EQ(Entries(3), (std::vector<std::u16string>{u"ADSL", u"VDSL"}));

    // Entries 1, 3 and 5 light green, 2 and 4 light blue.
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CellColour(row), ((row - 1) / 5) % 2 ? RGB(225, 225, 250) : RGB(225, 250, 225));
    }

    // An untouched store keeps every byte, the unknown values included.
    Touch(19);
    Touch(8);
    EXPECT_EQ(Value(8), u"VDSL");
    ExpectEditSaved(
        [&] {
            ASSERT_TRUE(Choose(4, u"Profile 7"));
            ASSERT_TRUE(Choose(9, u"Profile 20"));
            TypeRefused(2, u"0");
            Type(2, u"256");
            ASSERT_TRUE(Choose(8, u"ADSL"));
            ASSERT_TRUE(Choose(6, u"Yes"));
        },
        {}, {{4, {255}}, {7, {1}}, {15, {6}}, {18, {6, 19}}}, kAutoDetect);
}

TEST_F(AutoDetect, AccessProfilesAreOfferedByName) {
    ShowMainBlock(kAutoDetect, kFields, WithProfiles({"Office", "Home  ", "Office"}));
    EXPECT_EQ(Entries(4),
              (std::vector<std::u16string>{u"Office         ", u"Home           ", u"Office         "}));
    EXPECT_EQ(Value(4), u"Office         ");  // position 0
    EXPECT_EQ(Value(9), u"Home           ");  // position 1
    EXPECT_EQ(Value(14), u"Office         "); // position 2, the second "Office"
    EXPECT_EQ(Value(24), u"");                // position 5 of three
    ExpectEditSaved(
        [&] {
            Touch(14);
            Touch(24);
            ASSERT_TRUE(Choose(9, u"Office         "));
        },
        {}, {{19, {0}}}, kAutoDetect);

    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i)
        many.push_back("P" + std::to_string(i));
    ShowMainBlock(kAutoDetect, kFields, WithProfiles(many));
    ASSERT_EQ(Entries(4).size(), 20u);
    EXPECT_EQ(Entries(4).back(), u"P19            ");
    Save();
}

TEST_F(AutoDetect, TimesAreCorrectedToHalfAMinuteUpToAnHour) {
    ShowMainBlock(kAutoDetect, kFields);
    const struct {
        const char16_t* typed;
        const char16_t* shown;
        BYTE minutes, seconds;
    } cases[] = {
        {u"0:10", u"0:30", 0, 30},    {u"75:00", u"60:00", 60, 0}, {u"60:20", u"60:00", 60, 0},
        {u"12:75", u"12:59", 12, 59}, {u"5", u"0:30", 0, 30},      {u"7:5", u"7:05", 7, 5},
        {u"-3:-4", u"0:30", 0, 30},   {u"abc", u"0:30", 0, 30},    {u"59:59", u"59:59", 59, 59},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        Type(10, c.typed);
        EXPECT_EQ(Value(10), c.shown);
        EXPECT_EQ(PageBlock().at(20), c.minutes);
        EXPECT_EQ(PageBlock().at(21), c.seconds);
    }
    Save();
    EXPECT_EQ(SavedBlock(kAutoDetect).at(21), 59);
}

} // namespace autodetectpage_test
