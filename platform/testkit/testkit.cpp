// The test kit: finding windows, acting with injected input, reading
// controls and renderings, and running the message loop.
#include "testkit/testkit.h"

#include "testkit/testkit_internal.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/dlg_modal.h"
#include "ui/input.h"
#include "ui/render.h"
#include "gdi/gdi.h"
#include "ui/ui.h"
#include "win/threads.h"

#include <cairo.h>

#include <chrono>
#include <memory>

namespace qx::testkit {

namespace {

// Only a to z are changed, by subtracting 32, so u"Edit" and u"EDIT" both give u"EDIT". Letters
// outside ASCII stay as they are and must match exactly.
std::u16string Fold(std::u16string_view s) {
    std::u16string out;
    for (char16_t c : s)
        out.push_back(c >= u'a' && c <= u'z' ? (char16_t)(c - 32) : c);
    return out;
}

// Text without the '&' of mnemonics ("&&" stays one '&').
std::u16string WithoutMnemonic(std::u16string_view s) {
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            // u"&File" gives u"File" and u"Save && Exit" gives u"Save & Exit": the extra step of i
            // passes the second '&' of a pair, which would otherwise be taken for a new mnemonic.
            // An '&' at the very end is dropped.
            if (i + 1 < s.size() && s[i + 1] == u'&') out.push_back(u'&'), ++i;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// The text is compared last because reading it sends messages to the window; a window that fails
// an earlier test is not asked. Unlike the class name, the text is compared with regard to case.
bool Matches(HWND h, const Query& q) {
    if (q.visibleOnly && !IsWindowVisible(h)) return false;
    if (q.id != kAny && GetDlgCtrlID(h) != q.id) return false;
    if (q.templateId != kAny && qx::ui::DialogTemplateIdOf(h) != q.templateId) return false;
    if (q.className && Fold(ClassOf(h)) != Fold(q.className)) return false;
    if (q.text && WithoutMnemonic(Text(h)) != WithoutMnemonic(q.text)) return false;
    return true;
}

// A window goes into out before its own descendants, and it is searched below even when it does
// not match itself. Find relies on this order when it takes the first entry.
void Collect(HWND parent, const Query& q, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (Matches(c, q)) out.push_back(c);
        // A window below a hidden one is not visible either, so a search for visible windows can
        // leave out the whole branch.
        if (!q.visibleOnly || IsWindowVisible(c)) Collect(c, q, out);
    }
}

POINT CenterOf(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The result is that of the move alone. When the move fails no button is pressed, but the
// modifiers are still released, so a failed click leaves no key held for the next one.
bool ClickScreen(POINT pt, qx::ui::MouseButton b, int times, UINT modifiers) {
    using namespace qx::ui;
    HoldModifiers(modifiers, true);
    DWORD flags = MouseKeyFlags(modifiers);
    bool ok = InjectMouse(pt, MouseButton::None, MouseAction::Move, flags);
    for (int i = 0; ok && i < times; ++i) {
        InjectMouse(pt, b, MouseAction::Down, flags);
        InjectMouse(pt, b, MouseAction::Up, flags);
    }
    HoldModifiers(modifiers, false);
    PumpOutsideAnswers();
    return ok;
}

// The point is only converted to screen coordinates, not held to the client area, so negative
// values can reach the frame.
bool ClickClient(HWND h, int x, int y, qx::ui::MouseButton b, int times, UINT modifiers) {
    if (!IsWindow(h)) return false;
    POINT p{x, y};
    ClientToScreen(h, &p);
    return ClickScreen(p, b, times, modifiers);
}

// The outermost template dialog among a window and its ancestors, for
// IsDialogMessage (a form inside a frame, or a page inside a dialog).
HWND DialogFor(HWND h) {
    HWND dlg = nullptr;
    // The walk goes on after a hit, so the outermost dialog wins. It ends at a window without
    // WS_CHILD, since GetParent would give that window's owner, and a message for an owned dialog
    // would go to its owner's dialog.
    for (HWND w = h; w; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr)
        if (qx::ui::IsTemplateDialog(w)) dlg = w;
    return dlg;
}

// Set by SetPreTranslate and asked by HandleOne; each thread has its own, empty at first.
thread_local std::function<bool(MSG&)> tlsFilter;

// The first stage that takes a message ends its handling. IsDialogMessage translates and
// dispatches what it accepts, so going on after it would deliver the message twice. Messages
// without a window skip the dialog stage.
void HandleOne(MSG& m) {
    if (tlsFilter && tlsFilter(m)) return;
    if (m.hwnd)
        if (HWND dlg = DialogFor(m.hwnd))
            if (IsDialogMessageW(dlg, &m)) return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

} // namespace

std::u16string ClassOf(HWND h) {
    WCHAR buf[256];
    int n = GetClassNameW(h, buf, 256);
    return std::u16string(buf, (size_t)(n > 0 ? n : 0));
}

void PumpOutsideAnswers() {
    if (!InAnswer()) Pump();
}

// Queues one half of a key stroke and does not run the loop, so that callers can put modifiers
// around it and pump once at the end.
bool Key(UINT vk, bool down, WCHAR ch) {
    return qx::ui::InjectKey(vk, down, ch);
}

void HoldModifiers(UINT modifiers, bool down) {
    // Pressed Ctrl, Shift, Alt; released the other way round.
    const UINT order[] = {kCtrl, kShift, kAlt};
    // Runs parallel to order: the same index must name the same modifier in both.
    const UINT keys[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    // A release reaches the asynchronous key state only when the program
    // takes it, after the input queued while the key was held: code that
    // reads GetAsyncKeyState while it handles a click sees the modifier.
    for (int i = 0; i < 3; ++i) {
        // For a release the indices run 2, 1, 0. With kCtrl | kShift the press is Ctrl, Shift and
        // the release Shift, Ctrl.
        int k = down ? i : 2 - i;
        if (modifiers & order[k]) qx::ui::InjectKey(keys[k], down, 0, 0, !down);
    }
}

// Mouse messages have no flag for Alt, so kAlt shows only through the key that HoldModifiers
// holds.
DWORD MouseKeyFlags(UINT modifiers) {
    return ((modifiers & kShift) ? MK_SHIFT : 0) | ((modifiers & kCtrl) ? MK_CONTROL : 0);
}

std::vector<HWND> FindAll(const Query& q, HWND root) {
    std::vector<HWND> out;
    // A given root is not tested itself, only what lies below it; without a root the top-level
    // windows are candidates too.
    if (root) {
        Collect(root, q, out);
        return out;
    }
    std::vector<HWND> tops;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            ((std::vector<HWND>*)lp)->push_back(w);
            return TRUE;
        },
        (LPARAM)&tops);
    for (HWND t : tops) {
        if (Matches(t, q)) out.push_back(t);
        if (!q.visibleOnly || IsWindowVisible(t)) Collect(t, q, out);
    }
    return out;
}

HWND Find(const Query& q, HWND root) {
    auto all = FindAll(q, root);
    return all.empty() ? nullptr : all.front();
}

// Hidden controls are found too, and at any depth, not only among the direct children. A null
// parent widens the search to all windows of the thread.
HWND FindControl(HWND parent, int id) {
    Query q;
    q.id = id;
    q.visibleOnly = false;
    return Find(q, parent);
}

HWND FindByText(std::u16string_view text, HWND root) {
    // Query keeps only a pointer and needs a terminating zero, which a string_view does not
    // promise. The copy must live until Find returns.
    std::u16string s(text);
    Query q;
    q.text = s.c_str();
    return Find(q, root);
}

HWND FindByClass(const char16_t* className, HWND root) {
    Query q;
    q.className = className;
    return Find(q, root);
}

// Looks at visible windows only, so a dialog created but not yet shown gives null.
HWND FindDialog(int templateId) {
    Query q;
    q.templateId = templateId;
    return Find(q);
}

HWND ActiveModal() {
    auto loops = qx::ui::ThreadModalLoops();
    return loops.empty() ? nullptr : loops.back().hwnd;
}

// The centre is that of the whole window with its frame, and the click goes to that point of the
// screen rather than to hwnd directly.
bool Click(HWND hwnd, UINT modifiers) {
    if (!IsWindow(hwnd)) return false;
    return ClickScreen(CenterOf(hwnd), qx::ui::MouseButton::Left, 1, modifiers);
}

bool ClickAt(HWND hwnd, int x, int y, UINT modifiers) {
    return ClickClient(hwnd, x, y, qx::ui::MouseButton::Left, 1, modifiers);
}
bool RightClickAt(HWND hwnd, int x, int y, UINT modifiers) {
    return ClickClient(hwnd, x, y, qx::ui::MouseButton::Right, 1, modifiers);
}
bool DoubleClickAt(HWND hwnd, int x, int y, UINT modifiers) {
    return ClickClient(hwnd, x, y, qx::ui::MouseButton::Left, 2, modifiers);
}

// The result tells only whether the press was taken. The releases are queued in either case, and
// the loop runs after the last of them.
bool PressKey(UINT vk, UINT modifiers) {
    HoldModifiers(modifiers, true);
    bool ok = Key(vk, true);
    Key(vk, false);
    HoldModifiers(modifiers, false);
    PumpOutsideAnswers();
    return ok;
}

namespace {

// The one of controls that is or holds the focus window; null when none.
HWND FocusHolder(const std::vector<HWND>& controls) {
    const HWND focus = ::GetFocus();
    for (HWND c : controls)
        if (c && (c == focus || ::IsChild(c, focus))) return c;
    return nullptr;
}

// One step of a Tab cycle: the focus now noted; true when the cycle is round.
bool NoteFocus(std::vector<HWND>& seen, HWND now) {
    // With focus going A, A, B, C, A the list becomes A, B, C, A and the last call gives true. The
    // size test keeps a focus that has not yet left A from counting as a full round.
    if (seen.empty() || now != seen.back()) seen.push_back(now);
    return seen.size() > 1 && now == seen.front();
}

// The state of one cycle across many answers. It is shared because the call that starts the cycle
// returns before the first answer runs.
struct ModalCycle {
    std::vector<HWND> controls;
    bool back = false;
    int keysLeft = 0;
    std::vector<HWND> seen;
    std::function<void(std::vector<HWND>)> done;
};

// Each turn is one answer: it reads where the last key put the focus, presses the next key and
// registers the following turn. The focus cannot be read right after PressKey, as the modal loop
// handles the key only once this answer has returned.
void ModalCycleTurn(const std::shared_ptr<ModalCycle>& cycle) {
    OnNextModal([cycle](HWND modal) {
        // The count drops only while the cycle is open. With maxKeys 2, two turns press a key and
        // the third finds 0 and ends the cycle with what was seen.
        if (NoteFocus(cycle->seen, FocusHolder(cycle->controls)) || cycle->keysLeft-- <= 0) {
            cycle->done(cycle->seen);
        } else {
            PressKey(VK_TAB, cycle->back ? kShift : 0);
            ModalCycleTurn(cycle);
        }
        // The loop looks for the next answer (done's too) only when it wakes.
        ::PostMessageW(modal, WM_NULL, 0, 0);
    });
}

} // namespace

std::vector<HWND> TabCycle(const std::vector<HWND>& controls, bool back, int maxKeys) {
    std::vector<HWND> seen;
    // The starting control is noted before any key, since the cycle ends on coming back to the
    // first entry.
    NoteFocus(seen, FocusHolder(controls));
    for (int i = 0; i < maxKeys; ++i) {
        PressKey(VK_TAB, back ? kShift : 0);
        Pump();
        if (NoteFocus(seen, FocusHolder(controls))) break;
    }
    return seen;
}

void TabCyclesInModal(HWND modal, const std::vector<HWND>& controls, int maxKeys,
                      std::function<void(std::vector<HWND> forward, std::vector<HWND> backward)> done) {
    // The controls are copied: the second cycle starts from a later answer, when the caller's
    // vector may be gone.
    auto start = [controls, maxKeys](bool back, std::function<void(std::vector<HWND>)> then) {
        auto cycle = std::make_shared<ModalCycle>();
        cycle->controls = controls;
        cycle->back = back;
        cycle->keysLeft = maxKeys;
        cycle->done = std::move(then);
        if (!controls.empty()) ::SetFocus(controls[0]);
        ModalCycleTurn(cycle);
    };
    // The backward cycle starts only from the end of the forward one, because both move the same
    // focus.
    start(false, [start, done](std::vector<HWND> forward) {
        start(true, [forward, done](std::vector<HWND> backward) { done(forward, std::move(backward)); });
    });
    ::PostMessageW(modal, WM_NULL, 0, 0);
}

std::vector<HWND> DialogInputs(HWND dialog) {
    std::vector<HWND> inputs;
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const DWORD style = (DWORD)::GetWindowLongW(c, GWL_STYLE);
        // The style bits are read instead of IsWindowVisible, which would reject every control
        // while the dialog itself is not shown. A hidden or disabled child dialog is left out with
        // all its controls.
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
        if (::GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            const std::vector<HWND> inner = DialogInputs(c);
            inputs.insert(inputs.end(), inner.begin(), inner.end());
            continue;
        }
        WCHAR cls[32] = {};
        ::GetClassNameW(c, cls, 32);
        const std::u16string name = cls;
        // The low four bits of a button's style hold its kind, so they are compared as a number
        // and not tested as flags.
        if (name == u"Static" || (name == u"Button" && (style & 0x0F) == BS_GROUPBOX)) continue;
        inputs.push_back(c);
    }
    return inputs;
}

void TypeText(std::u16string_view text) {
    for (char16_t c : text) {
        UINT vk = 0;
        bool shift = false;
        // The key codes of letters are those of the capitals: u'm' (0x6D) becomes 0x4D. A capital
        // has the same code and differs by the Shift held around it.
        if (c >= u'a' && c <= u'z')
            vk = c - 32;
        else if (c >= u'A' && c <= u'Z')
            vk = c, shift = true;
        else if (c >= u'0' && c <= u'9')
            vk = c;
        else if (c == u' ')
            vk = VK_SPACE;
        else if (c == u'\n' || c == u'\r')
            vk = VK_RETURN, c = u'\r';
        else if (c == u'\t')
            vk = VK_TAB;
        // Characters such as u'é' or u'.' have no key here and arrive as a character alone,
        // without key down or up.
        if (!vk) {
            qx::ui::InjectChar(c);
            continue;
        }
        if (shift) Key(VK_SHIFT, true);
        Key(vk, true, c);
        Key(vk, false, c);
        if (shift) Key(VK_SHIFT, false);
    }
    PumpOutsideAnswers();
}

std::u16string Text(HWND hwnd) {
    if (!IsWindow(hwnd)) return std::u16string();
    LRESULT n = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    // The length leaves out the terminating zero while WM_GETTEXT counts it in the buffer size:
    // five characters need room for six, and the resize below cuts back to those really copied.
    std::u16string s((size_t)(n > 0 ? n : 0) + 1, u'\0');
    LRESULT got = SendMessageW(hwnd, WM_GETTEXT, (WPARAM)s.size(), (LPARAM)s.data());
    s.resize((size_t)(got > 0 ? got : 0));
    return s;
}

int CheckState(HWND hwnd) {
    return (int)SendMessageW(hwnd, BM_GETCHECK, 0, 0);
}

bool RenderToPng(HWND hwnd, const std::string& path) {
    return qx::ui::RenderWindowToPng(hwnd, path.c_str());
}

namespace {

// The colours of an image surface, row by row; none for a failed one.
std::vector<COLORREF> ColoursOf(cairo_surface_t* s, int* width, int* height) {
    // Takes over the surface and destroys it on every path, so callers must not use it afterwards.
    // Cairo reports a failed load as a surface in an error state, not as null, hence the status
    // test.
    std::vector<COLORREF> out;
    *width = *height = 0;
    if (!s) return out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
        // Cairo may still hold pending drawing; it must be flushed before the pixels are read
        // directly.
        cairo_surface_flush(s);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        if (data && w > 0 && h > 0) {
            out.reserve((size_t)w * (size_t)h);
            for (int y = 0; y < h; ++y) {
                // The stride counts bytes and may exceed four times the width, so the row is found
                // in bytes before the cast. A pixel 0xFF112233 becomes the COLORREF 0x00332211.
                auto* row = (const uint32_t*)(data + (size_t)y * cairo_image_surface_get_stride(s));
                for (int x = 0; x < w; ++x)
                    out.push_back(RGB((row[x] >> 16) & 0xFF, (row[x] >> 8) & 0xFF, row[x] & 0xFF));
            }
            *width = w;
            *height = h;
        }
    }
    cairo_surface_destroy(s);
    return out;
}

} // namespace

// ColoursOf writes the size through the pointers while colours_ is being initialised. width_ and
// height_ must stay declared before colours_, or their own initialisers would set them back to 0.
PixelImage::PixelImage(HWND hwnd)
    : colours_(ColoursOf(qx::ui::RenderWindowToSurface(hwnd), &width_, &height_)) {}

PixelImage::PixelImage(const std::string& png)
    : colours_(ColoursOf(cairo_image_surface_create_from_png(png.c_str()), &width_, &height_)) {}

// Renders the whole window for one pixel; to read several, keep a PixelImage.
COLORREF PixelAt(HWND hwnd, int x, int y) {
    return PixelImage(hwnd).At(x, y);
}

COLORREF ShownPixelAt(HWND hwnd, int x, int y) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    RECT wr{};
    POINT p{x, y};
    if (!root || !GetWindowRect(root, &wr) || !ClientToScreen(hwnd, &p)) return CLR_INVALID;
    cairo_surface_t* s = qx::ui::ShownImageOf(hwnd);
    if (!s) return CLR_INVALID;
    COLORREF c = CLR_INVALID;
    // The image starts at the corner of the top-level window, frame included. With that window at
    // (100, 50), a point at (110, 75) on the screen is pixel (10, 25).
    const int ix = p.x - wr.left, iy = p.y - wr.top;
    if (ix >= 0 && iy >= 0 && ix < cairo_image_surface_get_width(s) && iy < cairo_image_surface_get_height(s)) {
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s) +
                                      (size_t)iy * cairo_image_surface_get_stride(s));
        uint32_t v = row[ix];
        c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    cairo_surface_destroy(s);
    return c;
}

bool ShownToPng(HWND hwnd, const std::string& path) {
    cairo_surface_t* s = qx::ui::ShownImageOf(hwnd);
    if (!s) return false;
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

void SetPreTranslate(std::function<bool(MSG& msg)> filter) {
    tlsFilter = std::move(filter);
}

void Pump() {
    if (InAnswer()) return;
    MSG m;
    // Messages posted by the handlers are taken in the same run, and there is no time limit;
    // RunUntil has one.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // The quit message is posted again for the loop further out that it is meant for.
            // Pumping must stop here, or this loop would take it again without end.
            PostQuitMessage((int)m.wParam);
            return;
        }
        HandleOne(m);
    }
}

bool RunUntil(const std::function<bool()>& cond, DWORD timeoutMs) {
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition is looked at before each message, so once it holds the rest of the queue
        // stays untouched.
        if (cond()) return true;
        // Inside an answer the modal loop owns the queue, so there is no waiting here.
        if (InAnswer()) return cond();
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage((int)m.wParam);
                return cond();
            }
            HandleOne(m);
            // A steady stream of messages does not hold the wait past its time.
            if (clock::now() >= deadline) return cond();
            continue;
        }
        auto now = clock::now();
        if (now >= deadline) return cond();
        // The cast rounds down, so less than a millisecond left gives 0; the wait then uses 1
        // instead of spinning until the deadline.
        DWORD left = (DWORD)std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Anything to handle, timers that fell due while waiting included.
        MsgWaitForMultipleObjectsEx(0, nullptr, left ? left : 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

bool SoonTrue(const std::function<bool()>& cond, DWORD timeoutMs) {
    // The bound is the clock's: on a loaded machine a round takes longer
    // than its 20 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Each short run ends with a fresh look at the condition even when no message came. With a
    // time-out of 0 the loop is skipped and the condition is tested once.
    while (std::chrono::steady_clock::now() < deadline)
        if (RunUntil(cond, 20)) return true;
    return cond();
}

int DestroyThreadWindows() {
    // The windows are listed first, because destroying them during the enumeration would change
    // what it walks over.
    std::vector<HWND> tops;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    int destroyed = 0;
    for (HWND hwnd : tops) {
        // An owner destroys its owned windows first.
        if (!IsWindow(hwnd)) continue;
        DestroyWindow(hwnd);
        // Windows that went with their owner are not counted: an owner listed before its one owned
        // window gives 1.
        ++destroyed;
    }
    return destroyed;
}

} // namespace qx::testkit
