// The modem finder page and its CSV through the test host.
#include "vdsl_host.h"

#include "modemfinder_data.h"
#include "modemfinderpage.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

namespace modemfinder_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvSectionLines;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// A body of three sets: found flag and the three levels of each.
Bytes Body(std::initializer_list<std::pair<BYTE, std::array<WORD, 3>>> sets) {
    // A set takes seven bytes, the flag and three words with the low byte first, so three sets
    // make a body of 21 bytes.
    Bytes b;
    for (const auto& [found, levels] : sets) {
        b.push_back(found);
        for (WORD level : levels) {
            b.push_back(BYTE(level));
            b.push_back(BYTE(level >> 8));
        }
    }
    return b;
}

TEST(ModemFinderTexts, RxCutTowardZeroAndFrequencies) {
    // The level is in tenths. The text takes off 5, divides by 10 and drops the fraction: -505
    // gives -510 and so -51, while -504 gives -509 and so -50. The subtraction is done in 16 bits,
    // so 0x8004 wraps to 32767 and shows 3276, and 0x8005 is the first that stays negative.
    const struct {
        WORD level;
        std::u16string text;
    } rx[] = {
        {WORD(-505), u"-51 dBm/Hz"}, {WORD(-504), u"-50 dBm/Hz"},
        {WORD(-430), u"-43 dBm/Hz"}, {0, u"0 dBm/Hz"},
        {14, u"0 dBm/Hz"},           {15, u"1 dBm/Hz"},
        {0x7FFF, u"3276 dBm/Hz"},    {0x8000, u"3276 dBm/Hz"}, // -32773 wraps in 16 bits
        {0x8004, u"3276 dBm/Hz"},    {0x8005, u"-3276 dBm/Hz"},
    };
    for (const auto& c : rx)
        EXPECT_EQ(std::u16string(ModemFinderRxText(c.level)), c.text) << c.level;
    // A tone is 4.3125 kHz wide and the product is rounded to the nearest kHz: tone 9 gives 38.8
    // and shows 39, tone 17 gives 73.3 and shows 73.
    const std::pair<int, std::u16string> frequencies[] = {
        {9, u"39 kHz"},   {17, u"73 kHz"},    {25, u"108 kHz"},   {37, u"160 kHz"},   {45, u"194 kHz"},
        {53, u"229 kHz"}, {944, u"4071 kHz"}, {972, u"4192 kHz"}, {999, u"4308 kHz"},
    };
    for (const auto& [tone, text] : frequencies)
        EXPECT_EQ(std::u16string(ModemFinderFrequencyText(tone)), text) << tone;
}

// The parameter is the protocol version, so each test of the page runs once for every version
// listed at the end.
class ModemFinderPage : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    // Null means that the protocol did not open or the tab holds another page.
    CXdslModemFinder* Open(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CXdslModemFinder*>(SelectTab(u"Modem Finder"));
    }
    // The order is that of the sets in the record. The comparison with FALSE makes a bool of the
    // BOOL, which the braced list would otherwise refuse as narrowing.
    static std::vector<bool> Shown(CXdslModemFinder* page) {
        return {page->m_gridA43.IsWindowVisible() != FALSE, page->m_gridB43.IsWindowVisible() != FALSE,
                page->m_gridV43.IsWindowVisible() != FALSE};
    }
    Lines Csv() { return CsvSectionLines(ExportCsv(), u"Modem Finder"); }
};

const std::vector<std::u16string> kHeadings = {u"Ton", u"Frequenz", u"Tx (max)", u"Rx"};

TEST_P(ModemFinderPage, OnlyV43Found) {
    // The first two sets carry levels but no found flag, so their numbers must not turn up
    // anywhere. The third has the flag value 3, which counts as found just as 1 does.
    CXdslModemFinder* page =
        Open(500, Body({{0, {1, 2, 3}}, {0, {4, 5, 6}}, {3, {WORD(-505), 0, WORD(-430)}}}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PageText(page, IDC_MODEM_FINDER_STATUS), CString(u"Modem found!"));
    EXPECT_EQ(Shown(page), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(GridTexts(&page->m_gridV43), (Rows{{u"V43", u"", u"", u""},
                                                 kHeadings,
                                                 {u"944", u"4071 kHz", u"-58 dBm/Hz", u"-51 dBm/Hz"},
                                                 {u"972", u"4192 kHz", u"-58 dBm/Hz", u"0 dBm/Hz"},
                                                 {u"999", u"4308 kHz", u"-58 dBm/Hz", u"-43 dBm/Hz"}}));
    // The grid of a set that was not found is hidden but keeps its blank title row and its
    // headings.
    EXPECT_EQ(GridTexts(&page->m_gridA43), (Rows{{u"", u"", u"", u""}, kHeadings}));
    EXPECT_EQ(Csv(), (Lines{u"Modem Finder;", u";V43;", u";Ton;Frequenz;Tx (max);Rx;",
                            u";944;4071 kHz;-58 dBm/Hz;-51 dBm/Hz;", u";972;4192 kHz;-58 dBm/Hz;0 dBm/Hz;",
                            u";999;4308 kHz;-58 dBm/Hz;-43 dBm/Hz;"}));
}

TEST_P(ModemFinderPage, SetsInTheirOrder) {
    CXdslModemFinder* page = Open(500, Body({{1, {WORD(-300), 0, 0}}, {1, {0, 0, 100}}, {0, {0, 0, 0}}}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page), (std::vector<bool>{true, true, false}));
    // Row 4 is the third tone, after the title and the headings. Its level of 100 becomes 95 and
    // is cut to 9.
    EXPECT_EQ(GridTexts(&page->m_gridB43)[4],
              (std::vector<std::u16string>{u"53", u"229 kHz", u"-43 dBm/Hz", u"9 dBm/Hz"}));
    const Lines csv = Csv();
    ASSERT_EQ(csv.size(), 1u + 2 * 5);
    EXPECT_EQ(csv[1], u";A43;");
    EXPECT_EQ(csv[3], u";9;39 kHz;-43 dBm/Hz;-30 dBm/Hz;");
    EXPECT_EQ(csv[6], u";B43;");
}

// Nothing found, a flagged record and a record too short for the V43 set:
// no tables for what is missing, the title line alone in the CSV.
TEST_P(ModemFinderPage, NothingFoundFlaggedOrShort) {
    // All three sets are found here, so a table missing below is due to the record's flag or
    // length and not to the sets. Twenty of the 21 bytes leave the last set one byte short, which
    // drops that set alone.
    const Bytes all = Body({{1, {1, 2, 3}}, {1, {4, 5, 6}}, {1, {7, 8, 9}}});
    const struct {
        WORD type;
        Bytes body;
        std::vector<bool> shown;
    } cases[] = {
        {500, Body({{0, {1, 2, 3}}, {0, {4, 5, 6}}, {0, {7, 8, 9}}}), {false, false, false}},
        {WORD(0x8000 | 500), all, {false, false, false}},
        {500, Bytes(all.begin(), all.begin() + 20), {true, true, false}},
        {500, {}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " size " << c.body.size());
        CXdslModemFinder* page = Open(c.type, c.body);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Shown(page), c.shown);
        const bool any = c.shown[0] || c.shown[1] || c.shown[2];
        EXPECT_EQ(PageText(page, IDC_MODEM_FINDER_STATUS),
                  CString(any ? u"Modem found!" : u"No xDSL Modem found!"));
        // The one case that shows tables shows two, of five lines each.
        EXPECT_EQ(Csv().size(), any ? 1u + 10 : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, ModemFinderPage, ::testing::Values(5, 6));

} // namespace
} // namespace modemfinder_test
