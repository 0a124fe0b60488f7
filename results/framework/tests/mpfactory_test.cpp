// The page factory on protocols built by code: header records, collecting
// filters with their slot bounds, the pair-container creators and records no
// row takes.
#include "example_page.h"
#include "hmp5.h"
#include "mpfilters.h"
#include "mppaircontainers.h"
#include "mptest_util.h"
#include "mptypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mptest;

namespace {

// A page with nothing of its own, for rows where a test looks at tabs, slots or parents and not at
// what the page shows.
class CTestPage : public CMDlgView {
public:
    explicit CTestPage(CWnd* parent = nullptr) : CMDlgView(1, parent) {}
};

// A loaded container plus the list of its records that the walk and the filters work on. The
// pointers in work lead to records handed out by the container, so they are used only while the
// Protocol lives.
struct Protocol {
    CHmp5 container;
    std::vector<tagMpRecord*> work;

    explicit Protocol(const std::vector<Bytes>& records, const char* type = MP_FILE_TYPE_V6) {
        Bytes file = HmpFile(type, records);
        EXPECT_TRUE(container.LoadFromMemory(file.data(), file.size()));
        // NextRecord takes the previous record; null asks for the first one, so the walk starts
        // with null and feeds each result back in.
        BYTE* r = nullptr;
        for (int i = 0; i < container.GetRecordCount(); ++i) {
            r = container.NextRecord(r);
            work.push_back(reinterpret_cast<tagMpRecord*>(r));
        }
    }
    // The index counts in work as it is now, not in the file. Filters remove what they take, so a
    // body needed afterwards has to be fetched before the filter runs; at() throws once the index
    // is past the end.
    BYTE* Body(size_t i) { return CMDlgView::GetRecordBody(&container, work.at(i)); }
};

// The tabs a walk gives: one per record a row takes, but none for header
// records; a title per tab.
std::vector<UINT> Tabs(Protocol& p) {
    std::vector<UINT> tabs;
    // The walk also removes the taken records from p.work, so after this call the list holds just
    // what no row wanted.
    MpWalkTypeTable(p.work, &p.container, [&](const tagMpTypeEntry& e, tagMpRecord*) {
        if (e.nTitle != MP_TITLE_HEADER) tabs.push_back(e.nTitle);
    });
    return tabs;
}

// The type word lies at byte 2 of a record. It is returned unmasked, so a bit 15 that is still set
// shows up in a comparison.
WORD TypeOf(const BYTE* record) {
    return GetW(record + 2);
}

// Reports success without writing, for rows that need an export function although these tests
// never export.
BOOL NoLines(const MpCsvTarget&, tagMpRecord*, CHmp5*, int*) {
    return TRUE;
}

TEST(MpFactory, WalksRecordsIntoTabsAndSlots) {
    MpScopedPageClass example("CPing02", MpCreatePage<CExamplePing>, MpPlainFilter, ExportExamplePingCsv);
    // A row whose class is not bound takes nothing.
    MpScopedPageClass unbound("CPing", nullptr, nullptr, nullptr);
    MpScopedPageClass traceRoute("CTraceRoute", MpCreatePage<CTestPage>, FilterTraceRoute, NoLines);
    MpScopedPageClass statistics("CStatistics", MpCreatePage<CTestPage>, FilterStatistics, NoLines);
    // Twelve bytes for every type, as the cases look at record types and not at contents.
    const Bytes body(12, 0x11);
    struct Case {
        const char* name;
        std::vector<WORD> types;
        std::vector<UINT> tabs;
        std::vector<WORD> left; // types no row took
    } cases[] = {
        {"two customer headers", {0x8000 | 64, 0x8000 | 64}, {}, {}},
        {"trace route with hops", {44, 45, 45, 45}, {59575}, {}},
        {"a hop alone", {45}, {59575}, {}},
        {"statistics: one tab for all", {51, 62, 51}, {59696}, {}},
        {"example family, 457 dropped", {457, 43, 457, 296}, {59564, 59564}, {}},
        {"no row, unbound row", {14, 38}, {}, {14, 38}},
    };
    // Tabs and leftovers are separate expectations: the 457 records in the example family give no
    // tab, yet they are not left over either, so two tabs come from four records with nothing
    // remaining.
    for (const Case& c : cases) {
        std::vector<Bytes> records;
        for (WORD t : c.types)
            records.push_back(RecV6(t, 0, body));
        Protocol p(records);
        // This has to come before left is collected, because the walk inside Tabs is what empties
        // p.work.
        EXPECT_EQ(Tabs(p), c.tabs) << c.name;
        std::vector<WORD> left;
        for (tagMpRecord* r : p.work)
            left.push_back(TypeOf(reinterpret_cast<BYTE*>(r)));
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST(MpFactory, HeaderRecordsComeInHostOrder) {
    Bytes version(13, 0);
    // The four bytes are stored high byte first; after loading, MpGetDword at the same offset must
    // give 0x12345678.
    version[9] = 0x12, version[10] = 0x34, version[11] = 0x56, version[12] = 0x78;
    Protocol p({RecV6(0x8000 | 64, 0, Bytes(8, 1)), RecV6(0x8000 | 64, 0, Bytes(8, 2)),
                RecV6(0x8000 | 31, 0, version)});
    // Neither a walk nor a filter has run here, so bit 15 must already be gone from the type after
    // loading: 0x8000 | 64 reads as 64.
    EXPECT_EQ(TypeOf(reinterpret_cast<BYTE*>(p.work[0])), 64);
    EXPECT_EQ(TypeOf(reinterpret_cast<BYTE*>(p.work[1])), 64);
    EXPECT_EQ(TypeOf(reinterpret_cast<BYTE*>(p.work[2])), 31);
    EXPECT_EQ(MpGetDword(p.Body(2) + 9), 0x12345678u);
    // The header creator makes a page of its own class without a dialog.
    std::unique_ptr<CMDlgView> page(MpFindTypeEntry(64)->pfnCreate(nullptr, p.work[0], nullptr, nullptr));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_nTemplateId, UINT(MP_TITLE_HEADER));
    EXPECT_EQ(page->m_pRecord, p.work[0]);
}

TEST(MpFactory, CollectingFiltersFillTheirSlotsWithinBounds) {
    const Bytes body(4, 0);
    {
        std::vector<Bytes> records;
        // Even positions are type 51 and odd ones type 62, and each body is filled with its
        // position. Both types share one running slot number: record 1 goes to m_apStatistic02[1]
        // and leaves m_apStatistic[1] null.
        for (int i = 0; i < 6; ++i)
            records.push_back(RecV6(i % 2 ? 62 : 51, 0, Bytes(4, BYTE(i))));
        Protocol p(records);
        std::vector<BYTE*> bodies;
        for (size_t i = 0; i < 6; ++i)
            bodies.push_back(p.Body(i));
        FilterStatistics(p.work[0], p.work, &p.container, 0);
        EXPECT_TRUE(p.work.empty()) << "a surplus record is taken all the same";
        EXPECT_EQ(p.container.m_apStatistic[0], bodies[0]);
        EXPECT_EQ(p.container.m_apStatistic02[1], bodies[1]);
        EXPECT_EQ(p.container.m_apStatistic[2], bodies[2]);
        EXPECT_EQ(p.container.m_apStatistic02[3], bodies[3]);
        EXPECT_EQ(p.container.m_apStatistic[1], nullptr);
    }
    {
        std::vector<Bytes> records{RecV6(44, 0, body)};
        // Thirty hops are more than the slots hold. Record 0 is the type 44 one, so hop record n
        // belongs in slot n - 1: record 25 lands in slot 24, and the hops after it must not
        // overwrite that slot.
        for (int i = 0; i < 30; ++i)
            records.push_back(RecV6(45, 0, body));
        records.push_back(RecV6(43, 0, body));
        Protocol p(records);
        BYTE* firstHop = p.Body(1);
        BYTE* lastKept = p.Body(25);
        FilterTraceRoute(p.work[0], p.work, &p.container, 0);
        ASSERT_EQ(p.work.size(), 1u) << "every hop is taken, the ping stays";
        EXPECT_EQ(p.container.m_apTrHops[0], firstHop);
        EXPECT_EQ(p.container.m_apTrHops[24], lastKept);
    }
    {
        Protocol p({RecV6(14, 0, Bytes(2, 1)), RecV6(11, 0, body), RecV6(0x8000 | 14, 0, Bytes(2, 2)),
                    RecV6(193, 0, body)});
        // The pointers are taken now because the filter empties work; the record itself stays in
        // the container and can still be read through them.
        const BYTE* bigEndianInfo = reinterpret_cast<BYTE*>(p.work[2]);
        BYTE* lastInfo = p.Body(2);
        BYTE* extra = p.Body(3);
        // The filter starts at the type 11 record, index 1, but must also collect the type 14
        // record that stands before it.
        FilterCfState(p.work[1], p.work, &p.container, 1);
        EXPECT_TRUE(p.work.empty());
        EXPECT_EQ(p.container.m_pCfIField, lastInfo) << "a later one overwrites an earlier one";
        EXPECT_EQ(p.container.m_pCfExtra, extra);
        EXPECT_EQ(TypeOf(bigEndianInfo), 14) << "bit 15 of a type-14 record is cleared";
    }
}

struct MadePage {
    std::string cls;
    CWnd* parent;
};
// Global because the creators are plain functions without state of their own; SetUp clears it so
// that counts start at zero in each test.
std::vector<MadePage> g_made;

// The class name is a template argument, which gives each name its own function. A string literal
// cannot be such an argument, hence the named constexpr arrays below.
template <const char* Name>
CMDlgView* RecordingCreator(CWnd* parent, tagMpRecord* r, CHmp5* c, MpGroupSlot s) {
    g_made.push_back({Name, parent});
    return MpCreatePage<CTestPage>(parent, r, c, s);
}
constexpr char kVdslEx2[] = "CVdslEx2";
constexpr char kTraceEx[] = "CTraceEx";
constexpr char kGfastBpt[] = "CGfastBptGraph";
constexpr char kAdslTrace[] = "CADSLTrace";

class PairContainers : public ::testing::Test {
protected:
    MpScopedNamedCreator vdsl{"CVdslEx2", RecordingCreator<kVdslEx2>};
    MpScopedNamedCreator trace{"CTraceEx", RecordingCreator<kTraceEx>};
    MpScopedNamedCreator gfast{"CGfastBptGraph", RecordingCreator<kGfastBpt>};
    MpScopedNamedCreator adslTrace{"CADSLTrace", RecordingCreator<kAdslTrace>};
    // Owns the containers that the creators return. Sub-pages are not in here; they are reached
    // through the tab arrays and deleted in TearDown.
    std::vector<std::unique_ptr<CMDlgView>> pages;

    void SetUp() override { g_made.clear(); }
    void TearDown() override {
        // Sub-pages are deleted first, while the tab arrays still list them, and the slots are
        // released afterwards.
        for (int s = 0; s < MP_PAIR_PROTOCOL_SLOTS; ++s) {
            for (auto& e : Entries(g_aTraceTabs[s]))
                delete e.pPage;
            for (int pair = 0; pair < MP_LINE_PAIRS; ++pair)
                for (auto& e : Entries(g_aLinePairTabs[pair][s]))
                    delete e.pPage;
        }
        // The loop runs over a copy of the keys, so a release that changes the key array cannot
        // disturb it.
        for (CHmp5* key : std::vector<CHmp5*>(std::begin(g_aTraceKey), std::end(g_aTraceKey)))
            MpReleaseTraceSlots(key);
        for (CHmp5* key : std::vector<CHmp5*>(std::begin(g_aLinePairKey), std::end(g_aLinePairKey)))
            MpReleaseLinePairSlots(key);
    }
    // Copies the entries so that they can be used in a range loop. The pPage pointers are shared
    // with the array, which still holds them after a caller deletes the pages.
    static std::vector<TABCTRL_DLG_TYPE> Entries(CArray<TABCTRL_DLG_TYPE, TABCTRL_DLG_TYPE&>& a) {
        std::vector<TABCTRL_DLG_TYPE> v;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            v.push_back(a[i]);
        return v;
    }
    // Takes ownership of a container and passes the pointer through; null, the answer when no new
    // container was made, is not stored.
    CMDlgView* Keep(CMDlgView* page) {
        if (page) pages.emplace_back(page);
        return page;
    }
};

TEST_F(PairContainers, GfastRecordsOfOnePairShareOneContainer) {
    // Pair byte (record byte 6) 2, direction byte 1 (up) then 2 (down).
    Protocol p({RecV6(436, 0, Bytes{2, 1, 0, 0}), RecV6(436, 0, Bytes{2, 2, 0, 0})});
    // In a version-6 record byte 6 is body byte 0; the line field is 0.
    CMDlgView* first = Keep(CreateLinePairPage(nullptr, p.work[0], &p.container, nullptr));
    // Null is the expected answer here, not a failure: the pair already has its container, so the
    // record just adds a tab to it.
    CMDlgView* second = Keep(CreateLinePairPage(nullptr, p.work[1], &p.container, nullptr));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    int slot = MpFindLinePairSlot(&p.container);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(g_apLinePairContainer[2][slot], first);
    auto entries = Entries(g_aLinePairTabs[2][slot]);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nTitle, 6703u); // "Bits/Tone Up"
    EXPECT_EQ(entries[1].nTitle, 6707u); // "Bits/Tone Down"
    // One container and two sub-pages; the container is made first, so index 1 is the first
    // sub-page.
    EXPECT_EQ(g_made.size(), 3u);
    EXPECT_EQ(g_made[1].parent, first) << "sub-pages live in their container";
    pages.clear();
}

TEST_F(PairContainers, TextRecordTitlesDependOnTheCreator) {
    Protocol p({RecV6(348, 0, Bytes{0, 0})});
    Keep(CreateLinePairPage(nullptr, p.work[0], &p.container, nullptr));
    // The same record goes to both creators. They keep separate slots and tab lists, so each ends
    // up with one entry under its own title.
    Keep(CreateTracePage(nullptr, p.work[0], &p.container, nullptr));
    auto pair = Entries(g_aLinePairTabs[0][MpFindLinePairSlot(&p.container)]);
    auto trace = Entries(g_aTraceTabs[MpFindTraceSlot(&p.container)]);
    ASSERT_EQ(pair.size(), 1u);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(pair[0].nTitle, 59338u); // "Text"
    EXPECT_EQ(trace[0].nTitle, 6623u); // "Text Pair %d"
    pages.clear();
}

TEST_F(PairContainers, NoPlaceGivesNoContainer) {
    // A pair byte of 8 or more.
    Protocol high({RecV6(339, 0, Bytes{8, 0})});
    EXPECT_EQ(CreateLinePairPage(nullptr, high.work[0], &high.container, nullptr), nullptr);
    // 255 counts as pair 0.
    Protocol any({RecV6(339, 0, Bytes{255, 0})});
    EXPECT_NE(Keep(CreateLinePairPage(nullptr, any.work[0], &any.container, nullptr)), nullptr);
    EXPECT_NE(g_apLinePairContainer[0][MpFindLinePairSlot(&any.container)], nullptr);
    // A 33rd protocol finds no slot.
    std::vector<std::unique_ptr<Protocol>> open;
    for (int i = 0; i < MP_PAIR_PROTOCOL_SLOTS; ++i) {
        open.push_back(std::make_unique<Protocol>(std::vector<Bytes>{RecV6(36, 0, Bytes{0, 0})}));
        EXPECT_NE(Keep(CreateTracePage(nullptr, open.back()->work[0], &open.back()->container, nullptr)),
                  nullptr);
    }
    Protocol extra({RecV6(36, 0, Bytes{0, 0})});
    // Taken before the refused call, to show that the slot is checked before any page is made.
    size_t made = g_made.size();
    EXPECT_EQ(CreateTracePage(nullptr, extra.work[0], &extra.container, nullptr), nullptr);
    EXPECT_EQ(MpFindTraceSlot(&extra.container), -1);
    EXPECT_EQ(g_made.size(), made) << "no container and no sub-page";
    // Releasing one protocol frees its slot for the next.
    for (auto& e : Entries(g_aTraceTabs[0]))
        delete e.pPage;
    // The release must also empty the slot's tab list: its sub-pages were just deleted, and
    // TearDown would otherwise delete them again.
    MpReleaseTraceSlots(&open[0]->container);
    EXPECT_NE(Keep(CreateTracePage(nullptr, extra.work[0], &extra.container, nullptr)), nullptr);
    EXPECT_EQ(MpFindTraceSlot(&extra.container), 0);
    pages.clear();
}

} // namespace
