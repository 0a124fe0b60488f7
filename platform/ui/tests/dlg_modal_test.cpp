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

namespace dlg_modal_test {
namespace {

constexpr int kPictureId = 312, kNoticeId = 313;

// A picture shown for a while (a splash screen): no caption, static texts only.
const qx::DialogItem kPictureItems[] = {
    qx::Control(u"Starting...", IDC_STATIC, kStatic, 0, 7, 7, 80, 10),
};
const qx::DialogTemplate kPicture{
    .style = WS_POPUP | WS_VISIBLE | WS_BORDER, .cx = 100, .cy = 30, .items = kPictureItems};
QX_DIALOG(kPictureId, kPicture);

// The same without a caption, but with a button the keys can press.
const qx::DialogItem kNoticeItems[] = {
    qx::Control(u"Starting...", IDC_STATIC, kStatic, 0, 7, 7, 80, 10),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 20, 50, 14),
};
const qx::DialogTemplate kNotice{
    .style = WS_POPUP | WS_VISIBLE | WS_BORDER, .cx = 100, .cy = 40, .items = kNoticeItems};
QX_DIALOG(kNoticeId, kNotice);

constexpr INT_PTR kTimedOut = 99;

// Ends the dialog on its timer (as a splash screen ends) or on a command.
INT_PTR CALLBACK TimedProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_TIMER) {
        EndDialog(h, kTimedOut);
        return TRUE;
    }
    if (m == WM_COMMAND && LOWORD(w) == IDOK) {
        EndDialog(h, IDOK);
        return TRUE;
    }
    return FALSE;
}

// What the owner's window got typed.
std::u16string& OwnerTyped() {
    static std::u16string typed;
    return typed;
}

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CHAR) {
        OwnerTyped().push_back((char16_t)w);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace
} // namespace dlg_modal_test

// Keys typed while a modal picture with nothing to type into is shown (a
// splash screen) are the picture's, where they do nothing, as a
// caption-less dialog with a button takes them (Return presses it): none
// reaches the window active after it.
TEST_F(DialogTest, KeysTypedOverAPictureAreItsOwn) {
    using namespace dlg_modal_test;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"DlgModalTestOwner";
    RegisterClassExW(&wc);
    HWND owner = Own(CreateWindowExW(0, wc.lpszClassName, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500,
                                     400, nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(owner, nullptr);
    struct Case {
        int templateId;
        INT_PTR result; // how the dialog ended
    };
    const Case cases[] = {
        {kPictureId, kTimedOut},
        {kNoticeId, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        kit::Pump();
        OwnerTyped().clear();
        kit::OnNextModal([](HWND dlg) {
            kit::TypeText(u"ab");
            kit::PressKey(VK_RETURN);
            // Queued after the keys: the dialog ends once they were handled.
            SetTimer(dlg, 1, 10, nullptr);
        });
        EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(c.templateId), owner, TimedProc, 0), c.result);
        kit::Pump();
        EXPECT_EQ(GetActiveWindow(), owner);
        EXPECT_EQ(OwnerTyped(), u""); // nothing reached the owner afterwards
    }
}
