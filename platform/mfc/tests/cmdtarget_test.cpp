// Message maps of command targets: chaining to the base class, ranges,
// handlers that pass a command on, update handlers and handler queries.
#include "mfccore_test_support.h"

namespace {

// The range includes both ends, 32100 to 32109, and the single ids lie outside it.
enum {
    ID_BASE_ONLY = 32001,
    ID_OVERRIDDEN = 32002,
    ID_PASS_ON = 32003,
    ID_RANGE_FIRST = 32100,
    ID_RANGE_LAST = 32109
};
constexpr UINT NM_TEST_CLICK = (UINT)-2; // a notification code below zero, as NM_CLICK

// Handlers note their names in calls, so a test can see which function ran and in what order. The
// derived class writes to the same list.
class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;

protected:
    afx_msg void OnBaseOnly() { calls.push_back("base-only"); }
    afx_msg void OnOverridden() { calls.push_back("base-overridden"); }
    // Always disables, so a test can tell this choice from the default, which would enable a
    // command that has a handler.
    afx_msg void OnUpdateBase(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// Entries of this map are reached from the derived class through the base named in its own map,
// after its own entries found no match.
BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
ON_COMMAND(ID_BASE_ONLY, OnBaseOnly)
ON_COMMAND(ID_OVERRIDDEN, OnOverridden)
ON_UPDATE_COMMAND_UI(ID_BASE_ONLY, OnUpdateBase)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    // Set by a test to make OnPassOn decline the command after it has run.
    BOOL passOn = FALSE;

protected:
    afx_msg void OnOverridden() { calls.push_back("derived-overridden"); }
    // The result tells the routing whether the command is done: TRUE ends it, FALSE lets it go on
    // to further targets.
    afx_msg BOOL OnPassOn(UINT nID) {
        calls.push_back("pass-on " + std::to_string(nID));
        return !passOn;
    }
    afx_msg void OnRange(UINT nID) { calls.push_back("range " + std::to_string(nID)); }
    // Checks only 32101 and never calls Enable, which leaves the enabled state to DoUpdate.
    afx_msg void OnUpdateRange(CCmdUI* pCmdUI) { pCmdUI->SetCheck(pCmdUI->m_nID == ID_RANGE_FIRST + 1); }
    afx_msg void OnUpdateContinue(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    // The 7 written to pResult, like the 8 of the range handler, shows the caller which handler
    // answered.
    afx_msg void OnClickNotify(NMHDR* pNMHDR, LRESULT* pResult) {
        calls.push_back("notify " + std::to_string(pNMHDR->idFrom));
        *pResult = 7;
    }
    afx_msg void OnRangeNotify(UINT nID, NMHDR*, LRESULT* pResult) {
        calls.push_back("range-notify " + std::to_string(nID));
        *pResult = 8;
    }
    DECLARE_MESSAGE_MAP()
};

// OnOverridden is not virtual. The derived version wins because this map is searched before the
// base map.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(ID_OVERRIDDEN, OnOverridden)
ON_COMMAND_EX(ID_PASS_ON, OnPassOn)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
ON_UPDATE_COMMAND_UI(ID_PASS_ON, OnUpdateContinue)
ON_NOTIFY(NM_TEST_CLICK, 500, OnClickNotify)
ON_NOTIFY_RANGE(NM_TEST_CLICK, 600, 610, OnRangeNotify)
END_MESSAGE_MAP()

// Records what update handlers do.
struct RecordingCmdUI : CCmdUI {
    // -1 means that no handler touched the value, as opposed to an explicit 0 or 1.
    int enabled = -1, checked = -1;
    CString text;
    void Enable(BOOL bOn) override {
        enabled = bOn;
        // DoUpdate looks at this flag to learn whether a handler has decided. Without it the
        // handler's choice would be replaced by the default.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetText(LPCTSTR t) override { text = t; }
};

TEST(CmdTarget, CommandsFollowTheMapChainAndRanges) {
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(ID_BASE_ONLY, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(ID_OVERRIDDEN, CN_COMMAND, nullptr, nullptr));
    // 32100 + 4 = 32104 lies in the range, while the next line asks for 32110, the first id beyond
    // it.
    EXPECT_TRUE(t.OnCmdMsg(ID_RANGE_FIRST + 4, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(ID_RANGE_LAST + 1, CN_COMMAND, nullptr, nullptr));
    // A control notification other than BN_CLICKED (0) is not a command.
    EXPECT_FALSE(t.OnCmdMsg(ID_OVERRIDDEN, 5, nullptr, nullptr));
    std::vector<std::string> want{"base-only", "derived-overridden", "range 32104"};
    EXPECT_EQ(t.calls, want);
}

TEST(CmdTarget, CommandExHandlerDecidesWhetherItHandled) {
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(ID_PASS_ON, CN_COMMAND, nullptr, nullptr));
    t.passOn = TRUE;
    // The handler runs this time too, so calls has two entries although only the first command
    // counted as handled.
    EXPECT_FALSE(t.OnCmdMsg(ID_PASS_ON, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(t.calls.size(), 2u);
}

TEST(CmdTarget, UpdateHandlersAndContinueRouting) {
    CDerivedTarget t;
    RecordingCmdUI ui;
    ui.m_nID = ID_BASE_ONLY;
    // The same entry point serves commands and update queries. The code selects the kind, and the
    // update object travels as the extra pointer.
    EXPECT_TRUE(t.OnCmdMsg(ID_BASE_ONLY, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.enabled, 0);

    RecordingCmdUI range;
    range.m_nID = ID_RANGE_FIRST + 1;
    EXPECT_TRUE(t.OnCmdMsg(range.m_nID, (int)CN_UPDATE_COMMAND_UI, &range, nullptr));
    EXPECT_EQ(range.checked, 1);

    // ContinueRouting: the handler ran, but the query goes on.
    RecordingCmdUI cont;
    cont.m_nID = ID_PASS_ON;
    EXPECT_FALSE(t.OnCmdMsg(ID_PASS_ON, (int)CN_UPDATE_COMMAND_UI, &cont, nullptr));
    EXPECT_FALSE(cont.m_bContinueRouting); // reset for the next target
}

TEST(CmdTarget, DoUpdateDisablesCommandsWithoutHandler) {
    CDerivedTarget t;
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        int enabled; // -1: untouched
    } cases[] = {
        {ID_OVERRIDDEN, TRUE, 1},  // a command handler, no update handler: enabled
        {31999, TRUE, 0},          // no handler at all: disabled
        {31999, FALSE, -1},        // ... unless asked not to
        {ID_BASE_ONLY, TRUE, 0},   // the update handler's choice stands
        {ID_RANGE_FIRST, TRUE, 1}, // range update handler (checks only), range command handler
    };
    for (const Case& c : cases) {
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        // For ID_RANGE_FIRST the update handler sets only the check mark, so DoUpdate sees no
        // choice and enables the item because a command handler exists. For 31999 it finds none
        // and disables, unless told not to.
        ui.DoUpdate(&t, c.disableIfNoHandler);
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
    }
    EXPECT_TRUE(t.calls.empty()); // asking never runs a command
}

TEST(CmdTarget, HandlerInfoQueryFindsWithoutCalling) {
    CDerivedTarget t;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    // A non-null info turns the call into a question: the matching entry is filled in and the
    // handler is not run.
    EXPECT_TRUE(t.OnCmdMsg(ID_BASE_ONLY, CN_COMMAND, nullptr, &info));
    // The target is the object asked, even though the entry comes from the map of its base class.
    EXPECT_EQ(info.pTarget, &t);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, (UINT)ID_BASE_ONLY);
    EXPECT_TRUE(t.calls.empty());
}

TEST(CmdTarget, NotificationsWithNegativeCodesAndRanges) {
    CDerivedTarget t;
    NMHDR hdr{nullptr, 500, NM_TEST_CLICK};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &hdr};
    // The low word carries the notification code and the high word the message. (UINT)-2 is cut to
    // 0xFFFE on the way, so the map has to match the negative code by its low 16 bits.
    EXPECT_TRUE(t.OnCmdMsg(500, MAKELONG(NM_TEST_CLICK, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(result, 7);
    // notify holds pointers to hdr and result, so changing the id here is enough for the next
    // call. 605 lies within 600 to 610.
    hdr.idFrom = 605;
    EXPECT_TRUE(t.OnCmdMsg(605, MAKELONG(NM_TEST_CLICK, WM_NOTIFY), &notify, nullptr));
    EXPECT_EQ(result, 8);
    // The same id as a command is not the notification.
    EXPECT_FALSE(t.OnCmdMsg(500, CN_COMMAND, nullptr, nullptr));
    std::vector<std::string> want{"notify 500", "range-notify 605"};
    EXPECT_EQ(t.calls, want);
}

} // namespace

// ---- menus: CMenu over a resource, and CCmdUI on menu items --------------------------------

#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

namespace {

enum { IDR_TEST_MENU = 3300, ID_ITEM_A = 33100, ID_ITEM_B, ID_ITEM_C };

// Positions in the popup count the separator too: Alpha 0, Beta 1, Recent File 2, the separator 3
// and Gamma 4, which makes five items.
const qx::MenuEntry kTestMenu[] = {
    qx::Popup(u"&File"),
    qx::Item(u"&Alpha", ID_ITEM_A),
    qx::Item(u"&Beta", ID_ITEM_B),
    qx::Item(u"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED),
    qx::Separator(),
    qx::Item(u"&Gamma", ID_ITEM_C),
    qx::EndPopup(),
};
QX_MENU(IDR_TEST_MENU, kTestMenu);

TEST(CmdTargetMenus, CmdUIChangesMenuItemsByPosition) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetMenuItemCount(), 5u);

    CCmdUI ui;
    // With a menu set, the update object works on the item at m_nIndex, so index and id must be
    // changed together when the test moves on to another item.
    ui.m_pMenu = file;
    ui.m_nIndexMax = file->GetMenuItemCount();
    ui.m_nIndex = 0;
    ui.m_nID = ID_ITEM_A;
    ui.Enable(FALSE);
    ui.SetCheck(1);
    EXPECT_TRUE(file->GetMenuState(ID_ITEM_A, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(file->GetMenuState(ID_ITEM_A, MF_BYCOMMAND) & MF_CHECKED);
    ui.SetText(u"&Alpha (2)");
    CString text;
    file->GetMenuString(ID_ITEM_A, text, MF_BYCOMMAND);
    EXPECT_EQ(text, u"&Alpha (2)");
    // Renaming keeps the item's id and state.
    EXPECT_EQ(file->GetMenuItemID(0), (UINT)ID_ITEM_A);
    EXPECT_TRUE(file->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);

    ui.m_nIndex = 1;
    ui.m_nID = ID_ITEM_B;
    // A radio mark is a check with another look, so the item's type and its state both have to
    // change.
    ui.SetRadio(TRUE);
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    // TRUE reads the 1 as a position. Only the fields named in fMask are filled in.
    ASSERT_TRUE(file->GetMenuItemInfo(1, &info, TRUE));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
}

TEST(CmdTargetMenus, RecentFilesFillTheFileMenu) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* file = menu.GetSubMenu(0);
    // Room for four names, numbered from 0 in the store.
    CRecentFileList mru(0, u"Recent File List", u"File%d", 4);

    CCmdUI ui;
    ui.m_pMenu = file;
    // The place of the "Recent File" item, which the list replaces with its names.
    ui.m_nIndex = 2;
    ui.m_nID = ID_FILE_MRU_FILE1;
    mru.UpdateMenu(&ui); // empty list: the placeholder stays, disabled
    EXPECT_TRUE(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);

    mru.Add(u"\\data\\b&c.qtf");
    // The newest name comes first, so a.qtf is entry 1 although it was added second.
    mru.Add(u"\\data\\a.qtf");
    // Set again because UpdateMenu moves the index, as the last check shows.
    ui.m_nIndex = 2;
    ui.m_nID = ID_FILE_MRU_FILE1;
    mru.UpdateMenu(&ui);
    // The placeholder makes way for two names: 5 - 1 + 2 = 6.
    ASSERT_EQ(file->GetMenuItemCount(), 6u);
    CString first, second;
    file->GetMenuString(2, first, MF_BYPOSITION);
    file->GetMenuString(3, second, MF_BYPOSITION);
    EXPECT_EQ(first, u"&1 /data/a.qtf"); // the user's separator
    EXPECT_EQ(second, u"&2 /data/b&&c.qtf"); // an '&' of the name is shown, not a mnemonic
    EXPECT_EQ(file->GetMenuItemID(3), (UINT)ID_FILE_MRU_FILE2);
    EXPECT_FALSE(file->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(ui.m_nIndex, 3u); // the update goes on after the last one
}

TEST(CmdTargetMenus, PopupMenusReturnTheChosenCommand) {
    qx::testkit::Reset();
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, AFX_WND, u"w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    // Queued before the menu opens, because TrackPopupMenu returns only when a choice is made. No
    // answer may be left over afterwards.
    qx::testkit::AnswerPopupMenu(ID_ITEM_C);
    // TPM_RETURNCMD makes the result the chosen id and not a mere success flag, so it is compared
    // with ID_ITEM_C.
    BOOL cmd = menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 20, 20, &w);
    EXPECT_EQ(cmd, ID_ITEM_C);
    EXPECT_EQ(qx::testkit::PendingAnswers(), 0u);
    w.DestroyWindow();
}

} // namespace
