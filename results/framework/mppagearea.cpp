/*
 * Fits a page into a tab control, enlarging the control when the page is too big. Both are moved
 * in the coordinates of the control's parent, so page and control must share that parent.
 */
#include "mppagearea.h"

#include <algorithm>

namespace {

// Pages keep three pixels off the tab control's display area, top and bottom.
constexpr int kPageMargin = 3;

} // namespace

CRect MpChildRect(CWnd& child, CWnd* parent) {
    CRect rect;
    child.GetWindowRect(&rect);
    if (parent) parent->ScreenToClient(&rect);
    return rect;
}

CSize MpGrowTabsForPage(CTabCtrl& tabCtrl, CRect tabs, CWnd* page) {
    CRect area = tabs;
    tabCtrl.AdjustRect(FALSE, &area);
    area.DeflateRect(0, kPageMargin);
    const CRect own = MpChildRect(*page, nullptr);
    // The growth is never negative: a 320 by 180 page in a 300 by 200 area gives (20, 0).
    const CSize grow(std::max(0, own.Width() - area.Width()), std::max(0, own.Height() - area.Height()));
    tabs.InflateRect(0, 0, grow.cx, grow.cy);
    area.InflateRect(0, 0, grow.cx, grow.cy);
    tabCtrl.MoveWindow(&tabs);
    page->MoveWindow(&area);
    return grow;
}

void MpPlaceAboveTabs(CWnd& page) {
    page.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
