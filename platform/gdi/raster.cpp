// The drawing engine. Raster DCs draw as GDI does, without antialiasing:
// a shape is first rasterised into a mask (pen pixels, styled-gap pixels,
// brush pixels), then the mask is combined with the destination through
// the DC's mix mode inside the clip region. Thin pens are drawn with
// Bresenham lines that leave out each segment's end pixel; fills and wide
// pens go through Cairo with antialiasing off (a pixel is in when its centre
// is). Printer DCs send the same shapes to Cairo as vector paths.
#include "gdi/gdi_direct.h"

#include <cstring>

namespace qx::gdi {

// ---- raster operations ----------------------------------------------------------
uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
    // The R2 codes run from 1 to 16, so rop - 1 is a four-bit truth table: bit 0 for pen 0 on
    // destination 0, bit 1 for 0 on 1, bit 2 for 1 on 0, bit 3 for 1 on 1. R2_MASKPEN is 9, which
    // gives 8 and leaves just p & d. The switch gives frequent modes a short cut with the same
    // colour bits.
    uint32_t t = (uint32_t)(rop - 1) & 15, r = 0;
    switch (rop) {
    case R2_COPYPEN:
        return p | 0xFF000000u;
    case R2_XORPEN:
        return (p ^ d) | 0xFF000000u;
    case R2_NOT:
        return ~d | 0xFF000000u;
    case R2_NOP:
        // The destination goes back untouched, top byte included; the other modes force that byte
        // to 0xFF.
        return d;
    default:
        break;
    }
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r | 0xFF000000u;
}

uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    // Bits 16 to 23 of a ternary code are its truth table; the rest is ignored here.
    uint32_t code = (rop >> 16) & 0xFF, r = 0;
    switch (code) {
    case 0xCC:
        return s | 0xFF000000u;
    case 0xF0:
        return p | 0xFF000000u;
    case 0x00:
        return 0xFF000000u;
    case 0xFF:
        return 0xFFFFFFFFu;
    case 0x88:
        return (s & d) | 0xFF000000u;
    case 0xEE:
        return (s | d) | 0xFF000000u;
    case 0x66:
        return (s ^ d) | 0xFF000000u;
    case 0x55:
        return ~d | 0xFF000000u;
    default:
        break;
    }
    // Bit i of the table is the result where the pattern bit is i's 4, the source bit its 2 and
    // the destination bit its 1. Code 0x5A has bits 1, 3, 4 and 6 set: the first two give ~p & d,
    // the others p & ~d, together p ^ d.
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r | 0xFF000000u;
}

bool RopUsesSource(uint32_t rop) {
    uint32_t c = (rop >> 16) & 0xFF;
    // Table bits 2, 3, 6 and 7 are the cases with the source set; shifted down by two they lie
    // over their partners with it clear. A difference means the source matters. 0xCC compares 0x33
    // with 0, so it does; 0xF0 compares 0x30 with 0x30, so it does not.
    return ((c >> 2) & 0x33) != (c & 0x33);
}
bool RopUsesPattern(uint32_t rop) {
    uint32_t c = (rop >> 16) & 0xFF;
    // The high four bits are the cases with the pattern set, the low four those with it clear.
    // 0x5A compares 5 with 10 and needs the pattern; 0x55 compares 5 with 5 and does not.
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}

namespace {

// 8x8 hatch cells, aligned to the brush origin.
bool HatchBit(int hatch, int x, int y) {
    // Takes x and y already reduced to 0..7, which BrushPaint::At does with Mod.
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

inline int Mod(int a, int m) {
    // The remainder takes the sign of a, so a point left of or above the brush origin needs m
    // added: Mod(-3, 8) goes from -3 to 5. m must be positive.
    int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

// ---- brushes ------------------------------------------------------------------
BrushPaint MakeBrushPaint(DC& dc, const Brush& brush, const Canvas* c) {
    BrushPaint bp;
    // The paint keeps a pointer, not a copy, so the brush must outlive it. Colours are resolved
    // once here so that At does no colour lookup per pixel.
    bp.brush = &brush;
    bp.color = ToPixel(ResolveColor(dc, brush.dcBrush ? dc.st.dcBrush : brush.color));
    bp.bk = ToPixel(ResolveColor(dc, dc.st.bk));
    bp.text = ToPixel(ResolveColor(dc, dc.st.text));
    bp.opaque = dc.st.bkMode == OPAQUE;
    bp.mono = c && c->mono;
    // Adding the canvas origin lets At take canvas coordinates while the tile stays aligned to the
    // DC's brush origin. Without a canvas the origin stays in the DC's own device coordinates.
    bp.orgX = dc.st.brushOrg.x + (c ? c->org.x : 0);
    bp.orgY = dc.st.brushOrg.y + (c ? c->org.y : 0);
    if (bp.mono) {
        bp.color = MonoPixel(bp.color);
        bp.bk = MonoPixel(bp.bk);
        bp.text = MonoPixel(bp.text);
    }
    return bp;
}

// Gives the brush's pixel at (x, y); false means the destination there must be left alone,
// whatever out holds.
bool BrushPaint::At(int x, int y, uint32_t& out) const {
    switch (brush->style) {
    case BS_SOLID:
        out = color;
        return true;
    case BS_HATCHED:
        if (HatchBit(brush->hatch, Mod(x - orgX, 8), Mod(y - orgY, 8))) {
            out = color;
            return true;
        }
        // The gaps of a hatch are painted in the background colour when the background mode is
        // opaque, and left alone otherwise.
        out = bk;
        return opaque;
    case BS_NULL:
        return false;
    default: {
        const Pattern* p = brush->pattern.get();
        if (!p || p->w <= 0 || p->h <= 0) return false;
        uint32_t v = p->px[(size_t)Mod(y - orgY, p->h) * p->w + Mod(x - orgX, p->w)];
        if (p->mono) v = (v & 0xFFFFFF) ? bk : text; // 0 bits take the text colour
        out = mono ? MonoPixel(v) : (v | 0xFF000000u);
        return true;
    }
    }
}

// Width of a pen in device pixels. A result of 1 picks the Bresenham path in RenderShape and a
// larger one the Cairo stroke. Width 4 at scale 0.25 gives 1; width 3 at scale 0.5 gives 1.5,
// which is not below the limit and stays 1.5.
double PenDeviceWidth(DC& dc, const Pen& pen) {
    if (pen.width <= 1) return 1;
    double w = pen.width * std::abs(ScaleX(dc.st));
    return w < 1.5 ? 1 : w;
}

// Sets the brush as Cairo's source: a plain colour, or one tile of the hatch or pattern that Cairo
// repeats.
void SetCairoBrush(cairo_t* cr, DC& dc, const Brush& brush) {
    BrushPaint bp = MakeBrushPaint(dc, brush, nullptr);
    if (brush.style == BS_SOLID) {
        cairo_set_source_rgb(cr, ((bp.color >> 16) & 0xFF) / 255.0, ((bp.color >> 8) & 0xFF) / 255.0,
                             (bp.color & 0xFF) / 255.0);
        return;
    }
    int w = 8, h = 8;
    if (brush.pattern) w = brush.pattern->w, h = brush.pattern->h;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint32_t* d = (uint32_t*)cairo_image_surface_get_data(s);
    // Cairo gives the stride in bytes; rows are indexed here in 32-bit pixels.
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = 0;
            // Adding the origin cancels the subtraction inside At, so the tile holds the cell from
            // its own corner (0, 0). Pixels the brush leaves alone become 0, which is transparent
            // in ARGB32.
            d[y * stride + x] = bp.At(x + bp.orgX, y + bp.orgY, v) ? (v | 0xFF000000u) : 0;
        }
    // Cairo must be told that the pixels were written behind its back before it uses the surface.
    cairo_surface_mark_dirty(s);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // A pattern matrix maps user space to pattern space, hence the minus signs: the point at the
    // brush origin lands on the tile's pixel (0, 0).
    cairo_matrix_init_translate(&m, -bp.orgX, -bp.orgY);
    cairo_pattern_set_matrix(pat, &m);
    cairo_set_source(cr, pat);
    // The context holds its own reference to the pattern, and the pattern one to the surface, so
    // both local references can go.
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(s);
}

namespace {

void SetCairoColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// ---- masks ----------------------------------------------------------------------
enum : uint8_t { kNone = 0, kPen = 1, kGap = 2, kBrush = 3 };

// A shape's pixels in its box. A thin line or an outline covers little of
// its box, so each row also keeps the columns [lo, hi) that hold a code, and
// only these are combined with the destination.
struct Mask {
    // The box is in the coordinates the pixels are put in: canvas coordinates for RenderShape, the
    // polygons' own for RegionFromPolygons.
    RECT box;
    int w, h;
    // One code per pixel, row after row without padding, all kNone at first.
    std::vector<uint8_t> v;
    // A row starts with lo at the width and hi at 0, so a row nobody has written is an empty range
    // and loops from lo to hi do nothing. Whoever writes a code into v must widen the range too,
    // or the pixel is not drawn.
    std::vector<int> lo, hi;
    explicit Mask(const RECT& b)
        : box(b), w(b.right - b.left), h(b.bottom - b.top), v((size_t)std::max(0, w) * std::max(0, h)),
          lo((size_t)std::max(0, h), std::max(0, w)), hi((size_t)std::max(0, h), 0) {}
    // Row y's codes reach columns x0 to x1 - 1 (mask coordinates).
    void Reach(int y, int x0, int x1) {
        lo[y] = std::min(lo[y], x0);
        hi[y] = std::max(hi[y], x1);
    }
    void Put(int x, int y, uint8_t c) {
        x -= box.left;
        y -= box.top;
        // The casts fold both bounds into one test: -1 becomes a huge unsigned number and fails. A
        // later code replaces an earlier one, which lets pen pixels lie over brush pixels.
        if ((unsigned)x < (unsigned)w && (unsigned)y < (unsigned)h) {
            v[(size_t)y * w + x] = c;
            Reach(y, x, x + 1);
        }
    }
};

// Runs a Cairo drawing into the mask; pixels Cairo covers get code
// (overwriting what is there when over is set).
template <class F> void CairoIntoMask(Mask& m, POINT shift, uint8_t code, bool over, F draw) {
    if (m.w <= 0 || m.h <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, m.w, m.h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Moves the shape by shift and then brings the box's corner to pixel (0, 0) of the surface.
    cairo_translate(cr, shift.x - m.box.left, shift.y - m.box.top);
    draw(cr);
    cairo_destroy(cr);
    // Drawing must be flushed before the surface's memory is read directly.
    cairo_surface_flush(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Covered means a coverage of at least 128: eight pixels at a time are
    // passed over while none of them has its top bit set.
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* row = data + (size_t)y * stride;
        uint8_t* out = &m.v[(size_t)y * m.w];
        // The covered columns of this row; first >= end at the close means nothing was covered.
        int first = m.w, end = 0;
        for (int x = 0; x < m.w;) {
            if (x + 8 <= m.w) {
                uint64_t eight;
                std::memcpy(&eight, row + x, sizeof eight);
                const uint64_t top = eight & kTopBits;
                if (!top) {
                    x += 8;
                    continue;
                }
                // Eight covered pixels over eight without a code (or to be
                // overwritten) take the code at once.
                uint64_t codes;
                std::memcpy(&codes, out + x, sizeof codes);
                if (top == kTopBits && (over || codes == 0)) {
                    // The multiplication copies the code into each of the eight bytes: code 3
                    // gives 0x0303030303030303.
                    const uint64_t fill = 0x0101010101010101ull * code;
                    std::memcpy(out + x, &fill, sizeof fill);
                    first = std::min(first, x);
                    x += 8;
                    end = x;
                    continue;
                }
            }
            // Reached for a mixed group of eight or for the last few columns of a row. Pixels are
            // then taken one by one, and x still moves on to the next group.
            for (int stop = std::min(x + 8, m.w); x < stop; ++x)
                if (row[x] >= 128) {
                    // Without over, a pixel that has a code keeps it. The range below may still be
                    // widened over it, which is harmless because it holds a code anyway.
                    if (over || out[x] == kNone) out[x] = code;
                    first = std::min(first, x);
                    end = x + 1;
                }
        }
        if (first < end) m.Reach(y, first, end);
    }
    cairo_surface_destroy(s);
}

// Adds each polygon as a closed subpath. With a shift of 0, whole coordinates lie on pixel
// corners, so a fill from 10 to 20 takes the pixels 10 to 19.
void AddPolys(cairo_t* cr, const std::vector<std::vector<PointF>>& polys, double shift) {
    for (const auto& p : polys) {
        if (p.empty()) continue;
        cairo_move_to(cr, p[0].x + shift, p[0].y + shift);
        for (size_t i = 1; i < p.size(); ++i)
            cairo_line_to(cr, p[i].x + shift, p[i].y + shift);
        cairo_close_path(cr);
    }
}

// Adds the lines to be stroked, moved by half a pixel onto pixel centres. A pen of width 3 along x
// = 10 then covers 10.5 - 1.5 to 10.5 + 1.5, the columns 9, 10 and 11.
void AddOutlines(cairo_t* cr, const std::vector<Outline>& outlines) {
    for (const auto& o : outlines) {
        if (o.pts.empty()) continue;
        cairo_move_to(cr, o.pts[0].x + 0.5, o.pts[0].y + 0.5);
        for (size_t i = 1; i < o.pts.size(); ++i)
            cairo_line_to(cr, o.pts[i].x + 0.5, o.pts[i].y + 0.5);
        if (o.closed) cairo_close_path(cr);
    }
}

// ---- pens ------------------------------------------------------------------------
// Dash patterns of cosmetic pens in pixels: on, off, on, off...
const std::vector<int>& CosmeticPattern(const Pen& pen, std::vector<int>& user) {
    // An empty pattern stands for an unbroken line; Styler and ApplyPenToCairo both test for that.
    static const std::vector<int> kSolid, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
        kDashDotDot{9, 3, 3, 3, 3, 3}, kAlternate{1, 1};
    switch (pen.Style()) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    case PS_ALTERNATE:
        return kAlternate;
    case PS_USERSTYLE:
        // The result is a reference to the caller's vector in this case, so that vector must live
        // as long as the pattern is used.
        user.clear();
        for (DWORD d : pen.userStyle)
            user.push_back(std::max<int>(1, (int)std::min<DWORD>(d, 1 << 16)));
        if (user.size() % 2) user.insert(user.end(), user.begin(), user.end());
        return user;
    default:
        return kSolid;
    }
}

// Position in a dash pattern: the current entry and the pixels left in it. It is passed by
// reference from segment to segment so that dashes run on around corners. It does not own the
// pattern.
struct Styler {
    const std::vector<int>* pattern;
    size_t idx = 0;
    int left = 0;
    explicit Styler(const std::vector<int>* p) : pattern(p) {
        if (!pattern->empty()) left = (*pattern)[0];
    }
    // Whether the next pixel is on, advancing the pattern.
    bool Next() {
        if (pattern->empty()) return true;
        // Even entries are dashes, odd ones gaps. With {3, 3} three calls give true, the next
        // three false, and then it starts again.
        bool on = (idx % 2) == 0;
        if (--left <= 0) {
            idx = (idx + 1) % pattern->size();
            left = (*pattern)[idx];
        }
        return on;
    }
    void Skip(long long n) {
        if (pattern->empty() || n <= 0) return;
        long long period = 0;
        for (int v : *pattern)
            period += v;
        // A whole period brings the state back to where it was, so just the remainder is stepped.
        // For {18, 6} and n = 1000 that is 1000 % 24 = 16 steps.
        for (n %= period; n > 0; --n)
            Next();
    }
};

// Bresenham's line from (x0, y0) towards (x1, y1), the end pixel only when
// last, each pixel once, handed to put with its code. Only the steps whose
// major coordinate falls in box are walked; the style pattern still
// advances over the others.
template <class Put>
void BresenhamLine(const RECT& box, int x0, int y0, int x1, int y1, bool last, Styler& st, bool gaps, Put put) {
    // Worked out in 64 bits because the difference of two ints may not fit in an int.
    long long dx = std::llabs((long long)x1 - x0), dy = std::llabs((long long)y1 - y0);
    bool xMajor = dx >= dy;
    long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int sMaj = (xMajor ? x0 < x1 : y0 < y1) ? 1 : -1, sMin = (xMajor ? y0 < y1 : x0 < x1) ? 1 : -1;
    long long maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    // Number of pixels on the line. A line with equal ends has one when last is set and none
    // otherwise.
    long long n = major + (last ? 1 : 0);
    long long lo = xMajor ? box.left : box.top, hi = (xMajor ? box.right : box.bottom) - 1;
    // First and last step whose major coordinate is in the box, counted from the start of the
    // line. For columns 20 to 49, a line from 0 to 100 needs steps 20 to 49, and one from 100 to 0
    // needs steps 51 to 80.
    long long i0 = sMaj > 0 ? lo - maj0 : maj0 - hi, i1 = sMaj > 0 ? hi - maj0 : maj0 - lo;
    i0 = std::max(i0, 0LL);
    i1 = std::min(i1, n - 1);
    if (i0 > i1) {
        st.Skip(n);
        return;
    }
    st.Skip(i0);
    // Jumps to the state a walk from the start would have at step i0: k is the number of minor
    // steps taken so far and err is the remainder, from 0 to major - 1. With major 10, minor 4 and
    // i0 = 5, k is (20 - 5 + 9) / 10 = 2 and err is 5 - 20 + 20 = 5, so clipping does not change
    // which pixels are chosen.
    long long e0 = major / 2, k = 0;
    if (major > 0 && i0 * minor > e0) k = (i0 * minor - e0 + major - 1) / major;
    long long err = e0 - i0 * minor + k * major;
    for (long long i = i0; i <= i1; ++i) {
        // The minor coordinate is not limited to the box here; put has to check it.
        int a = (int)(maj0 + sMaj * i), b = (int)(min0 + sMin * k);
        int px = xMajor ? a : b, py = xMajor ? b : a;
        if (st.Next())
            put(px, py, kPen);
        else if (gaps)
            put(px, py, kGap);
        err -= minor;
        // One correction is enough, since minor is not larger than major.
        if (err < 0) {
            ++k;
            err += major;
        }
    }
    // Steps over the pixels beyond the box, so the next segment starts at the right place in the
    // dash pattern.
    st.Skip(n - 1 - i1);
}

void ApplyPenToCairo(cairo_t* cr, const Pen& pen, double w) {
    cairo_set_line_width(cr, w);
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    case PS_ENDCAP_FLAT:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    default:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    case PS_JOIN_MITER:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    default:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    }
    std::vector<int> user;
    const std::vector<int>& pat = CosmeticPattern(pen, user);
    if (!pat.empty()) {
        // Geometric dashes scale with the width; cosmetic ones are pixels.
        double unit = w > 1 ? w / 3.0 : 1.0;
        std::vector<double> d;
        for (int v : pat)
            d.push_back(v * unit);
        cairo_set_dash(cr, d.data(), (int)d.size(), 0);
    }
}

// Box around the points of a shape, widened by pad, with exclusive right and bottom edges. Points
// from 10 to 20 with a pad of 1 give 8 to 23.
RECT ShapeBounds(const Shape& s, double pad) {
    double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
    auto add = [&](const PointF& p) {
        l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    };
    for (auto& p : s.fills)
        for (auto& q : p)
            add(q);
    for (auto& o : s.outlines)
        for (auto& q : o.pts)
            add(q);
    // The limits start crossed over, so they are still crossed when the shape has no points.
    if (l > r) return RECT{0, 0, 0, 0};
    // Clamping comes before the cast because converting a double outside LONG's range is
    // undefined.
    auto clampI = [](double v) { return (LONG)std::max(-1e9, std::min(1e9, v)); };
    return RECT{clampI(std::floor(l - pad) - 1), clampI(std::floor(t - pad) - 1),
                clampI(std::ceil(r + pad) + 2), clampI(std::ceil(b + pad) + 2)};
}

// The end of the run of code that starts at x in a row of codes, at most end.
int RunEnd(const uint8_t* row, int x, int end, uint8_t code) {
    const uint64_t eight = 0x0101010101010101ull * code;
    // Stepping past x first means that the run has at least one pixel, so the loop in Composite
    // moves on each time.
    for (++x; x + 8 <= end; x += 8) {
        uint64_t next;
        std::memcpy(&next, row + x, sizeof next);
        if (next != eight) break;
    }
    while (x < end && row[x] == code)
        ++x;
    return x;
}

// Writes src through the mix mode onto n pixels.
void MixRun(int rop, uint32_t src, uint32_t* dst, int n) {
    if (rop == R2_COPYPEN) {
        // Copying does not depend on the destination, so one value computed once serves the whole
        // run.
        FillPixels(dst, (size_t)n, Rop2(rop, src, 0));
        return;
    }
    for (int i = 0; i < n; ++i)
        dst[i] = Rop2(rop, src, dst[i]);
}

void Composite(Canvas& c, const Region& clip, const Mask& m, DC& dc, uint32_t pen, uint32_t gap,
               const BrushPaint* brush) {
    const int rop = dc.st.rop2;
    // A solid brush has one colour; the others are looked up per pixel.
    uint32_t solid = 0;
    const bool solidBrush = brush && brush->brush->style == BS_SOLID && brush->At(0, 0, solid);
    // Runs of one code in a row are written at once. Mask columns are
    // counted from the box's left edge, which lies inside the canvas.
    for (const RECT& cr : clip.Rects()) {
        RECT r = Intersect(cr, m.box);
        if (EmptyRect(r)) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            const int my = y - m.box.top;
            // Narrows the clip rectangle to the columns of this row that hold codes; for an
            // unwritten row x0 is not below x1 and the loop is skipped.
            const int x0 = std::max<int>(r.left - m.box.left, m.lo[my]);
            const int x1 = std::min<int>(r.right - m.box.left, m.hi[my]);
            const uint8_t* row = &m.v[(size_t)my * m.w];
            // Points at the box's left edge, so dst and row share the same column index.
            uint32_t* dst = &c.At(m.box.left, y);
            for (int x = x0; x < x1;) {
                const uint8_t code = row[x];
                const int end = RunEnd(row, x, x1, code);
                if (code == kPen || code == kGap || (code == kBrush && solidBrush)) {
                    MixRun(rop, code == kPen ? pen : code == kGap ? gap : solid, dst + x, end - x);
                } else if (code == kBrush && brush) {
                    for (int k = x; k < end; ++k) {
                        uint32_t src;
                        // Hatch gaps that the brush leaves alone keep the destination; k is turned
                        // back into a canvas column for the lookup.
                        if (brush->At(k + m.box.left, y, src)) dst[k] = Rop2(rop, src, dst[k]);
                    }
                }
                x = end;
            }
        }
    }
}

// Draws a shape on a printer DC as Cairo paths. The context from VectorContext has to be given
// back with cairo_restore on each way out.
bool RenderVector(DC& dc, const Shape& s, bool penOn, bool brushOn) {
    cairo_t* cr = VectorContext(dc);
    if (!cr) return true;
    int rop = dc.st.rop2;
    if (rop == R2_NOP) {
        cairo_restore(cr);
        return true;
    }
    if (brushOn) {
        // The fill goes first, so that the outline lies over its edge.
        cairo_new_path(cr);
        AddPolys(cr, s.fills, 0);
        cairo_set_fill_rule(cr, s.fillRule == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        if (rop == R2_BLACK || rop == R2_WHITE)
            SetCairoColor(cr, rop == R2_BLACK ? RGB(0, 0, 0) : RGB(255, 255, 255));
        else
            SetCairoBrush(cr, dc, *dc.st.brush);
        cairo_fill(cr);
    }
    if (penOn) {
        const Pen& pen = *dc.st.pen;
        cairo_new_path(cr);
        AddOutlines(cr, s.outlines);
        ApplyPenToCairo(cr, pen, PenDeviceWidth(dc, pen));
        COLORREF c = ResolveColor(dc, pen.dcPen ? dc.st.dcPen : pen.color);
        if (rop == R2_BLACK) c = 0;
        if (rop == R2_WHITE) c = RGB(255, 255, 255);
        // Inverts the three colour bytes and keeps the top byte of the COLORREF at 0.
        if (rop == R2_NOTCOPYPEN) c = ~c & 0xFFFFFF;
        SetCairoColor(cr, c);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    return true;
}

} // namespace

// ---- shapes ------------------------------------------------------------------------
bool RenderShape(DC& dc, const Shape& s, bool usePen, bool useBrush) {
    const Pen& pen = *dc.st.pen;
    bool penOn = usePen && pen.Style() != PS_NULL && !s.outlines.empty();
    bool brushOn = useBrush && dc.st.brush->style != BS_NULL && !s.fills.empty();
    if (!penOn && !brushOn) return true;
    if (dc.type == DcType::Printer) return RenderVector(dc, s, penOn, brushOn);
    Canvas c;
    if (!BeginCanvas(dc, c)) return true;
    const Region& clip = CanvasClip(dc, c);
    double pw = penOn ? PenDeviceWidth(dc, pen) : 0;
    RECT box = ShapeBounds(s, pw);
    // Moves the box from DC coordinates to canvas coordinates. Cutting it to the clip's box keeps
    // the mask small, and Composite relies on it when it takes a pointer to the box's left edge.
    box.left += c.org.x, box.right += c.org.x, box.top += c.org.y, box.bottom += c.org.y;
    box = Intersect(box, clip.Box());
    if (EmptyRect(box)) return true;
    uint32_t penColor = ToPixel(ResolveColor(dc, pen.dcPen ? dc.st.dcPen : pen.color));
    uint32_t gapColor = ToPixel(ResolveColor(dc, dc.st.bk));
    if (c.mono) penColor = MonoPixel(penColor), gapColor = MonoPixel(gapColor);
    if (penOn && !brushOn && pw <= 1 && s.outlines.size() == 1 && !s.outlines[0].closed &&
        s.outlines[0].pts.size() == 2) {
        // A thin line meets each row or column of its box in about one
        // pixel: its pixels are combined as they are found, with no mask
        // the size of the box.
        const PointF &a = s.outlines[0].pts[0], &b = s.outlines[0].pts[1];
        const POINT from{Round(a.x) + c.org.x, Round(a.y) + c.org.y}, to{Round(b.x) + c.org.x, Round(b.y) + c.org.y};
        // A line whose ends round to the same pixel goes through the mask below, where lastPixel
        // decides whether it leaves a dot.
        if (from.x != to.x || from.y != to.y) {
            std::vector<int> user;
            Styler st(&CosmeticPattern(pen, user));
            const int rop = dc.st.rop2;
            BresenhamLine(box, from.x, from.y, to.x, to.y, s.lastPixel, st, dc.st.bkMode == OPAQUE,
                          [&](int x, int y, uint8_t code) {
                              // The walk keeps just the major coordinate inside the box, so the
                              // other one is tested here.
                              if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
                              // The box is the bounding box of the clip, which may have holes or
                              // steps.
                              if (!clip.Contains(x, y)) return;
                              uint32_t& d = c.At(x, y);
                              d = Rop2(rop, code == kPen ? penColor : gapColor, d);
                          });
            EndCanvas(dc, c, box);
            return true;
        }
    }
    // With a mask, a pixel met twice, as where an outline crosses itself, is still combined once.
    // Drawing straight to the canvas would undo it in R2_XORPEN.
    Mask m(box);
    if (brushOn)
        CairoIntoMask(m, c.org, kBrush, false, [&](cairo_t* cr) {
            AddPolys(cr, s.fills, 0);
            cairo_set_fill_rule(cr,
                                s.fillRule == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        });
    if (penOn) {
        if (pw <= 1) {
            std::vector<int> user;
            // One styler serves all the outlines, so the dash pattern runs on from one to the
            // next.
            Styler st(&CosmeticPattern(pen, user));
            bool gaps = dc.st.bkMode == OPAQUE;
            for (const Outline& o : s.outlines) {
                std::vector<POINT> pts;
                for (const PointF& p : o.pts) {
                    POINT q{Round(p.x) + c.org.x, Round(p.y) + c.org.y};
                    // Neighbouring points that round to the same pixel are merged, which leaves no
                    // empty segments between them.
                    if (pts.empty() || pts.back().x != q.x || pts.back().y != q.y) pts.push_back(q);
                }
                if (pts.empty()) continue;
                // If the last point already equals the first, this adds a segment of no length,
                // which draws nothing because last is false for closed outlines.
                if (o.closed && pts.size() > 1) pts.push_back(pts.front());
                auto put = [&](int x, int y, uint8_t code) { m.Put(x, y, code); };
                if (pts.size() == 1) {
                    if (s.lastPixel || o.closed)
                        BresenhamLine(m.box, pts[0].x, pts[0].y, pts[0].x, pts[0].y, true, st, gaps, put);
                    continue;
                }
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    // A corner is drawn as the first pixel of the segment that follows it. Drawing
                    // it as an end pixel too would advance the dash pattern twice.
                    bool last = !o.closed && s.lastPixel && i + 2 == pts.size();
                    BresenhamLine(m.box, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, last, st, gaps, put);
                }
            }
        } else {
            // The pen overwrites brush codes here. Dash gaps of a wide pen get no code of their
            // own, so the brush or the destination shows through.
            CairoIntoMask(m, c.org, kPen, true, [&](cairo_t* cr) {
                AddOutlines(cr, s.outlines);
                ApplyPenToCairo(cr, pen, pw);
                cairo_stroke(cr);
            });
        }
    }
    BrushPaint bp = MakeBrushPaint(dc, *dc.st.brush, &c);
    Composite(c, clip, m, dc, penColor, gapColor, brushOn ? &bp : nullptr);
    EndCanvas(dc, c, box);
    return true;
}

// Turns polygons into a region by the same mask fill that RenderShape uses, so the region holds
// the pixels a fill would cover.
Region RegionFromPolygons(const std::vector<std::vector<PointF>>& polys, int fillRule) {
    Shape s;
    // The shape serves just to get the bounds; the polygons are drawn from polys.
    s.fills = polys;
    RECT box = ShapeBounds(s, 0);
    if (EmptyRect(box)) return Region();
    Mask m(box);
    CairoIntoMask(m, POINT{0, 0}, kBrush, false, [&](cairo_t* cr) {
        AddPolys(cr, polys, 0);
        cairo_set_fill_rule(cr, fillRule == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    });
    Region::Builder b;
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* row = &m.v[(size_t)y * m.w];
        for (int x = m.lo[y]; x < m.hi[y];) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < m.hi[y] && row[x])
                ++x;
            // Columns and rows go from mask to polygon coordinates, with the end column exclusive.
            b.Span(y + box.top, x0 + box.left, x + box.left);
        }
    }
    return b.Finish();
}

// ---- rectangle fills ------------------------------------------------------------------
bool FillDeviceRegion(DC& dc, const Region& rgn, const Brush& brush, bool useRop2) {
    if (brush.style == BS_NULL || rgn.Empty()) return true;
    if (dc.type == DcType::Printer) {
        cairo_t* cr = VectorContext(dc);
        if (!cr) return true;
        cairo_new_path(cr);
        for (const RECT& r : rgn.Rects())
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        SetCairoBrush(cr, dc, brush);
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    }
    // Without useRop2 the brush is copied whatever the DC's mix mode is.
    int rop = useRop2 ? dc.st.rop2 : R2_COPYPEN;
    if (DirectFillRects(dc, rgn.Rects(), brush, rop)) return true;
    Canvas c;
    if (!BeginCanvas(dc, c)) return true;
    // A copy is moved to canvas coordinates and cut to the clip, so the loops below need no test
    // per pixel.
    Region area = rgn;
    area.Offset(c.org.x, c.org.y);
    area = Region::Combine(area, CanvasClip(dc, c), RGN_AND);
    BrushPaint bp = MakeBrushPaint(dc, brush, &c);
    for (const RECT& r : area.Rects())
        for (int y = r.top; y < r.bottom; ++y) {
            // Taken at column 0, so that x can be used as the index directly.
            uint32_t* row = &c.At(0, y);
            for (int x = r.left; x < r.right; ++x) {
                uint32_t v;
                if (bp.At(x, y, v)) row[x] = Rop2(rop, v, row[x]);
            }
        }
    EndCanvas(dc, c, area.Box());
    return true;
}

bool PatDeviceRegion(DC& dc, const Region& rgn, const Brush* brush, DWORD rop) {
    bool usesP = RopUsesPattern(rop);
    // A null brush is accepted when the operation does not use the pattern; otherwise there is
    // nothing to draw and the call still succeeds.
    if (usesP && (!brush || brush->style == BS_NULL)) return true;
    if (rgn.Empty()) return true;
    if (dc.type == DcType::Printer) {
        uint32_t code = (rop >> 16) & 0xFF;
        if (code != 0xF0 && code != 0x00 && code != 0xFF) return true; // no destination to read back
        cairo_t* cr = VectorContext(dc);
        if (!cr) return true;
        cairo_new_path(cr);
        for (const RECT& r : rgn.Rects())
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Of the three codes that get this far, just 0xF0 uses the pattern, so the check above has
        // made sure that brush is not null here.
        if (code == 0xF0)
            SetCairoBrush(cr, dc, *brush);
        else
            SetCairoColor(cr, code == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        cairo_fill(cr);
        cairo_restore(cr);
        return true;
    }
    if (DirectPatRegion(dc, rgn, brush, rop)) return true;
    Canvas c;
    if (!BeginCanvas(dc, c)) return true;
    Region area = rgn;
    area.Offset(c.org.x, c.org.y);
    area = Region::Combine(area, CanvasClip(dc, c), RGN_AND);
    BrushPaint bp;
    // Left unset without a brush; the loop asks bp for a pixel just when usesP is set, and then
    // there is a brush.
    if (brush) bp = MakeBrushPaint(dc, *brush, &c);
    for (const RECT& r : area.Rects())
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = &c.At(0, y);
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = 0;
                if (usesP && !bp.At(x, y, p)) continue;
                // There is no source bitmap in this call, so the source operand is 0. Pixels the
                // brush leaves alone were passed over above.
                row[x] = Rop3(rop, p, 0, row[x]);
            }
        }
    EndCanvas(dc, c, area.Box());
    return true;
}

} // namespace qx::gdi
