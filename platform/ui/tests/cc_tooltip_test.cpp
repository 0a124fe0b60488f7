// The tooltip: tools by rectangle and by window, relayed mouse moves, delays,
// text from strings, resources and TTN_NEEDTEXT, activation, removal.
#include "cc_test_support.h"

#include "ui/res_tables.h"

#include <functional>

using namespace uitest;
namespace kit = qx::testkit;

namespace cc_tooltip_test {

namespace {

constexpr UINT kResText = 740;
const qx::StringTableEntry kStrings[] = {{kResText, u"From the string table"}};
QX_STRING_TABLE(kStrings);

struct TooltipTest : ::testing::Test {
    HWND top = nullptr, led = nullptr, tip = nullptr;
    int callbacks = 0;

    void SetUp() override {
        ClearLog();
        top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        led = MakeChild(top, 5, RECT{200, 10, 220, 30});
        Hook() = [this](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
            if (h == top && m == WM_NOTIFY && ((NMHDR*)lp)->code == TTN_GETDISPINFOW) {
                ++callbacks;
                auto* di = (NMTTDISPINFOW*)lp;
                std::u16string s = u"Callback " + std::u16string(1, (char16_t)(u'0' + di->hdr.idFrom));
                std::copy(s.begin(), s.end(), di->szText);
                di->szText[s.size()] = 0;
                return 0;
            }
            return std::nullopt;
        };
        tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOFADE,
                              0, 0, 0, 0, top, nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
        SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
        Add(TTF_IDISHWND, top, (UINT_PTR)led, {}, MAKEINTRESOURCEW(kResText), GetModuleHandleW(nullptr));
        Add(0, top, 1, RECT{0, 0, 100, 50}, (LPWSTR)u"Plain text");
        Add(0, top, 2, RECT{0, 50, 100, 100}, LPSTR_TEXTCALLBACKW);
    }
    void TearDown() override {
        Hook() = nullptr;
        DestroyWindow(top);
    }
    void Add(UINT flags, HWND hwnd, UINT_PTR id, RECT r, LPWSTR text, HINSTANCE hi = nullptr) {
        TOOLINFOW ti{};
        ti.cbSize = sizeof(ti);
        ti.uFlags = flags;
        ti.hwnd = hwnd;
        ti.uId = id;
        ti.rect = r;
        ti.lpszText = text;
        ti.hinst = hi;
        ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
    }
    // A relayed move or press happens where the cursor is: the tip looks at
    // the cursor to see whether it is still over its tool.
    void Relay(HWND on, UINT msg, int x, int y) {
        POINT cursor{x, y};
        ClientToScreen(on, &cursor);
        SetCursorPos(cursor.x, cursor.y);
        MSG m{};
        m.hwnd = on;
        m.message = msg;
        m.lParam = MAKELPARAM(x, y);
        SendMessageW(tip, TTM_RELAYEVENT, 0, (LPARAM)&m);
    }
    bool Shows() {
        return kit::RunUntil([&] { return IsWindowVisible(tip) != FALSE; }, 3000);
    }
    std::u16string Current() {
        TOOLINFOW ti{};
        ti.cbSize = sizeof(ti);
        if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, (LPARAM)&ti)) return u"<none>";
        WCHAR buf[80] = {};
        ti.lpszText = buf;
        SendMessageW(tip, TTM_GETTEXTW, 80, (LPARAM)&ti);
        return buf;
    }
};

TEST_F(TooltipTest, ShowsTheTextOfTheToolUnderTheMouse) {
    struct Case {
        bool onLed; // relayed from the LED window itself, else from the parent
        int x, y;
        std::u16string text;
    } cases[] = {
        {false, 10, 10, u"Plain text"},
        {false, 10, 60, u"Callback 2"},
        {true, 5, 5, u"From the string table"},
        {false, 210, 20, u"From the string table"}, // over the LED, relayed by its parent
    };
    for (auto& c : cases) {
        Relay(c.onLed ? led : top, WM_MOUSEMOVE, c.x, c.y);
        ASSERT_TRUE(Shows()) << (int)c.x << "," << c.y;
        EXPECT_EQ(Current(), c.text);
        Relay(top, WM_MOUSEMOVE, 300, 300); // nowhere: hides
        EXPECT_FALSE(IsWindowVisible(tip));
        EXPECT_EQ(Current(), u"<none>");
    }
    EXPECT_GE(callbacks, 1);
}

TEST_F(TooltipTest, NotBeforeTheInitialDelayAndGoneAfterAutoPop) {
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 400);
    Relay(top, WM_MOUSEMOVE, 10, 10);
    kit::Pump();
    EXPECT_FALSE(IsWindowVisible(tip)); // too early
    ASSERT_TRUE(Shows());
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30);
    // Moving to another tool while shown switches at once; auto-pop hides it.
    Relay(top, WM_MOUSEMOVE, 10, 60);
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(Current(), u"Callback 2");
    EXPECT_TRUE(kit::RunUntil([&] { return !IsWindowVisible(tip); }, 3000));
    // A button press hides it too.
    Relay(top, WM_MOUSEMOVE, 12, 12);
    ASSERT_TRUE(Shows());
    Relay(top, WM_LBUTTONDOWN, 12, 12);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// A cursor that jumps off the tool into another window sends the tool's
// window no move; the tip still goes, and a tip whose delay ends with the
// cursor elsewhere never shows.
TEST_F(TooltipTest, ACursorThatLeftTheToolWithoutAMoveTakesTheTipAway) {
    HWND other = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{600, 100, 900, 400});
    RECT otherRect{};
    GetWindowRect(other, &otherRect);
    const POINT away{otherRect.left + 30, otherRect.bottom - 10};
    for (bool led : {false, true}) {
        Relay(led ? this->led : top, WM_MOUSEMOVE, 5, 5);
        ASSERT_TRUE(Shows()) << led;
        SetCursorPos(away.x, away.y);
        EXPECT_TRUE(kit::RunUntil([&] { return !IsWindowVisible(tip); }, 3000)) << led;
    }
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 100);
    Relay(top, WM_MOUSEMOVE, 10, 10);
    SetCursorPos(away.x, away.y);
    EXPECT_FALSE(kit::RunUntil([&] { return IsWindowVisible(tip) != FALSE; }, 400));
    DestroyWindow(other);
}

TEST_F(TooltipTest, ActivationUpdatesAndRemoval) {
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    Relay(top, WM_MOUSEMOVE, 10, 10);
    EXPECT_FALSE(kit::RunUntil([&] { return IsWindowVisible(tip) != FALSE; }, 150));
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);

    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = top;
    ti.uId = 1;
    ti.lpszText = (LPWSTR)u"Updated";
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
    Relay(top, WM_MOUSEMOVE, 11, 10);
    ASSERT_TRUE(Shows());
    EXPECT_EQ(Current(), u"Updated");

    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    SendMessageW(tip, TTM_DELTOOLW, 0, (LPARAM)&ti); // the shown tool
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    Relay(top, WM_MOUSEMOVE, 12, 10);
    EXPECT_FALSE(kit::RunUntil([&] { return IsWindowVisible(tip) != FALSE; }, 150));

    // Moved rectangles are hit where they now are.
    ti.uId = 2;
    ti.rect = RECT{300, 300, 320, 320};
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
    TTHITTESTINFOW hi{};
    hi.hwnd = top;
    hi.pt = POINT{310, 310};
    EXPECT_TRUE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi));
    EXPECT_EQ(hi.ti.uId, 2u);
    hi.pt = POINT{10, 60};
    EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi));
    // A short TOOLINFO is refused.
    ti.cbSize = 8;
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
}

// A tip belongs to its tool's window where it stands: it goes at once when
// that window or an ancestor moves, is sized, hides, scrolls or loses the
// activation, and stays when other windows do so.
// Tips belong to what the user sees: the tools of a bar that is hidden,
// itself or through the window holding it, never show, even when the move
// comes from that bar while another tip is up or the cursor is where its
// tool would be.
TEST_F(TooltipTest, ToolsOfAHiddenWindowShowNoTip) {
    HWND holder = MakeChild(top, 7, RECT{0, 120, 200, 160});
    HWND bar = MakeChild(holder, 8, RECT{0, 0, 200, 40});
    Add(0, bar, 3, RECT{0, 0, 200, 40}, (LPWSTR)u"Hidden bar");
    struct Case {
        const char* what;
        HWND hide;
    } cases[] = {{"bar hidden", bar}, {"holder hidden", holder}};
    for (const Case& c : cases) {
        Relay(bar, WM_MOUSEMOVE, 10, 10);
        ASSERT_TRUE(Shows()) << c.what; // shown while visible
        EXPECT_EQ(Current(), u"Hidden bar") << c.what;
        Relay(top, WM_MOUSEMOVE, 10, 10);
        ASSERT_TRUE(Shows()) << c.what;
        ShowWindow(c.hide, SW_HIDE);
        Relay(bar, WM_MOUSEMOVE, 10, 10); // from one tip to the next at once
        EXPECT_NE(Current(), u"Hidden bar") << c.what;
        TTHITTESTINFOW hi{};
        hi.hwnd = bar;
        hi.pt = POINT{10, 10};
        EXPECT_FALSE(SendMessageW(tip, TTM_HITTESTW, 0, (LPARAM)&hi)) << c.what;
        ShowWindow(c.hide, SW_SHOWNA);
        Relay(top, WM_MOUSEMOVE, 300, 300);
    }
}

TEST_F(TooltipTest, ATipGoesWhenItsWindowMovesHidesScrollsOrLosesActivation) {
    HWND other = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{600, 100, 900, 400});
    HWND sibling = MakeChild(top, 6, RECT{250, 10, 270, 30});
    RECT topRect{};
    GetWindowRect(top, &topRect);
    auto place = [](HWND h, int x, int y, int cx, int cy) {
        SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (cx ? 0 : SWP_NOSIZE));
    };
    auto vertPos = [this](int pos) {
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, pos, 0};
        SetScrollInfo(top, SB_VERT, &si, FALSE);
    };
    vertPos(0);
    struct Case {
        const char* what;
        bool onLed; // the tool is the LED window, else a rectangle of the top window
        std::function<void()> act, undo;
        bool hides;
    } cases[] = {
        {"tool window moves", true, [&] { place(led, 205, 12, 20, 20); }, [&] { place(led, 200, 10, 20, 20); }, true},
        {"tool window sized", true, [&] { place(led, 200, 10, 25, 20); }, [&] { place(led, 200, 10, 20, 20); }, true},
        {"tool window hidden", true, [&] { ShowWindow(led, SW_HIDE); }, [&] { ShowWindow(led, SW_SHOWNA); }, true},
        {"top window moves", false, [&] { place(top, topRect.left + 8, topRect.top, 0, 0); },
         [&] { place(top, topRect.left, topRect.top, 0, 0); }, true},
        {"contents scroll", false, [&] { ScrollWindowEx(top, 0, -5, nullptr, nullptr, nullptr, nullptr, 0); },
         [&] {}, true},
        {"scroll position changes", false, [&] { vertPos(20); }, [&] { vertPos(0); }, true},
        {"another window activated", false, [&] { SetActiveWindow(other); }, [&] { SetActiveWindow(top); }, true},
        {"scroll range set, position kept", false, [&] { vertPos(0); }, [&] {}, false},
        {"sibling of the tool moves", true, [&] { place(sibling, 260, 10, 20, 20); },
         [&] { place(sibling, 250, 10, 20, 20); }, false},
        {"another top window moves", true, [&] { place(other, 610, 100, 300, 300); },
         [&] { place(other, 600, 100, 300, 300); }, false},
    };
    for (const Case& c : cases) {
        SetActiveWindow(top);
        Relay(top, WM_MOUSEMOVE, 300, 300); // off every tool
        if (c.onLed)
            Relay(led, WM_MOUSEMOVE, 5, 5);
        else
            Relay(top, WM_MOUSEMOVE, 10, 10);
        ASSERT_TRUE(Shows()) << c.what;
        c.act();
        EXPECT_EQ(IsWindowVisible(tip) == FALSE, c.hides) << c.what;
        c.undo();
    }
    DestroyWindow(other);
}

} // namespace

} // namespace cc_tooltip_test
