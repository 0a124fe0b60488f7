// Scripted answers for modal loops: the idle hook that runs them inside the
// loop of the code under test, and the watchdog that closes a modal window
// nobody answers.
#include "testkit/modal_faults.h"
#include "testkit/testkit.h"
#include "testkit/testkit_internal.h"
#include "ui/dialogs.h"
#include "ui/dlg_modal.h"
#include "ui/wm.h"
#include "win/codepage.h"
#include "win/threads.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace qx::testkit {

namespace {

// State of one thread that runs modal loops. Answers are used up front to back. A watchdog of 0
// means that no timer runs; otherwise watchedSerial names the loop it was started for.
struct ThreadKit {
    std::deque<Answer> answers;
    bool hooked = false;
    bool inAnswer = false;
    UINT_PTR watchdog = 0;
    uint64_t watchedSerial = 0;
    uint64_t auditedSerial = 0; // the last modal loop whose window was looked at
};

thread_local ThreadKit tlsKit;

// Guards both the problem list and the modal fault list, which all threads share. Like the lists
// it is allocated once and not deleted, so it stays usable while static objects are being
// destroyed.
std::mutex& ProblemLock() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<std::string>& ProblemList() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

// One value for the whole process, in milliseconds. It is read when a watchdog starts, so a change
// does not affect a timer already running.
DWORD& UnansweredTimeout() {
    static DWORD ms = 3000;
    return ms;
}

// Gives text for reports, such as: message box "Save": Replace the file? An empty caption is left
// out, and only message boxes add their text.
std::string Describe(const qx::ui::ModalLoop& loop) {
    const char* kind = loop.kind == qx::ui::ModalKind::PopupMenu    ? "popup menu"
                       : loop.kind == qx::ui::ModalKind::MessageBox ? "message box"
                                                                    : "dialog";
    std::string s = kind;
    std::u16string caption = Text(loop.hwnd);
    if (!caption.empty()) s += " \"" + qx::ToUtf8(caption) + "\"";
    if (loop.kind == qx::ui::ModalKind::MessageBox) {
        std::u16string text = Text(GetDlgItem(loop.hwnd, qx::ui::kMessageBoxTextId));
        s += ": " + qx::ToUtf8(text);
    }
    return s;
}

std::vector<std::string>& ModalFaultList() {
    static auto* v = new std::vector<std::string>;
    return *v;
}

std::string Titled(HWND w) {
    return "\"" + qx::ToUtf8(Text(w)) + "\"";
}

// Whether window is owner or owned by it, up the owner chain.
bool OwnedBy(HWND window, HWND owner) {
    // The walk starts at window itself, so a window counts as owned by itself. The limit of 64
    // steps ends it even if the chain changes underway.
    int steps = 0;
    for (HWND w = window; w && steps < 64; w = GetWindow(w, GW_OWNER), ++steps)
        if (w == owner) return true;
    return false;
}

// A modal dialog or box, once it runs: it has an owner wherever the thread
// shows another window, and its owner and that window's owners take no
// input while it is up.
void AuditModal(const qx::ui::ModalLoop& loop) {
    if (loop.kind == qx::ui::ModalKind::PopupMenu || !IsWindowVisible(loop.hwnd)) return;
    std::vector<std::string> faults;
    const std::string what = Describe(loop);
    HWND owner = GetWindow(loop.hwnd, GW_OWNER);
    if (!owner) {
        struct Scan {
            HWND modal;
            HWND other = nullptr;
        } scan{loop.hwnd};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM lp) -> BOOL {
                auto* sc = (Scan*)lp;
                // Windows that belong to the modal one may take input, and disabled ones are no
                // fault. The first other window found ends the enumeration.
                if (IsWindowVisible(w) && !OwnedBy(w, sc->modal) && IsWindowEnabled(w)) sc->other = w;
                return sc->other == nullptr;
            },
            (LPARAM)&scan);
        if (scan.other) faults.push_back(what + " has no owner while " + Titled(scan.other) + " takes input");
    }
    // The whole owner chain is checked, not just the direct owner, but only windows of this thread
    // are held to the rule.
    int steps = 0;
    for (HWND o = owner; o && steps < 64; o = GetWindow(o, GW_OWNER), ++steps)
        if (GetWindowThreadProcessId(o, nullptr) == GetCurrentThreadId() && IsWindowEnabled(o))
            faults.push_back(what + ": its owner " + Titled(o) + " takes input while it is up");
    // A modal window that stood in front of its owner before it came, on
    // any thread, is now beside it: a click on that one puts it behind.
    for (const qx::ui::ModalLoop& earlier : qx::ui::ProcessModalLoops())
        if (owner && earlier.serial < loop.serial && earlier.hwnd != owner && IsWindowVisible(earlier.hwnd) &&
            OwnedBy(earlier.hwnd, owner))
            faults.push_back(what + " is owned by " + Titled(owner) + " beside " + Titled(earlier.hwnd) +
                             ", which stands in front of it");
    if (faults.empty()) return;
    // The lock is taken only after the windows have been queried and the texts built, so it is not
    // held during calls into window code.
    std::lock_guard<std::mutex> g(ProblemLock());
    for (auto& f : faults) {
        fprintf(stderr, "testkit: %s\n", f.c_str());
        ModalFaultList().push_back(std::move(f));
    }
}

void CALLBACK Watchdog(HWND, UINT, UINT_PTR id, DWORD) {
    ThreadKit& k = tlsKit;
    // SetTimer timers repeat, so this one is stopped at its first tick. The ID check then drops a
    // late tick of a timer that has since been replaced.
    KillTimer(nullptr, id);
    if (id != k.watchdog) return;
    k.watchdog = 0;
    auto loops = qx::ui::ThreadModalLoops();
    // Closes a window only if the loop the timer was started for is still the innermost one and no
    // answer has been queued meanwhile.
    if (loops.empty() || loops.back().serial != k.watchedSerial || !k.answers.empty()) return;
    AddProblem("unanswered " + Describe(loops.back()) + " closed by the test kit");
    qx::ui::CancelInnermostModal();
}

void OnIdle(void*) {
    ThreadKit& k = tlsKit;
    // An answer may pump messages and so get back here. Returning at once keeps the next answer
    // from being used inside the running one.
    if (k.inAnswer) return;
    auto loops = qx::ui::ThreadModalLoops();
    if (loops.empty()) return;
    const qx::ui::ModalLoop& loop = loops.back();
    // Serials grow with newer loops, so each loop is looked at once: after box 7 over dialog 6 has
    // closed, 6 is not audited again. The serial is stored first so that idle calls during the
    // audit do not repeat it.
    if (loop.serial > k.auditedSerial) {
        k.auditedSerial = loop.serial;
        AuditModal(loop);
    }
    if (k.answers.empty()) {
        // Repeated idle calls in the same loop leave the timer alone, so the timeout counts from
        // the first one; a different innermost loop gets a fresh timer.
        if (!k.watchdog || k.watchedSerial != loop.serial) {
            if (k.watchdog) KillTimer(nullptr, k.watchdog);
            k.watchedSerial = loop.serial;
            k.watchdog = SetTimer(nullptr, 0, UnansweredTimeout(), Watchdog);
        }
        return;
    }
    if (k.watchdog) {
        KillTimer(nullptr, k.watchdog);
        k.watchdog = 0;
    }
    // Taken out of the queue before it runs, so the answer can queue further ones. One idle call
    // runs one answer.
    Answer a = std::move(k.answers.front());
    k.answers.pop_front();
    k.inAnswer = true;
    a(loop.hwnd);
    k.inAnswer = false;
}

// The hook and its flag belong to the thread, so answers have to be queued on the thread that will
// run the modal loop.
void Hook() {
    ThreadKit& k = tlsKit;
    if (k.hooked) return;
    k.hooked = true;
    qx::ui::SetThreadIdleHook(OnIdle, nullptr);
}

} // namespace

bool InAnswer() {
    return tlsKit.inAnswer;
}

void AddProblem(const std::string& text) {
    fprintf(stderr, "testkit: %s\n", text.c_str());
    std::lock_guard<std::mutex> g(ProblemLock());
    ProblemList().push_back(text);
}

void OnNextModal(Answer answer) {
    Hook();
    tlsKit.answers.push_back(std::move(answer));
}

// seen is kept as a pointer until the box opens, so it has to outlive that moment; null means that
// the caller wants no details. A wrong kind of window or a missing button is reported and the loop
// cancelled, so the code under test goes on instead of waiting.
void AnswerMessageBox(int buttonId, MessageBoxSeen* seen) {
    OnNextModal([buttonId, seen](HWND box) {
        UINT style = 0;
        if (!qx::ui::MessageBoxStyleOf(box, &style)) {
            auto loops = qx::ui::ThreadModalLoops();
            AddProblem("a message box was expected, a " + Describe(loops.back()) + " opened");
            qx::ui::CancelInnermostModal();
            return;
        }
        // Read before the click, since the click may close the box and take its texts with it.
        if (seen) {
            seen->seen = true;
            seen->caption = Text(box);
            seen->text = Text(GetDlgItem(box, qx::ui::kMessageBoxTextId));
            seen->style = style;
        }
        HWND button = GetDlgItem(box, buttonId);
        if (!button || !Click(button)) {
            AddProblem("message box has no button " + std::to_string(buttonId));
            qx::ui::CancelInnermostModal();
        }
    });
}

void AnswerDialog(int controlId) {
    OnNextModal([controlId](HWND dlg) {
        HWND c = GetDlgItem(dlg, controlId);
        if (!c || !Click(c)) {
            AddProblem("dialog \"" + qx::ToUtf8(Text(dlg)) + "\" has no control " +
                       std::to_string(controlId) + " to click");
            qx::ui::CancelInnermostModal();
        }
    });
}

void AnswerPopupMenu(UINT commandId) {
    OnNextModal([commandId](HWND) {
        // Command 0 stands for dismissing the menu, done with Escape as a user would.
        if (commandId == 0) {
            PressKey(VK_ESCAPE);
            return;
        }
        if (!ChoosePopupItem(commandId)) {
            AddProblem("popup menu has no enabled command " + std::to_string(commandId));
            qx::ui::CancelInnermostModal();
        }
    });
}

size_t PendingAnswers() {
    return tlsKit.answers.size();
}

std::vector<std::string> TakeProblems() {
    std::lock_guard<std::mutex> g(ProblemLock());
    std::vector<std::string> out;
    out.swap(ProblemList());
    return out;
}

// Kept apart from TakeProblems: faults of the modal windows themselves do not appear among the
// problems, and a caller has to fetch both lists.
std::vector<std::string> TakeModalFaults() {
    std::lock_guard<std::mutex> g(ProblemLock());
    std::vector<std::string> out;
    out.swap(ModalFaultList());
    return out;
}

// Drops the answers of the calling thread only, but the problems of all threads. Modal faults and
// the timeout stay as they are.
void Reset() {
    Hook();
    tlsKit.answers.clear();
    TakeProblems();
}

void SetUnansweredTimeout(DWORD ms) {
    Hook();
    // 0 is stored as 1, so the timeout cannot be switched off this way.
    UnansweredTimeout() = ms ? ms : 1;
}

} // namespace qx::testkit
