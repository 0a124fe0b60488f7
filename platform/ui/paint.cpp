// Update regions, WM_PAINT, device contexts on windows, backing images.
#include "ui/backend.h"
#include "ui/gdi_seam.h"
#include "ui/wm_internal.h"

#include <algorithm>
#include <cairo.h>

namespace qx::ui {

namespace {

// What ReleaseWindowDC must know about a DC that is still out: which top-level surface it draws on
// and which part to show afterwards.
struct DcInfo {
    HWND hwnd = nullptr;
    HWND top = nullptr;
    RECT area{}; // the DC's area in its surface (damage to present)
    // False for DCs on the screen surface or a render target, which have no top-level window to
    // refresh.
    bool present = true;
};

// Keyed by the handle's value; callers hold the user lock. The map is allocated and not destroyed,
// so it stays usable while static objects are torn down at exit.
std::unordered_map<uintptr_t, DcInfo>& Dcs() {
    static auto* m = new std::unordered_map<uintptr_t, DcInfo>;
    return *m;
}

// Shared by DCs on the desktop and the message root. AcquireDC creates it on first use, and its
// size stays what the screen size was then.
cairo_surface_t* screenSurface = nullptr;

// The clip is in surface pixels, not in DC coordinates; AcquireDC has already shifted it by the
// origin.
HDC MakeSurfaceDC(cairo_surface_t* s, POINT origin, const Region& clip, HWND owner) {
    std::vector<RECT> rects = clip.Rects();
    if (rects.empty()) rects.push_back(RECT{0, 0, 0, 0}); // nothing visible: clip everything away
    return qx::gdi::CreateSurfaceDC(s, origin, rects.data(), (int)rects.size(), owner);
}

void FreeSurfaceDC(HDC dc) {
    qx::gdi::ReleaseSurfaceDC(dc);
}

// The queue's paintCount moves only when the flag really changes, so it stays equal to the number
// of pending windows. Setting paintPending directly elsewhere would unbalance it.
void SetPending(Wnd* w, bool pending) {
    if (w->paintPending == pending) return;
    w->paintPending = pending;
    if (!w->queue) return;
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        w->queue->paintCount += pending ? 1 : -1;
        MarkQueueLocked(*w->queue, pending ? QS_PAINT : 0);
    }
    // The thread is woken after the inner block has released the wait lock.
    if (pending) WakeQueueThread(*w->queue);
}

// The first window to paint: a window before its children, and children
// from the bottom of the z-order up (the list holds the top first). A lower
// sibling that paints over an upper one it does not clip invalidates it
// again; painted in this order, the upper one is still pending then and
// paints once.
Wnd* FindPaintIn(Wnd* w, const std::vector<HWND>* allowed) {
    // A hidden window, or one with redrawing off, hides its whole subtree from the search. A
    // window that is merely absent from the allowed list does not: its children are still
    // searched.
    if (!w->Visible() || w->redrawOff) return nullptr;
    if (w->paintPending &&
        (!allowed || std::find(allowed->begin(), allowed->end(), w->handle) != allowed->end()))
        return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Wnd* f = FindPaintIn(*it, allowed)) return f;
    return nullptr;
}

} // namespace

// Returns a reference so that callers can set and reset the target. The pointer is shared by all
// threads, and while it is set, BeginPaint and AcquireDC treat windows under its root differently.
RenderTarget*& ActiveRender() {
    static RenderTarget* r = nullptr;
    return r;
}

// Call this after changing update, internalPaint or ncPaint, or the queue's count goes stale. The
// erase flag does not make a window pending by itself.
void RecountPaint(Wnd* w) {
    SetPending(w, !w->update.Empty() || w->internalPaint || w->ncPaint);
}

// The caller holds the user lock. The area is in w's client coordinates, and null means the whole
// client area. The recursion carries the same flags down to the children that the area touches.
void InvalidateLocked(Wnd* w, const Region* area, UINT flags) {
    RECT local = ClientRectLocal(w);
    bool hasFrame = !(w->window.left == w->client.left && w->window.top == w->client.top &&
                      w->window.right == w->client.right && w->window.bottom == w->client.bottom);
    if (flags & RDW_INVALIDATE) {
        // Leaves before the child loop too, so nothing below a window that cannot be drawn is
        // marked.
        if (!IsDrawable(w)) return;
        // The frame is marked before the area is clipped, so an area that lies wholly in the
        // non-client part still causes a frame repaint.
        if ((flags & RDW_FRAME) && hasFrame) w->ncPaint = true;
        if (!(flags & kRdwFrameOnly)) {
            Region r = area ? *area : Region(local);
            r.Intersect(local);
            if (!r.Empty()) {
                w->update.Add(r);
                if (flags & RDW_ERASE) w->erase = true;
            }
        }
    } else if (flags & RDW_VALIDATE) {
        if (!(flags & kRdwFrameOnly)) {
            if (area)
                w->update.Subtract(*area);
            else
                w->update.Clear();
            // A partial validation keeps the erase flag, since the remaining region still needs
            // its background.
            if (w->update.Empty()) w->erase = false;
        }
        if (flags & RDW_NOFRAME) w->ncPaint = false;
        if (flags & RDW_NOERASE) w->erase = false;
    }
    if ((flags & RDW_INTERNALPAINT) && IsDrawable(w)) w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    RecountPaint(w);
    if (flags & kRdwFrameOnly) return;
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither flag, the children are included
    // unless the window clips them.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (!children) return;
    Region whole(local);
    const Region& src = area ? *area : whole;
    for (Wnd* c : w->children) {
        Region part = src;
        part.Intersect(c->window);
        if (part.Empty()) continue;
        // From the parent's client coordinates to the child's. For a child with window 10,10 to
        // 60,50 and client 12,30 to 58,48, the area 0,0 to 20,20 becomes -2,-20 to 8,-10. That
        // misses the client area, so only the child's frame is marked.
        part.Offset(-c->client.left, -c->client.top);
        UINT cf = (flags & ~(UINT)RDW_NOCHILDREN);
        if (flags & RDW_INVALIDATE) cf |= RDW_FRAME;
        InvalidateLocked(c, &part, cf);
    }
}

// Marks again the windows that painting the given area of w has drawn over. The area is in w's
// client coordinates and the caller holds the user lock. Windows that w clips out are skipped
// because its drawing cannot reach them.
void InvalidateOverdrawn(Wnd* w, const Region& area) {
    if (area.Empty() || !IsDrawable(w)) return;
    const UINT again = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    // Invalidates the part of `painted` (in other's parent's client
    // coordinates) that covers the visible window `other`.
    auto paintAgain = [again](Wnd* other, Region painted) {
        if (!other->Visible()) return;
        painted.Intersect(other->window);
        if (painted.Empty()) return;
        painted.Offset(-other->client.left, -other->client.top);
        InvalidateLocked(other, &painted, again);
    };
    // Without WS_CLIPCHILDREN the parent's painting covers its children, so they have to paint
    // after it.
    if (!(w->style & WS_CLIPCHILDREN)) {
        Region inside = area;
        inside.Intersect(ClientRectLocal(w));
        for (Wnd* ch : w->children)
            paintAgain(ch, inside);
    }
    if (!(w->style & WS_CLIPSIBLINGS) && w->parent && !IsTopLevel(w)) {
        Region inParent = area; // the painted part in the parent's client coordinates
        inParent.Offset(w->client.left, w->client.top);
        // Siblings above it in the z-order come first in the list.
        for (Wnd* s : w->parent->children) {
            // Siblings from here on lie below w, so its drawing does not cover anything of theirs
            // that shows.
            if (s == w) break;
            paintAgain(s, inParent);
        }
    }
}

// Drops all pending painting for the window and its descendants, hidden ones included, and
// recounts each so that the queues stay correct.
void ValidateTree(Wnd* w) {
    w->update.Clear();
    w->erase = w->ncPaint = w->internalPaint = false;
    RecountPaint(w);
    for (Wnd* c : w->children)
        ValidateTree(c);
}

// The rectangle is in the parent's client coordinates. For a top-level window nothing is marked,
// so the desktop gets no update region this way.
void InvalidateParentArea(Wnd* w, const RECT& rectInParent) {
    Wnd* p = w->parent;
    if (!p || IsTopLevel(w)) return;
    Region r(rectInParent);
    InvalidateLocked(p, &r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Top-level windows are tried from the top of the z-order down, unlike the children inside each
// one. Thread ownership is checked only on the top-level window.
Wnd* FindPaintWindow(Queue& q, const std::vector<HWND>* allowed) {
    for (Wnd* top : G().desktop->children) {
        if (top->tid != q.tid) continue;
        if (Wnd* f = FindPaintIn(top, allowed)) return f;
    }
    return nullptr;
}

// Keeps the backing image at the window's size. On a size change the old pixels are copied to the
// top left over white, so growing from 100 to 120 wide leaves 20 white columns on the right until
// they are painted.
void EnsureSurface(Wnd* w) {
    // A window with no width or height still gets an image of at least one pixel, so later drawing
    // has a valid surface.
    int cw = std::max(1, (int)(w->window.right - w->window.left));
    int ch = std::max(1, (int)(w->window.bottom - w->window.top));
    if (w->surface && cairo_image_surface_get_width(w->surface) == cw &&
        cairo_image_surface_get_height(w->surface) == ch)
        return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (w->surface) {
        cairo_set_source_surface(cr, w->surface, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(w->surface);
    }
    cairo_destroy(cr);
    w->surface = s;
}

void FreeSurface(Wnd* w) {
    if (w->surface) cairo_surface_destroy(w->surface);
    // The null pointer is what makes AcquireDC and PresentTop turn the window away.
    w->surface = nullptr;
}

// Works in screen coordinates and shifts to the root's window corner at the end, which is the
// origin of its surface. With the root at 100,100, a client area from 104,130 to 204,230 comes out
// as 4,30 to 104,130.
Region VisibleRegion(Wnd* w, bool clientArea, bool clipChildren, bool clipSiblings, Wnd* root) {
    if (!root) root = RootOf(w);
    Region r(clientArea ? ClientRectScreen(w) : WindowRectScreen(w));
    // Each step clips to the parent's client area. The walk ends at the root, so other top-level
    // windows are not subtracted; they have surfaces of their own.
    for (Wnd* a = w; a != root && a->parent; a = a->parent) {
        Wnd* p = a->parent;
        r.Intersect(ClientRectScreen(p));
        // Ancestors clip their siblings by their own style, while for w itself the caller can ask
        // for it as well.
        if ((a->style & WS_CLIPSIBLINGS) || (a == w && clipSiblings)) {
            for (Wnd* s : p->children) {
                if (s == a) break;
                if (s->Visible()) r.Subtract(WindowRectScreen(s));
            }
        }
    }
    if (clipChildren)
        for (Wnd* c : w->children)
            if (c->Visible()) r.Subtract(WindowRectScreen(c));
    RECT ro = WindowRectScreen(root);
    r.Offset(-ro.left, -ro.top);
    return r;
}

// The output is cleared first, so it is empty when the call fails.
bool RegionFromHrgn(HRGN hrgn, Region& out) {
    out.Clear();
    std::vector<RECT> rects;
    if (!qx::gdi::GetRegionRects(hrgn, rects)) return false;
    for (const RECT& r : rects)
        out.Add(r);
    return true;
}

int StoreInHrgn(HRGN hrgn, const Region& r) {
    // Empties the caller's region before the rectangles are joined into it. A failure gives 0,
    // which is distinct from NULLREGION.
    if (!SetRectRgn(hrgn, 0, 0, 0, 0)) return 0;
    for (const RECT& rc : r.Rects()) {
        HRGN part = CreateRectRgnIndirect(&rc);
        CombineRgn(hrgn, hrgn, part, RGN_OR);
        DeleteObject(part);
    }
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Finds surface, origin and clip under the lock, creates the DC outside it, then records it for
// ReleaseWindowDC. The clip and exclude regions are relative to the DC's own origin: the client
// corner, or the window corner with DCX_WINDOW.
HDC AcquireDC(HWND hwnd, DWORD flags, const Region* clip, const Region* exclude) {
    cairo_surface_t* surface = nullptr;
    POINT origin{};
    Region vis;
    DcInfo info;
    {
        UserLock l(UserMutex());
        auto& g = G();
        Wnd* w = hwnd ? FindOrFail(hwnd) : g.desktop;
        if (!w) return nullptr;
        info.hwnd = hwnd;
        if (w == g.desktop || w == g.messageRoot) {
            if (!screenSurface) {
                SIZE s = CurrentBackend().ScreenSize();
                screenSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, (int)s.cx),
                                                           std::max(1, (int)s.cy));
            }
            surface = screenSurface;
            vis = Region(
                RECT{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
            info.present = false;
        } else {
            bool client = !(flags & DCX_WINDOW);
            RenderTarget* rt = ActiveRender();
            Wnd* root = RootOf(w);
            // Windows inside the tree being rendered draw into the target's image instead of their
            // top-level surface, and are not presented.
            if (rt && (w == rt->root || IsDescendant(rt->root, w))) {
                root = rt->root;
                surface = rt->surface;
                info.present = false;
            } else {
                // Only a root directly under the desktop with a backing image can be drawn on.
                if (!root->surface || root->parent != g.desktop) {
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return nullptr;
                }
                surface = root->surface;
                if (!IsDrawable(w)) vis = Region(); // hidden windows draw nowhere
            }
            RECT ro = WindowRectScreen(root);
            RECT area = client ? ClientRectScreen(w) : WindowRectScreen(w);
            origin = POINT{area.left - ro.left, area.top - ro.top};
            // While rendering into an image, the window's drawable state is ignored, so hidden
            // windows can be rendered too.
            bool drawable = info.present ? IsDrawable(w) : true;
            if (drawable)
                vis = VisibleRegion(w, client, (flags & DCX_CLIPCHILDREN) != 0,
                                    (flags & DCX_CLIPSIBLINGS) != 0, root);
            // Both regions are moved by the origin to surface pixels before they are combined with
            // the visible region.
            if (clip) {
                Region c = *clip;
                c.Offset(origin.x, origin.y);
                vis.Intersect(c);
            }
            if (exclude) {
                Region x = *exclude;
                x.Offset(origin.x, origin.y);
                vis.Subtract(x);
            }
            if (flags & DCX_INTERSECTUPDATE) {
                Region u = w->update;
                // The update region is in client coordinates even for a window DC, so it is moved
                // by the client corner and not by the origin.
                u.Offset(ClientRectScreen(w).left - ro.left, ClientRectScreen(w).top - ro.top);
                vis.Intersect(u);
            }
            info.top = root->handle;
            // The bounds of the final clip limit the later present to what the DC could have
            // touched.
            info.area = vis.Bounds();
        }
        // This reference keeps the image alive once the lock is gone, as EnsureSurface may replace
        // it on a resize before the DC is created.
        cairo_surface_reference(surface);
    }
    HDC dc = MakeSurfaceDC(surface, origin, vis, hwnd);
    cairo_surface_destroy(surface);
    if (!dc) return nullptr;
    UserLock l(UserMutex());
    Dcs()[(uintptr_t)dc] = info;
    return dc;
}

bool ReleaseWindowDC(HDC dc) {
    DcInfo info;
    {
        UserLock l(UserMutex());
        auto it = Dcs().find((uintptr_t)dc);
        if (it == Dcs().end()) return false;
        info = it->second;
        // Finding and erasing under one lock means that a second release of the same handle
        // returns false and does not free it twice.
        Dcs().erase(it);
    }
    FreeSurfaceDC(dc);
    // Shown only after the DC has been released. An empty area, as from a fully clipped DC, causes
    // no present.
    if (info.present && !RectEmpty(info.area)) PresentTop(info.top, info.area);
    return true;
}

// Takes its own reference under the lock and calls the backend without it, so the window may be
// resized or destroyed meanwhile.
void PresentTop(HWND top, const RECT& damage) {
    cairo_surface_t* s = nullptr;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(top);
        if (!w || !w->surface) return;
        s = cairo_surface_reference(w->surface);
    }
    // Cairo requires a flush before the pixels are read outside of it.
    cairo_surface_flush(s);
    CurrentBackend().Present(top, s, damage);
    cairo_surface_destroy(s);
}

void UpdateNow(HWND hwnd, bool eraseOnly, bool allChildren) {
    // Handles are collected first because the messages sent below may destroy or reorder windows.
    // Each one is looked up again before use.
    std::vector<HWND> list;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return;
        // A window before its children, children from the bottom of the
        // z-order up, as the queue paints them.
        std::vector<Wnd*> stack{w};
        while (!stack.empty()) {
            Wnd* x = stack.back();
            stack.pop_back();
            list.push_back(x->handle);
            if (allChildren || x == w)
                for (Wnd* c : x->children)
                    stack.push_back(c);
            if (!allChildren) break;
        }
    }
    for (HWND h : list) {
        bool pending, nc, erase;
        DWORD clipFlags = 0;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(h);
            if (!w || !IsDrawable(w)) continue;
            pending = w->paintPending;
            nc = w->ncPaint;
            erase = w->erase;
            if (w->style & WS_CLIPCHILDREN) clipFlags |= DCX_CLIPCHILDREN;
            if (w->style & WS_CLIPSIBLINGS) clipFlags |= DCX_CLIPSIBLINGS;
            // The flags are cleared before the messages go out, but the update region stays, so
            // the contents are still painted by a later WM_PAINT, which then does not erase again.
            if (eraseOnly) {
                w->ncPaint = false;
                w->erase = false;
                RecountPaint(w);
                if (erase) {
                    Region u = w->update;
                    u.Intersect(ClientRectLocal(w));
                    InvalidateOverdrawn(w, u);
                }
            }
        }
        if (!eraseOnly) {
            if (!pending) continue;
            // Sent without the lock, since the handler usually calls BeginPaint, which takes it.
            SendMessageW(h, WM_PAINT, 0, 0);
            UserLock l(UserMutex());
            if (Wnd* w = Find(h); w && w->paintPending) {
                w->update.Clear();
                w->erase = w->ncPaint = w->internalPaint = false;
                RecountPaint(w);
            }
            continue;
        }
        // A wParam of 1 stands for the whole frame instead of a region handle.
        if (nc) SendMessageW(h, WM_NCPAINT, 1, 0);
        if (erase) {
            // Clipping to the update region keeps the erase from wiping parts that are still
            // valid.
            HDC dc = AcquireDC(h, DCX_INTERSECTUPDATE | DCX_CACHE | clipFlags, nullptr);
            if (dc) {
                SendMessageW(h, WM_ERASEBKGND, (WPARAM)dc, 0);
                ReleaseWindowDC(dc);
            }
        }
    }
}

} // namespace qx::ui

namespace {

// Turns the window's clipping styles into DC flags. An unknown or null handle gives 0 and leaves
// the last error alone, which suits GetDC for the screen.
DWORD StyleClipFlags(HWND hwnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    DWORD f = 0;
    if (w->style & WS_CLIPCHILDREN) f |= DCX_CLIPCHILDREN;
    if (w->style & WS_CLIPSIBLINGS) f |= DCX_CLIPSIBLINGS;
    return f;
}

// Shared by the exported functions: changes the pending state under the lock, then paints at once
// if asked, with the lock released.
BOOL Redraw(HWND hWnd, const qx::ui::Region* area, UINT flags) {
    using namespace qx::ui;
    if (!hWnd) {
        // The top-level handles are copied so that the recursive calls, which may send messages,
        // run without the lock.
        std::vector<HWND> tops;
        {
            UserLock l(UserMutex());
            for (Wnd* w : G().desktop->children)
                tops.push_back(w->handle);
        }
        for (HWND h : tops)
            Redraw(h, area, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        // With only RDW_UPDATENOW or RDW_ERASENOW the pending state is left as it is.
        if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT))
            InvalidateLocked(w, area, flags);
    }
    bool children = !(flags & RDW_NOCHILDREN);
    // Updating wins over erasing when both are given, as WM_PAINT brings the erase with it through
    // BeginPaint.
    if (flags & RDW_UPDATENOW) {
        UpdateNow(hWnd, false, children);
    } else if (flags & RDW_ERASENOW) {
        UpdateNow(hWnd, true, children);
    }
    return TRUE;
}

} // namespace

extern "C" {

// A region handle takes precedence over the rectangle; with neither, the whole client area is
// meant.
BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    if (hrgnUpdate) {
        qx::ui::Region r;
        if (!RegionFromHrgn(hrgnUpdate, r)) return FALSE;
        return Redraw(hWnd, &r, flags);
    }
    if (lprcUpdate) {
        qx::ui::Region r(*lprcUpdate);
        return Redraw(hWnd, &r, flags);
    }
    return Redraw(hWnd, nullptr, flags);
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRgn(HWND hWnd, HRGN hRgn) {
    if (!hWnd) return TRUE;
    return RedrawWindow(hWnd, nullptr, hRgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

int WINAPI GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
    using namespace qx::ui;
    qx::ui::Region u;
    bool erase;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        u = w->update;
        u.Intersect(ClientRectLocal(w));
        erase = w->erase;
    }
    int kind = StoreInHrgn(hRgn, u);
    // Erasing now clears the flag, so the next BeginPaint will not send WM_ERASEBKGND for this
    // area again. It runs after the region is stored, so the caller gets the region as it was
    // before.
    if (kind && kind != NULLREGION && bErase && erase) UpdateNow(hWnd, true, false);
    return kind;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_INVALIDATE | (bErase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    if (!hWnd) return TRUE;
    return RedrawWindow(hWnd, lpRect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
    using namespace qx::ui;
    RECT b{};
    bool erase;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        b = RectIntersect(w->update.Bounds(), ClientRectLocal(w));
        erase = w->erase;
    }
    // The pointer may be null when the caller only wants to know whether anything is pending.
    if (lpRect) *lpRect = b;
    bool any = !RectEmpty(b);
    if (any && bErase && erase) UpdateNow(hWnd, true, false);
    return any ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return Redraw(hWnd, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Takes over the pending state, clears it, then sends the frame and erase messages before the
// caller draws. The flags go first, so whatever those handlers invalidate counts as new work.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    using namespace qx::ui;
    if (!lpPaint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *lpPaint = PAINTSTRUCT{};
    qx::ui::Region upd;
    bool nc, erase;
    DWORD flags = StyleClipFlags(hWnd);
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return nullptr;
        RenderTarget* rt = ActiveRender();
        if (rt && (w == rt->root || IsDescendant(rt->root, w))) {
            // Rendering into an image: paint everything, leave the real state alone.
            upd = qx::ui::Region(ClientRectLocal(w));
            nc = false;
            erase = true;
        } else {
            upd = w->update;
            upd.Intersect(ClientRectLocal(w));
            nc = w->ncPaint;
            erase = w->erase;
            w->update.Clear();
            w->ncPaint = w->erase = w->internalPaint = false;
            RecountPaint(w);
            // Children and upper siblings that this painting will cover are marked now and paint
            // later.
            InvalidateOverdrawn(w, upd);
        }
    }
    if (nc) SendMessageW(hWnd, WM_NCPAINT, 1, 0);
    // The update region is passed as the clip because the window's own copy has just been cleared.
    // If it is empty, the DC is valid but draws nothing.
    HDC dc = AcquireDC(hWnd, flags, &upd);
    lpPaint->hdc = dc;
    lpPaint->rcPaint = upd.Bounds();
    // fErase tells the caller to draw the background itself: it is TRUE when the handler returned
    // zero.
    if (erase && dc) lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
    using namespace qx::ui;
    if (!lpPaint) return FALSE;
    // Releasing the DC is also what brings the painted area to the screen.
    if (lpPaint->hdc) ReleaseWindowDC(lpPaint->hdc);
    return TRUE;
}

HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
    using namespace qx::ui;
    // The clip region is in screen coordinates (as WM_NCPAINT passes it).
    qx::ui::Region extra;
    bool useExtra = false;
    // A handle value of 1 is the whole-frame marker from WM_NCPAINT and not a region, so it is not
    // read as one.
    if (hrgnClip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) && (ULONG_PTR)hrgnClip > 1) {
        if (!RegionFromHrgn(hrgnClip, extra)) return nullptr;
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return nullptr;
        RECT area = (flags & DCX_WINDOW) ? WindowRectScreen(w) : ClientRectScreen(w);
        // Moves the region from screen coordinates to the DC's own origin, as AcquireDC expects.
        extra.Offset(-area.left, -area.top);
        useExtra = true;
    }
    HDC dc = AcquireDC(hWnd, flags, useExtra && (flags & DCX_INTERSECTRGN) ? &extra : nullptr,
                       useExtra && (flags & DCX_EXCLUDERGN) ? &extra : nullptr);
    // Validation comes after AcquireDC, because that call reads the update region to build the
    // clip.
    if (dc && (flags & DCX_VALIDATE) && (flags & DCX_INTERSECTUPDATE))
        RedrawWindow(hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
    return dc;
}

HDC WINAPI GetDC(HWND hWnd) {
    using namespace qx::ui;
    return AcquireDC(hWnd, DCX_CACHE | StyleClipFlags(hWnd), nullptr);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
    using namespace qx::ui;
    // Only sibling clipping is kept from the styles, so a window DC can also draw over the
    // children.
    return AcquireDC(hWnd, DCX_WINDOW | DCX_CACHE | (StyleClipFlags(hWnd) & DCX_CLIPSIBLINGS), nullptr);
}

// The window argument is ignored, since the DC's own record says where it belongs.
int WINAPI ReleaseDC(HWND, HDC hDC) {
    using namespace qx::ui;
    return ReleaseWindowDC(hDC) ? 1 : 0;
}

} // extern "C"
