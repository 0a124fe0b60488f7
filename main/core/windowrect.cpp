/*
 * Fits a rectangle onto the primary screen by limiting its size first and its position second.
 */
#include "windowrect.h"

#include <algorithm>

RECT ClampToScreen(const RECT& rc) {
    const LONG screenW = std::max(1, GetSystemMetrics(SM_CXSCREEN));
    const LONG screenH = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    // In 64 bits: a stored rectangle may span more than INT_MAX.
    const long long w = std::clamp<long long>((long long)rc.right - rc.left, 0, screenW);
    const long long h = std::clamp<long long>((long long)rc.bottom - rc.top, 0, screenH);
    // As w is at most screenW, the upper limit cannot be negative. On a screen 1920 wide, left
    // 1800 with width 400 becomes 1520.
    const LONG left = (LONG)std::clamp<long long>(rc.left, 0, screenW - w);
    const LONG top = (LONG)std::clamp<long long>(rc.top, 0, screenH - h);
    return RECT{left, top, left + (LONG)w, top + (LONG)h};
}
