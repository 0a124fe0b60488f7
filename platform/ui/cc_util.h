// Small helpers shared by the view controls (toolbar, status bar, tooltip,
// tree view, list view, rich edit): per-window state, notifications, text,
// painting and scrolling; PaintWith serves the control classes too.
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

// WM_SETFOCUS and WM_KILLFOCUS of a view: redrawn, and the parent told
// (NM_SETFOCUS, NM_KILLFOCUS); the answer, 0.
inline LRESULT FocusChanged(HWND h, UINT msg) {
    InvalidateRect(h, nullptr, TRUE);
    NotifySimple(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// The first line a WM_VSCROLL request (wp) asks for, from the first line
// shown now, a page of lines and a line past the end; false for a request
// that moves nothing.
inline bool VScrollTarget(WPARAM wp, int top, int page, int bottom, int& target) {
    switch (LOWORD(wp)) {
    case SB_LINEUP:
        target = top - 1;
        return true;
    case SB_LINEDOWN:
        target = top + 1;
        return true;
    case SB_PAGEUP:
        target = top - page;
        return true;
    case SB_PAGEDOWN:
        target = top + page;
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = HIWORD(wp);
        return true;
    case SB_TOP:
        target = 0;
        return true;
    case SB_BOTTOM:
        target = bottom;
        return true;
    }
    return false;
}

// The left edge a WM_HSCROLL request (wp) asks for, from the left edge
// shown now, the step of an arrow, a page and the rightmost left edge; false
// for a request that moves nothing.
inline bool HScrollTarget(WPARAM wp, int left, int step, int page, int rightmost, int& target) {
    switch (LOWORD(wp)) {
    case SB_LINELEFT:
        target = left - step;
        return true;
    case SB_LINERIGHT:
        target = left + step;
        return true;
    case SB_PAGELEFT:
        target = left - page;
        return true;
    case SB_PAGERIGHT:
        target = left + page;
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = HIWORD(wp);
        return true;
    case SB_LEFT:
        target = 0;
        return true;
    case SB_RIGHT:
        target = rightmost;
        return true;
    }
    return false;
}

} // namespace qx::ui::cc

namespace qx::ui {

// A window's WM_PAINT: draw(dc) between BeginPaint and EndPaint; the
// answer, 0.
template <class Draw> LRESULT PaintWith(HWND h, Draw draw) {
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(h, &ps)) {
        draw(dc);
        EndPaint(h, &ps);
    }
    return 0;
}

} // namespace qx::ui
