// The cable test page: far-end label, wires and markers of the wire map,
// the error text, the multi-cable caption and tab title, flagged and short
// records, in both container versions.
#include "copper_host.h"

#include "cabletestpage.h"

namespace coppertest {
namespace cabletest_test {

using Pins = std::array<WORD, 9>;
// One far-pin mask per near pin, bit 0 standing for pin 1. Here pin n reaches only far pin n; the
// ninth entry is the shield.
constexpr Pins kStraight = {0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100};
constexpr Pins kNone = {};

using Wires = std::vector<std::pair<UINT, UINT>>;
using Markers = std::vector<std::array<UINT, 3>>; // group, pin A, pin B

// Reads the drawing's data back from the opened page, so the tests compare wires and markers as
// values and not as pixels.
class CableTest : public CopperPages {
protected:
    // Picks the nth tab with that title. The result is null if the tab's page is not a CCableTest,
    // and the graph stays owned by the page.
    CCableTestGraph* Show(int nth = 0, const std::u16string& title = u"Cable test") {
        auto* page = dynamic_cast<CCableTest*>(SelectTab(title, nth));
        return page ? &page->m_wndGraph : nullptr;
    }
    static Wires WiresOf(const CCableTestGraph& g) {
        Wires w;
        for (INT_PTR i = 0; i < g.m_aWires.GetSize(); ++i)
            w.emplace_back(g.m_aWires[i].nNear, g.m_aWires[i].nFar);
        return w;
    }
    // Keeps the list's order, so the comparisons also check the order in which markers were added.
    static Markers MarkersOf(const CArray<tagCableMarker, const tagCableMarker&>& list) {
        Markers m;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            m.push_back({list[i].nLane, list[i].nPinA, list[i].nPinB});
        return m;
    }
};

TEST_P(CableTest, FarEndLabelNamesTheProbe) {
    // 0xFFFF stands for no number and gives dashes; other numbers are padded to two digits but not
    // cut, as 123 shows.
    const struct {
        WORD probe;
        const char16_t* label;
    } cases[] = {{0xFFFF, u"LAN Probe [--]"},
                 {0, u"LAN Probe [00]"},
                 {7, u"LAN Probe [07]"},
                 {123, u"LAN Probe [123]"}};
    std::vector<std::pair<WORD, Bytes>> records;
    for (const auto& c : cases)
        records.emplace_back(419, CableBlock(c.probe, kStraight, kNone, 0));
    // All four records go into one container, so their tabs share a title and are told apart by
    // position.
    ASSERT_NE(Open(records), nullptr);
    for (int i = 0; i < 4; ++i) {
        const CCableTestGraph* g = Show(i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_strFarLabel, CString(cases[i].label));
        EXPECT_EQ(g->m_strNearLabel, CString(u"ZODOV"));
    }
    // The cable test has no CSV section.
    EXPECT_EQ(ExportCsv().find(u"Cable test"), std::u16string::npos);
}

// Each mask has a single bit: that makes one wire per pin, and no marker, since a marker needs a
// second pin in the mask.
TEST_P(CableTest, AStraightCableHasNineWiresAndNoMarkers) {
    ASSERT_NE(Open({{419, CableBlock(1, kStraight, kNone, 0)}}), nullptr);
    const CCableTestGraph* g = Show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(WiresOf(*g), (Wires{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}));
    EXPECT_EQ(g->m_aFarMarkers.GetSize(), 0);
    EXPECT_EQ(g->m_aNearMarkers.GetSize(), 0);
    EXPECT_FALSE(g->m_bError);
    EXPECT_EQ(g->m_nPins, 9u);
}

TEST_P(CableTest, FurtherFarPinsChainMarkersAndEqualNearMasksDrawOneGroup) {
    // Pin 1 reaches far pins 1 and 3, pin 2 far pins 2, 3 and 4; pin 3
    // nothing; pin 4 only a bit above the shield's; pins 5 to 9 two pins each.
    const Pins wires = {0x005, 0x00E, 0x000, 0x200, 0x030, 0x060, 0x0C0, 0x180, 0x101};
    // Pins 1 and 2 are joined (one group), pin 3 none, pin 4 with 5, pin 5 the same.
    const Pins nears = {0x003, 0x003, 0x000, 0x018, 0x018, 0x000, 0x000, 0x000, 0x000};
    ASSERT_NE(Open({{419, CableBlock(2, wires, nears, 0)}}), nullptr);
    const CCableTestGraph* g = Show();
    ASSERT_NE(g, nullptr);
    // The lowest far pin of a mask gets the wire. Mask 0x101 of pin 9 has bits 0 and 8, hence wire
    // 9 to 1. Pin 3 has no bits and pin 4 only bit 9, beyond the nine pins, so neither gets a
    // wire.
    EXPECT_EQ(WiresOf(*g), (Wires{{1, 1}, {2, 2}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 1}}));
    // Groups 4 and above are the graph's to drop.
    EXPECT_EQ(MarkersOf(g->m_aFarMarkers), (Markers{{0, 1, 3}, {1, 2, 3}, {1, 3, 4}, {2, 5, 6}, {3, 6, 7}}));
    // Near markers start from the group's lowest pin, first with itself and then with each further
    // pin: 0x018 holds pins 4 and 5 and gives {4, 4} and {4, 5}. Pins 2 and 5 repeat the mask
    // before them and add no group.
    EXPECT_EQ(MarkersOf(g->m_aNearMarkers), (Markers{{0, 1, 1}, {0, 1, 2}, {1, 4, 4}, {1, 4, 5}}));
}

TEST_P(CableTest, ErrorCodesGiveTheirTextInRed) {
    ASSERT_NE(Open({{419, CableBlock(1, kStraight, kNone, 0)},
                    {419, CableBlock(1, kStraight, kNone, 2)},
                    {419, CableBlock(1, kStraight, kNone, 8)},
                    {419, CableBlock(1, kStraight, kNone, 9)}}),
              nullptr);
    // Only code 0 hides the error. Code 8 is shown as an error in spite of its wording, and 9,
    // which has no text of its own, falls back to the unknown-value text.
    const struct {
        BOOL shown;
        const char16_t* text;
    } expected[] = {{FALSE, u""},
                    {TRUE, u"Error: No LAN probe found!"},
                    {TRUE, u"Error: Ok for device test."},
                    {TRUE, u"!!! Unknown value !!!"}};
    for (int i = 0; i < 4; ++i) {
        const CCableTestGraph* g = Show(i);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_bError, expected[i].shown) << i;
        EXPECT_EQ(g->m_strError, CString(expected[i].text)) << i;
    }
}

TEST_P(CableTest, MultiCableShowsItsDateAndIsTitledByItsName) {
    // The second name has 26 letters, the full width of its field, so no terminating zero precedes
    // the minute byte.
    ASSERT_NE(Open({{455, MultiCableBody("Office 12", 7, 9, 5, 3, 2021, CableBlock(7, kStraight, kNone, 0))},
                    // A name that fills its field is cut there, not run into the date.
                    {455, MultiCableBody("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0, 31, 12, 1999,
                                         CableBlock(0xFFFF, kNone, kNone, 6))}}),
              nullptr);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Office 12", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}));
    const CCableTestGraph* g = Show(0, u"Office 12");
    ASSERT_NE(g, nullptr);
    // Day, month and minute are padded to two digits, the hour is not: hour 9 and minute 7 read
    // 9:07.
    EXPECT_EQ(g->m_strDate, CString(u"Date: 05.03.2021 9:07"));
    EXPECT_EQ(g->m_strFarLabel, CString(u"LAN Probe [07]"));
    EXPECT_EQ(g->m_aWires.GetSize(), 9);
    g = Show(0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_strDate, CString(u"Date: 31.12.1999 0:00"));
    EXPECT_EQ(g->m_strError, CString(u"Error: Test aborting!"));
    EXPECT_EQ(g->m_aWires.GetSize(), 0);
}

// The empty map is laid out in its control all the same: its labels and pin
// rows stand inside it.
TEST_P(CableTest, AFlaggedRecordGetsItsTabButTheMapKeepsItsDefaults) {
    // The blocks hold a probe number, wires and an error code, so any of these reaching the
    // drawing would show up in the checks below.
    ASSERT_NE(Open({{kFlagged | 419, CableBlock(7, kStraight, kNone, 2)},
                    {kFlagged | 455,
                     MultiCableBody("Flagged", 7, 9, 5, 3, 2021, CableBlock(7, kStraight, kNone, 2))}}),
              nullptr);
    // The multi-cable tab still takes its title from the flagged record's name field.
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Cable test", u"Flagged"}));
    for (const char16_t* title : {u"Cable test", u"Flagged"}) {
        const CCableTestGraph* g = Show(0, title);
        ASSERT_NE(g, nullptr);
        // "Remote" is the label the drawing has before a probe number is set.
        EXPECT_EQ(g->m_strFarLabel, CString(u"Remote"));
        CRect client;
        ::GetClientRect(g->GetSafeHwnd(), &client);
        EXPECT_EQ(CRect(g->m_rcArea), client) << "the map's area";
        EXPECT_EQ(g->m_nPins, 9u);
        EXPECT_TRUE(g->m_strDate.IsEmpty());
        EXPECT_EQ(g->m_aWires.GetSize(), 0);
        EXPECT_FALSE(g->m_bError);
    }
}

TEST_P(CableTest, AShortRecordDrawsWhatItHolds) {
    Bytes block = CableBlock(3, kStraight, kNone, 4);
    // The cut also removes the error word at offset 40, so code 4 from the full block must not be
    // reported.
    block.resize(10); // probe, the unread word, the masks of pins 1 to 3
    // The second body is five bytes long, shorter than the name field: enough for the tab title,
    // but with neither date nor cable block.
    ASSERT_NE(Open({{419, block}, {455, Bytes{'S', 'h', 'o', 'r', 't'}}}), nullptr);
    const CCableTestGraph* g = Show();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_strFarLabel, CString(u"LAN Probe [03]"));
    EXPECT_EQ(WiresOf(*g), (Wires{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(g->m_bError);
    g = Show(0, u"Short");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->m_strDate.IsEmpty());
    EXPECT_EQ(g->m_strFarLabel, CString(u"Remote"));
}

// Runs each TEST_P above once per container version.
INSTANTIATE_TEST_SUITE_P(Versions, CableTest, ::testing::Values(5, 6));

// Needs no container and so runs once, outside the fixture. The lookup by name depends on the
// classes' runtime registration, and CreateObject on a constructor that can be called without
// arguments.
TEST(CopperPageClasses, DrawingPagesAreCreatableByNameWithoutAParent) {
    for (const char* name : {"CCableTest", "CPoeTest"}) {
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        // CreateObject hands over a new object, which the smart pointer deletes at the end of the
        // pass.
        std::unique_ptr<CObject> page(cls->CreateObject());
        ASSERT_NE(page, nullptr) << name;
        EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CMDlgView))) << name;
    }
}

} // namespace cabletest_test
} // namespace coppertest
