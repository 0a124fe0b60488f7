// Modal dialogs: the nested loop, the owner disabled while it runs, a modal
// dialog opened from a modal dialog, EndDialog from WM_INITDIALOG and
// WM_QUIT reaching the outer loop.
#include "dlg_test_support.h"

using namespace dlgtest;
namespace kit = qx::testkit;

namespace {

constexpr int kOuterId = 310, kInnerId = 311, kMoreId = 10;

const qx::DialogItem kOuterItems[] = {
    qx::Control(u"&More...", kMoreId, kButton, BS_PUSHBUTTON | WS_TABSTOP, 7, 7, 50, 14),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 25, 50, 14),
    qx::Control(u"Cancel", IDCANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, 60, 25, 50, 14),
};
const qx::DialogTemplate kOuter{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 120,
    .cy = 45,
    .caption = u"Outer",
    .items = kOuterItems,
};
QX_DIALOG(kOuterId, kOuter);

const qx::DialogItem kInnerItems[] = {
    qx::Control(u"", 20, kEdit, WS_TABSTOP, 7, 7, 60, 12),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 25, 50, 14),
};
const qx::DialogTemplate kInner{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION,
    .x = 20,
    .y = 20,
    .cx = 80,
    .cy = 45,
    .caption = u"Inner",
    .items = kInnerItems,
};
QX_DIALOG(kInnerId, kInner);

INT_PTR innerResult = -100;
std::u16string innerText;

INT_PTR CALLBACK InnerProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        innerText = Edit(GetDlgItem(h, 20)).typed;
        EndDialog(h, LOWORD(w) == IDOK ? 42 : 43);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK OuterProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m != WM_COMMAND) return FALSE;
    switch (LOWORD(w)) {
    case kMoreId: innerResult = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kInnerId), h, InnerProc, 0); return TRUE;
    case IDOK:
    case IDCANCEL: EndDialog(h, LOWORD(w)); return TRUE;
    default: return FALSE;
    }
}

} // namespace

TEST_F(DialogTest, ModalDialogInsideAModalDialog) {
    HWND frame = MakeFrame();
    innerResult = -100;
    innerText.clear();
    HWND outer = nullptr, inner = nullptr;
    std::vector<size_t> depths;
    bool frameEnabledInOuter = true, outerEnabledInInner = true, frameEnabledInInner = true;
    kit::OnNextModal([&](HWND dlg) {
        outer = dlg;
        depths.push_back(qx::ui::ThreadModalLoops().size());
        frameEnabledInOuter = IsWindowEnabled(frame);
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(GetActiveWindow(), dlg);
        kit::Click(GetDlgItem(dlg, kMoreId));
    });
    kit::OnNextModal([&](HWND dlg) {
        inner = dlg;
        depths.push_back(qx::ui::ThreadModalLoops().size());
        outerEnabledInInner = IsWindowEnabled(outer);
        frameEnabledInInner = IsWindowEnabled(frame);
        EXPECT_EQ(GetWindow(dlg, GW_OWNER), outer);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 20));
        kit::TypeText(u"ab");
    });
    kit::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(dlg, inner);
        kit::PressKey(VK_RETURN); // the default button of the inner dialog
    });
    kit::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(dlg, outer); // back in the outer loop
        depths.push_back(qx::ui::ThreadModalLoops().size());
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindow(inner));
        kit::PressKey(VK_ESCAPE);
    });

    INT_PTR r = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kOuterId), frame, OuterProc, 0);

    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(innerResult, 42);
    EXPECT_EQ(innerText, u"ab");
    EXPECT_EQ(depths, (std::vector<size_t>{1, 2, 1}));
    EXPECT_FALSE(frameEnabledInOuter);
    EXPECT_FALSE(outerEnabledInInner);
    EXPECT_FALSE(frameEnabledInInner);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_FALSE(IsWindow(outer));
    EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
    EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(DialogTest, EndDialogDuringInitReturnsWithoutShowing) {
    HWND frame = MakeFrame();
    bool everShown = false;
    Rec().handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            EndDialog(h, 7);
            return TRUE;
        }
        if (m == WM_SHOWWINDOW && w) everShown = true;
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kOuterId), frame, RecordingDlgProc, 0), 7);
    EXPECT_FALSE(everShown);
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(DialogTest, QuitInsideAModalLoopEndsItAndReachesTheOuterLoop) {
    kit::OnNextModal([](HWND) { PostQuitMessage(5); });
    INT_PTR r = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kOuterId), nullptr, OuterProc, 0);
    EXPECT_EQ(r, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(DialogTest, DestroyingAModalDialogEndsItsLoopAndFreesTheOwner) {
    HWND frame = MakeFrame();
    kit::OnNextModal([](HWND dlg) { DestroyWindow(dlg); });
    DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kOuterId), frame, OuterProc, 0);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
}
