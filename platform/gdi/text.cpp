// Text output and measurement. Glyphs are placed at whole-pixel advances
// (the hinted advances of the realised font), so measuring and drawing
// agree; glyphs themselves are drawn by Cairo with grayscale antialiasing.
#include "gdi/gdi_recorder.h"

#include <algorithm>

namespace qx::gdi {

// Encodes by way of ToCodePoints, so surrogate pairs are joined first and lone surrogates come out
// as U+FFFD. Zero code points are skipped: that drops the placeholder left by a pair's second
// unit, and also any NUL within the text. For example U+20AC takes the three-byte branch and gives
// E2 82 AC.
std::string Utf16ToUtf8(const char16_t* s, size_t n) {
    std::string out;
    for (char32_t c : ToCodePoints(s, n)) {
        if (c == 0) continue;
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The code point unit i stands for: a surrogate pair's first unit stands for
// the pair, its second for U+0000 (which takes no room, so that positions
// still match units); a lone surrogate for U+FFFD.
char32_t CodePointAt(const char16_t* s, size_t n, size_t i) {
    const auto high = [](char16_t c) { return c >= 0xD800 && c < 0xDC00; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c < 0xE000; };
    const char16_t c = s[i];
    // The i + 1 < n test keeps a high surrogate at the end of the text from reading past it; it
    // then falls through to U+FFFD. For D83D DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (high(c) && i + 1 < n && low(s[i + 1])) return (char32_t)(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
    if (low(c) && i > 0 && high(s[i - 1])) return U'\0';
    if (high(c) || low(c)) return (char32_t)0xFFFD;
    return (char32_t)c;
}

// The result has exactly n entries, one for each UTF-16 unit. Callers depend on that: ExtTextOutW
// indexes the caller's dx array with the same positions.
std::u32string ToCodePoints(const char16_t* s, size_t n) {
    std::u32string out(n, U'\0');
    for (size_t i = 0; i < n; ++i)
        out[i] = CodePointAt(s, n, i);
    return out;
}

namespace {

// A glyph's advance in a run: extra character spacing goes to glyphs that
// draw, not to control characters.
int RunAdvance(const GlyphInfo& g, int charExtra) {
    return g.advance + (g.index == kNoGlyph ? 0 : charExtra);
}

} // namespace

// Works in device pixels: both charExtra and dx must already be scaled. When dx is given it needs
// an entry for each element of text, and it replaces the glyph's own advance and the extra spacing
// together.
GlyphRun LayoutRun(FontInstance& f, const std::u32string& text, int charExtra, const int* dx) {
    GlyphRun run;
    run.glyphs.resize(text.size());
    run.advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const GlyphInfo g = f.Glyph(text[i]);
        const int adv = dx ? dx[i] : RunAdvance(g, charExtra);
        run.glyphs[i] = g;
        run.advances[i] = adv;
        run.width += adv;
    }
    return run;
}

namespace {

// Narrows the clip already on cr to the region. An empty region leaves an empty path, and clipping
// to that shuts out all drawing.
void ClipCairo(cairo_t* cr, const Region& r) {
    cairo_new_path(cr);
    for (const RECT& rc : r.Rects())
        cairo_rectangle(cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_clip(cr);
}

// Draws the glyphs and the underline / strikeout bars of a run with origin
// o (canvas or device coordinates) on cr.
void RunToCairo(cairo_t* cr, FontInstance& f, const GlyphRun& run, PointF o, bool vector) {
    double c = std::cos(f.angle), s = std::sin(f.angle);
    std::vector<cairo_glyph_t> gs;
    double pos = 0;
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
        // Device y grows downwards while the angle turns counter-clockwise, hence the minus on the
        // sine. At 90 degrees a glyph 30 pixels into the run lands at (o.x, o.y - 30). Entries
        // without a glyph are not drawn, but their advance still counts, so a caller's dx can
        // space them.
        if (run.glyphs[i].index != kNoGlyph)
            gs.push_back(cairo_glyph_t{run.glyphs[i].index, o.x + pos * c, o.y - pos * s});
        pos += run.advances[i];
    }
    if (vector) {
        cairo_set_font_face(cr, f.face);
        cairo_matrix_t fm;
        // The font's x axis maps to (c, -s) and its y axis to (s, c), the same directions the
        // glyph positions and the bars use. Only the x axis carries xscale, so a changed width
        // leaves the height alone.
        cairo_matrix_init(&fm, f.em * f.xscale * c, -f.em * f.xscale * s, f.em * s, f.em * c, 0, 0);
        cairo_set_font_matrix(cr, &fm);
        cairo_font_options_t* opt = cairo_font_options_create();
        // Hinting is turned off for vector output, where glyph shapes should not be fitted to a
        // pixel grid. The positions come from the run's own advances, so the layout does not
        // change.
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr, opt);
        cairo_font_options_destroy(opt);
    } else {
        cairo_set_scaled_font(cr, f.Rendered());
    }
    if (!gs.empty()) cairo_show_glyphs(cr, gs.data(), (int)gs.size());
    // Bars: from the baseline, offset down (underline) or up (strikeout).
    auto bar = [&](double offset, double thick) {
        double w = run.width;
        // Corners along the baseline direction (c, -s) and the down direction (s, c).
        double x0 = o.x + offset * s, y0 = o.y + offset * c;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + w * c, y0 - w * s);
        cairo_line_to(cr, x0 + w * c + thick * s, y0 - w * s + thick * c);
        cairo_line_to(cr, x0 + thick * s, y0 + thick * c);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    cairo_antialias_t aa = cairo_get_antialias(cr);
    // Unrotated bars on a raster surface are drawn without antialiasing to keep their edges crisp;
    // slanted ones need it. The former setting is put back at the end.
    if (!vector && f.angle == 0) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (f.underline) bar(f.ulPos, f.ulThick);
    if (f.strike) bar(-f.stPos, f.stThick);
    cairo_set_antialias(cr, aa);
}

} // namespace

// The origin o is the start of the baseline in device coordinates, and so is clipRect, which may
// be null. Printers get vector text on their own context; other DCs go through a canvas, whose
// origin c.org has to be added to both.
void DrawRun(DC& dc, FontInstance& f, const GlyphRun& run, PointF o, COLORREF color, const RECT* clipRect) {
    if (run.glyphs.empty()) return;
    COLORREF col = ResolveColor(dc, color);
    if (dc.type == DcType::Printer) {
        cairo_t* cr = VectorContext(dc);
        if (!cr) return;
        if (clipRect) {
            cairo_rectangle(cr, clipRect->left, clipRect->top, clipRect->right - clipRect->left,
                            clipRect->bottom - clipRect->top);
            cairo_clip(cr);
        }
        cairo_set_source_rgb(cr, GetRValue(col) / 255.0, GetGValue(col) / 255.0, GetBValue(col) / 255.0);
        RunToCairo(cr, f, run, o, true);
        cairo_restore(cr);
        return;
    }
    Canvas c;
    if (!BeginCanvas(dc, c)) return;
    Region clip = CanvasClip(dc, c);
    if (clipRect) {
        RECT r{clipRect->left + c.org.x, clipRect->top + c.org.y, clipRect->right + c.org.x,
               clipRect->bottom + c.org.y};
        clip = Region::Combine(clip, Region(r), RGN_AND);
    }
    // The rectangle the run can touch: its cell, rotated, with room for
    // overhangs.
    double ca = std::cos(f.angle), sa = std::sin(f.angle), pad = f.em;
    double xs[4], ys[4];
    double ends[2] = {0, (double)run.width}, offs[2] = {-(double)f.ascent - pad, (double)f.descent + pad};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            xs[i * 2 + j] = o.x + c.org.x + ends[i] * ca + offs[j] * sa;
            ys[i * 2 + j] = o.y + c.org.y - ends[i] * sa + offs[j] * ca;
        }
    RECT box{(LONG)std::floor(*std::min_element(xs, xs + 4) - pad),
             (LONG)std::floor(*std::min_element(ys, ys + 4)),
             (LONG)std::ceil(*std::max_element(xs, xs + 4) + pad),
             (LONG)std::ceil(*std::max_element(ys, ys + 4))};
    // Cutting the box to the clip limits the drawing, and EndCanvas is later given this same box,
    // so it must cover whatever the run may paint.
    box = Intersect(box, clip.Box());
    if (EmptyRect(box)) return;
    clip = Region::Combine(clip, Region(box), RGN_AND);
    cairo_surface_t* cs = c.cs ? c.cs : dc.st.bitmap->Cairo();
    // The bitmap's pixels can be changed without Cairo knowing, so it is told to drop what it has
    // cached. The flush after drawing does the reverse and makes the finished pixels visible to
    // direct access.
    cairo_surface_mark_dirty(cs);
    cairo_t* cr = cairo_create(cs);
    ClipCairo(cr, clip);
    // The pixel value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, as the
    // unpacking below shows. A monochrome canvas first maps the colour through MonoPixel.
    uint32_t p = ToPixel(col);
    if (c.mono) p = MonoPixel(p);
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
    RunToCairo(cr, f, run, PointF{o.x + c.org.x, o.y + c.org.y}, false);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    EndCanvas(dc, c, box);
}

// Takes device coordinates for both rectangles; a null clipRect means no extra limit. An empty
// intersection draws nothing.
void FillDeviceRect(DC& dc, const RECT& rc, COLORREF color, const RECT* clipRect) {
    Brush b;
    b.style = BS_SOLID;
    b.color = color;
    RECT r = clipRect ? Intersect(rc, *clipRect) : rc;
    if (EmptyRect(r)) return;
    FillDeviceRegion(dc, Region(r), b, false);
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

// Turns a device width into logical units. The absolute scale keeps sizes positive when the
// mapping mode mirrors the axis: 12 pixels at a scale of -2 give 6.
int LogW(const DC& dc, int dev) {
    return Round(dev / std::abs(ScaleX(dc.st)));
}
int LogH(const DC& dc, int dev) {
    return Round(dev / std::abs(ScaleY(dc.st)));
}

// The count is a long long so that both int and UINT arguments keep their value: -1 stays
// negative, and 4294967295 is caught by the upper limit of 16777216. Null text is accepted with a
// count of zero.
bool ValidText(const void* text, long long count) {
    if (count < 0 || count > (1 << 24) || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace
} // namespace qx::gdi

extern "C" {

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count,
                        const INT* dx) {
    using namespace qx::gdi;
    // Checked before recording, because SetText is handed count units of text.
    if (!ValidText(text, count)) return FALSE;
    RecordScope rec(DrawOp::Text, hdc, {POINT{x, y}});
    rec.SetText(text, count);
    if (rec.Call()) rec.Call()->flags = options;
    QX_GDI_LOCK();
    auto dcp = GetDC_(hdc);
    if (!dcp) return FALSE;
    DC& dc = *dcp;
    FontInstance& f = *DcFont(dc);
    std::u32string cps;
    std::vector<int> dxDev;
    // Glyph indices are taken unit by unit; joining surrogates would change them.
    if (options & ETO_GLYPH_INDEX) {
        for (UINT i = 0; i < count; ++i)
            cps += (char32_t)text[i];
    } else {
        cps = ToCodePoints(text, count);
    }
    if (dx) {
        // The caller's dx is in logical units, while the run is laid out in device pixels. With
        // ETO_PDY the array holds x, y pairs, so {20, 5, 18, 5} yields the advances 20 and 18.
        double sx = std::abs(ScaleX(dc.st));
        for (UINT i = 0; i < count; ++i)
            dxDev.push_back(Round(dx[(options & ETO_PDY) ? 2 * i : i] * sx));
    }
    GlyphRun run;
    if (options & ETO_GLYPH_INDEX) {
        for (size_t i = 0; i < cps.size(); ++i) {
            cairo_glyph_t g{cps[i], 0, 0};
            cairo_text_extents_t e;
            cairo_scaled_font_glyph_extents(f.scaled, &g, 1, &e);
            int adv = dx ? dxDev[i] : Round(e.x_advance) + dc.st.charExtra;
            run.glyphs.push_back(GlyphInfo{cps[i], adv});
            run.advances.push_back(adv);
            run.width += adv;
        }
    } else {
        run =
            LayoutRun(f, cps, Round(dc.st.charExtra * std::abs(ScaleX(dc.st))), dx ? dxDev.data() : nullptr);
    }
    UINT align = dc.st.textAlign;
    // With TA_UPDATECP the current position replaces x and y entirely.
    POINT ref = (align & TA_UPDATECP) ? dc.st.cur : POINT{x, y};
    PointF p = ToDevice(dc.st, ref.x, ref.y);
    double c = std::cos(f.angle), s = std::sin(f.angle);
    double shift = 0;
    // TA_CENTER includes the TA_RIGHT bit, so it has to be compared whole and tested first;
    // otherwise centred text would be treated as right-aligned. TA_BASELINE and TA_BOTTOM below
    // overlap in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        shift = run.width / 2.0;
    else if (align & TA_RIGHT)
        shift = run.width;
    PointF start{p.x - shift * c, p.y + shift * s};
    double down = 0; // from the reference point down to the baseline
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (align & TA_BOTTOM)
        down = -f.descent;
    else
        down = f.ascent;
    // Goes from the aligned start to the baseline along the rotated down direction (s, c), then
    // rounds so that glyphs start on a whole pixel. At 90 degrees with top alignment, reference
    // (20, 110) and ascent 15, the baseline starts at (35, 110).
    PointF base{std::round(start.x + down * s), std::round(start.y + down * c)};

    RECT devRc{};
    if (rc) devRc = ToDeviceRect(dc.st, *rc);
    // Painting order matters: first the opaque rectangle, then the text cell, then the glyphs,
    // each over the one before.
    if ((options & ETO_OPAQUE) && rc) FillDeviceRect(dc, devRc, dc.st.bk, nullptr);
    const RECT* clip = ((options & ETO_CLIPPED) && rc) ? &devRc : nullptr;
    // The cell is an upright RECT, so it is filled only for unrotated text. It goes by bkMode
    // alone, independently of ETO_OPAQUE, but respects the ETO_CLIPPED rectangle.
    if (dc.st.bkMode == OPAQUE && f.angle == 0 && run.width > 0) {
        RECT cell{(LONG)base.x, (LONG)base.y - f.ascent, (LONG)base.x + run.width, (LONG)base.y + f.descent};
        FillDeviceRect(dc, cell, dc.st.bk, clip);
    }
    DrawRun(dc, f, run, base, dc.st.text, clip);
    if (align & TA_UPDATECP) {
        // Left-aligned text moves the position to the run's end, right-aligned text back to its
        // start, and centred text leaves it where it was. The move starts from p, not base, so
        // vertical alignment does not shift it: from (4, 2), a run 30 wide ends at (34, 2) at
        // scale 1.
        double adv = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -run.width : run.width;
        PointF end = ToLogical(dc.st, p.x + adv * c, p.y - adv * s);
        dc.st.cur = POINT{Round(end.x), Round(end.y)};
    }
    return TRUE;
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    // Tested while still signed, since -1 would become 4294967295 in the cast.
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, (UINT)count, nullptr);
}

// Fills dx with the running extent after each UTF-16 unit, so a surrogate pair's second unit
// repeats the first one's value. fit, dx and a null text with zero count are optional; size is
// required. An empty text measures zero wide but still has the font's height.
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size) {
    using namespace qx::gdi;
    if (!ValidText(text, count) || !size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    FontInstance& f = *DcFont(*dc);
    // The advances LayoutRun would give, added up as they come.
    const double scale = std::abs(ScaleX(dc->st));
    const int charExtra = Round(dc->st.charExtra * scale);
    int cum = 0, n = 0;
    for (int i = 0; i < count; ++i) {
        // The sum stays in device pixels and only the total is converted, so rounding errors do
        // not pile up. At scale 3, three advances of 10 give 3, 7 and 10, where converting each
        // alone would end at 9.
        cum += RunAdvance(f.Glyph(CodePointAt(text, (size_t)count, (size_t)i)), charExtra);
        const int lw = Round(cum / scale); // LogW, with the scale taken once
        if (dx) dx[i] = lw;
        // n == i means all earlier units fitted, so counting stops at the first one that does not,
        // even if a later extent shrinks again. Extents 10, 20, 30 with a limit of 20 give 2.
        if (maxExtent >= 0 && lw <= maxExtent && n == i) ++n;
    }
    if (fit) *fit = n;
    // LogW must round as the loop does, so that the width equals the last dx entry.
    size->cx = LogW(*dc, cum);
    size->cy = LogH(*dc, f.height);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentExPointW(hdc, text, count, -1, nullptr, nullptr, size);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !tm) return FALSE;
    FontInstance& f = *DcFont(*dc);
    *tm = TEXTMETRICW{};
    tm->tmHeight = LogH(*dc, f.height);
    tm->tmAscent = LogH(*dc, f.ascent);
    // Derived by subtraction so that ascent and descent add up to the height after rounding. At
    // scale 3, height 20 and ascent 16 become 7 and 5, giving descent 2; converting a descent of 4
    // alone would give 1.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = LogH(*dc, f.internalLeading);
    tm->tmExternalLeading = LogH(*dc, f.externalLeading);
    tm->tmAveCharWidth = LogW(*dc, f.aveCharWidth);
    tm->tmMaxCharWidth = LogW(*dc, f.maxCharWidth);
    tm->tmWeight = f.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = dc->caps.logX;
    tm->tmDigitizedAspectY = dc->caps.logY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f.italic ? 255 : 0;
    tm->tmUnderlined = f.underline ? 255 : 0;
    tm->tmStruckOut = f.strike ? 255 : 0;
    // In this byte a set TMPF_FIXED_PITCH bit means variable pitch.
    tm->tmPitchAndFamily = f.pitchFamily;
    tm->tmCharSet = f.charSet;
    return TRUE;
}

// Reports the name the font was created with, not the face it was mapped to. Returned lengths
// include the terminator, so "Arial" gives 6.
int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return 0;
    std::u16string name;
    const LOGFONTW& lf = dc->st.font->lf;
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        name += lf.lfFaceName[i];
    // A font without a name is mapped by pitch and family, and the chosen Liberation face is
    // reported under its Windows counterpart.
    if (name.empty()) {
        std::string fam = MapFaceName(u"", lf.lfPitchAndFamily);
        name = fam == "Liberation Mono"    ? u"Courier New"
               : fam == "Liberation Serif" ? u"Times New Roman"
                                           : u"Arial";
    }
    if (!face) return (int)name.size() + 1;
    if (count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Leaves room for the terminator: a count of 4 stores "Ari" and returns 4.
    int n = std::min((int)name.size(), count - 1);
    for (int i = 0; i < n; ++i)
        face[i] = name[(size_t)i];
    face[n] = 0;
    return n + 1;
}

// The range includes both ends, so widths needs last - first + 1 entries. The widths are the
// glyphs' own advances, without the DC's extra character spacing.
BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
    using namespace qx::gdi;
    // The order is tested before the subtraction, which would wrap around on unsigned values.
    if (!widths || last < first || last - first > 0x10FFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc) return FALSE;
    FontInstance& f = *DcFont(*dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = LogW(*dc, f.Glyph((char32_t)c).advance);
    return TRUE;
}

} // extern "C"
