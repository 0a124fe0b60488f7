// CDockBar: rows of docked bars along one side of a frame.
#include "mfc/bars_dockbar.h"

#include <algorithm>

// Keeps the bars of one frame side in rows and turns those rows into window positions. Dock,
// Remove and Arrange only edit the rows; nothing moves on screen until WM_SIZEPARENT reaches
// OnDockSizeParent, which places the visible bars and takes their band from the frame's layout
// rectangle. That layout also leaves m_bands and m_alongOrigin behind, which Dock needs to match a
// dropped rectangle to a row. Slots and each bar's m_pDockBar point at each other without owning,
// so both ends are cleared together. The float dock bar uses m_floating alone and skips the
// layout.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_SIZEPARENT, OnDockSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar() {
    // Of creates dock bars with new and keeps no pointer to them, so the object has to go with its
    // window.
    m_bAutoDelete = TRUE;
}

CDockBar::~CDockBar() {
    ReleaseBars();
}

void CDockBar::PostNcDestroy() {
    // Before the base call, which may delete this object. The destructor's second call then finds
    // both lists empty.
    ReleaseBars();
    CControlBar::PostNcDestroy();
}

// Each listed bar is dereferenced here, so a bar must leave through Remove before it is deleted.
// The test against this leaves alone a bar that already names another side.
void CDockBar::ReleaseBars() {
    // The bars outlive their side (the frame's children die first).
    for (auto& row : m_rows)
        for (Slot& s : row)
            if (s.pBar->m_pDockBar == this) s.pBar->m_pDockBar = nullptr;
    m_rows.clear();
    for (CControlBar* pBar : m_floating)
        if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    m_floating.clear();
}

BOOL CDockBar::Create(CFrameWnd* pFrame, UINT nDockBarID) {
    if (!pFrame || !pFrame->m_hWnd) return FALSE;
    // One align bit for a side, 0 for the float bar; IsHorzSide and the layout take the direction
    // from it.
    m_dwStyle = AlignOf(nDockBarID);
    m_pDockSite = pFrame;
    // Hidden and without size: it only lays its bars out.
    return CWnd::CreateEx(0, AFX_WND, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pFrame, nDockBarID);
}

DWORD PASCAL CDockBar::AlignOf(UINT nDockBarID) {
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT:
        return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

CDockBar* PASCAL CDockBar::Of(CFrameWnd* pFrame, UINT nDockBarID) {
    if (!pFrame || !pFrame->m_hWnd || nDockBarID < AFX_IDW_DOCKBAR_TOP || nDockBarID > AFX_IDW_DOCKBAR_FLOAT)
        return nullptr;
    // Looking the window up by its id keeps one dock bar per side in a frame. The cast gives null
    // if a window of another class holds the id.
    if (HWND h = ::GetDlgItem(pFrame->m_hWnd, (int)nDockBarID))
        return dynamic_cast<CDockBar*>(CWnd::FromHandlePermanent(h));
    auto* pDockBar = new CDockBar;
    if (!pDockBar->Create(pFrame, nDockBarID)) {
        delete pDockBar;
        return nullptr;
    }
    return pDockBar;
}

BOOL CDockBar::IsFloatBar() const {
    return GetDlgCtrlID() == AFX_IDW_DOCKBAR_FLOAT;
}

BOOL CDockBar::IsHorzSide() const {
    return (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

// Rows whose bars are all hidden are counted too, so the index is one into m_rows, not the row
// seen on screen. A floating bar gives -1.
int CDockBar::RowOf(const CControlBar* pBar) const {
    for (size_t r = 0; r < m_rows.size(); ++r)
        for (const Slot& s : m_rows[r])
            if (s.pBar == pBar) return (int)r;
    return -1;
}

// Does nothing to the lists for a bar that is not here, so Dock can call it unconditionally.
void CDockBar::Remove(CControlBar* pBar) {
    for (auto& row : m_rows)
        row.erase(std::remove_if(row.begin(), row.end(), [bar = pBar](const Slot& s) { return s.pBar == bar; }),
                  row.end());
    // A row that empties goes, and its band with it, so that the bands of
    // the last layout still name the rows they measured.
    for (size_t r = m_rows.size(); r-- > 0;) {
        // Going from the last row down, an erase shifts only rows already visited. The bands may
        // be fewer than the rows, hence the separate check.
        if (!m_rows[r].empty()) continue;
        m_rows.erase(m_rows.begin() + (std::ptrdiff_t)r);
        if (r < m_bands.size()) m_bands.erase(m_bands.begin() + (std::ptrdiff_t)r);
    }
    m_floating.erase(std::remove(m_floating.begin(), m_floating.end(), pBar), m_floating.end());
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
}

void CDockBar::Arrange(const std::vector<std::pair<CControlBar*, CRect>>& bars) {
    if (IsFloatBar()) return;
    const bool horz = IsHorzSide();
    struct Item {
        CControlBar* pBar;
        long long across, along, thick; // stored values are outside input: no int overflow
    };
    std::vector<Item> items;
    for (const auto& [pBar, rc] : bars) {
        // A bar has to be docked on this side before it can be arranged; null entries and bars of
        // other sides are skipped.
        if (!pBar || pBar->m_pDockBar != this) continue;
        const long long across = horz ? rc.top : rc.left, along = horz ? rc.left : rc.top;
        const long long thick = horz ? (long long)rc.bottom - rc.top : (long long)rc.right - rc.left;
        items.push_back({pBar, across, along, std::max(1LL, thick)});
        for (auto& row : m_rows)
            row.erase(
                std::remove_if(row.begin(), row.end(), [bar = pBar](const Slot& s) { return s.pBar == bar; }),
                row.end());
    }
    if (items.empty()) return;
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row.empty(); }),
                 m_rows.end());
    m_bands.clear(); // the rows changed: the next layout measures them
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.across != b.across ? a.across < b.across : a.along < b.along;
    });
    // The smallest start over all rows becomes offset 0, so bars at 300 and 420 get offsets 0 and
    // 120 even if they are in different rows.
    long long origin = items.front().along;
    for (const Item& item : items)
        origin = std::min(origin, item.along);
    // The bars of a row start at one distance from the side; the next row
    // starts at least half a bar further in.
    std::vector<std::vector<Slot>> rows;
    long long rowAcross = 0, rowThick = 0;
    for (const Item& item : items) {
        // With a row begun at 100 by a bar 30 thick, a bar at 114 joins it and one at 115 starts a
        // new row. rowAcross stays at the row's first bar, so small steps cannot chain into one
        // endless row.
        if (rows.empty() || item.across >= rowAcross + std::max(1LL, rowThick / 2)) {
            rows.emplace_back();
            rowAcross = item.across;
            rowThick = item.thick;
        }
        // The thinnest bar sets the limit: once a bar 20 thick joins that row, the next one starts
        // at 110.
        rowThick = std::min(rowThick, item.thick);
        // The cap is applied in long long, so the cast to int cannot overflow.
        rows.back().push_back(Slot{item.pBar, (int)std::min(item.along - origin, 1LL << 20)});
    }
    // The first sort put a bar at top 100, left 200 before one at top 103, left 50. Sharing a row,
    // they must now go by offset, since the layout places slots in list order.
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(),
                         [](const Slot& a, const Slot& b) { return a.offset < b.offset; });
    m_rows.insert(m_rows.begin(), rows.begin(), rows.end());
}

void CDockBar::Dock(CControlBar* pBar, LPCRECT lpRect) {
    // First, so that docking again on the same side does not leave two slots for one bar.
    Remove(pBar);
    pBar->m_pDockBar = this;
    if (IsFloatBar()) {
        m_floating.push_back(pBar);
        return;
    }
    if (!lpRect || !m_pDockSite) {
        m_rows.push_back({Slot{pBar, 0}});
        return;
    }
    CRect rc(*lpRect);
    // The bands are in the frame's client coordinates, so the rectangle must be too before it is
    // compared.
    m_pDockSite->ScreenToClient(&rc);
    const bool horz = IsHorzSide();
    const int across = horz ? rc.top : rc.left;
    const int along = std::max(0, (horz ? rc.left : rc.top) - m_alongOrigin);
    // The row whose band holds the rectangle's near edge; before the first
    // band a new first row, past the last a new last row.
    size_t rows = std::min(m_rows.size(), m_bands.size());
    size_t insertAt = m_rows.size();
    for (size_t r = 0; r < rows; ++r) {
        const Band& b = m_bands[r];
        if (b.end <= b.start) continue; // no bar of the row is shown
        if (across < b.start) {
            insertAt = r;
            break;
        }
        // With bands 0 to 26 and 26 to 52, an edge at 30 joins the second row, -5 makes a new
        // first row and 60 a new last one.
        if (across < b.end) {
            auto& row = m_rows[r];
            // Keeps the row sorted by offset; a bar with an equal offset goes after those already
            // there.
            auto pos =
                std::find_if(row.begin(), row.end(), [along](const Slot& s) { return s.offset > along; });
            row.insert(pos, Slot{pBar, along});
            return;
        }
    }
    m_rows.insert(m_rows.begin() + (std::ptrdiff_t)insertAt, std::vector<Slot>{Slot{pBar, along}});
}

CSize CDockBar::CalcFixedLayout(BOOL, BOOL) {
    return CSize(0, 0);
}

// The docked bars are children of the frame, not of this window, so there are no items here to
// update.
void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CDockBar::OnDockSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || IsFloatBar()) return 0;
    const bool horz = IsHorzSide();
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    const CRect avail(layout->rect);
    const int length = std::max(0, (int)(horz ? avail.Width() : avail.Height()));
    // Dock subtracts this to turn a client position into an offset from the side's start.
    m_alongOrigin = horz ? avail.left : avail.top;

    struct Placed {
        CControlBar* pBar;
        int along, size, thick;
    };
    std::vector<std::vector<Placed>> placed(m_rows.size());
    std::vector<int> thickness(m_rows.size(), 0);
    int total = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        std::vector<Slot> shown;
        for (const Slot& s : m_rows[r])
            if (s.pBar->m_hWnd && (s.pBar->GetStyle() & WS_VISIBLE) && !s.pBar->IsFloating())
                shown.push_back(s);
        // A bar alone in its row may stretch along the side.
        const BOOL stretch = shown.size() == 1;
        int end = 0;
        for (const Slot& s : shown) {
            DWORD mode = (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK) | (stretch ? LM_STRETCH : 0);
            CSize size = s.pBar->CalcDynamicLayout(-1, mode);
            int along = std::min<int>(horz ? size.cx : size.cy, length);
            int thick = horz ? size.cy : size.cx;
            // On a side 500 long, after a bar that ends at 200, a bar 100 long with offset 150 is
            // pushed to 200, and one with offset 450 is pulled back to 400. The stored offset is
            // not changed, so the bar returns to its wanted place when there is room again.
            int at = std::max(end, std::min(s.offset, length - along));
            placed[r].push_back({s.pBar, at, along, thick});
            thickness[r] = std::max(thickness[r], thick);
            end = at + along;
        }
        total += thickness[r];
    }
    // Keeps the rectangle handed on from turning inside out when the rows need more than is left.
    total = std::min(total, horz ? (int)avail.Height() : (int)avail.Width());

    // The band: from the side inwards.
    int start = align == CBRS_ALIGN_TOP      ? avail.top
                : align == CBRS_ALIGN_BOTTOM ? avail.bottom - total
                : align == CBRS_ALIGN_LEFT   ? avail.left
                                             : avail.right - total;
    if (align == CBRS_ALIGN_TOP) layout->rect.top += total;
    if (align == CBRS_ALIGN_BOTTOM) layout->rect.bottom -= total;
    if (align == CBRS_ALIGN_LEFT) layout->rect.left += total;
    if (align == CBRS_ALIGN_RIGHT) layout->rect.right -= total;
    if (horz) {
        layout->sizeTotal.cy += total;
    } else {
        layout->sizeTotal.cx += total;
    }

    // Every row gets a band, even one with no visible bar; its start equals its end, which Dock
    // skips, and the indexes stay in step with m_rows.
    m_bands.assign(m_rows.size(), Band{0, 0});
    int across = start;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_bands[r] = Band{across, across + thickness[r]};
        for (const Placed& p : placed[r]) {
            // With no handle nothing is moved, but the rectangle, the total and the bands are
            // still worked out.
            if (!layout->hDWP) continue;
            CRect rc =
                horz ? CRect(avail.left + p.along, across, avail.left + p.along + p.size, across + p.thick)
                     : CRect(across, avail.top + p.along, across + p.thick, avail.top + p.along + p.size);
            // DeferWindowPos may return a different handle, or null on failure, so its result must
            // replace the old one before the next bar.
            layout->hDWP = ::DeferWindowPos(layout->hDWP, p.pBar->m_hWnd, nullptr, rc.left, rc.top,
                                            rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        across += thickness[r];
    }
    return 0;
}
