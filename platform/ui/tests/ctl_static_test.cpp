/*
 * Checks how static controls treat the mouse, paint themselves, size to an icon and hand drawing
 * to their parent. Where the parent takes part, a hook on its messages answers colour and erase
 * requests or records draw requests, and the tests then read the log, the recorded structures or
 * rendered pixels. Hooks are installed before the rendering or creation they are meant to catch.
 */
#include "ctl_test_support.h"

using namespace ctltest;

TEST(Static, MouseGoesThroughUnlessNotify) {
    HWND top = MakeParent();
    HWND quiet = MakeControl(top, WC_STATIC, SS_LEFT, {10, 10, 110, 30}, 1, u"Label");
    HWND loud = MakeControl(top, WC_STATIC, SS_LEFT | SS_NOTIFY, {10, 40, 110, 60}, 2, u"Link");
    // Without SS_NOTIFY the label is transparent to hit testing, so the point belongs to the
    // parent behind it.
    EXPECT_EQ(WindowFromPoint(ClientPointOnScreen(quiet, 5, 5)), top);
    EXPECT_EQ(WindowFromPoint(ClientPointOnScreen(loud, 5, 5)), loud);
    ClearLog();
    ClickAt(quiet, 5, 5);
    ClickAt(loud, 5, 5);
    // A second click at the same spot right after the first counts as a double click, hence
    // STN_DBLCLK in place of another STN_CLICKED.
    ClickAt(loud, 5, 5);
    EnableWindow(loud, FALSE);
    EXPECT_TRUE(Commands(quiet).empty());
    EXPECT_EQ(Commands(loud), (std::vector<int>{STN_CLICKED, STN_DBLCLK, STN_DISABLE}));
    EXPECT_EQ(SendMessageW(loud, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST(Static, ThePaintsColoursAndFrames) {
    HWND top = MakeParent();
    // The hook hands this brush to the control whenever it paints, so it must live until the
    // rendering is done.
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HWND text = MakeControl(top, WC_STATIC, SS_RIGHT, {10, 10, 210, 30}, 1, u"WWW");
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // A known grey behind the controls lets the frame check below tell the parent's pixels
        // from the control's own. Returning 1 says the background is erased.
        if (m == WM_ERASEBKGND && h == top) {
            RECT r{};
            GetClientRect(h, &r);
            FillRect((HDC)w, &r, (HBRUSH)GetStockObject(GRAY_BRUSH));
            return 1;
        }
        if (m == WM_CTLCOLORSTATIC && (HWND)l == text) {
            // Keeps the text from painting its own background box over the yellow.
            SetBkMode((HDC)w, TRANSPARENT);
            return (LRESULT)yellow;
        }
        return std::nullopt;
    };
    {
        Rendered img(text);
        EXPECT_EQ(img.At(2, 2), RGB(255, 255, 0));
        EXPECT_EQ(img.CountDark(RECT{0, 0, 100, 20}), 0); // right-aligned: the left half is empty
        EXPECT_GT(img.CountDark(RECT{150, 0, 200, 20}), 10);
    }
    HWND frame = MakeControl(top, WC_STATIC, SS_BLACKFRAME, {10, 40, 60, 80}, 2);
    HWND etched = MakeControl(top, WC_STATIC, SS_ETCHEDHORZ, {10, 90, 110, 92}, 3);
    HWND sunken = MakeControl(top, WC_STATIC, SS_LEFT | SS_SUNKEN, {10, 100, 110, 120}, 4, u"x");
    {
        Rendered img(frame);
        EXPECT_EQ(img.At(0, 20), GetSysColor(COLOR_3DDKSHADOW));
        // Rendering the frame alone would not show what lies behind it, so this reads the pixel
        // from the whole top-level window.
        EXPECT_EQ(ShownPixel(frame, 25, 20), RGB(128, 128, 128)); // the inside shows the parent
    }
    {
        Rendered img(etched);
        // The control is 2 pixels high, one row for the shadow and one for the highlight.
        EXPECT_EQ(img.At(50, 0), GetSysColor(COLOR_3DSHADOW));
        EXPECT_EQ(img.At(50, 1), GetSysColor(COLOR_3DHILIGHT));
    }
    EXPECT_TRUE(GetWindowLongW(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    DeleteObject(yellow);
}

TEST(Static, IconsComeFromTheNameAndSizeTheControl) {
    HWND top = MakeParent();
    // For SS_ICON the window name is an icon resource, here a system one. The 5 x 5 size asked for
    // gives way to the icon's 32 x 32.
    HWND icon = CreateWindowExW(0, WC_STATIC, IDI_EXCLAMATION, WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 5, 5,
                                top, (HMENU)1, nullptr, nullptr);
    ASSERT_TRUE(icon);
    HICON shown = (HICON)SendMessageW(icon, STM_GETICON, 0, 0);
    EXPECT_TRUE(shown);
    RECT r{};
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, 32);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(WindowText(icon), u""); // the name is no caption
    HICON other = LoadIconW(nullptr, IDI_ASTERISK);
    // STM_SETICON returns the icon it replaces.
    EXPECT_EQ((HICON)SendMessageW(icon, STM_SETICON, (WPARAM)other, 0), shown);
    Rendered img(icon);
    RECT all{0, 0, 32, 32};
    EXPECT_LT(img.Count(all, GetSysColor(COLOR_3DFACE)), 32 * 32); // something was drawn
    // With SS_CENTERIMAGE the control keeps its size and centres the icon.
    HWND centred = MakeControl(top, WC_STATIC, SS_ICON | SS_CENTERIMAGE, {100, 10, 180, 70}, 2);
    SendMessageW(centred, STM_SETICON, (WPARAM)other, 0);
    GetClientRect(centred, &r);
    EXPECT_EQ(r.right, 80);
}

TEST(Static, OwnerDrawnStaticsDrawThroughTheParent) {
    HWND top = MakeParent();
    std::vector<DRAWITEMSTRUCT> draws;
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Copies the structure, since the pointer is good only while the message is being handled.
        if (m == WM_DRAWITEM) draws.push_back(*(DRAWITEMSTRUCT*)l);
        return std::nullopt;
    };
    HWND s = MakeControl(top, WC_STATIC, SS_OWNERDRAW, {10, 10, 60, 40}, 9);
    UpdateWindow(top);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, (UINT)ODT_STATIC);
    EXPECT_EQ(draws.back().hwndItem, s);
    // rcItem is in the control's own coordinates, so its right edge is the width, 60 - 10 = 50.
    EXPECT_EQ(draws.back().rcItem.right, 50);
}
