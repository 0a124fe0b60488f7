// The line qualifying page on files on disk: each bandwidth keeps its own
// band plan, offered by the bandwidth shown.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <string>
#include <vector>

namespace lqconfigpage_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

constexpr WORD kLq = 0x99;

struct LineQualifying : DevicePageFixture {
    // bandwidth, six band plans, impedance, send level
    void Show(const Bytes& fields) { DevicePageFixture::Show(kLq, fields); }
    Bytes SavedFields() { return DevicePageFixture::SavedFields(kLq); }
};

//                  bw  plans per bandwidth      imp lvl
const Bytes kStored{2, 1, 0, 10, 17, 18, 21, 1, 2};

} // namespace

TEST_F(LineQualifying, ShowsTheBandPlanOfTheStoredBandwidthAndSavesUnchanged) {
    Show(kStored);
    EXPECT_EQ(Shown(), (Lines{{u"Bandwidth:", u"8,8 MHz"},
                              {u"Bandplan:", u"VDSL 998-M2x-B"},
                              {u"Impedance:", u"120 Ohm"},
                              {u"Send level:", u"0 dBm"}}));
    Apply();
    Save();
    EXPECT_EQ(SavedFields(), kStored);
}

TEST_F(LineQualifying, ChoosingABandwidthOffersItsBandPlansAndKeepsTheOthers) {
    const struct {
        const char16_t* bandwidth;
        const char16_t* shownPlan;  // the stored plan of the new bandwidth
        const char16_t* offered;    // one plan the new bandwidth offers
        const char16_t* notOffered; // one it does not
        int planOffset;             // from +4: the new bandwidth's plan
        BYTE planValue;             // stored once the offered plan is chosen
    } cases[] = {
        {u"30 MHz", u"VDSL 998ADE30-M2x-NUS0-M", u"VDSL 998ADE30-M2x-NUS0-A", u"VDSL 998ADE17-M2x-A", 6, 20},
        {u"17,6 MHz", u"VDSL 998ADE17-M2x-B", u"VDSL 998ADE17-M2x-A", u"VDSL 998-M2x-A", 5, 17},
        {u"1,1 MHz", u"ADSL Annex B", u"ADSL Annex A", u"ADSL Annex M", 1, 0},
        // The stored plan of 12 MHz (17) is offered there; 2,2 MHz holds 0.
        {u"12 MHz", u"VDSL 998ADE17-M2x-A", u"VDSL 998-M2x-A", u"ADSL Annex A", 4, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bandwidth, c.bandwidth + std::char_traits<char16_t>::length(c.bandwidth)));
        Show(kStored);
        ASSERT_TRUE(Choose(1, c.bandwidth));
        EXPECT_EQ(Value(2), c.shownPlan);
        EXPECT_FALSE(Choose(2, c.notOffered));
        ASSERT_TRUE(Choose(2, c.offered));
        EXPECT_EQ(Value(2), c.offered);
        Save();
        Bytes expected = kStored;
        expected[0] = BYTE(c.planOffset - 1);
        expected[size_t(c.planOffset)] = c.planValue;
        EXPECT_EQ(SavedFields(), expected);
        // The old bandwidth's plan (8,8 MHz: 10) stays.
        EXPECT_EQ(SavedFields()[3], 10);
    }
}

TEST_F(LineQualifying, AStoredPlanNotOfferedForTheNewBandwidthShowsEmptyAndStays) {
    // 2,2 MHz holds "VDSL 998-M2x-A" (9), not an ADSL plan.
    Show({0, 0, 9, 10, 17, 18, 21, 0, 0});
    ASSERT_TRUE(Choose(1, u"2,2 MHz"));
    EXPECT_EQ(Value(2), u"");
    Touch(3);
    Save();
    EXPECT_EQ(SavedFields(), (Bytes{1, 0, 9, 10, 17, 18, 21, 0, 0}));
}

TEST_F(LineQualifying, AnUnknownBandwidthBecomesTheFirstWhenABandRowIsEdited) {
    const Bytes unknown = {7, 1, 0, 10, 17, 18, 21, 0, 0};
    Show(unknown);
    EXPECT_EQ(Value(1), u"");
    EXPECT_EQ(Fields()[0], 7); // shown, not written
    EXPECT_EQ(Value(2), u"ADSL Annex B");
    Touch(2);
    Choose(3, u"135 Ohm");
    Save();
    EXPECT_EQ(SavedFields(), (Bytes{7, 1, 0, 10, 17, 18, 21, 2, 0}));

    Show(unknown);
    EXPECT_TRUE(Choose(2, u"ADSL Annex A"));
    Save();
    EXPECT_EQ(SavedFields(), (Bytes{0, 0, 0, 10, 17, 18, 21, 0, 0}));
}

} // namespace lqconfigpage_test
