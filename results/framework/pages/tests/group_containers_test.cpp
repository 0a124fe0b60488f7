// The group containers with test pages bound to the rows of their groups:
// CParConfig for groups 0 and 4, CParLineResult with pair titles, pages
// handed out twice, the ADSL companion and graph pages in two group
// compositions, cursor steps and the release of its line-pair slots.
#include "pages_host.h"

#include "mppaircontainers.h"
#include "mptitles.h"
#include "pages/mpcursorsteps.h"
#include "pages/parcontainers.h"
#include "ui/input.h"

#include <algorithm>
#include <map>

namespace pagestest {
namespace {

using viewerhost::IDD_TEST_PAGE;
using viewerhost::RecV6;

// A page that knows which creator made it.
class CTaggedPage : public CMDlgView {
public:
    // The live count goes up here and down in the destructor, so a leaked page leaves it above
    // zero and a page deleted twice would push it below.
    explicit CTaggedPage(CWnd* parent) : CMDlgView(IDD_TEST_PAGE, parent) { ++s_nAlive; }
    ~CTaggedPage() override { --s_nAlive; }
    CTaggedPage(const CTaggedPage&) = delete;
    CTaggedPage& operator=(const CTaggedPage&) = delete;
    BOOL OnInitDialog() override {
        // Runs only when the page gets a window, which tells pages shown from pages merely
        // constructed. The tag has to be set by then; a page without a record is noted with type
        // 0.
        s_windows.emplace_back(tag, m_pRecord ? int(m_pRecord->wType & MP_TYPE_MASK) : 0);
        return CMDlgView::OnInitDialog();
    }
    std::string tag;
    static int s_nAlive;
    // The tag and record type of every page made as a window.
    static std::vector<std::pair<std::string, int>> s_windows;
};
// Shared by all tests in the process: exact counts hold only if each test before has dropped its
// pages.
int CTaggedPage::s_nAlive = 0;
std::vector<std::pair<std::string, int>> CTaggedPage::s_windows;

// The combined graph page is found by its run-time class name.
class CGraphs : public CTaggedPage {
    DECLARE_DYNAMIC(CGraphs)

public:
    explicit CGraphs(CWnd* parent) : CTaggedPage(parent) {}
};
// CMDlgView is named as the base because CTaggedPage has no run-time class of its own. The class
// name recorded here is the one the container compares when it looks for the graph page.
IMPLEMENT_DYNAMIC(CGraphs, CMDlgView)

template <class T = CTaggedPage>
CMDlgView* Tagged(const char* tag, CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
    auto* page = static_cast<T*>(MpCreatePage<T>(parent, record, container, slot));
    // The tag comes after construction but before the window, since the container makes the window
    // only after the creator has returned.
    page->tag = tag;
    return page;
}
// The optional last argument names the page class; without it Tagged<> falls back to CTaggedPage.
#define TAGGED_CREATOR(name, tag, ...)                                                                       \
    CMDlgView* name(CWnd* p, tagMpRecord* r, CHmp5* c, MpGroupSlot s) {                                      \
        return Tagged<__VA_ARGS__>(tag, p, r, c, s);                                                         \
    }
TAGGED_CREATOR(CreateEntry, "entry")
TAGGED_CREATOR(CreateCommonRes, "common")
TAGGED_CREATOR(CreateBitsTab, "bits table")
TAGGED_CREATOR(CreateSnmTab, "snr table")
TAGGED_CREATOR(CreateGraphs, "graphs", CGraphs)

CMDlgView* CreateNothing(CWnd*, tagMpRecord*, CHmp5*, MpGroupSlot) {
    // Stands for a class that is bound but has no page for the record: the entry still counts, yet
    // gets no tab.
    return nullptr;
}

// One page per container, handed out to every record of the row (as the
// pair containers' creators do).
std::map<CWnd*, CMDlgView*> g_shared;
CMDlgView* CreateShared(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
    // The first record given for a parent makes the page; later calls return that page and ignore
    // their record.
    CMDlgView*& page = g_shared[parent];
    if (!page) page = Tagged("shared", parent, record, container, slot);
    return page;
}

BOOL WriteNothing(const MpCsvTarget&, tagMpRecord*, CHmp5*, int*) {
    return TRUE;
}

std::vector<std::string> Tags(const CMpTabContainer& c) {
    std::vector<std::string> tags;
    for (INT_PTR i = 0; i < c.m_arrPages.GetSize(); ++i) {
        auto* page = dynamic_cast<CTaggedPage*>(c.m_arrPages[i]);
        // A page of a foreign class shows up as "?" instead of shifting the list.
        tags.push_back(page ? page->tag : "?");
    }
    return tags;
}

std::vector<std::u16string> Titles(CTabCtrl& tabs) {
    std::vector<std::u16string> out;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        WCHAR text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        tabs.GetItem(i, &item);
        out.emplace_back(text);
    }
    return out;
}

// Opens protocols in a hosted view and reaches the containers through the view's group tabs, as a
// user would.
class GroupContainers : public PagesHost {
protected:
    void SetUp() override {
        PagesHost::SetUp();
        StartHost();
        // The map outlives a test and holds pages that are already deleted; a new container at an
        // old address would otherwise be handed one of them.
        g_shared.clear();
    }
    // Opens the protocol and shows the tab of the group.
    template <class T> T* ShowGroup(const std::vector<Bytes>& records, BYTE group, int occurrence = 0) {
        if (!Open(6, records)) return nullptr;
        // The && order makes occurrence count down only on tabs of the wanted group: with 1, the
        // first match is passed over and the second is taken. Without such a tab the result is
        // null.
        for (size_t i = 0; i < view->m_aTabs.size(); ++i)
            if (view->m_aTabs[i].nGroup == group && occurrence-- == 0) {
                SelectTab(int(i));
                return Page<T>();
            }
        return nullptr;
    }
    // Clicks with the mouse because setting the selection by message sends no TCN_SELCHANGE, and
    // the container changes pages on that notification.
    void ClickInnerTab(CMpTabContainer& c, int tab) {
        CRect item;
        ASSERT_TRUE(c.m_wndTabs.GetItemRect(tab, &item));
        ASSERT_TRUE(
            qx::testkit::ClickAt(c.m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y));
        qx::testkit::Pump();
    }
};

// Runs the same checks on two groups of one protocol: records 42 and 53 form group 0, records 275
// and 307 form group 4. The entries of a group share one title, so both tabs must read alike.
TEST_F(GroupContainers, ConfigContainersShowOnePagePerEntryOfGroupsZeroAndFour) {
    MpScopedPageClass config{"CAdslConfig", CreateEntry, MpPlainFilter, nullptr};
    MpScopedPageClass virtualLine{"CVLConfig", CreateEntry, MpPlainFilter, WriteNothing};
    const std::vector<Bytes> records = {RecV6(42, 1, {1}), RecV6(53, 1, {2}), RecV6(275, 2, {3}),
                                        RecV6(307, 2, {4})};
    for (BYTE group : {BYTE(0), BYTE(4)}) {
        SCOPED_TRACE(int(group));
        auto* c = ShowGroup<CParConfig>(records, group);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->m_arrPages.GetSize(), 2);
        const WORD first = group == 0 ? 42 : 275, second = group == 0 ? 53 : 307;
        EXPECT_EQ(WORD(c->m_arrPages[0]->m_pRecord->wType), first);
        EXPECT_EQ(WORD(c->m_arrPages[1]->m_pRecord->wType), second);
        // CreatePage has passed the view's protocol on to the page, although the creator was given
        // none.
        EXPECT_EQ(c->m_arrPages[0]->m_pContainer, doc->m_pContainer);
        const std::u16string title = MpLoadTitle(group == 0 ? 59552 : 5044).GetString();
        EXPECT_EQ(Titles(c->m_wndTabs), (std::vector<std::u16string>{title, title}));
        // The first page is active without a click, because OnInitDialog ends by showing the
        // selected tab.
        EXPECT_EQ(c->m_pActivePage, c->m_arrPages[0]);
        EXPECT_TRUE(c->m_arrPages[0]->IsWindowVisible());
        EXPECT_FALSE(c->m_arrPages[1]->IsWindowVisible());
        ClickInnerTab(*c, 1);
        EXPECT_EQ(c->m_pActivePage, c->m_arrPages[1]);
        EXPECT_TRUE(c->m_arrPages[1]->IsWindowVisible());
        EXPECT_FALSE(c->m_arrPages[0]->IsWindowVisible());
        // Each round opens the protocol anew, so the view of this one has to be gone first.
        doc->OnCloseDocument();
        qx::testkit::Pump();
    }
}

// Checks where a pair title gets its number. Records that carry a number are shown one higher, as
// 3 gives "Line Pair4", and leave the running number alone; the others take the running number and
// advance it.
TEST_F(GroupContainers, PairTitlesAreNumberedFromTheRecordOrInEntryOrder) {
    ASSERT_NE(Open(6, {RecV6(9999, 0, {1})}), nullptr);
    const struct {
        UINT title;
        WORD type;
        BYTE byte6, byte7;
        std::u16string expected;
    } cases[] = {
        {7537, 88, 2, 0, u"Line Pair1"}, // 88: record byte 4 (line 0 here)      {7537, 111, 0, 0, u"Line Pair1"},
        {7537, 999, 9, 0, u"Line Pair1"},     {7537, 998, 9, 0, u"Line Pair2"},
        {5557, 343, 255, 0, u"Line Pair1"},   {5557, 343, 3, 0, u"Line Pair4"},
        {6111, 372, 0, 4, u"Graphic Pair 5"}, {6111, 999, 0, 4, u"Graphic Pair 3"},
        {7537, 997, 9, 0, u"Line Pair4"},     {59148, 114, 0, 0, MpLoadTitle(59148).GetString()},
    };
    // Never made as a window: EntryTitle needs only the container and the running number.
    CParLineResult container(view);
    container.SetContainer(doc->m_pContainer);
    // The order of the cases matters, because the running number carries over. Types 999, 998, 999
    // and 997 take 1, 2, 3 and 4, while the cases between them do not count.
    for (const auto& c : cases) {
        // The entry points into these bytes, so the record has to live as long as the entry is
        // used.
        const Bytes record = RecV6(c.type, 0, {c.byte6, c.byte7});
        tagMpDlgArray entry{c.title, reinterpret_cast<tagMpRecord*>(const_cast<BYTE*>(record.data())),
                            nullptr, 1,
                            0,       nullptr};
        EXPECT_EQ(std::u16string(container.EntryTitle(entry).GetString()), c.expected)
            << c.title << "/" << c.type;
    }
    // Records without the bytes fall back to the running number.
    const Bytes shortRecord = viewerhost::RecV5(88, {}); // type 88 reads record byte 4
    tagMpDlgArray entry{
        7537, reinterpret_cast<tagMpRecord*>(const_cast<BYTE*>(shortRecord.data())), nullptr, 1, 0, nullptr};
    // The body is empty, so the title takes the running number, which stands at 5 after the four
    // cases that used it.
    EXPECT_EQ(container.EntryTitle(entry), u"Line Pair5");
}

// Types 88 and 111 are two entries with one page. The second must add neither a tab nor a second
// owner, or closing would delete the page twice.
TEST_F(GroupContainers, APageHandedOutTwiceGetsOneTabAndOneDeletion) {
    MpScopedPageClass pairs{"CShdslEx", CreateShared, MpPlainFilter, WriteNothing};
    MpScopedPageClass adsl{"CADSL", CreateEntry, MpPlainFilter, nullptr};
    MpScopedNamedCreator noCommon{"CAdslCommonRes", CreateNothing};
    auto* c = ShowGroup<CParLineResult>({RecV6(88, 0, {1}), RecV6(111, 0, {0}), RecV6(114, 0, {5})}, 1);
    ASSERT_NE(c, nullptr);
    // The page of type 114 comes first although its record is last: entries follow the table
    // order, not the record order.
    EXPECT_EQ(Tags(*c), (std::vector<std::string>{"entry", "shared"}));
    EXPECT_EQ(Titles(c->m_wndTabs),
              (std::vector<std::u16string>{MpLoadTitle(59148).GetString(), u"Line Pair1"}));
    // One page for type 114 and one for both pair records.
    EXPECT_EQ(CTaggedPage::s_nAlive, 2);
    // The view drops the container and its pages, each once.
    doc->OnCloseDocument();
    qx::testkit::Pump();
    EXPECT_EQ(CTaggedPage::s_nAlive, 0);
}

// Binds the classes that the container looks up for a complete ADSL group, for the lifetime of the
// object. The pair class makes no page, which lets a test place an entry without a tab among the
// others.
struct AdslFamily {
    MpScopedPageClass adsl{"CADSL", CreateEntry, MpPlainFilter, nullptr};
    MpScopedPageClass bits{"CADSLTab", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedPageClass snr{"CAdslSNMGraph", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedPageClass pairs{"CShdslEx", CreateNothing, MpPlainFilter, WriteNothing};
    MpScopedNamedCreator common{"CAdslCommonRes", CreateCommonRes};
    MpScopedNamedCreator bitsTable{"CBitsTab", CreateBitsTab};
    MpScopedNamedCreator snrTable{"CSnmTab", CreateSnmTab};
    MpScopedNamedCreator graphs{"CGraphs", CreateGraphs};
};

Bytes BitsBody() {
    // Four leading bytes and one for each of the 256 tones. The values change from byte to byte,
    // so a copy that starts at the wrong offset cannot match.
    Bytes body(260);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = BYTE(i * 3);
    return body;
}
Bytes SnrBody() {
    // Two leading bytes, as in type 91, and the 1024 bytes of SNR data, again with changing
    // values.
    Bytes body(1026);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = BYTE(i * 7 + 1);
    return body;
}

// Runs three groups through the replacement: the plain one, one with two common results and an
// entry without a page, and one without SNR. In the second the bits page stood at tab 4, behind
// two entry pages and two companions, and the tables and the graph must start there.
TEST_F(GroupContainers, BitsAndSnrBecomeTwoTablesAndAGraphInAnyComposition) {
    AdslFamily family;
    const std::u16string adsl = MpLoadTitle(59148).GetString();
    const struct {
        std::vector<Bytes> records;
        std::vector<std::string> tags;
        std::vector<std::u16string> titles;
        // In the second case 9 is expected and not 7, since the later common result sets the mode.
        // The last case makes no graph, and its value is not compared.
        BYTE lineMode;
        // Whether the bits and SNR entry pages were made as windows: the
        // pages the tables replace never are.
        bool bitsAndSnrWindows;
    } cases[] = {
        {{RecV6(114, 0, {7}), RecV6(115, 0, BitsBody()), RecV6(91, 0, SnrBody())},
         {"entry", "common", "bits table", "snr table", "graphs"},
         {adsl, u"Result", u"Bits/Tone", u"SNR/Tone", u"Graphs"},
         7,
         false},
        // Two common results and an entry without a page before the bits.
        {{RecV6(114, 0, {7}), RecV6(129, 0, {9}), RecV6(88, 0, {0}), RecV6(115, 0, BitsBody()),
          RecV6(91, 0, SnrBody())},
         {"entry", "common", "entry", "common", "bits table", "snr table", "graphs"},
         {adsl, u"Result", adsl, u"Result", u"Bits/Tone", u"SNR/Tone", u"Graphs"},
         9,
         false},
        // Bits without SNR: the pages stay as made.
        {{RecV6(114, 0, {7}), RecV6(115, 0, BitsBody())},
         {"entry", "common", "entry"},
         {adsl, u"Result", MpLoadTitle(515).GetString()},
         0,
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        // The list is static and would still hold the windows of the previous round.
        CTaggedPage::s_windows.clear();
        auto* lr = ShowGroup<CParLineResult>(c.records, 1);
        ASSERT_NE(lr, nullptr);
        EXPECT_EQ(Tags(*lr), c.tags);
        EXPECT_EQ(Titles(lr->m_wndTabs), c.titles);
        const bool bitsAndSnrWindows =
            std::any_of(CTaggedPage::s_windows.begin(), CTaggedPage::s_windows.end(), [](const auto& made) {
                // The tables use the same records but carry other tags, so only the entry pages
                // themselves count here.
                return made.first == "entry" && (made.second == 115 || made.second == 91);
            });
        EXPECT_EQ(bitsAndSnrWindows, c.bitsAndSnrWindows);
        if (c.tags.back() == "graphs") {
            const tagBitsSnrRecord& g = lr->m_graphRecord;
            EXPECT_EQ(g.bBuilt, 1);
            EXPECT_EQ(g.nLineMode, c.lineMode);
            const Bytes bits = BitsBody(), snr = SnrBody();
            // The two info bytes come from body bytes 2 and 3, right in front of the bits.
            EXPECT_EQ(Bytes(g.abBitsInfo, g.abBitsInfo + 2), Bytes(bits.begin() + 2, bits.begin() + 4));
            EXPECT_EQ(Bytes(g.abBits, g.abBits + 256), Bytes(bits.begin() + 4, bits.end()));
            EXPECT_EQ(Bytes(g.abSnr, g.abSnr + 1024), Bytes(snr.begin() + 2, snr.end()));
            auto* graphs = dynamic_cast<CGraphs*>(lr->m_arrPages[lr->m_arrPages.GetSize() - 1]);
            ASSERT_NE(graphs, nullptr);
            // The page must point at the container's own record, not at a copy.
            EXPECT_EQ(static_cast<const void*>(graphs->m_pRecord), static_cast<const void*>(&g));
            EXPECT_TRUE(IsWindow(graphs->GetSafeHwnd()));
            // Counted from the end, the bits table, the SNR table and the graph are the last three
            // pages, and the tables keep the protocol's own records.
            EXPECT_EQ(int(lr->m_arrPages[lr->m_arrPages.GetSize() - 3]->m_pRecord->wType), 115);
            EXPECT_EQ(int(lr->m_arrPages[lr->m_arrPages.GetSize() - 2]->m_pRecord->wType), 91);
        } else {
            // Both records are needed before the graph record is built.
            EXPECT_EQ(lr->m_graphRecord.bBuilt, 0);
        }
        doc->OnCloseDocument();
        qx::testkit::Pump();
    }
}

// Both records are there, but the table and graph creators are null, so the replacement must give
// way as a whole and the three entry pages stay in place.
TEST_F(GroupContainers, WithoutTheAdslFamilyTheGroupKeepsItsEntryPages) {
    MpScopedPageClass adsl{"CADSL", CreateEntry, MpPlainFilter, nullptr};
    MpScopedPageClass bits{"CADSLTab", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedPageClass snr{"CAdslSNMGraph", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedNamedCreator noCommon{"CAdslCommonRes", CreateNothing};
    // Without the family's table and graph pages the entries stay.
    MpScopedNamedCreator noBits{"CBitsTab", nullptr}, noSnr{"CSnmTab", nullptr}, noGraphs{"CGraphs", nullptr};
    auto* lr = ShowGroup<CParLineResult>(
        {RecV6(114, 0, {7}), RecV6(115, 0, BitsBody()), RecV6(91, 0, SnrBody())}, 1);
    ASSERT_NE(lr, nullptr);
    EXPECT_EQ(Tags(*lr), (std::vector<std::string>{"entry", "entry", "entry"}));
    // The record is built before the container asks for the family, so it is filled although no
    // page reads it.
    EXPECT_EQ(lr->m_graphRecord.bBuilt, 1);
}

std::vector<std::pair<std::string, int>> g_steps;
void RecordStep(CMDlgView* page, int direction) {
    auto* tagged = dynamic_cast<CTaggedPage*>(page);
    // Notes which page was stepped and which way: -1 for left, 1 for right.
    g_steps.emplace_back(tagged ? tagged->tag : "?", direction);
}

// A parent that records what reaches its PreTranslateMessage.
class CRecordingParent : public CWnd {
public:
    // The answer is set by the test, which shows that the container returns the parent's result
    // and not one of its own.
    BOOL PreTranslateMessage(MSG* msg) override {
        seen.push_back(UINT(msg->wParam));
        return answer;
    }
    std::vector<UINT> seen;
    BOOL answer = TRUE;
};

// Covers three ways of a key: Ctrl with an arrow on a page with a cursor, the same on a page
// without one, and other keys, which belong to the parent. The view's own route to the shown
// container is checked as well.
TEST_F(GroupContainers, CtrlArrowsStepTheShownGraphAndEverythingElseGoesToTheParent) {
    MpScopedPageClass scope{"CLineScope", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedPageClass adsl{"CADSL", CreateEntry, MpPlainFilter, nullptr};
    MpScopedNamedCreator noCommon{"CAdslCommonRes", CreateNothing};
    MpScopedPageCursorStep step{"CLineScope", RecordStep};
    g_steps.clear();
    auto* lr = ShowGroup<CParLineResult>({RecV6(114, 0, {7}), RecV6(154, 0, {1})}, 1);
    ASSERT_NE(lr, nullptr);
    ASSERT_EQ(lr->m_arrPages.GetSize(), 2);
    auto keyDown = [&](UINT vk, bool control, CWnd* target) {
        // The key itself is injected because the container asks the system for the state of
        // Control; the message does not carry it.
        if (control) qx::ui::InjectKey(VK_CONTROL, true);
        qx::testkit::Pump();
        MSG msg{target->GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {}};
        // Called directly, so the return value tells whether the key was taken.
        const BOOL taken = target->PreTranslateMessage(&msg);
        if (control) qx::ui::InjectKey(VK_CONTROL, false);
        qx::testkit::Pump();
        return taken;
    };
    // The page of type 114 has no cursor: nothing steps, the keys are taken.
    EXPECT_TRUE(keyDown(VK_RIGHT, true, lr));
    EXPECT_TRUE(g_steps.empty());
    ClickInnerTab(*lr, 1);
    // The click has moved the selection to the page of type 154, whose class has the recording
    // step bound.
    EXPECT_EQ(lr->GetCurrentRecordType(), 154);
    EXPECT_TRUE(keyDown(VK_LEFT, true, lr));
    EXPECT_TRUE(keyDown(VK_RIGHT, true, lr));
    // The view hands Ctrl+arrows of a line-result tab to the container.
    EXPECT_TRUE(keyDown(VK_LEFT, true, view));
    EXPECT_EQ(g_steps,
              (std::vector<std::pair<std::string, int>>{{"entry", -1}, {"entry", 1}, {"entry", -1}}));

    // Left without Control goes to the parent and the parent answers.
    CRecordingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"parent", WS_OVERLAPPEDWINDOW,
                                CRect(0, 0, 800, 600), nullptr, 0));
    // A copy of the first group's entries; their records still belong to the open protocol, which
    // must stay open until this container is gone.
    MpGroupPages entries = view->m_aGroupPages.begin()->second;
    // The container in the view has the view's windows as parents, so a second one is built by
    // hand under the recording parent.
    auto* own = new CParLineResult(&parent);
    // Entries and container must be set before Create, since OnInitDialog builds the tabs from
    // them during that call.
    own->m_pGroupSlot = &entries;
    own->SetContainer(doc->m_pContainer);
    ASSERT_TRUE(own->Create(CParLineResult::IDD, &parent));
    g_steps.clear();
    EXPECT_TRUE(keyDown(VK_LEFT, false, own));
    parent.answer = FALSE;
    // Up is not a cursor key here: even with Control it goes to the parent, whose FALSE comes
    // back.
    EXPECT_FALSE(keyDown(VK_UP, true, own));
    EXPECT_TRUE(keyDown(VK_LEFT, true, own)) << "taken although the shown page has no cursor";
    // Two of the three keys arrived; Ctrl+Left was taken before the parent could see it.
    EXPECT_EQ(parent.seen, (std::vector<UINT>{VK_LEFT, VK_UP}));
    EXPECT_TRUE(g_steps.empty());
    // The container goes first, while its parent window still exists, and takes its pages along.
    delete own;
    parent.DestroyWindow();
}

// The view decides by the record type of the page shown inside the container: type 74 gets no
// context menu, type 114 does.
TEST_F(GroupContainers, TheViewHasNoContextMenuOverALineResultTracePage) {
    MpScopedPageClass trace{"CTraceEx", CreateEntry, MpPlainFilter, WriteNothing};
    MpScopedPageClass adsl{"CADSL", CreateEntry, MpPlainFilter, nullptr};
    MpScopedNamedCreator noCommon{"CAdslCommonRes", CreateNothing};
    auto* lr = ShowGroup<CParLineResult>({RecV6(114, 0, {7}), RecV6(74, 0, {1})}, 1);
    ASSERT_NE(lr, nullptr);
    const LPARAM point = MAKELPARAM(30, 40);
    ClickInnerTab(*lr, 1);
    ASSERT_EQ(lr->GetCurrentRecordType(), 74);
    view->SendMessage(WM_CONTEXTMENU, WPARAM(view->GetSafeHwnd()), point);
    EXPECT_TRUE(frame->contextPoints.empty());
    ClickInnerTab(*lr, 0);
    ASSERT_EQ(lr->GetCurrentRecordType(), 114);
    // The same message on the other tab does arrive, which shows that the empty list above came
    // from the page type and not from a message that never got through.
    view->SendMessage(WM_CONTEXTMENU, WPARAM(view->GetSafeHwnd()), point);
    EXPECT_EQ(frame->contextPoints, (std::vector<LPARAM>{point}));
}

// Fills three slots of the global key table, two with this protocol and one with another, and
// expects the destructor to clear just the two.
TEST_F(GroupContainers, ALineResultReleasesOnlyItsOwnPairSlots) {
    ASSERT_NE(Open(6, {RecV6(9999, 0, {1})}), nullptr);
    CHmp5* const mine = doc->m_pContainer;
    auto other = std::make_unique<CHmp5>();
    // The table is global, so its contents are put back at the end for the tests that follow.
    CHmp5* saved[MP_PAIR_PROTOCOL_SLOTS];
    std::copy(std::begin(g_aLinePairKey), std::end(g_aLinePairKey), saved);
    g_aLinePairKey[3] = mine;
    g_aLinePairKey[5] = other.get();
    g_aLinePairKey[7] = mine;
    // An empty group makes a container without pages, so the slots are all that its destructor has
    // to release here.
    MpGroupPages none;
    auto* lr = new CParLineResult(view);
    lr->m_pGroupSlot = &none;
    // The destructor releases by this pointer, not by the one that SetContainer sets.
    lr->m_pCreateContainer = mine;
    lr->SetContainer(mine);
    ASSERT_TRUE(lr->Create(CParLineResult::IDD, view));
    delete lr;
    EXPECT_EQ(g_aLinePairKey[3], nullptr);
    EXPECT_EQ(g_aLinePairKey[5], other.get());
    EXPECT_EQ(g_aLinePairKey[7], nullptr);
    std::copy(std::begin(saved), std::end(saved), g_aLinePairKey);
}

} // namespace
} // namespace pagestest
