/*
 * Sends WM_NCHITTEST to the window under the point, or to the top-level window when that one
 * belongs to another, and reduces the answer to caption, sizing or client.
 */
#include "display/wm_hittest.h"

#include "windows.h"

namespace qx::display {

LRESULT WindowManagerHitTest(HWND top, POINT pt) {
    if (!IsWindow(top) || !IsWindowEnabled(top)) return HTCLIENT;
    HWND under = WindowFromPoint(pt);
    const bool inside = under && (under == top || GetAncestor(under, GA_ROOT) == top);
    HWND asked = inside ? under : top;
    LRESULT hit = SendMessageW(asked, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (hit == HTCAPTION) return asked == top ? HTCAPTION : HTCLIENT;
    // The eight sizing codes are consecutive, so one range test covers them.
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        const bool sizable = (GetWindowLongW(top, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(top);
        return sizable ? hit : HTCLIENT;
    }
    return HTCLIENT;
}

} // namespace qx::display
