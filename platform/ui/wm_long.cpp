// Window data: the GWL/GWLP longs, extra window bytes, properties, text.
#include "ui/wm_internal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qx::ui {

namespace {

bool ExtraOk(const Wnd* w, int index, size_t size) {
    return index >= 0 && (size_t)index + size <= w->extra.size();
}

std::u16string PropKey(LPCWSTR name) {
    if (IsAtomArg(name)) {
        std::string n = "#" + std::to_string((unsigned)(ULONG_PTR)name);
        return std::u16string(n.begin(), n.end());
    }
    return FoldName(name);
}

LONG_PTR GetLong(HWND hWnd, int nIndex, size_t size) {
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        return (LONG_PTR)w->proc;
    case GWLP_HINSTANCE:
        return (LONG_PTR)w->hInstance;
    case GWLP_HWNDPARENT:
        return (LONG_PTR)(IsTopLevel(w) ? w->owner : w->parent->handle);
    case GWLP_ID:
        return (LONG_PTR)w->id;
    case GWL_STYLE:
        return (LONG)w->style;
    case GWL_EXSTYLE:
        return (LONG)w->exStyle;
    case GWLP_USERDATA:
        return w->userData;
    default:
        if (!ExtraOk(w, nIndex, size)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        if (size == sizeof(LONG)) {
            LONG v;
            std::memcpy(&v, w->extra.data() + nIndex, sizeof(v));
            return v;
        }
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + nIndex, sizeof(v));
        return v;
    }
}

LONG_PTR SetStyle(HWND hWnd, int nIndex, LONG_PTR value) {
    STYLESTRUCT ss{};
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        ss.styleOld = nIndex == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = (DWORD)value;
    SendMessageW(hWnd, WM_STYLECHANGING, (WPARAM)(INT_PTR)nIndex, (LPARAM)&ss);
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return 0;
        if (nIndex == GWL_STYLE) {
            ss.styleOld = w->style;
            w->style = ss.styleNew;
        } else {
            ss.styleOld = w->exStyle;
            w->exStyle = ss.styleNew;
        }
    }
    SendMessageW(hWnd, WM_STYLECHANGED, (WPARAM)(INT_PTR)nIndex, (LPARAM)&ss);
    return (LONG)ss.styleOld;
}

LONG_PTR SetLong(HWND hWnd, int nIndex, LONG_PTR value, size_t size) {
    if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) return SetStyle(hWnd, nIndex, value);
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        old = (LONG_PTR)w->proc;
        w->proc = (WNDPROC)value;
        return old;
    case GWLP_HINSTANCE:
        old = (LONG_PTR)w->hInstance;
        w->hInstance = (HINSTANCE)value;
        return old;
    case GWLP_HWNDPARENT:
        if (!IsTopLevel(w)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = (LONG_PTR)w->owner;
        if (value && !FindOrFail((HWND)value)) return 0;
        w->owner = (HWND)value;
        return old;
    case GWLP_ID:
        old = (LONG_PTR)w->id;
        w->id = (UINT_PTR)value;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    default:
        if (!ExtraOk(w, nIndex, size)) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        if (size == sizeof(LONG)) {
            LONG o, v = (LONG)value;
            std::memcpy(&o, w->extra.data() + nIndex, sizeof(o));
            std::memcpy(w->extra.data() + nIndex, &v, sizeof(v));
            return o;
        }
        std::memcpy(&old, w->extra.data() + nIndex, sizeof(old));
        std::memcpy(w->extra.data() + nIndex, &value, sizeof(value));
        return old;
    }
}

} // namespace

} // namespace qx::ui

extern "C" {

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
    using namespace qx::ui;
    return (LONG)GetLong(hWnd, nIndex, sizeof(LONG));
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    using namespace qx::ui;
    return (LONG)SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG));
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
    using namespace qx::ui;
    return GetLong(hWnd, nIndex, sizeof(LONG_PTR));
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    using namespace qx::ui;
    return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
    using namespace qx::ui;
    if (!lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    std::u16string key = PropKey(lpString);
    for (auto& p : w->props)
        if (p.first == key) {
            p.second = hData;
            return TRUE;
        }
    w->props.emplace_back(std::move(key), hData);
    return TRUE;
}

HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
    using namespace qx::ui;
    if (!lpString) return nullptr;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    if (!w) return nullptr;
    std::u16string key = PropKey(lpString);
    for (auto& p : w->props)
        if (p.first == key) return p.second;
    return nullptr;
}

HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
    using namespace qx::ui;
    if (!lpString) return nullptr;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    if (!w) return nullptr;
    std::u16string key = PropKey(lpString);
    auto it = std::find_if(w->props.begin(), w->props.end(), [&](auto& p) { return p.first == key; });
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0) return 0;
    lpString[0] = 0;
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return (int)SendMessageW(hWnd, WM_GETTEXT, (WPARAM)nMaxCount, (LPARAM)lpString);
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return (int)SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0);
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageW(hWnd, WM_SETTEXT, 0, (LPARAM)lpString) ? TRUE : FALSE;
}

} // extern "C"
