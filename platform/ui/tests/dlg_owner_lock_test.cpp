// The windows a modal window locks: it always has an owner (the active
// window when it is given none), its owner and that window's owners stay
// disabled until the last modal window over them ends (two tool windows of
// one frame each with a dialog), and every way out of a modal loop (an
// exception, a destroyed owner) enables them again.
#include "dlg_test_support.h"

#include "ui/commdlg.h"

#include <functional>
#include <stdexcept>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace dlg_owner_lock_test {
namespace {

constexpr int kLockDialogId = 345;

const qx::DialogItem kLockItems[] = {
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 7, 50, 14),
    qx::Control(u"Cancel", IDCANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, 60, 7, 50, 14),
};
const qx::DialogTemplate kLockDialog{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 120,
    .cy = 30,
    .caption = u"Lock",
    .items = kLockItems,
};
QX_DIALOG(kLockDialogId, kLockDialog);

INT_PTR CALLBACK LockProc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
        EndDialog(h, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

// A modal window of each kind, opened from owner (null: none given).
struct Kind {
    const char* name;
    std::function<void(HWND owner)> run;
};
std::vector<Kind> ModalKinds() {
    return {
        {"dialog",
         [](HWND owner) { DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kLockDialogId), owner, LockProc, 0); }},
        {"message box",
         [](HWND owner) { MessageBoxW(owner, u"Fichier introuvable.", u"Quorix", MB_OKCANCEL); }},
        {"folder browser",
         [](HWND owner) {
             BROWSEINFOW bi{};
             bi.hwndOwner = owner;
             if (PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&bi)) ILFree(chosen);
         }},
        {"file chooser",
         [](HWND owner) {
             WCHAR file[MAX_PATH] = {};
             OPENFILENAMEW ofn{};
             ofn.lStructSize = sizeof ofn;
             ofn.hwndOwner = owner;
             ofn.lpstrFile = file;
             ofn.nMaxFile = MAX_PATH;
             GetOpenFileNameW(&ofn);
         }},
    };
}

// Tool windows of the frame: each opens the modal window it is asked for
// when told (WM_APP), as a command of its own would.
std::function<void(HWND)> g_open;
bool g_throwOnIdle = false;
LRESULT CALLBACK ToolProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP && g_open) {
        g_open(h);
        return 0;
    }
    if (m == WM_ENTERIDLE && g_throwOnIdle) {
        g_throwOnIdle = false;
        throw std::runtime_error("failed while a modal window was up");
    }
    return DefWindowProcW(h, m, w, l);
}

struct OwnerLockTest : DialogTest {
    HWND frame = nullptr;
    HWND MakeTool(const char16_t* title, int x) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ToolProc;
        wc.lpszClassName = u"DlgOwnerLockTool";
        RegisterClassExW(&wc);
        return Own(CreateWindowExW(0, wc.lpszClassName, title,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, 80, 200, 150, frame,
                                   nullptr, nullptr, nullptr));
    }
    void SetUp() override {
        DialogTest::SetUp();
        frame = MakeFrame();
        g_open = nullptr;
        g_throwOnIdle = false;
    }
    void TearDown() override {
        g_open = nullptr;
        DialogTest::TearDown();
    }
};

} // namespace
} // namespace dlg_owner_lock_test

using dlg_owner_lock_test::OwnerLockTest;

// A modal window opened without an owner stands in front of the window the
// user works in and locks it, whichever kind it is.
TEST_F(OwnerLockTest, AModalWindowGivenNoOwnerLocksTheActiveWindow) {
    using namespace dlg_owner_lock_test;
    for (const Kind& kind : ModalKinds()) {
        SCOPED_TRACE(kind.name);
        SetActiveWindow(frame);
        ASSERT_EQ(GetActiveWindow(), frame);
        HWND owner = reinterpret_cast<HWND>(-1);
        bool frameEnabled = true;
        kit::OnNextModal([&](HWND modal) {
            owner = GetWindow(modal, GW_OWNER);
            frameEnabled = IsWindowEnabled(frame);
            qx::ui::CancelInnermostModal();
        });
        kind.run(nullptr);
        EXPECT_EQ(owner, frame) << "no owner";
        EXPECT_FALSE(frameEnabled) << "the window behind it took input";
        EXPECT_TRUE(IsWindowEnabled(frame));
        EXPECT_EQ(GetActiveWindow(), frame);
    }
}

// Two tool windows of the frame each open a modal window (the second while
// the first is up); the first one ends first: the frame stays locked until
// the second has ended too.
TEST_F(OwnerLockTest, AFrameStaysLockedUntilTheLastModalWindowOfItsToolWindowsEnds) {
    using namespace dlg_owner_lock_test;
    HWND first = MakeTool(u"Gestión", 100), second = MakeTool(u"Sélection", 350);
    for (const Kind& inner : ModalKinds()) {
        SCOPED_TRACE(std::string("then a ") + inner.name);
        HWND outer = nullptr;
        bool secondEnabledInOuter = false, frameEnabledAfterOuter = true, firstEnabledAfterOuter = false,
             secondEnabledAfterOuter = true;
        kit::OnNextModal([&](HWND modal) {
            outer = modal;
            secondEnabledInOuter = IsWindowEnabled(second);
            g_open = inner.run;
            PostMessageW(second, WM_APP, 0, 0);
        });
        kit::OnNextModal([&](HWND) {
            EndDialog(outer, IDOK);
            frameEnabledAfterOuter = IsWindowEnabled(frame);
            firstEnabledAfterOuter = IsWindowEnabled(first);
            secondEnabledAfterOuter = IsWindowEnabled(second);
            qx::ui::CancelInnermostModal();
        });
        DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kLockDialogId), first, LockProc, 0);
        EXPECT_TRUE(secondEnabledInOuter) << "the other tool window was locked";
        EXPECT_FALSE(frameEnabledAfterOuter) << "the frame came back while a modal window was up";
        EXPECT_TRUE(firstEnabledAfterOuter);
        EXPECT_FALSE(secondEnabledAfterOuter);
        for (HWND w : {frame, first, second})
            EXPECT_TRUE(IsWindowEnabled(w));
        EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
    }
}

// An exception out of the loop, or the owner destroyed under it: the
// windows it locked come back, and no loop or modal window is left.
TEST_F(OwnerLockTest, EveryWayOutOfAModalLoopUnlocksTheOwners) {
    using namespace dlg_owner_lock_test;
    struct Way {
        const char* name;
        bool destroyOwner;
    };
    const Way ways[] = {{"an exception", false}, {"the owner destroyed", true}};
    const std::vector<Kind> kinds = ModalKinds();
    for (const Way& way : ways)
        for (size_t k = 0; k < 2; ++k) { // the dialog and the message box
            SCOPED_TRACE(std::string(kinds[k].name) + " left by " + way.name);
            HWND tool = MakeTool(u"Gestión", 100);
            HWND modal = nullptr;
            kit::OnNextModal([&](HWND m) {
                modal = m;
                if (way.destroyOwner) {
                    DestroyWindow(tool);
                    return;
                }
                // The owner fails when the loop next goes idle.
                g_throwOnIdle = true;
                PostMessageW(m, WM_NULL, 0, 0);
            });
            bool thrown = false;
            try {
                kinds[k].run(tool);
            } catch (const std::runtime_error&) {
                thrown = true;
            }
            EXPECT_EQ(thrown, !way.destroyOwner);
            EXPECT_TRUE(IsWindowEnabled(frame)) << "the frame stayed locked";
            if (IsWindow(tool)) {
                EXPECT_TRUE(IsWindowEnabled(tool));
            }
            EXPECT_FALSE(IsWindow(modal));
            EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
            if (IsWindow(tool)) DestroyWindow(tool);
        }
}
