// The window tree: parents, owners, siblings, enumeration and search.
#include "ui/backend.h"
#include "ui/wm_internal.h"

#include <algorithm>
#include <unistd.h>

namespace qx::ui {

namespace {

// Lists each window before its own descendants, and siblings front to back.
void CollectDescendants(Wnd* w, std::vector<HWND>& out) {
    for (Wnd* c : w->children) {
        out.push_back(c->handle);
        CollectDescendants(c, out);
    }
}

// A null class matches every window. An atom is compared by number, a name without regard to case
// against the folded name kept in the class.
bool ClassMatches(const Wnd* w, LPCWSTR cls) {
    if (!cls) return true;
    if (IsAtomArg(cls)) return w->cls->atom == (ATOM)(ULONG_PTR)cls;
    return w->cls->folded == FoldName(cls);
}

bool TitleMatches(const Wnd* w, LPCWSTR title) {
    if (!title) return true;
    // The whole title must match, apart from case; part of it is not enough.
    return FoldName(w->text.c_str()) == FoldName(title);
}

// Works on a list copied under the lock and calls proc without it, so the callback may itself
// create, destroy or look up windows.
BOOL Enumerate(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lp) {
    for (HWND h : list) {
        // An earlier callback may have destroyed this window since the list was made.
        if (!IsWindow(h)) continue;
        if (!proc(h, lp)) return FALSE;
    }
    return TRUE;
}

} // namespace

// Returns a copy made under the lock, so later changes to the title do not affect it. An unknown
// window gives an empty string.
std::u16string WindowTextOf(HWND hwnd) {
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    return w ? w->text : std::u16string();
}

void SetMenuBarHooks(const MenuBarHooks* hooks) {
    UserLock l(UserMutex());
    // Only the pointer is kept, so the hooks must outlive their use.
    G().menuHooks = hooks;
}

} // namespace qx::ui

extern "C" {

BOOL WINAPI IsWindow(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    return Find(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    return w && IsVisibleTree(w) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    return w && w->Enabled() ? TRUE : FALSE;
}

BOOL WINAPI IsWindowUnicode(HWND hWnd) {
    return IsWindow(hWnd);
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* p = Find(hWndParent);
    Wnd* w = Find(hWnd);
    if (!p || !w) return FALSE;
    // Climbs only through child windows, so a popup ends the walk. IsDescendant, by contrast,
    // follows the parent links whatever the style.
    for (; w && w->IsChild(); w = w->parent)
        if (w->parent == p) return TRUE;
    return FALSE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return 0;
    // All windows in the table belong to this process, so the id is its own.
    if (lpdwProcessId) *lpdwProcessId = (DWORD)getpid();
    return w->tid;
}

HWND WINAPI GetDesktopWindow() {
    using namespace qx::ui;
    UserLock l(UserMutex());
    return G().desktop->handle;
}

HWND WINAPI GetParent(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    // A child gives its parent and a popup its owner. An overlapped top-level window gives null
    // even if it has an owner.
    if (w->IsChild() && !IsTopLevel(w)) return w->parent->handle;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hwnd);
    if (!w || w == G().desktop) return nullptr;
    switch (gaFlags) {
    case GA_PARENT:
        // For a top-level window this is the desktop or the message root, where GetParent would
        // give the owner or null.
        return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
        return RootOf(w)->handle;
    case GA_ROOTOWNER: {
        Wnd* r = RootOf(w);
        // Find gives null for a missing or destroyed owner, which ends the chain without setting
        // an error.
        while (Wnd* o = Find(r->owner))
            r = o;
        return r->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Checks the arguments under the lock, hides the window, relinks it under the lock, then tells the
// backend and shows it again with the lock free. The result is the old parent's handle, which for
// a top-level window is the desktop's, not null.
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    using namespace qx::ui;
    HWND old;
    bool visible;
    {
        UserLock l(UserMutex());
        auto& g = G();
        Wnd* w = FindOrFail(hWndChild);
        if (!w) return nullptr;
        Wnd* np = g.desktop;
        if (hWndNewParent == HWND_MESSAGE)
            np = g.messageRoot;
        else if (hWndNewParent && !(np = FindOrFail(hWndNewParent)))
            return nullptr;
        // Putting a window under itself or its own descendant would close a loop in the parent
        // links, and walks such as RootOf would never end.
        if (w == g.desktop || w == g.messageRoot || np == w || IsDescendant(w, np)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        old = w->parent->handle;
        visible = w->Visible();
    }
    // Hidden while still in its old place and shown again at the end in the new one, by the
    // visible flag read beforehand.
    if (visible)
        SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool created = false, dropped = false;
    RECT screen{};
    DWORD style = 0, ex = 0;
    {
        UserLock l(UserMutex());
        auto& g = G();
        // The lock was free during the hide, so either window may be gone by now. Both are looked
        // up again by handle, as the pointers from the first block may no longer be valid.
        Wnd* w = Find(hWndChild);
        Wnd* np = hWndNewParent == HWND_MESSAGE ? g.messageRoot
                  : hWndNewParent               ? Find(hWndNewParent)
                                                : g.desktop;
        if (!w || !np) return nullptr;
        // Only windows directly under the desktop have a surface and a native window. A move to
        // HWND_MESSAGE therefore drops them, and a move between two ordinary parents changes
        // neither.
        bool wasTop = w->parent == g.desktop;
        ValidateTree(w);
        LinkAt(w, np, HWND_TOP);
        bool isTop = w->parent == g.desktop;
        if (isTop && !wasTop) {
            EnsureSurface(w);
            created = true;
        } else if (!isTop && wasTop) {
            FreeSurface(w);
            dropped = true;
        }
        // Read after the relink, because LinkAt leaves the window's own rectangle alone: a window
        // at (10, 20) in its old parent is at (10, 20) in the new one, at a different place on
        // screen.
        screen = WindowRectScreen(w);
        style = w->style;
        ex = w->exStyle;
    }
    // The backend is called with the lock free, from values copied while it was held.
    if (created) CurrentBackend().CreateNativeWindow(hWndChild, screen, style, ex);
    if (dropped) CurrentBackend().DestroyNativeWindow(hWndChild);
    if (visible)
        SetWindowPos(hWndChild, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return old;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    // Null for the two roots, which have no siblings; first and last then give the window itself,
    // next and previous give null.
    auto siblings = [&]() -> const std::vector<Wnd*>* { return w->parent ? &w->parent->children : nullptr; };
    switch (uCmd) {
    case GW_HWNDFIRST: {
        auto s = siblings();
        return s && !s->empty() ? s->front()->handle : w->handle;
    }
    case GW_HWNDLAST: {
        auto s = siblings();
        return s && !s->empty() ? s->back()->handle : w->handle;
    }
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        auto s = siblings();
        if (!s) return nullptr;
        auto it = std::find(s->begin(), s->end(), w);
        if (it == s->end()) return nullptr;
        if (uCmd == GW_HWNDNEXT) return it + 1 == s->end() ? nullptr : (*(it + 1))->handle;
        return it == s->begin() ? nullptr : (*(it - 1))->handle;
    }
    case GW_OWNER:
        return IsTopLevel(w) ? w->owner : nullptr;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_ENABLEDPOPUP:
        // Takes the frontmost visible, enabled window owned by hWnd. If there is none the answer
        // is null, not hWnd.
        for (Wnd* t : G().desktop->children)
            if (t->owner == hWnd && t->Visible() && t->Enabled()) return t->handle;
        return nullptr;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = hWnd ? FindOrFail(hWnd) : G().desktop;
    if (!w) return nullptr;
    return w->children.empty() ? nullptr : w->children.front()->handle;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hDlg);
    if (!w) return nullptr;
    // Looks at direct children only, and the frontmost wins if an id occurs twice. The IsChild
    // test matters because in other windows id holds the menu handle.
    for (Wnd* c : w->children)
        if (c->IsChild() && (int)c->id == nIDDlgItem) return c->handle;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    return w ? (int)w->id : 0;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    using namespace qx::ui;
    if (!lpEnumFunc) return FALSE;
    if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
    std::vector<HWND> list;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWndParent);
        if (!w) return FALSE;
        CollectDescendants(w, list);
    }
    // The result of the callback is dropped: stopping early still returns TRUE here, unlike in
    // EnumWindows.
    Enumerate(list, lpEnumFunc, lParam);
    return TRUE;
}

BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    using namespace qx::ui;
    if (!lpEnumFunc) return FALSE;
    std::vector<HWND> list;
    {
        UserLock l(UserMutex());
        // Copies the top-level windows front to back. Those under the message root are not listed.
        for (Wnd* w : G().desktop->children)
            list.push_back(w->handle);
    }
    return Enumerate(list, lpEnumFunc, lParam);
}

BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
    using namespace qx::ui;
    if (!lpfn) return FALSE;
    std::vector<HWND> list;
    {
        UserLock l(UserMutex());
        for (Wnd* w : G().desktop->children)
            if (w->tid == dwThreadId) list.push_back(w->handle);
    }
    // A thread without top-level windows gives FALSE, the same as a callback that stopped.
    if (list.empty()) return FALSE;
    return Enumerate(list, lpfn, lParam);
}

HWND WINAPI FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* p = G().desktop;
    if (hWndParent == HWND_MESSAGE)
        p = G().messageRoot;
    else if (hWndParent && !(p = FindOrFail(hWndParent)))
        return nullptr;
    auto& c = p->children;
    auto it = c.begin();
    // The search starts behind this window, so passing the last result in again finds the next
    // match. With children A, B and C, giving B starts at C, and giving C finds nothing and sets
    // no error. A window that is not a direct child of the parent is an error.
    if (hWndChildAfter) {
        it = std::find_if(c.begin(), c.end(), [&](Wnd* s) { return s->handle == hWndChildAfter; });
        if (it == c.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        ++it;
    }
    for (; it != c.end(); ++it)
        if (ClassMatches(*it, lpszClass) && TitleMatches(*it, lpszWindow)) return (*it)->handle;
    return nullptr;
}

HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    // With no parent given, the search covers the desktop's children, so message-only windows are
    // not found.
    return FindWindowExW(nullptr, nullptr, lpClassName, lpWindowName);
}

HMENU WINAPI GetMenu(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    return w ? w->Menu() : nullptr;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu) {
    using namespace qx::ui;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        // The same field holds a child's control id and another window's menu, so storing a menu
        // in a child would overwrite its id.
        if (w->IsChild()) {
            SetLastError(ERROR_CHILD_WINDOW_MENU);
            return FALSE;
        }
        w->id = (UINT_PTR)hMenu;
    }
    // A menu bar takes room from the client area; SWP_FRAMECHANGED has the frame worked out again
    // although position and size stay the same.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

} // extern "C"
