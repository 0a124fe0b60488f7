// Focus marks found in the images the windows show: dotted frames (runs of
// pixels each the inverse of the next, joined into frames) and edit carets
// (a one-pixel column of one colour as high as a line of the field's text).
#include "testkit/focus_marks.h"

#include "gdi/gdi_api.h"
#include "testkit/testkit_internal.h"
#include "ui/keyboard.h"
#include "ui/paint.h"
#include "ui/render.h"
#include "ui/window.h"
#include "win/codepage.h"
#include "win/rect.h"
#include "win/threads.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace qx::testkit {

namespace {

// A dotted edge counts from this many dots on: shorter runs happen in text.
constexpr int kMinRunAcross = 6, kMinRunDown = 5;

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px; // 0x00RRGGBB
    uint32_t At(int x, int y) const { return px[(size_t)y * (size_t)w + (size_t)x]; }
};

Image ShownImage(HWND top) {
    Image img;
    cairo_surface_t* s = qx::ui::ShownImageOf(top);
    if (!s) return img;
    cairo_surface_flush(s);
    img.w = cairo_image_surface_get_width(s);
    img.h = cairo_image_surface_get_height(s);
    img.px.resize((size_t)img.w * (size_t)img.h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.h; ++y) {
        const auto* row = (const uint32_t*)(data + (size_t)y * (size_t)stride);
        for (int x = 0; x < img.w; ++x)
            img.px[(size_t)y * (size_t)img.w + (size_t)x] = row[x] & 0xFFFFFFu;
    }
    cairo_surface_destroy(s);
    return img;
}

bool Inverse(uint32_t a, uint32_t b) {
    return (a ^ b) == 0xFFFFFFu;
}

// Pixels that belong to a dotted run across or down.
std::vector<uint8_t> DottedPixels(const Image& img) {
    std::vector<uint8_t> on((size_t)img.w * (size_t)img.h, 0);
    for (int y = 0; y < img.h; ++y) {
        int x = 0;
        while (x + 1 < img.w) {
            int end = x;
            while (end + 1 < img.w && Inverse(img.At(end, y), img.At(end + 1, y)))
                ++end;
            if (end - x + 1 >= kMinRunAcross)
                for (int i = x; i <= end; ++i)
                    on[(size_t)y * (size_t)img.w + (size_t)i] = 1;
            x = std::max(end, x + 1);
        }
    }
    for (int x = 0; x < img.w; ++x) {
        int y = 0;
        while (y + 1 < img.h) {
            int end = y;
            while (end + 1 < img.h && Inverse(img.At(x, end), img.At(x, end + 1)))
                ++end;
            if (end - y + 1 >= kMinRunDown)
                for (int i = y; i <= end; ++i)
                    on[(size_t)i * (size_t)img.w + (size_t)x] = 1;
            y = std::max(end, y + 1);
        }
    }
    return on;
}

// Groups of touching dotted pixels, joined with the groups a few pixels
// away (an icon over a frame's corners cuts it into its sides), as thin as
// the sides of their bounding box: frames (a whole one, or what of it is
// not clipped; a run may reach a pixel or two past the corner it turns
// at). A dotted fill (a halftone area) is no frame.
std::vector<RECT> DottedFrames(const Image& img) {
    std::vector<uint8_t> on = DottedPixels(img);
    struct Group {
        RECT box;
        std::vector<std::pair<int, int>> px;
    };
    std::vector<Group> groups;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < img.h; ++y0)
        for (int x0 = 0; x0 < img.w; ++x0) {
            if (!on[(size_t)y0 * (size_t)img.w + (size_t)x0]) continue;
            on[(size_t)y0 * (size_t)img.w + (size_t)x0] = 0;
            stack.assign(1, {x0, y0});
            Group g{RECT{x0, y0, x0 + 1, y0 + 1}, {}};
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                g.px.push_back({x, y});
                g.box.left = std::min<LONG>(g.box.left, x);
                g.box.top = std::min<LONG>(g.box.top, y);
                g.box.right = std::max<LONG>(g.box.right, x + 1);
                g.box.bottom = std::max<LONG>(g.box.bottom, y + 1);
                const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= img.w || n[1] >= img.h) continue;
                    uint8_t& b = on[(size_t)n[1] * (size_t)img.w + (size_t)n[0]];
                    if (!b) continue;
                    b = 0;
                    stack.push_back({n[0], n[1]});
                }
            }
            groups.push_back(std::move(g));
        }
    // An icon's outline under an inverted frame breaks it up to a few
    // pixels from each corner.
    constexpr LONG kGap = 5;
    auto near = [](const RECT& a, const RECT& b) {
        return a.left <= b.right + kGap && b.left <= a.right + kGap && a.top <= b.bottom + kGap &&
               b.top <= a.bottom + kGap;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < groups.size() && !joined; ++i)
            for (size_t j = i + 1; j < groups.size() && !joined; ++j) {
                if (!near(groups[i].box, groups[j].box)) continue;
                Group& a = groups[i];
                Group& b = groups[j];
                a.px.insert(a.px.end(), b.px.begin(), b.px.end());
                a.box = RECT{std::min(a.box.left, b.box.left), std::min(a.box.top, b.box.top),
                             std::max(a.box.right, b.box.right), std::max(a.box.bottom, b.box.bottom)};
                groups.erase(groups.begin() + (std::ptrdiff_t)j);
                joined = true;
            }
    }
    std::vector<RECT> frames;
    for (const Group& g : groups) {
        const size_t w = (size_t)(g.box.right - g.box.left), h = (size_t)(g.box.bottom - g.box.top);
        if (g.px.size() >= (size_t)kMinRunAcross && g.px.size() <= 3 * (w + h)) frames.push_back(g.box);
    }
    return frames;
}

void Descendants(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        out.push_back(c);
        Descendants(c, out);
    }
}

std::u16string LowerClassOf(HWND h) {
    std::u16string c = ClassOf(h);
    std::transform(c.begin(), c.end(), c.begin(),
                   [](char16_t ch) { return ch < 0x80 ? (char16_t)std::tolower(ch) : ch; });
    return c;
}

bool IsEditClass(HWND h) {
    return LowerClassOf(h) == u"edit";
}

// The hexadecimal field of the kits marks the digit the keys reach with a
// bar under it.
bool IsHexEdit(HWND h) {
    return LowerClassOf(h) == u"chexeditbase_wndclass";
}

// A tool bar never takes the keys; its button pictures may hold dotted
// lines of their own.
bool IsToolBar(HWND h) {
    return LowerClassOf(h) == u"toolbarwindow32";
}

int LineHeightOf(HWND edit) {
    HDC dc = GetDC(edit);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageW(edit, WM_GETFONT, 0, 0));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return tm.tmHeight;
}

// A window's client area in image coordinates, a pixel in from the image's
// left and right edges (a mark is told from its neighbours there) and
// `below` pixels from its bottom.
RECT ClientInImage(const Image& img, HWND hwnd, POINT origin, int below) {
    RECT c{};
    GetClientRect(hwnd, &c);
    MapWindowPoints(hwnd, nullptr, (POINT*)&c, 2);
    OffsetRect(&c, -origin.x, -origin.y);
    c.left = std::max<LONG>(c.left, 1);
    c.top = std::max<LONG>(c.top, 0);
    c.right = std::min<LONG>(c.right, img.w - 1);
    c.bottom = std::min<LONG>(c.bottom, img.h - below);
    return c;
}

// One-pixel columns of one colour, a line high, standing apart from both
// neighbours, inside the client area of an edit field (image coordinates).
std::vector<RECT> Carets(const Image& img, HWND edit, POINT origin) {
    std::vector<RECT> out;
    const RECT c = ClientInImage(img, edit, origin, 0);
    const int need = std::max(8, LineHeightOf(edit) - 1);
    for (int x = c.left; x < c.right; ++x) {
        int y = c.top;
        while (y < c.bottom) {
            int end = y;
            while (end + 1 < c.bottom && img.At(x, end + 1) == img.At(x, y))
                ++end;
            const int run = end - y + 1;
            if (run >= need) {
                int apart = 0;
                for (int i = y; i <= end; ++i)
                    if (img.At(x - 1, i) != img.At(x, i) && img.At(x + 1, i) != img.At(x, i)) ++apart;
                if (apart * 5 >= run * 4) out.push_back(RECT{x, y, x + 1, end + 1});
            }
            y = end + 1;
        }
    }
    return out;
}

// Bars two pixels high and a character wide, of one colour, with no pixel
// of that colour right under them: the hexadecimal field's caret (image
// coordinates).
std::vector<RECT> HexCarets(const Image& img, HWND hex, POINT origin) {
    std::vector<RECT> out;
    const RECT c = ClientInImage(img, hex, origin, 2);
    for (int y = c.top; y < c.bottom; ++y) {
        int x = c.left;
        while (x < c.right) {
            const uint32_t colour = img.At(x, y);
            int end = x;
            while (end + 1 < c.right && img.At(end + 1, y) == colour && img.At(end + 1, y + 1) == colour)
                ++end;
            const int w = end - x + 1;
            bool bar = w >= 4 && w <= 16 && img.At(x, y + 1) == colour && img.At(x - 1, y) != colour &&
                       img.At(end + 1, y) != colour;
            for (int i = x; bar && i <= end; ++i)
                if (img.At(i, y + 2) == colour || (y > c.top && img.At(i, y - 1) == colour)) bar = false;
            if (bar) out.push_back(RECT{x, y, end + 1, y + 2});
            x = end + 1;
        }
    }
    return out;
}

// The smallest visible window of top's tree that holds the screen point: a
// control, not the group box or frame drawn around it.
HWND InnermostAt(HWND top, POINT screen) {
    std::vector<HWND> all;
    Descendants(top, all);
    HWND best = top;
    long long bestArea = -1;
    for (HWND h : all) {
        RECT r{};
        if (!GetWindowRect(h, &r) || !PtInRect(&r, screen)) continue;
        const long long area = (long long)(r.right - r.left) * (long long)(r.bottom - r.top);
        if (bestArea < 0 || area <= bestArea) {
            best = h;
            bestArea = area;
        }
    }
    return best;
}

BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
    if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

} // namespace

std::vector<FocusMark> ShownFocusMarks(HWND hwnd) {
    std::vector<FocusMark> marks;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (!top || !IsWindowVisible(top)) return marks;
    const Image img = ShownImage(top);
    if (img.px.empty()) return marks;
    RECT wr{};
    GetWindowRect(top, &wr);
    const POINT origin{wr.left, wr.top};
    auto add = [&](RECT r, bool caret) {
        OffsetRect(&r, origin.x, origin.y);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const HWND on = InnermostAt(top, middle);
        if (!IsToolBar(on)) marks.push_back(FocusMark{r, on, caret});
    };
    for (const RECT& r : DottedFrames(img))
        add(r, false);
    std::vector<HWND> all;
    Descendants(top, all);
    for (HWND h : all) {
        if (IsEditClass(h))
            for (const RECT& r : Carets(img, h, origin))
                add(r, true);
        if (IsHexEdit(h))
            for (const RECT& r : HexCarets(img, h, origin))
                add(r, true);
    }
    return marks;
}

std::vector<FocusMark> ShownFocusMarks() {
    std::vector<HWND> tops;
    EnumThreadWindows(GetCurrentThreadId(), CollectTop, (LPARAM)&tops);
    std::vector<FocusMark> marks;
    for (HWND top : tops) {
        std::vector<FocusMark> m = ShownFocusMarks(top);
        marks.insert(marks.end(), m.begin(), m.end());
    }
    return marks;
}

std::vector<FocusMark> ShownFocusMarksOn(HWND window) {
    std::vector<FocusMark> on;
    for (const FocusMark& m : ShownFocusMarks(window))
        if (m.window == window || IsChild(window, m.window)) on.push_back(m);
    return on;
}

std::string DescribeWindow(HWND hwnd) {
    if (!hwnd) return "no window";
    WCHAR text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    char id[24];
    std::snprintf(id, sizeof id, " %d", (int)GetDlgCtrlID(hwnd));
    return qx::ToUtf8(ClassOf(hwnd)) + id + " \"" + qx::ToUtf8(text) + "\"";
}

std::string FocusMarkProblem() {
    const HWND focus = GetFocus();
    const std::vector<FocusMark> marks = ShownFocusMarks();
    auto where = [](const FocusMark& m) {
        char r[96];
        std::snprintf(r, sizeof r, " at (%d,%d)-(%d,%d)", (int)m.rect.left, (int)m.rect.top,
                      (int)m.rect.right, (int)m.rect.bottom);
        return std::string(m.caret ? "a caret" : "a dotted frame") + r + " on " + DescribeWindow(m.window);
    };
    std::string problem;
    if (marks.size() != 1) {
        problem = std::to_string(marks.size()) + " focus marks shown while " + DescribeWindow(focus) +
                  " has the keys";
        for (const FocusMark& m : marks)
            problem += "; " + where(m);
        return problem;
    }
    const FocusMark& m = marks.front();
    if (!focus || (m.window != focus && !IsChild(focus, m.window)))
        return "the focus mark is not on " + DescribeWindow(focus) + ", which has the keys: " + where(m);
    return "";
}

} // namespace qx::testkit
