// The test kit: drives real windows the way a user would, headless.
//
//   HWND dlg = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_FORM), frame, FormProc, 0);
//   qx::testkit::Click(qx::testkit::FindControl(dlg, IDC_NAME));
//   qx::testkit::TypeText(u"Marie");
//   qx::testkit::PressKey(VK_TAB);
//   EXPECT_EQ(qx::testkit::Text(qx::testkit::FindControl(dlg, IDC_NAME)), u"Marie");
//
// Modal dialogs, message boxes and popup menus run their own loops inside
// the code under test. Answers for them are registered first and run inside
// those loops, one step each time the loop has nothing left to do, in the
// order they were registered, on the innermost modal window:
//
//   qx::testkit::MessageBoxSeen seen;
//   qx::testkit::AnswerMessageBox(IDYES, &seen);
//   EXPECT_EQ(CodeThatAsks(), IDYES);
//   EXPECT_EQ(seen.text, u"Delete the file?");
//
// A modal window that opens when no answer is left is closed as Esc would
// close it after a time-out (SetUnansweredTimeout), and noted in
// TakeProblems(), so that a test never hangs.
//
// Acting calls only queue input. At the top level of a test they also run
// the message loop until the input is handled; inside an answer they leave
// that to the modal loop (and Pump does nothing there).
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h" // CLR_INVALID
#include "ui/messages.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::testkit {

// ---- finding windows -----------------------------------------------------------------

constexpr int kAny = INT_MIN;

// What a window must have; unset fields match anything.
struct Query {
    const char16_t* className = nullptr; // compared without regard to case
    const char16_t* text = nullptr;      // the window text; '&' of a mnemonic is not compared
    int id = kAny;                       // the control id
    int templateId = kAny;               // the dialog template a dialog was made from
    bool visibleOnly = true;
};

// Windows of this thread matching q, depth first in z-order: the top-level
// windows and their descendants, or the descendants of root.
std::vector<HWND> FindAll(const Query& q, HWND root = nullptr);
HWND Find(const Query& q, HWND root = nullptr);
// Shorthands.
HWND FindControl(HWND parent, int id);
HWND FindByText(std::u16string_view text, HWND root = nullptr);
HWND FindByClass(const char16_t* className, HWND root = nullptr);
HWND FindDialog(int templateId);
// The window of the innermost modal loop of this thread (dialog, message
// box or popup menu), or null.
HWND ActiveModal();

// ---- acting as a user ------------------------------------------------------------------

// Modifier keys held for PressKey.
constexpr UINT kShift = 1, kCtrl = 2, kAlt = 4;

// Mouse clicks at the centre of a window or at a point of its client area,
// with modifier keys (kShift, kCtrl, kAlt) held. False when no window would
// take the click there.
bool Click(HWND hwnd, UINT modifiers = 0);
bool ClickAt(HWND hwnd, int x, int y, UINT modifiers = 0);
bool RightClickAt(HWND hwnd, int x, int y, UINT modifiers = 0);
bool DoubleClickAt(HWND hwnd, int x, int y, UINT modifiers = 0);
// A drag with the left button: pressed at `from`, moved in steps to `to`,
// released there (splitter bars, zoom boxes, sizing borders and grips).
// Points are in hwnd's client coordinates and may lie outside its client
// area (on its frame: negative or beyond the client size). False when no
// window takes the press.
bool Drag(HWND hwnd, POINT from, POINT to, UINT modifiers = 0);
// Sizes a window as a user would: drags its sizing border on the WMSZ_
// edge (the middle of a side, or a corner) by (dx, dy). False when the
// window has no sizing border there.
bool DragBorder(HWND window, int edge, int dx, int dy);
// A key press and release with modifiers, to the focus window.
bool PressKey(UINT vk, UINT modifiers = 0);
// Types text: letters, digits, space, Enter ('\n') and Tab as keys, other
// characters as character input.
void TypeText(std::u16string_view text);
// Presses Tab (Shift+Tab with back) from the focus until it is back on the
// control it started on: the controls it stood on, from the start to the
// return, each taken as the one of controls that is or holds the focus
// window (null: none of them). A control that keeps the focus over several
// presses (a grid going from cell to cell) counts once. Stops after
// maxKeys presses.
std::vector<HWND> TabCycle(const std::vector<HWND>& controls, bool back, int maxKeys = 400);
// For an answer of the modal window modal: TabCycle with Tab, then with
// Shift+Tab, each from the first of controls, one key a turn of the loop
// (a modal loop handles the input of an answer once the answer has
// returned); done gets both cycles, in an answer.
void TabCyclesInModal(HWND modal, const std::vector<HWND>& controls, int maxKeys,
                      std::function<void(std::vector<HWND> forward, std::vector<HWND> backward)> done);
// The controls of a dialog a user can give the keys to, in the dialog's
// order: visible and enabled, neither a label nor a group box; the
// controls of a child dialog (WS_EX_CONTROLPARENT) in its place, of other
// controls only the control itself (a combo box, not its edit part).
std::vector<HWND> DialogInputs(HWND dialog);
// Chooses a command of a window's menu bar as a user opening the menus
// would: WM_INITMENU and WM_INITMENUPOPUP along the way, then WM_COMMAND.
// False when the menu has no such item or it is disabled.
bool ChooseMenu(HWND window, UINT commandId);
// Chooses an item of the open popup menu (and its submenus) with the
// keyboard; for use in an answer. False when there is none or it is disabled.
bool ChoosePopupItem(UINT commandId);

// ---- the working directory -------------------------------------------------------------

// Puts back, when it goes, the working directory that was current when it
// was made. File dialogs change it; a test that leaves it in a folder it
// deletes breaks the tests after it in the same process. A fixture member.
class WorkingDirectoryKeeper {
public:
    WorkingDirectoryKeeper() : dir_(std::filesystem::current_path()) {}
    ~WorkingDirectoryKeeper() {
        std::error_code ec;
        std::filesystem::current_path(dir_, ec);
    }
    WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
    WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

private:
    std::filesystem::path dir_;
};

// ---- answering modal loops -------------------------------------------------------------

using Answer = std::function<void(HWND modal)>;

// A step to run in the next idle modal loop, on its window.
void OnNextModal(Answer answer);

struct MessageBoxSeen {
    bool seen = false;
    std::u16string caption;
    std::u16string text;
    UINT style = 0; // MB_* it was made with
};
// Answers the next message box by clicking the button with that id
// (IDOK, IDYES, ...); seen receives what the box showed.
void AnswerMessageBox(int buttonId, MessageBoxSeen* seen = nullptr);
// Answers the next modal dialog by clicking its control with that id.
void AnswerDialog(int controlId);
// Answers the next popup menu by choosing the command (0: closes it with Esc).
void AnswerPopupMenu(UINT commandId);

// Answers registered and not run yet.
size_t PendingAnswers();
// What went wrong since the last call (unanswered modal windows, answers
// that found nothing to act on); clears the record.
std::vector<std::string> TakeProblems();
// Drops pending answers and problems. The watchdog for unanswered modal
// windows watches a thread from its first answer, Reset or
// SetUnansweredTimeout on.
void Reset();
// How long a modal window may wait for an answer before it is closed
// (3 seconds unless set).
void SetUnansweredTimeout(DWORD ms);

// ---- reading --------------------------------------------------------------------------

std::u16string Text(HWND hwnd);
// BM_GETCHECK of a button.
int CheckState(HWND hwnd);
// Renders a window with its children to a PNG file.
bool RenderToPng(HWND hwnd, const std::string& path);
// The colour (0x00BBGGRR) of a pixel of the window's rendering, window
// coordinates; CLR_INVALID outside it.
COLORREF PixelAt(HWND hwnd, int x, int y);
// A rendering kept to be read pixel by pixel: a window's with its children
// (window coordinates, as PixelAt) or a PNG file's. At is CLR_INVALID
// outside it, and everywhere when there was nothing to read.
class PixelImage {
public:
    explicit PixelImage(HWND hwnd);
    explicit PixelImage(const std::string& png);
    bool Loaded() const { return !colours_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
        return colours_[(size_t)y * (size_t)width_ + (size_t)x];
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> colours_;
};
// What the screen shows now, as the windows last painted themselves (no
// painting is done for it): the colour at a point of hwnd's client area
// (CLR_INVALID outside its top-level window), and the image of its
// top-level window as a PNG file.
COLORREF ShownPixelAt(HWND hwnd, int x, int y);
bool ShownToPng(HWND hwnd, const std::string& path);

// ---- running the message loop -----------------------------------------------------------

// Handles everything queued for this thread (paint and due timers too):
// each message goes through the filter set below, then IsDialogMessage for
// the dialog it is for, then TranslateMessage and DispatchMessage.
void Pump();
// What the program's own loop does with a message before dispatching it
// (accelerators, the MFC layer's PreTranslateMessage): true when it handled
// the message. One per thread; null removes it.
void SetPreTranslate(std::function<bool(MSG& msg)> filter);
// Runs the message loop until cond holds or the time-out passes; the
// result is cond's last value.
bool RunUntil(const std::function<bool()>& cond, DWORD timeoutMs = 5000);
// Waits for a state that no message announces (the X server's keyboard
// focus, a window manager's frame), running the loop and looking again
// every 20 ms; the wait is long so that a loaded machine passes too.
bool SoonTrue(const std::function<bool()>& cond, DWORD timeoutMs = 15000);

// ---- cleaning up ----------------------------------------------------------------------------

// Destroys the calling thread's top-level windows (with their children and
// owned windows) and gives how many there were. Test programs run it after
// each test, so that no window outlives the test whose objects it uses.
int DestroyThreadWindows();

// ---- other programs ------------------------------------------------------------------

// Whether a program of that name is in PATH.
bool ProgramInPath(const char* program);
// Runs a program (looked up in PATH) and waits for it: its exit status (-1
// when it could not run or did not exit), and what it printed on standard
// output and error in output.
int RunProgram(const std::vector<std::string>& argv, std::string& output);

// This test program run again, with only the tests gtestFilter names and
// variable=value added to its environment, so that a case runs in a fresh
// process of its own: its wait status, or -1 when it had not ended after
// timeoutMs (it is killed then) or could not be started.
int RunSelfCase(const char* gtestFilter, const char* variable, const std::string& value, int timeoutMs);

// Whether a file whose path contains pathPart is mapped in this process
// (/proc/self/maps): a library that was unloaded is not.
bool IsMappedFile(const char* pathPart);

// ASAN_OPTIONS as this process has it, with LeakSanitizer's check at exit
// turned off: for a child that ends with objects alive on purpose.
std::string AsanOptionsWithoutLeakCheck();

// While it lives, every process this one starts (a death test's child, say)
// skips LeakSanitizer's check at its exit; this process keeps its own, read
// at its start. Without the sanitizers the option is ignored.
class ChildrenSkipLeakCheck {
public:
    ChildrenSkipLeakCheck();
    ~ChildrenSkipLeakCheck();
    ChildrenSkipLeakCheck(const ChildrenSkipLeakCheck&) = delete;
    ChildrenSkipLeakCheck& operator=(const ChildrenSkipLeakCheck&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};

// The test program run again on a virtual X server (xvfb-run, QX_DISPLAY=sdl)
// with only the disabled tests gtestFilter names. started is false when no X
// server could be started (output says why); passed when the child ran one
// test and it passed.
struct XvfbChildRun {
    bool started = false;
    bool passed = false;
    int status = -1;
    std::string output;
};
// A child still running after timeoutSeconds (0: no limit) is ended and
// counts as failed. With withWindowManager the child runs on a desktop that
// openbox manages (QX_TEST_WINDOW_MANAGER=openbox tells it so).
XvfbChildRun RunSelfUnderXvfb(const char* gtestFilter, int timeoutSeconds = 0, bool withWindowManager = false);

} // namespace qx::testkit

#pragma GCC visibility pop

// Moves on trees and check lists.
#include "testkit/testkit_controls.h"
