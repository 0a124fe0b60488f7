// The owners a modal window locks, counted per window, and the owner a
// modal window takes when it is given none.
#include "ui/dlg_internal.h"

#include <mutex>
#include <unordered_map>

namespace qx::ui {

namespace {

// Owner windows may be many steps apart; a chain longer than this is taken
// as ending there.
constexpr int kMaxOwnerSteps = 64;

struct LockCounts {
    std::mutex lock;
    std::unordered_map<HWND, int> held; // window -> how many locks hold it
};

LockCounts& Counts() {
    static auto* c = new LockCounts;
    return *c;
}

} // namespace

HWND ModalOwnerOf(HWND parent) {
    if (!parent) return nullptr;
    HWND root = GetAncestor(parent, GA_ROOT);
    return root ? root : parent;
}

HWND ModalOwnerFor(HWND parent) {
    return ModalWindowInFrontOf(ModalOwnerOf(parent ? parent : GetActiveWindow()));
}

OwnerLock::OwnerLock(HWND owner) {
    int steps = 0;
    for (HWND o = owner; o && steps < kMaxOwnerSteps; o = GetWindow(o, GW_OWNER), ++steps)
        if (GetWindowThreadProcessId(o, nullptr) == GetCurrentThreadId()) Add(o);
}

void OwnerLock::Add(HWND window) {
    bool disable = false;
    {
        auto& c = Counts();
        std::lock_guard<std::mutex> g(c.lock);
        auto it = c.held.find(window);
        const bool enabled = IsWindowEnabled(window);
        if (it == c.held.end()) {
            if (!enabled) return; // the program's own doing: left to it
            it = c.held.emplace(window, 0).first;
        }
        ++it->second;
        disable = enabled;
    }
    locked_.push_back(window);
    if (disable) EnableWindow(window, FALSE);
}

void OwnerLock::Release() {
    std::vector<HWND> all;
    all.swap(locked_);
    // The farthest first, so that the nearest owner is enabled last.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        {
            auto& c = Counts();
            std::lock_guard<std::mutex> g(c.lock);
            auto held = c.held.find(*it);
            if (held == c.held.end() || --held->second > 0) continue;
            c.held.erase(held);
        }
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
    }
}

bool IsOwnerLocked(HWND window) {
    auto& c = Counts();
    std::lock_guard<std::mutex> g(c.lock);
    return c.held.count(window) != 0;
}

} // namespace qx::ui
