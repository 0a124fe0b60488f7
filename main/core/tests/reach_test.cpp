// Every command the program's own message maps handle is within a user's
// reach: an item of the menu bar, a tool bar button, a key or an item of
// the context menu, read from the started program with a trace open in
// each of its panes. And the context menu is the view's merged popup.
#include "childfrm.h"
#include "searchdlg.h"
#include "mainfrm.h"
#include "traceviewids.h"
#include "traceview_fixture.h"
#include "zodovmdi.h"

#include "ui/commdlg.h"

#include <set>

using namespace traceview_test;

namespace reach_test {
namespace {

namespace tk = qx::testkit;
namespace fs = std::filesystem;

// The protected map of a class, opened by a class that derives from it.
template <class T> struct MapOf : T {
    static const AFX_MSGMAP* Get() { return T::GetThisMessageMap(); }
};

// The command ids the class's own map handles (the framework's base maps
// are not walked); a range counts with its first id, whose menu item the
// framework fills out (the recent-file list).
void AddHandled(const AFX_MSGMAP* map, std::set<UINT>& ids) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e)
        if (e->nMessage == WM_COMMAND && e->nCode == CN_COMMAND) ids.insert(e->nID);
}

std::set<UINT> HandledCommands() {
    std::set<UINT> ids;
    AddHandled(MapOf<CZodovMDIApp>::Get(), ids);
    AddHandled(MapOf<CMainFrame>::Get(), ids);
    AddHandled(MapOf<CChildFrame>::Get(), ids);
    AddHandled(MapOf<CTraceMDIDoc>::Get(), ids);
    AddHandled(MapOf<CGridCtrlView>::Get(), ids);
    AddHandled(MapOf<CTraceMDIView>::Get(), ids);
    AddHandled(MapOf<CTraceRichEditView>::Get(), ids);
    return ids;
}

void AddMenu(HMENU menu, std::set<UINT>& ids) {
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i))
            AddMenu(sub, ids);
        else if (UINT id = ::GetMenuItemID(menu, i); id != 0 && id != UINT(-1))
            ids.insert(id);
    }
}

void AddToolBars(HWND frame, std::set<UINT>& ids) {
    for (HWND bar : tk::FindAll({.className = u"ToolbarWindow32", .visibleOnly = false}, frame))
        for (int i = 0, n = (int)::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0); i < n; ++i) {
            TBBUTTON button{};
            if (::SendMessageW(bar, TB_GETBUTTON, (WPARAM)i, (LPARAM)&button) && !(button.fsStyle & TBSTYLE_SEP))
                ids.insert(UINT(button.idCommand));
        }
}

void AddAccelerators(UINT resource, std::set<UINT>& ids) {
    HACCEL table = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resource));
    ACCEL keys[64];
    for (int i = 0, n = ::CopyAcceleratorTableW(table, keys, 64); i < n; ++i)
        ids.insert(keys[i].cmd);
}

// The items of the context menu a right click in the window shows.
std::set<UINT> ContextMenu(CWnd* wnd) {
    std::set<UINT> ids;
    tk::OnNextModal([&ids](HWND popup) {
        if (HMENU menu = (HMENU)::SendMessageW(popup, MN_GETHMENU, 0, 0)) AddMenu(menu, ids);
        tk::PressKey(VK_ESCAPE);
    });
    CRect rc;
    wnd->GetClientRect(&rc);
    tk::RightClickAt(wnd->m_hWnd, rc.Width() / 2, rc.Height() / 2);
    tk::Pump();
    return ids;
}

// Commands that no user item sends: other windows or messages do.
const std::set<UINT> kSentByOthers = {};

class ReachTest : public TraceViewFixture {};

TEST_F(ReachTest, EveryHandledCommandIsWithinReach) {
    ASSERT_TRUE(Start());
    std::set<UINT> reached;
    AddMenu(::GetMenu(Frame()->m_hWnd), reached); // the frame's own menu
    AddAccelerators(IDR_MAINFRAME, reached);
    CTraceMDIView* table = OpenTrace(MixedRecords(16));
    ASSERT_NE(table, nullptr);
    AddAccelerators(IDR_TRACETYPE, reached);
    // Each pane active in turn: its popup merged, its tool bar, its context menu.
    for (CView* pane : {static_cast<CView*>(table), static_cast<CView*>(Pane())}) {
        child_->SetActiveView(pane);
        tk::Pump();
        AddMenu(::GetMenu(Frame()->m_hWnd), reached);
        AddToolBars(Frame()->m_hWnd, reached);
        const std::set<UINT> context = ContextMenu(pane);
        EXPECT_TRUE(context.count(pane == table ? UINT(ID_FILTER_SETTINGS) : UINT(ID_DECODE_HEX)))
            << "a right click shows the pane's merged popup";
        reached.insert(context.begin(), context.end());
    }
    std::vector<UINT> unreachable;
    for (UINT id : HandledCommands())
        if (!reached.count(id) && !kSentByOthers.count(id)) unreachable.push_back(id);
    EXPECT_TRUE(unreachable.empty()) << "commands no menu, bar, key or context menu sends: "
                                     << ::testing::PrintToString(unreachable);
    for (UINT id : kSentByOthers)
        EXPECT_FALSE(reached.count(id)) << id << " is reachable now: take it off the list";
}

class TraceWindowKeysTest : public TraceViewFixture {
protected:
    void SetUp() override {
        TraceViewFixture::SetUp();
        // As the program's own loop: accelerators and pre-translation.
        tk::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    }
    void TearDown() override {
        tk::SetPreTranslate(nullptr);
        TraceViewFixture::TearDown();
    }
    // Clicks the button of a frame's tool bar; false when no bar holds it or
    // another window covers it (the click would go there).
    bool ClickToolButton(UINT command) {
        for (HWND bar : tk::FindAll({.className = u"ToolbarWindow32"}, Frame()->m_hWnd)) {
            const int index = (int)::SendMessageW(bar, TB_COMMANDTOINDEX, command, 0);
            RECT rc{};
            if (index < 0 || !::SendMessageW(bar, TB_GETITEMRECT, (WPARAM)index, (LPARAM)&rc)) continue;
            POINT at{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            POINT screen = at;
            ::ClientToScreen(bar, &screen);
            return ::WindowFromPoint(screen) == bar && tk::ClickAt(bar, at.x, at.y);
        }
        return false;
    }
    static bool ToolButtonChecked(HWND frame, UINT command) {
        for (HWND bar : tk::FindAll({.className = u"ToolbarWindow32"}, frame))
            if (::SendMessageW(bar, TB_COMMANDTOINDEX, command, 0) >= 0)
                return ::SendMessageW(bar, TB_ISBUTTONCHECKED, command, 0) != 0;
        return false;
    }
};

TEST_F(TraceWindowKeysTest, CtrlFSearchesAndTheFilterButtonFiltersTheTable) {
    ASSERT_TRUE(Start());
    CTraceMDIView* table = OpenTrace(MixedRecords(16));
    ASSERT_NE(table, nullptr);
    table->GetGrid()->SetFocus();
    ASSERT_TRUE(tk::PressKey('F', tk::kCtrl));
    tk::Pump();
    CTraceSearch* search = Frame()->SearchDialog();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->IsWindowVisible()) << "Ctrl+F opens \"Chercher\"";
    // Escape closes it, as it lies over the frame's bars (it stays above
    // the frame that owns it).
    ASSERT_TRUE(tk::PressKey(VK_ESCAPE));
    EXPECT_FALSE(search->IsWindowVisible());

    // A filter that hides the text records; the window bar's button switches it.
    auto shown = [table] {
        int n = 0;
        for (int h : Heights(table))
            n += h > 0;
        return n;
    };
    table->Filter().Settings().otherActive = 1;
    table->Filter().Settings().userToNetPass = table->Filter().Settings().netToUserPass = 1;
    table->Filter().Settings().testerPass = 0;
    const int all = shown();
    ASSERT_EQ(all, 16);
    ASSERT_TRUE(ClickToolButton(ID_FILTER_ON_OFF));
    EXPECT_TRUE(WaitUntil([&] { return shown() < all; })) << "filtered";
    EXPECT_TRUE(ToolButtonChecked(Frame()->m_hWnd, ID_FILTER_ON_OFF));
    ASSERT_TRUE(ClickToolButton(ID_FILTER_ON_OFF));
    EXPECT_TRUE(WaitUntil([&] { return shown() == all; })) << "unfiltered";
    EXPECT_FALSE(ToolButtonChecked(Frame()->m_hWnd, ID_FILTER_ON_OFF));
}

TEST_F(TraceWindowKeysTest, SavingGivesTheFocusBackToTheTable) {
    ASSERT_TRUE(Start());
    CTraceMDIView* table = OpenTrace(MixedRecords(4));
    ASSERT_NE(table, nullptr);
    HWND grid = table->GetGrid()->m_hWnd;
    ::SetFocus(grid);
    const fs::path saved = root_ / "saved.qtf";
    tk::OnNextModal([&saved](HWND fileDlg) {
        ::SetDlgItemTextW(fileDlg, edt1, startup_test::WinPath(saved).c_str());
        tk::Click(::GetDlgItem(fileDlg, IDOK));
    });
    ASSERT_TRUE(tk::ChooseMenu(Frame()->m_hWnd, ID_FILE_SAVE_AS));
    tk::Pump();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(::GetFocus(), grid);
}

TEST_F(TraceWindowKeysTest, AMissingManualIsReported) {
    const startup_test::ManualBesideProgram manual;
    ASSERT_FALSE(fs::exists(manual.Path()));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(tk::ChooseMenu(Frame()->m_hWnd, ID_OPEN_MANUAL));
    ASSERT_EQ(startup_test::Boxes().size(), 1u);
    EXPECT_EQ(startup_test::Boxes()[0],
              u"Le manuel est introuvable :\n" + qx::FromUtf8(manual.Path().string()));
}

} // namespace
} // namespace reach_test
