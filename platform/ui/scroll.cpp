// ScrollWindow / ScrollWindowEx: moves a window's pixels in its top-level
// window's backing image, shifts the pending update region and child
// windows, and invalidates what was uncovered.
#include "ui/wm_internal.h"

#include <cairo.h>

namespace qx::ui {

namespace {

// Scrolls part of a window by copying pixels in the top-level window's surface and working out
// what has to be painted again. ScrollWindowEx computes regions and moves pixels and pending
// updates under the user lock, then moves child windows after releasing it, and last presents the
// result and closes anchored popups. Pixel regions are in the top-level window's coordinates,
// while the uncovered region is in client coordinates. ScrollWindow is the same operation with
// fixed flags.
void MovePixels(cairo_surface_t* s, const Region& src, const Region& dst, int dx, int dy) {
    if (src.Empty() || dst.Empty()) return;
    RECT b = src.Bounds();
    int bw = b.right - b.left, bh = b.bottom - b.top;
    cairo_surface_flush(s);
    // Source and destination usually overlap, and Cairo does not define drawing a surface onto
    // itself, so the pixels pass through a temporary copy.
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    cairo_t* cr = cairo_create(tmp);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, -b.left, -b.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(s);
    for (const RECT& r : dst.Rects())
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The copy's origin stands for the corner of the source bounds: with b.left = 10 and dx = -4
    // it is placed at 6. The clip keeps the rest of the bounding box from being overwritten.
    cairo_set_source_surface(cr, tmp, b.left + dx, b.top + dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(tmp);
    cairo_surface_mark_dirty(s);
}

} // namespace

} // namespace qx::ui

extern "C" {

// Returns the kind of the uncovered region, or 0 if the window is not found. For a fully visible
// 100 x 80 client area and dy = -10, pixels land in rows 0 to 70, rows 70 to 80 are uncovered, and
// the result is SIMPLEREGION.
int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                          HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags) {
    using namespace qx::ui;
    std::vector<std::pair<HWND, RECT>> moves;
    qx::ui::Region invalid;
    HWND top = nullptr;
    RECT damage{};
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        RECT client = ClientRectLocal(w);
        RECT scroll = prcScroll ? RectIntersect(*prcScroll, client) : client;
        RECT clip = prcClip ? RectIntersect(*prcClip, client) : client;
        // This area limits both where pixels are taken from and where they may land.
        RECT area = RectIntersect(scroll, clip);
        qx::ui::Region moved; // client coordinates: where pixels landed
        if (!RectEmpty(area) && IsDrawable(w)) {
            Wnd* root = RootOf(w);
            RECT org = ClientRectInTop(w);
            // Scrolled children move with their pixels, so their pixels
            // belong to what moves even in a window that clips them.
            const bool clipChildren = (w->style & WS_CLIPCHILDREN) && !(flags & SW_SCROLLCHILDREN);
            // Only visible pixels are moved, since the shared surface shows other windows where
            // this one is covered.
            qx::ui::Region src = VisibleRegion(w, true, clipChildren, (w->style & WS_CLIPSIBLINGS) != 0);
            qx::ui::Region areaTop(RectOffset(area, org.left, org.top));
            src.Intersect(areaTop);
            qx::ui::Region dst = src;
            dst.Offset(dx, dy);
            dst.Intersect(areaTop);
            if (root->surface) MovePixels(root->surface, src, dst, dx, dy);
            moved = dst;
            moved.Offset(-org.left, -org.top);
            top = root->handle;
            damage = RectOffset(area, org.left, org.top);
        }
        invalid = qx::ui::Region(area);
        // What is left is every spot that received no pixel, including those whose source was
        // hidden. If nothing could be drawn, it is the whole area.
        invalid.Subtract(moved);
        // Pending invalid parts travel with the pixels.
        if (!w->update.Empty() && !RectEmpty(area)) {
            // An unpainted part at rows 20 to 30 scrolled by dy = -10 must be painted at 10 to 20
            // instead. What leaves the area is dropped.
            qx::ui::Region inside = w->update;
            inside.Intersect(area);
            w->update.Subtract(area);
            inside.Offset(dx, dy);
            inside.Intersect(area);
            w->update.Add(inside);
            RecountPaint(w);
        }
        std::vector<Wnd*> stale; // children whose pixels the move disturbed
        for (Wnd* c : w->children) {
            if (prcScroll && RectEmpty(RectIntersect(c->window, scroll))) continue;
            if (flags & SW_SCROLLCHILDREN)
                moves.emplace_back(c->handle, c->window);
            else if (c->Visible() && !RectEmpty(RectIntersect(c->window, area)))
                stale.push_back(c);
        }
        if ((flags & SW_INVALIDATE) && !(flags & SW_SCROLLCHILDREN)) {
            InvalidateLocked(w, &invalid, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
            for (Wnd* c : stale)
                InvalidateLocked(c, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
    // Runs without the lock, on copied handles and old positions. No redraw is asked for.
    for (auto& [child, r] : moves)
        // The children's pixels moved with the rest.
        SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if ((flags & SW_INVALIDATE) && (flags & SW_SCROLLCHILDREN)) {
        // What the scroll uncovered, the children's parts in it included,
        // once the children stand where they were moved to.
        UserLock l(UserMutex());
        // The window is looked up again because it may have been destroyed while the lock was
        // released.
        if (Wnd* w = FindOrFail(hWnd))
            InvalidateLocked(w, &invalid, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
    }
    if (top) PresentTop(top, damage);
    if (dx || dy) CloseAnchoredPopups(hWnd);
    if (prcUpdate) *prcUpdate = invalid.Bounds();
    if (hrgnUpdate) StoreInHrgn(hrgnUpdate, invalid);
    if (invalid.Empty()) return NULLREGION;
    return invalid.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect) {
    // Without a rectangle the children scroll along; with one they stay. NULLREGION is not zero,
    // so a scroll that uncovers nothing still returns TRUE.
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN))
               ? TRUE
               : FALSE;
}

} // extern "C"
