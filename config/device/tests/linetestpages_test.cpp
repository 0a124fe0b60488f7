// The copper test unit's LED blinking and PoE pages on files on disk: rows
// present only for the settings that exist, choices stored byte for byte.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <string>
#include <vector>

namespace linetestpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

using LineTestPages = DevicePageFixture;

constexpr WORD kLed = 0xe4;
constexpr WORD kPoe = 0x12d;

} // namespace

TEST_F(LineTestPages, LedRowsExistOnlyForSettingsThatExist) {
    const struct {
        Bytes fields;
        Lines shown;
        int row; // chosen in, 0 for none
        const char16_t* choice;
        Bytes saved;
    } cases[] = {
        {{3, 5}, {{u"On time:", u"3s"}, {u"Off time:", u"5s"}}, 2, u"1s", {3, 1}},
        {{0xfb, 2}, {{u"Off time:", u"2s"}}, 1, u"4s", {0xfb, 4}},
        {{2, 0xfb}, {{u"On time:", u"2s"}}, 1, u"5s", {5, 0xfb}},
        {{0xfb, 0xfb}, {}, 0, nullptr, {0xfb, 0xfb}},
        // A stored time out of range shows no option and stays when another row is edited.
        {{9, 1}, {{u"On time:", u""}, {u"Off time:", u"1s"}}, 2, u"2s", {9, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fields[0]) << "," << int(c.fields[1]));
        Show(kLed, c.fields);
        EXPECT_EQ(Rows(), int(c.shown.size()) + 1);
        EXPECT_EQ(Shown(), c.shown);
        if (c.row) {
            EXPECT_TRUE(Choose(c.row, c.choice));
            // The marker is never offered, whatever row is open.
            EXPECT_FALSE(Choose(c.row, u"251"));
        }
        Save();
        EXPECT_EQ(SavedFields(kLed), c.saved);
    }
}

TEST_F(LineTestPages, PoePowerClassRoundTrips) {
    const char16_t* const names[] = {u"Automatic", u"Class 0", u"Class 1",
                                     u"Class 2",   u"Class 3", u"Class 4"};
    for (BYTE stored = 0; stored < 6; ++stored) {
        SCOPED_TRACE(int(stored));
        Show(kPoe, {stored});
        EXPECT_EQ(Shown(), (Lines{{u"Power class:", names[stored]}}));
        const BYTE chosen = BYTE((stored + 1) % 6);
        EXPECT_TRUE(Choose(1, names[chosen]));
        Save();
        EXPECT_EQ(SavedFields(kPoe), Bytes{chosen});
    }
    // A class the page does not know shows empty and is kept on save.
    Show(kPoe, {6});
    EXPECT_EQ(Value(1), u"");
    Apply();
    Save();
    EXPECT_EQ(SavedFields(kPoe), Bytes{6});
}

} // namespace linetestpages_test
