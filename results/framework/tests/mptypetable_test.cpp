// The factory table as data: its invariants, the rows the tab building and
// the CSV order depend on, and the checks on page-class registrations.
#include "example_page.h"
#include "mptitles.h"
#include "mptypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// A missing type is reported here, yet the caller still gets a reference to a zeroed row and can
// go on with its comparisons. A fatal gtest assertion is no choice, as it needs a function
// returning void.
const tagMpTypeEntry& Row(WORD type) {
    const tagMpTypeEntry* e = MpFindTypeEntry(type);
    EXPECT_NE(e, nullptr) << type;
    static tagMpTypeEntry none{};
    return e ? *e : none;
}

// Walks the whole table and holds it to its rules. The two totals must be changed together with
// the table: a new row raises the first, and the second too if the row exports CSV.
TEST(MpTypeTable, HoldsEveryTypeOnceWithTitleTextAndValidGroup) {
    const tagMpTypeEntry* table = MpTypeTable();
    std::set<DWORD> types;
    size_t csvRows = 0;
    for (size_t i = 0; i < MP_TYPE_TABLE_ROWS; ++i) {
        const tagMpTypeEntry& e = table[i];
        EXPECT_TRUE(types.insert(e.dwType).second) << "type " << e.dwType << " twice";
        EXPECT_GE(e.dwType, 1u);
        EXPECT_LE(e.dwType, 632u);
        EXPECT_FALSE(MpLoadTitle(e.nTitle).IsEmpty()) << "title " << e.nTitle << " of type " << e.dwType;
        EXPECT_TRUE(e.nGroup <= 9 || e.nGroup == MP_GROUP_OWN_TAB) << e.dwType;
        // The lookup must lead back to the same row, so this also catches an index that has gone
        // stale against the table's order.
        EXPECT_EQ(MpTypeEntryIndex(WORD(e.dwType)), int(i));
        EXPECT_EQ(e.pfnXml, nullptr);
        csvRows += e.bExportsCsv;
    }
    EXPECT_EQ(types.size(), 565u);
    EXPECT_EQ(csvRows, 460u);
    for (size_t g = 0; g < MP_GROUP_COUNT; ++g)
        EXPECT_FALSE(MpLoadTitle(MpGroupTable()[g].nTitle).IsEmpty()) << g;
    EXPECT_EQ(MpLoadTitle(MP_TITLE_HEADER), u"0");
    EXPECT_EQ(MpFindTypeEntry(14), nullptr);
    // Bit 15 of the type is ignored by the lookup, so a record not yet in host order finds the
    // same row.
    EXPECT_EQ(MpTypeEntryIndex(0x8000 | 43), MpTypeEntryIndex(43));
}

// Pins single rows. Types 142, 280 and 228 share title 776 and one page class but not the group,
// so neither title nor class is enough to identify a row.
TEST(MpTypeTable, RowsKeepTheirTitlesGroupsAndOrder) {
    struct Case {
        WORD type;
        UINT title;
        UINT group;
        const char16_t* text;
        const char* pageClass;
    } cases[] = {
        {1, MP_TITLE_HEADER, 255, u"0", "CDate"},
        {9, MP_TITLE_HEADER, 255, u"0", "CDate"},
        {455, 6911, 255, u"Multi cable %d", "CCableTest"},
        {419, 6548, 255, u"Cable test", "CCableTest"},
        {142, 776, 0, u"PPP Trace", "CPPPTrace"},
        {280, 776, 4, u"PPP Trace", "CPPPTrace"},
        {228, 776, 4, u"PPP Trace", "CPPPTrace"},
        {304, 5450, 6, u"VoD test", "CIpTv"},
        {68, 714, 3, u"IPTV Test", "CIpTv"},
        {553, 7625, 255, u"Speedtest\u00ae by Ookla\u00ae", "COoklaSpeedtest"},
        {256, 992, 255, u"Overview", "CMPDiagramDlg"},
    };
    for (const Case& c : cases) {
        const tagMpTypeEntry& e = Row(c.type);
        EXPECT_EQ(e.nTitle, c.title) << c.type;
        EXPECT_EQ(e.nGroup, c.group) << c.type;
        EXPECT_STREQ(e.pszClass, c.pageClass) << c.type;
        EXPECT_EQ(MpLoadTitle(e.nTitle), CString(c.text)) << c.type;
    }
    // Only the relative order of these two rows matters here, not their distance.
    EXPECT_LT(MpTypeEntryIndex(334), MpTypeEntryIndex(350));
    EXPECT_EQ(MpTypeTable()[0].dwType, 256u);
    EXPECT_EQ(MpTypeTable()[MP_TYPE_TABLE_ROWS - 1].dwType, 264u);
    EXPECT_STREQ(MpGroupTable()[1].pszClass, "CParLineResult");
    EXPECT_EQ(MpLoadTitle(MpGroupTable()[6].nTitle), u"VoD test");
}

TEST(MpTypeTable, RegistrationBindsOnlyTheClassRows) {
    // Every framework and example registration names a class of the table
    // and brings exactly its CSV rows.
    for (const CString& error : MpRegistrationErrors()) {
        CStringA text(error);
        // Recorded errors stay in the list, so those of the faulty cases below may already be
        // there when the tests run repeated or in another order. They are recognised by the class
        // name at the start of the text.
        bool madeByTheFaultyCases =
            text.Find("CNoSuchPage") == 0 || text.Find("CBertDlg4") == 0 || text.Find("CPoeTest") == 0;
        EXPECT_TRUE(madeByTheFaultyCases) << text.GetString();
    }

    // Counts rows per class, but only rows with a page bound to them; a class without a
    // registration does not appear.
    std::map<std::string, int> rowsOf;
    for (size_t i = 0; i < MP_TYPE_TABLE_ROWS; ++i) {
        const tagMpTypeEntry& e = MpTypeTable()[i];
        if (!e.pfnCreate) continue;
        rowsOf[e.pszClass]++;
        // Functions of one class stand only on that class's rows.
        EXPECT_EQ(e.pfnCsv != nullptr, e.bExportsCsv) << e.dwType;
    }
    EXPECT_EQ(rowsOf["CPing02"], 3);
    EXPECT_NE(Row(43).pfnCsv, nullptr);
    EXPECT_NE(Row(38).pfnCreate, nullptr);
    EXPECT_EQ(Row(38).pfnCsv, nullptr) << "the older ping page exports nothing";
    EXPECT_EQ(rowsOf["CDate"], 2);
    EXPECT_EQ(Row(17).pfnCsv, nullptr);
}

// Only has to be a non-null export function for the case of a class whose row exports nothing.
BOOL NoCsv(const MpCsvTarget&, tagMpRecord*, CHmp5*, int*) {
    return TRUE;
}

TEST(MpTypeTable, FaultyRegistrationsAreRecorded) {
    size_t before = MpRegistrationErrors().size();
    // The bindings before the faulty cases, kept to compare with after the loop.
    const MpCreatePageFn bound8 = Row(8).pfnCreate, bound421 = Row(421).pfnCreate;
    struct Case {
        const char* cls;
        MpCsvExportFn csv;
        const char* what;
    } cases[] = {
        {"CNoSuchPage", nullptr, "owns no row"},
        {"CBertDlg4", NoCsv, "CSV export but no row"}, // type 8 exports nothing
        {"CPoeTest", nullptr, "no CSV export"},        // type 421 exports CSV
    };
    // Each binding lives for one pass of the loop, and its error must outlast it: the next pass
    // expects the list to be one longer than the count taken inside this one.
    for (const Case& c : cases) {
        MpScopedPageClass binding(c.cls, MpCreatePage<CExamplePing>, MpPlainFilter, c.csv);
        ASSERT_EQ(MpRegistrationErrors().size(), before + 1) << c.cls;
        EXPECT_NE(CStringA(MpRegistrationErrors().back()).Find(c.what), -1) << c.cls;
        before = MpRegistrationErrors().size();
    }
    // A scoped binding is gone with its scope: what was bound before is back.
    EXPECT_EQ(Row(8).pfnCreate, bound8);
    EXPECT_EQ(Row(421).pfnCreate, bound421);
}

} // namespace
