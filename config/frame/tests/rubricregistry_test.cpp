// The block-type registry: the shape of its five tables, the rows and titles
// real blocks get, and the creators with pages built on real templates.
#include "rubricpagecreator.h"
#include "rubricregistry.h"
#include "rubrictitles.h"

#include "configarray.h"
#include "hxcfgconfigwrap.h"
#include "structfile.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <afxwin.h>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace tk = qx::testkit;

namespace {

// A block of the given length: id at offset 2, profile index at 4, sub id at
// 5 (when the block holds them), the rest filled with fill.
std::vector<BYTE> Block(WORD id, int length, WORD subId = 0, BYTE fill = 0) {
    // At least seven bytes are allocated so that the writes up to b[6] stay inside the vector. The
    // stored length is still the requested one, so a block of 5 says 5 although the vector holds
    // 7.
    std::vector<BYTE> b((size_t)std::max(length, 7), fill);
    b[0] = (BYTE)length;
    b[1] = (BYTE)(length >> 8);
    b[2] = (BYTE)id;
    b[3] = (BYTE)(id >> 8);
    b[4] = 0;
    b[5] = (BYTE)subId;
    b[6] = (BYTE)(subId >> 8);
    return b;
}
// The result points into the vector and is valid only while the vector lives and is not resized.
const tagSTF_RUBRIC* AsBlock(const std::vector<BYTE>& b) {
    return reinterpret_cast<const tagSTF_RUBRIC*>(b.data());
}
// Calls the title function of the given row directly, without checking that the block belongs to
// that row.
CString Title(const RUBRIC_TABLE& table, int row, const std::vector<BYTE>& block) {
    CString title;
    table.pRows[row].pfnGetTitle(title, AsBlock(block));
    return title;
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so it has to be released with free and not with
    // delete.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, name is null and the raw type name is returned instead.
    return status == 0 ? name.get() : type.name();
}

// The counts include the first row (id 0) and the closing row (id 0xFFFF) of each table, 517 rows
// in all.
const int kRowCounts[5] = {211, 181, 64, 33, 28};

} // namespace

TEST(RubricTables, KeepTheirShape) {
    // Two maps, one for each direction: a class with two creators shows in the first, a creator
    // serving two classes in the second.
    std::map<std::string, RubricCreatePageFn> creatorOfClass;
    std::map<RubricCreatePageFn, std::string> classOfCreator;
    const RUBRIC_PAGE_ENTRY& unknown = RubricPageTable[0];
    for (int t = 0; t < 5; ++t) {
        const RUBRIC_TABLE& table = RubricTables[t];
        SCOPED_TRACE(t);
        ASSERT_EQ(table.nRows, kRowCounts[t]);
        const RUBRIC_PAGE_ENTRY& first = table.pRows[0];
        const RUBRIC_PAGE_ENTRY& last = table.pRows[table.nRows - 1];
        EXPECT_EQ(first.dwRubricId, 0u);
        EXPECT_EQ(last.dwRubricId, 0xFFFFu);
        for (const RUBRIC_PAGE_ENTRY* row : {&first, &last}) {
            EXPECT_EQ(row->pfnCreatePage, unknown.pfnCreatePage);
            EXPECT_EQ(row->pfnGetTitle, &RubricUnknownTitle);
        }
        std::set<DWORD> ids;
        DWORD previous = 0;
        for (int r = 0; r < table.nRows; ++r) {
            const RUBRIC_PAGE_ENTRY& row = table.pRows[r];
            // The first and last rows are left out because their ids, 0 and 0xFFFF, are the same
            // in each table.
            if (r > 0 && r < table.nRows - 1) {
                EXPECT_TRUE(ids.insert(row.dwRubricId).second) << "id twice: " << row.dwRubricId;
                EXPECT_NE(row.dwRubricId, 0u);
                EXPECT_NE(row.dwRubricId, 0xFFFFu);
                if (t == 0) {
                    // These four ids are the containers of the sub tables. Their blocks are looked
                    // up by sub id in tables 1 to 4, so a row for them in the main table would
                    // never be reached through ChooseRubricTable.
                    for (WORD container : {0xa0, 0xa5, 0xf9, 0x10d})
                        EXPECT_NE(row.dwRubricId, container);
                } else {
                    EXPECT_GT(row.dwRubricId, previous) << "sub tables ascend";
                }
                previous = row.dwRubricId;
            }
            // Each class has one creator and each creator one class.
            const std::string cls = table.ppszPageClass[r];
            // emplace leaves an existing entry alone and returns it, so a second, different
            // creator for the class is compared with the first one seen.
            auto [c, newClass] = creatorOfClass.emplace(cls, row.pfnCreatePage);
            EXPECT_EQ(c->second, row.pfnCreatePage) << cls;
            auto [k, newCreator] = classOfCreator.emplace(row.pfnCreatePage, cls);
            EXPECT_EQ(k->second, cls);
        }
    }
    EXPECT_EQ(creatorOfClass.size(), 480u); // the 479 page classes and the hexadecimal page

    // Name titles are the rows whose text follows the block's bytes.
    const RUBRIC_TABLE& main = RubricTables[0];
    // Block writes zeros or the sub id to bytes 4 to 6, so these are filled again. Two such blocks
    // of one id then differ in all bytes behind the four-byte head.
    auto filled = [](WORD id, BYTE fill) {
        std::vector<BYTE> b = Block(id, 1400, 0, fill);
        std::fill(b.begin() + 4, b.begin() + 7, fill);
        return b;
    };
    int nameRows = 0;
    std::set<RubricTitleFn> nameFunctions;
    for (int r = 1; r < main.nRows - 1; ++r) {
        const WORD id = (WORD)main.pRows[r].dwRubricId;
        // A title that changes with the fill must have been read from the block; a fixed title is
        // the same for both.
        if (Title(main, r, filled(id, 'A')) != Title(main, r, filled(id, 'B'))) {
            ++nameRows;
            nameFunctions.insert(main.pRows[r].pfnGetTitle);
        }
    }
    EXPECT_EQ(nameRows, 47);
    // Fewer functions than rows: some of the 47 rows share a title function.
    EXPECT_EQ(nameFunctions.size(), 40u);
    // In the sub tables no title may depend on the data. The title functions are called directly,
    // so the same sub id 1 serves for all rows.
    for (int t = 1; t < 5; ++t)
        for (int r = 1; r < RubricTables[t].nRows - 1; ++r)
            EXPECT_EQ(Title(RubricTables[t], r, Block(RubricTables[t].wContainerId, 300, 1, 'A')),
                      Title(RubricTables[t], r, Block(RubricTables[t].wContainerId, 300, 1, 'B')));
}

TEST(RubricTables, BlocksFindTheirRowsAndTitles) {
    auto named = [](WORD id, int length, int offset, const char* name) {
        std::vector<BYTE> b = Block(id, length);
        // The name is clipped to what the block holds: with length 1276 and offset 1266 only ten
        // characters are copied. The comparison comes first because the unsigned difference would
        // wrap for an offset behind the end.
        const size_t room = b.size() > (size_t)offset ? b.size() - (size_t)offset : 0;
        std::memcpy(b.data() + offset, name, std::min(std::strlen(name), room));
        return b;
    };
    const char* const k26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Case {
        const char* name;
        std::vector<BYTE> block;
        int table;       // expected table
        // The class alone can't tell row 0 from the terminator row, as both name CRubUnkDialog.
        bool unknownRow; // row 0 expected
        const char* cls; // page class of the row
        const char16_t* title;
    } cases[] = {
        {"unknown top-level id", Block(0x07, 10), 0, true, "CRubUnkDialog", u"0x07"},
        {"unknown wide id", Block(0x400, 10), 0, true, "CRubUnkDialog", u"0x400"},
        {"id 0", Block(0, 10), 0, true, "CRubUnkDialog", u"0x00"},
        {"id 0xFFFF is the terminator", Block(0xFFFF, 10), 0, false, "CRubUnkDialog", u"0xFFFF"},
        {"gaps of the main table", Block(0xb8, 10), 0, true, "CRubUnkDialog", u"0xB8"},
        {"unknown access sub id", Block(0xa5, 10, 0x41), 1, true, "CRubUnkDialog", u"0xA5"},
        {"access sub id above the table", Block(0xa5, 10, 0xb7), 1, true, "CRubUnkDialog", u"0xA5"},
        {"access sub id equal to its container", Block(0xa5, 10, 0xa5), 1, false, "COoklaSpeedtest02",
         u"Speedtest\u00ae by Ookla\u00ae"},
        {"SHDSL in the main table", Block(0xb1, 10), 0, false, "CShdslSpectrum", u"Spectrum mode"},
        {"SHDSL in an access profile", Block(0xa5, 10, 0x20), 1, false, "CShdslSpectrum", u"Spectrum mode"},
        {"sub id 2 of a VoIP profile", Block(0xa0, 10, 2), 2, false, "CVoipCallerId", u"SIP caller ID"},
        {"sub id 2 of a virtual line", Block(0xf9, 10, 2), 3, false, "CVLAtm", u"ATM"},
        {"sub id 2 of an RFC 2544 profile", Block(0x10d, 10, 2), 4, false, "CRfcThroughPut", u"Throughput"},
        {"VoIP sub id above the table", Block(0xa0, 10, 0x3f), 2, true, "CRubUnkDialog", u"0xA0"},
        {"virtual-line sub id above the table", Block(0xf9, 10, 0x20), 3, true, "CRubUnkDialog", u"0xF9"},
        {"RFC 2544 sub id above the table", Block(0x10d, 10, 0x1b), 4, true, "CRubUnkDialog", u"0x10D"},
        {"server profiles 0x108", Block(0x108, 10), 0, false, "CServerProfiles6", u"Serverprofiles"},
        {"server profiles 0x10e", Block(0x10e, 10), 0, false, "CServerProfiles6", u"Serverprofiles"},
        {"a full 26-byte name shows 25", named(0x139, 1300, 1266, k26), 0, false, "CKelvaneAutoTest09",
         u"ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"X.31 keeps trailing blanks", named(0x95, 60, 23, "X31 A   "), 0, false, "CX31Config02",
         u"X31 A   "},
        {"X.31 wide field keeps them too", named(0x97, 60, 23, "X31 B  "), 0, false, "CX31Config03",
         u"X31 B  "},
        {"other names lose them", named(0xf8, 100, 77, "ppp one  \t"), 0, false, "CPppProfile", u"ppp one"},
        {"empty name field", Block(0x10f, 200), 0, false, "CKelvaneAutoTest01", u""},
        {"block ends inside the name", named(0x139, 1276, 1266, k26), 0, false, "CKelvaneAutoTest09",
         u"ABCDEFGHIJ"},
        {"block ends before the name", named(0x139, 1266, 1266, k26), 0, false, "CKelvaneAutoTest09", u""},
        {"a 16-byte field", named(0xad, 300, 238, k26), 0, false, "CAdslIpTvProfile", u"ABCDEFGHIJKLMNO"},
        {"an 8-bit name", named(0xf8, 100, 77, "Caf\xe9"), 0, false, "CPppProfile", u"Caf\u00e9"},
        {"a container too short for its sub id", Block(0xa5, 5, 0x20), 1, true, "CRubUnkDialog", u"0xA5"},
        {"a container holding half its sub id", Block(0xa5, 6, 0x120), 1, false, "CShdslSpectrum",
         u"Spectrum mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RUBRIC_TABLE& table = ChooseRubricTable(AsBlock(c.block));
        // Compares addresses: the block must be sent to the table itself, whatever row is then
        // found in it.
        EXPECT_EQ(&table, &RubricTables[c.table]);
        // A container block of 6 bytes holds only the low byte of its sub id, so 0x120 is read as
        // 0x20 and finds the SHDSL row. With 5 bytes there is no sub id at all, and row 0 is the
        // result.
        const int row = FindRubricRow(table, AsBlock(c.block));
        EXPECT_EQ(row == 0, c.unknownRow);
        EXPECT_STREQ(table.ppszPageClass[row], c.cls);
        EXPECT_EQ(Title(table, row, c.block), CString(c.title));
    }
    // The terminator's own row, not row 0.
    EXPECT_EQ(FindRubricRow(RubricTables[0], AsBlock(Block(0xFFFF, 10))), 210);
}

TEST(RubricTables, ShortBlocksAreReadOnlyInside) {
    // Blocks exactly as long as they say (the sanitizer build catches any
    // read behind them), for every row of every table.
    std::vector<int> lengths;
    // Single steps cover the heads and the fields near the start, and steps of 50 the long blocks.
    // The last loop goes byte by byte again around offset 1266, where one of the names tested
    // above begins.
    for (int n = 4; n <= 64; ++n)
        lengths.push_back(n);
    for (int n = 150; n <= 1300; n += 50)
        lengths.push_back(n);
    for (int n = 1260; n <= 1295; ++n)
        lengths.push_back(n);
    for (const RUBRIC_TABLE& table : RubricTables) {
        for (int r = 0; r < table.nRows; ++r) {
            const WORD rowId = (WORD)table.pRows[r].dwRubricId;
            // The main table has container id 0, so there the row id is the block's own id. In a
            // sub table the block carries the container's id, and the row id goes in as sub id at
            // offset 5.
            const WORD id = table.wContainerId ? table.wContainerId : rowId;
            for (int length : lengths) {
                // Allocated to the exact length, unlike Block, which never makes fewer than seven
                // bytes and would hide a read just behind a short block.
                auto bytes = std::make_unique<BYTE[]>((size_t)length);
                // No zero byte follows the head, so a name reader has to stop at the field's or
                // the block's end and can't rely on a terminator.
                std::memset(bytes.get(), 'N', (size_t)length);
                const BYTE head[7] = {(BYTE)length, (BYTE)(length >> 8), (BYTE)id, (BYTE)(id >> 8), 0,
                                      (BYTE)rowId,  (BYTE)(rowId >> 8)};
                // Blocks of 4 to 6 bytes take only the part of the head that fits.
                std::memcpy(bytes.get(), head, (size_t)std::min(length, 7));
                const auto* block = reinterpret_cast<const tagSTF_RUBRIC*>(bytes.get());
                const int found = FindRubricRow(table, block);
                // The row is checked only when both key bytes lie inside the block. For shorter
                // blocks the lookup still runs, so that its reads are covered.
                if (length >= table.nKeyOffset + 2) {
                    EXPECT_EQ(found, r);
                }
                CString title;
                // Called for the row under test even when the short block would be looked up
                // elsewhere.
                table.pRows[r].pfnGetTitle(title, block);
                // A name title holds no more than the block has behind the field's start.
                const LPCTSTR text = title.GetString();
                // A title of nothing but N is taken as read from the block. An empty one passes as
                // well, since its length 0 is within length - 4 from the shortest length, 4,
                // upwards.
                if (std::all_of(text, text + title.GetLength(), [](auto c) { return c == u'N'; })) {
                    EXPECT_LE(title.GetLength(), length - 4);
                }
            }
        }
    }
}

// ---- creators ---------------------------------------------------------------------------

namespace {

// No resource is registered for kMissingTemplate, so a dialog using it can't be created.
constexpr UINT kGridTemplate = 9141, kOwnTemplate = 9149, kMissingTemplate = 9999;

// The grid leaves a margin of 7 on each side of its page: 7 + 227 + 7 = 241 wide and 7 + 167 + 7 =
// 181 high.
const qx::DialogItem kGridItems[] = {
    qx::Control(u"", 1021, u"MFCGridCtrl", WS_TABSTOP, 7, 7, 227, 167),
};
const qx::DialogTemplate kGridPage{.style = DS_CONTROL | WS_CHILD, .cx = 241, .cy = 181, .items = kGridItems};
const qx::DialogItem kOwnItems[] = {
    qx::LText(u"Hour:", IDC_STATIC, 7, 7, 40, 8),
    qx::EditText(1000, 50, 7, 40, 12),
};
const qx::DialogTemplate kOwnPage{.style = DS_CONTROL | WS_CHILD, .cx = 120, .cy = 40, .items = kOwnItems};
QX_RESOURCE(RT_DIALOG, kGridTemplate, &kGridPage);
QX_RESOURCE(RT_DIALOG, kOwnTemplate, &kOwnPage);

// What the pages saw when their dialogs initialised.
struct Seen {
    tagSTF_RUBRIC* block = nullptr;
    CHxcfgConfigWrap* config = nullptr;
    CONFIG_FEATURE_FLAGS* flags = nullptr;
};
// Global, because the pages are made inside creators that take no test object. Clear it before
// each creation, or the values of an earlier page remain.
Seen g_seen;
// Goes up in the constructor and down in the destructor, so a page object left behind by a test
// keeps it above 0.
int g_livePages = 0;

template <UINT Template> class CTestPage : public CHcfgRbrcNodeDialog {
public:
    enum { IDD = Template };
    explicit CTestPage(CWnd* pParent) : CHcfgRbrcNodeDialog(IDD, pParent) { ++g_livePages; }
    ~CTestPage() override { --g_livePages; }
    void Transfer(BOOL) override {}

protected:
    BOOL OnInitDialog() override {
        // Recorded before the base class runs, so the pointers must already be set when the dialog
        // is created; setting them after creation would leave nulls here.
        g_seen = {m_pBlock, m_pConfig, m_pFlags};
        return CHcfgRbrcNodeDialog::OnInitDialog();
    }
};
class CTestGridPage : public CTestPage<kGridTemplate> {
    using CTestPage::CTestPage;
};
class CTestOwnPage : public CTestPage<kOwnTemplate> {
    using CTestPage::CTestPage;
};
// Its object can be constructed but its window cannot be created, which leads the creator into its
// failure path.
class CTestBrokenPage : public CTestPage<kMissingTemplate> {
    using CTestPage::CTestPage;
};

} // namespace

HCFG_RUBRIC_PAGE(CTestGridPage)
HCFG_RUBRIC_PAGE(CTestOwnPage)
HCFG_RUBRIC_PAGE(CTestBrokenPage)

namespace {

struct CreatorFixture : ::testing::Test {
    CWnd pane;
    std::vector<BYTE> block = Block(0x01, 12);
    CHxcfgConfigWrap config;
    CONFIG_FEATURE_FLAGS flags{};

    void SetUp() override {
        // The pages need a real parent window. If this assertion fails, gtest skips the test body.
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), u"pane", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400,
                                  nullptr, nullptr));
        g_seen = {};
    }
    void TearDown() override {
        pane.DestroyWindow();
        tk::Pump();
    }
    // Points into the fixture's vector, so block must not be resized while a page still uses it.
    tagSTF_RUBRIC* B() { return reinterpret_cast<tagSTF_RUBRIC*>(block.data()); }
    // Whoever called the creator owns the page: the window is destroyed first, then the object is
    // deleted. Null is accepted because a creator can fail.
    static void Destroy(CHcfgRbrcNodeDialog* page) {
        if (!page) return;
        page->DestroyWindow();
        delete page;
    }
};

} // namespace

TEST_F(CreatorFixture, PagesSeeTheirReferencesWhenTheyInitialise) {
    for (RubricCreatePageFn create :
         {&HCFG_RUBRIC_CREATOR(CTestGridPage), &HCFG_RUBRIC_CREATOR(CTestOwnPage)}) {
        // Cleared for each creator, so the second can't pass with the pointers the first page
        // recorded.
        g_seen = {};
        CHcfgRbrcNodeDialog* page = create(&pane, B(), &config, &flags);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(g_seen.block, B());
        EXPECT_EQ(g_seen.config, &config);
        EXPECT_EQ(g_seen.flags, &flags);
        EXPECT_EQ(::GetParent(page->m_hWnd), pane.m_hWnd);
        Destroy(page);
    }
    // Both pages are deleted by now, so the count also shows that the creators made no extra
    // objects.
    EXPECT_EQ(g_livePages, 0);
}

TEST_F(CreatorFixture, AMissingTemplateLeavesNoPage) {
    // On failure the caller gets only null and has nothing to delete, so the creator must free the
    // page object itself; the live count below checks this.
    EXPECT_EQ(HCFG_RUBRIC_CREATOR(CTestBrokenPage)(&pane, B(), &config, &flags), nullptr);
    EXPECT_EQ(g_livePages, 0);
    // No child window may be left in the pane either.
    EXPECT_EQ(::GetWindow(pane.m_hWnd, GW_CHILD), nullptr);
}

TEST_F(CreatorFixture, EveryRowMakesTheClassItNames) {
    for (const RUBRIC_TABLE& table : RubricTables) {
        for (int r = 0; r < table.nRows; ++r) {
            SCOPED_TRACE(table.ppszPageClass[r]);
            // In the main table the row id serves as block id and as sub id; in the sub tables the
            // container's id comes first. The block is made anew for each row and must outlive the
            // page, which keeps a pointer to it.
            std::vector<BYTE> b =
                Block(table.wContainerId ? table.wContainerId : (WORD)table.pRows[r].dwRubricId, 600,
                      (WORD)table.pRows[r].dwRubricId);
            CHcfgRbrcNodeDialog* page = table.pRows[r].pfnCreatePage(
                &pane, reinterpret_cast<tagSTF_RUBRIC*>(b.data()), &config, &flags);
            // Must stop the test here, because typeid on a dereferenced null pointer throws
            // std::bad_typeid.
            ASSERT_NE(page, nullptr);
            // typeid(*page) gives the class of the object really made, not of the pointer, so a
            // row whose class name and creator disagree fails.
            EXPECT_EQ(Demangled(typeid(*page)), table.ppszPageClass[r]);
            // Destroyed within the loop, while the block b that the page points to still exists.
            Destroy(page);
            tk::Pump();
        }
    }
}
