// Accelerator tables and TranslateAccelerator.
#include "ui/wm_internal.h"

#include <algorithm>

namespace {

// Keeps accelerator tables as copied ACCEL arrays in one process-wide map and turns keyboard
// messages into WM_COMMAND. Creating and destroying a table change the map under its lock.
// Translation first takes its own copy of the table through Lookup, then compares the message and
// the current modifier keys with the entries in order. Because of that copy the lock is free while
// the command's handler runs, so the handler may itself create or destroy tables.
struct AccelTables {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::vector<ACCEL>> tables;
    uintptr_t next = 0x7B000000;
};

AccelTables& Tables() {
    static auto* t = new AccelTables;
    return *t;
}

bool Lookup(HACCEL h, std::vector<ACCEL>& out) {
    auto& t = Tables();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.tables.find((uintptr_t)h);
    if (it == t.tables.end()) return false;
    out = it->second;
    return true;
}

bool Down(int vk) {
    return GetKeyState(vk) < 0;
}

} // namespace

extern "C" {

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL paccel, int cAccel) {
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& t = Tables();
    std::lock_guard<std::mutex> g(t.lock);
    // Handles come from a counter, not from addresses: 0x7B000000, then 0x7B000004, so a new table
    // does not take over the handle of one just destroyed.
    uintptr_t h = t.next;
    t.next += 4;
    t.tables[h].assign(paccel, paccel + cAccel);
    return (HACCEL)h;
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
    auto& t = Tables();
    std::lock_guard<std::mutex> g(t.lock);
    if (!t.tables.erase((uintptr_t)hAccel)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int WINAPI CopyAcceleratorTableW(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
    std::vector<ACCEL> a;
    if (!Lookup(hAccelSrc, a)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    if (!lpAccelDst) return (int)a.size();
    int n = std::min<int>(std::max(cAccelEntries, 0), (int)a.size());
    std::copy(a.begin(), a.begin() + n, lpAccelDst);
    return n;
}

int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    if (!lpMsg || !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::vector<ACCEL> table;
    if (!Lookup(hAccTable, table)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    UINT m = lpMsg->message;
    bool key = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    bool chr = m == WM_CHAR || m == WM_SYSCHAR;
    if (!key && !chr) return 0;
    bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU) || m == WM_SYSCHAR;
    for (const ACCEL& a : table) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            // All three modifiers must agree exactly: an entry for S with FCONTROL alone does not
            // match Ctrl+Shift+S.
            match = key && a.key == (WORD)lpMsg->wParam && shift == ((a.fVirt & FSHIFT) != 0) &&
                    ctrl == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
        } else {
            // Character entries: the character itself; only Alt is a modifier.
            match = chr && a.key == (WORD)lpMsg->wParam && alt == ((a.fVirt & FALT) != 0);
        }
        if (!match) continue;
        // The 1 in the high word marks the command as an accelerator's. The first match ends the
        // search, and the handler's answer is ignored.
        SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

} // extern "C"
