// The window table, the atom table and geometry helpers shared by the
// window manager's files.
#include "ui/wm_internal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <unistd.h>

namespace qx::ui {

std::mutex& UserMutex() {
    static std::mutex* m = new std::mutex; // lives until exit: thread-exit cleanup uses it
    return *m;
}

namespace {
std::atomic<uint64_t> clockAdvance{0};
}

uint64_t NowMs() {
    using namespace std::chrono;
    // The steady clock does not jump when the wall clock is set, so due times computed from it
    // hold.
    return (uint64_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() +
           clockAdvance.load(std::memory_order_relaxed);
}

void AdvanceClock(uint64_t ms) {
    clockAdvance.fetch_add(ms);
    // Threads asleep until a due time measured on the old clock look again.
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    qx::WaitCondition().notify_all();
}

DWORD ThisTid() {
    // Cached per thread, so the system call is made once in each.
    static thread_local DWORD tid = (DWORD)gettid();
    return tid;
}

// ---- names and atoms ---------------------------------------------------------------------

std::u16string FoldName(const WCHAR* s) {
    // Folds a to z and the Latin-1 letters by subtracting 32: 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and stays, as does 0xFF, whose capital is outside Latin-1. Null gives the same
    // result as an empty string.
    std::u16string out;
    if (!s) return out;
    for (; *s; ++s) {
        char16_t c = *s;
        if (c >= u'a' && c <= u'z')
            c = (char16_t)(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c = (char16_t)(c - 32);
        out.push_back(c);
    }
    return out;
}

bool IsAtomArg(const WCHAR* s) {
    return IS_INTRESOURCE(s);
}

namespace {

// Has its own lock, so atoms can be looked up without UserMutex. Names are numbered from 0xC000,
// above the integer atoms.
struct AtomTable {
    std::mutex lock;
    std::unordered_map<std::u16string, ATOM> byName;
    ATOM next = 0xC000;
};

AtomTable& Atoms() {
    static AtomTable* t = new AtomTable;
    return *t;
}

} // namespace

// Returns 0 for a null name, for an unknown name when add is false, and when the numbers have run
// out.
ATOM NameAtom(const WCHAR* name, bool add) {
    if (!name) return 0;
    if (IsAtomArg(name)) return (ATOM)(ULONG_PTR)name;
    // "#123" names the integer atom 123 as on Windows.
    if (name[0] == u'#' && name[1]) {
        unsigned v = 0;
        const WCHAR* p = name + 1;
        // The limit on v stops the loop before it can overflow; digits left over then fail the end
        // test below. "#49152" is 0xC000, out of the integer range, so it is handled as an
        // ordinary name, as are "#0" and "#12ab".
        for (; *p >= u'0' && *p <= u'9' && v < 0x10000; ++p)
            v = v * 10 + (*p - u'0');
        if (!*p && v > 0 && v < 0xC000) return (ATOM)v;
    }
    auto& t = Atoms();
    std::lock_guard<std::mutex> g(t.lock);
    // The folded key gives "Edit" and "EDIT" the same atom.
    std::u16string key = FoldName(name);
    auto it = t.byName.find(key);
    if (it != t.byName.end()) return it->second;
    // next is 16 bits wide: after 0xFFFF it wraps to 0, which marks the table as full after 16384
    // names.
    if (!add || t.next == 0) return 0;
    ATOM a = t.next++;
    t.byName.emplace(std::move(key), a);
    return a;
}

// ---- the table ---------------------------------------------------------------------------

namespace {

// Takes the Globals as an argument because it runs while G() is still building its static; calling
// G() from here would enter that initialisation again.
Wnd* MakeRoot(Globals& g, const char16_t* className) {
    auto cls = std::make_shared<WndClass>();
    cls->name = className;
    cls->folded = FoldName(className);
    cls->system = true;
    auto w = std::make_shared<Wnd>();
    w->handle = (HWND)g.nextHandle;
    g.nextHandle += 4;
    w->cls = cls;
    w->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_POPUP;
    // Taken before the move into the table, which leaves w empty.
    Wnd* raw = w.get();
    g.windows.emplace((uintptr_t)w->handle, std::move(w));
    return raw;
}

} // namespace

Globals& G() {
    static Globals* g = [] {
        auto* n = new Globals;
        n->desktop = MakeRoot(*n, u"#32769");
        n->messageRoot = MakeRoot(*n, u"Message");
        // With the message root hidden and the desktop visible, only windows under the desktop can
        // count as shown.
        n->messageRoot->style &= ~WS_VISIBLE;
        // NameAtom uses the atom table alone and never calls G(), so it may run inside this
        // initialiser.
        n->activateMsg = NameAtom(u"QxActivateFromAnotherThread", true);
        return n;
    }();
    return *g;
}

namespace {

// Windows that left the table so far: a look-up remembered before the
// last one left may name a window that is gone. Handles are never reused,
// so nothing else makes a remembered look-up stale.
std::atomic<uint64_t> windowsDeleted{0};

// The last window a thread found: the same handle is looked up many times
// in a row (a message, its styles, its parent, its state).
struct LastFound {
    uintptr_t handle = 0;
    Wnd* wnd = nullptr;
    // The value of windowsDeleted at the time of the look-up; Find trusts the entry only while the
    // count is the same.
    uint64_t deleted = 0;
};
thread_local LastFound lastFound;

} // namespace

// Does not lock the window map itself; the callers in wm_tree.cpp hold UserMutex around it. It
// leaves the last error alone, unlike FindOrFail.
Wnd* Find(HWND h) {
    auto& g = G();
    if (!h) return nullptr;
    const uintptr_t key = (uintptr_t)h;
    const uint64_t deleted = windowsDeleted.load();
    LastFound& last = lastFound;
    if (last.handle == key && last.deleted == deleted) return last.wnd;
    auto it = g.windows.find(key);
    // A miss is not remembered, so the thread's last good entry stays in place.
    if (it == g.windows.end() || it->second->destroyed) return nullptr;
    last = LastFound{key, it->second.get(), deleted};
    return last.wnd;
}

Wnd* FindOrFail(HWND h) {
    Wnd* w = Find(h);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Wnd* NewWnd() {
    auto& g = G();
    auto w = std::make_shared<Wnd>();
    w->handle = (HWND)g.nextHandle;
    g.nextHandle += 4; // never reused
    Wnd* raw = w.get();
    g.windows.emplace((uintptr_t)w->handle, std::move(w));
    return raw;
}

// The count goes up so that every thread's remembered look-up turns stale. Erasing drops the
// table's reference, after which w may be freed and must not be used. The parent's child list is
// not touched here; Unlink does that.
void DeleteWnd(Wnd* w) {
    auto& g = G();
    w->destroyed = true;
    ++windowsDeleted;
    g.windows.erase((uintptr_t)w->handle);
}

// ---- the tree ---------------------------------------------------------------------------

bool IsTopLevel(const Wnd* w) {
    auto& g = G();
    // The two roots have no parent, so they are not top-level themselves.
    return w->parent == g.desktop || w->parent == g.messageRoot;
}

Wnd* RootOf(Wnd* w) {
    while (w->parent && !IsTopLevel(w))
        w = w->parent;
    return w;
}

bool IsDescendant(const Wnd* ancestor, const Wnd* w) {
    // Starts at the parent, so a window is not its own descendant.
    for (const Wnd* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

bool IsVisibleTree(const Wnd* w) {
    auto& g = G();
    for (; w && w != g.desktop; w = w->parent) {
        if (!w->Visible() || w == g.messageRoot) return false;
    }
    // True only if the walk reached the desktop: a chain that ends without a parent leaves w null
    // and counts as not visible.
    return w == g.desktop;
}

bool IsDrawable(const Wnd* w) {
    if (!IsVisibleTree(w)) return false;
    for (; w; w = w->parent)
        if (w->redrawOff) return false;
    return true;
}

// Adds up the client corners of the ancestors. With a top-level client area at (108, 130) and a
// child's client area at (10, 20) inside it, a grandchild's origin is (118, 150).
POINT ParentOrigin(const Wnd* w) {
    const Wnd* p = w->parent;
    if (!p || IsTopLevel(w)) return POINT{0, 0};
    POINT o = ParentOrigin(p);
    return POINT{o.x + p->client.left, o.y + p->client.top};
}

RECT WindowRectScreen(const Wnd* w) {
    POINT o = ParentOrigin(w);
    return RectOffset(w->window, o.x, o.y);
}

RECT ClientRectScreen(const Wnd* w) {
    POINT o = ParentOrigin(w);
    return RectOffset(w->client, o.x, o.y);
}

// Measured from the corner of the top-level window's whole rectangle, frame included, not from its
// client area.
RECT WindowRectInTop(const Wnd* w) {
    RECT top = WindowRectScreen(RootOf(const_cast<Wnd*>(w)));
    return RectOffset(WindowRectScreen(w), -top.left, -top.top);
}

RECT ClientRectInTop(const Wnd* w) {
    RECT top = WindowRectScreen(RootOf(const_cast<Wnd*>(w)));
    return RectOffset(ClientRectScreen(w), -top.left, -top.top);
}

RECT ClientRectLocal(const Wnd* w) {
    return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// Leaves w->parent as it was; LinkAt sets the new one.
void Unlink(Wnd* w) {
    if (!w->parent) return;
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

void LinkAt(Wnd* w, Wnd* parent, HWND insertAfter) {
    // Done first so that w itself is not counted in the band or in the positions below when it
    // stays with the same parent.
    Unlink(w);
    w->parent = parent;
    auto& c = parent->children;
    bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0 && IsTopLevel(w);
    // Topmost top-level windows form a band above the others.
    size_t bandStart = 0, bandEnd = c.size();
    if (IsTopLevel(w)) {
        // Children are kept front to back. With two topmost windows A and B before C and D,
        // firstNormal is 2: a normal window at HWND_TOP goes to 2, and one to go after A is
        // clamped from 1 to 2.
        size_t firstNormal = 0;
        while (firstNormal < c.size() && (c[firstNormal]->exStyle & WS_EX_TOPMOST))
            ++firstNormal;
        if (topmost)
            bandEnd = firstNormal;
        else
            bandStart = firstNormal;
    }
    size_t pos;
    if (insertAfter == HWND_TOP) {
        pos = bandStart;
    } else if (insertAfter == HWND_BOTTOM) {
        pos = bandEnd;
    } else {
        auto it = std::find_if(c.begin(), c.end(), [&](Wnd* s) { return s->handle == insertAfter; });
        // An insertAfter that is not among the children puts the window at the front of its band.
        pos = it == c.end() ? bandStart : (size_t)(it - c.begin()) + 1;
        pos = std::clamp(pos, bandStart, bandEnd);
    }
    c.insert(c.begin() + (ptrdiff_t)pos, w);
}

} // namespace qx::ui
