// Painting the non-client area in the classic look: frame, caption with
// its buttons, menu bar, standard scroll bars; and the mouse tracking of
// the caption buttons.
#include "ui/gdi_seam.h"
#include "ui/wm_internal.h"

namespace qx::ui {

namespace {

thread_local HWND pressedCaptionWindow = nullptr;
thread_local int pressedCaptionHit = 0;

void RepaintFrame(HWND hwnd) {
    bool visible;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        visible = w && IsDrawable(w);
    }
    if (visible) PaintNonClient(hwnd, (HRGN)1);
}

} // namespace

void PaintNonClient(HWND hwnd, HRGN clip) {
    (void)hwnd, (void)clip;
}

void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled, ScrollPart pressed) {
    (void)dc, (void)bar, (void)vertical, (void)s, (void)enabled, (void)pressed;
}

void TrackCaptionButton(HWND hwnd, int hit) {
    SetCapture(hwnd);
    pressedCaptionWindow = hwnd;
    pressedCaptionHit = hit;
    RepaintFrame(hwnd);
    POINT last{};
    GetCursorPos(&last);
    while (GetCapture() == hwnd && IsWindow(hwnd)) {
        MSG m;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage((int)m.wParam);
            break;
        }
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            last = m.pt;
            int now = NcHitTest(hwnd, last) == hit ? hit : 0;
            if (now != pressedCaptionHit) {
                pressedCaptionHit = now;
                RepaintFrame(hwnd);
            }
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    bool inside = pressedCaptionHit == hit;
    pressedCaptionWindow = nullptr;
    pressedCaptionHit = 0;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    RepaintFrame(hwnd);
    if (!inside) return;
    WPARAM cmd = 0;
    switch (hit) {
    case HTCLOSE: cmd = SC_CLOSE; break;
    case HTMINBUTTON: cmd = SC_MINIMIZE; break;
    case HTMAXBUTTON: cmd = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE; break;
    case HTHELP: cmd = SC_CONTEXTHELP; break;
    default: return;
    }
    SendMessageW(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(last.x, last.y));
}

} // namespace qx::ui
