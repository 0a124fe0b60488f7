// Every dialog of the main program, the configuration editor, the transfer
// and the remote program, run modally over a frame, with a message box that
// comes while it is up: one the frame posts itself (a recording's failure,
// a file a second start handed over), one the framework opens without a
// window (AfxMessageBox), one another thread opens naming the frame (a
// link's or the intake's). Each box is owned by the dialog in front of the
// frame; the boxes of the dialog's own thread lock it and are answered by
// Return and by Escape, the other thread's by its buttons. The controls of
// the programs' own classes are left out: what is walked is the window
// each dialog is.
#include "testkit/testkit.h"
#include "testkit/testkit_layout.h"
#include "ui/dlg_modal.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace boxes_over_dialogs_test {
namespace {

namespace kit = qx::testkit;

const struct {
    const char16_t* library;
    const char* what;
} kPrograms[] = {
    {u"uicheck_main", "main program"},
    {u"hcfg", "configuration editor"},
    {u"HxCtrl", "configuration transfer"},
    {u"uicheck_remote", "remote operation"},
};

enum class Source { Posted, Framework, Thread };
constexpr UINT kPostedBox = WM_APP + 11;
constexpr const char16_t* kText = u"De verbinding met de Zodov is verbroken!";
std::atomic<int> g_boxResult{0};

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kPostedBox) {
        g_boxResult = wp == (WPARAM)Source::Framework ? AfxMessageBox(kText, MB_OKCANCEL)
                                                      : ::MessageBoxW(h, kText, u"Quorix", MB_OKCANCEL);
        return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

// A dialog that ends on OK and Cancel.
INT_PTR CALLBACK DialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) EndDialog(h, LOWORD(wp));
    return m == WM_INITDIALOG;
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
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            AfterBoxAnswered(modal);
            return;
        }
        qx::ui::CancelInnermostModal();
    });
    PostMessageW(modal, WM_NULL, 0, 0);
}

class BoxesOverDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("QX_DLL_PATH", QX_UICHECK_DIR ":" QX_TEST_BIN_DIR, 1); }
    static void TearDownTestSuite() { unsetenv("QX_DLL_PATH"); }
    void TearDown() override { kit::Reset(); }
};

// What went wrong with one dialog and one box; empty when nothing.
std::string RunOne(HWND frame, const qx::DialogTemplate& shown, Source source, UINT key, int answer) {
    std::string fault;
    HWND dialog = nullptr, owner = nullptr;
    bool dialogEnabled = true;
    g_boxResult = 0;
    std::thread opener;
    kit::OnNextModal([&](HWND modal) {
        dialog = modal;
        if (source != Source::Thread) {
            PostMessageW(frame, kPostedBox, (WPARAM)source, 0);
            kit::OnNextModal([&](HWND box) {
                owner = GetWindow(box, GW_OWNER);
                dialogEnabled = IsWindowEnabled(dialog);
                kit::PressKey(key);
                kit::OnNextModal([](HWND) { qx::ui::CancelInnermostModal(); });
            });
            return;
        }
        const uint64_t serial = qx::ui::ThreadModalLoops().back().serial;
        opener = std::thread([frame] { g_boxResult = ::MessageBoxW(frame, kText, u"Quorix", MB_OKCANCEL); });
        HWND box = nullptr;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!(box = BoxAfter(serial)) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!box) {
            qx::ui::CancelInnermostModal();
            return;
        }
        owner = GetWindow(box, GW_OWNER);
        dialogEnabled = IsWindowEnabled(dialog);
        PostMessageW(box, WM_COMMAND, (WPARAM)answer, 0);
        // The box's loop tells its owner here when it idles: this loop runs
        // on until the box has gone.
        AfterBoxAnswered(modal);
    });
    DialogBoxIndirectParamW(nullptr, &shown, frame, DialogProc, 0);
    if (opener.joinable()) opener.join();
    if (!dialog) return "did not run";
    if (owner != dialog) fault += " the box is not owned by the dialog;";
    // A lock holds the windows of the box's own thread.
    if (dialogEnabled && source != Source::Thread) fault += " the dialog took input under the box;";
    if (g_boxResult != answer) fault += " the box gave " + std::to_string(g_boxResult.load());
    if (!IsWindowEnabled(frame)) fault += " the frame stayed locked;";
    return fault;
}

TEST_F(BoxesOverDialogs, EveryBoxComesToTheDialogInFrontOfTheFrame) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = u"BoxesOverDialogsFrame";
    RegisterClassExW(&wc);
    HWND frame = CreateWindowExW(0, wc.lpszClassName, u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                 600, nullptr, nullptr, nullptr, nullptr);

    ASSERT_NE(frame, nullptr);
    SetActiveWindow(frame);
    const struct {
        Source source;
        const char* name;
    } sources[] = {{Source::Posted, "posted"}, {Source::Framework, "framework"}, {Source::Thread, "thread"}};
    int walked = 0;
    for (const auto& program : kPrograms) {
        HMODULE module = LoadLibraryW(program.library);
        ASSERT_NE(module, nullptr) << program.what;
        int dialogs = 0;
        for (const auto& t : kit::ModuleDialogTemplates(module)) {
            if (t.dialog->style & WS_CHILD) continue; // a page or pane: shown inside a window
            ++dialogs;
            // The dialog's window alone: controls of classes the walk does
            // not make, a menu or a window class of the module, are left out.
            qx::DialogTemplate shown = *t.dialog;
            shown.style |= DS_NOFAILCREATE;
            shown.menu = nullptr;
            shown.windowClass = nullptr;
            for (const auto& s : sources) {
                // Return and Escape in turn.
                const bool byReturn = (walked++ % 2) == 0;
                const std::string fault = RunOne(frame, shown, s.source, byReturn ? VK_RETURN : VK_ESCAPE,
                                                 byReturn ? IDOK : IDCANCEL);
                if (!fault.empty())
                    ADD_FAILURE() << program.what << ", dialog " << t.name << ", " << s.name << " box, "
                                  << (byReturn ? "Return" : "Escape") << ":" << fault;
            }
        }
        EXPECT_GT(dialogs, 0) << program.what << " has no dialog";
        FreeLibrary(module);
    }
    for (const std::string& p : kit::TakeProblems())
        ADD_FAILURE() << p;
    DestroyWindow(frame);
}

} // namespace
} // namespace boxes_over_dialogs_test
