// Fonts, text output and DrawText's formatting rules.
#include "gdi_fixture.h"

#include <cwchar>
#include <vector>

using gditest::Canvas;
using namespace gditest::colours;

namespace {


HFONT Font(int height, const char16_t* face, int weight = FW_NORMAL, int escapement = 0) {
    return CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

SIZE Extent(HDC dc, const char16_t* s) {
    SIZE sz{};
    int n = 0;
    while (s[n])
        ++n;
    GetTextExtentPoint32(dc, s, n, &sz);
    return sz;
}

// Selects a font into a canvas for the test's lifetime.
struct WithFont {
    HDC dc;
    HFONT f;
    HGDIOBJ old;
    WithFont(HDC d, HFONT font) : dc(d), f(font), old(SelectObject(d, font)) {}
    ~WithFont() {
        SelectObject(dc, old);
        DeleteObject(f);
    }
};

const char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

TEST(Fonts, DialogFontsGiveTheWindowsBaseUnits) {
    Canvas c(10, 10);
    for (const char16_t* face : {u"MS Sans Serif", u"MS Shell Dlg", u"MS Shell Dlg 2"}) {
        WithFont wf(c.dc, Font(-11, face)); // 8 points at 96 dpi
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_EQ(tm.tmHeight, 13) << (const char*)face;
        EXPECT_EQ(tm.tmAveCharWidth, 6);
        SIZE sz = Extent(c.dc, kAlphabet);
        EXPECT_EQ((sz.cx / 26 + 1) / 2, 6);
        EXPECT_EQ(sz.cy, 13);
    }
    // The stock GUI font is the same font.
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
}

TEST(Fonts, SmallFontsTakesItsRasterSizes) {
    // LOGFONT height -> the size's cell, ascent and average width.
    struct Case {
        int lfHeight, height, ascent, aveWidth;
    } cases[] = {
        {-8, 10, 8, 5},    // 6 points at 96 dpi: what a dialog template asks for
        {-9, 11, 9, 5},    // 7 points
        {-7, 8, 7, 4},     // 5 points
        {-6, 6, 5, 3},     // between sizes: the smaller one
        {10, 10, 8, 5},    // a cell height
        {-1, 3, 2, 2},     // below the smallest: the smallest
        {-18, 22, 18, 10}, // beyond the largest: scaled
    };
    Canvas c(10, 10);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lfHeight);
        WithFont wf(c.dc, Font(k.lfHeight, u"Small Fonts"));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_EQ(tm.tmHeight, k.height);
        EXPECT_EQ(tm.tmAscent, k.ascent);
        EXPECT_EQ(tm.tmDescent, k.height - k.ascent);
        EXPECT_EQ(tm.tmAveCharWidth, k.aveWidth);
        EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0) << "a raster face";
        SIZE sz = Extent(c.dc, kAlphabet);
        EXPECT_EQ((sz.cx / 26 + 1) / 2, k.aveWidth) << "dialog base units follow the average width";
        EXPECT_EQ(sz.cy, k.height);
    }
}

TEST(Fonts, HeightsFollowLogfontSignsAndFacesMap) {
    Canvas c(10, 10);
    {
        WithFont wf(c.dc, Font(-20, u"Arial")); // character height 20: cell taller
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmInternalLeading, 0);
    }
    {
        WithFont wf(c.dc, Font(20, u"Arial")); // cell height 20
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmHeight, 20);
        WCHAR face[LF_FACESIZE];
        EXPECT_EQ(GetTextFace(c.dc, LF_FACESIZE, face), 6);
        EXPECT_EQ(std::u16string(face), u"Arial");
    }
    {
        // A fixed-pitch face: every character as wide as the next.
        WithFont wf(c.dc, Font(-13, u"Courier New"));
        EXPECT_EQ(Extent(c.dc, u"iiii").cx, Extent(c.dc, u"WWWW").cx);
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0); // the bit means variable pitch
    }
    {
        WithFont wf(c.dc, Font(-13, u"Arial", FW_BOLD));
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        SIZE bold = Extent(c.dc, u"Measurement");
        WithFont wf2(c.dc, Font(-13, u"Arial"));
        EXPECT_GT(bold.cx, Extent(c.dc, u"Measurement").cx);
    }
    {
        // Proportional faces measure narrow letters narrower.
        WithFont wf(c.dc, Font(-13, u"Times New Roman"));
        EXPECT_LT(Extent(c.dc, u"iiii").cx, Extent(c.dc, u"WWWW").cx);
    }
}

TEST(Fonts, APitchAskedForChoosesTheFace) {
    // Fixed pitch outweighs the face's name; a modern family stands in for a
    // face that is not installed, not for one that is.
    struct Case {
        const char16_t* face;
        BYTE pitchAndFamily;
        bool fixed;
    } const cases[] = {
        {u"SANS SERIF", FIXED_PITCH, true},
        {u"SANS SERIF", FIXED_PITCH | FF_SWISS, true},
        {u"SANS SERIF", 0, false},
        {u"Arial", FIXED_PITCH, true},
        {u"Times New Roman", FIXED_PITCH | FF_ROMAN, true},
        {u"Arial", FF_MODERN, false},
        {u"No Such Face", FF_MODERN, true},
        {u"No Such Face", VARIABLE_PITCH, false},
        {u"", FIXED_PITCH, true},
    };
    Canvas c(10, 10);
    for (const Case& k : cases) {
        WithFont wf(c.dc, CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, k.pitchAndFamily,
                                     k.face));
        const bool sameWidths = Extent(c.dc, u"iiii").cx == Extent(c.dc, u"WWWW").cx;
        TEXTMETRIC tm;
        GetTextMetrics(c.dc, &tm);
        const std::string what = qx::ToUtf8(k.face) + " pitch and family " + std::to_string(k.pitchAndFamily);
        EXPECT_EQ(sameWidths, k.fixed) << what;
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, k.fixed) << what << ": the bit means variable";
    }
}

TEST(Text, OpaqueModeFillsTheCellTransparentModeDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(80, 30);
        WithFont wf(c.dc, Font(-16, u"Arial"));
        SetBkColor(c.dc, kGreen);
        SetBkMode(c.dc, mode);
        ASSERT_TRUE(TextOut(c.dc, 5, 5, u"Hi", 2));
        SIZE sz = Extent(c.dc, u"Hi");
        // The cell's top-left pixel is above any glyph.
        EXPECT_EQ(c.At(5, 5), mode == OPAQUE ? kGreen : kWhite) << mode;
        EXPECT_EQ(c.At(5 + sz.cx, 5), kWhite);
        RECT cell{5, 5, 5 + sz.cx, 5 + sz.cy};
        EXPECT_GT(c.CountNot(cell, mode == OPAQUE ? kGreen : kWhite), 10); // glyph ink
        EXPECT_EQ(c.CountNot(RECT{0, 0, 80, 5}, kWhite), 0);
    }
}

TEST(Text, AlignmentAndCurrentPosition) {
    Canvas c(120, 40);
    WithFont wf(c.dc, Font(-16, u"Arial"));
    SetBkMode(c.dc, TRANSPARENT);
    SIZE sz = Extent(c.dc, u"Test");
    SetTextAlign(c.dc, TA_RIGHT | TA_BOTTOM);
    TextOut(c.dc, 100, 30, u"Test", 4);
    RECT ink = c.Ink();
    EXPECT_LE(ink.right, 101); // a glyph may overhang its advance by a pixel
    EXPECT_GE(ink.left, 100 - sz.cx);
    EXPECT_LE(ink.bottom, 30);
    EXPECT_GT(ink.top, 30 - sz.cy - 1);

    c.Clear(kWhite);
    SetTextAlign(c.dc, TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(c.dc, 4, 2, nullptr);
    TextOut(c.dc, 0, 0, u"Test", 4);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 4 + sz.cx);
    EXPECT_EQ(p.y, 2);
}

TEST(Text, EscapementRotatesText) {
    Canvas c(60, 120);
    WithFont wf(c.dc, Font(-16, u"Arial", FW_NORMAL, 900)); // 90 degrees: upward
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 20, 110, u"Rotated", 7);
    RECT ink = c.Ink();
    SIZE sz = Extent(c.dc, u"Rotated");
    EXPECT_GT(ink.bottom - ink.top, sz.cx - 4);
    EXPECT_LT(ink.right - ink.left, sz.cy + 2);
    EXPECT_LE(ink.bottom, 111);
    EXPECT_GE(ink.left, 19); // the text's top lies to the left of the reference point
    EXPECT_LE(ink.right, 20 + sz.cy);
}

TEST(Text, ExtTextOutOpaqueRectangleAndClipping) {
    Canvas c(60, 30);
    WithFont wf(c.dc, Font(-16, u"Arial"));
    SetBkColor(c.dc, kGreen);
    RECT r{10, 5, 30, 25};
    ExtTextOut(c.dc, 12, 7, ETO_OPAQUE | ETO_CLIPPED, &r, u"WWWWWW", 6, nullptr);
    EXPECT_EQ(c.At(10, 5), kGreen);
    EXPECT_EQ(c.At(29, 24), kGreen);
    EXPECT_EQ(c.CountNot(RECT{30, 0, 60, 30}, kWhite), 0); // clipped to the rectangle
    EXPECT_GT(c.CountNot(r, kGreen), 5);
    // lpDx places characters.
    c.Clear(kWhite);
    int dx[3] = {20, 20, 20};
    SetBkMode(c.dc, TRANSPARENT);
    ExtTextOut(c.dc, 0, 0, 0, nullptr, u"lll", 3, dx);
    RECT ink = c.Ink();
    EXPECT_GE(ink.right - ink.left, 40);
}

class DrawTextTest : public ::testing::Test {
protected:
    Canvas c{200, 100};
    WithFont wf{c.dc, Font(-13, u"Arial")};
    TEXTMETRIC tm{};
    void SetUp() override {
        GetTextMetrics(c.dc, &tm);
        SetBkMode(c.dc, TRANSPARENT);
    }
    int Draw(const char16_t* s, RECT& r, UINT fmt) { return DrawText(c.dc, s, -1, &r, fmt); }
};

TEST_F(DrawTextTest, CalcRectSizesText) {
    RECT r{10, 10, 190, 90};
    EXPECT_EQ(Draw(u"Line one\nLine two, longer", r, DT_CALCRECT), 2 * tm.tmHeight);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 10 + 2 * tm.tmHeight);
    EXPECT_EQ(r.right, 10 + Extent(c.dc, u"Line two, longer").cx);
    EXPECT_EQ(c.Ink().right, 0); // nothing drawn

    RECT s{10, 10, 11, 11};
    EXPECT_EQ(Draw(u"Single line", s, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(s.right, 10 + Extent(c.dc, u"Single line").cx);
    EXPECT_EQ(s.bottom, 10 + tm.tmHeight);

    // Word breaking keeps the width and grows the height.
    int w = Extent(c.dc, u"alpha beta").cx + 2;
    RECT b{0, 0, w, 10};
    EXPECT_EQ(Draw(u"alpha beta alpha beta", b, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
    EXPECT_LE(b.right, w);
    // A word longer than the line stays whole and widens the rectangle.
    RECT n{0, 0, 10, 10};
    Draw(u"Unbreakable", n, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(n.right, Extent(c.dc, u"Unbreakable").cx);
    EXPECT_EQ(n.bottom, tm.tmHeight);
}

TEST_F(DrawTextTest, VerticalPlacementNeedsSingleLine) {
    RECT r{0, 0, 200, 100};
    // DT_BOTTOM without DT_SINGLELINE is ignored: the text stays at the top.
    EXPECT_EQ(Draw(u"Volts", r, DT_RIGHT | DT_BOTTOM), tm.tmHeight);
    RECT ink = c.Ink();
    EXPECT_LT(ink.bottom, tm.tmHeight + 1);
    EXPECT_GT(ink.right, 190);

    c.Clear(kWhite);
    EXPECT_EQ(Draw(u"Volts", r, DT_BOTTOM | DT_SINGLELINE), 100);
    ink = c.Ink();
    EXPECT_GT(ink.top, 100 - tm.tmHeight - 1);

    c.Clear(kWhite);
    int top = (100 - tm.tmHeight) / 2;
    EXPECT_EQ(Draw(u"Volts", r, DT_VCENTER | DT_SINGLELINE | DT_CENTER), top + tm.tmHeight);
    ink = c.Ink();
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + tm.tmHeight);
    int w = Extent(c.dc, u"Volts").cx;
    EXPECT_GE(ink.left, (200 - w) / 2 - 1);
    EXPECT_LE(ink.right, (200 + w) / 2 + 1);
}

TEST_F(DrawTextTest, EllipsesShortenAndModifyTheString) {
    struct Case {
        UINT flag;
        const char16_t* text;
        const char16_t* keeps; // what the shortened text still contains
    } cases[] = {
        {DT_END_ELLIPSIS, u"A very long caption that does not fit", u"A very"},
        {DT_PATH_ELLIPSIS, u"C:\\Measurements\\Archive\\2024\\result.qtf", u"\\result.qtf"},
    };
    for (const Case& k : cases) {
        int width = Extent(c.dc, u"A very long capt").cx;
        RECT r{0, 0, width, 20};
        WCHAR buf[80];
        std::u16string src = k.text;
        std::copy(src.begin(), src.end(), buf);
        buf[src.size()] = 0;
        DrawText(c.dc, buf, (int)src.size(), &r, k.flag | DT_SINGLELINE | DT_MODIFYSTRING);
        std::u16string shown = buf;
        EXPECT_NE(shown, src);
        EXPECT_NE(shown.find(u"..."), std::u16string::npos) << (int)k.flag;
        EXPECT_NE(shown.find(k.keeps), std::u16string::npos) << (int)k.flag;
        EXPECT_LE(Extent(c.dc, buf).cx, width);
    }
    // Text that fits is left alone.
    WCHAR fits[] = u"Short";
    RECT r{0, 0, 200, 20};
    DrawText(c.dc, fits, -1, &r, DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE);
    EXPECT_EQ(std::u16string(fits), u"Short");
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    RECT r{0, 0, 200, 40};
    RECT m = r;
    Draw(u"&File", m, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(m.right, Extent(c.dc, u"File").cx);
    m = r;
    Draw(u"&File", m, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(m.right, Extent(c.dc, u"&File").cx);
    m = r;
    Draw(u"A&&B", m, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(m.right, Extent(c.dc, u"A&B").cx);

    // The underline runs below the baseline, under 'F' only.
    Draw(u"&File", r, DT_SINGLELINE);
    int fw = Extent(c.dc, u"F").cx;
    int below = 0;
    for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y)
        below += c.CountNot(RECT{0, y, fw, y + 1}, kWhite);
    EXPECT_GE(below, fw - 1);
    c.Clear(kWhite);
    Draw(u"File", r, DT_SINGLELINE);
    int plain = 0;
    for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y)
        plain += c.CountNot(RECT{0, y, fw, y + 1}, kWhite);
    EXPECT_EQ(plain, 0);
    // Hidden prefixes take the '&' out without underlining.
    c.Clear(kWhite);
    Draw(u"&File", r, DT_SINGLELINE | DT_HIDEPREFIX);
    int hidden = 0;
    for (int y = tm.tmAscent + 1; y < tm.tmHeight; ++y)
        hidden += c.CountNot(RECT{0, y, fw, y + 1}, kWhite);
    EXPECT_EQ(hidden, 0);
}

TEST_F(DrawTextTest, TabsClippingAndAlignment) {
    RECT r{0, 0, 200, 20};
    RECT m = r;
    Draw(u"a\tb", m, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(m.right, 8 * tm.tmAveCharWidth + Extent(c.dc, u"b").cx);

    // Clipped to the rectangle unless DT_NOCLIP.
    RECT small{0, 0, 20, 20};
    Draw(u"WWWWWWWW", small, DT_SINGLELINE);
    EXPECT_LE(c.Ink().right, 20);
    c.Clear(kWhite);
    Draw(u"WWWWWWWW", small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(c.Ink().right, 20);

    c.Clear(kWhite);
    RECT right{0, 0, 150, 20};
    Draw(u"Right", right, DT_SINGLELINE | DT_RIGHT);
    EXPECT_LE(c.Ink().right, 150);
    EXPECT_GT(c.Ink().right, 145);
}

TEST(Text, EachCharacterTakesItsOwnAdvanceWhereverItIsMeasured) {
    // Latin-1, characters beyond it, a surrogate pair (its second unit takes
    // no room), a lone surrogate and a tab (no room either): the extents of
    // a string add up the advances of its characters measured one by one,
    // for a font measuring them the first time and again, and extra
    // character spacing goes to each glyph only.
    Canvas c(10, 10);
    WithFont wf(c.dc, Font(-16, u"Arial"));
    const std::u16string s = {u'A',           u'a',           u' ', char16_t(0xE9), char16_t(0xFF),
                              char16_t(0x100), char16_t(0x20AC), char16_t(0xD83D), char16_t(0xDE00),
                              char16_t(0xD800), u'x',           u'\t', u'W'};
    const int n = (int)s.size();
    const size_t pairAt = 7, tabAt = 11;
    auto measure = [&](std::vector<int>& dx, int maxExtent, int* fit) {
        dx.assign(s.size(), -1);
        SIZE sz{};
        EXPECT_TRUE(GetTextExtentExPoint(c.dc, s.data(), n, maxExtent, fit, dx.data(), &sz));
        EXPECT_EQ(sz.cx, dx.back());
        return sz;
    };
    std::vector<int> first, again;
    measure(first, -1, nullptr); // nothing looked up yet
    std::vector<int> own(s.size(), 0);
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == pairAt + 1) continue;
        own[i] = Extent(c.dc, s.substr(i, i == pairAt ? 2 : 1).c_str()).cx;
    }
    EXPECT_EQ(own[tabAt], 0);
    for (size_t i : {size_t(0), size_t(3), size_t(4), size_t(5), size_t(6), pairAt, size_t(9)})
        EXPECT_GT(own[i], 0) << i;
    measure(again, -1, nullptr);
    int sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += own[i];
        EXPECT_EQ(first[i], sum) << i;
        EXPECT_EQ(again[i], sum) << i;
    }
    // As many characters fit as end within the extent asked for.
    int fit = -1;
    measure(again, first[4], &fit);
    EXPECT_EQ(fit, 5);

    SetTextCharacterExtra(c.dc, 3);
    std::vector<int> spaced;
    measure(spaced, -1, nullptr);
    sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += own[i] + (i == pairAt + 1 || i == tabAt ? 0 : 3);
        EXPECT_EQ(spaced[i], sum) << i;
    }
    SetTextCharacterExtra(c.dc, 0);
}

TEST(Text, BadArgumentsFail) {
    Canvas c(10, 10);
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawText(c.dc, u"x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawText((HDC)(uintptr_t)0x1234, u"x", 1, &r, 0), 0);
    EXPECT_FALSE(TextOut(c.dc, 0, 0, nullptr, 3));
    SIZE sz;
    EXPECT_FALSE(GetTextExtentPoint32(c.dc, u"x", -2, &sz));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

} // namespace
