// Dragging with the mouse: a press, moves in steps and a release, queued
// as one gesture so that the tracking loop the press starts (sizing,
// splitters, scroll thumbs) reads the rest of it.
#include "testkit/testkit.h"

#include "testkit/testkit_internal.h"
#include "ui/input.h"
#include "ui/ui.h"

namespace qx::testkit {

namespace {

constexpr int kDragSteps = 4;

bool DragScreen(POINT from, POINT to, UINT modifiers) {
    using namespace qx::ui;
    HoldModifiers(modifiers, true);
    const DWORD flags = MouseKeyFlags(modifiers);
    bool ok = InjectMouse(from, MouseButton::None, MouseAction::Move, flags) &&
              InjectMouse(from, MouseButton::Left, MouseAction::Down, flags);
    if (ok) {
        for (int i = 1; i <= kDragSteps; ++i) {
            POINT p{from.x + (to.x - from.x) * i / kDragSteps, from.y + (to.y - from.y) * i / kDragSteps};
            InjectMouse(p, MouseButton::None, MouseAction::Move, flags);
        }
        InjectMouse(to, MouseButton::Left, MouseAction::Up, flags);
    }
    HoldModifiers(modifiers, false);
    PumpOutsideAnswers();
    return ok;
}

// A point on the sizing border of a window for a WMSZ_ edge: one pixel
// inside the window rectangle, at a corner or the middle of a side.
POINT BorderPoint(const RECT& r, int edge) {
    int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    int left = r.left + 1, right = r.right - 2, top = r.top + 1, bottom = r.bottom - 2;
    switch (edge) {
    case WMSZ_LEFT:
        return POINT{left, midY};
    case WMSZ_RIGHT:
        return POINT{right, midY};
    case WMSZ_TOP:
        return POINT{midX, top};
    case WMSZ_TOPLEFT:
        return POINT{left, top};
    case WMSZ_TOPRIGHT:
        return POINT{right, top};
    case WMSZ_BOTTOM:
        return POINT{midX, bottom};
    case WMSZ_BOTTOMLEFT:
        return POINT{left, bottom};
    default:
        return POINT{right, bottom};
    }
}

} // namespace

bool Drag(HWND hwnd, POINT from, POINT to, UINT modifiers) {
    if (!IsWindow(hwnd)) return false;
    ClientToScreen(hwnd, &from);
    ClientToScreen(hwnd, &to);
    return DragScreen(from, to, modifiers);
}

bool DragBorder(HWND window, int edge, int dx, int dy) {
    if (!IsWindow(window) || edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT) return false;
    RECT r;
    GetWindowRect(window, &r);
    POINT p = BorderPoint(r, edge);
    // The hit-test codes run in the order of the WMSZ_ edges.
    LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    if (hit != HTLEFT + edge - WMSZ_LEFT) return false;
    return DragScreen(p, POINT{p.x + dx, p.y + dy}, 0);
}

} // namespace qx::testkit
