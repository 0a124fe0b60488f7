// The page area of a tab control that shows one page at a time: the
// control's display area less three pixels at the top and the bottom.
#pragma once

#include <afxcmn.h>

// A child window's rectangle in its parent's client coordinates.
CRect MpChildRect(CWnd& child, CWnd* parent);
// Places the tab control at `tabs` (its parent's client coordinates) made
// as much wider and taller as the page needs to fit its page area, and the
// page in that area (at least the page's own size). Returns how much the
// control grew.
CSize MpGrowTabsForPage(CTabCtrl& tabCtrl, CRect tabs, CWnd* page);
// Puts a page created after its tab control above it: the control would
// otherwise draw its page area over the page whenever it is drawn again.
void MpPlaceAboveTabs(CWnd& page);
