// The windows a modal window locks: it always has an owner (the active
// window when it is given none), its owner and that window's owners stay
// disabled until the last modal window over them ends (two tool windows of
// one frame each with a dialog), and every way out of a modal loop (an
// exception, a destroyed owner) enables them again.
#include "dlg_test_support.h"

#include "ui/commdlg.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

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

// A dialog that opens another one over itself as it comes up.
INT_PTR CALLBACK NestingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) PostMessageW(h, WM_APP, 0, 0);
    if (m == WM_APP) {
        DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kLockDialogId), h, LockProc, 0);
        return TRUE;
    }
    return LockProc(h, m, w, l);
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

// The frame opens a box naming itself when a message it posted itself
// comes (a recording's failure, a file handed over by a second start).
constexpr UINT kPostedBox = WM_APP + 3;
std::atomic<int> g_boxResult{0};
void OpenBoxOver(HWND frame) {
    g_boxResult = MessageBoxW(frame, u"Ce fichier n'est pas un fichier de trace.", u"ZodovMDI", MB_OKCANCEL);
}
LRESULT CALLBACK PostingFrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kPostedBox) {
        OpenBoxOver(h);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// The shown message box opened after the loop with that serial, or null.
HWND BoxAfter(uint64_t serial) {
    HWND box = nullptr;
    for (const qx::ui::ModalLoop& l : qx::ui::ProcessModalLoops())
        if (l.kind != qx::ui::ModalKind::Dialog && l.serial > serial && IsWindowVisible(l.hwnd)) box = l.hwnd;
    return box;
}

// Ends the innermost modal window once the box has given its answer,
// running its loop meanwhile.
void AfterBoxAnswered(HWND modal) {
    kit::OnNextModal([modal](HWND) {
        if (g_boxResult == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            AfterBoxAnswered(modal);
            return;
        }
        qx::ui::CancelInnermostModal();
    });
    PostMessageW(modal, WM_NULL, 0, 0);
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
        // A message box holds every window of the program until its answer.
        EXPECT_EQ(firstEnabledAfterOuter, std::string(inner.name) != "message box");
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

// A box that names the frame while a modal window of any kind stands in
// front of it, posted by the frame to itself or opened by another thread:
// owned by that modal window, which it locks, and answered by Return and
// Escape; nested modal windows give it to the innermost.
TEST_F(OwnerLockTest, ABoxNamingALockedWindowGoesToTheModalWindowInFrontOfIt) {
    using namespace dlg_owner_lock_test;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PostingFrameProc;
    wc.lpszClassName = u"DlgOwnerLockPostingFrame";
    RegisterClassExW(&wc);
    HWND poster = Own(CreateWindowExW(0, wc.lpszClassName, u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                      600, 400, nullptr, nullptr, nullptr, nullptr));
    std::vector<Kind> kinds = ModalKinds();
    // A dialog that opens a dialog of its own: the box goes to the inner one.
    kinds.push_back({"dialog over a dialog", [](HWND owner) {
                         DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kLockDialogId), owner, NestingProc, 0);
                     }});
    const struct {
        UINT vk;
        int answer;
    } keys[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const Kind& kind : kinds)
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string("posted, over a ") + kind.name +
                         (key.vk == VK_RETURN ? ", Return" : ", Escape"));
            HWND front = nullptr, owner = nullptr;
            bool frontEnabled = true;
            g_boxResult = 0;
            // The innermost modal window posts; the box opens in its loop.
            kit::OnNextModal([&](HWND modal) {
                front = modal;
                PostMessageW(poster, kPostedBox, 0, 0);
                kit::OnNextModal([&](HWND box) {
                    owner = GetWindow(box, GW_OWNER);
                    frontEnabled = IsWindowEnabled(front);
                    kit::PressKey(key.vk);
                    const bool nested = GetWindow(front, GW_OWNER) != poster;
                    kit::OnNextModal([](HWND) { qx::ui::CancelInnermostModal(); });
                    if (nested) kit::OnNextModal([](HWND) { qx::ui::CancelInnermostModal(); });
                });
            });
            kind.run(poster);
            EXPECT_EQ(owner, front) << "the box is not owned by the window in front of the frame";
            EXPECT_FALSE(frontEnabled) << "the window behind the box took input";
            EXPECT_EQ(g_boxResult.load(), key.answer);
            EXPECT_TRUE(IsWindowEnabled(poster));
            EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
        }
    // From another thread (a link's reader): owned by the modal window too.
    for (const Kind& kind : ModalKinds()) {
        SCOPED_TRACE(std::string("from a thread, over a ") + kind.name);
        HWND front = nullptr, owner = nullptr;
        g_boxResult = 0;
        std::thread opener;
        kit::OnNextModal([&](HWND modal) {
            front = modal;
            uint64_t serial = qx::ui::ThreadModalLoops().back().serial;
            opener = std::thread(OpenBoxOver, poster);
            HWND box = nullptr;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!(box = BoxAfter(serial)) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_NE(box, nullptr);
            owner = GetWindow(box, GW_OWNER);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // The box's loop tells its owner here when it idles: this loop
            // runs on until the box has gone.
            AfterBoxAnswered(modal);
        });
        kind.run(poster);
        if (opener.joinable()) opener.join();
        EXPECT_EQ(owner, front) << "the box is not owned by the window in front of the frame";
        EXPECT_EQ(g_boxResult.load(), IDOK);
    }
}
