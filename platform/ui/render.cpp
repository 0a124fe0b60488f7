// Rendering a window and its visible children into a fresh image.
#include "ui/render.h"
#include "ui/wm_internal.h"

#include <cairo.h>

namespace qx::ui {

namespace {

// Lets one render run at a time, since ActiveRender holds a single target. The mutex is never
// destroyed, so it can still be locked while static objects are torn down at exit.
std::mutex& RenderMutex() {
    static auto* m = new std::mutex;
    return *m;
}

// Paint order: a window, then its children from the bottom of the z-order
// up, so that upper siblings end on top where nothing clips them.
void PaintOrder(Wnd* w, std::vector<HWND>& out) {
    // Collects handles and not Wnd pointers, because a window may be gone by the time its turn to
    // paint comes.
    out.push_back(w->handle);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if ((*it)->Visible()) PaintOrder(*it, out);
}

} // namespace

cairo_surface_t* ShownImageOf(HWND hwnd) {
    cairo_surface_t* shown = nullptr;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hwnd);
        Wnd* root = w ? RootOf(w) : nullptr;
        if (!root || !root->surface || root->parent != G().desktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The extra reference keeps the image alive once the lock is released, even if the window
        // drops its own; it is given back after the copy.
        shown = cairo_surface_reference(root->surface);
    }
    cairo_surface_flush(shown);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(shown),
                                                       cairo_image_surface_get_height(shown));
    cairo_t* cr = cairo_create(copy);
    // SOURCE replaces the target pixels together with their alpha instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, shown, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(shown);
    return copy;
}

cairo_surface_t* RenderWindowToSurface(HWND hwnd) {
    // Held until the function returns and taken before the user lock. The mutex is not recursive,
    // so a paint handler reached from here must not start another render.
    std::lock_guard<std::mutex> rl(RenderMutex());
    RenderTarget rt;
    std::vector<HWND> order;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hwnd);
        if (!w || w == G().desktop || w == G().messageRoot) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // A window without width or height still gets an image of at least 1 x 1.
        int cw = std::max(1, (int)(w->window.right - w->window.left));
        int ch = std::max(1, (int)(w->window.bottom - w->window.top));
        rt.root = w;
        rt.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
        cairo_t* cr = cairo_create(rt.surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        PaintOrder(w, order);
        ActiveRender() = &rt;
    }
    // The messages go out without the user lock held, so handlers may change the window tree;
    // hence each handle is looked up again and skipped if its window is gone.
    for (HWND h : order) {
        bool frame;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(h);
            if (!w) continue;
            // A window whose client area equals its window rectangle has no frame, and WM_NCPAINT
            // is left out for it.
            frame = !(w->window.left == w->client.left && w->window.top == w->client.top &&
                      w->window.right == w->client.right && w->window.bottom == w->client.bottom);
        }
        if (frame) SendMessageW(h, WM_NCPAINT, 1, 0);
        SendMessageW(h, WM_PAINT, 0, 0);
    }
    {
        UserLock l(UserMutex());
        // rt lives on this stack, so the pointer to it has to be cleared before returning.
        ActiveRender() = nullptr;
    }
    cairo_surface_flush(rt.surface);
    return rt.surface;
}

bool RenderWindowToPng(HWND hwnd, const char* path) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    cairo_surface_t* s = RenderWindowToSurface(hwnd);
    if (!s) return false;
    cairo_status_t st = cairo_surface_write_to_png(s, path);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        SetLastError(st == CAIRO_STATUS_WRITE_ERROR ? ERROR_WRITE_FAULT : ERROR_CANNOT_MAKE);
        return false;
    }
    return true;
}

} // namespace qx::ui
