// The tray icon: the shell's record of each icon, kept per (window, id).
// No display backend shows it yet; the state is what a desktop would show.
#include "ui/shell_api.h"

#include "ui/messages.h"
#include "ui/window.h"
#include "win/errors.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex gTrayLock;
std::vector<qx::TrayIconState> gIcons;

std::vector<qx::TrayIconState>::iterator FindIcon(HWND hwnd, UINT id) {
    return std::find_if(gIcons.begin(), gIcons.end(),
                        [&](const qx::TrayIconState& s) { return s.hwnd == hwnd && s.id == id; });
}

// A fixed-size text field that may lack its terminator.
std::u16string Field(const WCHAR* s, size_t cap) {
    size_t n = 0;
    while (n < cap && s[n]) ++n;
    return std::u16string(s, n);
}

// Applies the fields that uFlags names, as far as the caller's record size has them.
void Apply(qx::TrayIconState& s, const NOTIFYICONDATAW& d) {
    size_t size = d.cbSize;
    if (d.uFlags & NIF_MESSAGE) s.callbackMessage = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON) s.icon = d.hIcon;
    if (d.uFlags & NIF_TIP) s.tip = Field(d.szTip, size >= NOTIFYICONDATAW_V2_SIZE ? 128 : 64);
    if (size < NOTIFYICONDATAW_V2_SIZE) return;
    if (d.uFlags & NIF_STATE) s.state = (s.state & ~d.dwStateMask) | (d.dwState & d.dwStateMask);
    if (d.uFlags & NIF_INFO) {
        s.info = Field(d.szInfo, 256);
        s.infoTitle = Field(d.szInfoTitle, 64);
        s.infoFlags = d.dwInfoFlags;
        s.timeout = d.uTimeout;
    }
}

} // namespace

extern "C" BOOL WINAPI Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
    if (!data || data->cbSize < NOTIFYICONDATAW_V1_SIZE || data->cbSize > sizeof(NOTIFYICONDATAW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(gTrayLock);
    auto it = FindIcon(data->hWnd, data->uID);
    switch (message) {
    case NIM_ADD: {
        if (it != gIcons.end() || !IsWindow(data->hWnd)) break;
        qx::TrayIconState s;
        s.hwnd = data->hWnd;
        s.id = data->uID;
        Apply(s, *data);
        gIcons.push_back(std::move(s));
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == gIcons.end()) break;
        Apply(*it, *data);
        return TRUE;
    case NIM_DELETE:
        if (it == gIcons.end()) break;
        gIcons.erase(it);
        return TRUE;
    case NIM_SETFOCUS:
        return it != gIcons.end();
    case NIM_SETVERSION:
        if (it == gIcons.end() || data->cbSize < NOTIFYICONDATAW_V2_SIZE) break;
        if (data->uVersion > NOTIFYICON_VERSION_4) break;
        it->version = data->uVersion;
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return FALSE;
}

namespace qx {

bool GetTrayIcon(HWND hwnd, UINT id, TrayIconState* out) {
    std::lock_guard<std::mutex> g(gTrayLock);
    auto it = FindIcon(hwnd, id);
    if (it == gIcons.end()) return false;
    if (out) *out = *it;
    return true;
}

std::vector<TrayIconState> TrayIcons() {
    std::lock_guard<std::mutex> g(gTrayLock);
    return gIcons;
}

bool InjectTrayMouse(HWND hwnd, UINT id, UINT mouseMessage) {
    UINT cb;
    UINT version;
    {
        std::lock_guard<std::mutex> g(gTrayLock);
        auto it = FindIcon(hwnd, id);
        if (it == gIcons.end() || !it->callbackMessage) return false;
        cb = it->callbackMessage;
        version = it->version;
    }
    // Version 4 puts the event in the low word of lParam and the icon id in
    // its high word; the older versions pass the id as wParam.
    if (version >= NOTIFYICON_VERSION_4) return PostMessageW(hwnd, cb, 0, MAKELPARAM(mouseMessage, id));
    return PostMessageW(hwnd, cb, (WPARAM)id, (LPARAM)mouseMessage);
}

} // namespace qx
