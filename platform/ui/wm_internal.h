// Internal state of the window manager, shared by its source files and by
// the parts of the layer built into platform/ui (controls, dialogs).
//
// Locking: one mutex (UserMutex) guards the window table, the classes and
// every Wnd field; it is never held while a window procedure, a hook or the
// backend runs. Queue contents are guarded by the process-wide wait lock
// (qx::WaitLock) so that MsgWaitForMultipleObjects can wait on a queue and
// kernel objects together. Order: UserMutex before WaitLock, never the other
// way round.
#pragma once
#pragma GCC visibility push(default)

#include "ui/ui.h"
#include "ui/input.h"
#include "ui/region.h"
#include "ui/wm.h"
#include "win/waitables.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace qx::ui {

std::mutex& UserMutex();
using UserLock = std::unique_lock<std::mutex>;

// Releases a held lock for a scope (to call out) and takes it back.
class Unlocked {
public:
    explicit Unlocked(UserLock& l) : l_(l) { l_.unlock(); }
    ~Unlocked() { l_.lock(); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;

private:
    UserLock& l_;
};

// Milliseconds on the monotonic clock: 64-bit for deadlines, 32-bit for
// message times (as GetTickCount).
uint64_t NowMs();
inline DWORD TickNow() {
    return (DWORD)NowMs();
}
DWORD ThisTid();

// Case-insensitive comparison of class, property and message names.
std::u16string FoldName(const WCHAR* s);
// A name argument: a string, or an atom made by MAKEINTATOM.
bool IsAtomArg(const WCHAR* s);
// The atom of a name in the one user atom table (class names, registered
// messages and property names), adding it when add is set; 0 if absent.
ATOM NameAtom(const WCHAR* name, bool add);

struct WndClass {
    std::u16string name;
    std::u16string folded;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HICON hIconSm = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    std::u16string menuName;
    ULONG_PTR menuId = 0; // when the menu name is an integer resource
    bool system = false;
    std::vector<BYTE> extra;
    int windows = 0;
};

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    UINT disabledArrows = 0; // ESB_DISABLE_* bits
    bool initialised = false;
};

struct Queue;

struct Wnd {
    HWND handle = nullptr;
    std::shared_ptr<WndClass> cls;
    DWORD style = 0;
    DWORD exStyle = 0;
    Wnd* parent = nullptr; // the desktop (or the message-only root) for top-level windows
    HWND owner = nullptr;
    // The child window named as the parent of an owned pop-up (a combo box
    // for its drop-down list): the pop-up goes with that child, not before
    // its top-level owner's WM_DESTROY.
    HWND ownerChild = nullptr;
    HWND anchor = nullptr; // a tip's window (SetPopupAnchor)
    std::vector<Wnd*> children; // z-order, [0] is the top
    RECT window{};              // in the parent's client coordinates (screen for top-level windows)
    RECT client{};              // same coordinates
    std::u16string text;
    WNDPROC proc = nullptr;
    HINSTANCE hInstance = nullptr;
    UINT_PTR id = 0; // control id, or the menu of a top-level window
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::u16string, HANDLE>> props; // folded name or "#atom"
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    DWORD tid = 0;
    std::shared_ptr<Queue> queue;

    bool destroySent = false;     // WM_DESTROY sent (or never due)
    bool destroyUnderWay = false; // its own DestroyWindow or final step began
    bool destroyed = false;

    // placement
    RECT normal{}; // restored rectangle while minimised or maximised
    POINT minPos{-1, -1};
    POINT maxPos{-1, -1};
    bool restoreMaximized = false;

    // painting
    Region update;              // client coordinates
    bool erase = false;         // WM_ERASEBKGND due at BeginPaint
    bool ncPaint = false;       // WM_NCPAINT due
    bool internalPaint = false; // WM_PAINT without an update region
    bool paintPending = false;  // counted in the queue's paintCount
    bool redrawOff = false;     // WM_SETREDRAW FALSE
    bool activeFrame = false;   // caption drawn active (WM_NCACTIVATE)
    int menuBarHeight = kMenuBar;

    ScrollBarState hbar, vbar;
    cairo_surface_t* surface = nullptr; // top-level windows: the backing image

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
    HMENU Menu() const { return IsChild() ? nullptr : (HMENU)id; }
};

// ---- messages and queues -----------------------------------------------------------

struct SentMessage {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool notify = false;    // SendNotifyMessage: nobody waits
    bool started = false;   // the receiver took it
    bool replied = false;   // result is final (ReplyMessage or return)
    bool abandoned = false; // the sender gave up (time-out)
    LRESULT result = 0;
};

// A raw input event before the receiving thread turns it into a message.
struct RawInput {
    enum Kind { Mouse, Key, Char } kind = Mouse;
    POINT pt{};
    MouseButton button = MouseButton::None;
    MouseAction action = MouseAction::Move;
    DWORD mk = 0;
    int wheel = 0;
    UINT vk = 0;
    bool down = false;
    bool wasDown = false;
    bool asyncWhenTaken = false; // the key's asynchronous state changes when the thread takes it
    bool madeUp = false;         // a key change no keystroke of the user's made (InjectKeyChange)
    // A key the window system holds down and repeats (InjectHeldKey): its
    // press, a repeat or its release.
    enum class Held { No, Press, Repeat, Release } held = Held::No;
    WCHAR ch = 0;
    DWORD time = 0;
};

struct QueuedInput {
    bool cooked = false;
    MSG msg{};
    WCHAR ch = 0; // character of a key message, when the injector knew it
    RawInput raw;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    uint64_t due = 0;
    TIMERPROC proc = nullptr;
    uint64_t seq = 0;
};

struct Queue : public qx::Waitable {
    explicit Queue(DWORD t) : tid(t) {}
    KernelType Type() const override { return KernelType::Other; }
    // New input since the thread last looked (what WaitMessage waits for).
    bool IsSignaledFor(DWORD) const override;

    const DWORD tid;

    // ---- under WaitLock ----
    bool alive = true;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    std::deque<QueuedInput> input;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    int paintCount = 0;
    DWORD changed = 0; // QS_* bits added since the last look
    bool waiting = false;
    uint64_t lastLook = 0;   // when the thread last retrieved or waited: hang detection
    uint64_t timerLook = 0;  // when the queue was last read: timers due after it are new input
    uint64_t generation = 0; // bumped by every change a waiter must see

    // QS_* bits of what is in the queue now (timers due at now).
    DWORD Present(uint64_t now) const;
    // Earliest due time of a timer, or UINT64_MAX.
    uint64_t NextTimerDue() const;

    // ---- under UserMutex ----
    HWND focus = nullptr;
    HWND active = nullptr;

    // ---- the owning thread only ----
    BYTE keys[256] = {};                 // key state as of the last retrieved input
    std::vector<SentMessage*> receiving; // messages from other threads being handled
    MSG last{};                          // last retrieved message (time and position)
    WCHAR lastKeyChar = 0;               // character stored with the last retrieved key message
    MSG lastKeyMsg{};
    struct {
        HWND hwnd = nullptr;
        UINT msg = 0;
        DWORD time = 0;
        POINT pt{};
    } lastClick;
    CreateHookSlot createHook;
    IdleHookSlot idleHook;
};

// The calling thread's queue, created on first need.
Queue& ThisQueue();
std::shared_ptr<Queue> ThisQueueShared();
// The queue of a thread if it has one.
std::shared_ptr<Queue> QueueOfThread(DWORD tid);
// Marks bits as new and wakes the queue's thread (WaitLock not held).
void SignalQueue(Queue& q, DWORD bits);
// Same with WaitLock held; call WakeQueueThread after releasing it.
void MarkQueueLocked(Queue& q, DWORD bits);
void WakeQueueThread(Queue& q);
// Queues a posted message; false when the queue is gone or full.
bool PostToQueue(Queue& q, const MSG& m);

// Handles messages sent to this thread by others; true when any was handled.
bool HandleIncomingSent(Queue& q);
// Waits (WaitLock held by lk) until woken or deadline (ms, UINT64_MAX for none).
void WaitOnQueue(std::unique_lock<std::mutex>& lk, Queue& q, uint64_t deadline);
// The idle hook of the calling thread, if any (called before a wait).
void RunIdleHook(Queue& q);
// Pumps the backend's events when it wants this thread to.
void PumpBackend(Queue& q);
// Turns the first raw input event of the queue into a message (owning
// thread, no locks held); false when there was none. Events are cooked one
// at a time when retrieval reaches them, so that capture and activation
// set by earlier messages apply to later ones.
bool CookFirstRaw(Queue& q);
// The keyboard focus or the activation of the queue's thread changed: keys
// that a look ahead (PeekMessage without removing) already made messages of
// go to the window that has the focus when they are retrieved, and keys
// held for a window that takes none go there too, in the order typed.
void RebindKeys(Queue& q);
// Applies a retrieved input message to the thread's key state.
void ApplyKeyState(Queue& q, const MSG& m);

// Calls a window procedure of this thread (or sends across threads).
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Drops posted messages, input and timers of a window being destroyed.
void PurgeWindowMessages(Wnd* w);
// The next window of this thread that needs WM_PAINT (UserMutex held);
// allowed limits the choice when not null.
Wnd* FindPaintWindow(Queue& q, const std::vector<HWND>* allowed);
// Turns a key message into characters (TranslateMessage's work).
WCHAR KeyToChar(const Queue& q, UINT vk);
// Sends a message to a window of another thread and waits (SendMessageTimeout).
bool SendAcross(const std::shared_ptr<Queue>& target, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags,
                DWORD timeout, LRESULT* result);

// ---- the window table (UserMutex held) ------------------------------------------

// The class a name (or atom) names for a module; UserMutex held.
std::shared_ptr<WndClass> FindClass(const WCHAR* name, HINSTANCE hInstance);

struct Globals {
    std::unordered_map<uintptr_t, std::shared_ptr<Wnd>> windows;
    uintptr_t nextHandle = 0x10000;
    Wnd* desktop = nullptr;
    Wnd* messageRoot = nullptr;
    std::vector<std::shared_ptr<WndClass>> classes;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos{0, 0};
    BYTE asyncKeys[256] = {};
    // The top-level window that took the last press of each key the window
    // system holds (InjectHeldKey); null: none did.
    HWND heldKeyPressedIn[256] = {};
    const MenuBarHooks* menuHooks = nullptr;
    CursorLoader cursorLoader = nullptr;
    UINT activateMsg = 0; // private message: activate from another thread
};
Globals& G();

// The window a handle names, or null (destroyed and foreign handles too).
Wnd* Find(HWND h);
// Same, setting ERROR_INVALID_WINDOW_HANDLE when absent.
Wnd* FindOrFail(HWND h);
// A table entry for a new window.
Wnd* NewWnd();
void DeleteWnd(Wnd* w);

bool IsTopLevel(const Wnd* w);
Wnd* RootOf(Wnd* w); // GA_ROOT
bool IsDescendant(const Wnd* ancestor, const Wnd* w);
// Visible with every ancestor visible.
bool IsVisibleTree(const Wnd* w);
// Visible and drawing (no WM_SETREDRAW FALSE on it or an ancestor).
bool IsDrawable(const Wnd* w);
// The screen offset of a window's parent client area.
POINT ParentOrigin(const Wnd* w);
RECT WindowRectScreen(const Wnd* w);
RECT ClientRectScreen(const Wnd* w);
// A window's rectangles relative to its top-level window's top-left corner.
RECT WindowRectInTop(const Wnd* w);
RECT ClientRectInTop(const Wnd* w);
// A window's client rectangle in its own client coordinates.
RECT ClientRectLocal(const Wnd* w);

// Flags of WM_WINDOWPOSCHANGED that tell whether the client area moved or
// changed size (DefWindowProc sends WM_MOVE / WM_SIZE from them).
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// Z-order of a window among its siblings.
void Unlink(Wnd* w);
void LinkAt(Wnd* w, Wnd* parent, HWND insertAfter);

// Non-client layout of a window of the given size (window coordinates).
struct NcLayout {
    RECT window{};
    RECT client{};
    int frame = 0;  // outer frame width
    RECT caption{}; // empty when none
    RECT menu{};
    RECT vscroll{};
    RECT hscroll{};
    RECT grip{}; // corner between two scroll bars
    RECT sysBox{}, minBox{}, maxBox{}, closeBox{}, helpBox{};
    bool thick = false;
};
NcLayout ComputeNcLayout(DWORD style, DWORD exStyle, int menuHeight, int width, int height);
NcLayout LayoutOf(const Wnd* w);
int NcHitTest(HWND hwnd, POINT screen);

// WM_PARENTNOTIFY to the parent and on up the chain of child windows that
// allow it; screen converts a point to each receiver's client coordinates.
void SendParentNotify(HWND hwnd, WPARAM wp, LPARAM lp, const POINT* screen);
// Minimum and maximum tracking sizes (WM_GETMINMAXINFO sent; no lock held).
MINMAXINFO DefaultMinMax(const Wnd* w);
MINMAXINFO QueryMinMax(HWND hwnd);
// Moves a window to its minimised, maximised or restored place
// (SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE) without showing it; no lock held.
void MinMaximize(HWND hwnd, int cmd);

// ---- painting --------------------------------------------------------------------------

// Adds (RDW_INVALIDATE) or removes (RDW_VALIDATE) an area of the window's
// update region (client coordinates; null: the whole client area) with the
// RedrawWindow flags and its rules for children. UserMutex held.
constexpr UINT kRdwFrameOnly = 0x10000; // RDW_FRAME without touching the client area
void InvalidateLocked(Wnd* w, const Region* area, UINT flags);
void RecountPaint(Wnd* w);
// Validates the window and its descendants (hidden windows have none).
// A window about to paint `area` (client coordinates) over children it does
// not clip, or over siblings above it that it does not clip, invalidates the
// parts of them it covers, so that they are painted again after it.
void InvalidateOverdrawn(Wnd* w, const Region& area);
void ValidateTree(Wnd* w);
// Invalidates the area of the parent's client a window covered (hide, move).
void InvalidateParentArea(Wnd* w, const RECT& rectInParent);
// Creates or resizes a top-level window's backing image.
void EnsureSurface(Wnd* w);
void FreeSurface(Wnd* w);
// The visible area of a window in its top-level window's coordinates
// (rootRelative: relative to root instead).
Region VisibleRegion(Wnd* w, bool clientArea, bool clipChildren, bool clipSiblings, Wnd* root = nullptr);
// Sends WM_NCPAINT / WM_ERASEBKGND / WM_PAINT due now (RDW_UPDATENOW, RDW_ERASENOW).
void UpdateNow(HWND hwnd, bool eraseOnly, bool allChildren);
// Paints the non-client area of a window (frame, caption, scroll bars).
void PaintNonClient(HWND hwnd, HRGN clip);
// Paints the non-client area again now when the window can be drawn.
void RepaintFrame(HWND hwnd);

// ---- scroll bars (scrollbar.cpp) -------------------------------------------------------
// The parts of a scroll bar.
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
ScrollPart ScrollHitPart(const RECT& bar, bool vertical, const ScrollBarState& s, POINT p);
// Thumb rectangle and the pixel track it moves in.
void ScrollThumb(const RECT& bar, bool vertical, const ScrollBarState& s, int* thumbStart, int* thumbLength,
                 int* trackStart, int* trackLength);
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled,
                   ScrollPart pressed);
// The part of a standard scroll bar being pressed now (drawn sunken).
ScrollPart PressedScrollPart(HWND hwnd, bool vertical);
// Runs the tracking loop for a button press on a standard scroll bar.
void TrackStandardScrollBar(HWND hwnd, bool vertical, POINT screen);
// Runs the tracking loop for a caption button (close, minimise, maximise).
void TrackCaptionButton(HWND hwnd, int hit);
// The next message of a modal tracking loop run while hwnd holds the
// capture (wm_sizing.cpp), waiting for one; false when the capture or the
// window is gone or WM_QUIT came (posted again for the loop outside).
bool NextTrackingMessage(HWND hwnd, MSG& m);

// ---- sizing with the mouse (wm_sizing.cpp) ---------------------------------------------
// The rectangle a sizing drag by (dx, dy) on a WMSZ_ edge gives, the size
// held within the minimum and maximum tracking sizes.
RECT SizingRect(const RECT& start, int edge, int dx, int dy, const MINMAXINFO& mmi);
// Runs the SC_SIZE loop on a WMSZ_ edge; anchor is where the button went
// down (screen coordinates).
void TrackSizing(HWND hwnd, int edge, POINT anchor);

// ---- default answers (defproc.cpp) ----------------------------------------------------
// A click came between Alt's press and its release: the release opens no
// menu (the calling thread's windows).
void ForgetLoneAlt();

// ---- focus and activation ------------------------------------------------------------
// Activates a top-level window of this thread (WM_NCACTIVATE, WM_ACTIVATE).
bool ActivateWindow(HWND hwnd, int how);
// Chooses a new active window when the active one goes away. When no other
// window of the thread can take activation, a window that is only hidden
// (keepWhenAlone) stays active, as on Windows; otherwise nothing is active.
void ActivateOtherWindow(HWND leaving, bool keepWhenAlone = false);
// Focus, capture and activation bookkeeping of a dying window.
// The window lost activation: the tips it owns (tooltips, and pop-ups that
// sit on top as tool windows without a caption) and the tips anchored in
// it get WM_CANCELMODE, which hides them, and a menu the thread tracks
// closes.
void CloseTransientPopups(HWND owner);
// The window moved, was sized or hidden, or scrolled: the same tips go,
// menus stay.
void CloseAnchoredPopups(HWND hwnd);
void ForgetWindowState(Wnd* w);

// A DC on a window (DCX_* flags); clip limits the client or window area
// further and exclude takes parts away (both in that area's coordinates).
// No lock held.
HDC AcquireDC(HWND hwnd, DWORD flags, const Region* clip, const Region* exclude = nullptr);
// A GDI region's rectangles as a Region; false when hrgn is not a region.
bool RegionFromHrgn(HRGN hrgn, Region& out);
// Sets a GDI region to a Region; returns the region kind (NULLREGION...).
int StoreInHrgn(HRGN hrgn, const Region& r);
// Frees a DC made by AcquireDC and presents what it drew; false if unknown.
bool ReleaseWindowDC(HDC dc);

// Rendering into a fresh image instead of the window's backing image
// (RenderWindowToSurface); DCs of windows inside root draw there. UserMutex held.
struct RenderTarget {
    Wnd* root = nullptr;
    cairo_surface_t* surface = nullptr;
};
RenderTarget*& ActiveRender();

// ---- the backend (no locks held) ---------------------------------------------------------
void PresentTop(HWND top, const RECT& damageInTop);

} // namespace qx::ui

#pragma GCC visibility pop
