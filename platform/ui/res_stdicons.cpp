// The standard icons (IDI_*), drawn with Cairo at the size asked for: the
// red stop sign, the blue question and information marks, the yellow
// warning triangle and a small window for the application icon.
#include "ui/res_image.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <mutex>

namespace qx::ui {

namespace {

// Draws a standard icon once for each id and size and then hands out the same handle again.
// StandardIcon checks the request, looks in its cache and, on a miss, has Draw paint on a
// transparent Cairo surface whose pixels become the icon. Draw builds its pictures from fractions
// of the size, with Circle and Glyph as shared parts, so one set of shapes serves all sizes. The
// cache and the drawing are guarded by one mutex.
void Circle(cairo_t* cr, double s, double r, double g, double b) {
    cairo_arc(cr, s / 2, s / 2, s * 0.45, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    // The outline never gets thinner than one pixel: size 16 would give 0.5 and uses 1, size 64
    // gives 2. The path is still there because the fill preserved it.
    cairo_set_line_width(cr, std::max(1.0, s / 32));
    cairo_set_source_rgb(cr, r * 0.5, g * 0.5, b * 0.5);
    cairo_stroke(cr);
}

void Glyph(cairo_t* cr, double s, const char* text, double r, double g, double b) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, s * 0.7);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // Centres the ink of the text, not its advance box, by taking the bearings off. For s = 32, a
    // width of 10 and an x bearing of 1, the origin is 11 - 1 = 10 and the ink covers 11 to 21.
    cairo_move_to(cr, (s - e.width) / 2 - e.x_bearing, (s - e.height) / 2 - e.y_bearing);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_show_text(cr, text);
}

// Paints into a square of side s. Ids without a case of their own, 32512 and 32517 among those let
// through, get the small window.
void Draw(cairo_t* cr, int id, double s) {
    switch (id) {
    case 32513: { // IDI_HAND
        Circle(cr, s, 0.85, 0.1, 0.1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, s * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double a = s * 0.32, z = s * 0.68;
        cairo_move_to(cr, a, a);
        cairo_line_to(cr, z, z);
        cairo_move_to(cr, z, a);
        cairo_line_to(cr, a, z);
        cairo_stroke(cr);
        break;
    }
    case 32514: // IDI_QUESTION
        Circle(cr, s, 0.15, 0.35, 0.85);
        Glyph(cr, s, "?", 1, 1, 1);
        break;
    case 32515: { // IDI_EXCLAMATION
        cairo_move_to(cr, s / 2, s * 0.06);
        cairo_line_to(cr, s * 0.96, s * 0.92);
        cairo_line_to(cr, s * 0.04, s * 0.92);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.1);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.0, s / 32));
        cairo_set_source_rgb(cr, 0.45, 0.35, 0);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, s * 0.08);
        Glyph(cr, s * 0.9, "!", 0, 0, 0);
        cairo_restore(cr);
        break;
    }
    case 32516: // IDI_ASTERISK
        Circle(cr, s, 0.15, 0.35, 0.85);
        Glyph(cr, s, "i", 1, 1, 1);
        break;
    default: { // IDI_APPLICATION, IDI_WINLOGO: a small window
        double m = s * 0.1;
        cairo_rectangle(cr, m, m, s - 2 * m, s - 2 * m);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, std::max(1.0, s / 32));
        cairo_stroke(cr);
        // The title band is painted after the frame and covers its upper part. At size 32 the
        // margin is 3.2, the window 25.6 wide and the band 6.4 high.
        cairo_rectangle(cr, m, m, s - 2 * m, s * 0.2);
        cairo_set_source_rgb(cr, 0.04, 0.14, 0.42);
        cairo_fill(cr);
        break;
    }
    }
}

} // namespace

bool IsStandardIconId(LPCWSTR name) {
    // A name that is a string pointer must be turned away before the cast, which would cut the
    // pointer down to a meaningless id.
    if (!IS_INTRESOURCE(name)) return false;
    WORD id = (WORD)(ULONG_PTR)name;
    return id >= 32512 && id <= 32517;
}

HICON StandardIcon(LPCWSTR name, int size) {
    if (!IsStandardIconId(name) || size <= 0 || size > 256) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int id = (WORD)(ULONG_PTR)name;
    static std::mutex lock;
    static std::map<std::pair<int, int>, HICON> cache;
    // Held through the drawing too, so two threads asking for the same new icon cannot both create
    // it.
    std::lock_guard<std::mutex> g(lock);
    // The size is part of the key: id 32514 at 16 and at 32 are two separate icons.
    auto it = cache.find({id, size});
    if (it != cache.end()) return it->second;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    Draw(cr, id, size);
    cairo_destroy(cr);
    // Cairo may still hold pending drawing; the flush must come before the pixels are read
    // directly.
    cairo_surface_flush(s);
    std::vector<uint32_t> px;
    SurfaceToArgb(s, px);
    cairo_surface_destroy(s);
    HICON icon = qx::gdi::CreateIconFromArgb(size, size, px.data());
    cache[{id, size}] = icon; // shared, never destroyed
    return icon;
}

} // namespace qx::ui
