// The demo: a frame window with a menu, an accelerator and a form made from
// a dialog template, a modal settings dialog and an about box. On a desktop
// it opens through SDL2; "QxDemo --self-test <folder>" runs it headless,
// driven by the test kit, and writes its windows as PNG files there.
#include "demo_controls.h"
#include "resource.h"

#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// g_form is set first, from WM_CREATE while CreateWindowExW is still running, and g_frame when
// that call returns. WM_DESTROY clears both, so a null here means the window is gone or was not
// made.
HWND g_frame = nullptr, g_form = nullptr;
HACCEL g_accel = nullptr;
// The settings live for one run. SettingsProc shows them when it opens and stores them on OK.
bool g_fast = true, g_log = false;

// Text longer than 255 characters is cut, since the last place in the buffer holds the terminating
// zero.
std::u16string ItemText(HWND dlg, int id) {
    WCHAR buf[256];
    GetDlgItemTextW(dlg, id, buf, 256);
    return buf;
}

INT_PTR CALLBACK FormProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_GREET) {
        std::u16string name = ItemText(dlg, IDC_NAME);
        // "Marie" gives "Hello, Marie!"; an empty edit gets a line of its own instead of "Hello,
        // !".
        std::u16string line = name.empty() ? u"Nobody to greet." : u"Hello, " + name + u"!";
        SetDlgItemTextW(dlg, IDC_STATUS, line.c_str());
        return TRUE;
    }
    return FALSE;
}

// The buttons hold the choices while the dialog is open, and the globals change on OK alone.
// Cancel therefore has nothing to undo.
INT_PTR CALLBACK SettingsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        // Checks one button and clears the others from IDC_FAST to IDC_SLOW, so these ids must
        // stay next to each other with no unrelated button between them.
        CheckRadioButton(dlg, IDC_FAST, IDC_SLOW, g_fast ? IDC_FAST : IDC_SLOW);
        CheckDlgButton(dlg, IDC_LOG, g_log ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            g_fast = IsDlgButtonChecked(dlg, IDC_FAST) == BST_CHECKED;
            g_log = IsDlgButtonChecked(dlg, IDC_LOG) == BST_CHECKED;
        }
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        g_form = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_FORM), h, FormProc, 0);
        // -1 makes CreateWindowExW give up the frame and return null, which CreateFrame reports as
        // false.
        return g_form ? 0 : -1;
    case WM_SIZE:
        // The low word of lp is the new client width, the high word its height, so the form keeps
        // filling the frame.
        if (g_form) MoveWindow(g_form, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        // The frame has nothing to type into; it passes the focus on so that keys reach the form.
        if (g_form) SetFocus(g_form);
        return 0;
    case WM_COMMAND:
        // The low word is the command id for a menu choice and for an accelerator alike, so Ctrl+S
        // and the Settings item share one case.
        switch (LOWORD(wp)) {
        case ID_SETTINGS:
            // Does not return until SettingsProc calls EndDialog. The result is not needed, as OK
            // has stored the choices by then.
            DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SETTINGS), h, SettingsProc, 0);
            return 0;
        case ID_ABOUT: {
            WCHAR text[256], caption[64];
            // The command id is also the id of the about text in the string table.
            LoadStringW(nullptr, ID_ABOUT, text, 256);
            LoadStringW(nullptr, IDR_MAINFRAME, caption, 64);
            MessageBoxW(h, text, caption, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        case ID_EXIT:
            DestroyWindow(h);
            return 0;
        default:
            break;
        }
        break;
    case WM_DESTROY:
        // Cleared before the quit message is posted, so RunLoop stops offering messages to windows
        // that are going away.
        g_frame = g_form = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// The control classes come first because the form is built inside CreateWindowExW, and its
// template needs them. Call this once: registering the same window class again fails, and the
// result would be false.
bool CreateFrame() {
    RegisterDemoControls();
    HINSTANCE self = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = self;
    wc.hIcon = LoadIconW(self, MAKEINTRESOURCEW(IDR_MAINFRAME));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, which keeps 0 free for "no
    // brush".
    wc.hbrBackground = (HBRUSH)(COLOR_3DFACE + 1);
    wc.lpszClassName = u"QxDemoFrame";
    if (!RegisterClassExW(&wc)) return false;
    WCHAR title[64];
    LoadStringW(self, IDR_MAINFRAME, title, 64);
    g_frame = CreateWindowExW(0, u"QxDemoFrame", title, WS_OVERLAPPEDWINDOW, 120, 100, 480, 220, nullptr,
                              LoadMenuW(self, MAKEINTRESOURCEW(IDR_MAINFRAME)), self, nullptr);
    g_accel = LoadAcceleratorsW(self, MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (!g_frame) return false;
    ShowWindow(g_frame, SW_SHOW);
    UpdateWindow(g_frame);
    return true;
}

// The first taker gets each message: accelerators, then the form's dialog keys (Tab, Enter for the
// default button), then normal dispatch. Accelerators lead so that Ctrl+S works while the focus is
// in the edit.
int RunLoop() {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (g_frame && TranslateAcceleratorW(g_frame, g_accel, &m)) continue;
        if (g_form && IsDialogMessageW(g_form, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // The value given to PostQuitMessage, which is 0 in FrameProc.
    return (int)m.wParam;
}

// ---- the self-test ------------------------------------------------------------------------

int failures = 0;
// Counts a failure and goes on, so one run can report several; SelfTest turns the count into its
// status.
void Check(bool ok, const char* what) {
    if (ok) return;
    ++failures;
    fprintf(stderr, "QxDemo self-test: %s\n", what);
}

// The steps build on each other: the Cancel check expects the choices that the OK before it
// stored. Without the folder or the form it ends at once with 1.
int SelfTest(const std::string& folder) {
    namespace kit = qx::testkit;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        fprintf(stderr, "QxDemo: the folder %s cannot be made: %s\n", folder.c_str(),
                error.message().c_str());
        return 1;
    }
    Check(CreateFrame(), "the frame opens");
    // Offers messages to the accelerator table as RunLoop does, for the time before RunLoop is
    // entered; the Ctrl+S step needs it.
    kit::SetPreTranslate([](MSG& m) { return g_frame && TranslateAcceleratorW(g_frame, g_accel, &m); });
    kit::Pump();
    HWND form = kit::FindDialog(IDD_FORM);
    Check(form == g_form && form, "the form is made from its template");
    if (!form) return 1;

    // Type into the form and press the default button with Enter.
    kit::Click(GetDlgItem(form, IDC_NAME));
    kit::TypeText(u"Marie");
    Check(ItemText(form, IDC_NAME) == u"Marie", "typing reaches the edit");
    kit::PressKey(VK_RETURN);
    Check(ItemText(form, IDC_STATUS) == u"Hello, Marie!", "Enter presses the default button");

    // The settings dialog from the menu: choose Slow, tick the log box, OK.
    kit::OnNextModal([&](HWND dlg) {
        Check(kit::ActiveModal() == dlg && !IsWindowEnabled(g_frame), "the settings dialog is modal");
        kit::PressKey(VK_DOWN); // from Fast to Slow, in their group
    });
    kit::OnNextModal([&](HWND dlg) {
        kit::Click(GetDlgItem(dlg, IDC_LOG));
        kit::RenderToPng(dlg, folder + "/settings.png");
    });
    // Queued ahead, like the two steps above, because the menu command does not come back until
    // the dialog has closed.
    kit::AnswerDialog(IDOK);
    Check(kit::ChooseMenu(g_frame, ID_SETTINGS), "the menu has Settings");
    // They started as true and false, so both must have changed.
    Check(!g_fast && g_log, "the settings dialog stores its choices");

    // The accelerator opens it again; Cancel keeps the settings.
    kit::AnswerDialog(IDCANCEL);
    kit::PressKey('S', kit::kCtrl);
    // Unchanged settings would also be seen if the key did nothing; the used-up answer shows that
    // the dialog did open.
    Check(!g_fast && g_log && kit::PendingAnswers() == 0, "Ctrl+S opens the settings");

    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    kit::ChooseMenu(g_frame, ID_ABOUT);
    Check(seen.seen && seen.caption == u"Quorix demo", "the about box shows");

    Check(kit::RenderToPng(g_frame, folder + "/frame.png"), "the frame renders");
    for (const std::string& p : kit::TakeProblems())
        Check(false, p.c_str());
    // Exit destroys the frame and posts the quit message, so the loop entered next finds its end
    // and returns.
    kit::ChooseMenu(g_frame, ID_EXIT);
    Check(RunLoop() == 0 && !g_frame, "Exit ends the program");
    if (!failures) printf("QxDemo self-test passed\n");
    return failures ? 1 : 0;
}

} // namespace

const char kUsage[] = "usage: QxDemo [--self-test FOLDER]\n"
                      "Shows a small program of the window layer; --self-test drives it, writes its\n"
                      "pictures into FOLDER and ends with status 0 when every check passed.\n";

// Status 0 is success, 1 a failed start or self-test, 2 a wrong command line.
int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "--self-test") == 0) return SelfTest(argv[2]);
    if (argc > 1) {
        // "--self-test" without its folder, "-x" and "x" each get their own message.
        const std::string why = strcmp(argv[1], "--self-test") == 0
                                    ? std::string("--self-test takes one folder")
                                : argv[1][0] == '-' ? std::string("unknown option ") + argv[1]
                                                    : std::string("unexpected argument ") + argv[1];
        fprintf(stderr, "QxDemo: %s\n%s", why.c_str(), kUsage);
        return 2;
    }
    printf("QxDemo on the %s display\n", qx::display::ChooseBackend());
    if (!CreateFrame()) {
        fprintf(stderr, "QxDemo: the frame window could not be created\n");
        return 1;
    }
    return RunLoop();
}
