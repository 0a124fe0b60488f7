// Window classes: registration, lookup, class data.
#include "ui/wm_internal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace qx::ui {

namespace {

// Keeps the registered window classes, finds them by name or atom, and reads or changes class data
// through a window's handle. Both public registration calls end in RegisterLocked, which checks
// the request and adds the class to two containers: G().classes, searched by atom, and an index by
// folded name. CreateWindowExW gets its class from FindClass, and the class's count of windows
// decides whether UnregisterClassW may remove it. UserMutex is not recursive: FindClass and
// RegisterLocked need it held, while the exported functions take it themselves and must be called
// without it.
bool SameName(const WndClass& c, const std::u16string& folded, ATOM atom) {
    return atom ? c.atom == atom : c.folded == folded;
}

// The classes by folded name, each list in the order of G().classes: a
// window made by name finds its class without comparing every name.
// UserMutex held.
using ClassList = std::vector<std::shared_ptr<WndClass>>;
// RegisterLocked and UnregisterClassW change this map together with G().classes; a class in just
// one of them would be found by atom but not by name, or the reverse.
std::unordered_map<std::u16string, ClassList>& ClassesByName() {
    static auto* byName = new std::unordered_map<std::u16string, ClassList>; // lives as G() does
    return *byName;
}

// The checks come before anything is stored, so a refused request returns 0 with the last error
// set and leaves neither a class nor a new atom behind.
ATOM RegisterLocked(const WNDCLASSEXW& wc, bool system) {
    // An atom is refused because a class needs text to fold and store. Negative sizes must stop
    // here, since they are cast to size_t later, here and in CreateWindowExW. 40000 bytes still
    // pass, 40001 do not.
    if (!wc.lpszClassName || IsAtomArg(wc.lpszClassName) || !wc.lpszClassName[0] || wc.cbClsExtra < 0 ||
        wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& g = G();
    std::u16string folded = FoldName(wc.lpszClassName);
    for (auto& c : g.classes) {
        if (c->folded != folded) continue;
        // A system class clashes with system classes alone. An application class clashes within
        // its own module, or when both are CS_GLOBALCLASS: two modules may each register a private
        // "Pane", but a second global "Pane" fails. Reusing a system class's name is allowed.
        bool clash = system ? c->system
                            : (!c->system && (c->hInstance == wc.hInstance ||
                                              ((wc.style & CS_GLOBALCLASS) && (c->style & CS_GLOBALCLASS))));
        if (clash) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto cls = std::make_shared<WndClass>();
    cls->name = wc.lpszClassName;
    cls->folded = folded;
    cls->atom = NameAtom(wc.lpszClassName, true);
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->cbClsExtra = wc.cbClsExtra;
    cls->cbWndExtra = wc.cbWndExtra;
    cls->hInstance = wc.hInstance;
    cls->hIcon = wc.hIcon;
    cls->hIconSm = wc.hIconSm;
    cls->hCursor = wc.hCursor;
    cls->hbrBackground = wc.hbrBackground;
    if (wc.lpszMenuName) {
        // IS_INTRESOURCE tells an integer id from a pointer to text. Just one of menuId and
        // menuName is set, and MenuNameOf turns it back into the form that was passed; an empty
        // text comes back as null.
        if (IS_INTRESOURCE(wc.lpszMenuName))
            cls->menuId = (ULONG_PTR)wc.lpszMenuName;
        else
            cls->menuName = wc.lpszMenuName;
    }
    cls->system = system;
    cls->extra.assign((size_t)wc.cbClsExtra, 0);
    g.classes.push_back(cls);
    ClassesByName()[folded].push_back(cls);
    return cls->atom;
}

WNDCLASSEXW FromPlain(const WNDCLASSW* w) {
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    ex.style = w->style;
    ex.lpfnWndProc = w->lpfnWndProc;
    ex.cbClsExtra = w->cbClsExtra;
    ex.cbWndExtra = w->cbWndExtra;
    ex.hInstance = w->hInstance;
    ex.hIcon = w->hIcon;
    ex.hCursor = w->hCursor;
    ex.hbrBackground = w->hbrBackground;
    ex.lpszMenuName = w->lpszMenuName;
    ex.lpszClassName = w->lpszClassName;
    return ex;
}

LPCWSTR MenuNameOf(const WndClass& c) {
    if (c.menuId) return MAKEINTRESOURCEW(c.menuId);
    return c.menuName.empty() ? nullptr : c.menuName.c_str();
}

// The whole value must fit, not just its first byte: with 12 extra bytes an 8-byte value may start
// at 4 but not at 5. The sign is tested first, because a negative index cast to size_t could wrap
// round in the sum.
bool ExtraIndexOk(int index, size_t size, size_t have) {
    return index >= 0 && (size_t)index + size <= have;
}

} // namespace

// Ranks the matches: a non-system class of the asking module at once, then the first system or
// CS_GLOBALCLASS class, then the first private class of another module. Within a rank the earliest
// registration wins. Returns null without setting an error, which is left to the caller.
std::shared_ptr<WndClass> FindClass(const WCHAR* name, HINSTANCE hInstance) {
    if (!name) return nullptr;
    auto& g = G();
    ATOM atom = IsAtomArg(name) ? (ATOM)(ULONG_PTR)name : 0;
    std::u16string folded = atom ? std::u16string() : FoldName(name);
    const ClassList* named = nullptr;
    if (!atom) {
        auto it = ClassesByName().find(folded);
        if (it == ClassesByName().end()) return nullptr;
        named = &it->second;
    }
    std::shared_ptr<WndClass> global, any;
    for (auto& c : named ? *named : g.classes) {
        if (!SameName(*c, folded, atom)) continue;
        // A system class with the same module handle does not end the search, so an application
        // class registered later under that name still wins.
        if (!c->system && c->hInstance == hInstance) return c;
        if (c->system || (c->style & CS_GLOBALCLASS)) {
            if (!global) global = c;
        } else if (!any) {
            any = c;
        }
    }
    // A module's class found from another module: the layer's modules share
    // one process and the suite passes whichever instance handle it holds.
    return global ? global : any;
}

ATOM RegisterSystemClass(const WNDCLASSEXW& wc) {
    UserLock l(UserMutex());
    return RegisterLocked(wc, true);
}

} // namespace qx::ui

extern "C" {

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
    using namespace qx::ui;
    if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserLock l(UserMutex());
    return RegisterLocked(*lpwcx, false);
}

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
    using namespace qx::ui;
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW ex = FromPlain(lpWndClass);
    UserLock l(UserMutex());
    return RegisterLocked(ex, false);
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    auto& g = G();
    ATOM atom = IsAtomArg(lpClassName) ? (ATOM)(ULONG_PTR)lpClassName : 0;
    std::u16string folded = atom ? std::u16string() : FoldName(lpClassName);
    auto it = std::find_if(g.classes.begin(), g.classes.end(), [&](const std::shared_ptr<WndClass>& c) {
        // System classes and those of other modules do not match here, so a class that FindClass
        // would lend to a module cannot be unregistered by it.
        return !c->system && c->hInstance == hInstance && SameName(*c, folded, atom);
    });
    if (!lpClassName || it == g.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if ((*it)->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // The index is cleaned first because the iterator is still needed to name the class. Comparing
    // with the element in G().classes, not with one in this list, keeps the value steady while
    // std::remove shifts entries.
    auto byName = ClassesByName().find((*it)->folded);
    if (byName != ClassesByName().end()) {
        ClassList& list = byName->second;
        list.erase(std::remove(list.begin(), list.end(), *it), list.end());
        if (list.empty()) ClassesByName().erase(byName);
    }
    g.classes.erase(it);
    return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
    using namespace qx::ui;
    if (!lpwcx) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserLock l(UserMutex());
    auto c = FindClass(lpszClass, hInstance);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return 0;
    }
    lpwcx->style = c->style;
    lpwcx->lpfnWndProc = c->proc;
    lpwcx->cbClsExtra = c->cbClsExtra;
    lpwcx->cbWndExtra = c->cbWndExtra;
    // A system class is not tied to the asking module, so the caller gets its own handle back.
    lpwcx->hInstance = c->system ? hInstance : c->hInstance;
    lpwcx->hIcon = c->hIcon;
    lpwcx->hIconSm = c->hIconSm;
    lpwcx->hCursor = c->hCursor;
    lpwcx->hbrBackground = c->hbrBackground;
    lpwcx->lpszMenuName = MenuNameOf(*c);
    lpwcx->lpszClassName = c->name.c_str();
    return c->atom;
}

BOOL WINAPI GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass) {
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    // No lock is taken here: GetClassInfoExW locks UserMutex itself, and locking it twice on one
    // thread could deadlock.
    if (!GetClassInfoExW(hInstance, lpClassName, &ex)) return FALSE;
    lpWndClass->style = ex.style;
    lpWndClass->lpfnWndProc = ex.lpfnWndProc;
    lpWndClass->cbClsExtra = ex.cbClsExtra;
    lpWndClass->cbWndExtra = ex.cbWndExtra;
    lpWndClass->hInstance = ex.hInstance;
    lpWndClass->hIcon = ex.hIcon;
    lpWndClass->hCursor = ex.hCursor;
    lpWndClass->hbrBackground = ex.hbrBackground;
    lpWndClass->lpszMenuName = ex.lpszMenuName;
    lpWndClass->lpszClassName = ex.lpszClassName;
    return TRUE;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    if (!lpClassName || nMaxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const auto& name = w->cls->name;
    // One place is kept for the terminator: "Button" with nMaxCount 4 gives "But" and returns 3.
    // With nMaxCount 1 the result is an empty string and 0.
    int n = std::min<int>((int)name.size(), nMaxCount - 1);
    std::memcpy(lpClassName, name.data(), (size_t)n * sizeof(WCHAR));
    lpClassName[n] = 0;
    return n;
}

ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    WndClass& c = *w->cls;
    switch (nIndex) {
    case GCLP_MENUNAME:
        return (ULONG_PTR)MenuNameOf(c);
    case GCLP_HBRBACKGROUND:
        return (ULONG_PTR)c.hbrBackground;
    case GCLP_HCURSOR:
        return (ULONG_PTR)c.hCursor;
    case GCLP_HICON:
        return (ULONG_PTR)c.hIcon;
    case GCLP_HICONSM:
        return (ULONG_PTR)c.hIconSm;
    case GCLP_HMODULE:
        return (ULONG_PTR)c.hInstance;
    case GCL_CBWNDEXTRA:
        return (ULONG_PTR)c.cbWndExtra;
    case GCL_CBCLSEXTRA:
        return (ULONG_PTR)c.cbClsExtra;
    case GCLP_WNDPROC:
        return (ULONG_PTR)c.proc;
    case GCL_STYLE:
        return c.style;
    case GCW_ATOM:
        return c.atom;
    default:
        // The named indices are negative, so an index from 0 up is a byte offset into the extra
        // bytes. memcpy allows offsets that are not aligned for the value.
        if (ExtraIndexOk(nIndex, sizeof(ULONG_PTR), c.extra.size())) {
            ULONG_PTR v;
            std::memcpy(&v, c.extra.data() + nIndex, sizeof(v));
            return v;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
    using namespace qx::ui;
    // Extra bytes are read here as 4-byte values: GetClassLongPtrW needs 8 on a 64-bit build and
    // would refuse index 0 of a class with 4. Negative indices go on without the lock, which that
    // function takes itself.
    if (nIndex >= 0) {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        if (!ExtraIndexOk(nIndex, sizeof(DWORD), w->cls->extra.size())) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        DWORD v;
        std::memcpy(&v, w->cls->extra.data() + nIndex, sizeof(v));
        return v;
    }
    return (DWORD)GetClassLongPtrW(hWnd, nIndex);
}

ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    // The windows of a class share this object, so a change reaches them all, except for what
    // CreateWindowExW copied into each: the procedure and the size of the window's extra bytes.
    WndClass& c = *w->cls;
    ULONG_PTR old = 0;
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        old = (ULONG_PTR)c.hbrBackground;
        c.hbrBackground = (HBRUSH)dwNewLong;
        break;
    case GCLP_HCURSOR:
        old = (ULONG_PTR)c.hCursor;
        c.hCursor = (HCURSOR)dwNewLong;
        break;
    case GCLP_HICON:
        old = (ULONG_PTR)c.hIcon;
        c.hIcon = (HICON)dwNewLong;
        break;
    case GCLP_HICONSM:
        old = (ULONG_PTR)c.hIconSm;
        c.hIconSm = (HICON)dwNewLong;
        break;
    case GCLP_HMODULE:
        old = (ULONG_PTR)c.hInstance;
        // FindClass and UnregisterClassW compare this handle, so the class answers to the new
        // module from now on.
        c.hInstance = (HINSTANCE)dwNewLong;
        break;
    case GCLP_WNDPROC:
        old = (ULONG_PTR)c.proc;
        c.proc = (WNDPROC)dwNewLong;
        break;
    case GCL_STYLE:
        old = c.style;
        c.style = (UINT)dwNewLong;
        break;
    case GCL_CBWNDEXTRA:
        // The range is that of registration, tested before the cast to int could cut a 64-bit
        // value.
        if (dwNewLong < 0 || dwNewLong > 40000) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = (ULONG_PTR)c.cbWndExtra;
        c.cbWndExtra = (int)dwNewLong;
        break;
    default:
        if (ExtraIndexOk(nIndex, sizeof(ULONG_PTR), c.extra.size())) {
            std::memcpy(&old, c.extra.data() + nIndex, sizeof(old));
            std::memcpy(c.extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}

DWORD WINAPI SetClassLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    using namespace qx::ui;
    // Writes 4 bytes and leaves those after them alone; the pointer-sized call would overwrite 8
    // on a 64-bit build.
    if (nIndex >= 0) {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        if (!ExtraIndexOk(nIndex, sizeof(DWORD), w->cls->extra.size())) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        DWORD old;
        std::memcpy(&old, w->cls->extra.data() + nIndex, sizeof(old));
        std::memcpy(w->cls->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return old;
    }
    return (DWORD)SetClassLongPtrW(hWnd, nIndex, (LONG_PTR)dwNewLong);
}

} // extern "C"
