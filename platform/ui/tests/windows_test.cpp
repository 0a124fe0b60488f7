/*
 * Checks window calls against the behaviour Windows programs rely on: message order, class lookup,
 * tree and z-order, frame sizes, coordinates and show states. The windows' procedure is
 * RecordProc, which logs a message first and then asks Hook() for an answer, so a test can steer a
 * window through Hook(), act, and read the log afterwards. The log is shared by all windows, which
 * is why ClearLog comes right before the step under test. A handler that captures locals has to be
 * dropped before those locals go out of scope.
 */
#include "ui_test_support.h"
#include "win/work_area.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <thread>

using namespace uitest;

namespace {

// A filter, not a sequence: LifeCycle tests for membership, so the order here has no effect.
// Messages outside the list are ignored, which keeps the exact comparisons from depending on them.
const UINT kLifeCycle[] = {WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE, WM_CREATE,    WM_SIZE,
                           WM_MOVE,          WM_SHOWWINDOW, WM_DESTROY,    WM_NCDESTROY, WM_PARENTNOTIFY};

// Returns the messages in the order they were logged. A WM_PARENTNOTIFY is logged under the
// parent's handle, so a child's creation does not show it in the child's own list.
std::vector<UINT> LifeCycle(HWND only) {
    std::vector<UINT> out;
    std::lock_guard<std::mutex> g(LogLock());
    for (auto& e : Log())
        if (e.hwnd == only &&
            std::find(std::begin(kLifeCycle), std::end(kLifeCycle), e.msg) != std::end(kLifeCycle))
            out.push_back(e.msg);
    return out;
}

// Holds up to 63 characters and the terminator; a longer title comes back cut. The length is taken
// from the return value, so an empty title gives an empty string.
std::u16string Text(HWND h) {
    char16_t buf[64];
    int n = GetWindowTextW(h, buf, 64);
    return std::u16string(buf, (size_t)n);
}

} // namespace

TEST(Windows, CreationSendsItsMessagesInOrder) {
    ClearLog();
    // An arbitrary non-null value that is compared and not dereferenced. It must reach WM_CREATE
    // unchanged through CREATESTRUCTW.
    void* param = (void*)0x1234;
    void* seen = nullptr;
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CREATE) seen = ((CREATESTRUCTW*)l)->lpCreateParams;
        return std::nullopt;
    };
    RegisterTestClass(u"UiTest");
    HWND top = CreateWindowExW(0, u"UiTest", u"Title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr,
                               nullptr, nullptr, param);
    ASSERT_TRUE(top);
    EXPECT_EQ(seen, param);
    // There is no WM_SHOWWINDOW because the style lacks WS_VISIBLE. The child below is made
    // visible and does get one, but having no sizing frame it is not asked for WM_GETMINMAXINFO.
    EXPECT_EQ(LifeCycle(top),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(qx::ui::WindowTextOf(top), u"Title");
    // WS_CLIPSIBLINGS was not passed to CreateWindowExW; a top-level window gets it added.
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_CAPTION),
              (LONG)(WS_CLIPSIBLINGS | WS_CAPTION));

    ClearLog();
    HWND child = MakeChild(top, 42, {5, 5, 50, 50});
    EXPECT_EQ(LifeCycle(child),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    auto notes = Entries(WM_PARENTNOTIFY, top);
    ASSERT_EQ(notes.size(), 1u);
    // The low word is the event and the high word the child's id; the child's handle travels in
    // lParam.
    EXPECT_EQ(notes[0].wp, MAKEWPARAM(WM_CREATE, 42));
    EXPECT_EQ((HWND)notes[0].lp, child);
    Hook() = nullptr;
    DestroyWindow(top);
}

TEST(Windows, CreationFailures) {
    RegisterTestClass(u"UiTest");
    // The answer that refuses creation decides how much is torn down. FALSE to WM_NCCREATE comes
    // before WM_CREATE, so WM_NCDESTROY alone follows; -1 to WM_CREATE comes later and brings
    // WM_DESTROY as well.
    struct Refusal {
        UINT msg;
        LRESULT answer;
        std::vector<UINT> teardown;
    } refusals[] = {
        {WM_NCCREATE, FALSE, {WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
    };
    for (auto& r : refusals) {
        ClearLog();
        Hook() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == r.msg) return r.answer;
            return std::nullopt;
        };
        HWND h =
            CreateWindowExW(0, u"UiTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        Hook() = nullptr;
        EXPECT_EQ(h, nullptr);
        // The caller gets a null handle, so the log is the one place to learn which window was
        // refused and to check that it is gone.
        auto refused = Entries(r.msg);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_FALSE(IsWindow(refused[0].hwnd));
        EXPECT_EQ(Seq({WM_DESTROY, WM_NCDESTROY}, refused[0].hwnd), r.teardown) << r.msg;
    }

    struct Case {
        const char16_t* cls;
        DWORD style;
        HWND parent;
        DWORD error;
    } cases[] = {
        {u"NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {u"UiTest", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {u"UiTest", WS_CHILD, (HWND)(ULONG_PTR)0x5555550, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (auto& c : cases) {
        // Clears the error left by the previous row, so the value read below must come from this
        // call.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExW(0, c.cls, u"", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Windows, DestroyGoesParentFirstThenFreesChildrenFirst) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    HWND c1 = MakeChild(top, 1, {0, 0, 50, 50});
    HWND g = MakeChild(c1, 11, {0, 0, 10, 10});
    HWND c2 = MakeChild(top, 2, {60, 0, 90, 50});
    // Passing top as the owner does not make this a child: it is a separate top-level window that
    // goes with its owner.
    HWND owned = MakeTop(WS_POPUP, {0, 0, 20, 20}, u"UiTest", 0, top);
    ClearLog();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& e : Log())
        if (e.msg == WM_DESTROY || e.msg == WM_NCDESTROY) order.emplace_back(e.hwnd, e.msg);
    // WM_DESTROY travels down the tree, parent before child: top, c1, g, c2. WM_NCDESTROY travels
    // back up, child before parent: g, c1, c2, top. A parent is thus still there while its
    // children handle either message.
    std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, // owned windows go first
        {top, WM_DESTROY},   {c1, WM_DESTROY},      {g, WM_DESTROY},    {c2, WM_DESTROY},
        {g, WM_NCDESTROY},   {c1, WM_NCDESTROY},    {c2, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {top, c1, g, c2, owned})
        EXPECT_FALSE(IsWindow(h));
    // Handles are never reused.
    HWND again = MakeTop(WS_POPUP);
    for (HWND h : {top, c1, g, c2, owned})
        EXPECT_NE(again, h);
    DestroyWindow(again);
}

// A window looked up again and again is gone for every thread once it is
// destroyed: by a call, or with the thread that made it.
TEST(Windows, ADestroyedWindowIsGoneForEveryThreadThatLookedItUp) {
    HWND top = MakeTop(WS_POPUP);
    ASSERT_TRUE(IsWindow(top));
    // Looking the window up before destroying it matters: a lookup remembered from here would have
    // to be dropped for the checks below to pass.
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE) & WS_POPUP, WS_POPUP);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    // Zero is also a valid style value, so the last error is what tells a failed read from a real
    // one.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(top, GWL_STYLE), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);

    // Two hand-overs fix the order: made passes the handle to this thread, and seen keeps the
    // maker alive until the window has been looked up here. Without seen, the maker could end and
    // take its window along before the first IsWindow.
    std::promise<HWND> made;
    std::promise<void> seen;
    std::thread maker([&] {
        made.set_value(MakeTop(WS_POPUP));
        seen.get_future().wait(); // the window goes when this thread ends
    });
    HWND other = made.get_future().get();
    ASSERT_TRUE(IsWindow(other));
    EXPECT_EQ(GetWindowLongW(other, GWL_STYLE) & WS_POPUP, WS_POPUP);
    seen.set_value();
    // After the join the maker has ended, and its window must have gone with it.
    maker.join();
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(GetWindowLongW(other, GWL_STYLE), 0);
}

TEST(Windows, AWindowDestroyedWhileItsParentDiesGoesAtOnce) {
    // top has the children c1 (with its child g) and c2; during the
    // destruction of top, one handler destroys a window.
    using Order = std::vector<std::pair<const char*, UINT>>;
    // The first row alone changes the order: c1 is destroyed from top's WM_DESTROY, so c1 and g
    // are finished before c2 hears anything. In the other three rows the victim has already had
    // its WM_DESTROY, and the nested call must not send it again, so the order is that of a plain
    // destruction.
    struct Case {
        const char* name;
        const char* handler; // the window whose message does it
        UINT when;
        const char* victim;
        Order expected;
    } cases[] = {
        {"a child before its WM_DESTROY",
         "top",
         WM_DESTROY,
         "c1",
         {{"top", WM_DESTROY},
          {"c1", WM_DESTROY},
          {"g", WM_DESTROY},
          {"g", WM_NCDESTROY},
          {"c1", WM_NCDESTROY},
          {"c2", WM_DESTROY},
          {"c2", WM_NCDESTROY},
          {"top", WM_NCDESTROY}}},
        {"a sibling after its WM_DESTROY",
         "c2",
         WM_DESTROY,
         "c1",
         {{"top", WM_DESTROY},
          {"c1", WM_DESTROY},
          {"g", WM_DESTROY},
          {"c2", WM_DESTROY},
          {"g", WM_NCDESTROY},
          {"c1", WM_NCDESTROY},
          {"c2", WM_NCDESTROY},
          {"top", WM_NCDESTROY}}},
        {"the dying window itself",
         "top",
         WM_DESTROY,
         "top",
         {{"top", WM_DESTROY},
          {"c1", WM_DESTROY},
          {"g", WM_DESTROY},
          {"c2", WM_DESTROY},
          {"g", WM_NCDESTROY},
          {"c1", WM_NCDESTROY},
          {"c2", WM_NCDESTROY},
          {"top", WM_NCDESTROY}}},
        {"a parent from its child's WM_NCDESTROY",
         "g",
         WM_NCDESTROY,
         "c1",
         {{"top", WM_DESTROY},
          {"c1", WM_DESTROY},
          {"g", WM_DESTROY},
          {"c2", WM_DESTROY},
          {"g", WM_NCDESTROY},
          {"c1", WM_NCDESTROY},
          {"c2", WM_NCDESTROY},
          {"top", WM_NCDESTROY}}},
    };
    for (const Case& c : cases) {
        std::map<std::string, HWND> w;
        w["top"] = MakeTop(WS_POPUP | WS_VISIBLE);
        w["c1"] = MakeChild(w["top"], 1, {0, 0, 50, 50});
        w["g"] = MakeChild(w["c1"], 11, {0, 0, 10, 10});
        w["c2"] = MakeChild(w["top"], 2, {60, 0, 90, 50});
        bool called = false, result = false, goneAtOnce = false;
        Hook() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            // The flag limits the handler to one DestroyWindow, so result and goneAtOnce describe
            // that first call.
            if (h == w[c.handler] && m == c.when && !called) {
                called = true;
                result = DestroyWindow(w[c.victim]);
                // Must be asked inside the handler. Once the outer DestroyWindow has returned, the
                // victim is gone in each row and the answer would tell nothing.
                goneAtOnce = !IsWindow(w[c.victim]);
            }
            return std::nullopt;
        };
        ClearLog();
        ASSERT_TRUE(DestroyWindow(w["top"])) << c.name;
        Hook() = nullptr;
        // The entries point into the keys of w, which stay in place for this round of the loop.
        Order order;
        for (auto& e : Log())
            if (e.msg == WM_DESTROY || e.msg == WM_NCDESTROY)
                for (auto& [name, h] : w)
                    if (h == e.hwnd) order.emplace_back(name.c_str(), e.msg);
        EXPECT_TRUE(called && result) << c.name;
        // Only a window whose own destruction is under way waits for it.
        const bool underWay = std::string(c.victim) == "top" || c.when == WM_NCDESTROY;
        EXPECT_EQ(goneAtOnce, !underWay) << c.name;
        ASSERT_EQ(order.size(), c.expected.size()) << c.name;
        // Names are compared as text, since the logged ones point into the map and the expected
        // ones at literals. The size check above keeps the index in range for both.
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_STREQ(order[i].first, c.expected[i].first) << c.name << " #" << i;
            EXPECT_EQ(order[i].second, c.expected[i].second) << c.name << " #" << i;
        }
        for (auto& [name, h] : w)
            EXPECT_FALSE(IsWindow(h)) << c.name << " " << name;
    }
}

TEST(Windows, ClassRegistry) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordProc;
    wc.cbClsExtra = 8;
    wc.cbWndExtra = 16;
    // A small number in place of a brush handle stands for a system colour index plus one. It must
    // come back from GetClassInfoExW as given.
    wc.hbrBackground = (HBRUSH)(ULONG_PTR)(5 + 1);
    wc.lpszClassName = u"UiRegistryTest";
    ATOM a = RegisterClassExW(&wc);
    ASSERT_NE(a, 0);
    SetLastError(0);
    // A duplicate name is refused with 0 and leaves the first registration in place, as the lookup
    // below shows.
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);

    WNDCLASSEXW got{};
    got.cbSize = sizeof(got);
    EXPECT_EQ(GetClassInfoExW(nullptr, u"uiregistrytest", &got), a) << "names are case-insensitive";
    EXPECT_EQ(got.cbWndExtra, 16);
    EXPECT_EQ(got.hbrBackground, wc.hbrBackground);

    // The atom from RegisterClassExW serves in place of the class name.
    HWND h =
        CreateWindowExW(0, MAKEINTATOM(a), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    char16_t name[32];
    // The returned length leaves out the terminator: "UiRegistryTest" has 14 characters.
    EXPECT_EQ(GetClassNameW(h, name, 32), 14);
    EXPECT_EQ(std::u16string(name), u"UiRegistryTest");
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    // The setters return the previous value, and 0 here means that the class had no cursor. The
    // cursor and the extra bytes belong to the class, though they are reached through one of its
    // windows.
    EXPECT_EQ(SetClassLongPtrW(h, GCLP_HCURSOR, (LONG_PTR)cross), 0u);
    EXPECT_EQ(GetClassLongPtrW(h, GCLP_HCURSOR), (ULONG_PTR)cross);
    EXPECT_EQ(SetClassLongPtrW(h, 0, 77), 0u);
    EXPECT_EQ(GetClassLongPtrW(h, 0), 77u);
    // An 8-byte value at offset 4 would need bytes 4 to 11, but the class has bytes 0 to 7. As 0
    // could also be stored data, the last error shows the failure.
    SetLastError(0);
    EXPECT_EQ(GetClassLongPtrW(h, 4), 0u) << "an 8-byte read at 4 of 8 bytes";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);

    // A class cannot be removed while a window of it exists, so h has to be destroyed before the
    // next attempt succeeds.
    EXPECT_FALSE(UnregisterClassW(u"UiRegistryTest", nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(u"UiRegistryTest", nullptr));
    EXPECT_FALSE(UnregisterClassW(u"UiRegistryTest", nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_DOES_NOT_EXIST);
}

// Classes of one name registered by several modules: a module finds its
// own, another module a global one, else the first registered.
TEST(Windows, AClassNameFindsTheModulesOwnClassThenAGlobalOne) {
    // Made-up module handles, used purely to tell the registrations apart.
    const HINSTANCE a = (HINSTANCE)0x1000, b = (HINSTANCE)0x2000, c = (HINSTANCE)0x3000,
                    global = (HINSTANCE)0x4000;
    auto reg = [](HINSTANCE module, UINT style, int extra) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = style;
        wc.lpfnWndProc = RecordProc;
        wc.cbWndExtra = extra;
        wc.hInstance = module;
        wc.lpszClassName = u"UiSharedName";
        return RegisterClassExW(&wc);
    };
    // The count of extra bytes acts as a tag for the registration found: 4 for a, 8 for b, 12 for
    // the global one and 16 for c. A result of -1 means that no class was found.
    auto extraFor = [](HINSTANCE module, const char16_t* name) {
        WNDCLASSEXW got{};
        got.cbSize = sizeof(got);
        return GetClassInfoExW(module, name, &got) ? got.cbWndExtra : -1;
    };
    ASSERT_NE(reg(a, 0, 4), 0);
    ASSERT_NE(reg(b, 0, 8), 0);
    EXPECT_EQ(extraFor(a, u"uisharedname"), 4);
    EXPECT_EQ(extraFor(b, u"UISHAREDNAME"), 8);
    EXPECT_EQ(extraFor(c, u"UiSharedName"), 4) << "the first registered";
    ASSERT_NE(reg(global, CS_GLOBALCLASS, 12), 0);
    EXPECT_EQ(extraFor(c, u"UiSharedName"), 12) << "a global class before another module's";
    EXPECT_EQ(extraFor(b, u"UiSharedName"), 8);
    // Removing the classes one at a time walks down the lookup order. Module a loses its own class
    // and finds the global one (12), then b's (8) once that is gone, and nothing (-1) after b's is
    // removed too.
    EXPECT_TRUE(UnregisterClassW(u"UiSharedName", a));
    EXPECT_EQ(extraFor(a, u"UiSharedName"), 12);
    EXPECT_TRUE(UnregisterClassW(u"uisharedname", global));
    EXPECT_EQ(extraFor(a, u"UiSharedName"), 8);
    EXPECT_TRUE(UnregisterClassW(u"UiSharedName", b));
    EXPECT_EQ(extraFor(b, u"UiSharedName"), -1);
    ASSERT_NE(reg(c, 0, 16), 0) << "the name is free again";
    EXPECT_EQ(extraFor(a, u"UiSharedName"), 16);
    EXPECT_TRUE(UnregisterClassW(u"UiSharedName", c));
}

TEST(Windows, LongsExtraBytesPropertiesAndText) {
    // With 24 extra bytes, offset 16 is the last place for an 8-byte value: it covers bytes 16 to
    // 23.
    RegisterTestClass(u"UiExtra", 0, nullptr, 24);
    HWND h =
        CreateWindowExW(0, u"UiExtra", u"abcdef", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    EXPECT_EQ(SetWindowLongPtrW(h, 16, 0x1122334455667788LL), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, 16), 0x1122334455667788LL);
    // A 32-bit read at the same offset gives the low half of the stored value.
    EXPECT_EQ(GetWindowLongW(h, 16), 0x55667788);
    SetLastError(0);
    // Offset 20 would need bytes 20 to 27, past the 24 there are. Zero is also the normal answer
    // when the old value was 0, hence the check of the last error.
    EXPECT_EQ(SetWindowLongPtrW(h, 20, 1), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_INDEX);
    EXPECT_EQ(SetWindowLongPtrW(h, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 99);

    ClearLog();
    // The new style replaces the old one whole, so WS_POPUP has to be given again to be kept.
    SetWindowLongW(h, GWL_STYLE, (LONG)(WS_POPUP | WS_BORDER));
    EXPECT_EQ(Seq({WM_STYLECHANGING, WM_STYLECHANGED}, h),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_EQ((DWORD)GetWindowLongW(h, GWL_STYLE), (DWORD)(WS_POPUP | WS_BORDER));

    EXPECT_TRUE(SetPropW(h, u"MyProp", (HANDLE)0x42));
    // Property names ignore case, and removing a property hands back its value.
    EXPECT_EQ(GetPropW(h, u"MYPROP"), (HANDLE)0x42);
    EXPECT_EQ(RemovePropW(h, u"myprop"), (HANDLE)0x42);
    EXPECT_EQ(GetPropW(h, u"MyProp"), nullptr);

    ClearLog();
    EXPECT_TRUE(SetWindowTextW(h, u"hello"));
    EXPECT_EQ(Seq({WM_SETTEXT}, h).size(), 1u) << "text goes through the window procedure";
    EXPECT_EQ(GetWindowTextLengthW(h), 5);
    // Four characters of room hold three and the terminator, so "hello" is cut to "hel" and the
    // return value is 3.
    char16_t small[4];
    EXPECT_EQ(GetWindowTextW(h, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"hel");
    EXPECT_EQ(Text(h), u"hello");

    // RecordProc passes this on to DefWindowProcW, which has to remember the font for WM_GETFONT.
    // The value is merely stored and returned here, so it need not be a real font.
    SendMessageW(h, WM_SETFONT, (WPARAM)0x777, 0);
    EXPECT_EQ(SendMessageW(h, WM_GETFONT, 0, 0), 0x777);
    DestroyWindow(h);
}

namespace {
WNDPROC previousProc;
int subclassed = 0;
// Adds one to wParam before passing WM_USER + 1 on, which makes its part in the result visible.
// Other messages pass through unchanged, so the window still gets its normal handling.
LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) {
        ++subclassed;
        return CallWindowProcW(previousProc, h, m, w + 1, l);
    }
    return CallWindowProcW(previousProc, h, m, w, l);
}
} // namespace

TEST(Windows, SubclassingChainsProcedures) {
    HWND h = MakeTop(WS_POPUP);
    Hook() = [](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1) return (LRESULT)w * 10;
        return std::nullopt;
    };
    // SubclassProc calls previousProc for each message, so no message may reach the window between
    // the swap and this assignment.
    previousProc = (WNDPROC)SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)SubclassProc);
    EXPECT_EQ(previousProc, RecordProc);
    // SubclassProc turns 4 into 5 and the handler behind RecordProc multiplies by ten, giving 50.
    // With the old procedure back in place, the same message gives 40.
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 4, 0), 50);
    EXPECT_EQ(subclassed, 1);
    EXPECT_EQ((WNDPROC)SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)previousProc), SubclassProc);
    EXPECT_EQ(SendMessageW(h, WM_USER + 1, 4, 0), 40);
    Hook() = nullptr;
    DestroyWindow(h);
}

TEST(Windows, TreeNavigationAndSearch) {
    // The tree is top with children a and b, and a1 under a. The popup stands outside it, tied to
    // top by ownership.
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW);
    HWND a = MakeChild(top, 10, {0, 0, 10, 10});
    HWND a1 = MakeChild(a, 11, {0, 0, 5, 5});
    HWND b = MakeChild(top, 20, {20, 0, 30, 10});
    HWND popup = MakeTop(WS_POPUP, {0, 0, 10, 10}, u"UiTest", 0, a1);

    // New children go to the bottom: creation order is z-order from the top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top) << "the owner is the given window's top-level window";
    EXPECT_EQ(GetParent(a1), a);
    // GetParent gives the owner for an owned popup, although IsChild below says that it is no
    // child of top.
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
    // GA_PARENT reports the desktop for a top-level window, where GetParent reports null.
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_FALSE(IsChild(a, b));
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_EQ(GetDlgItem(top, 20), b);
    EXPECT_EQ(GetDlgItem(top, 11), nullptr) << "only direct children";
    EXPECT_EQ(GetDlgCtrlID(a1), 11);
    SetWindowLongPtrW(b, GWLP_ID, 21);
    EXPECT_EQ(GetDlgItem(top, 21), b);

    std::vector<HWND> seen;
    // The callback captures nothing, so that it converts to a plain function pointer; the vector
    // reaches it through LPARAM. Returning TRUE keeps the enumeration going, and each child is
    // followed by its own children before the next sibling.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM l) -> BOOL {
            ((std::vector<HWND>*)l)->push_back(h);
            return TRUE;
        },
        (LPARAM)&seen);
    EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));

    SetWindowTextW(b, u"Find Me");
    EXPECT_EQ(FindWindowExW(top, nullptr, u"uitest", u"find me"), b);
    // The search starts after b, which is the last child, so nothing is left to match.
    EXPECT_EQ(FindWindowExW(top, b, u"UiTest", nullptr), nullptr);
    SetWindowTextW(top, u"QxUniqueTopTitle");
    EXPECT_EQ(FindWindowW(nullptr, u"QxUniqueTopTitle"), top);

    // The return value is the previous parent. Afterwards b stands above a1 among the children of
    // a.
    EXPECT_EQ(SetParent(b, a), top);
    EXPECT_EQ(GetParent(b), a);
    EXPECT_EQ(GetWindow(a, GW_CHILD), b) << "a new parent puts the window on top";
    EXPECT_EQ(SetParent(a, a1), nullptr) << "a window cannot go under its own descendant";
    DestroyWindow(top);
    // The popup was never a child of top, but it goes with its owner.
    EXPECT_FALSE(IsWindow(popup));
}

TEST(Windows, NonClientAreaFollowsTheStyles) {
    // The windows are 200 by 100 outside, and cw and ch are what the styles leave for the client.
    // For the last row the sizing frame takes 4 and the client edge 2 on each side, and the
    // vertical bar takes 17: 200 - 12 - 17 = 171 and 100 - 12 = 88.
    struct Case {
        DWORD style, ex;
        int cw, ch;
    } cases[] = {
        {WS_POPUP, 0, 200, 100},
        {WS_POPUP | WS_BORDER, 0, 198, 98},
        {WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, 194, 94},
        {WS_POPUP, WS_EX_STATICEDGE, 198, 98},
        {WS_POPUP, WS_EX_DLGMODALFRAME, 194, 94},
        {WS_POPUP | WS_CAPTION, 0, 194, 75},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 194, 78},
        {WS_OVERLAPPEDWINDOW, 0, 192, 73},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 183, 83},
        {WS_POPUP | WS_THICKFRAME | WS_VSCROLL, WS_EX_CLIENTEDGE, 171, 88},
    };
    for (auto& c : cases) {
        HWND h = MakeTop(c.style, {0, 0, 200, 100}, u"UiTest", c.ex);
        RECT r;
        GetClientRect(h, &r);
        EXPECT_EQ(r.right, c.cw) << std::hex << c.style << " " << c.ex;
        EXPECT_EQ(r.bottom, c.ch) << std::hex << c.style << " " << c.ex;
        // AdjustWindowRectEx makes no room for scroll bars, so those rows are left out. For the
        // others, growing the client rectangle must lead back to 200 by 100.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT adj = r;
            AdjustWindowRectEx(&adj, c.style, FALSE, c.ex);
            EXPECT_EQ(adj.right - adj.left, 200);
            EXPECT_EQ(adj.bottom - adj.top, 100);
        }
        DestroyWindow(h);
    }
}

TEST(Windows, FrameMetricsAgreeWithGetSystemMetrics) {
    using namespace qx::ui;
    // Programs compute layouts from GetSystemMetrics while the window manager has its own
    // constants. Both must give the same sizes, or a program's sums would miss the real frame.
    struct Case {
        int index, value;
    } cases[] = {
        {SM_CXBORDER, kBorder},      {SM_CXDLGFRAME, kDlgFrame},  {SM_CXFRAME, kThickFrame},
        {SM_CXEDGE, kEdge},          {SM_CYCAPTION, kCaption},    {SM_CYSMCAPTION, kSmallCaption},
        {SM_CYMENU, kMenuBar},       {SM_CXVSCROLL, kScrollBar},  {SM_CYHSCROLL, kScrollBar},
        {SM_CXMINTRACK, kMinTrackX}, {SM_CYMINTRACK, kMinTrackY}, {SM_CXDOUBLECLK, kDoubleClickDistance}};
    for (auto& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    EXPECT_EQ(GetDoubleClickTime(), (UINT)kDoubleClickTime);
}

TEST(Windows, CoordinatesMapBetweenWindows) {
    HWND top = MakeTop(WS_POPUP | WS_BORDER, {100, 50, 400, 350});
    HWND child = MakeChild(top, 1, {10, 20, 110, 120}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The terms are top's position, top's border, the child's position in top's client area and
    // the child's own border: 112 across.
    EXPECT_EQ(p.x, 100 + 1 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 1 + 20 + 1);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, 0);
    RECT r = ScreenRect(child);
    // The window rectangle includes the child's border, so it starts one pixel before the client
    // origin at 112.
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.right - r.left, 100);
    POINT pts[2] = {{0, 0}, {5, 5}};
    // The child's client origin lies 10 + 1 across and 20 + 1 down in top's client area. Point (5,
    // 5) therefore maps to y = 26, and the low word of the result is the horizontal shift, 11.
    LONG off = MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[0].x, 11);
    EXPECT_EQ(pts[1].y, 26);
    EXPECT_EQ((SHORT)LOWORD(off), 11);
    // A null target means the screen. The count of 1 converts just the first point: 11 plus top's
    // client origin at 101 is 112.
    MapWindowPoints(top, nullptr, pts, 1);
    EXPECT_EQ(pts[0].x, 112);
    DestroyWindow(top);
}

TEST(Windows, SetWindowPosSendsWhatChanged) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    HWND c = MakeChild(top, 1, {0, 0, 50, 50});
    ClearLog();
    MoveWindow(c, 10, 10, 60, 40, TRUE);
    EXPECT_EQ(
        Seq({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}, c),
        (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    auto sizes = Entries(WM_SIZE, c);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wp, (WPARAM)SIZE_RESTORED);
    // The child has no border, so its client size equals the 60 by 40 given to MoveWindow.
    EXPECT_EQ(sizes[0].lp, MAKELPARAM(60, 40));
    ClearLog();
    MoveWindow(c, 20, 10, 60, 40, TRUE);
    EXPECT_EQ(Seq({WM_MOVE, WM_SIZE}, c), std::vector<UINT>{WM_MOVE}) << "same size: no WM_SIZE";
    ClearLog();
    // Repeats the current position and size exactly. The window is still asked with
    // WM_WINDOWPOSCHANGING, since its handler could alter the request.
    SetWindowPos(c, nullptr, 20, 10, 60, 40, SWP_NOZORDER);
    EXPECT_EQ(Seq({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, c), std::vector<UINT>{WM_WINDOWPOSCHANGING})
        << "nothing changed: no WM_WINDOWPOSCHANGED";

    // WM_GETMINMAXINFO limits sizable windows.
    Hook() = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Changes the limits in place and returns nullopt, so default handling still follows. The
        // request for 100 by 100 is then raised to 300 by 200.
        if (m == WM_GETMINMAXINFO) ((MINMAXINFO*)l)->ptMinTrackSize = POINT{300, 200};
        return std::nullopt;
    };
    HWND sizable = MakeTop(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
    MoveWindow(sizable, 0, 0, 100, 100, TRUE);
    RECT r = ScreenRect(sizable);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    Hook() = nullptr;
    DestroyWindow(sizable);
    DestroyWindow(top);
}

TEST(Windows, ZOrderAndDeferredPositions) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    HWND a = MakeChild(top, 1, {0, 0, 10, 10});
    HWND b = MakeChild(top, 2, {0, 0, 10, 10});
    HWND c = MakeChild(top, 3, {0, 0, 10, 10});
    // The order goes from a, b, c to b, c, a. Inserting a after b then gives b, a, c.
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);

    HDWP d = BeginDeferWindowPos(2);
    // The batch handle is taken anew from each call, because DeferWindowPos may return a different
    // one.
    d = DeferWindowPos(d, b, nullptr, 5, 6, 20, 20, SWP_NOZORDER);
    d = DeferWindowPos(d, c, nullptr, 7, 8, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_EQ(ScreenRect(b).right - ScreenRect(b).left, 10) << "nothing moves before EndDeferWindowPos";
    EXPECT_TRUE(EndDeferWindowPos(d));
    EXPECT_EQ(ScreenRect(b).right - ScreenRect(b).left, 20);
    // The popup top has no frame, so its window corner is also the origin of its client area, and
    // c's x of 7 can be read from the two screen rectangles.
    EXPECT_EQ(ScreenRect(c).left - ScreenRect(top).left, 7);
    // The first EndDeferWindowPos used the batch up, so its handle is no longer valid.
    EXPECT_FALSE(EndDeferWindowPos(d));

    HWND w1 = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    HWND w2 = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    SetWindowPos(w1, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_TOP raises w2 within the windows that are not topmost, which leaves it below w1.
    // SWP_NOACTIVATE keeps activation out of the result.
    SetWindowPos(w2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), w1) << "a topmost window stays above the others";
    EXPECT_TRUE(GetWindowLongW(w1, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(w1);
    DestroyWindow(w2);
    DestroyWindow(top);
}

TEST(Windows, ShowMinimiseMaximiseRestore) {
    HWND h = MakeTop(WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    ClearLog();
    // ShowWindow returns whether the window was visible before the call, not whether it worked:
    // FALSE the first time, TRUE the second.
    EXPECT_FALSE(ShowWindow(h, SW_SHOWNORMAL));
    EXPECT_TRUE(ShowWindow(h, SW_SHOW));
    EXPECT_EQ(Seq({WM_SHOWWINDOW}, h).size(), 1u) << "WM_SHOWWINDOW only when visibility changes";
    EXPECT_TRUE(IsWindowVisible(h));

    ClearLog();
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    auto sizes = Entries(WM_SIZE, h);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wp, (WPARAM)SIZE_MINIMIZED);
    WINDOWPLACEMENT wp{};
    // The length must be filled in before the call; with 0, as tried near the end,
    // GetWindowPlacement fails.
    wp.length = sizeof(wp);
    ASSERT_TRUE(GetWindowPlacement(h, &wp));
    EXPECT_EQ(wp.showCmd, (UINT)SW_SHOWMINIMIZED);
    // The normal position is kept apart from the current one, so it still reads 100 to 500 while
    // the window is minimised. SW_RESTORE below goes back to it, even after maximising in between.
    EXPECT_EQ(wp.rcNormalPosition.left, 100);
    EXPECT_EQ(wp.rcNormalPosition.right, 500);

    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_FALSE(IsIconic(h));
    RECT r = ScreenRect(h);
    EXPECT_EQ(r.left, -4) << "the sizing frame lies off the screen";
    EXPECT_EQ(r.right - r.left, 1920 + 8);
    EXPECT_EQ(r.bottom - r.top, 1080 + 8) << "without a panel the whole screen";
    EXPECT_EQ(Entries(WM_SIZE, h).back().wp, (WPARAM)SIZE_MAXIMIZED);

    ShowWindow(h, SW_RESTORE);
    r = ScreenRect(h);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 400);
    EXPECT_FALSE(IsZoomed(h));

    // Reuses the placement read while minimised. With showCmd set to SW_SHOWNORMAL, the new
    // rectangle becomes the window's actual position at once.
    wp.rcNormalPosition = RECT{10, 20, 210, 220};
    wp.showCmd = SW_SHOWNORMAL;
    wp.flags = 0;
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    r = ScreenRect(h);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
    wp.length = 0;
    EXPECT_FALSE(GetWindowPlacement(h, &wp));
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(h));
    DestroyWindow(h);
}

TEST(Windows, MaximisedWindowsFillTheWorkArea) {
    struct Case {
        const char* what;
        SIZE screen;
        RECT work; // empty: the whole screen
    } const cases[] = {
        {"no panel", {1280, 1024}, {}},
        {"a panel at the bottom", {1600, 1000}, {0, 0, 1600, 960}},
        {"a panel at the top and one at the left", {1600, 1000}, {64, 27, 1600, 1000}},
    };
    for (const Case& c : cases) {
        qx::SetScreenSize(c.screen.cx, c.screen.cy);
        if (c.work.right > 0) qx::SetWorkArea(c.work);
        // The expected area is the row's work area, or the whole screen when the row gives none.
        const RECT work = c.work.right > 0 ? c.work : RECT{0, 0, c.screen.cx, c.screen.cy};
        HWND h = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        ShowWindow(h, SW_MAXIMIZE);
        const RECT r = ScreenRect(h);
        RECT client;
        GetClientRect(h, &client);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        // The sizing frame lies outside the work area, the caption and client fill it.
        EXPECT_EQ(r.left, work.left - 4) << c.what;
        // For the last row the work area starts at (64, 27), so the window starts at (60, 23) and
        // ends at (1604, 1004).
        EXPECT_EQ(r.top, work.top - 4) << c.what;
        EXPECT_EQ(r.right, work.right + 4) << c.what;
        EXPECT_EQ(r.bottom, work.bottom + 4) << c.what;
        // Here client.bottom is a height, as client rectangles start at 0. Adding the client
        // origin turns it into a screen coordinate.
        EXPECT_EQ(origin.y + client.bottom, work.bottom) << c.what << ": the client reaches the work area's bottom";
        DestroyWindow(h);
    }
    // The screen size is shared state: ShowMinimiseMaximiseRestore expects 1920 by 1080, so that
    // size is put back.
    qx::SetScreenSize(1920, 1080);
}
