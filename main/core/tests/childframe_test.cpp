// The child frame of a trace: keys routed to every table pane, the active
// pane switch, the record selection, the direction table and the dates
// that may place the graph cursor.
#include "frame_fixture.h"
#include "framemessages.h"
#include "resource.h"
#include "splittraceview.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <functional>

using namespace frame_test;

namespace {

// A trace table view that records the keys it is sent.
class KeyRecordingTraceView : public CTraceMDIView {
    DECLARE_DYNCREATE(KeyRecordingTraceView)

public:
    std::vector<WPARAM> keys; // key downs other than the modifiers

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN && wParam != VK_CONTROL && wParam != VK_SHIFT) keys.push_back(wParam);
        return CTraceMDIView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(KeyRecordingTraceView, CTraceMDIView)

// Another kind of view in the same frame, which the table keys skip.
class KeyRecordingOtherView : public CView {
    DECLARE_DYNCREATE(KeyRecordingOtherView)

public:
    std::vector<WPARAM> keys;
    void OnDraw(CDC*) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN && wParam != VK_CONTROL && wParam != VK_SHIFT) keys.push_back(wParam);
        return CView::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(KeyRecordingOtherView, CView)

class ChildFrameTest : public FrameFixture {
protected:
    template <class View> View* AddView(CChildFrame* child, CRuntimeClass* viewClass, UINT id) {
        CCreateContext context;
        context.m_pCurrentDoc = child->GetActiveDocument();
        context.m_pNewViewClass = viewClass;
        return dynamic_cast<View*>(child->CreateView(&context, id));
    }
    void TearDown() override {
        qx::testkit::SetPreTranslate(nullptr);
        FrameFixture::TearDown();
    }
};

TEST_F(ChildFrameTest, CtrlTableKeysReachEveryTablePane) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    // The two table panes of a split table, and a pane of another kind.
    auto* upper =
        AddView<KeyRecordingTraceView>(child, RUNTIME_CLASS(KeyRecordingTraceView), AFX_IDW_PANE_FIRST + 1);
    auto* lower =
        AddView<KeyRecordingTraceView>(child, RUNTIME_CLASS(KeyRecordingTraceView), AFX_IDW_PANE_FIRST + 2);
    auto* other =
        AddView<KeyRecordingOtherView>(child, RUNTIME_CLASS(KeyRecordingOtherView), AFX_IDW_PANE_FIRST + 3);
    ASSERT_TRUE(upper && lower && other);
    child->SetActiveView(upper);
    upper->SetFocus();
    qx::testkit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });

    const UINT tableKeys[] = {VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    for (UINT key : tableKeys) {
        SCOPED_TRACE(key);
        upper->keys.clear();
        lower->keys.clear();
        qx::testkit::PressKey(key, qx::testkit::kCtrl);
        EXPECT_EQ(upper->keys, std::vector<WPARAM>{key});
        EXPECT_EQ(lower->keys, std::vector<WPARAM>{key});
    }
    EXPECT_TRUE(other->keys.empty());

    // Without Ctrl the key is the focus pane's alone.
    upper->keys.clear();
    lower->keys.clear();
    qx::testkit::PressKey(VK_NEXT);
    EXPECT_EQ(upper->keys, std::vector<WPARAM>{VK_NEXT});
    EXPECT_TRUE(lower->keys.empty());

    // Shift+Tab is the pane switch and reaches no pane.
    upper->keys.clear();
    qx::testkit::PressKey(VK_TAB, qx::testkit::kShift);
    EXPECT_TRUE(upper->keys.empty());
}

TEST_F(ChildFrameTest, SelectionIsAscendingWithoutDuplicates) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    struct Case {
        std::vector<DWORD> added;
        std::vector<DWORD> list;
    };
    const Case cases[] = {
        {{5, 3}, {3, 5}},
        {{3, 5, 5, 3}, {3, 5}},
        {{9, 1, 4, 7, 2}, {1, 2, 4, 7, 9}},
        {{0xFFFFFFFF, 0}, {0, 0xFFFFFFFF}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        child->ClearSelection();
        for (DWORD n : c.added)
            child->AddToSelection(n);
        EXPECT_EQ(child->Selection(), c.list);
    }
}

TEST_F(ChildFrameTest, DirectionTableNamesDevicesAndLines) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    child->FillDirectionTable({{0x0101, "Zodov 1", "S0-A"}, {0x0202, "Caf\xE9", nullptr}});
    const auto& table = child->DirectionTable();
    EXPECT_EQ(table[0].dwDeviceId, 0x0101u);
    EXPECT_EQ(std::u16string(table[0].szName), u"Zodov 1 \\ S0-A");
    EXPECT_EQ(table[1].dwDeviceId, 0x0202u);
    EXPECT_EQ(std::u16string(table[1].szName), u"Café \\ ") << "ANSI text converted";
    for (size_t k = 2; k < table.size(); ++k) {
        EXPECT_EQ(table[k].dwDeviceId, TraceDirEntry::kEmptyId);
        EXPECT_EQ(table[k].szName[0], 0);
        EXPECT_EQ(table[k].dwFlags, 0u);
    }
    // Filling again resets what the previous devices left; more than 64 devices stop at 64.
    std::vector<std::string> names(70, std::string(200, 'n'));
    std::vector<TraceDirSource> many;
    for (size_t i = 0; i < names.size(); ++i)
        many.push_back({(DWORD)i, names[i].c_str(), "L"});
    child->FillDirectionTable(many);
    EXPECT_EQ(table[63].dwDeviceId, 63u);
    EXPECT_EQ(std::u16string(table[63].szName).size(), 127u) << "cut to the entry's 128 characters";
    child->FillDirectionTable({});
    EXPECT_EQ(table[0].dwDeviceId, TraceDirEntry::kEmptyId);
}

TEST(GraphCursorDateTest, OnlyPlausibleDatesMoveTheCursor) {
    struct Case {
        int year, month, day;
        bool moves;
    };
    const Case cases[] = {
        {1970, 1, 1, true},  {2999, 12, 31, true}, {1969, 6, 1, false}, {3000, 1, 1, false},
        {2024, 0, 5, false}, {2024, 13, 5, false}, {2024, 6, 0, false}, {2024, 6, 31, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CChildFrame::IsGraphCursorDate(c.year, c.month, c.day) != FALSE, c.moves)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(ChildFrameTest, ActivationMergesTheViewsMenu) {
    StartFrame();
    CChildFrame* first = NewTrace();
    ASSERT_NE(first, nullptr);
    // The trace view answers the menu question with a menu of its own.
    HMENU viewMenu = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, 41010, u"Item");
    ::AppendMenuW(viewMenu, MF_POPUP | MF_STRING, (UINT_PTR)popup, u"&Trace");
    CView* view = first->GetActiveView();
    ASSERT_NE(view, nullptr);
    static HMENU answer;
    static WNDPROC previous;
    answer = viewMenu;
    previous = (WNDPROC)::SetWindowLongPtrW(
        view->m_hWnd, GWLP_WNDPROC, (LONG_PTR) + [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_VIEW_MENU && w == 0) return (LRESULT)answer;
            return ::CallWindowProcW(previous, h, m, w, l);
        });
    CChildFrame* second = NewTrace();
    ASSERT_NE(second, nullptr);
    Frame()->MDIActivate(first);
    qx::testkit::Pump();
    HMENU menu = ::GetMenu(Frame()->m_hWnd);
    WCHAR text[64] = {};
    ::GetMenuStringW(menu, 4, text, 64, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(text), u"&Trace");
    EXPECT_EQ(::GetSubMenu(menu, 4), popup);
    ::SetWindowLongPtrW(view->m_hWnd, GWLP_WNDPROC, (LONG_PTR)previous);
    ::RemoveMenu(menu, 4, MF_BYPOSITION);
    ::DestroyMenu(viewMenu);
}

// With the decode pane enlarged the table is out of reach by mouse; the
// pane's menus (the menu bar's popup and the right-click menu) then hold the
// trace window's layout commands, and "Trace et décodage" brings the table
// back. Once it is back they are gone again.
TEST_F(ChildFrameTest, TheEnlargedDecodePanesMenusLeadBackToTheTable) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    CSplitTraceView& split = child->SplitView();
    HWND frame = Frame()->m_hWnd;
    auto inMenuBar = [&](UINT id) { return ::GetMenuState(::GetMenu(frame), id, MF_BYCOMMAND) != (UINT)-1; };
    struct Way {
        const char* what;
        std::function<bool()> back;
    } ways[] = {
        {"menu bar", [&] { return qx::testkit::ChooseMenu(frame, ID_TRACE_AND_DECODE); }},
        {"right-click menu",
         [&] {
             bool chosen = false;
             qx::testkit::OnNextModal([&](HWND) { chosen = qx::testkit::ChoosePopupItem(ID_TRACE_AND_DECODE); });
             qx::testkit::RightClickAt(split.DecodeView()->m_hWnd, 20, 20);
             qx::testkit::Pump();
             return chosen;
         }},
    };
    for (const Way& way : ways) {
        // Enlarged from the table's menu.
        child->SetActiveView(split.TableView());
        qx::testkit::Pump();
        ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_ENLARGE_DECODE)) << way.what;
        qx::testkit::Pump();
        ASSERT_TRUE(split.IsDecodeOnly()) << way.what;
        ASSERT_EQ(child->GetActiveView(), (CView*)split.DecodeView()) << way.what;
        for (UINT id : {ID_ENLARGE_DECODE, ID_ENLARGE_TRACE, ID_TRACE_AND_DECODE, ID_SWITCH_PANE})
            EXPECT_TRUE(inMenuBar(id)) << way.what << " " << id;
        EXPECT_TRUE(way.back()) << way.what;
        qx::testkit::Pump();
        EXPECT_FALSE(split.IsDecodeOnly()) << way.what;
        EXPECT_FALSE(inMenuBar(ID_TRACE_AND_DECODE)) << way.what;
    }
}

} // namespace
