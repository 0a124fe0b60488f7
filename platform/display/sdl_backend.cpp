// The SDL2 backend: top-level windows as SDL windows showing the layer's
// images (framed by the desktop's window manager where one runs), SDL's
// events as injected input, SDL's clipboard.
#include "display/sdl_backend.h"

#include "display/sdl_bell.h"
#include "display/sdl_keys.h"
#include "display/sdl_window_manager.h"
#include "display/sdl_x11_focus.h"
#include "display/sdl_x11_held_keys.h"
#include "display/sdl_x11_keys.h"
#include "display/user_action.h"
#include "display/wm_hittest.h"
#include "ui/backend.h"
#include "ui/dialogs.h"
#include "ui/dlg_modal.h"
#include "ui/input.h"
#include "ui/program_name.h"
#include "ui/shell_api.h"
#include "ui/ui.h"
#include "win/codepage.h"
#include "win/system.h"
#include "win/work_area.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qx::display {

namespace {

DWORD ThisThread() {
    return (DWORD)gettid();
}

// A test switch: QX_TEST_EVENT_PUMP_DELAY_MS (1 to 1000) has the display
// thread wait that long each time before it looks at its events, as a
// program slowed down (busy painting, a sanitizer build, a loaded machine)
// leaves the window system's events waiting. 0 without it.
Uint32 PumpDelayMs() {
    const char* text = getenv("QX_TEST_EVENT_PUMP_DELAY_MS");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long ms = strtol(text, &end, 10);
    return *end == 0 && ms > 0 && ms <= 1000 ? (Uint32)ms : 0;
}

// Pixels of a damaged area, copied for a window of another thread.
struct Patch {
    RECT area{};
    int stride = 0;
    std::vector<uint32_t> px;
};

class SdlBackend final : public qx::ui::Backend {
public:
    explicit SdlBackend(DWORD tid, SIZE screen) : tid_(tid), screen_(screen), pumpDelayMs_(PumpDelayMs()) {}

    const char* Name() const override { return "sdl"; }

    void CreateNativeWindow(HWND top, const RECT& r, DWORD style, DWORD exStyle) override {
        WCHAR cls[32] = {};
        GetClassNameW(top, cls, 32);
        std::u16string name(cls);
        const bool owned = GetWindow(top, GW_OWNER) != nullptr;
        const RECT managerFrame = ManagerFrame(style, exStyle);
        const std::u16string untitled = qx::ui::ProgramName();
        Run([this, top, r, style, exStyle, name, owned, managerFrame, untitled] {
            Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
            // A drop-down (a combo box's list, a cell's expanded text: an
            // owned caption-less pop-up over everything) is no window of the
            // desktop's: like a menu, the window manager neither frames it
            // nor gives it the keyboard focus, and its owner stays active.
            const bool tip = name == u"tooltips_class32";
            const bool dropDown =
                !tip && owned && (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION &&
                (exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) == (WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
            if (name == u"#32768" || dropDown)
                flags |= SDL_WINDOW_POPUP_MENU;
            else if (tip)
                flags |= SDL_WINDOW_TOOLTIP;
            else if (exStyle & WS_EX_TOOLWINDOW)
                flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
            // Only a window of its own sits above every program; an owned one
            // (a tip) stays above its owner only.
            if ((exStyle & WS_EX_TOPMOST) && !owned) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
            int w = std::max(1, (int)(r.right - r.left)), h = std::max(1, (int)(r.bottom - r.top));
            SDL_Window* win = SDL_CreateWindow("", r.left, r.top, w, h, flags);
            if (!win) return;
            ClearCreatedOwner(win);
            if (IsListed(win)) SetDesktopTitle(win, untitled);
            // Where a window manager runs, it draws a captioned window's title
            // bar and border and moves, sizes and closes it: the native window
            // shows the rest of the image (menu bar and client area).
            const bool managed = (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD) &&
                                 !(flags & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP)) &&
                                 WindowManagerRuns(win);
            // A fixed dialog or message box (no sizing, no minimise or
            // maximise box) keeps its own caption with only its own buttons:
            // a manager may draw buttons its hints refuse (a minimise that
            // would hide a modal box, a maximise that does nothing).
            const bool ownCaption = managed && !(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
            if (ownCaption) {
                SetManagerActions(win, false, false, false);
                SDL_SetWindowHitTest(win, HitTest, this);
            } else if (managed) {
                SDL_SetWindowBordered(win, SDL_TRUE);
                SDL_SetWindowResizable(win, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
                SetManagerActions(win, (style & WS_THICKFRAME) != 0, (style & WS_MAXIMIZEBOX) != 0, true);
                const RECT in = managerFrame;
                SDL_SetWindowSize(win, std::max(1, w - (int)(in.left + in.right)),
                                  std::max(1, h - (int)(in.top + in.bottom)));
                SDL_SetWindowPosition(win, r.left + in.left, r.top + in.top);
            } else {
                SDL_SetWindowHitTest(win, HitTest, this);
            }
            // The program's first window: the user started it now.
            if (!userAction_.UserTime()) userAction_.Started(ServerTimeNow(win));
            std::lock_guard<std::mutex> g(lock_);
            windows_[top] = win;
            byId_[SDL_GetWindowID(win)] = top;
            if (dropDown) dropDowns_.insert(top);
            if (managed) frames_[top] = ownCaption ? RECT{} : managerFrame;
        });
    }

    void DestroyNativeWindow(HWND top) override {
        HWND owner = GetWindow(top, GW_OWNER);
        if (owner) owner = GetAncestor(owner, GA_ROOT);
        Run([this, top, owner] {
            SDL_Window* win = nullptr;
            {
                std::lock_guard<std::mutex> g(lock_);
                auto it = windows_.find(top);
                if (it == windows_.end()) return;
                win = it->second;
                byId_.erase(SDL_GetWindowID(win));
                windows_.erase(it);
                frames_.erase(top);
                dropDowns_.erase(top);
            }
            modal_.erase(top);
            if (SDL_GetKeyboardFocus() == win) HandFocusOn(top, owner);
            // Keys X sent to the window may still wait in the connection, and
            // SDL drops those of a window it no longer knows: hidden, the
            // window gets nothing more, and SDL queues what it got before
            // the window goes.
            SDL_HideWindow(win);
            ReadXEventsOf(win);
            SDL_DestroyWindow(win);
        });
    }

    void ShowNativeWindow(HWND top, bool show) override {
        bool activate = !(GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
        HWND owner = GetWindow(top, GW_OWNER);
        if (owner) owner = GetAncestor(owner, GA_ROOT);
        Run([this, top, show, activate, owner] {
            SDL_Window* win = WindowOf(top);
            if (!win) return;
            if (!show) {
                showEcho_.erase(top);
                if (SDL_GetKeyboardFocus() == win) HandFocusOn(top, owner);
                SDL_HideWindow(win);
                return;
            }
            // Without a window manager SDL gives every window it shows the
            // input focus; that focus is no activation of the user's.
            showEcho_[top] = SDL_GetTicks64();
            // An owned window stays above its owner, as the window manager
            // keeps a transient window (a dialog clicked behind stays in front).
            if (SDL_Window* ownerWin = owner ? WindowOf(owner) : nullptr;
                ownerWin && !(SDL_GetWindowFlags(win) & (SDL_WINDOW_TOOLTIP | SDL_WINDOW_POPUP_MENU)))
                SDL_SetWindowModalFor(win, ownerWin);
            if (IsManaged(top) && !(SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN))
                SetModalState(win, modal_.count(top) != 0);
            const bool placed = PlaceFramedWindow(top, win);
            // While the user works in another program, a window the program
            // shows leaves the keys there and asks for attention; one that
            // follows the user's own action tells the window manager when
            // that was, so that it gets the keys.
            if (activate && !userAction_.UserActsHere() && !MayTakeKeyboardFocus(win, AllWindows())) {
                ShowWithoutTakingFocus(win);
            } else {
                if (activate) SetUserTime(win, userAction_.UserTime());
                SDL_ShowWindow(win);
            }
            if (placed) FrameFollowsMoves(win);
            // A tip is shown above the others without taking the focus from
            // the window it explains.
            if (activate && !(SDL_GetWindowFlags(win) & SDL_WINDOW_TOOLTIP)) ComeForward(win);
        });
    }

    // The modal state is the loop's: a window shown while another one's
    // loop runs is no modal window, and a window stays one only while its
    // loop runs.
    void SetNativeWindowModal(HWND top, bool modal) override {
        Run([this, top, modal] {
            if (modal == (modal_.count(top) != 0)) return;
            if (modal)
                modal_.insert(top);
            else
                modal_.erase(top);
            SDL_Window* win = WindowOf(top);
            if (win && IsManaged(top)) SetModalState(win, modal);
        });
    }

    void ForegroundNativeWindow(HWND top) override {
        Run([this, top] {
            SDL_Window* win = WindowOf(top);
            if (!win || SDL_GetKeyboardFocus() == win) return;
            const Uint32 state = SDL_GetWindowFlags(win);
            if (!(state & SDL_WINDOW_SHOWN) ||
                (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_TOOLTIP | SDL_WINDOW_POPUP_MENU)) ||
                IsDropDown(top))
                return;
            if (!ComeForward(win)) return;
            if (!IsManaged(top)) RaiseOwnedAbove(top);
            SDL_SetWindowInputFocus(win);
        });
    }

    void UserAskedFromOutside() override {
        Run([this] {
            std::vector<SDL_Window*> all = AllWindows();
            userAction_.AskedFromOutside(all.empty() ? 0 : ServerTimeNow(all.front()));
        });
    }

    // Raises a window to the user, while the user works in this program or
    // in none, or when the user's last action asks for it (a window the
    // user started, a file handed over); while the user has gone on to
    // another program, the keys stay there and the window asks for
    // attention instead (until it gets the focus). False then.
    bool ComeForward(SDL_Window* win) {
        if (MayTakeKeyboardFocus(win, AllWindows())) {
            SDL_RaiseWindow(win);
            return true;
        }
        if (!userAction_.UserActsHere()) {
            SDL_FlashWindow(win, SDL_FLASH_UNTIL_FOCUSED);
            // The window was activated in the program while the keys stay
            // with the other program: the activation is withdrawn as when
            // the focus leaves, so that no caption of ours shows active.
            if (!SDL_GetKeyboardFocus()) focusLeftAt_ = std::max<Uint64>(1, SDL_GetTicks64());
            return false;
        }
        // Another program has the keys and the user asked for this window:
        // the window manager is asked as for the user's action.
        SDL_RaiseWindow(win);
        AskToActivate(win, userAction_.UserTime());
        return true;
    }

    void MoveNativeWindow(HWND top, const RECT& r) override {
        const bool zoomed = IsZoomed(top), iconic = IsIconic(top);
        Run([this, top, r, zoomed, iconic] {
            SDL_Window* win = WindowOf(top);
            if (!win || top == following_) return;
            const RECT in = ManagedFrameOf(top);
            if (IsManaged(top)) {
                // Minimised and maximised are the window manager's states:
                // the window follows the size it gives.
                const Uint32 state = SDL_GetWindowFlags(win);
                if (iconic) {
                    if (!(state & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(win);
                    return;
                }
                if (zoomed) {
                    if (state & SDL_WINDOW_MAXIMIZED)
                        FollowNativeWindow(top);
                    else
                        SDL_MaximizeWindow(win);
                    return;
                }
                if (state & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) SDL_RestoreWindow(win);
            }
            const RECT shown{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
            int x, y, w, h;
            SDL_GetWindowPosition(win, &x, &y);
            SDL_GetWindowSize(win, &w, &h);
            int nw = std::max(1, (int)(shown.right - shown.left)),
                nh = std::max(1, (int)(shown.bottom - shown.top));
            if (x != shown.left || y != shown.top) SDL_SetWindowPosition(win, shown.left, shown.top);
            if (w != nw || h != nh) SDL_SetWindowSize(win, nw, nh);
        });
    }

    // Before a framed window is shown: the window manager is to put the
    // window itself where the layer has it, its frame around it (see
    // ShowWindowAt). False for a window no manager frames, or one in the
    // manager's own state (minimised, maximised).
    bool PlaceFramedWindow(HWND top, SDL_Window* win) {
        if (!IsManaged(top) || IsZoomed(top) || IsIconic(top) || (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN))
            return false;
        RECT r{};
        GetWindowRect(top, &r);
        const RECT in = ManagedFrameOf(top);
        ShowWindowAt(win, r.left + in.left, r.top + in.top);
        return true;
    }

    // A window the desktop lists (in its task list, window switcher or
    // caption) with no title of its own shows the program's name, as a box
    // given none does.
    void SetNativeWindowTitle(HWND top, const std::u16string& title) override {
        std::u16string shown = title.empty() ? qx::ui::ProgramName() : title;
        Run([this, top, title, shown] {
            if (SDL_Window* win = WindowOf(top)) SetDesktopTitle(win, IsListed(win) ? shown : title);
        });
    }

    void Present(HWND top, cairo_surface_t* surface, const RECT& damage) override {
        int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
        RECT a{std::max(0, (int)damage.left), std::max(0, (int)damage.top), std::min((int)damage.right, sw),
               std::min((int)damage.bottom, sh)};
        if (a.right <= a.left || a.bottom <= a.top) return;
        Patch p;
        p.area = a;
        p.stride = a.right - a.left;
        p.px.resize((size_t)p.stride * (a.bottom - a.top));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = a.top; y < a.bottom; ++y)
            std::memcpy(&p.px[(size_t)(y - a.top) * p.stride], data + (size_t)y * stride + (size_t)a.left * 4,
                        (size_t)p.stride * 4);
        Run([this, top, p = std::move(p)] { Blit(top, p); });
    }

    void Wake(DWORD) override {}

    void PumpEvents(DWORD tid) override {
        if (tid != tid_) return;
        if (pumpDelayMs_) SDL_Delay(pumpDelayMs_);
        RunPending();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            Handle(e);
        LetGoUnreportedKey();
        KeepPointer();
        FollowFocusAway();
    }

    void HoldPointer(bool on) override {
        HWND fg = GetForegroundWindow();
        Run([this, on, fg] {
            holds_ = std::max(0, holds_ + (on ? 1 : -1));
            if (holds_ == 0) {
                SDL_CaptureMouse(SDL_FALSE);
                return;
            }
            // Only a program with the keyboard focus may hold the pointer: a
            // menu opened with a click while another program had the focus
            // takes it for the active window (the menu's keys need it too).
            if (!SDL_GetKeyboardFocus())
                if (SDL_Window* win = WindowOf(fg); win && (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN))
                    SDL_SetWindowInputFocus(win);
            KeepPointer();
        });
    }

    DWORD PollIntervalMs(DWORD tid) override { return tid == tid_ ? 10 : INFINITE; }

    bool SetClipboardText(const std::u16string& text) override {
        {
            std::lock_guard<std::mutex> g(lock_);
            clip_ = text;
        }
        std::string utf8 = qx::ToUtf8(text);
        Run([utf8] { SDL_SetClipboardText(utf8.c_str()); });
        return true;
    }

    bool GetClipboardText(std::u16string& text) override {
        if (ThisThread() == tid_) RefreshClipboard();
        std::lock_guard<std::mutex> g(lock_);
        text = clip_;
        return true;
    }

    SIZE ScreenSize() override { return screen_; }

    void SetCursorShape(HCURSOR, int standardId) override {
        Run([this, standardId] {
            SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
            switch (standardId) {
            case 32513:
                id = SDL_SYSTEM_CURSOR_IBEAM;
                break;
            case 32514:
                id = SDL_SYSTEM_CURSOR_WAIT;
                break;
            case 32515:
                id = SDL_SYSTEM_CURSOR_CROSSHAIR;
                break;
            case 32642:
                id = SDL_SYSTEM_CURSOR_SIZENWSE;
                break;
            case 32643:
                id = SDL_SYSTEM_CURSOR_SIZENESW;
                break;
            case 32644:
                id = SDL_SYSTEM_CURSOR_SIZEWE;
                break;
            case 32645:
                id = SDL_SYSTEM_CURSOR_SIZENS;
                break;
            case 32646:
                id = SDL_SYSTEM_CURSOR_SIZEALL;
                break;
            case 32648:
                id = SDL_SYSTEM_CURSOR_NO;
                break;
            case 32649:
                id = SDL_SYSTEM_CURSOR_HAND;
                break;
            case 32650:
                id = SDL_SYSTEM_CURSOR_WAITARROW;
                break;
            default:
                break;
            }
            SDL_Cursor*& c = cursors_[id];
            if (!c) c = SDL_CreateSystemCursor(id);
            if (c) SDL_SetCursor(c);
        });
    }

    // The bell belongs to the display: any of the program's windows names it.
    // Beeps asked for within a moment of the last one (a message box and the
    // key that opened it, dialogs nested in one another each refusing the
    // same key) are one sound: the bell rings once for the burst. Beeps of
    // other threads ring when the window thread next looks at its events,
    // so several may come due at once: the burst is judged again there,
    // against the last ring heard.
    void RingBell() override {
        const Uint64 now = SDL_GetTicks64();
        {
            std::lock_guard<std::mutex> g(lock_);
            const bool burst = lastBell_ && now - lastBell_ < kBellBurstMs;
            lastBell_ = now;
            if (burst) return;
        }
        Run([this] {
            const Uint64 at = SDL_GetTicks64();
            if (lastRung_ && at - lastRung_ < kBellBurstMs) return;
            lastRung_ = at;
            SDL_Window* win = SDL_GetKeyboardFocus();
            if (!win) {
                std::lock_guard<std::mutex> g(lock_);
                if (!windows_.empty()) win = windows_.begin()->second;
            }
            RingX11Bell(win);
        });
    }

    SDL_Window* WindowOf(HWND top) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = windows_.find(top);
        return it == windows_.end() ? nullptr : it->second;
    }

    bool IsDropDown(HWND top) {
        std::lock_guard<std::mutex> g(lock_);
        return dropDowns_.count(top) != 0;
    }

    std::vector<SDL_Window*> AllWindows() {
        std::lock_guard<std::mutex> g(lock_);
        std::vector<SDL_Window*> all;
        for (const auto& [h, w] : windows_)
            all.push_back(w);
        return all;
    }

    // Whether the desktop lists the window (in its task list, window
    // switcher or a caption of its own): any but a menu, drop-down or tip.
    static bool IsListed(SDL_Window* win) {
        return !(SDL_GetWindowFlags(win) & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP));
    }

    bool IsManaged(HWND top) {
        std::lock_guard<std::mutex> g(lock_);
        return frames_.count(top) != 0;
    }

    // Destroys every SDL window (the backend is going away).
    void DropAll() {
        RunPending();
        std::unordered_map<HWND, SDL_Window*> all;
        {
            std::lock_guard<std::mutex> g(lock_);
            all.swap(windows_);
            byId_.clear();
            frames_.clear();
            dropDowns_.clear();
        }
        for (auto& [h, w] : all)
            SDL_DestroyWindow(w);
        for (auto& [id, c] : cursors_)
            SDL_FreeCursor(c);
        cursors_.clear();
    }

private:
    // Carries out a call on the SDL thread: now when already there, else at
    // that thread's next look at its events.
    void Run(std::function<void()> f) {
        if (ThisThread() == tid_) {
            f();
            return;
        }
        std::lock_guard<std::mutex> g(lock_);
        pending_.push_back(std::move(f));
    }

    // The keyboard focus is about to leave with a window that is hidden or
    // goes away. X would let it fall to no window until the window manager
    // (if any) gives it to the next one, and keys typed meanwhile would come
    // to nobody: the window's owner takes it first. Without a window manager
    // nobody else would move it on, so the active window gets it: a window
    // that was itself the active one (a dialog closing) hands the activation
    // on only after the back end hid it, so this follows at the next look at
    // the events.
    void HandFocusOn(HWND leaving, HWND owner) {
        userAction_.HandingFocusAway(SDL_GetTicks64());
        if (SDL_Window* ownerWin = owner ? WindowOf(owner) : nullptr;
            ownerWin && (SDL_GetWindowFlags(ownerWin) & SDL_WINDOW_SHOWN) &&
            !(SDL_GetWindowFlags(ownerWin) & (SDL_WINDOW_TOOLTIP | SDL_WINDOW_POPUP_MENU))) {
            SDL_SetWindowInputFocus(ownerWin);
            handedTo_ = owner;
        }
        std::lock_guard<std::mutex> g(lock_);
        pending_.push_back([this, leaving] { GiveFocusToForeground(leaving); });
    }

    void GiveFocusToForeground(HWND leaving) {
        HWND fg = GetForegroundWindow();
        if (!fg || fg == leaving) return;
        SDL_Window* win = WindowOf(fg);
        if (win && (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN)) SDL_SetWindowInputFocus(win);
    }

    // SDL captures the mouse for the window with the keyboard focus and
    // drops the capture when the focus moves (a shown menu takes it without
    // a window manager): the capture follows the focus while it is held.
    void KeepPointer() {
        if (holds_ == 0) return;
        SDL_Window* focus = SDL_GetKeyboardFocus();
        if (focus && !(SDL_GetWindowFlags(focus) & SDL_WINDOW_MOUSE_CAPTURE)) SDL_CaptureMouse(SDL_TRUE);
    }

    // The keyboard focus left a window of the program and no window of the
    // program took it (another program or the desktop has it, with or
    // without a window manager): the program loses the activation, so that
    // one caption per desktop shows active. A focus that passes between the
    // program's own windows settles first.
    void FollowFocusAway() {
        if (!focusLeftAt_) return;
        if (SDL_GetKeyboardFocus()) {
            focusLeftAt_ = 0;
            return;
        }
        if (SDL_GetTicks64() - focusLeftAt_ < kFocusSettleMs) return;
        userAction_.FocusLeftProgram(focusLeftAt_);
        focusLeftAt_ = 0;
        qx::ui::ActivationLeftProgram();
    }

    void RunPending() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> g(lock_);
            work.swap(pending_);
        }
        for (auto& f : work)
            f();
    }

    void Blit(HWND top, const Patch& p) {
        SDL_Window* win = WindowOf(top);
        if (!win) return;
        SDL_Surface* dst = SDL_GetWindowSurface(win);
        if (!dst) return;
        int w = p.area.right - p.area.left, h = p.area.bottom - p.area.top;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom((void*)p.px.data(), w, h, 32, p.stride * 4,
                                                              SDL_PIXELFORMAT_XRGB8888);
        if (!src) return;
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        // The part under a window manager's frame is not shown.
        const RECT in = ManagedFrameOf(top);
        SDL_Rect to{(int)(p.area.left - in.left), (int)(p.area.top - in.top), w, h};
        SDL_BlitSurface(src, nullptr, dst, &to);
        SDL_FreeSurface(src);
        SDL_Rect shown{0, 0, 0, 0};
        const SDL_Rect all{0, 0, dst->w, dst->h};
        SDL_Rect drawn{(int)(p.area.left - in.left), (int)(p.area.top - in.top), w, h};
        if (SDL_IntersectRect(&drawn, &all, &shown)) SDL_UpdateWindowSurfaceRects(win, &shown, 1);
    }

    HWND TopOf(Uint32 windowId) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = byId_.find(windowId);
        return it == byId_.end() ? nullptr : it->second;
    }

    // A point of an SDL window on the screen as the window manager sees it.
    POINT ScreenPoint(HWND top, int x, int y) {
        RECT r{};
        GetWindowRect(top, &r);
        const RECT in = ManagedFrameOf(top);
        return POINT{r.left + in.left + x, r.top + in.top + y};
    }

    // The frame and caption a window manager draws in place of the window's
    // own: the insets of the window's image it leaves out (none for a
    // window it does not manage).
    RECT ManagedFrameOf(HWND top) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = frames_.find(top);
        return it == frames_.end() ? RECT{} : it->second;
    }

    // The insets of a captioned window's frame and caption: its outer
    // rectangle less that of the same window without them.
    static RECT ManagerFrame(DWORD style, DWORD exStyle) {
        RECT with{0, 0, 0, 0}, without{0, 0, 0, 0};
        AdjustWindowRectEx(&with, style & ~(DWORD)(WS_VSCROLL | WS_HSCROLL), FALSE, exStyle);
        AdjustWindowRectEx(&without, style & ~(DWORD)(WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL),
                           FALSE, exStyle & ~(DWORD)(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
        return RECT{without.left - with.left, without.top - with.top, with.right - without.right,
                    with.bottom - without.bottom};
    }

    // The window takes the place and size its native window has (one the
    // window manager moved, sized or maximised).
    void FollowNativeWindow(HWND top) {
        SDL_Window* win = WindowOf(top);
        if (!win) return;
        const RECT in = ManagedFrameOf(top);
        int x, y, w, h;
        SDL_GetWindowPosition(win, &x, &y);
        SDL_GetWindowSize(win, &w, &h);
        const RECT want{x - in.left, y - in.top, x + w + in.right, y + h + in.bottom};
        RECT r{};
        GetWindowRect(top, &r);
        if (r.left != want.left || r.top != want.top || r.right != want.right || r.bottom != want.bottom)
            Follow(top, [&] {
                SetWindowPos(top, nullptr, want.left, want.top, want.right - want.left,
                             want.bottom - want.top, SWP_NOZORDER | SWP_NOACTIVATE);
            });
    }

    // A managed window takes the state the window manager gave its native
    // window (minimised, maximised or neither) as the system command that
    // gets there; the event that announced it may be older than the state.
    void FollowNativeState(HWND top) {
        SDL_Window* win = WindowOf(top);
        if (!win || !IsManaged(top) || GetWindowThreadProcessId(top, nullptr) != tid_) return;
        const Uint32 state = SDL_GetWindowFlags(win);
        if (!(state & SDL_WINDOW_SHOWN)) return;
        WPARAM command = 0;
        if (state & SDL_WINDOW_MINIMIZED) {
            if (!IsIconic(top)) command = SC_MINIMIZE;
        } else if (state & SDL_WINDOW_MAXIMIZED) {
            if (!IsZoomed(top)) command = SC_MAXIMIZE;
        } else if (IsZoomed(top) || IsIconic(top)) {
            command = SC_RESTORE;
        }
        if (command) SendMessageW(top, WM_SYSCOMMAND, command, 0);
    }

    // Moves or sizes a window to where its native window is, without
    // moving the native window back (SDL thread only).
    void Follow(HWND top, const std::function<void()>& move) {
        HWND outer = following_;
        following_ = top;
        move();
        following_ = outer;
    }

    // The window manager moved or sized the window: an Alt held meanwhile
    // was the manager's (Alt and drag), whether it is still held or was let
    // go before the manager's word of the move came (a menu bar it selected
    // is left again).
    void FollowManager(HWND top, const std::function<void()>& move) {
        if (IsManaged(top)) {
            MaskManagersAlt();
            qx::ui::WindowManagerGesture();
        }
        Follow(top, move);
    }

    // An Alt held while the window manager acted on a window (its Alt+F4,
    // its Alt and drag) served the manager: the keys X sent with it reached
    // the program, and its release alone would open a menu. A key that
    // means nothing (an unassigned code, as the menu mask of other
    // programs) follows the press in the input queue, so that the release
    // opens none, whichever window the press is cooked for. One serves the
    // whole press (the manager moves a window many times in one drag).
    void MaskManagersAlt() {
        constexpr UINT kUnassignedKey = 0xE8;
        if (GetAsyncKeyState(VK_MENU) >= 0) {
            altMasked_ = false;
            return;
        }
        if (altMasked_) return;
        altMasked_ = true;
        qx::ui::InjectKey(kUnassignedKey, true);
        qx::ui::InjectKey(kUnassignedKey, false);
    }

    static SDL_HitTestResult SDLCALL HitTest(SDL_Window* win, const SDL_Point* area, void* data) {
        auto* self = (SdlBackend*)data;
        HWND top = self->TopOf(SDL_GetWindowID(win));
        if (!top || GetWindowThreadProcessId(top, nullptr) != self->tid_ || !IsWindowEnabled(top))
            return SDL_HITTEST_NORMAL;
        POINT pt = self->ScreenPoint(top, area->x, area->y);
        switch (WindowManagerHitTest(top, pt)) {
        case HTCAPTION:
            return SDL_HITTEST_DRAGGABLE;
        case HTLEFT:
            return SDL_HITTEST_RESIZE_LEFT;
        case HTRIGHT:
            return SDL_HITTEST_RESIZE_RIGHT;
        case HTTOP:
            return SDL_HITTEST_RESIZE_TOP;
        case HTBOTTOM:
            return SDL_HITTEST_RESIZE_BOTTOM;
        case HTTOPLEFT:
            return SDL_HITTEST_RESIZE_TOPLEFT;
        case HTTOPRIGHT:
            return SDL_HITTEST_RESIZE_TOPRIGHT;
        case HTBOTTOMLEFT:
            return SDL_HITTEST_RESIZE_BOTTOMLEFT;
        case HTBOTTOMRIGHT:
            return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        default:
            return SDL_HITTEST_NORMAL;
        }
    }

    // A press of the first button on a caption or border asks the window
    // manager to move or size the window at once (SDL's hit test), and the
    // manager follows the pointer until the button's release. A release
    // the program still sees came before the manager took the pointer (a
    // click without movement): the request is withdrawn, so that the click
    // stays a click and the window no move that only the next click ends.
    void FollowButtonForManager(unsigned button, bool press) {
        if (press) {
            managerDrag_ = 0;
            return;
        }
        if (button != 1 || !managerDrag_) return;
        if (SDL_Window* win = SDL_GetWindowFromID(managerDrag_)) CancelManagerMoveResize(win);
        managerDrag_ = 0;
    }

    void RefreshClipboard() {
        if (!SDL_HasClipboardText()) return;
        char* t = SDL_GetClipboardText();
        if (!t) return;
        std::u16string text = qx::FromUtf8(t);
        SDL_free(t);
        std::lock_guard<std::mutex> g(lock_);
        clip_ = std::move(text);
    }

    void Mouse(Uint32 windowId, int x, int y, qx::ui::MouseButton b, qx::ui::MouseAction a) {
        HWND top = TopOf(windowId);
        if (!top) return;
        qx::ui::InjectMouse(ScreenPoint(top, x, y), b, a);
    }

    // A click on a window gives it the keyboard focus and raises it: the
    // window manager does so for the windows it manages, here it is done
    // for the others (no window manager runs), unless the window never
    // takes activation.
    void FocusOnClick(Uint32 windowId) {
        HWND top = TopOf(windowId);
        SDL_Window* win = top ? WindowOf(top) : nullptr;
        if (!win || IsManaged(top) || SDL_GetKeyboardFocus() == win) return;
        if (SDL_GetWindowFlags(win) & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP)) return;
        if (GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return;
        if (ModalTakesOver(top)) return;
        SDL_RaiseWindow(win);
        RaiseOwnedAbove(top);
        SDL_SetWindowInputFocus(win);
    }

    // The shown windows a window owns, itself or through the windows it
    // owns, stay above it (no window manager keeps them there): raised
    // from the bottom up in the layer's order, which they keep.
    void RaiseOwnedAbove(HWND owner) {
        const HWND first = GetTopWindow(nullptr);
        for (HWND h = first ? GetWindow(first, GW_HWNDLAST) : nullptr; h; h = GetWindow(h, GW_HWNDPREV)) {
            if (h == owner || !IsWindowVisible(h) || !qx::ui::IsOwnedBy(h, owner)) continue;
            if (SDL_Window* w = WindowOf(h)) SDL_RaiseWindow(w);
        }
    }

    static qx::ui::MouseButton ButtonOf(Uint8 b) {
        switch (b) {
        case SDL_BUTTON_LEFT:
            return qx::ui::MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return qx::ui::MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return qx::ui::MouseButton::Middle;
        default:
            return qx::ui::MouseButton::None;
        }
    }

    static void Text(const char* utf8, bool skipFirst) {
        std::u16string s = qx::FromUtf8(utf8);
        for (size_t i = skipFirst ? 1 : 0; i < s.size(); ++i)
            qx::ui::InjectChar(s[i]);
    }

    // A key as SDL reports it; x: the X event it came from, when SDL handed
    // that on (none for a key SDL made up, such as the releases it reports
    // when a window loses or gains the focus).
    void Key(const SDL_KeyboardEvent& k, bool down, const XKeyNote* x) {
        // An Alt this thread presses from here on while none is held is a
        // new press, not masked yet.
        if (GetAsyncKeyState(VK_MENU) >= 0) altMasked_ = false;
        UINT vk = VirtualKeyOf(k.keysym);
        Uint16 mod = k.keysym.mod;
        if (x) {
            mod = ModifiersAsHeld(mod, x->held);
            HoldModifiers(mod, vk);
        }
        if (!vk) return;
        const Typing typing = x && !IsModifier(vk) ? HowTyped(*x, vk, down) : Typing::Free;
        if (typing == Typing::Dropped) return;
        // SDL makes up the press of a modifier still held when one of its
        // windows gains the focus (the owner after Alt+F4 closed a dialog)
        // and the release of a key when a window loses it: key changes,
        // not keystrokes, whose lone Alt opens no menu.
        if (!x && (!down || IsModifier(vk))) {
            qx::ui::InjectKeyChange(vk, down);
            return;
        }
        if (!down) {
            Type(vk, false, 0, typing);
            return;
        }
        // A key that types comes with its text right after it: the key
        // carries the character the layout gave, not the US one.
        bool plain = !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI));
        SDL_Event text;
        if (plain && MakesText(vk) &&
            SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
            std::u16string s = qx::FromUtf8(text.text.text);
            Type(vk, true, s.empty() ? 0 : s[0], typing);
            Text(text.text.text, true);
            return;
        }
        // The left Alt with a key types nothing: the key carries the
        // layout's character (for a menu's mnemonic) and the text X sends
        // with it is dropped, else it would reach the menu the key opened.
        // The right Alt may be the layout's AltGr and keeps its text.
        const bool menuAlt = (mod & KMOD_LALT) && !(mod & (KMOD_CTRL | KMOD_RALT | KMOD_GUI));
        if (menuAlt && MakesText(vk) &&
            SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
            std::u16string s = qx::FromUtf8(text.text.text);
            Type(vk, true, s.size() == 1 ? s[0] : 0, typing);
            return;
        }
        Type(vk, true, 0, typing);
    }

    static bool IsModifier(UINT vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

    // How a key event X reported goes on: as any key (a modifier, or a key
    // another program sent, typed whole on its press: Handle lets it go, as
    // its release may never come), as the press, repeat or release of a key
    // X holds, whose repeats and release stay with the window the press
    // went to, or not at all: the repeats of a key held while the focus
    // moved, and its release, are the window's it was pressed in (their
    // text too).
    enum class Typing { Free, Held, Repeat, Dropped };
    Typing HowTyped(const XKeyNote& x, UINT vk, bool down) {
        if (x.sent && down) return Typing::Free;
        if (x.sent) {
            if (GetAsyncKeyState((int)vk) < 0) qx::ui::InjectKeyChange(vk, false);
            return Typing::Dropped;
        }
        if (down) {
            const HeldXKeys::Pressed pressed = heldKeys_.Press(x.keycode, vk);
            if (pressed != HeldXKeys::Pressed::Stale)
                return pressed == HeldXKeys::Pressed::New ? Typing::Held : Typing::Repeat;
            SDL_Event text;
            if (MakesText(vk)) SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            return Typing::Dropped;
        }
        bool stale = false;
        heldKeys_.Release(x.keycode, &stale);
        if (!stale) return Typing::Held;
        if (GetAsyncKeyState((int)vk) < 0) qx::ui::InjectKeyChange(vk, false);
        return Typing::Dropped;
    }

    // A keystroke to the layer as HowTyped found it.
    static void Type(UINT vk, bool down, WCHAR ch, Typing typing) {
        if (typing == Typing::Free)
            qx::ui::InjectKey(vk, down, ch);
        else
            qx::ui::InjectHeldKey(vk, down, typing == Typing::Repeat, ch);
    }

    // Brings the layer's Shift, Ctrl and Alt in line with the modifiers
    // held for a key, before the key: GetKeyState and the accelerators then
    // see what X saw. The key's own modifier is left to the key.
    static void HoldModifiers(Uint16 mod, UINT vk) {
        const struct {
            UINT vk;
            Uint16 mask;
        } modifiers[] = {{VK_SHIFT, KMOD_SHIFT}, {VK_CONTROL, KMOD_CTRL}, {VK_MENU, KMOD_ALT}};
        for (const auto& m : modifiers) {
            if (m.vk == vk) continue;
            const bool want = (mod & m.mask) != 0, held = GetAsyncKeyState((int)m.vk) < 0;
            if (want != held) qx::ui::InjectKeyChange(m.vk, want);
        }
    }

    // The X key event announced last, when SDL reported no key for it: a
    // modifier let go that SDL already took for released (having re-read
    // the keyboard when a window gained or lost the focus) is let go in the
    // layer too, else it would stay held until the next key.
    void LetGoUnreportedKey() {
        if (!xKey_) return;
        const XKeyNote x = *xKey_;
        xKey_.reset();
        // A press, or a release another program sent (X may still hold the
        // key, and its repeats stay the window's they were).
        if (x.press || x.sent) return;
        // The release of a key pressed in a window that is gone.
        bool stale = false;
        if (const UINT vk = heldKeys_.Release(x.keycode, &stale); vk && GetAsyncKeyState((int)vk) < 0) {
            qx::ui::InjectKeyChange(vk, false);
            return;
        }
        // Only a modifier X held and the layer holds can be the one let go
        // (which asks X for its modifier map).
        const std::pair<unsigned, UINT> modifiers[] = {
            {kShiftHeld, VK_SHIFT}, {kCtrlHeld, VK_CONTROL}, {kAltHeld, VK_MENU}};
        unsigned held = 0;
        for (const auto& [bit, vk] : modifiers)
            if ((x.held & bit) && GetAsyncKeyState((int)vk) < 0) held |= bit;
        if (!held) return;
        const unsigned released = ModifiersOfKey(x) & held;
        for (const auto& [bit, vk] : modifiers)
            if (released & bit) qx::ui::InjectKeyChange(vk, false);
    }

    void Window(const SDL_WindowEvent& w) {
        // Also for a window already gone (the dialog a key closed).
        if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            heldKeys_.FocusMoved();
        HWND top = TopOf(w.windowID);
        if (!top) return;
        switch (w.event) {
        // SDL asked the window manager to move or size the window on a
        // press on its caption or border.
        case SDL_WINDOWEVENT_HIT_TEST:
            managerDrag_ = w.windowID;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            MaskManagersAlt(); // Alt+F4 of the window manager
            PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (SDL_Window* win = WindowOf(top)) SDL_UpdateWindowSurface(win);
            break;
        case SDL_WINDOWEVENT_MOVED: {
            if (IsIconic(top)) break;
            // Where X shows the window now, not where the event says it
            // was: the window is where the user sees it and clicks.
            int x = w.data1, y = w.data2;
            if (SDL_Window* win = WindowOf(top)) ScreenPositionNow(win, &x, &y);
            const RECT in = ManagedFrameOf(top);
            RECT r{};
            GetWindowRect(top, &r);
            if (r.left != x - in.left || r.top != y - in.top)
                FollowManager(top, [&] {
                    SetWindowPos(top, nullptr, x - in.left, y - in.top, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                });
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            if (IsIconic(top)) break;
            const RECT in = ManagedFrameOf(top);
            const int cx = w.data1 + in.left + in.right, cy = w.data2 + in.top + in.bottom;
            RECT r{};
            GetWindowRect(top, &r);
            if (r.right - r.left != cx || r.bottom - r.top != cy)
                FollowManager(top, [&] {
                    SetWindowPos(top, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                });
            // SDL may learn of a maximised state without announcing it.
            FollowNativeState(top);
            RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
            break;
        }
        // The window manager's buttons are the window's system commands.
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            FollowNativeState(top);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLeftAt_ = std::max<Uint64>(1, SDL_GetTicks64());
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLeftAt_ = 0;
            // A tip or a drop-down never keeps the focus X gave it when it
            // was shown (without a window manager).
            if (SDL_Window* win = WindowOf(top);
                win && ((SDL_GetWindowFlags(win) & SDL_WINDOW_TOOLTIP) || IsDropDown(top))) {
                GiveFocusToForeground(top);
                break;
            }
            if (auto echo = showEcho_.find(top); echo != showEcho_.end()) {
                const bool fresh = SDL_GetTicks64() - echo->second < kShowEchoMs;
                showEcho_.erase(echo);
                if (fresh) break;
            }
            // Told late of a focus that has moved on since (the program was
            // busy, or asked for the focus elsewhere meanwhile): the window
            // is not activated for it; the event of the focus's move follows.
            if (SDL_Window* win = WindowOf(top); win && !HasKeyboardFocusNow(win)) {
                if (top == handedTo_) handedTo_ = nullptr;
                break;
            }
            if (GetWindowThreadProcessId(top, nullptr) != tid_) break;
            if (top == handedTo_) {
                handedTo_ = nullptr;
                // The focus this program handed to the owner of a window
                // that closed: a window it activated since (one the closed
                // dialog's command opened) keeps the activation and takes
                // the keys.
                const HWND fg = GetForegroundWindow();
                if (fg && fg != top && IsWindowVisible(fg) && IsWindowEnabled(fg)) {
                    GiveFocusToForeground(top);
                    break;
                }
                // Another thread's box closed and left no shown window in
                // the foreground: the keys go back to the window the user
                // was in here (a modeless window beside the box's owner).
                const HWND active = GetActiveWindow();
                if ((!fg || !IsWindowVisible(fg)) && active && active != top && IsWindowVisible(active) &&
                    IsWindowEnabled(active)) {
                    SetForegroundWindow(active);
                    break;
                }
            }
            if (ModalTakesOver(top)) break;
            if (GetWindowLongW(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE) break;
            if (GetForegroundWindow() != top)
                SetForegroundWindow(top);
            else if (!GetFocus())
                SetFocus(top); // back from minimised: a dialog's focus returns to its control
            break;
        default:
            break;
        }
    }

    // The window in front of a disabled one: the enabled window it owns, or
    // the one in front of a disabled window it owns (a box of a tool window
    // in front of the frame that owns the tool window); null when none.
    static HWND ModalInFront(HWND disabled) {
        for (int depth = 0; disabled && depth < 16; ++depth) {
            if (HWND popup = GetWindow(disabled, GW_ENABLEDPOPUP)) return popup;
            HWND next = nullptr;
            for (HWND h = GetTopWindow(nullptr); h && !next; h = GetWindow(h, GW_HWNDNEXT))
                if (GetWindow(h, GW_OWNER) == disabled && IsWindowVisible(h) && !IsWindowEnabled(h)) next = h;
            disabled = next;
        }
        return nullptr;
    }

    // The user came to a window (a click on it, or the window manager gave
    // it the keys: the program restored after a dialog was minimised, the
    // window chosen in a task bar or with Alt+Tab) while a modal window
    // stands in front of it: a message box of the program (of any thread;
    // a box is the program's front while it waits for its answer), or the
    // dialog in front of a window it disabled. That window comes back, if
    // minimised too, and takes the activation and the keys. True when the
    // window the user came to is to take nothing (it is disabled, or a
    // modal window came back in its place).
    bool ModalTakesOver(HWND top) {
        const bool disabled = !IsWindowEnabled(top);
        HWND popup = qx::ui::MessageBoxInFrontOf(top);
        if (!popup && disabled) popup = ModalInFront(top);
        if (popup) BringForward(popup);
        return popup || disabled;
    }

    // Brings a modal window (a dialog, a message box, of any thread of the
    // program) back in front with the activation and the keys.
    void BringForward(HWND popup) {
        if (!IsWindowVisible(popup)) return;
        // A window of another thread is activated by its own thread, which
        // gives it its focus; this one gives the native window the keys.
        if (IsIconic(popup)) ShowWindow(popup, SW_RESTORE);
        SetForegroundWindow(popup);
        if (GetWindowThreadProcessId(popup, nullptr) == tid_ && !GetFocus()) SetFocus(popup);
        if (SDL_Window* win = WindowOf(popup)) {
            SDL_RaiseWindow(win);
            SDL_SetWindowInputFocus(win);
        }
    }

    void Handle(const SDL_Event& e) {
        using qx::ui::MouseAction;
        using qx::ui::MouseButton;
        // SDL hands on an X event before the events it makes of it: a key
        // event takes the X key event just before it.
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            const bool down = e.type == SDL_KEYDOWN;
            std::optional<XKeyNote> x;
            if (xKey_ && xKey_->press == down) x.swap(xKey_);
            LetGoUnreportedKey();
            Key(e.key, down, x ? &*x : nullptr);
            if (const UINT vk = VirtualKeyOf(e.key.keysym); x && x->sent && down && vk && !IsModifier(vk))
                qx::ui::InjectKey(vk, false);
            return;
        }
        LetGoUnreportedKey();
        switch (e.type) {
        case SDL_MOUSEMOTION:
            Mouse(e.motion.windowID, e.motion.x, e.motion.y, MouseButton::None, MouseAction::Move);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b = ButtonOf(e.button.button);
            if (b == MouseButton::None) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                handedTo_ = nullptr; // the user's click decides now
                FocusOnClick(e.button.windowID);
            }
            Mouse(e.button.windowID, e.button.x, e.button.y, b,
                  e.type == SDL_MOUSEBUTTONDOWN ? MouseAction::Down : MouseAction::Up);
            break;
        }
        case SDL_MOUSEWHEEL: {
            POINT pt;
            GetCursorPos(&pt);
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches)
                qx::ui::InjectMouse(pt, MouseButton::None, MouseAction::Wheel, 0, notches * WHEEL_DELTA);
            break;
        }
        case SDL_SYSWMEVENT: {
            XKeyNote x;
            if (ReadXKey(e.syswm.msg, &x)) xKey_ = x;
            if (char keys[32] = {}; ReadXKeymap(e.syswm.msg, keys)) heldKeys_.KeysHeldNow(keys);
            if (unsigned long time = 0; ReadUserInputTime(e.syswm.msg, &time)) userAction_.Input(time);
            unsigned button = 0;
            bool press = false;
            if (ReadMouseButton(e.syswm.msg, &button, &press)) FollowButtonForManager(button, press);
            break;
        }
        case SDL_TEXTINPUT:
            Text(e.text.text, false);
            break;
        case SDL_WINDOWEVENT:
            Window(e.window);
            break;
        case SDL_CLIPBOARDUPDATE:
            RefreshClipboard();
            break;
        case SDL_DROPBEGIN:
            dropped_.clear();
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                dropped_.push_back(qx::FromUtf8(e.drop.file));
                SDL_free(e.drop.file);
            }
            break;
        case SDL_DROPCOMPLETE:
            Drop(e.drop.windowID);
            break;
        default:
            break;
        }
    }

    // SDL names no drop point: the files land where the mouse last was,
    // as one WM_DROPFILES for the whole drop.
    void Drop(Uint32 windowID) {
        if (dropped_.empty()) return;
        POINT pt;
        GetCursorPos(&pt);
        HWND target = WindowFromPoint(pt);
        if (!target) target = TopOf(windowID);
        if (target) qx::ui::InjectDropFiles(target, dropped_, pt);
        dropped_.clear();
    }

    const DWORD tid_;
    const SIZE screen_;
    const Uint32 pumpDelayMs_;
    std::mutex lock_;
    std::unordered_map<HWND, SDL_Window*> windows_;
    std::unordered_map<Uint32, HWND> byId_;
    // The insets of each window a window manager frames (see ManagedFrameOf).
    std::unordered_map<HWND, RECT> frames_;
    // The drop-downs (combo lists, expanded cells): shown over their owner,
    // never taking its activation or keys.
    std::unordered_set<HWND> dropDowns_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::u16string> dropped_;
    std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
    // When each window was last shown (SDL thread only): the focus SDL
    // gives it right after is not taken as activation.
    std::unordered_map<HWND, Uint64> showEcho_;
    // The windows a modal loop runs on now (SDL thread only).
    std::unordered_set<HWND> modal_;
    int holds_ = 0; // HoldPointer calls in force
    // When a window lost the keyboard focus to no window of ours
    // yet (SDL thread only; 0: none pending).
    Uint64 focusLeftAt_ = 0;
    // The window the window manager was last asked to move or size on a
    // press, until the next press or the release (0: none).
    Uint32 managerDrag_ = 0;
    // The window being moved to where its native window is (SDL thread).
    HWND following_ = nullptr;
    // Whether the Alt held now was masked (see MaskManagersAlt; SDL thread).
    bool altMasked_ = false;
    // Whether what the program shows follows the user's last action, and
    // its time (SDL thread).
    UserAction userAction_;
    // The owner this program gave the keyboard focus when a window of its
    // closed, until the focus arrives there.
    HWND handedTo_ = nullptr;
    // The X key event SDL handed on last, until SDL's key event for it
    // (SDL thread).
    std::optional<XKeyNote> xKey_;
    HeldXKeys heldKeys_;
    // When a beep was last asked for (under lock_; 0: never), and when the
    // bell last rang (SDL thread; 0: never).
    Uint64 lastBell_ = 0;
    Uint64 lastRung_ = 0;
    static constexpr Uint64 kBellBurstMs = 350;
    static constexpr Uint64 kFocusSettleMs = 200;
    static constexpr Uint64 kShowEchoMs = 2000;
    std::u16string clip_;
};

SdlBackend* g_backend = nullptr;

// Xlib's own answer to a lost X display is exit(), whose clean-up destroys
// the windows through the lost display again and never returns: the
// program would hang, spinning. It ends at once instead.
[[noreturn]] int EndOnLostDisplay(void*) {
    static const char text[] = "The connection to the X display was lost.\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    _exit(1);
}

void HandleLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded the X library; its handle is only looked up here.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using Handler = int (*)(void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(dlsym(x11, "XSetIOErrorHandler")))
        set(EndOnLostDisplay);
    dlclose(x11);
}

} // namespace

bool InstallSdlBackend() {
    if (g_backend) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The window images are plain memory: a GL-backed window surface would
    // make SDL recreate a window on its first paint, where it loses the
    // position it was moved to while hidden (a drop-down list at 0,0).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    HandleLostDisplay();
    SDL_Rect bounds{0, 0, 1920, 1080};
    SDL_GetDisplayBounds(0, &bounds);
    SIZE screen{bounds.w, bounds.h};
    qx::SetScreenSize(screen.cx, screen.cy);
    // The work area the desktop leaves to windows (without a panel, the
    // whole screen).
    SDL_Rect usable = bounds;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        qx::SetWorkArea(RECT{usable.x - bounds.x, usable.y - bounds.y, usable.x - bounds.x + usable.w,
                             usable.y - bounds.y + usable.h});
    SDL_StartTextInput();
    ReceiveXEvents();
    g_backend = new SdlBackend(ThisThread(), screen);
    qx::ui::SetBackend(g_backend);
    return true;
}

void UninstallSdlBackend() {
    if (!g_backend) return;
    qx::ui::SetBackend(nullptr);
    g_backend->DropAll();
    delete g_backend;
    g_backend = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* SdlWindowOf(HWND top) {
    return g_backend ? g_backend->WindowOf(top) : nullptr;
}

} // namespace qx::display
