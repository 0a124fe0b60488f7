// The registry of modal loops per thread, and the per-dialog state table.
#include "ui/backend.h"
#include "ui/dlg_internal.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace qx::ui {

namespace {

// Keeps the running modal loops and the state attached to each dialog window. A ModalLoopScope
// pushes its loop on the calling thread's stack and, unless it is a popup menu's, on a locked list
// for the whole process; its destructor removes both entries. The shared list answers which modal
// window stands in front of another across threads, while the thread's stack decides native
// modality and what a cancel ends. Scopes must end on their own thread in reverse order of
// creation, because the destructor pops the last entry without checking whose it is.
thread_local std::vector<ModalLoop> tlsLoops;
std::atomic<uint64_t> nextSerial{1};

// The modal loops of every thread, for the boxes other threads open.
struct RunningLoops {
    std::mutex lock;
    std::vector<ModalLoop> loops;
};

RunningLoops& Running() {
    // Never deleted, so the mutex and list stay usable for code that still runs while the
    // program's statics are destroyed.
    static auto* r = new RunningLoops;
    return *r;
}

struct StateTable {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<DialogState>> states;
};

StateTable& States() {
    static auto* t = new StateTable;
    return *t;
}

} // namespace

std::vector<ModalLoop> ThreadModalLoops() {
    return tlsLoops;
}

namespace {
// Whether a loop of this thread runs on the top-level window as a modal
// window (a popup menu's loop makes no window modal).
bool RunsModal(HWND hwnd) {
    return std::any_of(tlsLoops.begin(), tlsLoops.end(), [hwnd](const ModalLoop& l) {
        return l.hwnd == hwnd && l.kind != ModalKind::PopupMenu;
    });
}
bool TopLevel(HWND hwnd) {
    return hwnd && GetAncestor(hwnd, GA_ROOT) == hwnd;
}
} // namespace

ModalLoopScope::ModalLoopScope(HWND hwnd, ModalKind kind) {
    // Worked out before the push; afterwards the new loop itself would count as already running on
    // the window.
    const bool first = kind != ModalKind::PopupMenu && TopLevel(hwnd) && !RunsModal(hwnd);
    tlsLoops.push_back(ModalLoop{hwnd, kind, nextSerial.fetch_add(1)});
    if (kind != ModalKind::PopupMenu) {
        auto& r = Running();
        std::lock_guard<std::mutex> g(r.lock);
        r.loops.push_back(tlsLoops.back());
    }
    if (first) CurrentBackend().SetNativeWindowModal(hwnd, true);
}

ModalLoopScope::~ModalLoopScope() {
    const ModalLoop ended = tlsLoops.back();
    tlsLoops.pop_back();
    if (ended.kind != ModalKind::PopupMenu) {
        auto& r = Running();
        std::lock_guard<std::mutex> g(r.lock);
        // Matched by serial, since loops of other threads may have been appended after this one.
        std::erase_if(r.loops, [&](const ModalLoop& l) { return l.serial == ended.serial; });
    }
    // Asked after the pop, so native modality goes only with the last modal loop this thread runs
    // on the window.
    if (ended.kind != ModalKind::PopupMenu && TopLevel(ended.hwnd) && !RunsModal(ended.hwnd))
        CurrentBackend().SetNativeWindowModal(ended.hwnd, false);
}

std::vector<ModalLoop> ProcessModalLoops() {
    auto& r = Running();
    std::lock_guard<std::mutex> g(r.lock);
    return r.loops;
}

HWND ModalWindowInFrontOf(HWND top) {
    if (!top) return nullptr;
    // A copy, so the window calls below run without the list's lock.
    std::vector<ModalLoop> loops = ProcessModalLoops();
    // The innermost first: a box over a dialog over the window.
    std::sort(loops.begin(), loops.end(),
              [](const ModalLoop& a, const ModalLoop& b) { return a.serial > b.serial; });
    for (const ModalLoop& l : loops)
        if (l.hwnd != top && IsWindowVisible(l.hwnd) && IsOwnedBy(l.hwnd, top)) return l.hwnd;
    return top;
}

bool IsOwnedBy(HWND window, HWND owner) {
    if (!window || !owner) return false;
    int steps = 0;
    // The step limit also ends the walk if the chain of owners loops back on itself.
    for (HWND o = GetWindow(window, GW_OWNER); o && steps < 64; o = GetWindow(o, GW_OWNER), ++steps)
        if (o == owner) return true;
    return false;
}

HWND MessageBoxInFrontOf(HWND top) {
    if (!top) return nullptr;
    HWND box = nullptr;
    // Serials start at 1, so the first shown box always beats this.
    uint64_t newest = 0;
    for (const ModalLoop& l : ProcessModalLoops())
        if (l.kind == ModalKind::MessageBox && l.serial > newest && IsWindowVisible(l.hwnd))
            box = l.hwnd, newest = l.serial;
    return box && box != top && !IsOwnedBy(top, box) ? box : nullptr;
}

std::shared_ptr<DialogState> DialogStateOf(HWND hwnd) {
    auto& t = States();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.states.find(hwnd);
    return it == t.states.end() ? nullptr : it->second;
}

void AttachDialogState(HWND hwnd, std::shared_ptr<DialogState> state) {
    auto& t = States();
    std::lock_guard<std::mutex> g(t.lock);
    t.states[hwnd] = std::move(state);
}

void DetachDialogState(HWND hwnd) {
    // Moved out of the table so that the font and menu are destroyed after the lock is released;
    // the mutex is not recursive, and a state lookup made under it would deadlock.
    std::shared_ptr<DialogState> s;
    {
        auto& t = States();
        std::lock_guard<std::mutex> g(t.lock);
        auto it = t.states.find(hwnd);
        if (it == t.states.end()) return;
        s = std::move(it->second);
        t.states.erase(it);
    }
    if (s->font) DeleteObject(s->font);
    if (s->menu) DestroyMenu(s->menu);
    // Others may still hold the state through a shared pointer, so it must not keep handles to
    // destroyed objects.
    s->font = nullptr;
    s->menu = nullptr;
}

int DialogTemplateIdOf(HWND hwnd) {
    auto s = DialogStateOf(hwnd);
    return s ? s->templateId : -1;
}

bool IsTemplateDialog(HWND hwnd) {
    return DialogStateOf(hwnd) != nullptr;
}

bool CancelInnermostModal() {
    if (tlsLoops.empty()) return false;
    ModalLoop loop = tlsLoops.back();
    if (loop.kind == ModalKind::PopupMenu) return EndMenu() != FALSE;
    auto s = DialogStateOf(loop.hwnd);
    if (!s) return false;
    INT_PTR result = IDCANCEL;
    if (s->msgBox) {
        // The mask drops icon and default button bits: 0x34 leaves 4, MB_YESNO. Such a box offers
        // no Cancel, so it ends with its default button's id instead of IDCANCEL.
        UINT set = s->msgBoxStyle & MB_TYPEMASK;
        bool hasCancel = set == MB_OKCANCEL || set == MB_YESNOCANCEL || set == MB_RETRYCANCEL ||
                         set == MB_CANCELTRYCONTINUE;
        if (set == MB_OK)
            result = IDOK;
        else if (!hasCancel)
            result = (INT_PTR)DefaultId(loop.hwnd);
    }
    return EndDialog(loop.hwnd, result) != FALSE;
}

int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = (long long)a * b;
    // Rounding works on 64-bit magnitudes and restores the sign last. For -7 * 6 / 4, half is 2
    // and (42 + 2) / 4 = 11, giving -11. Widening before negating keeps INT_MIN from overflowing.
    long long half = (c < 0 ? -(long long)c : c) / 2;
    bool negative = (p < 0) != (c < 0);
    long long ap = p < 0 ? -p : p, ac = c < 0 ? -(long long)c : c;
    long long q = (ap + half) / ac;
    return (int)(negative ? -q : q);
}

} // namespace qx::ui
