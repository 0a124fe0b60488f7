// The GDI wrappers, checked on the pixels they produce: in a memory DC and
// in a window's WM_PAINT rendered by the window manager; plus the
// geometry classes.
#include "mfccore_test_support.h"

#include "ui/render.h"

#include <cairo.h>

using namespace mfctest;

namespace {


TEST(GdiObj, PensBrushesAndShapesDrawWhereGdiDraws) {
    MemoryCanvas c(40, 40);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    // SelectObject returns what was selected before. Both old objects are kept, because pen and
    // brush are destroyed before the canvas and must be out of its DC by then.
    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_NE(oldPen->GetSafeHandle(), pen.GetSafeHandle());
    // Covers pixels 5 to 14 in both directions, with the pen on the outermost ones.
    c.dc.Rectangle(5, 5, 15, 15);
    EXPECT_EQ(c.dc.GetPixel(5, 5), kRed);     // outline
    EXPECT_EQ(c.dc.GetPixel(10, 10), kBlue);  // fill
    EXPECT_EQ(c.dc.GetPixel(15, 15), kWhite); // right and bottom edges excluded

    CPoint old = c.dc.MoveTo(20, 30);
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(20, 30));
    (void)old;
    c.dc.LineTo(30, 30);
    EXPECT_EQ(c.dc.GetPixel(25, 30), kRed);
    EXPECT_EQ(c.dc.GetPixel(30, 30), kWhite); // the last point is not drawn

    // Selecting back gives the objects that were there.
    EXPECT_EQ(c.dc.SelectObject(oldPen)->GetSafeHandle(), pen.GetSafeHandle());
    EXPECT_EQ(c.dc.SelectObject(oldBrush)->GetSafeHandle(), brush.GetSafeHandle());
}

TEST(GdiObj, FillSolidRectAndDraw3dRect) {
    MemoryCanvas c(30, 30);
    c.dc.SetBkColor(kWhite);
    c.dc.FillSolidRect(CRect(2, 2, 8, 8), kGreen);
    EXPECT_EQ(c.dc.GetPixel(2, 2), kGreen);
    EXPECT_EQ(c.dc.GetPixel(8, 8), kWhite);
    EXPECT_EQ(c.dc.GetBkColor(), kGreen); // the fill goes through the background colour

    c.dc.Draw3dRect(CRect(10, 10, 20, 20), kRed, kBlue);
    // The second colour owns the corners where the edges meet: the red top edge stops at x = 18
    // and the red left edge at y = 18, so (19, 10) and (10, 19) are blue. The centre is not
    // painted.
    struct Px {
        int x, y;
        COLORREF want;
    } pixels[] = {{10, 10, kRed},  {18, 10, kRed},  {10, 18, kRed},  {19, 10, kBlue},
                  {19, 19, kBlue}, {10, 19, kBlue}, {15, 15, kWhite}};
    for (const Px& p : pixels)
        EXPECT_EQ(c.dc.GetPixel(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST(GdiObj, PointFontsFollowTheDeviceResolutionAndMapping) {
    CFont font;
    // The size is in tenths of a point, so 120 is 12 points and 12 * 96 / 72 = 16 pixels. The
    // negative sign means character height, without the internal leading.
    ASSERT_TRUE(font.CreatePointFont(120, u"Arial"));
    LOGFONT lf{};
    ASSERT_GT(font.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -16); // 12 points at 96 pixels per inch
    EXPECT_EQ(CString(lf.lfFaceName), u"Arial");

    // In twips the same font is 240 logical units high.
    MemoryCanvas c(10, 10);
    // The mapping mode has to be set before the font is made, since the height is worked out from
    // the DC at that moment. A point is 20 twips, so 12 points give 240.
    c.dc.SetMapMode(MM_TWIPS);
    CFont twips;
    ASSERT_TRUE(twips.CreatePointFont(120, u"Arial", &c.dc));
    ASSERT_GT(twips.GetLogFont(&lf), 0);
    EXPECT_EQ(lf.lfHeight, -240);
}

TEST(GdiObj, ObjectsOwnTheirHandlesAndTemporariesDoNot) {
    // Declared outside the block so that the handle's fate can be checked after its owner is gone.
    HGDIOBJ handle;
    {
        CBrush brush(kRed);
        handle = brush.GetSafeHandle();
        EXPECT_EQ(GetObjectType(handle), (DWORD)OBJ_BRUSH);
        CBrush* temp = CBrush::FromHandle((HBRUSH)handle);
        EXPECT_NE(temp, &brush);
        EXPECT_EQ(CBrush::FromHandle((HBRUSH)handle), temp); // one temporary per handle
        // Ends the life of the temporary wrappers, so temp must not be used from here on. Only the
        // wrapper goes; the GDI brush stays with its owner.
        CGdiObject::DeleteTempMap();
        EXPECT_EQ(GetObjectType(handle), (DWORD)OBJ_BRUSH); // the temporary left it alone
    }
    EXPECT_EQ(GetObjectType(handle), 0u); // the owner deleted it

    // A plain temporary is of the handle's class, so that the downcast of
    // what SelectStockObject gives is sound.
    CClientDC dc(nullptr);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(oldFont, nullptr);
    EXPECT_TRUE(oldFont->IsKindOf(RUNTIME_CLASS(CFont)));
    // Puts the old font back, and so returns the stock font that was selected in between.
    CGdiObject* gui = dc.SelectObject(oldFont);
    EXPECT_TRUE(gui->IsKindOf(RUNTIME_CLASS(CFont)));
    EXPECT_EQ(gui, CFont::FromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT))) << "one temporary per handle";
    EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(BLACK_PEN))->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_TRUE(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH))->IsKindOf(RUNTIME_CLASS(CBrush)));
    CGdiObject::DeleteTempMap();

    CPen pen;
    // An empty wrapper has nothing to delete and reports that with FALSE.
    EXPECT_FALSE(pen.DeleteObject());
    HPEN raw = CreatePen(PS_SOLID, 1, kRed);
    // Attach hands the pen's ownership to the wrapper, and Detach gives it back. After Detach the
    // destructor no longer deletes it, which is why the raw handle is deleted here.
    ASSERT_TRUE(pen.Attach(raw));
    EXPECT_FALSE(pen.Attach(raw)); // already holds one
    EXPECT_EQ(pen.Detach(), raw);
    EXPECT_TRUE(DeleteObject(raw));

    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 5, 20, 20);
    // CombineRgn writes into a region that must already exist, so an empty one is made first. The
    // overlap, 5 to 10 both ways, is a single rectangle and hence SIMPLEREGION.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    CRect box;
    both.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    EXPECT_TRUE(both.PtInRegion(7, 7));
    // x = 11 lies in b but beyond a's right edge at 10, so it is outside the intersection.
    EXPECT_FALSE(both.PtInRegion(CPoint(11, 7)));
}

// Paints its whole client area in known colours, so that the test can judge the window by single
// pixels.
class CPaintedWnd : public CWnd {
protected:
    afx_msg void OnPaint() {
        // The constructor begins the paint and the destructor ends it, which validates the update
        // region. Without a paint DC here the window would stay invalid and be asked to paint
        // again.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, kWhite);
        CBrush brush(kBlue);
        dc.FillRect(CRect(10, 10, 30, 20), &brush);
        dc.SetTextColor(kRed);
        // Keeps TextOut from filling the cells behind the letters with the background colour.
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 10, CString(u"IIII"));
    }
    // TRUE says the background is dealt with, so the white seen later comes from OnPaint alone.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// The handlers are reached only through these entries: neither function overrides a virtual, so a
// missing entry would leave it uncalled.
BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
    // Pending drawing has to reach the pixel memory before it is read directly.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    // The stride is in bytes and may exceed width * 4, so the row is found with it before four
    // bytes are added per pixel. The mask drops the top byte, leaving 0xRRGGBB.
    int stride = cairo_image_surface_get_stride(s);
    return *(uint32_t*)(data + y * stride + x * 4) & 0xFFFFFF;
}

TEST(GdiObj, PaintDCDrawsTheWindowInWmPaint) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, AFX_WND, u"paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, nullptr, nullptr));
    // Sends WM_PAINT at once instead of waiting for a message loop, which this test does not run.
    w.UpdateWindow();
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(w.m_hWnd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PixelAt(s, 15, 15), 0x0000FFu); // the brush (ARGB)
    EXPECT_EQ(PixelAt(s, 5, 5), 0xFFFFFFu);
    // Only pure red counts, so smoothed edges are left out. The low limit keeps the check
    // independent of the exact font.
    int red = 0;
    for (int x = 40; x < 80; ++x)
        for (int y = 10; y < 30; ++y)
            red += PixelAt(s, x, y) == 0xFF0000u;
    EXPECT_GT(red, 10); // the text was drawn in its colour
    cairo_surface_destroy(s);
    // Painting validated the window.
    CRect update;
    EXPECT_FALSE(w.GetUpdateRect(&update));
    w.DestroyWindow();
}

TEST(Geometry, RectOperationsFollowWindowsRules) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 60));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // Only x fails here: 30 is the right edge, which is outside, while y = 59 is the last row
    // inside.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 59)));

    // Rectangles that do not meet intersect to all zeros, not to a reversed rectangle. The union
    // is the bounding box, so it also covers the gap between the two.
    struct Case {
        CRect result, want;
    } cases[] = {
        {CRect(10, 20, 30, 60) + CPoint(1, 2), CRect(11, 22, 31, 62)},
        {CRect(10, 20, 30, 60) - CSize(10, 20), CRect(0, 0, 20, 40)},
        {CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10)},
        {CRect(0, 0, 10, 10) & CRect(20, 20, 30, 30), CRect(0, 0, 0, 0)},
        {CRect(0, 0, 10, 10) | CRect(20, 20, 30, 30), CRect(0, 0, 30, 30)},
        {CRect(0, 0, 0, 0) | CRect(20, 20, 30, 30), CRect(20, 20, 30, 30)}, // empty ones do not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.want);

    // With right below left and bottom below top this counts as empty, until NormalizeRect swaps
    // the sides.
    CRect n(30, 60, 10, 20);
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(10, 20, 30, 60));
    n.DeflateRect(2, 3);
    EXPECT_EQ(n, CRect(12, 23, 28, 57));
    // The four-value form moves each side on its own: left 12 - 1, top 23 - 1, right 28 + 2,
    // bottom 57 + 2.
    n.InflateRect(1, 1, 2, 2);
    EXPECT_EQ(n, CRect(11, 22, 30, 59));
    n.OffsetRect(-11, -22);
    EXPECT_EQ(n, CRect(0, 0, 19, 37));
    CRect u;
    EXPECT_FALSE(u.IntersectRect(CRect(0, 0, 5, 5), CRect(5, 0, 9, 5))); // touching is not overlapping
    // A failed intersection still writes its target, setting it to zeros, so an older value never
    // survives in it.
    EXPECT_TRUE(u.IsRectNull());

    CPoint p(5, 7);
    // The difference of two points is a size, 9 - 5 and 9 - 7, and adding it to p leads back to
    // the first point.
    CSize d = CPoint(9, 9) - p;
    EXPECT_EQ(d, CSize(4, 2));
    EXPECT_EQ(p + d, CPoint(9, 9));
    EXPECT_EQ(-p, CPoint(-5, -7));
    // The low word has to be widened with its sign, or -3 would come out as 65533.
    CPoint fromLParam(MAKELPARAM(-3, 12)); // signed words of a mouse message
    EXPECT_EQ(fromLParam, CPoint(-3, 12));
}

} // namespace
