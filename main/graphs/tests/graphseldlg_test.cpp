// The signal selection dialog driven as a user would: tabs, check boxes,
// counts, clearing, OK and Cancel, and the remembered tabs.
#include "graph_test_host.h"

#include "graphseldlg.h"

#include "testkit/testkit_keywalk.h"

#include <functional>

namespace graphtest {
namespace {

HWND Page(int templateId) {
    return tk::FindDialog(templateId);
}

HWND Box(int pageTemplate, int id) {
    HWND page = Page(pageTemplate);
    return page ? ::GetDlgItem(page, id) : nullptr;
}

bool Checked(HWND box) {
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ClickTab(HWND tab, int index) {
    RECT r{};
    ::UpdateWindow(tab);
    ASSERT_TRUE(::SendMessageW(tab, TCM_GETITEMRECT, (WPARAM)index, (LPARAM)&r));
    ASSERT_TRUE(tk::ClickAt(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

std::u16string Text(HWND dlg, int id) {
    WCHAR text[32] = {};
    ::GetDlgItemTextW(dlg, id, text, 32);
    return text;
}

class SelectionDialog : public ::testing::Test {
protected:
    // Runs the dialog on the record and state; each step runs once the
    // dialog has handled what the one before did; then the button `close`
    // ends it.
    using Step = std::function<void(HWND)>;
    INT_PTR Run(const std::vector<Step>& steps, int close) {
        // A step that queues nothing would leave the loop asleep: each
        // posts a null message after it.
        for (const Step& step : steps)
            tk::OnNextModal([step](HWND dlg) {
                step(dlg);
                ::PostMessageW(dlg, WM_NULL, 0, 0);
            });
        tk::OnNextModal(
            [close](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(close, BN_CLICKED), 0); });
        CGraphSelDlg dlg;
        return dlg.DoModal(selection.nFlag, &state);
    }

    GRAPH_SIGNAL_SELECTION selection{};
    int state = 0;
};

TEST_F(SelectionDialog, TickingSetsFlagsAndCounts) {
    const INT_PTR result =
        Run({
                [](HWND dlg) {
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"0");
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_SIGNALS), u"0");
                    HWND down = Box(IDD_GRAPH_SEL_ADSL, 1469);
                    ASSERT_NE(down, nullptr) << "the ADSL page opens first";
                    EXPECT_FALSE(Checked(down));
                    tk::Click(down);
                },
                [](HWND dlg) {
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"1");
                    tk::Click(Box(IDD_GRAPH_SEL_ADSL, 1470)); // its "Haut" neighbour
                },
                [](HWND dlg) {
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"2");
                    // The hidden attainable-rate boxes stay, hidden and disabled.
                    HWND hidden = Box(IDD_GRAPH_SEL_ADSL, 1484);
                    ASSERT_NE(hidden, nullptr);
                    EXPECT_FALSE(::IsWindowVisible(hidden));
                    EXPECT_FALSE(::IsWindowEnabled(hidden));
                    ClickTab(::GetDlgItem(Page(IDD_GRAPH_SEL_ACCESS), IDC_GRAPH_SEL_TAB), 1);
                },
                // VDSL: "Pas synchrone" is a signal.
                [](HWND) { tk::Click(Box(IDD_GRAPH_SEL_VDSL, 1566)); },
                [](HWND dlg) {
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"2");
                    EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_SIGNALS), u"1");
                    ClickTab(::GetDlgItem(Page(IDD_GRAPH_SEL_ACCESS), IDC_GRAPH_SEL_TAB), 2);
                },
                // One id, two flags: 1443 on the S2m page and on the IPTV page.
                [](HWND) { tk::Click(Box(IDD_GRAPH_SEL_S2M, 1443)); },
                [](HWND dlg) { ClickTab(::GetDlgItem(dlg, IDC_GRAPH_SEL_TAB), 1); },
                [](HWND) { ClickTab(::GetDlgItem(Page(IDD_GRAPH_SEL_TEST), IDC_GRAPH_SEL_TAB), 0); },
                [](HWND) { tk::Click(Box(IDD_GRAPH_SEL_IPTV, 1443)); },
                [](HWND dlg) { EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_SIGNALS), u"3"); },
            },
            IDOK);
    EXPECT_EQ(result, IDOK);
    std::vector<int> set;
    for (int i = 0; i < GRAPH_SIGNAL_COUNT; ++i)
        if (selection.nFlag[i]) set.push_back(i);
    EXPECT_EQ(set, (std::vector<int>{19, 23, 237, 243, 245}));
    EXPECT_EQ(state & 0xFFFF, 0x0001) << "test tab (1), its IPTV sub tab (0)";
}

TEST_F(SelectionDialog, ClearThenCancelLeavesTheRecord) {
    selection.nFlag[21] = 1;
    selection.nFlag[244] = 1;
    const GRAPH_SIGNAL_SELECTION before = selection;
    state = 0x7F000000; // bytes 2 and 3 mean nothing and stay
    const INT_PTR result = Run({
                                   [](HWND dlg) {
                                       EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"1");
                                       EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_SIGNALS), u"1");
                                       EXPECT_TRUE(Checked(Box(IDD_GRAPH_SEL_ADSL, 1468)));
                                       EXPECT_TRUE(Checked(Box(IDD_GRAPH_SEL_ADSL, 1449)));
                                       tk::Click(tk::FindControl(dlg, IDC_GRAPH_SEL_CLEAR));
                                   },
                                   [](HWND dlg) {
                                       EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"0");
                                       EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_SIGNALS), u"0");
                                       EXPECT_FALSE(Checked(Box(IDD_GRAPH_SEL_ADSL, 1468)));
                                       EXPECT_FALSE(Checked(Box(IDD_GRAPH_SEL_ADSL, 1449)));
                                       ClickTab(::GetDlgItem(dlg, IDC_GRAPH_SEL_TAB), 1);
                                   },
                               },
                               IDCANCEL);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(std::memcmp(&before, &selection, sizeof before), 0);
    EXPECT_EQ(state, 0x7F000000);
}

TEST_F(SelectionDialog, TabsAreRememberedAndASubTabThePageLacksShowsNothing) {
    // Confirmed on the test tab's second sub tab: Sarnic opens next time.
    state = 0x0101;
    Run({[](HWND) {
            EXPECT_NE(Page(IDD_GRAPH_SEL_SR), nullptr);
            EXPECT_EQ(Page(IDD_GRAPH_SEL_ACCESS), nullptr);
        }},
        IDOK);
    EXPECT_EQ(state & 0xFFFF, 0x0101);
    // Access with its third sub tab (S2m); the test page has no third one.
    state = 0x0200;
    Run({[](HWND dlg) {
             EXPECT_NE(Page(IDD_GRAPH_SEL_S2M), nullptr);
             ClickTab(::GetDlgItem(dlg, IDC_GRAPH_SEL_TAB), 1);
         },
         [](HWND dlg) {
             EXPECT_NE(Page(IDD_GRAPH_SEL_TEST), nullptr);
             EXPECT_EQ(Page(IDD_GRAPH_SEL_IPTV), nullptr);
             EXPECT_EQ(Page(IDD_GRAPH_SEL_SR), nullptr);
             EXPECT_EQ(Text(dlg, IDC_GRAPH_SEL_GRAPHS), u"0") << "the counts show all the same";
         }},
        IDOK);
    EXPECT_EQ(state & 0xFF, 1);
}

// By keyboard alone: every page is on the round of Tab and Shift+Tab, the
// tab strips turn with Ctrl+Tab, and Escape closes the dialog from a page.
TEST_F(SelectionDialog, TheKeysGoRoundEveryPageAndEscapeCloses) {
    for (const int start : {0x0000, 0x0101, 0x0200}) {
        SCOPED_TRACE(start);
        state = start;
        std::vector<std::string> faults{"the walk did not run"};
        tk::OnNextModal([&](HWND dlg) {
            tk::KeyWalkInModal(dlg, {}, [&](std::vector<std::string> f) { faults = std::move(f); });
        });
        CGraphSelDlg dlg;
        EXPECT_EQ(dlg.DoModal(selection.nFlag, &state), IDCANCEL);
        for (const std::string& f : faults)
            ADD_FAILURE() << f;
        EXPECT_EQ(state, start) << "Escape changed the remembered tabs";
    }
}

// Where a user was trapped: four Tabs lead into the ADSL page; from a check
// box there Ctrl+Page Down turns ADSL to VDSL, Space ticks the box Tab
// reached, and Return takes the selection as OK does.
TEST_F(SelectionDialog, FromInsideAPageTheKeysReachTheDialog) {
    std::vector<int> met;
    HWND vdsl = nullptr;
    auto focusId = [] { return ::GetDlgCtrlID(::GetFocus()); };
    std::vector<Step> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back([](HWND) { tk::PressKey(VK_TAB); });
    steps.push_back([&](HWND) {
        HWND adsl = Page(IDD_GRAPH_SEL_ADSL);
        ASSERT_NE(adsl, nullptr);
        EXPECT_TRUE(::IsChild(adsl, ::GetFocus())) << "four Tabs from the strip lead into the ADSL page";
        tk::PressKey(VK_NEXT, tk::kCtrl);
    });
    steps.push_back([&](HWND) {
        vdsl = Page(IDD_GRAPH_SEL_VDSL);
        EXPECT_NE(vdsl, nullptr) << "Ctrl+Page Down from a check box did not turn to VDSL";
        EXPECT_EQ(Page(IDD_GRAPH_SEL_ADSL), nullptr);
        // Into the VDSL page: Tab from its strip.
        tk::PressKey(VK_TAB);
    });
    steps.push_back([&](HWND) {
        ASSERT_NE(vdsl, nullptr);
        EXPECT_TRUE(::IsChild(vdsl, ::GetFocus()));
        met.push_back(focusId());
        tk::PressKey(VK_SPACE);
    });
    steps.push_back([&](HWND) { tk::PressKey(VK_RETURN); });
    for (const Step& step : steps)
        tk::OnNextModal([step](HWND dlg) {
            step(dlg);
            ::PostMessageW(dlg, WM_NULL, 0, 0);
        });
    // Not reached when Return works.
    tk::OnNextModal([](HWND dlg) { ::PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
    CGraphSelDlg dlg;
    EXPECT_EQ(dlg.DoModal(selection.nFlag, &state), IDOK);
    ASSERT_FALSE(met.empty());
    // The box Space ticked carries its flag out.
    std::vector<int> set;
    for (int i = 0; i < GRAPH_SIGNAL_COUNT; ++i)
        if (selection.nFlag[i]) set.push_back(i);
    EXPECT_EQ(set.size(), 1u) << "box " << met.back();
    EXPECT_EQ(state & 0xFFFF, 0x0100) << "access tab (0), its VDSL sub tab (1)";
    tk::Reset();
}

TEST(GraphSignalNames, TableByRule) {
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"Bitfehler"},
        {19, u"Actual bitrate down (kBit/s)"},
        {33, u"ADSL Bytes Tx"},
        {60, u"ATM bad CRC32"},
        {77, u"CRC far "},
        {86, u"VDSL Errors Rx"},
        {87, u"VL0 IP Bytes Tx"},
        {151, u"VL3 ETH Frames Rx"},
        {230, u"VL7 PPP Errors Rx"},
        {231, u"Signal"},
        {236, u"Sync"},
        {245, u"Not Sync."},
    };
    for (auto [index, name] : cases)
        EXPECT_EQ(std::u16string(GraphSignalNames[index].data()), name) << index;
    for (const auto& slot : GraphSignalNames)
        EXPECT_EQ(slot[63], 0);
}

} // namespace
} // namespace graphtest
