// Object lifetimes, stock objects, GetObject, device capabilities, and the
// window manager's surface DCs.
#include "gdi_fixture.h"

#include <cairo.h>

using gditest::Canvas;
using namespace gditest::colours;

namespace {


// Checks what handles, device contexts and frame drawing report and leave behind, mostly by
// calling one function and asking another for the result. The object tests follow handles from
// creation through selection to deletion, and read descriptions back with GetObject. The
// capability test expects printer figures that follow from paper size and resolution. The surface
// test works on a cairo image that drawing calls and direct memory access share, so cairo has to
// be told when the memory was changed and flushed before it is read.
TEST(Objects, DeletingSelectedObjects) {
    Canvas c(4, 4);
    // A selected pen goes only when the DC lets it go.
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    // Success here means that the deletion is noted: the handle still reports a pen and the line
    // below is drawn with it. Selecting oldPen finishes the job, after which the handle is dead
    // and a second DeleteObject fails.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), (DWORD)OBJ_PEN);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 3, 0);
    EXPECT_EQ(c.At(1, 0), kRed);
    SelectObject(c.dc, oldPen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Must follow the failed GetObjectType directly, since another call could replace the last
    // error.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_FALSE(DeleteObject(pen));

    // A selected bitmap cannot be deleted, nor selected into a second DC.
    EXPECT_FALSE(DeleteObject(c.bmp));
    HDC other = CreateCompatibleDC(c.dc);
    EXPECT_EQ(SelectObject(other, c.bmp), nullptr);
    DeleteDC(other);

    // Stock objects survive DeleteObject.
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), (DWORD)OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(SelectObject(c.dc, (HGDIOBJ)(uintptr_t)0x77), nullptr);
}

TEST(Objects, GetObjectDescribesEachKind) {
    LOGPEN lp;
    HPEN pen = CreatePen(PS_DASH, 1, kBlue);
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), (int)sizeof lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_DASH);
    EXPECT_EQ(lp.lopnColor, kBlue);
    LOGBRUSH lb;
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, (ULONG_PTR)HS_CROSS);
    LOGFONT lf{};
    lf.lfHeight = -17;
    lf.lfWeight = FW_BOLD;
    std::u16string face = u"Arial";
    // lf was zeroed, so the five copied characters are followed by a terminator.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT back;
    EXPECT_EQ(GetObject(font, sizeof back, &back), (int)sizeof back);
    EXPECT_EQ(back.lfHeight, -17);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"Arial");
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof back, &back);
    EXPECT_EQ(back.lfHeight, -11);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"MS Shell Dlg");
    HBITMAP bmp = CreateBitmap(9, 3, 1, 1, nullptr);
    BITMAP bm;
    // bm is no larger than a BITMAP, so the call must go by the kind of bitmap, not by the larger
    // size passed in.
    EXPECT_EQ(GetObject(bmp, sizeof(DIBSECTION), &bm), (int)sizeof(BITMAP)); // not a DIB section
    EXPECT_EQ(bm.bmWidth, 9);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Nine 1-bit pixels need 2 bytes, and rows are padded to 16 bits.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(GetObject(pen, 0, nullptr), (int)sizeof(LOGPEN));
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 2, &lb, 0, nullptr),
              nullptr); // cosmetic must be 1 wide
    EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
    for (HGDIOBJ h : {(HGDIOBJ)pen, (HGDIOBJ)hatch, (HGDIOBJ)font, (HGDIOBJ)bmp})
        DeleteObject(h);
}

TEST(Objects, CurrentObjectsAndDefaults) {
    Canvas c(2, 2);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BITMAP), c.bmp);
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetBkColor(c.dc), kWhite);
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(SetBkMode(c.dc, 7), 0);
    // DC_BRUSH paints in the DC's brush colour.
    SelectObject(c.dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(c.dc, kRed);
    PatBlt(c.dc, 0, 0, 2, 2, PATCOPY);
    EXPECT_EQ(c.At(1, 1), kRed);
    // A new memory DC holds a 1x1 monochrome bitmap.
    HDC m = CreateCompatibleDC(nullptr);
    BITMAP bm;
    GetObject(GetCurrentObject(m, OBJ_BITMAP), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteDC(m);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
}

TEST(DeviceCaps, ScreenAndPrinter) {
    HDC screen = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1920);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 1080);
    // 1920 pixels at 96 per inch are 20 inches, or 508 mm.
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 508);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_STRETCHBLT);
    DeleteDC(screen);
    EXPECT_EQ(CreateDC(u"WINSPOOL", u"NoSuchPrinter", nullptr, nullptr), nullptr);

    std::string path = gditest::TempPath("caps.pdf");
    // The size is in tenths of a millimetre. At 600 dots per inch, 210 mm gives 210 / 25.4 * 600 =
    // 4960.6, rounded to 4961, and 297 mm gives 7016.
    HDC p = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false); // A4
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALWIDTH), 4961);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALHEIGHT), 7016);
    EXPECT_EQ(GetDeviceCaps(p, HORZRES), 4961);
    EXPECT_EQ(GetDeviceCaps(p, HORZSIZE), 210);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALOFFSETX), 0);
    DeleteDC(p);
    // Passing true turns the page on its side, so the width is now the 7016 of the long edge.
    HDC l = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, true);
    EXPECT_EQ(GetDeviceCaps(l, HORZRES), 7016);
    // A memory DC made for a printer keeps its resolution, and twips map to it.
    HDC m = CreateCompatibleDC(l);
    EXPECT_EQ(GetDeviceCaps(m, LOGPIXELSY), 600);
    SetMapMode(m, MM_TWIPS);
    // A twip is 1/1440 inch and y points up in this mode, so one inch across is 600 pixels and
    // -720, half an inch down, is +300.
    POINT pt{1440, -720};
    LPtoDP(m, &pt, 1);
    EXPECT_EQ(pt.x, 600);
    EXPECT_EQ(pt.y, 300);
    DeleteDC(m);
    DeleteDC(l);
    EXPECT_EQ(qx::gdi::CreatePdfPrinterDC(nullptr, 2100, 2970, false), nullptr);
    EXPECT_EQ(qx::gdi::CreatePdfPrinterDC(path.c_str(), 0, 2970, false), nullptr);
}

TEST(SurfaceDC, DrawsAtTheOriginWithinTheClipRectangles) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    uint32_t* px = (uint32_t*)cairo_image_surface_get_data(s);
    // Cairo gives the stride in bytes; dividing by 4 turns it into pixels for indexing px.
    int stride = cairo_image_surface_get_stride(s) / 4;
    for (int i = 0; i < 30 * stride; ++i)
        px[i] = 0xFF00FF00;
    cairo_surface_mark_dirty(s);
    HWND owner = (HWND)(uintptr_t)0x4242;
    RECT clip[2] = {{10, 5, 30, 15}, {10, 20, 20, 25}};
    // The origin and the clip rectangles are in surface coordinates. Moved by the origin (10, 5),
    // their bounding box (10, 5) to (30, 25) becomes (0, 0) to (20, 20) for the DC.
    HDC dc = qx::gdi::CreateSurfaceDC(s, POINT{10, 5}, clip, 2, owner);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), owner);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    // Reaches well past the surface on all sides, so the clip alone decides what turns red.
    RECT all{-100, -100, 100, 100};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &all, red);
    SetPixel(dc, 0, 0, kBlue);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlue);
    qx::gdi::ReleaseSurfaceDC(dc);
    cairo_surface_flush(s);
    auto at = [&](int x, int y) { return px[y * stride + x]; };
    EXPECT_EQ(at(10, 5), 0xFF0000FFu);  // device (0, 0), opaque blue
    EXPECT_EQ(at(29, 14), 0xFFFF0000u); // inside the first clip rectangle
    EXPECT_EQ(at(15, 22), 0xFFFF0000u); // inside the second
    // Column 25 lies below the first rectangle, but the second ends at 20, so clipping to the
    // bounding box would fail here.
    EXPECT_EQ(at(25, 22), 0xFF00FF00u); // between them
    EXPECT_EQ(at(9, 5), 0xFF00FF00u);
    EXPECT_EQ(at(30, 5), 0xFF00FF00u);
    EXPECT_EQ(GetObjectType(dc), 0u); // released

    // Without clip rectangles the whole surface is drawable; text works too.
    dc = qx::gdi::CreateSurfaceDC(s, POINT{0, 0}, nullptr, 0, nullptr);
    // Text is drawn opaque by default, so the cell behind it is filled with the background colour,
    // which is what pixel (0, 0) shows.
    SetBkColor(dc, kRed);
    TextOut(dc, 0, 0, u"Xy", 2);
    qx::gdi::ReleaseSurfaceDC(dc);
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(qx::gdi::CreateSurfaceDC(nullptr, POINT{0, 0}, nullptr, 0, nullptr), nullptr);
    DeleteObject(red);
    cairo_surface_destroy(s);
}

TEST(FrameDrawing, EdgesFocusRectangleAndFrameControls) {
    Canvas c(20, 20);
    RECT r{2, 2, 12, 12};
    // Two one-pixel rings are drawn, the outer at 2 and 11, the inner at 3 and 10. BF_MIDDLE fills
    // what they enclose, and BF_ADJUST moves r past both, from 2..12 to 4..10.
    ASSERT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(11, 11), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(10, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(11, 2), GetSysColor(COLOR_3DDKSHADOW)); // bottom-right colour wins the corner
    EXPECT_EQ(c.At(6, 6), GetSysColor(COLOR_BTNFACE));
    RECT s{2, 2, 12, 12};
    DrawEdge(c.dc, &s, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(3, 3), GetSysColor(COLOR_3DDKSHADOW));

    c.Clear(kWhite);
    RECT f{1, 1, 9, 7};
    DrawFocusRect(c.dc, &f);
    // The frame's top row spans columns 1 to 8 with every second pixel inverted; on white that
    // shows as black.
    EXPECT_EQ(c.Row(1, 0, 10), ".#.#.#.#..");
    DrawFocusRect(c.dc, &f); // XOR: drawing again removes it
    EXPECT_EQ(c.CountNot(RECT{0, 0, 20, 20}, kWhite), 0);

    RECT box{0, 0, 13, 13};
    DrawFrameControl(c.dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(c.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(6, 6), RGB(0, 0, 0)); // the check mark crosses the middle
    EXPECT_EQ(c.At(3, 9), GetSysColor(COLOR_WINDOW));
    EXPECT_FALSE(DrawFrameControl(c.dc, &box, 99, 0));
}

} // namespace
