// The view of a protocol file: tabs from the record-type table and the
// group table, the header, paging, the rebuild through the callback and
// the logo.
#include "viewer_host.h"

#include "devtypenames.h"
#include "measprot.h"
#include "mpentry.h"
#include "mpresource.h"
#include "testkit/testkit.h"

#include <cstring>
#include <list>

namespace viewerhost {
namespace {

// Reports success without touching the target or the counter, for rows that need a CSV writer to
// be present.
BOOL WriteNothing(const MpCsvTarget&, tagMpRecord*, CHmp5*, int*) {
    return TRUE;
}

// Binds the test page to the rows the tests use, for one test.
struct TestPages {
    // Each row gets CTestPage::Create, so the pages of these rows are counted in s_nAlive and
    // tests can check how many exist at once.
    MpScopedPageClass overview{"CMPDiagramDlg", CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass access{"CAccess", CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass cable{"CCableTest", CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass config{"CAdslConfig", CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass interop{"CInteropConfig", CTestPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass latency{"CRfc2544Latency", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass lineResult{"CParLineResult", CTestPage::Create, nullptr, nullptr};
    MpScopedPageClass parConfig{"CParConfig", CTestPage::Create, nullptr, nullptr};
};

// The overview body: 4 rows of 10 cells (u16 box id, u8 state) from byte 5.
Bytes OverviewRecord(std::initializer_list<std::tuple<int, int, WORD, BYTE>> cells) {
    Bytes body(257, 0); // the current layout: the older one is upgraded at load
    for (auto [row, col, box, state] : cells) {
        // A cell takes 3 bytes and a row 30. Cell {1, 8, 8, 1} starts at 5 + 30 + 24 = 59: the box
        // id 8 goes to bytes 59 and 60, the state 1 to byte 61.
        const size_t at = 5 + row * 30 + col * 3;
        body[at] = BYTE(box);
        body[at + 1] = BYTE(box >> 8);
        body[at + 2] = state;
    }
    return RecV6(256, 0, body);
}

Bytes WithByte6(WORD type, WORD line, BYTE byte6) {
    // Six bytes of length, type and line come first, so the first body byte is byte 6 of the
    // record.
    return RecV6(type, line, {byte6, 0, 0, 0});
}

Bytes CableRecord(const char* name) {
    // The closing zero is copied too; the case of a name without one is tested among the tab
    // titles.
    Bytes body(name, name + std::strlen(name) + 1);
    return RecV6(455, 0, body);
}

std::vector<Bytes> MixedProtocol() {
    return {
        OverviewRecord({{0, 2, 7, 1}, {1, 8, 8, 1}}), // line 7 hidden; line 8 sits in cell 9
        RecV6(9999, 0, {1}),                          // no row takes it
        RecV6(3, 0, {1}),
        RecV6(457, 0, {1}),
        RecV6(540, 0, {1}),
        RecV6(3, 7, {1}), // hidden in the overview
        RecV6(3, 8, {1}),
        RecV6(0x8000 | 457, 0, {1}), // bit 15: not dropped, no row: warning
        RecV6(42, 1, {1}),
        RecV6(42, 2, {1}),
        RecV6(151, 3, {1}),
        WithByte6(363, 4, 1),
        WithByte6(363, 4, 2),
        WithByte6(363, 4, 1),
        CableRecord("Cable A"),
    };
}

class ViewerTabs : public ViewerHost {
protected:
    CMeasProtView* OpenProtocol(int version, const std::vector<Bytes>& records, const char* file = "p.hmp") {
        const std::filesystem::path path = tmp / file;
        // An existing file of the same name is overwritten, so a test that opens twice closes the
        // first document or gives another name.
        WriteFile(path, HmpFile(version, records));
        doc = OpenDocument(path);
        // Null when the file could not be opened; the tests assert on this before they use the
        // view.
        return doc ? ViewOf(doc) : nullptr;
    }
    CMeasProtDoc* doc = nullptr;
};

TEST_F(ViewerTabs, TabsFollowTheTableWithGroupsHiddenLinesAndWarningsLast) {
    // Both options run in one test, each with a host of its own, which is why the end of the loop
    // closes everything by hand.
    for (BYTE options : {BYTE(1), BYTE(0)}) {
        SCOPED_TRACE(options);
        StartHost(options);
        TestPages pages;
        CMeasProtView* view = OpenProtocol(6, MixedProtocol());
        ASSERT_NE(view, nullptr);
        std::vector<std::u16string> expected = {u"Overview", u"Access",  u"Access",      u"Cable A",
                                                u"Config",   u"Config",  u"RFC Port1>2", u"RFC Port2>1",
                                                u"LAN1",     u"Warning", u"Warning"};
        // The line-result group tab is named by the overview's interface of
        // its line (3: "LAN1"). Without the option no Interop record and no
        // group tab for it.
        if (options == 0) expected.erase(expected.begin() + 8);
        EXPECT_EQ(TabTexts(view), expected);
        ASSERT_EQ(view->m_aTabs.size(), expected.size());
        EXPECT_EQ(int(view->m_aTabs[2].pRecord->wLine), 8);
        EXPECT_EQ(int(view->m_aTabs.back().pRecord->wType), 0x8000 | 457);
        // Among themselves the warnings keep the order of the file: 9999 before the flagged 457.
        EXPECT_EQ(int(view->m_aTabs[expected.size() - 2].pRecord->wType), 9999);
        // Both 363 records of direction 1 sit under the first RFC tab.
        EXPECT_EQ(view->m_aGroupPages[std::make_pair(BYTE(7), BYTE(0))].size(), 2u);
        // The key is the group and the slot within it: in group 7 slot 0 holds direction 1 and
        // slot 1 direction 2.
        EXPECT_EQ(view->m_aGroupPages[std::make_pair(BYTE(7), BYTE(1))].size(), 1u);
        EXPECT_EQ(int(view->m_aGroupPages[std::make_pair(BYTE(0), BYTE(1))].at(0).pRecord->wLine), 2);
        EXPECT_TRUE(view->m_vecWork.empty());
        // The old application must be gone before StartHost runs again: assigning a new one to the
        // pointer would construct it while the old one still exists.
        app->m_pMainWnd->SendMessage(WM_CLOSE);
        qx::testkit::Pump();
        app.reset();
    }
}

TEST_F(ViewerTabs, VersionFiveKeepsAGroupUnderOneTab) {
    StartHost();
    TestPages pages;
    // Version 5 records carry no line number, so 42 and 53 land in the same slot even though an
    // Access record stands between them.
    CMeasProtView* view = OpenProtocol(5, {RecV5(42, {1}), RecV5(3, {1}), RecV5(53, {2})});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Access", u"Config"}));
    // A group tab has no record of its own; its records are found through the group pages.
    EXPECT_EQ(view->m_aTabs[1].pRecord, nullptr);
    EXPECT_EQ(view->m_aGroupPages[std::make_pair(BYTE(0), BYTE(0))].size(), 2u);
}

TEST_F(ViewerTabs, ManyLinesOfOneGroupKeepTheirOwnSlots) {
    StartHost();
    TestPages pages;
    std::vector<Bytes> records;
    // Fourteen lines fill slots 0 to 13, so slot i must hold line i + 1.
    for (WORD line = 1; line <= 14; ++line)
        records.push_back(RecV6(42, line, {BYTE(line)}));
    CMeasProtView* view = OpenProtocol(6, records);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_wndTabs.GetItemCount(), 14);
    for (int i = 0; i < 14; ++i) {
        const MpGroupPages& slot = view->m_aGroupPages[std::make_pair(BYTE(0), BYTE(i))];
        // Indexing the map creates an empty entry for a missing key, so a lost slot shows up here
        // as size 0.
        ASSERT_EQ(slot.size(), 1u) << i;
        EXPECT_EQ(int(slot[0].pRecord->wLine), i + 1);
    }
}

TEST_F(ViewerTabs, PagesComeWithTheirTabAndPagingWraps) {
    StartHost();
    TestPages pages;
    CMeasProtView* view = OpenProtocol(6, {RecV6(3, 0, {1}), RecV6(42, 1, {1}), CableRecord("C1")});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_wndTabs.GetItemCount(), 3);
    // The first page exists right after opening, without any tab being selected by the test.
    ASSERT_NE(view->m_pPage, nullptr);
    EXPECT_EQ(int(view->m_pPage->m_pRecord->wType), 3);
    EXPECT_TRUE(view->m_pPage->IsWindowVisible());
    EXPECT_EQ(CTestPage::s_nAlive, 1) << "one page at a time";

    // Tabs follow the table: Access, the cable test, then the Config group.
    view->PreviousPage();
    // Going back from tab 0 wraps to the last of three, index 2.
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 2);
    // The group tab's page gets the group's slot with its sub-pages.
    ASSERT_NE(view->m_pPage, nullptr);
    // The page keeps its slot as an untyped handle, so it is cast back to the list of group pages
    // it points to.
    auto* slot = static_cast<MpGroupPages*>(view->m_pPage->m_pGroupSlot);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->size(), 1u);
    EXPECT_EQ(int((*slot)[0].pRecord->wType), 42);
    // The page of the first tab is already gone; changing tabs replaces the page and does not keep
    // the old one hidden.
    EXPECT_EQ(CTestPage::s_nAlive, 1);
    view->NextPage();
    // Forward from the last tab wraps to the first.
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 0);
    EXPECT_EQ(int(view->m_pPage->m_pRecord->wType), 3);

    // The menu commands page too.
    view->SendMessage(WM_COMMAND, ID_MP_NEXT_PAGE, 0);
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 1);
    EXPECT_EQ(int(view->m_pPage->m_pRecord->wType), 455);
    view->SendMessage(WM_COMMAND, ID_MP_PREV_PAGE, 0);
    // Two steps back from tab 1 go to 0 and then wrap to 2.
    view->SendMessage(WM_COMMAND, ID_MP_PREV_PAGE, 0);
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 2);
}

TEST_F(ViewerTabs, RebuildFromAPageReplacesItAfterItsCallReturned) {
    StartHost();
    TestPages pages;
    // An overview with all cells zero hides no line, so each of the three records gets its tab.
    CMeasProtView* view = OpenProtocol(6, {OverviewRecord({}), RecV6(3, 0, {1}), RecV6(42, 1, {1})});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_wndTabs.GetItemCount(), 3);
    CMDlgView* caller = view->m_pPage;
    ASSERT_NE(caller, nullptr);
    // The callback is static and gets the view as its argument. It may be called from code of the
    // shown page, so the page must not be deleted before control has returned; the replacement is
    // done while messages are pumped.
    CMeasProtView::RebuildCallback(view);
    EXPECT_EQ(view->m_pPage, caller) << "the calling page lives until its call is over";
    qx::testkit::Pump();
    ASSERT_NE(view->m_pPage, nullptr);
    // After the rebuild the first tab is shown again, here the overview of type 256.
    EXPECT_EQ(int(view->m_pPage->m_pRecord->wType), 256);
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access", u"Config"}));
    EXPECT_EQ(view->m_aTabs.size(), 3u);

    // Updates of the document start from an empty tab control each time.
    for (int i = 0; i < 2; ++i)
        doc->UpdateAllViews(nullptr, 1, nullptr);
    // Two more updates must not append the titles again: three tabs stay three.
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Overview", u"Access", u"Config"}));
    EXPECT_EQ(view->m_aTabs.size(), 3u);
    EXPECT_EQ(CTestPage::s_nAlive, 1);
}

TEST_F(ViewerTabs, EmptyContainerSaysItHoldsNoData) {
    StartHost();
    CMeasProtView* view = OpenProtocol(6, {});
    ASSERT_NE(view, nullptr);
    // A file without records still gives a container. Asking it for the record after null means
    // the first one, and null as the answer means there is none.
    ASSERT_NE(doc->m_pContainer, nullptr);
    EXPECT_EQ(doc->m_pContainer->NextRecord(nullptr), nullptr);
    EXPECT_EQ(view->m_wndTabs.GetItemCount(), 0);
    EXPECT_TRUE(view->m_wndNoData.IsWindowVisible());
    EXPECT_FALSE(view->m_wndCreated.IsWindowVisible());
}

TEST_F(ViewerTabs, NewDocumentShowsOnlyThatTheProtocolIsBeingCreated) {
    StartHost();
    CMeasProtDoc* fresh = NewDocument();
    ASSERT_NE(fresh, nullptr);
    CMeasProtView* view = ViewOf(fresh);
    // An update of a document without data must keep the message about creation and not change to
    // the one for no data.
    fresh->UpdateAllViews(nullptr, 1, nullptr);
    EXPECT_TRUE(view->m_wndCreated.IsWindowVisible());
    EXPECT_FALSE(view->m_wndTabs.IsWindowVisible());
    EXPECT_FALSE(view->m_wndNoData.IsWindowVisible());
}

Bytes SoftwareRecord(BYTE major, BYTE minor, BYTE patch, BYTE letter, BYTE variant, BYTE model,
                     DWORD serial) {
    // The first body byte repeats the record type. Nine bytes are listed here, so the serial
    // number starts at body byte 9, low byte first.
    Bytes body = {31, major, minor, patch, letter, variant, model, 0, 0};
    PutD(body, serial);
    return RecV6(31, 0, body);
}

TEST_F(ViewerTabs, HeaderFieldsComeFromTheRecordsThatHoldThem) {
    StartHost();
    // The cases below use model code 200, which the view has to translate to entry 13 of the name
    // table.
    const CString model = DevTypeNames[13];
    // Firmware 3, 7, 12 with letter 'b' and variant '_' reads "V3.07.12.b": minor and patch get
    // two digits and the underscore is left out. With no letter and variant 'X' it is
    // "V1.02.03/X". The serial 99999 is shown, while 100000 gives a dash.
    const struct {
        // For type 9 the bytes 30, 14, 5, 11, 0xEA, 0x07 are minute, hour, day, month and year:
        // 0x07EA is 2026, so the date is 05.11.2026 and the time 14:30. In the type 1 record zero
        // day and month blank the date and also the time, although the bytes 8 and 15 are set.
        const char* what;
        // Without a name record the title stays that of the file, "p". With both 47 and 153
        // present the text of 153 wins, without its trailing blanks. Records that are too short
        // leave their fields empty instead of partly filled.
        std::vector<Bytes> records;
        CString device, firmware, serial, date, time, title;
    } cases[] = {
        {"device data and date",
         {SoftwareRecord(3, 7, 12, 'b', '_', 200, 99999), RecV6(9, 0, {9, 30, 14, 5, 11, 0xEA, 0x07})},
         u"Zodov " + model,
         u"V3.07.12.b",
         u"99999",
         u"05.11.2026",
         u"14:30",
         u"p"},
        {"large serial, variant letter",
         {SoftwareRecord(1, 2, 3, 0, 'X', 200, 100000)},
         u"Zodov " + model,
         u"V1.02.03/X",
         u"-",
         u"",
         u"",
         u"p"},
        {"two-digit date, no day and month",
         {RecV6(1, 0, {1, 26, 0, 0, 8, 15})},
         u"",
         u"",
         u"",
         u"--.--.--",
         u"--:--",
         u"p"},
        {"name records",
         {RecV6(47, 0, Join({{47}, Bytes(12, 'N')})), Join({RecV6(153, 0, {'S', 'i', 't', 'e', ' ', ' '})})},
         u"",
         u"",
         u"",
         u"",
         u"",
         u"Site"},
        {"short records read nothing",
         {RecV6(31, 0, {31, 1}), RecV6(9, 0, {1, 2}), RecV6(2, 0, {2, 200})},
         u"",
         u"",
         u"",
         u"",
         u"",
         u"p"},
    };
    // Each case writes p.hmp anew, which is why the document is closed at the end of the loop.
    for (const auto& c : cases) {
        CMeasProtView* view = OpenProtocol(6, c.records);
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_EQ(view->m_strDevice, c.device) << c.what;
        EXPECT_EQ(view->m_strFirmware, c.firmware) << c.what;
        EXPECT_EQ(view->m_strSerial, c.serial) << c.what;
        EXPECT_EQ(view->m_strDate, c.date) << c.what;
        EXPECT_EQ(view->m_strTime, c.time) << c.what;
        // Opening names the document after its file; a later update takes
        // the title from the records, as for a received protocol.
        doc->UpdateAllViews(nullptr, 1, nullptr);
        CString title = doc->GetTitle();
        // The extension may or may not be part of the title, so it is cut off before comparing.
        if (title.Right(4) == u".hmp") title = title.Left(title.GetLength() - 4);
        EXPECT_EQ(title, c.title) << c.what;
        CString shown;
        // The member could be right while the control was not updated, so the text in the window
        // is checked as well.
        view->GetDlgItemText(IDC_MP_FIRMWARE, shown);
        EXPECT_EQ(shown, c.firmware) << c.what;
        doc->OnCloseDocument();
    }
}

TEST_F(ViewerTabs, IdentificationJoinsBothTextsCappedAtTheirFields) {
    StartHost();
    // Layout of the body: a length at byte 1 with 25 characters from byte 2, then a length at byte
    // 27 with its text from byte 28.
    Bytes body(60, 0);
    body[0] = 2;
    // Taken as it is, 200 would run over the second length and text and past the 60 bytes; the
    // result must have exactly 25 letters.
    body[1] = 200; // claims more than the 25-byte field
    std::memset(body.data() + 2, 'A', 25);
    body[27] = 3;
    std::memcpy(body.data() + 28, "B12", 3);
    CMeasProtView* view = OpenProtocol(6, {RecV6(2, 0, body), RecV6(9, 0, {9, 30, 14, 5, 11, 0xEA, 0x07})});
    ASSERT_NE(view, nullptr);
    // The date comes first and the identification goes in front of it.
    EXPECT_EQ(view->m_strIdent, CString(u'A', 25) + u" - B12  /  05.11.2026, 14:30    ");
}

TEST_F(ViewerTabs, CustomerAddressBookSurvivesTheView) {
    StartHost();
    CMeasProtView* view = OpenProtocol(6, {RecV6(3, 0, {1})});
    ASSERT_NE(view, nullptr);
    view->m_astrCustomers[0] = u"First customer";
    // The first and the last entry are filled, so a book that is stored or read back short by one
    // would be noticed.
    view->m_astrCustomers[59] = u"Last line of the last customer";
    doc->OnCloseDocument();
    // Another file name and a new view: the entries can come back only from what was stored
    // outside the protocol and the old view.
    CMeasProtView* again = OpenProtocol(6, {RecV6(3, 0, {1})}, "q.hmp");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_astrCustomers[0], CString(u"First customer"));
    EXPECT_EQ(again->m_astrCustomers[59], CString(u"Last line of the last customer"));
    // An entry left empty must stay empty, so neighbours are neither shifted nor copied.
    EXPECT_TRUE(again->m_astrCustomers[1].IsEmpty());
}

} // namespace
} // namespace viewerhost

namespace viewerhost {
namespace {

class ViewerTitles : public ViewerTabs {
protected:
    void SetUp() override {
        // The base comes first because it makes the directory and binds the library that StartHost
        // calls.
        ViewerTabs::SetUp();
        StartHost();
        view = OpenProtocol(6, {OverviewRecord({}), RecV6(3, 5, {1}), RecV6(458, 9, {1})});
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->m_pOverview, nullptr);
    }
    // A record kept alive for the test.
    tagMpRecord* Record(const Bytes& bytes) {
        // A list does not move its elements when it grows, so pointers given out earlier stay
        // valid while the view refers to them.
        kept.push_back(bytes);
        return reinterpret_cast<tagMpRecord*>(kept.back().data());
    }
    CMeasProtView* view = nullptr;
    std::list<Bytes> kept;
};

TEST_F(ViewerTitles, TabTitlesNameTheOverviewsBoxes) {
    const struct {
        UINT title;
        // Titles 5039 and 5867 read the first body byte instead: 1 gives "VoIP" and 2 gives "RFC
        // Port2>1". A record too short to have this byte must give "FAIL" and not be read past its
        // end.
        Bytes record;
        // Title 6911 takes its text from a type 455 record and stays empty for 456. Title 5678
        // counts from zero: a third body byte of 2 reads "Part 3", and type 197 gives nothing.
        const char16_t* text;
    } cases[] = {
        {363, RecV6(151, 4, {0, 0, 0}), u"ETH 1"},
        {363, RecV6(151, 46, {0}), u"?"},
        {363, RecV6(151, 50, {0}), u"!!! Unknown value !!!"},
        {5080, RecV6(42, 12, {0}), u"Admin"},
        {5080, RecV6(42, 27, {0}), u"?"},
        {5080, RecV6(42, 31, {0}), u"FAIL"},
        {5039, RecV6(42, 0, {1}), u"VoIP"},
        {5039, RecV6(42, 0, {13}), u"?"},
        {5039, RecV6(42, 0, {15}), u"FAIL"},
        {5039, RecV6(42, 0, {}), u"FAIL"}, // no byte 6
        {5867, RecV6(363, 0, {0}), u"RFC2544"},
        {5867, RecV6(363, 0, {2}), u"RFC Port2>1"},
        {5867, RecV6(363, 0, {7}), u""},
        {6911, RecV6(455, 0, {'M', 'C', 0}), u"MC"},
        {6911, RecV6(456, 0, {'M', 'C', 0}), u""},
        {6911, RecV6(455, 0, {'N', 'o', 'N', 'U', 'L'}), u"NoNUL"}, // ends with the record
        {5678, RecV6(196, 0, {0, 0, 2}), u"Echo test Part 3"},
        {5678, RecV6(197, 0, {0, 0, 2}), u""},
    };
    for (const auto& c : cases) {
        // Tabs from SetUp are already there, so the text is looked up at the index AddTab returns.
        const int index = view->AddTab(c.title, Record(c.record), -1);
        ASSERT_GE(index, 0);
        EXPECT_EQ(TabTexts(view).at(index), std::u16string(c.text)) << c.title;
    }
}

TEST_F(ViewerTitles, PartTitlesForPrinting) {
    // Offsets are counted from the start of the record. The first 6 bytes are dropped again below,
    // because RecV6 writes its own header.
    Bytes frameLoss(6 + 0x29 + 1400 + 2, 0);
    // Byte 6 + 41 + 1400 = 1447 holds the low byte of the value that names part 1, "Frame loss
    // 64". The record ends two bytes later, so part 5 has nothing to read and the title goes
    // without a number.
    frameLoss[6 + 0x29 + 1400] = 64;
    tagMpRecord* lossRecord = Record(RecV6(337, 0, Bytes(frameLoss.begin() + 6, frameLoss.end())));
    // The counter must pass through the whole table unchanged; the check after the loop relies on
    // it still being 3.
    int counter = 3;
    const struct {
        // For 5557 the first body byte plus one is the line pair, so 1 gives "Line Pair2", while
        // 255 is treated as no number and gives pair 1. For 6622 a missing byte leaves the pair
        // number out.
        UINT id;
        tagMpRecord* record;
        // 255 stands for no group here; the name in front then comes from the record's line, as in
        // "LAN1 Access". With group 4 or 7 it follows that group's naming.
        BYTE group;
        // -1 asks for the title of the record as a whole, which for frame loss is "Common".
        int part;
        const char16_t* text;
    } cases[] = {
        {5557, Record(RecV6(339, 0, {1})), 255, -1, u"Line Pair2 Bits/Tone"},
        {5557, Record(RecV6(348, 0, {255})), 255, -1, u"Line Pair1 Text"},
        // G.fast pages name their direction (record byte 7, 1 up) as their tabs do.
        {5557, Record(RecV6(495, 0, {0, 0})), 255, -1, u"Line Pair1 SNR/Tone Down"},
        {5557, Record(RecV6(436, 0, {1, 1})), 255, -1, u"Line Pair2 Bits/Tone Up"},
        // SHDSL pairs are numbered by body byte 0 as their tabs, not counted.
        {7537, Record(RecV6(111, 0, {4})), 255, -1, u"Line Pair5"},
        {5106, Record(RecV6(100, 0, {})), 255, -1, u"VoIP Result"},
        {6622, Record(RecV6(348, 0, {2})), 255, -1, u"Trace Text Pair 3"},
        {6622, Record(RecV6(36, 0, {})), 255, -1, u"Trace Text"},
        {6622, Record(RecV6(372, 0, {0, 0})), 255, -1, u"Trace Graphic Pair 1"},
        {6622, Record(RecV6(372, 0, {})), 255, -1, u"Trace Trace"},
        {7021, lossRecord, 255, -1, u"Frame loss Common"},
        {7021, lossRecord, 255, 1, u"Frame loss 64"},
        {7021, lossRecord, 255, 5, u"Frame loss"}, // that part lies past the record
        {7021, Record(RecV6(287, 3, {})), 255, -1, u"LAN1 Access"},
        {7021, Record(RecV6(3, 10, {})), 4, -1, u"Phys Access"},
        {7021, Record(RecV6(3, 0, {2})), 7, -1, u"RFC Port2>1 Access"},
    };
    for (const auto& c : cases) {
        CString title;
        view->GetPartTitle(title, c.id, &counter, c.record, c.group, c.part);
        EXPECT_EQ(std::u16string(title.GetString()), std::u16string(c.text)) << c.id;
    }
    CString title;
    // Without a record there is no number to read, so the pair comes from the counter, which moves
    // on by one: 3 is used and 4 is left.
    view->GetPartTitle(title, 7537, &counter, nullptr, 255, -1);
    EXPECT_EQ(title, CString(u"Line Pair3"));
    EXPECT_EQ(counter, 4);
}

TEST_F(ViewerTitles, LineTitlesNameTheFirstRecordOfTheLine) {
    CString title;
    EXPECT_TRUE(view->GetLineTitle(title, 5));
    EXPECT_EQ(title, CString(u"Test")) << "type 3 is not in the table";
    EXPECT_TRUE(view->GetLineTitle(title, 9));
    EXPECT_EQ(title, CString(u"Test"));
    // For a line without records the result is FALSE, yet the title is still overwritten, so the
    // text of the earlier call does not remain.
    EXPECT_FALSE(view->GetLineTitle(title, 77));
    EXPECT_EQ(title, CString(u"FAIL"));
}

} // namespace
} // namespace viewerhost

namespace viewerhost {
namespace {

// A 24-bit bitmap file: the left half white, the right half red.
Bytes LogoBitmap(int width, int height) {
    // Bitmap rows are padded to a multiple of 4 bytes: width 40 needs 120 and no padding, width 41
    // needs 123 and gets 124.
    const int stride = (width * 3 + 3) & ~3;
    Bytes file;
    auto put16 = [&](WORD v) { PutW(file, v); };
    auto put32 = [&](DWORD v) { PutD(file, v); };
    // Stored low byte first, this gives the letters "BM" that a bitmap file starts with.
    put16(0x4D42);
    // 54 bytes of headers and the rows: for 40 by 20 pixels 54 + 120 * 20 = 2454.
    put32(DWORD(54 + stride * height));
    put32(0);
    put32(54);
    put32(40);
    put32(DWORD(width));
    // A positive height means the bottom row comes first; as all rows are alike, the order does
    // not show in the picture.
    put32(DWORD(height));
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool white = x < width / 2;
            file.push_back(white ? 255 : 0); // blue
            file.push_back(white ? 255 : 0); // green
            file.push_back(255);             // red
        }
        file.resize(file.size() + size_t(stride - width * 3), 0);
    }
    return file;
}

TEST_F(ViewerHost, LogoBesideTheHostIsDrawnWithItsWhiteLeftOut) {
    WCHAR program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    const std::filesystem::path logo =
        std::filesystem::path(std::u16string(program)).parent_path() / "MP_Logo.bmp";
    // The file must lie beside the program before the view is created, since the view is expected
    // to have its bitmap right afterwards.
    WriteFile(logo, LogoBitmap(40, 20));
    StartHost();
    CMeasProtDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CMeasProtView* view = ViewOf(doc);
    ASSERT_NE(view->m_bmpLogo.GetSafeHandle(), nullptr);
    ASSERT_NE(view->m_bmpLogoMask.GetSafeHandle(), nullptr);

    CRect place;
    view->m_wndLogo.GetWindowRect(&place);
    view->ScreenToClient(&place);
    const std::string png = (tmp / "view.png").string();
    ASSERT_TRUE(qx::testkit::RenderToPng(view->m_hWnd, png));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    // The logo is 20 pixels high, so a point 30 below its top shows the plain background. At
    // height 10, x = 5 lies in the white half and x = 30 in the red one.
    const COLORREF background = qx::testkit::PixelAt(view->m_hWnd, place.left + 5, place.top + 30);
    EXPECT_EQ(qx::testkit::PixelAt(view->m_hWnd, place.left + 30, place.top + 10), RGB(255, 0, 0));
    EXPECT_EQ(qx::testkit::PixelAt(view->m_hWnd, place.left + 5, place.top + 10), background)
        << "white logo pixels show what lies behind";
    // The program's directory is shared with the other tests, whose views would otherwise find
    // this logo too.
    std::filesystem::remove(logo);
}

std::vector<std::pair<int, int>> g_steps; // (record type, direction)

void RecordStep(CMDlgView* page, int direction) {
    // A missing page or record is noted as -1, so an unexpected call fails the comparison instead
    // of crashing.
    g_steps.emplace_back(page && page->m_pRecord ? int(page->m_pRecord->wType) : -1, direction);
}

TEST_F(ViewerTabs, ControlArrowsStepTheCursorOfTheShownPageWhereOneIsRegistered) {
    // The list is global and could still hold steps from an earlier test in the same process.
    g_steps.clear();
    // The step is registered for group 1, where the type 151 record lands; the Access tab belongs
    // to no group and has none.
    MpRegisterGroupCursorStep(1, RecordStep);
    StartHost();
    TestPages pages;
    CMeasProtView* view = OpenProtocol(6, {RecV6(3, 0, {1}), RecV6(151, 2, {1})});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Access", u"Line Result"}));
    // Keys reach the windows' PreTranslateMessage as in the host's loop.
    qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    view->SetFocus();
    qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl); // own tab without a step: nothing
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 0) << "the key is taken by the view either way";

    view->NextPage();
    view->SetFocus();
    qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl);
    qx::testkit::PressKey(VK_LEFT, qx::testkit::kCtrl);
    qx::testkit::PressKey(VK_LEFT); // without Control: not a cursor step
    // Right gives direction 1 and left gives -1, both with the page of the 151 record; the third
    // key adds nothing.
    EXPECT_EQ(g_steps, (std::vector<std::pair<int, int>>{{151, 1}, {151, -1}}));
    // Both hooks outlive the test if left in place, and the first one holds a pointer to this
    // fixture.
    qx::testkit::SetPreTranslate(nullptr);
    MpRegisterGroupCursorStep(1, nullptr);
}

// An older-layout page: has data when the protocol holds a header.
class COlderPage : public CTestPage {
public:
    using CTestPage::CTestPage;
    // This answer decides whether the page gets a tab in the older layout; a null protocol counts
    // as no data.
    BOOL HasData(CMeasureProtocol* protocol) override { return protocol && protocol->HasHeader(); }
    static CMDlgView* Create(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
        // Needs its own count because the inherited destructor subtracts one for these pages as
        // well.
        ++s_nAlive;
        return MpCreatePage<COlderPage>(parent, record, container, slot);
    }
};

TEST_F(ViewerTabs, OlderLayoutGetsTheTabsOfItsPageTable) {
    StartHost();
    // Voltages are bound before Access here, but the expected tabs have Access first: the order
    // comes from the page table.
    MpScopedPageClass volt{"CVoltDlg", COlderPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass access{"CAccess", COlderPage::Create, MpPlainFilter, nullptr};
    MpScopedPageClass errors{"CErrDlg", CTestPage::Create, MpPlainFilter, WriteNothing}; // never has data
    // The other pages of the older layout's list never have data here.
    MpScopedPageClass channels{"CBChannelDlg", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass diversions{"CCfStateDlg4", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass services{"CServiceDlg4", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass features{"CSupplServiceDlg4", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass x31{"CX31Dlg", CTestPage::Create, MpPlainFilter, WriteNothing};
    MpScopedPageClass bert{"CBertDlg4", CTestPage::Create, MpPlainFilter, nullptr};
    // A version-2 file: customer and installer lines, then the fixed image
    // (device 5, firmware 1.2, a date of 26-11-05 14:30).
    Bytes file(320, 0);
    // The customer lines take the first 160 bytes and the installer lines the next 160; unused
    // bytes stay zero.
    std::memcpy(file.data(), "Old customer", 12);
    std::memcpy(file.data() + 160, "Old installer", 13);
    Bytes image = {2, 5, 1, 2, 26, 11, 5, 14, 30};
    // The image has a fixed size, so the file is 320 + 413 = 733 bytes long.
    image.resize(413, 0);
    file.insert(file.end(), image.begin(), image.end());
    CMeasProtView* view = [&] {
        // The bytes are written as they are, because OpenProtocol would wrap them in the newer
        // file layout.
        WriteFile(tmp / "old2.hmp", file);
        doc = OpenDocument(tmp / "old2.hmp");
        return doc ? ViewOf(doc) : nullptr;
    }();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(doc->m_pProtocol, nullptr) << "a version-2 protocol stays in the older layout";
    EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Access", u"Voltages"}));
    EXPECT_EQ(view->m_astrCustomer[0], CString(u"Old customer"));
    EXPECT_EQ(view->m_astrInstaller[0], CString(u"Old installer"));
    EXPECT_EQ(view->m_strDevice, CString(u"Zodov 5"));
    EXPECT_EQ(view->m_strFirmware, CString(u"V1.02"));
    // This layout gives no serial number here, so a dash is shown rather than an empty field.
    EXPECT_EQ(view->m_strSerial, CString(u"-"));
    // The year stays at the two digits stored in the image, unlike the four digits from a type 9
    // record.
    EXPECT_EQ(view->m_strDate, CString(u"05.11.26"));
    EXPECT_EQ(view->m_strTime, CString(u"14:30"));
    ASSERT_NE(view->m_pPage, nullptr);
    view->NextPage();
    EXPECT_EQ(view->m_wndTabs.GetCurSel(), 1);
    EXPECT_NE(view->m_pPage, nullptr);
    // Paging in the older layout also leaves a single page alive.
    EXPECT_EQ(CTestPage::s_nAlive, 1);
}

} // namespace
} // namespace viewerhost
