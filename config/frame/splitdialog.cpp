/*
 * Lays out a dialog's client area as a binary tree of nodes whose leaves are child windows.
 * LayoutPane does the work: it walks down from a node, gives the visible children their rectangles
 * and records where the bar lies. A bar's position is not stored as a setting; it follows from the
 * actual size of the window at the end of the first-child chain, which MoveBar changes before it
 * lays the node out again. The mouse handlers find a bar through the recorded rectangles, and
 * OnSize reuses the margins kept by SetPaneRect. The tree owns its nodes but not the windows.
 */
#include "splitdialog.h"

#include <algorithm>

namespace {

using CPane = CSplitDialog::CPane;

// An empty place counts as hidden, so a node with one child gives it the whole area. For a child
// node its own bVisible decides, whatever its children are.
int ChildVisible(const CPane* p, int place) {
    const int kind = place == 1 ? p->nFirstKind : p->nSecondKind;
    const void* child = place == 1 ? p->pFirst : p->pSecond;
    if (kind == CSplitDialog::kWindow) return place == 1 ? p->bFirstVisible : p->bSecondVisible;
    if (kind == CSplitDialog::kPane && child) return static_cast<const CPane*>(child)->bVisible;
    return 0;
}

// Minimums count whether or not the child is visible, and an empty place needs 0. For a child node
// this calls MinWidth or MinHeight, which call back here, so the recursion ends at windows and
// empty places.
int ChildMin(const CPane* p, int place, bool width) {
    const int kind = place == 1 ? p->nFirstKind : p->nSecondKind;
    const void* child = place == 1 ? p->pFirst : p->pSecond;
    if (kind == CSplitDialog::kWindow) {
        if (place == 1) return width ? p->nFirstMinWidth : p->nFirstMinHeight;
        return width ? p->nSecondMinWidth : p->nSecondMinHeight;
    }
    if (kind == CSplitDialog::kPane && child) {
        const auto* pane = static_cast<const CPane*>(child);
        return width ? CSplitDialog::MinWidth(pane) : CSplitDialog::MinHeight(pane);
    }
    return 0;
}

// The size of the window at the end of a node's first-child chain.
int FirstChildSize(const CPane* p, bool width) {
    // The live window rectangle is read, so a size set by AttachWindow or MoveBar carries over
    // into the next layout. A chain that ends in an empty place gives 0.
    while (p) {
        if (p->nFirstKind == CSplitDialog::kWindow && p->pFirst) {
            CRect rect;
            static_cast<CWnd*>(p->pFirst)->GetWindowRect(&rect);
            return width ? rect.Width() : rect.Height();
        }
        p = p->nFirstKind == CSplitDialog::kPane ? static_cast<const CPane*>(p->pFirst) : nullptr;
    }
    return 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSplitDialog, CDialog)
ON_WM_SIZING()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSplitDialog::CSplitDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CSplitDialog::~CSplitDialog() {
    DeletePane(m_pRoot);
}

// Children are freed before their node. Only places marked kPane are followed, because a kWindow
// place holds a CWnd that the tree does not own.
void CSplitDialog::DeletePane(CPane* pPane) {
    if (!pPane) return;
    if (pPane->nFirstKind == kPane) DeletePane(static_cast<CPane*>(pPane->pFirst));
    if (pPane->nSecondKind == kPane) DeletePane(static_cast<CPane*>(pPane->pSecond));
    delete pPane;
}

// Along the split the two minimums add up, across it the larger one counts, and the bar is added
// either way. Side by side, minimums of 100 and 80 give 100 + 80 + 5 = 185; stacked, they give
// 105.
int CSplitDialog::MinWidth(const CPane* p) {
    const int first = ChildMin(p, 1, true), second = ChildMin(p, 2, true);
    return (p->nOrientation == kSideBySide ? first + second : std::max(first, second)) + kBarThickness;
}

int CSplitDialog::MinHeight(const CPane* p) {
    const int first = ChildMin(p, 1, false), second = ChildMin(p, 2, false);
    return (p->nOrientation == kStacked ? first + second : std::max(first, second)) + kBarThickness;
}

CSplitDialog::CPane* CSplitDialog::CreatePane(int nOrientation, CPane* pParent, int nPlace,
                                              BOOL bBarEnabled) {
    auto* pane = new CPane;
    pane->nOrientation = nOrientation;
    pane->bBarEnabled = bBarEnabled;
    if (pParent) {
        (nPlace == 1 ? pParent->pFirst : pParent->pSecond) = pane;
        (nPlace == 1 ? pParent->nFirstKind : pParent->nSecondKind) = kPane;
        return pane;
    }
    // A new root replaces the whole old tree, so node pointers kept from it become invalid.
    DeletePane(m_pRoot);
    m_pRoot = pane;
    m_nMarginLeft = m_nMarginTop = m_nMarginRight = m_nMarginBottom = 0;
    // The root covers the whole client area from the start, so that the
    // margins set later are taken from it.
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    // LayoutPane returns at once for a root that has no children yet, so the size is stored here;
    // SetTopMargin and SetBottomMargin take the root's edges from it.
    pane->nWidth = client.Width();
    pane->nHeight = client.Height();
    LayoutPane(pane, 0, 0, client.Width(), client.Height());
    return pane;
}

BOOL CSplitDialog::AttachWindow(CPane* pPane, CWnd* pWnd, int nPlace, int nMinWidth, int nMinHeight, int cx,
                                int cy) {
    if (!pPane || !pWnd) return FALSE;
    // The size given here matters for a first child, since later layouts start from the window's
    // actual size. The window gets its place in the next layout.
    if (cx && cy) pWnd->MoveWindow(0, 0, cx, cy);
    if (nPlace == 1) {
        pPane->pFirst = pWnd;
        pPane->nFirstKind = kWindow;
        pPane->nFirstMinWidth = nMinWidth;
        pPane->nFirstMinHeight = nMinHeight;
        pPane->bFirstVisible = 1;
    } else {
        pPane->pSecond = pWnd;
        pPane->nSecondKind = kWindow;
        pPane->nSecondMinWidth = nMinWidth;
        pPane->nSecondMinHeight = nMinHeight;
        pPane->bSecondVisible = 1;
    }
    return TRUE;
}

void CSplitDialog::SetPaneRect(int left, int top, int right, int bottom) {
    CRect client;
    GetClientRect(&client);
    m_nMarginLeft = left;
    m_nMarginTop = top;
    // The right and bottom margins are distances from the client edges, so OnSize can keep them:
    // with a client 400 wide and right at 390 the margin is 10, and at 500 wide the root is
    // offered the space up to 490.
    m_nMarginRight = client.right - right;
    m_nMarginBottom = client.bottom - bottom;
    if (m_pRoot) LayoutPane(m_pRoot, left, top, right - left, bottom - top);
}

void CSplitDialog::SetTopMargin(int height) {
    if (!m_pRoot) return;
    SetPaneRect(m_pRoot->nLeft, height, m_pRoot->nLeft + m_pRoot->nWidth, m_pRoot->nTop + m_pRoot->nHeight);
}

void CSplitDialog::SetBottomMargin(int height) {
    if (!m_pRoot) return;
    CRect client;
    GetClientRect(&client);
    SetPaneRect(m_pRoot->nLeft, m_pRoot->nTop, m_pRoot->nLeft + m_pRoot->nWidth, client.bottom - height);
}

void CSplitDialog::Relayout() {
    if (m_pRoot) RelayoutPane(m_pRoot, -1, -1);
}

void CSplitDialog::RelayoutPane(CPane* pPane, int cx, int cy) {
    if (cx == -1 && cy == -1) {
        cx = pPane->nWidth;
        cy = pPane->nHeight;
    }
    LayoutPane(pPane, pPane->nLeft, pPane->nTop, cx, cy);
}

void CSplitDialog::LayoutPane(CPane* p, int x, int y, int cx, int cy) {
    const int visible1 = ChildVisible(p, 1), visible2 = ChildVisible(p, 2);
    if (!visible1 && !visible2) return;
    // The node may become larger than the space it was offered, since its minimum wins.
    cx = std::max(cx, MinWidth(p));
    cy = std::max(cy, MinHeight(p));
    p->nLeft = x;
    p->nTop = y;
    p->nWidth = cx;
    p->nHeight = cy;
    CRect first, second;
    if (p->nOrientation == kStacked) {
        // The first child keeps its present size and gives way only when too little is left for
        // the second. With cy 300 and a first height of 100, the bar covers 100 to 105 and the
        // second child 105 to 300, counted from y.
        int h1 = FirstChildSize(p, false);
        if (cy - h1 < ChildMin(p, 2, false)) h1 = cy - ChildMin(p, 2, false);
        second.SetRect(x, y + h1 + kBarThickness, x + cx, y + cy);
        if (visible1) {
            p->rcBar.SetRect(x, y + h1, x + cx, y + h1 + kBarThickness);
            if (!visible2) h1 = cy;
        } else {
            second.SetRect(x, y, x + cx, y + cy);
        }
        first.SetRect(x, y, x + cx, y + h1);
    } else {
        int w1 = FirstChildSize(p, true);
        if (cx - w1 < ChildMin(p, 2, true)) w1 = cx - ChildMin(p, 2, true);
        second.SetRect(x + w1 + kBarThickness, y, x + cx, y + cy);
        if (visible1) {
            p->rcBar.SetRect(x + w1, y, x + w1 + kBarThickness, y + cy);
            if (!visible2) w1 = cx;
        } else {
            second.SetRect(x, y, x + cx, y + cy);
        }
        first.SetRect(x, y, x + w1, y + cy);
    }
    // An empty rectangle contains no point, so HitTest cannot find a bar that is disabled or has a
    // hidden neighbour.
    if (!(visible1 && visible2 && p->bBarEnabled)) p->rcBar.SetRectEmpty();
    const auto place = [this](int kind, void* child, const CRect& r) {
        if (kind == kPane) {
            LayoutPane(static_cast<CPane*>(child), r.left, r.top, r.Width(), r.Height());
        } else if (kind == kWindow) {
            auto* wnd = static_cast<CWnd*>(child);
            wnd->MoveWindow(r.left, r.top, r.Width(), r.Height(), FALSE);
            wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    };
    if (visible1) place(p->nFirstKind, p->pFirst, first);
    if (visible2) place(p->nSecondKind, p->pSecond, second);
}

// The node's own bar is tried before its subtrees. The cursor is written only on a hit, so callers
// must check the result before using it.
CSplitDialog::CPane* CSplitDialog::HitTest(CPane* p, CPoint point, LPCWSTR& cursor) const {
    if (!p) return nullptr;
    if (p->rcBar.PtInRect(point)) {
        cursor = p->nOrientation == kStacked ? IDC_SIZENS : IDC_SIZEWE;
        return p;
    }
    if (p->nFirstKind == kPane)
        if (CPane* hit = HitTest(static_cast<CPane*>(p->pFirst), point, cursor)) return hit;
    if (p->nSecondKind == kPane) return HitTest(static_cast<CPane*>(p->pSecond), point, cursor);
    return nullptr;
}

void CSplitDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_pRoot)
        LayoutPane(m_pRoot, m_nMarginLeft, m_nMarginTop, cx - m_nMarginLeft - m_nMarginRight,
                   cy - m_nMarginTop - m_nMarginBottom);
}

void CSplitDialog::OnSizing(UINT fwSide, LPRECT pRect) {
    CDialog::OnSizing(fwSide, pRect);
    if (!m_pRoot || !pRect) return;
    // The frame around the client area counts too, so that the panes'
    // minimum always fits inside.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // pRect is the outer window in screen coordinates. A tree minimum of 200, margins of 30 and a
    // frame of 39 give 269.
    const int minHeight =
        MinHeight(m_pRoot) + m_nMarginTop + m_nMarginBottom + (window.Height() - client.Height());
    const int minWidth =
        MinWidth(m_pRoot) + m_nMarginLeft + m_nMarginRight + (window.Width() - client.Width());
    // Only the edge being dragged is moved back, so the opposite edge stays put.
    if (pRect->bottom - pRect->top < minHeight) {
        if (fwSide == WMSZ_TOP || fwSide == WMSZ_TOPLEFT || fwSide == WMSZ_TOPRIGHT)
            pRect->top = pRect->bottom - minHeight;
        else if (fwSide == WMSZ_BOTTOM || fwSide == WMSZ_BOTTOMLEFT || fwSide == WMSZ_BOTTOMRIGHT)
            pRect->bottom = pRect->top + minHeight;
    }
    if (pRect->right - pRect->left < minWidth) {
        if (fwSide == WMSZ_LEFT || fwSide == WMSZ_TOPLEFT || fwSide == WMSZ_BOTTOMLEFT)
            pRect->left = pRect->right - minWidth;
        else if (fwSide == WMSZ_RIGHT || fwSide == WMSZ_TOPRIGHT || fwSide == WMSZ_BOTTOMRIGHT)
            pRect->right = pRect->left + minWidth;
    }
}

void CSplitDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    LPCWSTR cursor = nullptr;
    CPane* hit = m_pRoot ? HitTest(m_pRoot, point, cursor) : nullptr;
    if (!hit) {
        CDialog::OnLButtonDown(nFlags, point);
        return;
    }
    // Capture keeps the move and release messages coming when the pointer leaves the client area.
    SetCapture();
    ::SetCursor(::LoadCursorW(nullptr, cursor));
    m_pDragPane = hit;
    m_bDragging = TRUE;
    DrawDragBar(point, 0);
}

void CSplitDialog::OnMouseMove(UINT nFlags, CPoint point) {
    LPCWSTR cursor = nullptr;
    if (m_pRoot && HitTest(m_pRoot, point, cursor)) ::SetCursor(::LoadCursorW(nullptr, cursor));
    if (m_bDragging) DrawDragBar(point, 1);
    CDialog::OnMouseMove(nFlags, point);
}

void CSplitDialog::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bDragging) {
        CDialog::OnLButtonUp(nFlags, point);
        return;
    }
    // The drag image is drawn by inverting pixels, so it must come off before MoveBar repaints
    // beneath it; m_pDragPane stays set until both are done.
    DrawDragBar(point, 2);
    m_bDragging = FALSE;
    MoveBar(m_pDragPane, point);
    m_pDragPane = nullptr;
    ::ReleaseCapture();
    RedrawWindow(&m_rcLastDrag, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CSplitDialog::DrawDragBar(CPoint point, int nMode) {
    if (!m_pDragPane) return;
    const CRect& bar = m_pDragPane->rcBar;
    // The bar itself stays where it is; a copy follows the pointer along the split axis only.
    m_rcDrag = bar;
    if (m_pDragPane->nOrientation == kSideBySide)
        m_rcDrag.OffsetRect(point.x - bar.left, 0);
    else
        m_rcDrag.OffsetRect(0, point.y - bar.top);
    CClientDC dc(this);
    const CSize size(m_rcDrag.Width(), m_rcDrag.Height());
    const CSize lastSize(m_rcLastDrag.Width(), m_rcLastDrag.Height());
    if (nMode == 0) {
        dc.DrawDragRect(m_rcDrag, size, nullptr, CSize(0, 0));
    } else if (nMode == 1) {
        dc.DrawDragRect(m_rcDrag, size, m_rcLastDrag, lastSize);
    } else {
        // The last step only takes the bar off the screen.
        dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), m_rcLastDrag, lastSize);
    }
    m_rcLastDrag = m_rcDrag;
}

void CSplitDialog::MoveBar(CPane* p, CPoint point) {
    if (!p) return;
    const bool stacked = p->nOrientation == kStacked;
    int size = stacked ? point.y - p->nTop : point.x - p->nLeft;
    const int extent = stacked ? p->nHeight : p->nWidth;
    size = std::min(size, extent - ChildMin(p, 2, !stacked));
    // The first child's minimum is applied last and so wins if both do not fit. With nLeft 10, a
    // pointer at x 160 asks for 150, and a first minimum of 200 turns that into 200.
    size = std::max(size, ChildMin(p, 1, !stacked));
    // Every node of the first-child chain and the window at its end take it.
    for (CPane* node = p; node;) {
        if (node != p) (stacked ? node->nHeight : node->nWidth) = size;
        if (node->nFirstKind == kWindow && node->pFirst) {
            auto* wnd = static_cast<CWnd*>(node->pFirst);
            CRect rect;
            wnd->GetWindowRect(&rect);
            if (stacked)
                wnd->SetWindowPos(nullptr, 0, 0, rect.Width(), size, SWP_NOMOVE | SWP_NOZORDER);
            else
                wnd->SetWindowPos(nullptr, 0, 0, size, rect.Height(), SWP_NOMOVE | SWP_NOZORDER);
            break;
        }
        node = node->nFirstKind == kPane ? static_cast<CPane*>(node->pFirst) : nullptr;
    }
    // The node keeps its own extent; the layout reads the new window size through FirstChildSize
    // and gives the second child the rest.
    RelayoutPane(p, -1, -1);
}
