// Injected input and its delivery: the raw event goes to the queue of the
// thread that owns the window under the cursor (or the capture or focus
// window); that thread turns it into a window message when it retrieves
// it, with hit testing, WM_SETCURSOR, mouse activation and double clicks.
#include "ui/backend.h"
#include "ui/dlg_modal.h"
#include "ui/wm_internal.h"

#include <algorithm>
#include <cstdlib>

namespace qx::ui {

namespace {

constexpr uintptr_t kCursorTag = 0x7C000000;
constexpr DWORD kRawAltDown = 0x10000; // Alt held, kept with a raw key event

struct HitResult {
    HWND hwnd = nullptr;
    int hit = HTNOWHERE;
};

// The deepest window under a screen point, with WM_NCHITTEST asked on the
// way (HTTRANSPARENT passes the point to the window underneath). A disabled
// child stops the descent: its parent takes the input. onlyThread limits
// the hit-test messages to windows of that thread (others count as opaque).
HitResult Descend(HWND hwnd, POINT pt, DWORD onlyThread) {
    std::vector<HWND> under;
    DWORD tid;
    bool stop = false;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return {};
        tid = w->tid;
        if (RectContains(ClientRectScreen(w), pt)) {
            for (Wnd* c : w->children) {
                if (!c->Visible() || !RectContains(WindowRectScreen(c), pt)) continue;
                if (!c->Enabled()) {
                    stop = true;
                    break;
                }
                under.push_back(c->handle);
            }
        }
    }
    if (!stop) {
        for (HWND c : under) {
            HitResult r = Descend(c, pt, onlyThread);
            if (r.hwnd && r.hit != HTTRANSPARENT) return r;
        }
    }
    int hit = HTCLIENT;
    if (!onlyThread || onlyThread == tid)
        hit = (int)SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    return HitResult{hwnd, hit};
}

HitResult HitTestAt(POINT pt, DWORD onlyThread, bool skipDisabledTop) {
    std::vector<std::pair<HWND, bool>> tops;
    {
        UserLock l(UserMutex());
        for (Wnd* w : G().desktop->children)
            if (w->Visible() && RectContains(WindowRectScreen(w), pt))
                tops.emplace_back(w->handle, w->Enabled());
    }
    for (auto& [top, enabled] : tops) {
        if (!enabled) {
            if (skipDisabledTop) continue;
            return HitResult{top, HTERROR};
        }
        HitResult r = Descend(top, pt, onlyThread);
        if (r.hwnd && r.hit != HTTRANSPARENT) return r;
    }
    return {};
}

UINT ButtonMessage(MouseButton b, MouseAction a) {
    static const UINT down[] = {0, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT up[] = {0, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    int i = (int)b;
    if (a == MouseAction::Move || b == MouseButton::None) return WM_MOUSEMOVE;
    return a == MouseAction::Down ? down[i] : up[i];
}

// WM_LBUTTONDOWN and the like to their non-client forms.
UINT ToNonClient(UINT m) {
    return m - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
}

BYTE ButtonVk(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

DWORD MkFromAsync(const BYTE* keys) {
    DWORD mk = 0;
    if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    return mk;
}

UINT ScanCode(UINT vk, bool* extended) {
    *extended = false;
    static const char row1[] = "QWERTYUIOP", row2[] = "ASDFGHJKL", row3[] = "ZXCVBNM";
    for (int i = 0; row1[i]; ++i)
        if (vk == (UINT)row1[i]) return 0x10 + i;
    for (int i = 0; row2[i]; ++i)
        if (vk == (UINT)row2[i]) return 0x1E + i;
    for (int i = 0; row3[i]; ++i)
        if (vk == (UINT)row3[i]) return 0x2C + i;
    if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
    if (vk == '0') return 0x0B;
    if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
    static const UINT numpad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return numpad[vk - VK_NUMPAD0];
    struct E {
        UINT vk, scan;
        bool ext;
    };
    static const E table[] = {
        {VK_ESCAPE, 0x01, false},     {VK_BACK, 0x0E, false},      {VK_TAB, 0x0F, false},
        {VK_RETURN, 0x1C, false},     {VK_CONTROL, 0x1D, false},   {VK_SHIFT, 0x2A, false},
        {VK_MENU, 0x38, false},       {VK_SPACE, 0x39, false},     {VK_CAPITAL, 0x3A, false},
        {VK_F11, 0x57, false},        {VK_F12, 0x58, false},       {VK_NUMLOCK, 0x45, false},
        {VK_SCROLL, 0x46, false},     {VK_HOME, 0x47, true},       {VK_UP, 0x48, true},
        {VK_PRIOR, 0x49, true},       {VK_LEFT, 0x4B, true},       {VK_RIGHT, 0x4D, true},
        {VK_END, 0x4F, true},         {VK_DOWN, 0x50, true},       {VK_NEXT, 0x51, true},
        {VK_INSERT, 0x52, true},      {VK_DELETE, 0x53, true},     {VK_OEM_1, 0x27, false},
        {VK_OEM_PLUS, 0x0D, false},   {VK_OEM_COMMA, 0x33, false}, {VK_OEM_MINUS, 0x0C, false},
        {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},     {VK_OEM_3, 0x29, false},
        {VK_OEM_4, 0x1A, false},      {VK_OEM_5, 0x2B, false},     {VK_OEM_6, 0x1B, false},
        {VK_OEM_7, 0x28, false},      {VK_MULTIPLY, 0x37, false},  {VK_SUBTRACT, 0x4A, false},
        {VK_ADD, 0x4E, false},        {VK_DECIMAL, 0x53, false},   {VK_DIVIDE, 0x35, true},
        {VK_APPS, 0x5D, true},        {VK_LWIN, 0x5B, true},       {VK_RWIN, 0x5C, true},
    };
    for (const E& e : table)
        if (e.vk == vk) {
            *extended = e.ext;
            return e.scan;
        }
    return 0;
}

// The generic key a left/right key stands for in messages and key state.
UINT GenericVk(UINT vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

void Press(BYTE* keys, UINT vk, bool down) {
    if (down) {
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= (BYTE)~0x80;
    }
}

void Enqueue(const std::shared_ptr<Queue>& q, const QueuedInput& in, DWORD bits) {
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        if (!q->alive) return;
        if (in.raw.kind == RawInput::Mouse && in.raw.action == MouseAction::Move && !q->input.empty()) {
            QueuedInput& last = q->input.back();
            if (!last.cooked && last.raw.kind == RawInput::Mouse && last.raw.action == MouseAction::Move) {
                last = in; // consecutive moves collapse into the latest
                MarkQueueLocked(*q, bits);
                return;
            }
        }
        q->input.push_back(in);
        MarkQueueLocked(*q, bits);
    }
    WakeQueueThread(*q);
}

// Turns a raw mouse event into a message on the receiving thread; false
// when the event is dropped (nothing there, eaten by activation, a
// disabled window).
bool CookMouse(Queue& q, const RawInput& raw, MSG* out) {
    POINT pt = raw.pt;
    UINT msg = ButtonMessage(raw.button, raw.action);
    out->time = raw.time;
    out->pt = pt;
    if (raw.action == MouseAction::Wheel) {
        HWND target;
        {
            UserLock l(UserMutex());
            target = Find(q.focus) ? q.focus : Find(q.active) ? q.active : nullptr;
        }
        if (!target) return false;
        out->hwnd = target;
        out->message = WM_MOUSEWHEEL;
        out->wParam = MAKEWPARAM(raw.mk, (WORD)(SHORT)raw.wheel);
        out->lParam = MAKELPARAM(pt.x, pt.y);
        return true;
    }
    HWND capture;
    {
        UserLock l(UserMutex());
        Wnd* c = Find(G().capture);
        capture = c && c->tid == q.tid ? c->handle : nullptr;
    }
    HitResult hr;
    if (capture) {
        hr = HitResult{capture, HTCLIENT};
    } else {
        hr = HitTestAt(pt, 0, false);
        if (!hr.hwnd || hr.hit == HTERROR || hr.hit == HTNOWHERE) return false;
        UserLock l(UserMutex());
        Wnd* w = Find(hr.hwnd);
        if (!w) return false;
        if (w->tid != q.tid) {
            // The window belongs to another thread now: hand the event over.
            QueuedInput again;
            again.raw = raw;
            auto other = w->queue;
            l.unlock();
            Enqueue(other, again, raw.action == MouseAction::Move ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
            return false;
        }
    }
    bool client = capture || hr.hit == HTCLIENT;
    if (!capture) SendMessageW(hr.hwnd, WM_SETCURSOR, (WPARAM)hr.hwnd, MAKELPARAM(hr.hit, msg));
    if (raw.action == MouseAction::Down) {
        // A click between Alt's press and release: Alt opens no menu.
        ForgetLoneAlt();
        bool dbl = false;
        bool allowed = true;
        if (client) {
            UserLock l(UserMutex());
            Wnd* w = Find(hr.hwnd);
            allowed = w && (w->cls->style & CS_DBLCLKS);
        }
        auto& lc = q.lastClick;
        UINT kind = msg | (client ? 0 : 0x10000);
        if (lc.hwnd == hr.hwnd && lc.msg == kind && raw.time - lc.time <= (DWORD)kDoubleClickTime &&
            std::abs(pt.x - lc.pt.x) <= kDoubleClickDistance / 2 &&
            std::abs(pt.y - lc.pt.y) <= kDoubleClickDistance / 2 && allowed) {
            dbl = true;
            lc.hwnd = nullptr;
        } else {
            lc.hwnd = hr.hwnd;
            lc.msg = kind;
            lc.time = raw.time;
            lc.pt = pt;
        }
        if (!dbl && client) SendParentNotify(hr.hwnd, MAKEWPARAM(msg, 0), 0, &pt);
        HWND top;
        bool noActivate;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hr.hwnd);
            if (!w) return false;
            Wnd* r = RootOf(w);
            top = r->handle;
            noActivate = (r->exStyle & WS_EX_NOACTIVATE) || r->parent != G().desktop;
        }
        // While a message box of the program waits for its answer (one of
        // another thread too), a click on another window of the program
        // brings the box back with the keys and does nothing there.
        if (HWND box = MessageBoxInFrontOf(top)) {
            SetForegroundWindow(box);
            return false;
        }
        // Any window but the active one hears of the click first (a child is
        // never the active window: MFC activates views from this message).
        HWND active = GetActiveWindow();
        if (!noActivate && hr.hwnd != active) {
            LRESULT ma = SendMessageW(hr.hwnd, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(hr.hit, msg));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && top != active)
                ActivateWindow(top, WA_CLICKACTIVE);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        }
        if (dbl) msg += 2; // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    }
    if (!IsWindow(hr.hwnd)) return false;
    out->hwnd = hr.hwnd;
    if (client) {
        POINT c = pt;
        ScreenToClient(hr.hwnd, &c);
        out->message = msg;
        out->wParam = raw.mk;
        out->lParam = MAKELPARAM(c.x, c.y);
    } else {
        out->message = ToNonClient(msg);
        out->wParam = (WPARAM)hr.hit;
        out->lParam = MAKELPARAM(pt.x, pt.y);
    }
    return true;
}

// Whether a key the window system holds reaches the window that would take
// it (null: none): a press always, and the window it went to is noted; a
// repeat or the release only in the top-level window of that press.
// UserMutex held.
bool TakesHeldKey(const RawInput& raw, HWND target) {
    if (raw.kind != RawInput::Key || raw.held == RawInput::Held::No) return true;
    Wnd* top = target ? RootOf(Find(target)) : nullptr;
    HWND& pressedIn = G().heldKeyPressedIn[raw.vk & 0xFF];
    if (raw.held == RawInput::Held::Press) {
        pressedIn = top ? top->handle : nullptr;
        return true;
    }
    return top && top->handle == pressedIn;
}

// Turns a raw key into a message for the thread's focus (or active)
// window; false when the key is dropped (no such window, or a disabled
// one, or a held key's window that did not take its press).
bool CookKey(Queue& q, const RawInput& raw, MSG* out) {
    HWND target = nullptr;
    bool viaActive = false;
    {
        UserLock l(UserMutex());
        if (raw.asyncWhenTaken && raw.kind == RawInput::Key) Press(G().asyncKeys, raw.vk, raw.down);
        if (Find(q.focus)) {
            target = q.focus;
        } else if (Find(q.active)) {
            target = q.active;
            viaActive = true;
        }
        // A disabled window, or one inside a disabled window, takes no keys.
        for (Wnd* w = Find(target); w && w != G().desktop; w = w->parent)
            if (!w->Enabled()) {
                target = nullptr;
                break;
            }
        if (!TakesHeldKey(raw, target) || !target) return false;
    }
    out->hwnd = target;
    out->time = raw.time;
    out->pt = raw.pt;
    // A key change without a keystroke (the focus moved while Alt was held)
    // ends the gesture of a lone Alt.
    if (raw.madeUp) ForgetLoneAlt();
    if (raw.kind == RawInput::Char) {
        out->message = WM_CHAR;
        out->wParam = raw.ch;
        out->lParam = 1;
        return true;
    }
    UINT vk = raw.vk;
    bool altDown = raw.mk & kRawAltDown;
    bool ctrlDown = raw.mk & MK_CONTROL;
    bool sys = vk == VK_MENU || vk == VK_F10 || (altDown && !ctrlDown) || viaActive;
    out->message = raw.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    out->wParam = vk;
    bool ext;
    UINT scan = ScanCode(vk, &ext);
    LPARAM lp = 1 | (LPARAM)(scan << 16);
    if (ext) lp |= 1 << 24;
    if (altDown && sys) lp |= 1 << 29;
    // A key change without a keystroke comes from a key held meanwhile.
    if (raw.wasDown || !raw.down || raw.madeUp) lp |= 1 << 30;
    if (!raw.down) lp |= (LPARAM)1u << 31;
    out->lParam = (LPARAM)(DWORD)lp;
    return true;
}

} // namespace

bool CookFirstRaw(Queue& q) {
    size_t index = 0;
    QueuedInput item;
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        auto it =
            std::find_if(q.input.begin(), q.input.end(), [](const QueuedInput& in) { return !in.cooked; });
        if (it == q.input.end()) return false;
        index = (size_t)(it - q.input.begin());
        item = *it;
        q.input.erase(it);
    }
    MSG m{};
    bool keep = item.raw.kind == RawInput::Mouse ? CookMouse(q, item.raw, &m) : CookKey(q, item.raw, &m);
    if (!keep) {
        // A key no window takes (its window closed) still changes the
        // thread's key state: a modifier let go then is not held on.
        if (item.raw.kind == RawInput::Key) {
            std::lock_guard<std::mutex> wl(qx::WaitLock());
            Press(q.keys, item.raw.vk & 0xFF, item.raw.down);
        }
        return true;
    }
    item.cooked = true;
    item.msg = m;
    item.ch = item.raw.ch;
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    index = std::min(index, q.input.size());
    q.input.insert(q.input.begin() + (ptrdiff_t)index, item);
    return true;
}

void RebindKeys(Queue& q) {
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    for (QueuedInput& in : q.input)
        if (in.cooked && in.raw.kind != RawInput::Mouse) in.cooked = false;
}

void ApplyKeyState(Queue& q, const MSG& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Press(q.keys, (UINT)m.wParam & 0xFF, true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Press(q.keys, (UINT)m.wParam & 0xFF, false);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        Press(q.keys, VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        Press(q.keys, VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        Press(q.keys, VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        Press(q.keys, VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        Press(q.keys, VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        Press(q.keys, VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

namespace {
// The topmost shown, enabled top-level window owned (through any chain of
// owners) by a disabled window: what a press on that window brings forward
// (UserMutex held).
Wnd* EnabledPopupOf(Wnd* disabled) {
    for (Wnd* w : G().desktop->children) {
        if (w == disabled || !w->Visible() || !w->Enabled()) continue;
        for (Wnd* o = Find(w->owner); o; o = Find(o->owner))
            if (o == disabled) return w;
    }
    return nullptr;
}

// The queue of the thread that took the last button press (UserMutex).
std::weak_ptr<Queue>& PressQueue() {
    static std::weak_ptr<Queue> queue;
    return queue;
}
} // namespace

bool InjectMouse(POINT screen, MouseButton button, MouseAction action, DWORD keyFlags, int wheelDelta,
                 DWORD time) {
    QueuedInput in;
    RawInput& raw = in.raw;
    raw.kind = RawInput::Mouse;
    raw.pt = screen;
    raw.button = button;
    raw.action = action;
    raw.wheel = wheelDelta;
    raw.time = time ? time : TickNow();
    std::shared_ptr<Queue> q;
    {
        UserLock l(UserMutex());
        auto& g = G();
        g.cursorPos = screen;
        const bool buttonHeld = (MkFromAsync(g.asyncKeys) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
        if (BYTE vk = ButtonVk(button)) {
            if (action == MouseAction::Down) Press(g.asyncKeys, vk, true);
            if (action == MouseAction::Up) Press(g.asyncKeys, vk, false);
        }
        raw.mk = MkFromAsync(g.asyncKeys) | (keyFlags & (MK_SHIFT | MK_CONTROL));
        Wnd* target = Find(g.capture);
        if (action == MouseAction::Wheel) target = Find(g.foreground);
        if (!target) {
            for (Wnd* w : g.desktop->children) {
                if (!w->Visible() || !RectContains(WindowRectScreen(w), screen)) continue;
                if (!w->Enabled()) {
                    // A disabled window takes no input; a press on it brings
                    // the window that disabled it (its modal dialog) forward.
                    // A window a message box locked brings the box.
                    Wnd* popup = action == MouseAction::Down ? EnabledPopupOf(w) : nullptr;
                    HWND forward = popup ? popup->handle : nullptr;
                    const HWND pressed = w->handle;
                    UINT activate = g.activateMsg;
                    l.unlock();
                    if (HWND box = action == MouseAction::Down ? MessageBoxInFrontOf(pressed) : nullptr)
                        forward = box;
                    if (forward) PostMessageW(forward, activate, WA_CLICKACTIVE, 0);
                    return false;
                }
                target = w;
                break;
            }
        }
        if (!target && buttonHeld) {
            // Off every window with a button held: the thread that took the
            // press decides when it reads the event (its tracking loop may
            // have the capture by then; if not, the event is dropped there).
            if (auto held = PressQueue().lock()) {
                q = std::move(held);
                l.unlock();
                Enqueue(q, in, action == MouseAction::Move ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
                return true;
            }
        }
        if (!target || !target->queue) return false;
        // Children of another thread get their own input.
        for (bool descended = true; descended;) {
            descended = false;
            if (!RectContains(ClientRectScreen(target), screen) || g.capture) break;
            for (Wnd* c : target->children)
                if (c->Visible() && c->Enabled() && RectContains(WindowRectScreen(c), screen)) {
                    target = c;
                    descended = true;
                    break;
                }
        }
        q = target->queue;
        if (action == MouseAction::Down) PressQueue() = q;
    }
    Enqueue(q, in, action == MouseAction::Move ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    return true;
}

namespace {

// The queue keys go to: the foreground window's thread, or while no window
// is in the foreground (one closed, the next not yet active) the thread of
// the topmost shown window, where the key waits for the activation that
// thread is about to make. UserMutex held.
std::shared_ptr<Queue> KeyboardQueue() {
    if (Wnd* fg = Find(G().foreground); fg && fg->queue) return fg->queue;
    for (Wnd* w : G().desktop->children)
        if (w->Visible() && w->queue) return w->queue;
    return nullptr;
}

} // namespace

namespace {

bool QueueKey(UINT vk, bool down, WCHAR ch, DWORD time, bool asyncWhenTaken, bool madeUp,
              RawInput::Held held = RawInput::Held::No) {
    if (vk == 0 || vk > 0xFE) return false;
    QueuedInput in;
    RawInput& raw = in.raw;
    raw.kind = RawInput::Key;
    raw.madeUp = madeUp;
    raw.held = held;
    raw.vk = GenericVk(vk);
    raw.down = down;
    raw.ch = ch;
    raw.time = time ? time : TickNow();
    std::shared_ptr<Queue> q;
    {
        UserLock l(UserMutex());
        auto& g = G();
        raw.pt = g.cursorPos;
        raw.wasDown = (g.asyncKeys[raw.vk] & 0x80) != 0;
        raw.asyncWhenTaken = asyncWhenTaken;
        if (!asyncWhenTaken) {
            Press(g.asyncKeys, vk, down);
            if (raw.vk != vk) Press(g.asyncKeys, raw.vk, down);
        }
        raw.mk = MkFromAsync(g.asyncKeys) | ((g.asyncKeys[VK_MENU] & 0x80) ? kRawAltDown : 0);
        q = KeyboardQueue();
        if (!q) return false;
    }
    Enqueue(q, in, QS_KEY);
    return true;
}

} // namespace

bool InjectKey(UINT vk, bool down, WCHAR ch, DWORD time, bool asyncWhenTaken) {
    return QueueKey(vk, down, ch, time, asyncWhenTaken, false);
}

bool InjectKeyChange(UINT vk, bool down) {
    return QueueKey(vk, down, 0, 0, false, true);
}

bool InjectHeldKey(UINT vk, bool down, bool repeat, WCHAR ch) {
    const RawInput::Held held = !down    ? RawInput::Held::Release
                                : repeat ? RawInput::Held::Repeat
                                         : RawInput::Held::Press;
    return QueueKey(vk, down, ch, 0, false, false, held);
}

bool InjectChar(WCHAR ch) {
    QueuedInput in;
    in.raw.kind = RawInput::Char;
    in.raw.ch = ch;
    in.raw.time = TickNow();
    std::shared_ptr<Queue> q;
    {
        UserLock l(UserMutex());
        in.raw.pt = G().cursorPos;
        q = KeyboardQueue();
        if (!q) return false;
    }
    Enqueue(q, in, QS_KEY);
    return true;
}

int StandardCursorId(HCURSOR cursor) {
    uintptr_t v = (uintptr_t)cursor;
    return (v & ~(uintptr_t)0xFFFF) == kCursorTag ? (int)(v & 0xFFFF) : 0;
}

HCURSOR CurrentCursor() {
    UserLock l(UserMutex());
    return G().cursor;
}

void SetCursorLoader(CursorLoader loader) {
    UserLock l(UserMutex());
    G().cursorLoader = loader;
}

} // namespace qx::ui

extern "C" {

SHORT WINAPI GetAsyncKeyState(int vKey) {
    using namespace qx::ui;
    if (vKey < 0 || vKey > 0xFF) return 0;
    UserLock l(UserMutex());
    return (G().asyncKeys[vKey] & 0x80) ? (SHORT)0x8000 : 0;
}

SHORT WINAPI GetKeyState(int nVirtKey) {
    using namespace qx::ui;
    if (nVirtKey < 0 || nVirtKey > 0xFF) return 0;
    BYTE k = ThisQueue().keys[nVirtKey];
    if (nVirtKey == VK_LSHIFT || nVirtKey == VK_RSHIFT) k = ThisQueue().keys[VK_SHIFT];
    if (nVirtKey == VK_LCONTROL || nVirtKey == VK_RCONTROL) k = ThisQueue().keys[VK_CONTROL];
    if (nVirtKey == VK_LMENU || nVirtKey == VK_RMENU) k = ThisQueue().keys[VK_MENU];
    return (SHORT)(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    using namespace qx::ui;
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    *lpPoint = G().cursorPos;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
    using namespace qx::ui;
    SIZE s = CurrentBackend().ScreenSize();
    POINT p{std::clamp(X, 0, (int)s.cx - 1), std::clamp(Y, 0, (int)s.cy - 1)};
    if (!InjectMouse(p, MouseButton::None, MouseAction::Move)) {
        UserLock l(UserMutex());
        G().cursorPos = p;
    }
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    using namespace qx::ui;
    HCURSOR old;
    {
        UserLock l(UserMutex());
        old = G().cursor;
        G().cursor = hCursor;
    }
    if (old != hCursor) CurrentBackend().SetCursorShape(hCursor, StandardCursorId(hCursor));
    return old;
}

HCURSOR WINAPI GetCursor() {
    using namespace qx::ui;
    return CurrentCursor();
}

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    using namespace qx::ui;
    static const WORD standard[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                    32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    CursorLoader loader;
    {
        UserLock l(UserMutex());
        loader = G().cursorLoader;
    }
    if (hInstance && loader)
        if (HCURSOR c = loader(hInstance, lpCursorName)) return c;
    if (IS_INTRESOURCE(lpCursorName)) {
        WORD id = (WORD)(ULONG_PTR)lpCursorName;
        if (std::find(std::begin(standard), std::end(standard), id) != std::end(standard))
            return (HCURSOR)(kCursorTag | id);
    }
    if (!hInstance && loader)
        if (HCURSOR c = loader(hInstance, lpCursorName)) return c;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

UINT WINAPI GetDoubleClickTime() {
    using namespace qx::ui;
    return kDoubleClickTime;
}

HWND WINAPI WindowFromPoint(POINT Point) {
    using namespace qx::ui;
    return HitTestAt(Point, ThisTid(), true).hwnd;
}

HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* p = FindOrFail(hwnd);
    if (!p) return nullptr;
    RECT c = ClientRectScreen(p);
    POINT s{pt.x + c.left, pt.y + c.top};
    if (!RectContains(WindowRectScreen(p), s)) return nullptr;
    for (Wnd* w : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !w->Visible()) continue;
        if ((flags & CWP_SKIPDISABLED) && !w->Enabled()) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
        if (RectContains(WindowRectScreen(w), s)) return w->handle;
    }
    return hwnd;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

} // extern "C"
