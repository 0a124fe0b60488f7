// Where dialogs open: centred over their owner at the size they have once
// their own set-up and their hooks made them grow, and kept within the work
// area; a dialog that places itself stays where it put itself.
#include "cdlg_test_support.h"

#include "win/system.h"
#include "win/work_area.h"

#include <functional>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace dlg_placement_test {
namespace {

constexpr int kGrow = 180; // pixels a hook or a dialog's set-up adds

const RECT kWork{0, 0, 1280, 990}; // a panel of 34 pixels at the bottom

// Grows the window by kGrow in both directions without moving it.
void Grow(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left + kGrow, r.bottom - r.top + kGrow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK GrowingPrintHook(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) Grow(dlg);
    return 0;
}

// The explorer hook runs in the child panel; the panel widens its parent.
UINT_PTR CALLBACK GrowingOpenHook(HWND child, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) Grow(GetParent(child));
    return 0;
}

bool Cancelled(HWND dlg, UINT msg, WPARAM wp) {
    if (msg != WM_COMMAND || LOWORD(wp) != IDCANCEL) return false;
    EndDialog(dlg, IDCANCEL);
    return true;
}

INT_PTR CALLBACK GrowingProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) Grow(dlg);
    return msg == WM_INITDIALOG || Cancelled(dlg, msg, wp);
}

constexpr POINT kOwnPlace{10, 20};
INT_PTR CALLBACK SelfPlacingProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        Grow(dlg);
        SetWindowPos(dlg, nullptr, kOwnPlace.x, kOwnPlace.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return msg == WM_INITDIALOG || Cancelled(dlg, msg, wp);
}

struct PlacementTest : DialogTest {
    int screenW = 0, screenH = 0;
    RECT work{};
    void SetUp() override {
        DialogTest::SetUp();
        screenW = GetSystemMetrics(SM_CXSCREEN);
        screenH = GetSystemMetrics(SM_CYSCREEN);
        work = qx::WorkArea();
        qx::SetScreenSize(1280, 1024);
        qx::SetWorkArea(kWork);
    }
    void TearDown() override {
        DialogTest::TearDown();
        qx::SetScreenSize(screenW, screenH);
        qx::SetWorkArea(work);
    }
    HWND Owner(const RECT& r) {
        HWND f = MakeFrame();
        MoveWindow(f, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        return f;
    }
};

// Runs one dialog for the owner and gives the rectangle it was shown with.
using Run = std::function<void(HWND owner)>;

RECT Shown(HWND owner, const Run& run) {
    RECT shown{};
    kit::OnNextModal([&](HWND dlg) {
        GetWindowRect(dlg, &shown);
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    run(owner);
    return shown;
}

const qx::DialogTemplate kCentred = [] {
    qx::DialogTemplate t;
    t.style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 200;
    t.cy = 100;
    return t;
}();
const qx::DialogTemplate kPlain = [] {
    qx::DialogTemplate t = kCentred;
    t.style &= ~(DWORD)DS_CENTER;
    return t;
}();

const struct Kind {
    const char* what;
    Run run;
} kKinds[] = {
    {"print dialog grown by its hook",
     [](HWND owner) {
         PRINTDLGW pd{};
         pd.lStructSize = sizeof pd;
         pd.hwndOwner = owner;
         pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_ENABLEPRINTHOOK;
         pd.lpfnPrintHook = GrowingPrintHook;
         PrintDlgW(&pd);
         GlobalFree(pd.hDevMode);
         GlobalFree(pd.hDevNames);
     }},
    {"open dialog widened by its panel",
     [](HWND owner) {
         WCHAR file[MAX_PATH] = {};
         OPENFILENAMEW ofn{};
         ofn.lStructSize = sizeof ofn;
         ofn.hwndOwner = owner;
         ofn.lpstrFile = file;
         ofn.nMaxFile = MAX_PATH;
         ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK;
         ofn.lpfnHook = GrowingOpenHook;
         GetOpenFileNameW(&ofn);
     }},
    {"centred template grown in WM_INITDIALOG",
     [](HWND owner) { DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)&kCentred, owner, GrowingProc, 0); }},
    {"modal template grown in WM_INITDIALOG",
     [](HWND owner) { DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)&kPlain, owner, GrowingProc, 0); }},
};

TEST_F(PlacementTest, DialogsAreCentredOverTheirOwnerAtTheirFinalSize) {
    // The frame the print dialog ran past the bottom of.
    HWND owner = Owner(RECT{40, 40, 1240, 790});
    // Over the middle of the owner's client area, not of its caption.
    RECT frame;
    GetClientRect(owner, &frame);
    MapWindowPoints(owner, nullptr, (POINT*)&frame, 2);
    for (const Kind& k : kKinds) {
        const RECT r = Shown(owner, k.run);
        EXPECT_GT(r.right - r.left, kGrow) << k.what;
        EXPECT_NEAR((r.left + r.right) / 2, (frame.left + frame.right) / 2, 1) << k.what;
        EXPECT_NEAR((r.top + r.bottom) / 2, (frame.top + frame.bottom) / 2, 1) << k.what;
        EXPECT_LE(r.bottom, frame.bottom) << k.what;
    }
}

TEST_F(PlacementTest, DialogsStayWithinTheWorkArea) {
    // Owners partly below the panel and beyond the screen's left edge.
    const RECT owners[] = {{900, 700, 1500, 1100}, {-400, -300, 200, 300}};
    for (const RECT& o : owners) {
        HWND owner = Owner(o);
        for (const Kind& k : kKinds) {
            const RECT r = Shown(owner, k.run);
            EXPECT_GE(r.left, kWork.left) << k.what;
            EXPECT_GE(r.top, kWork.top) << k.what;
            EXPECT_LE(r.right, kWork.right) << k.what;
            EXPECT_LE(r.bottom, kWork.bottom) << k.what << ": the panel covers it";
        }
    }
    // DM_REPOSITION brings a dialog moved out of the work area back in.
    HWND owner = Owner(RECT{40, 40, 1240, 790});
    RECT r{};
    kit::OnNextModal([&](HWND dlg) {
        SetWindowPos(dlg, nullptr, 1200, 950, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageW(dlg, DM_REPOSITION, 0, 0);
        GetWindowRect(dlg, &r);
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)&kPlain, owner, GrowingProc, 0);
    EXPECT_LE(r.right, kWork.right);
    EXPECT_LE(r.bottom, kWork.bottom);
}

TEST_F(PlacementTest, ADialogThatPlacesItselfStaysThere) {
    HWND owner = Owner(RECT{40, 40, 1240, 790});
    for (const qx::DialogTemplate* t : {&kCentred, &kPlain}) {
        const RECT r = Shown(owner, [t](HWND o) {
            DialogBoxIndirectParamW(nullptr, (LPCDLGTEMPLATEW)t, o, SelfPlacingProc, 0);
        });
        EXPECT_EQ(r.left, kOwnPlace.x);
        EXPECT_EQ(r.top, kOwnPlace.y);
    }
}

} // namespace
} // namespace dlg_placement_test
