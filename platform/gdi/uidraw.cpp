// Window-manager level drawing: system colours, rectangle fills and frames,
// the focus rectangle, 3-D edges and frame controls in the classic look.
//
// The system colours are the Windows 2000 classic scheme; see kSysColors.
#include "gdi/gdi_direct.h"
#include "gdi/gdi_recorder.h"

#include <functional>

namespace qx::gdi {

namespace {

// Paints the classic window look straight onto a device context. The exported functions at the end
// look up the DC, map the caller's logical rectangle to device pixels and hand it to the helpers
// above them, which work in device coordinates only. Straight edges and faces go through Fill as
// rectangles, while glyphs are collected as single pixels in a Pixels list and written in one pass
// by Put. Colours come from the table below by system colour index, and brushes for them are made
// on demand and kept. The drawing entry points hold the GDI lock for the whole call.
const COLORREF kSysColors[31] = {
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(181, 181, 181), // (unused)
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),   // COLOR_MENUHILIGHT
    RGB(212, 208, 200), // COLOR_MENUBAR
};

} // namespace

// Makes the brush on its first request and keeps it in a static array, so later calls return the
// same object and handle. An index outside 0..30 gives null. FillRect gets here through BrushArg
// with the GDI lock already held, so that lock has to be re-entrant.
std::shared_ptr<Brush> SysColorBrush(int index) {
    QX_GDI_LOCK();
    static std::shared_ptr<Brush> brushes[31];
    if (index < 0 || index >= 31) return nullptr;
    if (!brushes[index]) {
        auto b = std::make_shared<Brush>();
        b->style = BS_SOLID;
        b->color = kSysColors[index];
        b->stock = true;
        Register(b);
        brushes[index] = b;
    }
    return brushes[index];
}

} // namespace qx::gdi

namespace qx::gdi {
namespace {

COLORREF Sys(int i) {
    return GetSysColor(i);
}

// A brush handle or, as FillRect accepts, a system colour index + 1.
std::shared_ptr<Brush> BrushArg(HBRUSH h) {
    uintptr_t v = (uintptr_t)h;
    // Values 1..31 are taken as colours before any handle lookup, so a real brush handle must
    // never fall in that range. For example 16 means index 15, COLOR_BTNFACE. The offset of one
    // keeps index 0 distinct from a null brush.
    if (v >= 1 && v <= 31) return SysColorBrush((int)v - 1);
    return Get<Brush>((HGDIOBJ)h);
}

// Empty rectangles are dropped here, so callers may pass rectangles that have shrunk to nothing
// without checking first.
void Fill(DC& dc, const RECT& r, COLORREF c) {
    if (!EmptyRect(r)) FillDeviceRect(dc, r, c, nullptr);
}

// Single device pixels in colours (glyphs of frame controls).
struct Pixels {
    std::vector<std::pair<POINT, COLORREF>> px;
    // Points are kept in the order added and may repeat. Put writes them in that order, so the
    // last colour given for a point wins; Glyph relies on this.
    void Add(int x, int y, COLORREF c) { px.push_back({POINT{x, y}, c}); }
};

void Put(DC& dc, const Pixels& p) {
    if (p.px.empty()) return;
    // A printer gets each point as a 1 x 1 fill, because this path does not go through a pixel
    // canvas.
    if (dc.type == DcType::Printer) {
        for (auto& [pt, c] : p.px)
            Fill(dc, RECT{pt.x, pt.y, pt.x + 1, pt.y + 1}, c);
        return;
    }
    Canvas cv;
    if (!BeginCanvas(dc, cv)) return;
    Region clip = CanvasClip(dc, cv);
    // Starts inside out, so the first pixel written sets all four sides. If clipping rejects every
    // point it stays that way, and the test at the end skips EndCanvas.
    RECT dirty{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (auto& [pt, c] : p.px) {
        // Points arrive in device coordinates; the canvas origin moves them into canvas
        // coordinates, which the clip region and the dirty rectangle use too.
        int x = pt.x + cv.org.x, y = pt.y + cv.org.y;
        if (!clip.Contains(x, y)) continue;
        uint32_t v = ToPixel(c);
        cv.At(x, y) = cv.mono ? MonoPixel(v) : v;
        dirty.left = std::min<LONG>(dirty.left, x), dirty.top = std::min<LONG>(dirty.top, y);
        // Right and bottom are exclusive, hence the + 1: a single pixel at (5, 7) gives the dirty
        // rectangle 5, 7, 6, 8.
        dirty.right = std::max<LONG>(dirty.right, x + 1), dirty.bottom = std::max<LONG>(dirty.bottom, y + 1);
    }
    if (dirty.left < dirty.right) EndCanvas(dc, cv, dirty);
}

// One ring of a 3-D border: left and top in tl, right and bottom in br
// (which wins the top-right and bottom-left corners). Shrinks r by the
// sides drawn.
void Ring(DC& dc, RECT& r, UINT sides, COLORREF tl, COLORREF br) {
    if (EmptyRect(r)) return;
    if (sides & BF_LEFT) Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
    if (sides & BF_TOP) Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
    if (sides & BF_RIGHT) Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    if (sides & BF_BOTTOM) Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    // The rectangle shrinks only after all the sides are drawn, since they must all be measured
    // from the same outer bounds. With four sides 0, 0, 10, 10 becomes 1, 1, 9, 9, ready for the
    // next ring. A side that is not drawn keeps its place.
    if (sides & BF_LEFT) ++r.left;
    if (sides & BF_TOP) ++r.top;
    if (sides & BF_RIGHT) --r.right;
    if (sides & BF_BOTTOM) --r.bottom;
}

void Diagonal(DC& dc, const RECT& r, UINT flags, COLORREF c) {
    int x0, y0, x1, y1;
    // The side flags name the corner where the line ends: BF_TOP | BF_RIGHT runs from bottom left
    // to top right. Combinations not listed, BF_BOTTOM | BF_RIGHT among them, run from top left to
    // bottom right.
    switch (flags & (BF_RECT)) {
    case BF_TOP | BF_RIGHT:
        x0 = r.left, y0 = r.bottom - 1, x1 = r.right - 1, y1 = r.top;
        break;
    case BF_TOP | BF_LEFT:
        x0 = r.right - 1, y0 = r.bottom - 1, x1 = r.left, y1 = r.top;
        break;
    case BF_BOTTOM | BF_LEFT:
        x0 = r.right - 1, y0 = r.top, x1 = r.left, y1 = r.bottom - 1;
        break;
    default:
        x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
        break;
    }
    Pixels p;
    // Steps along the longer axis so that the line has no gaps, and interpolates the other in
    // integers. A 5 x 3 rectangle gives n = 4 and y offsets 0, 0, 1, 1, 2. For a single pixel n is
    // 0, and the tests in the loop avoid dividing by it.
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
        p.Add(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), c);
    Put(dc, p);
}

// Draws an edge on a device rectangle; returns the rectangle inside it.
RECT Edge(DC& dc, RECT r, UINT edge, UINT flags) {
    bool soft = flags & BF_SOFT;
    COLORREF otl = 0, obr = 0, itl = 0, ibr = 0;
    // Picks colours for the outer and the inner ring separately, top-left and bottom-right. If
    // both the raised and the sunken bit of a ring are set, raised wins. BF_SOFT changes the
    // top-left colours only.
    if (edge & BDR_RAISEDOUTER)
        otl = Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), obr = Sys(COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        otl = Sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), obr = Sys(COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        itl = Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), ibr = Sys(COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
        itl = Sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), ibr = Sys(COLOR_3DLIGHT);
    // These styles replace the colours chosen above, so they must come after them. BF_MONO takes
    // precedence over BF_FLAT.
    if (flags & BF_MONO) {
        otl = obr = Sys(COLOR_WINDOWFRAME);
        itl = ibr = Sys(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        otl = obr = Sys(COLOR_BTNSHADOW);
        itl = ibr = Sys(COLOR_BTNFACE);
    }
    // A diagonal edge draws lines instead of rings. It returns the rectangle unchanged and does
    // not look at BF_MIDDLE.
    if (flags & BF_DIAGONAL) {
        if (edge & BDR_OUTER) Diagonal(dc, r, flags, obr);
        RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        if ((edge & BDR_INNER) && !EmptyRect(in)) Diagonal(dc, in, flags, ibr);
        return r;
    }
    UINT sides = flags & BF_RECT;
    // The order matters, because Ring shrinks r: the inner ring lands inside the outer one and the
    // middle fills what is left. EDGE_RAISED with all sides on 0, 0, 10, 10 leaves 2, 2, 8, 8 as
    // the interior that is returned.
    if (edge & BDR_OUTER) Ring(dc, r, sides, otl, obr);
    if (edge & BDR_INNER) Ring(dc, r, sides, itl, ibr);
    if (flags & BF_MIDDLE) Fill(dc, r, Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    return r;
}

// The largest square that fits, centred in r, with an odd pixel left over on the right or bottom.
// A 20 x 13 rectangle gives a side of 13, shifted 3 pixels right. An inverted rectangle gives a
// negative side, so callers test the result before drawing.
RECT Square(const RECT& r) {
    int s = std::min(r.right - r.left, r.bottom - r.top);
    int x = r.left + (r.right - r.left - s) / 2, y = r.top + (r.bottom - r.top - s) / 2;
    return RECT{x, y, x + s, y + s};
}

// The classic check mark: 7 x 7, strokes three pixels high.
void CheckMark(Pixels& p, int cx, int cy, COLORREF c) {
    for (int x = 0; x < 7; ++x) {
        // The top row of each column runs 2, 3, 4, 3, 2, 1, 0: a short stroke down to the third
        // column, then a long one up. With three pixels per column the mark spans rows 0 to 6,
        // centred on cx, cy.
        int top = x <= 2 ? 2 + x : 6 - x;
        for (int k = 0; k < 3; ++k)
            p.Add(cx - 3 + x, cy - 3 + top + k, c);
    }
}

// A solid triangle pointing in direction dir (0 up, 1 down, 2 left, 3 right)
// centred in r, sized for a button of size s (4 rows high at 16 pixels).
void Arrow(Pixels& p, const RECT& r, int dir, COLORREF c, int dx = 0, int s = 0) {
    if (s <= 0) s = std::min(r.right - r.left, r.bottom - r.top);
    // The height follows the button size: 16 gives 14 / 4 + 1 = 4 rows, and tiny sizes still get
    // one.
    int h = std::max(1, (s - 2) / 4 + 1);
    // Despite its name, dx moves the glyph both right and down, which gives the pressed look.
    int cx = (r.left + r.right) / 2 + dx, cy = (r.top + r.bottom) / 2 + dx;
    for (int i = 0; i < h; ++i)
        for (int j = -i; j <= i; ++j) {
            // Row i is 2i + 1 pixels wide and row 0 is the tip. For four rows, along runs from -2
            // to 1, which puts the tip above the centre when pointing up. The other directions
            // mirror it or swap the axes.
            int along = i - h / 2;
            switch (dir) {
            case 0:
                p.Add(cx + j, cy + along, c);
                break;
            case 1:
                p.Add(cx + j, cy - along, c);
                break;
            case 2:
                p.Add(cx + along, cy + j, c);
                break;
            default:
                p.Add(cx - along, cy + j, c);
                break;
            }
        }
}

// Calls draw with a pixel list, a colour and an offset that the callback must add to both x and y.
// The callback runs before this returns, so it may capture the caller's locals by reference.
void Glyph(DC& dc, const RECT& r, UINT state, const std::function<void(Pixels&, COLORREF, int)>& draw) {
    Pixels p;
    if (state & DFCS_INACTIVE) {
        // The highlight copy goes in first, one pixel down and right, and the grey copy second.
        // Where they overlap the grey wins, which leaves a light rim and the embossed look of a
        // disabled glyph.
        draw(p, Sys(COLOR_BTNHIGHLIGHT), 1);
        draw(p, Sys(COLOR_GRAYTEXT), 0);
    } else {
        draw(p, Sys(COLOR_BTNTEXT), (state & DFCS_PUSHED) ? 1 : 0);
    }
    Put(dc, p);
}

RECT ButtonFace(DC& dc, RECT r, UINT state) {
    // Returns the interior in which a glyph can be placed. DFCS_FLAT is tested first, so a flat
    // button looks the same whether pushed or not. It has a one-pixel border, where the other
    // styles lose two pixels on each side.
    if (state & DFCS_FLAT) {
        Ring(dc, r, BF_RECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        Fill(dc, r, Sys(COLOR_BTNFACE));
        return r;
    }
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) return Edge(dc, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_SOFT);
    return Edge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
}

void CheckBox(DC& dc, const RECT& r, UINT state) {
    RECT box = Square(r);
    if (EmptyRect(box)) return;
    // Both variants draw an outer and an inner ring, so the interior is two pixels in from each
    // side either way. A 13-pixel box leaves 9 pixels inside, room for the 7-pixel check mark.
    RECT in = Edge(dc, box, EDGE_SUNKEN, (state & DFCS_FLAT) ? BF_RECT | BF_FLAT : BF_RECT);
    // The grey interior marks a box that is pressed or disabled, and also the checked state of a
    // three-state box, which stands for undetermined.
    bool grey =
        (state & (DFCS_PUSHED | DFCS_INACTIVE)) || ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED));
    Fill(dc, in, Sys(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
        Pixels p;
        COLORREF c =
            Sys((state & DFCS_INACTIVE) || (state & DFCS_BUTTON3STATE) ? COLOR_BTNSHADOW : COLOR_BTNTEXT);
        CheckMark(p, (in.left + in.right) / 2, (in.top + in.bottom) / 2, c);
        Put(dc, p);
    }
}

void Radio(DC& dc, const RECT& r, UINT state) {
    RECT box = Square(r);
    int s = box.right - box.left;
    if (s <= 0) return;
    // Distances are measured between pixel centres. For s = 13 the centre is 6.0 and the radius
    // 6.5, so the circle touches all four sides of the box.
    double c = (s - 1) / 2.0, R = s / 2.0;
    // The mask style paints the whole square, black inside the circle and white outside. The other
    // styles leave the corners outside the circle untouched.
    bool mask = (state & 0xF) == DFCS_BUTTONRADIOMASK;
    Pixels p;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            double dx = x - c, dy = y - c, d = std::sqrt(dx * dx + dy * dy);
            int X = box.left + x, Y = box.top + y;
            if (mask) {
                p.Add(X, Y, d < R ? RGB(0, 0, 0) : RGB(255, 255, 255));
                continue;
            }
            if (d >= R) continue;
            // Light is taken to come from the upper left, so a sunken circle is dark on that side.
            // Pixels on the dividing diagonal itself count as lower right.
            bool upperLeft = dx + dy < 0;
            // The bands go from the outside in, and each test relies on the ones before it having
            // failed. At s = 13 the outer ring starts at distance 5.5, the inner ring at 4.5, and
            // the dot of a checked button lies within about 2.17, which makes it five pixels wide.
            if (d >= R - 1)
                p.Add(X, Y, Sys(upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
            else if (d >= R - 2)
                p.Add(X, Y, Sys(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT));
            else if ((state & DFCS_CHECKED) && d < std::max(1.5, R / 3))
                p.Add(X, Y, Sys((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
            else
                p.Add(X, Y, Sys((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW));
        }
    Put(dc, p);
}

void SizeGrip(DC& dc, const RECT& r, UINT state) {
    if (!(state & DFCS_TRANSPARENT)) Fill(dc, r, Sys(COLOR_BTNFACE));
    int s = std::min(r.right - r.left, r.bottom - r.top);
    Pixels p;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            int d = x + y; // distance from the corner along the diagonal
            if (d >= s - 1) continue;
            // The stripes repeat every four diagonals counted from the bottom-right corner: face,
            // shadow, highlight, then one left unpainted. So d = 0 is face, 1 shadow, 2 highlight
            // and 3 shows what lies behind.
            int m = (d + 1) % 4;
            if (m == 0) continue;
            p.Add(r.right - 1 - x, r.bottom - 1 - y,
                  Sys(m == 1   ? COLOR_BTNFACE
                      : m == 2 ? COLOR_BTNSHADOW
                               : COLOR_BTNHIGHLIGHT));
        }
    Put(dc, p);
}

void Caption(DC& dc, const RECT& r, UINT state) {
    RECT in = ButtonFace(dc, r, state);
    int w = in.right - in.left, h = in.bottom - in.top;
    // The glyph is a square of side g centred in the button face. A 16 x 14 button has a 12 x 10
    // interior, so g = 6 and the glyph starts at 5, 4 from the button's corner.
    int g = std::max(3, std::min(w, h) - 4); // glyph box
    int gx = in.left + (w - g) / 2, gy = in.top + (h - g) / 2;
    Glyph(dc, r, state, [&](Pixels& p, COLORREF c, int o) {
        int x0 = gx + o, y0 = gy + o;
        switch (state & 0xF) {
        case DFCS_CAPTIONCLOSE:
            // Two mirrored strokes, each two pixels wide. The test i + t < g keeps the second
            // pixel inside the glyph box on the last row.
            for (int i = 0; i < g; ++i)
                for (int t = 0; t < 2 && i + t < g; ++t)
                    p.Add(x0 + i + t, y0 + i, c), p.Add(x0 + g - 1 - i - t, y0 + i, c);
            break;
        case DFCS_CAPTIONMIN:
            for (int x = 0; x < g - 1; ++x)
                p.Add(x0 + x, y0 + g - 2, c), p.Add(x0 + x, y0 + g - 1, c);
            break;
        case DFCS_CAPTIONMAX:
            for (int i = 0; i < g; ++i) {
                p.Add(x0 + i, y0, c), p.Add(x0 + i, y0 + 1, c), p.Add(x0 + i, y0 + g - 1, c);
                p.Add(x0, y0 + i, c), p.Add(x0 + g - 1, y0 + i, c);
            }
            break;
        case DFCS_CAPTIONRESTORE: {
            // Two overlapping windows of two thirds the size: with g = 6 each is 4 pixels wide,
            // one at the top right and one at the bottom left. The rear one gets only its title
            // bar and right side, so its outline does not cross the front window.
            int b = g * 2 / 3;
            for (int i = 0; i < b; ++i) {
                int ax = x0 + g - b, ay = y0, bx = x0, by = y0 + g - b;
                p.Add(ax + i, ay, c), p.Add(ax + i, ay + 1, c), p.Add(ax + b - 1, ay + i, c);
                p.Add(bx + i, by, c), p.Add(bx + i, by + 1, c), p.Add(bx + i, by + b - 1, c);
                p.Add(bx, by + i, c), p.Add(bx + b - 1, by + i, c);
            }
            break;
        }
        default: { // help: a question mark
            int cx = x0 + g / 2;
            for (int i = -2; i <= 2; ++i)
                p.Add(cx + i, y0, c);
            for (int i = 1; i <= g / 3; ++i)
                p.Add(cx + 2, y0 + i, c);
            // The stem stops short of row g - 2, which stays empty to separate it from the dot on
            // the last row.
            for (int i = g / 3; i < g - 2; ++i)
                p.Add(cx, y0 + i, c);
            p.Add(cx, y0 + g - 1, c);
        }
        }
    });
}

void Scroll(DC& dc, const RECT& r, UINT state) {
    // Five bits are needed here, as DFCS_SCROLLSIZEGRIPRIGHT lies above the low four that the
    // other controls use.
    UINT kind = state & 0x1F;
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        SizeGrip(dc, r, state);
        return;
    }
    RECT in = (state & DFCS_PUSHED) ? r : ButtonFace(dc, r, state);
    // A pressed scroll button is a flat one-pixel frame rather than a sunken edge. Its arrow is
    // centred in the full rectangle, and Glyph adds the one-pixel shift.
    if (state & DFCS_PUSHED) {
        RECT t = r;
        Ring(dc, t, BF_RECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        Fill(dc, t, Sys(COLOR_BTNFACE));
    }
    // Kinds without a case of their own, the combo box button among them, get the down arrow.
    int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
    // Measured on the whole button, not on its interior, so the arrow keeps its size when pressed.
    // At 16 pixels that gives 4 rows, where the 12-pixel interior would give 3.
    int size = std::min(r.right - r.left, r.bottom - r.top);
    Glyph(dc, r, state, [&](Pixels& p, COLORREF c, int o) { Arrow(p, in, dir, c, o, size); });
}

void Menu(DC& dc, const RECT& r, UINT state) {
    // Menu glyphs are masks: black on white.
    Fill(dc, r, RGB(255, 255, 255));
    Pixels p;
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (state & 0xF) {
    case DFCS_MENUCHECK:
        CheckMark(p, cx, cy, RGB(0, 0, 0));
        break;
    case DFCS_MENUBULLET:
        // Of the 5 x 5 block only the four corners fail the test, as 4 + 4 exceeds 5. That leaves
        // a round dot of 21 pixels.
        for (int y = -2; y <= 2; ++y)
            for (int x = -2; x <= 2; ++x)
                if (x * x + y * y <= 5) p.Add(cx + x, cy + y, RGB(0, 0, 0));
        break;
    case DFCS_MENUARROWRIGHT:
        // Direction 2 points left. That is the documented meaning of DFCS_MENUARROWRIGHT, which
        // serves right-to-left menus; the plain menu arrow below points right.
        Arrow(p, r, 2, RGB(0, 0, 0));
        break;
    default:
        Arrow(p, r, 3, RGB(0, 0, 0));
        break;
    }
    Put(dc, p);
}

} // namespace
} // namespace qx::gdi

extern "C" {

DWORD WINAPI GetSysColor(int index) {
    using namespace qx::gdi;
    // An index out of range gives 0, which a caller cannot tell from a valid black entry.
    if (index < 0 || index >= 31) return 0;
    return kSysColors[index];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    using namespace qx::gdi;
    auto b = SysColorBrush(index);
    // The handle belongs to the shared cache, so each call with the same index returns the same
    // one.
    return b ? (HBRUSH)b->handle : nullptr;
}

int WINAPI FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto b = BrushArg(brush);
    if (!dc || !b) return FALSE;
    if (!rc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Opened after the argument checks, so rejected calls are not recorded. It takes the logical
    // corners, before mapping; Call() may be null, hence the test before the brush is described.
    RecordScope rec(DrawOp::FillRect, hdc, {POINT{rc->left, rc->top}, POINT{rc->right, rc->bottom}});
    if (rec.Call()) rec.Call()->brush = DescribeBrush(*b);
    RECT d = ToDeviceRect(dc->st, *rc);
    // Tries the direct path first, passing no rectangle at all if the mapped one is empty. The
    // region fill is the fallback when that path declines.
    if (DirectFillRects(*dc, std::span<const RECT>(&d, EmptyRect(d) ? 0 : 1), *b, R2_COPYPEN)) return TRUE;
    return FillDeviceRegion(*dc, Region(d), *b, false);
}

int WINAPI FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    auto b = BrushArg(brush);
    if (!dc || !b) return FALSE;
    if (!rc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RecordScope rec(DrawOp::FrameRect, hdc, {POINT{rc->left, rc->top}, POINT{rc->right, rc->bottom}});
    if (rec.Call()) rec.Call()->brush = DescribeBrush(*b);
    // Only in MM_TEXT does an inverted rectangle count as empty. In other mapping modes the y axis
    // may point up, so top above bottom in value is normal there and drawing goes on.
    if (rc->right <= rc->left || rc->bottom <= rc->top) {
        if (dc->st.mapMode == MM_TEXT) return TRUE;
    }
    RECT d = ToDeviceRect(dc->st, *rc);
    // The frame is one logical unit thick but at least one device pixel: a scale of 2.6 gives 3
    // pixels and a scale of 0.2 still gives 1.
    int tx = std::max(1, Round(std::abs(ScaleX(dc->st)))), ty = std::max(1, Round(std::abs(ScaleY(dc->st))));
    Region outer(d), inner(RECT{d.left + tx, d.top + ty, d.right - tx, d.bottom - ty});
    return FillDeviceRegion(*dc, Region::Combine(outer, inner, RGN_DIFF), *b, false);
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return FALSE;
    RecordScope rec(DrawOp::InvertRect, hdc, {POINT{rc->left, rc->top}, POINT{rc->right, rc->bottom}});
    // DSTINVERT uses only the destination, so no brush is needed, and a second call on the same
    // rectangle restores the pixels.
    return PatDeviceRegion(*dc, Region(ToDeviceRect(dc->st, *rc)), nullptr, DSTINVERT);
}

// A dotted one-pixel frame drawn by inverting every other pixel, so drawing
// it twice removes it.
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return FALSE;
    if (dc->type == DcType::Printer) return TRUE;
    RECT d = ToDeviceRect(dc->st, *rc);
    if (EmptyRect(d)) return TRUE;
    Canvas c;
    if (!BeginCanvas(*dc, c)) return TRUE;
    Region clip = CanvasClip(*dc, c);
    auto flip = [&](int x, int y) {
        // The pattern depends on device coordinates, not on the canvas origin or the rectangle's
        // corner. A second call therefore hits the same pixels and undoes the first.
        if ((x + y) & 1) return;
        int X = x + c.org.x, Y = y + c.org.y;
        if (clip.Contains(X, Y)) c.At(X, Y) = ~c.At(X, Y) | 0xFF000000u;
    };
    for (int x = d.left; x < d.right; ++x) {
        flip(x, d.top);
        // In a rectangle one row high, top and bottom are the same row. Flipping it twice would
        // cancel the mark, so the second flip is skipped; the columns below have the same guard.
        if (d.bottom - 1 > d.top) flip(x, d.bottom - 1);
    }
    // Leaves out the first and last row, whose end pixels were flipped above and would otherwise
    // be flipped back.
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
        flip(d.left, y);
        if (d.right - 1 > d.left) flip(d.right - 1, y);
    }
    EndCanvas(*dc, c, RECT{d.left + c.org.x, d.top + c.org.y, d.right + c.org.x, d.bottom + c.org.y});
    return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return FALSE;
    RECT in = Edge(*dc, ToDeviceRect(dc->st, *rc), edge, flags);
    // The caller's rectangle is written only on this flag. The interior is in device pixels and
    // has to be mapped back to logical units first.
    if (flags & BF_ADJUST) {
        PointF a = ToLogical(dc->st, in.left, in.top), b = ToLogical(dc->st, in.right, in.bottom);
        *rc = RECT{Round(a.x), Round(a.y), Round(b.x), Round(b.y)};
    }
    return TRUE;
}

BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = GetDC_(hdc);
    if (!dc || !rc) return FALSE;
    RECT r = ToDeviceRect(dc->st, *rc);
    switch (type) {
    case DFC_BUTTON:
        // The push bit is tested first and the radio bits next. DFCS_BUTTONCHECK is 0 and cannot
        // be tested for, so the check box is what remains.
        if (state & DFCS_BUTTONPUSH) {
            ButtonFace(*dc, r, state);
            if (state & DFCS_ADJUSTRECT) *rc = RECT{rc->left + 2, rc->top + 2, rc->right - 2, rc->bottom - 2};
        } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOMASK | DFCS_BUTTONRADIOIMAGE)) {
            Radio(*dc, r, state);
        } else {
            CheckBox(*dc, r, state);
        }
        return TRUE;
    case DFC_SCROLL:
        Scroll(*dc, r, state);
        return TRUE;
    case DFC_CAPTION:
        Caption(*dc, r, state);
        return TRUE;
    case DFC_MENU:
    case DFC_POPUPMENU:
        Menu(*dc, r, state);
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

} // extern "C"
