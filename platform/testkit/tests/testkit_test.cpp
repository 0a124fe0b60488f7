// The test kit against real windows: finding, clicking, typing, reading,
// rendering, running the loop, and the watchdog for unanswered modals.
#include "windows.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit = qx::testkit;

namespace {

struct Event {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool ctrl;
};
std::vector<Event>& Events() {
    static std::vector<Event> e;
    return e;
}

LRESULT CALLBACK RecordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_CHAR:
    case WM_KEYDOWN:
        Events().push_back({h, m, w, l, GetKeyState(VK_CONTROL) < 0});
        break;
    default:
        break;
    }
    return DefWindowProcW(h, m, w, l);
}

struct KitTest : ::testing::Test {
    HWND top = nullptr, a = nullptr, b = nullptr;
    void SetUp() override {
        Events().clear();
        kit::Reset();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordProc;
        wc.hbrBackground = CreateSolidBrush(RGB(10, 200, 30));
        wc.lpszClassName = u"KitTestWindow";
        RegisterClassExW(&wc);
        top = CreateWindowExW(0, u"KitTestWindow", u"Kit &Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400,
                              300, nullptr, nullptr, nullptr, nullptr);
        a = CreateWindowExW(0, u"KitTestWindow", u"&Alpha", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top,
                            (HMENU)11, nullptr, nullptr);
        b = CreateWindowExW(0, u"KitTestWindow", u"Beta", WS_CHILD, 10, 80, 100, 50, top, (HMENU)12, nullptr,
                            nullptr);
        kit::Pump();
        Events().clear();
    }
    void TearDown() override {
        DestroyWindow(top);
        kit::Pump();
        kit::Reset();
    }
};

} // namespace

TEST_F(KitTest, FindsWindowsByClassTextAndId) {
    EXPECT_EQ(kit::FindControl(top, 11), a);
    EXPECT_EQ(kit::FindControl(top, 12), b); // hidden windows are found by id
    EXPECT_EQ(kit::FindByText(u"Alpha"), a); // the mnemonic's '&' is not compared
    EXPECT_EQ(kit::FindByText(u"Kit Top"), top);
    EXPECT_EQ(kit::FindByText(u"Beta"), nullptr); // hidden
    kit::Query q;
    q.className = u"kittestwindow";
    EXPECT_EQ(kit::FindAll(q), (std::vector<HWND>{top, a}));
    q.visibleOnly = false;
    EXPECT_EQ(kit::FindAll(q, top), (std::vector<HWND>{a, b}));
    EXPECT_EQ(kit::FindDialog(12345), nullptr);
    EXPECT_EQ(kit::ActiveModal(), nullptr);
}

TEST_F(KitTest, ClicksAndKeysArriveAsAUserMakesThem) {
    ASSERT_TRUE(kit::ClickAt(a, 7, 9));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].hwnd, a);
    EXPECT_EQ(Events()[0].msg, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(Events()[0].lp, MAKELPARAM(7, 9));
    EXPECT_EQ(Events()[1].msg, (UINT)WM_LBUTTONUP);

    Events().clear();
    ASSERT_TRUE(kit::Click(a)); // the centre
    EXPECT_EQ(Events()[0].lp, MAKELPARAM(50, 25));
    Events().clear();
    kit::DoubleClickAt(a, 3, 3);
    EXPECT_EQ(Events()[2].msg, (UINT)WM_LBUTTONDBLCLK);
    Events().clear();
    kit::RightClickAt(a, 3, 3);
    EXPECT_EQ(Events().back().msg, (UINT)WM_RBUTTONUP);

    SetFocus(a);
    Events().clear();
    kit::TypeText(u"Ab1 ;\n");
    std::u16string chars;
    for (auto& e : Events())
        if (e.msg == WM_CHAR) chars.push_back((char16_t)e.wp);
    EXPECT_EQ(chars, u"Ab1 ;\r");
    Events().clear();
    kit::PressKey('S', kit::kCtrl);
    ASSERT_GE(Events().size(), 2u); // Ctrl goes down, then S with Ctrl held
    EXPECT_EQ(Events()[0].wp, (WPARAM)VK_CONTROL);
    EXPECT_EQ(Events()[1].msg, (UINT)WM_KEYDOWN);
    EXPECT_EQ(Events()[1].wp, (WPARAM)'S');
    EXPECT_TRUE(Events()[1].ctrl);

    // A disabled top-level window takes no clicks.
    EnableWindow(top, FALSE);
    EXPECT_FALSE(kit::Click(a));
    EnableWindow(top, TRUE);
}

TEST_F(KitTest, ReadsTextAndRenderings) {
    EXPECT_EQ(kit::Text(a), u"&Alpha");
    EXPECT_EQ(kit::PixelAt(a, 5, 5), RGB(10, 200, 30));
    EXPECT_EQ(kit::PixelAt(a, 500, 5), CLR_INVALID);
    std::string path = ::testing::TempDir() + "kit-render.png";
    ASSERT_TRUE(kit::RenderToPng(top, path));
    EXPECT_EQ(remove(path.c_str()), 0);
}

TEST_F(KitTest, RunUntilWaitsForTheLoop) {
    static bool fired;
    fired = false;
    SetTimer(top, 1, 20, [](HWND h, UINT, UINT_PTR id, DWORD) {
        fired = true;
        KillTimer(h, id);
    });
    EXPECT_TRUE(kit::RunUntil([] { return fired; }, 5000));
    EXPECT_FALSE(kit::RunUntil([] { return false; }, 30));
}

TEST_F(KitTest, AnswersRunInOrderAndUnansweredModalsAreClosed) {
    std::vector<std::u16string> order;
    kit::OnNextModal([&](HWND box) {
        order.push_back(kit::Text(box));
        kit::PressKey(VK_RETURN);
    });
    kit::OnNextModal([&](HWND box) {
        order.push_back(kit::Text(box));
        kit::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBoxW(top, u"1", u"first", MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxW(top, u"2", u"second", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"first", u"second"}));
    EXPECT_EQ(kit::PendingAnswers(), 0u);

    // Nobody answers: the box is closed as Esc would and the test learns of it.
    kit::SetUnansweredTimeout(50);
    EXPECT_EQ(MessageBoxW(top, u"Nobody reads this", u"Lonely", MB_OK), IDOK);
    auto problems = kit::TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Nobody reads this"), std::string::npos);
    kit::SetUnansweredTimeout(3000);

    // An answer of the wrong kind is noted too.
    kit::AnswerMessageBox(IDOK);
    kit::SetUnansweredTimeout(50);
    EXPECT_EQ(TrackPopupMenu(CreatePopupMenu(), TPM_RETURNCMD, 0, 0, 0, top, nullptr), 0);
    EXPECT_EQ(kit::TakeProblems().size(), 1u);
    kit::SetUnansweredTimeout(3000);

    kit::OnNextModal([](HWND) {});
    EXPECT_EQ(kit::PendingAnswers(), 1u); // no modal loop ran it
    kit::Reset();
    EXPECT_EQ(kit::PendingAnswers(), 0u);
}
