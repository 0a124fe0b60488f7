// Sizing a window with the mouse (SC_SIZE): the loop DefWindowProc runs
// when a sizing border or a size grip is pressed. It follows the mouse
// until the button goes up, giving the window WM_ENTERSIZEMOVE, WM_SIZING
// for every move (with the WMSZ_ edge; the window may change the rectangle)
// and WM_EXITSIZEMOVE. Esc puts the window back where it was.
#include "ui/wm_internal.h"
#include "win/rect.h"

#include <algorithm>

namespace qx::ui {

namespace {

// A corner edge passes two of these four tests: WMSZ_TOPLEFT moves left and top, so SizingRect
// changes two sides; WMSZ_LEFT moves one.
bool MovesLeft(int edge) {
    return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
}
bool MovesRight(int edge) {
    return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
}
bool MovesTop(int edge) {
    return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
}
bool MovesBottom(int edge) {
    return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
}

// Where the window is, in screen coordinates, and the offset from screen
// to its parent's client coordinates (for SetWindowPos).
struct Placement {
    RECT screen{};
    POINT parentOrigin{};
};

Placement PlacementOf(HWND hwnd) {
    Placement p;
    GetWindowRect(hwnd, &p.screen);
    // For a popup GetParent returns the owner, whose client area is not what the position is
    // measured from. So only WS_CHILD windows get an offset; for others it stays 0,0.
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)
        if (HWND parent = GetParent(hwnd)) ClientToScreen(parent, &p.parentOrigin);
    return p;
}

// With a parent origin of (100, 50), the screen rectangle (130, 90, 330, 240) becomes position
// (30, 40) and size 200 x 150.
void MoveTo(HWND hwnd, const Placement& p, const RECT& screen) {
    SetWindowPos(hwnd, nullptr, screen.left - p.parentOrigin.x, screen.top - p.parentOrigin.y,
                 screen.right - screen.left, screen.bottom - screen.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Capture keeps the loop alive. It is tested before each message, so a handler that releases it,
// or destroys the window, ends the tracking. False means lost capture, a gone window or WM_QUIT.
bool NextTrackingMessage(HWND hwnd, MSG& m) {
    while (GetCapture() == hwnd && IsWindow(hwnd)) {
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // MWMO_INPUTAVAILABLE makes the wait return for input already in the queue, even if an
            // earlier peek has seen it.
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (m.message != WM_QUIT) return true;
        // The peek took WM_QUIT out of the queue; it is posted again so that the outer message
        // loop sees it too.
        PostQuitMessage((int)m.wParam);
        return false;
    }
    return false;
}

// Works from the starting rectangle, not the last one, so clamping never adds up over many moves.
// Left 100, right 400, minimum width 120, dx 250: 350 is clamped to 280, and the right side stays
// at 400.
RECT SizingRect(const RECT& start, int edge, int dx, int dy, const MINMAXINFO& mmi) {
    RECT r = start;
    const int minW = mmi.ptMinTrackSize.x, minH = mmi.ptMinTrackSize.y;
    // std::clamp needs its low bound not above its high one, so a maximum below the minimum is
    // raised to it.
    const int maxW = std::max(minW, (int)mmi.ptMaxTrackSize.x),
              maxH = std::max(minH, (int)mmi.ptMaxTrackSize.y);
    if (MovesLeft(edge)) r.left = std::clamp(start.left + dx, start.right - maxW, start.right - minW);
    if (MovesRight(edge)) r.right = std::clamp(start.right + dx, start.left + minW, start.left + maxW);
    if (MovesTop(edge)) r.top = std::clamp(start.top + dy, start.bottom - maxH, start.bottom - minH);
    if (MovesBottom(edge)) r.bottom = std::clamp(start.bottom + dy, start.top + minH, start.top + maxH);
    return r;
}

// The anchor must be in screen coordinates, as it is subtracted from the message's pt.
void TrackSizing(HWND hwnd, int edge, POINT anchor) {
    if (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT || !IsWindow(hwnd)) return;
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) return;
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    const Placement start = PlacementOf(hwnd);
    const MINMAXINFO mmi = QueryMinMax(hwnd);
    RECT shown = start.screen;
    bool cancelled = false;
    MSG m;
    while (NextTrackingMessage(hwnd, m)) {
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (m.wParam == VK_ESCAPE) {
                cancelled = true;
                break;
            }
            if (m.wParam == VK_RETURN) break;
            // Other key presses are swallowed while sizing.
            continue;
        }
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                     (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        if (!mouse) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
            continue;
        }
        // Button-up counts as a last move, so the final mouse position is applied before the loop
        // ends.
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || m.message == WM_LBUTTONUP ||
            m.message == WM_NCLBUTTONUP) {
            RECT want = SizingRect(start.screen, edge, m.pt.x - anchor.x, m.pt.y - anchor.y, mmi);
            // The handler gets the address of want, so its changes are what gets compared and
            // applied below.
            SendMessageW(hwnd, WM_SIZING, (WPARAM)edge, (LPARAM)&want);
            if (!EqualRect(&want, &shown)) {
                MoveTo(hwnd, start, want);
                shown = want;
            }
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    // Only Esc restores the start. Enter, button-up or lost capture keep the last size shown.
    if (cancelled && !EqualRect(&shown, &start.screen)) MoveTo(hwnd, start, start.screen);
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace qx::ui
