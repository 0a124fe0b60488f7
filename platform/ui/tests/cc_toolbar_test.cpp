// The toolbar: layout, clicks and WM_COMMAND, check and group buttons,
// state messages, hidden buttons, a separator hosting a child, tooltips.
#include "cc_test_support.h"

#include "ui/res_tables.h"

using namespace uitest;
namespace kit = qx::testkit;

namespace cc_toolbar_test {

namespace {

constexpr int kStripId = 730;
// Command ids, distinct from button indexes. kHost gives a separator an id as well, and kNew is
// also the key of the tooltip string.
constexpr int kNew = 101, kCheck = 102, kLeft = 103, kRight = 104, kHost = 105, kLast = 106;

// Three 16 x 15 images: red, green, blue.
std::string Row() {
    // One pixel row of 48 characters: image n covers columns 16n to 16n + 15, so green is 16 to
    // 31.
    return std::string(16, 'R') + std::string(16, 'G') + std::string(16, 'B');
}
// Must stay defined before kRows, which stores pointers into this string; being const, it never
// reallocates and leaves them dangling.
const std::string kRow = Row();
const char* const kRows[15] = {kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str(),
                               kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str(),
                               kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str(), kRow.c_str()};
const qx::PixelColor kColors[] = {{'R', 0xFFFF0000}, {'G', 0xFF00FF00}, {'B', 0xFF0000FF}};
const qx::ImageResource kStrip{.width = 48, .height = 15, .rows = kRows, .palette = kColors};
QX_BITMAP(kStripId, kStrip);

// The tooltip test reads this text: the hook answers with the button's id, which is looked up here
// as a string resource.
const qx::StringTableEntry kStrings[] = {{kNew, u"New file"}};
QX_STRING_TABLE(kStrings);

// Builds a parent window and a seven-button toolbar for each test. The hook on the parent's
// messages records what the toolbar reports, while Item, ClickButton and State let the tests work
// with button indexes and command ids.
struct ToolbarTest : ::testing::Test {
    HWND top = nullptr, tb = nullptr;
    std::vector<std::pair<WORD, WORD>> commands; // id, code
    std::vector<UINT_PTR> tipRequests;

    void SetUp() override {
        ClearLog();
        // Installed before the parent exists. While MakeTop runs, top is still null, so messages
        // of the new window are passed on; later only WM_COMMAND from this toolbar is recorded,
        // and an empty result leaves the message to its usual handling.
        Hook() = [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (h != top) return std::nullopt;
            if (m == WM_COMMAND && (HWND)lp == tb) commands.push_back({LOWORD(wp), HIWORD(wp)});
            if (m == WM_NOTIFY && ((NMHDR*)lp)->code == TTN_NEEDTEXT) {
                auto* di = (NMTTDISPINFOW*)lp;
                tipRequests.push_back(di->hdr.idFrom);
                // Answers with a resource id and a module instead of a text pointer, so the
                // tooltip loads the string itself.
                di->lpszText = MAKEINTRESOURCEW(di->hdr.idFrom);
                di->hinst = GetModuleHandleW(nullptr);
                return 0;
            }
            return std::nullopt;
        };
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                             WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER, 0, 0, 0,
                             0, top, (HMENU)(INT_PTR)59392, nullptr, nullptr);
        ASSERT_NE(tb, nullptr);
        // The control needs the structure size before any buttons are added, as it tells which
        // TBBUTTON layout the caller uses.
        SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBADDBITMAP ab{GetModuleHandleW(nullptr), kStripId};
        // The result is the index of the first added image. Being 0, it makes image numbers 0, 1
        // and 2 in the buttons below mean red, green and blue.
        ASSERT_EQ(SendMessageW(tb, TB_ADDBITMAP, 3, (LPARAM)&ab), 0);
        // The two group buttons must stay adjacent, since neighbours of that style form one
        // exclusive group. The tests rely on this order: indexes 0 to 6, separators included.
        const TBBUTTON buttons[] = {
            {0, kNew, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
            {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
            {1, kCheck, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
            {2, kLeft, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
            {2, kRight, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, 0},
            {0, kHost, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
            {0, kLast, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
        };
        ASSERT_TRUE(SendMessageW(tb, TB_ADDBUTTONS, 7, (LPARAM)buttons));
        kit::Pump();
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the window goes and cannot
        // outlive the object.
        Hook() = nullptr;
        DestroyWindow(top);
    }
    // The message result is not checked here: a refused index, such as that of a hidden button,
    // goes unreported. Tests that care send TB_GETITEMRECT directly.
    RECT Item(int index) {
        RECT r{};
        SendMessageW(tb, TB_GETITEMRECT, (WPARAM)index, (LPARAM)&r);
        return r;
    }
    // Goes from id to index to rectangle and clicks the centre, so it still hits the right button
    // after others have moved.
    bool ClickButton(int id) {
        RECT r = Item((int)SendMessageW(tb, TB_COMMANDTOINDEX, (WPARAM)id, 0));
        return kit::ClickAt(tb, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The cast drops the sign: the -1 for an unknown id would read as 0xFF, so that case is tested
    // with the raw message.
    BYTE State(int id) { return (BYTE)SendMessageW(tb, TB_GETSTATE, (WPARAM)id, 0); }
};

TEST_F(ToolbarTest, LaysOutButtonsAndSeparatorsLeftToRight) {
    EXPECT_EQ(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, kRight, 0), 4);
    EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 999, 0), -1);
    RECT first = Item(0), sep = Item(1), check = Item(2);
    EXPECT_EQ(first.left, 0);
    // The button is the 16 x 15 image plus 7 pixels each way, giving 23 x 22.
    EXPECT_EQ(first.right - first.left, 23);
    EXPECT_EQ(first.bottom - first.top, 22);
    EXPECT_EQ(sep.left, first.right);
    // The separator was added with 0 in its image field, which leaves the default width of 8: it
    // spans 23 to 31, and the check button starts at 31.
    EXPECT_EQ(sep.right - sep.left, 8);
    EXPECT_EQ(check.left, sep.right);
    // The toolbar spans its parent's width at the top.
    RECT wr, pr;
    GetWindowRect(tb, &wr);
    GetClientRect(top, &pr);
    EXPECT_EQ(wr.right - wr.left, pr.right);
    // The image strip is drawn in the buttons.
    EXPECT_EQ(kit::PixelAt(tb, (first.left + first.right) / 2, (first.top + first.bottom) / 2),
              RGB(255, 0, 0));
    EXPECT_EQ(kit::PixelAt(tb, (check.left + check.right) / 2, (check.top + check.bottom) / 2),
              RGB(0, 255, 0));
}

TEST_F(ToolbarTest, ClicksSendCommandsAndToggleChecks) {
    ASSERT_TRUE(ClickButton(kNew));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::pair<WORD, WORD>{kNew, BN_CLICKED}));
    EXPECT_EQ(State(kNew), TBSTATE_ENABLED); // not left pressed

    ClickButton(kCheck);
    EXPECT_EQ(State(kCheck), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, kCheck, 0));
    ClickButton(kCheck);
    EXPECT_EQ(State(kCheck), TBSTATE_ENABLED);

    // A group keeps exactly one checked; clicking the checked one keeps it.
    ClickButton(kLeft);
    ClickButton(kRight);
    EXPECT_FALSE(State(kLeft) & TBSTATE_CHECKED);
    EXPECT_TRUE(State(kRight) & TBSTATE_CHECKED);
    ClickButton(kRight);
    EXPECT_TRUE(State(kRight) & TBSTATE_CHECKED);
    // Checking by message also releases the rest of the group, but sends no WM_COMMAND.
    SendMessageW(tb, TB_CHECKBUTTON, kLeft, TRUE);
    EXPECT_FALSE(State(kRight) & TBSTATE_CHECKED);
    // Six clicks make six commands: one on kNew, two on kCheck, one on kLeft and two on kRight.
    // Clicking the already checked kRight still counts.
    EXPECT_EQ(commands.size(), 6u);
}

TEST_F(ToolbarTest, DisabledButtonsAndReleasesOutsideSendNothing) {
    SendMessageW(tb, TB_ENABLEBUTTON, kNew, FALSE);
    // Enabled was the only state bit set, so clearing it leaves 0.
    EXPECT_EQ(State(kNew), 0);
    ClickButton(kNew);
    EXPECT_TRUE(commands.empty());
    SendMessageW(tb, TB_ENABLEBUTTON, kNew, TRUE);

    // Press on a button, slide off, release: it pops back up, no command.
    RECT r = Item(0);
    // The seven buttons end at 131 (five of 23 and two separators of 8), so x = 300 is well past
    // the last one.
    POINT in = ClientPointOnScreen(tb, (r.left + r.right) / 2, 10), out = ClientPointOnScreen(tb, 300, 10);
    using qx::ui::MouseAction;
    using qx::ui::MouseButton;
    qx::ui::InjectMouse(in, MouseButton::Left, MouseAction::Down);
    kit::Pump();
    EXPECT_TRUE(State(kNew) & TBSTATE_PRESSED);
    // A move has no changed button, so the held left button is given by the MK_LBUTTON flag.
    qx::ui::InjectMouse(out, MouseButton::None, MouseAction::Move, MK_LBUTTON);
    qx::ui::InjectMouse(out, MouseButton::Left, MouseAction::Up);
    kit::Pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(State(kNew), TBSTATE_ENABLED);

    // TB_PRESSBUTTON / TB_SETSTATE set the state as given.
    SendMessageW(tb, TB_PRESSBUTTON, kLast, TRUE);
    EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONPRESSED, kLast, 0));
    // The whole state is replaced, so the pressed bit set just above is gone too.
    SendMessageW(tb, TB_SETSTATE, kLast, TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(State(kLast), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 999, 0), -1);
}

TEST_F(ToolbarTest, HiddenButtonsAndHostingSeparatorsMoveTheRest) {
    RECT before = Item(6);
    SendMessageW(tb, TB_HIDEBUTTON, kCheck, TRUE);
    RECT r;
    // A hidden button keeps its index but has no rectangle; the later buttons close the gap, so
    // item 6 moves from 108 to 85.
    EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 2, (LPARAM)&r));
    EXPECT_EQ(Item(6).left, before.left - 23);
    SendMessageW(tb, TB_HIDEBUTTON, kCheck, FALSE);
    EXPECT_EQ(Item(6).left, before.left);

    // Widen the separator and put a child window over it, as a combo box
    // in a toolbar is placed.
    TBBUTTONINFOW bi{};
    bi.cbSize = sizeof(bi);
    // TBIF_BYINDEX makes the 5 below an index; without it, it would be taken as a command id.
    // TBIF_SIZE marks cx as the field to apply.
    bi.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    bi.cx = 120;
    ASSERT_TRUE(SendMessageW(tb, TB_SETBUTTONINFOW, 5, (LPARAM)&bi));
    RECT host = Item(5);
    EXPECT_EQ(host.right - host.left, 120);
    // The widened separator runs from 100 to 220, pushing the last button to 220.
    EXPECT_EQ(Item(6).left, host.right);
    HWND child = MakeChild(tb, 7, host);
    ASSERT_NE(child, nullptr);
    POINT p{(host.left + host.right) / 2, 5};
    EXPECT_EQ(ChildWindowFromPoint(tb, p), child);

    // Deleting, unlike hiding, renumbers the rest: kLast goes from index 6 to 5 and kCheck from 2
    // to 1.
    SendMessageW(tb, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, kLast, 0), 5);
    TBBUTTON got{};
    ASSERT_TRUE(SendMessageW(tb, TB_GETBUTTON, 1, (LPARAM)&got));
    EXPECT_EQ(got.idCommand, kCheck);
    EXPECT_EQ(got.fsStyle, TBSTYLE_CHECK);
}

TEST_F(ToolbarTest, TooltipAsksTheOwnerForTheButtonText) {
    HWND tip = (HWND)SendMessageW(tb, TB_GETTOOLTIPS, 0, 0);
    ASSERT_NE(tip, nullptr);
    // A short initial delay lets the tip appear well within the wait below.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    RECT r = Item(0);
    qx::ui::InjectMouse(ClientPointOnScreen(tb, (r.left + r.right) / 2, 8), qx::ui::MouseButton::None,
                        qx::ui::MouseAction::Move);
    ASSERT_TRUE(kit::RunUntil([&] { return IsWindowVisible(tip) != FALSE; }, 3000));
    ASSERT_FALSE(tipRequests.empty());
    // Only the latest request is compared, as the tooltip may ask for the text more than once.
    EXPECT_EQ(tipRequests.back(), (UINT_PTR)kNew);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&ti));
    EXPECT_EQ(ti.uId, (UINT_PTR)kNew);
    WCHAR buf[80] = {};
    ti.lpszText = buf;
    // The 80 is the capacity of buf in characters and must match its size.
    SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&ti);
    EXPECT_EQ(std::u16string(buf), u"New file");
    // A press hides it.
    kit::ClickAt(tb, (r.left + r.right) / 2, 8);
    EXPECT_FALSE(IsWindowVisible(tip));
}

} // namespace

} // namespace cc_toolbar_test
