// Small helpers shared by the view controls (toolbar, status bar, tooltip,
// tree view, list view, rich edit): per-window state, notifications, text.
#pragma once

#include "windows.h"
#include "ui/wm.h"

#include <algorithm>

#include <string>

namespace qx::ui::cc {

// The control's C++ state lives behind window extra slot 0: made on
// WM_NCCREATE, deleted on WM_NCDESTROY.
template <class T> T* StateOf(HWND h) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(h, 0));
}

inline void RegisterControlClass(const char16_t* name, WNDPROC proc, UINT style = CS_DBLCLKS,
                                 HCURSOR cursor = nullptr) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterSystemClass(wc);
}

// Sends WM_NOTIFY to the parent with the header filled in.
inline LRESULT Notify(HWND from, UINT code, NMHDR* hdr) {
    hdr->hwndFrom = from;
    hdr->idFrom = (UINT_PTR)GetDlgCtrlID(from);
    hdr->code = code;
    HWND parent = GetParent(from);
    return parent ? SendMessageW(parent, WM_NOTIFY, hdr->idFrom, (LPARAM)hdr) : 0;
}
inline LRESULT NotifySimple(HWND from, UINT code) {
    NMHDR h{};
    return Notify(from, code, &h);
}

inline std::u16string Str(LPCWSTR s) {
    return s ? std::u16string(s) : std::u16string();
}

// Copies text into a caller's buffer of cch characters (NUL included).
inline int CopyOut(const std::u16string& s, LPWSTR out, int cch) {
    if (!out || cch <= 0) return 0;
    int n = std::min((int)s.size(), cch - 1);
    std::copy(s.begin(), s.begin() + n, out);
    out[n] = 0;
    return n;
}

inline HFONT ControlFont(HFONT own) {
    return own ? own : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

} // namespace qx::ui::cc
