/*
 * Checks when WM_PAINT arrives, which area and which windows it covers, and what ends up in the
 * pixels. Paint messages are observed through a hook that stores BeginPaint's answers in one
 * shared list; pixels are read from cairo images that come from a recording backend, a rendered
 * PNG or the shown image of a window. The usual path is to change a window, call Pump so that
 * pending messages run, and compare. The hook is global to the tests, so those that install it
 * clear it at their end.
 */
#include "ui_test_support.h"

#include "ui/backend.h"
#include "ui/render.h"

#include <cairo.h>
#include <map>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace uitest;

namespace {

// One answer of BeginPaint. The rectangle is in client coordinates of the window, and erase is
// true when the background has not been erased and the painter must do it.
struct Painted {
    HWND hwnd;
    RECT rc;
    BOOL erase;
};
// Filled by the hook in the order the windows paint, so the tests can check order as well as
// areas. Tests clear it between steps to count only the paints of the next one.
std::vector<Painted> painted;

// Records BeginPaint's answer for every WM_PAINT.
void RecordPaints() {
    painted.clear();
    Hook() = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        // BeginPaint takes the invalid area away. Answering WM_PAINT without it would leave the
        // window invalid, and the message would come again and again.
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted.push_back({h, ps.rcPaint, ps.fErase});
        EndPaint(h, &ps);
        return 0;
    };
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Returns the colour as 0xRRGGBB for a surface with four bytes per pixel. The top byte is masked
// off because it holds alpha or nothing defined, depending on the format. The coordinates are not
// checked, so they must lie inside the image.
uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    // Cairo requires a flush before its pixel memory is read directly, since drawing may still be
    // pending.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *(const uint32_t*)(data + y * stride + x * 4) & 0xFFFFFF;
}

// A COLORREF has red in its lowest byte, while Pixel gives red in the highest of its three.
// RGB(255, 0, 0) is 0x0000FF as a COLORREF and becomes 0xFF0000 here.
uint32_t Rgb(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A backend that keeps the last image presented for each window.
class RecordingBackend : public qx::ui::Backend {
public:
    // Gives back the one reference that Present holds for each window.
    ~RecordingBackend() override {
        for (auto& [h, s] : shown)
            cairo_surface_destroy(s);
    }
    const char* Name() const override { return "recording"; }
    void CreateNativeWindow(HWND h, const RECT&, DWORD, DWORD) override { created.push_back(h); }
    void DestroyNativeWindow(HWND h) override { destroyed.push_back(h); }
    void ShowNativeWindow(HWND, bool) override {}
    void MoveNativeWindow(HWND, const RECT&) override {}
    void SetNativeWindowTitle(HWND, const std::u16string& t) override { title = t; }
    // Holds a reference and not a copy, so the image outlives the call, and later drawing into the
    // same surface can be seen through the stored pointer. The reference to the window's previous
    // image is dropped first, which keeps it at one per window.
    void Present(HWND top, cairo_surface_t* s, const RECT&) override {
        if (shown.count(top)) cairo_surface_destroy(shown[top]);
        shown[top] = cairo_surface_reference(s);
        ++presents;
    }
    void Wake(DWORD) override {}
    void PumpEvents(DWORD) override {}
    // There are no events to fetch from this backend, so it asks for no polling.
    DWORD PollIntervalMs(DWORD) override { return INFINITE; }
    bool SetClipboardText(const std::u16string&) override { return false; }
    bool GetClipboardText(std::u16string&) override { return false; }
    SIZE ScreenSize() override { return SIZE{1920, 1080}; }
    void SetCursorShape(HCURSOR, int) override {}

    std::vector<HWND> created, destroyed;
    // Owns one cairo reference per entry. Tests that read a surface from here borrow it and must
    // not destroy it.
    std::map<HWND, cairo_surface_t*> shown;
    std::u16string title;
    int presents = 0;
};

} // namespace

TEST(Paint, PaintComesAfterPostedMessagesAndInputButBeforeTimers) {
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Pump();
    // The timer is due after 10 ms and the sleep lasts 30, so it is already waiting when the loop
    // starts and could come first if timers had no lower rank.
    SetTimer(w, 1, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The paint is requested before the message is posted and the key injected. The expected order
    // therefore cannot come from the order of these calls.
    InvalidateRect(w, nullptr, TRUE);
    PostMessageW(w, WM_USER, 0, 0);
    qx::ui::InjectKey(VK_SPACE, true);
    std::vector<UINT> order;
    while (order.size() < 4) {
        MSG m;
        ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
        order.push_back(m.message);
        // Dispatching matters for the order too: until WM_PAINT has been handled the window stays
        // invalid, and another WM_PAINT would come ahead of the timer.
        DispatchMessageW(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    KillTimer(w, 1);
    // Releases the key so that no later test finds it held down.
    qx::ui::InjectKey(VK_SPACE, false);
    Pump();
    DestroyWindow(w);
}

TEST(Paint, UpdateRegionsAndBeginPaint) {
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Pump();
    RecordPaints();
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15}, u;
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    // The bounding box of both areas: left and top are the smaller values, 10 and 5, right and
    // bottom the larger ones, 40 and 20.
    EXPECT_TRUE(Same(u, RECT{10, 5, 40, 20}));
    // Drops earlier entries, so that the check for WM_ERASEBKGND below sees only this paint.
    ClearLog();
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(Same(painted[0].rc, RECT{10, 5, 40, 20}));
    EXPECT_FALSE(painted[0].erase);
    EXPECT_TRUE(Entries(WM_ERASEBKGND).empty());
    // BeginPaint has validated everything, so no update area is left.
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));

    // The class has no brush: WM_ERASEBKGND returns 0 and the painter must erase.
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_TRUE(painted[1].erase);
    EXPECT_EQ(Entries(WM_ERASEBKGND).size(), 1u);

    InvalidateRect(w, nullptr, FALSE);
    RECT left{0, 0, 50, 100};
    // Taking the left half from the full 100 by 100 area leaves {50, 0, 100, 100}. That is still a
    // single rectangle, which is why SIMPLEREGION is expected below.
    ValidateRect(w, &left);
    GetUpdateRect(w, &u, FALSE);
    EXPECT_TRUE(Same(u, RECT{50, 0, 100, 100}));
    // GetUpdateRgn fills a region that exists already, so an empty one is created first.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), SIMPLEREGION);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_TRUE(Same(box, u));
    // A null region stands for the whole client area.
    ValidateRgn(w, nullptr);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), NULLREGION);
    SetRectRgn(rgn, 5, 5, 15, 15);
    InvalidateRgn(w, rgn, FALSE);
    GetUpdateRect(w, &u, FALSE);
    EXPECT_TRUE(Same(u, RECT{5, 5, 15, 15}));
    // InvalidateRgn does not take over the handle, so the test still has to delete it.
    DeleteObject(rgn);
    Pump();
    Hook() = nullptr;
    DestroyWindow(w);
}

// A parent without WS_CLIPCHILDREN passes its invalid area on to its children, while one with the
// style keeps it to itself unless RDW_ALLCHILDREN is given. Each case compares the exact list of
// painted windows, order included.
TEST(Paint, ChildrenFollowTheClipChildrenRule) {
    HWND p = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    HWND c = MakeChild(p, 1, {10, 10, 50, 50});
    HWND q = MakeTop(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 200, 100});
    HWND d = MakeChild(q, 1, {10, 10, 50, 50});
    Pump();
    RecordPaints();
    struct Case {
        HWND parent;
        UINT flags;
        std::vector<HWND> expected;
    } cases[] = {
        {p, RDW_INVALIDATE, {p, c}}, // the parent paints first
        {q, RDW_INVALIDATE, {q}},
        {q, RDW_INVALIDATE | RDW_ALLCHILDREN, {q, d}},
        // The parent's paint covers the child it does not clip: the child
        // is painted again after it.
        {p, RDW_INVALIDATE | RDW_NOCHILDREN, {p, c}},
    };
    for (auto& cs : cases) {
        painted.clear();
        RedrawWindow(cs.parent, nullptr, nullptr, cs.flags);
        Pump();
        std::vector<HWND> got;
        for (auto& x : painted)
            got.push_back(x.hwnd);
        EXPECT_EQ(got, cs.expected) << std::hex << cs.flags;
    }
    // Only the child's part of the parent's invalid area reaches the child.
    painted.clear();
    // The child covers {10, 10, 50, 50} of the parent, so the common part is {40, 40, 50, 50}.
    // Less the child's origin of 10, 10 this is {30, 30, 40, 40} in its own coordinates. It is the
    // second entry because the parent paints first.
    RECT r{40, 40, 100, 100};
    InvalidateRect(p, &r, FALSE);
    Pump();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_TRUE(Same(painted[1].rc, RECT{30, 30, 40, 40}));
    Hook() = nullptr;
    DestroyWindow(p);
    DestroyWindow(q);
}

TEST(Paint, HiddenWindowsUpdateNowAndRedrawOff) {
    HWND w = MakeTop(WS_POPUP, {0, 0, 100, 100});
    RecordPaints();
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_TRUE(painted.empty()) << "hidden windows are not painted";
    // Showing the window makes all of it due for painting, with the background to be erased.
    ShowWindow(w, SW_SHOW);
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(painted[0].erase);

    painted.clear();
    InvalidateRect(w, nullptr, FALSE);
    // No Pump comes before the check: UpdateWindow sends WM_PAINT itself and returns after it has
    // been handled.
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 1u) << "UpdateWindow paints at once";
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 1u) << "nothing invalid: nothing sent";

    ClearLog();
    // RDW_ERASENOW sends only WM_ERASEBKGND inside the call. WM_PAINT still waits for Pump, so the
    // count stays at 1 here and reaches 2 afterwards.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_EQ(Entries(WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(painted.size(), 1u);
    Pump();
    EXPECT_EQ(painted.size(), 2u);

    // Asks for a WM_PAINT although nothing is invalid, hence the empty paint rectangle.
    RedrawWindow(w, nullptr, nullptr, RDW_INTERNALPAINT);
    Pump();
    ASSERT_EQ(painted.size(), 3u);
    EXPECT_TRUE(Same(painted[2].rc, RECT{0, 0, 0, 0}));

    SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_EQ(painted.size(), 3u) << "redraw is off";
    SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    // Invalidates again after redraw is back on, so the check does not depend on what became of
    // the request made while it was off.
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    EXPECT_EQ(painted.size(), 4u);
    Hook() = nullptr;
    DestroyWindow(w);
}

TEST(Paint, ResizingInvalidatesWhatTheClassAsks) {
    RegisterTestClass(u"UiHRedraw", CS_HREDRAW | CS_VREDRAW);
    // Only the width grows, from 100 to 150. A plain class needs just the new strip from x = 100,
    // while CS_HREDRAW makes the whole client area invalid.
    struct Case {
        const char16_t* cls;
        RECT expected;
    } cases[] = {{u"UiTest", {100, 0, 150, 80}}, {u"UiHRedraw", {0, 0, 150, 80}}};
    for (auto& cs : cases) {
        HWND w = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 80}, cs.cls);
        Pump();
        MoveWindow(w, 0, 0, 150, 80, TRUE);
        RECT u{};
        // Read before any Pump, because painting would empty the update area.
        GetUpdateRect(w, &u, FALSE);
        EXPECT_TRUE(Same(u, cs.expected)) << u.left << " " << u.right;
        DestroyWindow(w);
    }
}

TEST(Paint, ScrollWindowMovesChildrenAndInvalidatesTheUncoveredStrip) {
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND c = MakeChild(w, 1, {10, 50, 30, 70});
    Pump();
    // Moving the content up by 10 uncovers the bottom ten rows, 90 to 100. Without a scroll
    // rectangle the children move along, so the child's top goes from 50 to 40.
    EXPECT_TRUE(ScrollWindow(w, 0, -10, nullptr, nullptr));
    RECT u{};
    GetUpdateRect(w, &u, FALSE);
    EXPECT_TRUE(Same(u, RECT{0, 90, 100, 100}));
    POINT pos{0, 0};
    MapWindowPoints(c, w, &pos, 1);
    EXPECT_EQ(pos.y, 40);
    // Paints the first strip, so that the second scroll starts with nothing invalid.
    Pump();
    RECT clip{0, 0, 100, 50}, upd{};
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Moving right by 5 inside a clip 50 high uncovers {0, 0, 5, 50}. The same area is reported in
    // three ways: the region, the rectangle and the return value for its kind.
    EXPECT_EQ(ScrollWindowEx(w, 5, 0, &clip, &clip, rgn, &upd, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_TRUE(Same(upd, RECT{0, 0, 5, 50}));
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_TRUE(Same(box, upd));
    DeleteObject(rgn);
    pos = POINT{0, 0};
    MapWindowPoints(c, w, &pos, 1);
    EXPECT_EQ(pos.x, 10) << "children stay without SW_SCROLLCHILDREN";
    DestroyWindow(w);
}

TEST(Paint, BackgroundsReachTheBackingImageThroughTheBackend) {
    RecordingBackend backend;
    // Set before the first window is made, so that its creation is reported here. The backend is a
    // local object, so it has to be taken out again before the test returns.
    qx::ui::SetBackend(&backend);
    // Class brushes live as long as their classes (the whole test program).
    RegisterTestClass(u"UiRed", 0, CreateSolidBrush(RGB(255, 0, 0)));
    // A class can name a system colour instead of a brush by giving its index plus one; the added
    // one keeps index 0 apart from a null brush.
    RegisterTestClass(u"UiFace", 0, (HBRUSH)(ULONG_PTR)(COLOR_3DFACE + 1));
    HWND w = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, u"UiFace");
    HWND c = MakeChild(w, 1, {10, 10, 40, 40}, WS_CHILD | WS_VISIBLE, u"UiRed");
    Pump();
    // Only the top window gets a native window. The child has no entry and is drawn into the image
    // of its top window.
    ASSERT_EQ(backend.created, std::vector<HWND>{w});
    ASSERT_TRUE(backend.shown.count(w));
    cairo_surface_t* s = backend.shown[w];
    EXPECT_EQ(Pixel(s, 5, 5), Rgb(GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(Pixel(s, 20, 20), 0xFF0000u);

    // A DC of the parent without WS_CLIPCHILDREN draws over the child; a
    // child's DC stays inside the child.
    HDC dc = GetDC(c);
    // Reaches past the child on all sides. The checks at 5, 5 and 45, 20 lie just outside the
    // child's {10, 10, 40, 40} and must keep the parent's colour.
    RECT all{-50, -50, 200, 200};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(c, dc);
    EXPECT_EQ(Pixel(s, 20, 20), 0u);
    EXPECT_EQ(Pixel(s, 5, 5), Rgb(GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(Pixel(s, 45, 20), Rgb(GetSysColor(COLOR_3DFACE)));

    // ScrollWindowEx moves the pixels themselves.
    dc = GetDC(w);
    RECT band{0, 60, 100, 70};
    FillRect(dc, &band, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(w, dc);
    // Rows 60 to 70 move up to 40 to 50, so row 45 turns black and row 55 shows what was at 75.
    // With flags of 0 nothing is invalidated, so no repaint can produce this result. Column 80 is
    // clear of the child.
    ScrollWindowEx(w, 0, -20, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(Pixel(s, 80, 45), 0u);
    EXPECT_EQ(Pixel(s, 80, 55), Rgb(GetSysColor(COLOR_3DFACE)));

    SetWindowTextW(w, u"Shown title");
    EXPECT_EQ(backend.title, u"Shown title");
    DestroyWindow(w);
    EXPECT_EQ(backend.destroyed, std::vector<HWND>{w});
    qx::ui::SetBackend(nullptr);
}

// Renders a hidden window to a PNG and checks the pixels against positions worked out from the
// window functions. The image covers the whole window with its frame, so {50, 50, 350, 250} gives
// 300 by 200.
TEST(Paint, RenderedImageShowsChildrenAtTheirPlaces) {
    RegisterTestClass(u"UiRed", 0, CreateSolidBrush(RGB(255, 0, 0)));
    RegisterTestClass(u"UiBlue", 0, CreateSolidBrush(RGB(0, 0, 255)));
    RegisterTestClass(u"UiGreen", 0, CreateSolidBrush(RGB(0, 255, 0)));
    RegisterTestClass(u"UiWhite", 0, (HBRUSH)(ULONG_PTR)(COLOR_WINDOW + 1));
    HWND w = MakeTop(WS_OVERLAPPEDWINDOW, {50, 50, 350, 250}, u"UiWhite"); // hidden: still renders
    HWND c = MakeChild(w, 1, {20, 30, 120, 110}, WS_CHILD | WS_VISIBLE | WS_BORDER, u"UiRed");
    HWND g = MakeChild(c, 2, {5, 5, 25, 25}, WS_CHILD | WS_VISIBLE, u"UiBlue");
    MakeChild(w, 3, {150, 30, 200, 80}, WS_CHILD, u"UiGreen"); // hidden child: not drawn
    SetWindowTextW(w, u"Rendered");

    char path[] = "/tmp/qx_ui_render_XXXXXX.png";
    // The 4 is the length of the ".png" suffix behind the pattern. Only the unique name is needed,
    // so the descriptor is closed at once.
    int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(qx::ui::RenderWindowToPng(w, path));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path);
    // The image is in memory by now, so the file can go before a failing check ends the test.
    unlink(path);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 300);
    EXPECT_EQ(cairo_image_surface_get_height(s), 200);

    // Window coordinates of a child's client area: MapWindowPoints to the
    // parent, plus the parent's client origin within its window.
    RECT wr = ScreenRect(w);
    // Going through screen coordinates takes in the offsets and borders of all windows in between,
    // so it serves the grandchild as well.
    auto inWindow = [&](HWND h, int x, int y) {
        POINT p{x, y};
        ClientToScreen(h, &p);
        return POINT{p.x - wr.left, p.y - wr.top};
    };
    RECT cc;
    GetClientRect(c, &cc);
    // The right and bottom of a client rectangle lie just outside it, so the last pixel is at one
    // less.
    POINT c0 = inWindow(c, 0, 0), c1 = inWindow(c, cc.right - 1, cc.bottom - 1);
    POINT mapped{0, 0};
    MapWindowPoints(c, w, &mapped, 1);
    POINT w0 = inWindow(w, 0, 0);
    EXPECT_EQ(c0.x, w0.x + mapped.x);
    for (POINT p : {c0, c1, POINT{c0.x + 40, c0.y + 40}})
        EXPECT_EQ(Pixel(s, p.x, p.y), 0xFF0000u);
    EXPECT_EQ(Pixel(s, c0.x - 1, c0.y), 0u) << "the child's WS_BORDER";
    // The grandchild is 20 by 20, so 19, 19 is its last pixel, and one step further shows the red
    // of its parent.
    POINT g0 = inWindow(g, 0, 0), g1 = inWindow(g, 19, 19);
    EXPECT_EQ(Pixel(s, g0.x, g0.y), 0x0000FFu);
    EXPECT_EQ(Pixel(s, g1.x, g1.y), 0x0000FFu);
    EXPECT_EQ(Pixel(s, g1.x + 1, g1.y + 1), 0xFF0000u);
    // This point lies within the hidden child's {150, 30, 200, 80}.
    POINT hid = inWindow(w, 160, 40);
    EXPECT_EQ(Pixel(s, hid.x, hid.y), 0xFFFFFFu) << "a hidden child leaves the parent's background";
    EXPECT_EQ(Pixel(s, 100, 10), Rgb(GetSysColor(COLOR_INACTIVECAPTION))) << "caption of an inactive window";
    cairo_surface_destroy(s);

    EXPECT_FALSE(qx::ui::RenderWindowToPng(w, "/nonexistent-dir/x.png"));
    DestroyWindow(w);
    EXPECT_FALSE(qx::ui::RenderWindowToPng(w, path));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// The caption follows WM_NCACTIVATE: a shown window's at once, a hidden
// window's in the state it has when it is shown.
TEST(Paint, TheCaptionFollowsActivationShownOrHidden) {
    RegisterTestClass(u"UiWhite", 0, (HBRUSH)(ULONG_PTR)(COLOR_WINDOW + 1));
    HWND w = MakeTop(WS_OVERLAPPEDWINDOW, {50, 50, 350, 250}, u"UiWhite");
    // ShownImageOf hands out a reference that must be destroyed here. Without an image the result
    // is 0xFFFFFFFF, which no pixel can equal because Pixel clears the top byte.
    auto caption = [&] {
        cairo_surface_t* s = qx::ui::ShownImageOf(w);
        uint32_t p = s ? Pixel(s, 100, 10) : 0xFFFFFFFFu;
        if (s) cairo_surface_destroy(s);
        return p;
    };
    const uint32_t active = Rgb(GetSysColor(COLOR_ACTIVECAPTION)),
                   inactive = Rgb(GetSysColor(COLOR_INACTIVECAPTION));
    // With equal colours the checks below would prove nothing.
    ASSERT_NE(active, inactive);
    SendMessageW(w, WM_NCACTIVATE, TRUE, 0);
    // SWP_NOACTIVATE keeps the showing itself from activating the window, so the caption can only
    // reflect the WM_NCACTIVATE sent while it was hidden.
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Pump();
    EXPECT_EQ(caption(), active);
    // No Pump follows: the caption of a shown window has to change within this call.
    SendMessageW(w, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(caption(), inactive);
    ShowWindow(w, SW_HIDE);
    SendMessageW(w, WM_NCACTIVATE, TRUE, 0);
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Pump();
    EXPECT_EQ(caption(), active);
    DestroyWindow(w);
}

// A document window's caption inside its frame (a child with a caption,
// active among its siblings) shows active only while the frame's does.
TEST(Paint, AChildsActiveCaptionFollowsItsFrame) {
    RegisterTestClass(u"UiWhite", 0, (HBRUSH)(ULONG_PTR)(COLOR_WINDOW + 1));
    HWND frame = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350}, u"UiWhite");
    HWND child =
        MakeChild(frame, 1, {10, 10, 300, 200}, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, u"UiWhite");
    RECT frameRect{}, childRect{};
    GetWindowRect(frame, &frameRect);
    GetWindowRect(child, &childRect);
    // The middle of the child's caption, in the frame's image.
    const int x = (childRect.left + childRect.right) / 2 - frameRect.left,
              y = childRect.top - frameRect.top + 10;
    // Pumps first, so that repaints waiting for the child or its frame are in the image before it
    // is read.
    auto caption = [&] {
        Pump();
        cairo_surface_t* s = qx::ui::ShownImageOf(frame);
        uint32_t p = s ? Pixel(s, x, y) : 0xFFFFFFFFu;
        if (s) cairo_surface_destroy(s);
        return p;
    };
    const uint32_t active = Rgb(GetSysColor(COLOR_ACTIVECAPTION)),
                   inactive = Rgb(GetSysColor(COLOR_INACTIVECAPTION));
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(child, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(caption(), active);
    SendMessageW(frame, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(caption(), inactive) << "the child's caption stays active while its frame's is not";
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    EXPECT_EQ(caption(), active);
    // The frame is still active here, so the child's own state decides: its caption is active only
    // when both are.
    SendMessageW(child, WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(caption(), inactive);
    DestroyWindow(frame);
}

// A window that paints over others it does not clip (its children, and the
// children of a child that clips its own; siblings above it) has them
// painted again: the image shows every window after any invalidation.
TEST(Paint, WhatAWindowPaintsOverIsPaintedAgain) {
    RegisterTestClass(u"UiRed", 0, CreateSolidBrush(RGB(255, 0, 0)));
    RegisterTestClass(u"UiBlue", 0, CreateSolidBrush(RGB(0, 0, 255)));
    RegisterTestClass(u"UiFace", 0, (HBRUSH)(ULONG_PTR)(COLOR_3DFACE + 1));
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, u"UiFace");
    HWND middle = MakeChild(top, 1, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, u"UiBlue");
    HWND inner = MakeChild(middle, 2, {10, 10, 40, 40}, WS_CHILD | WS_VISIBLE, u"UiRed");
    HWND above = MakeChild(top, 3, {110, 110, 160, 160}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, u"UiRed");
    HWND below = MakeChild(top, 4, {100, 100, 190, 190}, WS_CHILD | WS_VISIBLE, u"UiBlue");
    // Puts this window in front of its sibling, which covers the same area, so the point 130, 130
    // must show red.
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    auto shown = [&](int x, int y) {
        cairo_surface_t* s = qx::ui::ShownImageOf(top);
        uint32_t p = s ? Pixel(s, x, y) : 0xFFFFFFFFu;
        if (s) cairo_surface_destroy(s);
        return p;
    };
    // Makes sure the first image is right, so that a failure below comes from the invalidation
    // under test.
    ASSERT_EQ(shown(20, 20), 0xFF0000u);
    ASSERT_EQ(shown(130, 130), 0xFF0000u);
    struct Case {
        const char* name;
        HWND invalidated;
        UINT flags;
    } cases[] = {
        {"the top window alone", top, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN},
        {"the top window with its children", top, RDW_INVALIDATE | RDW_ERASE},
        {"the sibling below", below, RDW_INVALIDATE | RDW_ERASE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RedrawWindow(k.invalidated, nullptr, nullptr, k.flags);
        Pump();
        EXPECT_EQ(shown(20, 20), 0xFF0000u);   // the grandchild
        EXPECT_EQ(shown(60, 60), 0x0000FFu);   // the child around it
        EXPECT_EQ(shown(130, 130), 0xFF0000u); // the sibling above
        EXPECT_EQ(shown(180, 180), 0x0000FFu); // the sibling below
    }
    // An erase forced at once (RDW_ERASENOW) keeps to the window's clipping.
    RedrawWindow(middle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    Pump();
    EXPECT_EQ(shown(20, 20), 0xFF0000u);
    (void)inner;
    DestroyWindow(top);
}
