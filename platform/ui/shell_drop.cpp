// Dropped files: the display's drop event becomes WM_DROPFILES with an
// HDROP that DragQueryFile reads and DragFinish frees.
#include "ui/shell_api.h"

#include "ui/messages.h"
#include "ui/window.h"
#include "win/paths.h"

#include <map>
#include <mutex>

namespace {

// The point is stored in the client coordinates of the window that gets the message, so
// DragQueryPoint can hand it out as it is.
struct Drop {
    std::vector<std::u16string> files;
    POINT point{};
};

// Guards both the map and the handle counter.
std::mutex gDropLock;
std::map<HDROP, Drop> gDrops;
// Handles are plain numbers used as map keys and are not dereferenced. The counter only moves
// forward, so a handle already finished finds no entry instead of a newer drop.
uintptr_t gNextDrop = 0x7D000;

} // namespace

extern "C" void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept) {
    if (!IsWindow(hwnd)) return;
    LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE, accept ? (ex | WS_EX_ACCEPTFILES) : (ex & ~WS_EX_ACCEPTFILES));
}

extern "C" UINT WINAPI DragQueryFileW(HDROP h, UINT index, LPWSTR buffer, UINT cch) {
    std::lock_guard<std::mutex> g(gDropLock);
    auto it = gDrops.find(h);
    if (it == gDrops.end()) return 0;
    const auto& files = it->second.files;
    if (index == 0xFFFFFFFF) return (UINT)files.size();
    if (index >= files.size()) return 0;
    const std::u16string& f = files[index];
    if (!buffer) return (UINT)f.size();
    if (cch == 0) return 0;
    // cch is at least 1 here, so cch - 1 can't wrap. A 10-character name with cch 5 copies 4
    // characters, writes the terminator at index 4 and returns 4.
    size_t n = std::min<size_t>(f.size(), cch - 1);
    f.copy(buffer, n);
    buffer[n] = 0;
    return (UINT)n;
}

extern "C" BOOL WINAPI DragQueryPoint(HDROP h, LPPOINT pt) {
    std::lock_guard<std::mutex> g(gDropLock);
    auto it = gDrops.find(h);
    if (it == gDrops.end() || !pt) return FALSE;
    *pt = it->second.point;
    return TRUE; // dropped on the client area
}

extern "C" void WINAPI DragFinish(HDROP h) {
    std::lock_guard<std::mutex> g(gDropLock);
    gDrops.erase(h);
}

namespace qx::ui {

bool InjectDropFiles(HWND hwnd, const std::vector<std::u16string>& paths, POINT screen) {
    HWND target = hwnd;
    // The climb ends at the first window without WS_CHILD, since GetParent on a top-level window
    // can return its owner, which is not an ancestor.
    while (target && !(GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
        if (!(GetWindowLongW(target, GWL_STYLE) & WS_CHILD)) {
            target = nullptr;
            break;
        }
        target = GetParent(target);
    }
    if (!target || !IsWindow(target)) return false;
    Drop d;
    // Names go out in the layer's form ('\' separators), as files are named elsewhere.
    for (const auto& p : paths) d.files.push_back(qx::WinPath(qx::LinuxPath(p.c_str())));
    d.point = screen;
    ScreenToClient(target, &d.point);
    HDROP h;
    {
        // The lock covers only the insertion: DragFinish below takes the same non-recursive mutex.
        std::lock_guard<std::mutex> g(gDropLock);
        h = (HDROP)(gNextDrop += 4);
        gDrops.emplace(h, std::move(d));
    }
    if (PostMessageW(target, WM_DROPFILES, (WPARAM)h, 0)) return true;
    DragFinish(h);
    return false;
}

size_t LiveDropCount() {
    std::lock_guard<std::mutex> g(gDropLock);
    return gDrops.size();
}

} // namespace qx::ui
