// Block transfers, raster operations, monochrome conversion and DIBs.
#include "gdi_fixture.h"

#include <cstring>

using gditest::Canvas;
using namespace gditest::colours;

namespace {


// Checks block transfers and bitmap conversion by drawing pictures a few pixels wide and comparing
// pixels with values worked out beforehand. Results are read through Canvas::At, which looks
// straight at the section's memory, or through GetPixel, which goes through the DC. The DIB tests
// also go the other way, writing or describing raw bytes and checking what the drawing calls make
// of them. Bits drops the top byte of a combined colour, which ~ would otherwise leave set.
COLORREF Bits(COLORREF v) {
    return v & 0xFFFFFF;
}

TEST(Blit, RasterOperationsCombineSourcePatternAndDestination) {
    // Across the red bytes 0xF0, 0xAA and 0x99, the eight bit positions hold all eight
    // combinations of source, destination and pattern bits, so an operation with a wrong truth
    // table gets at least one bit wrong. SRCERASE, for instance, must give 0xF0 & ~0xAA = 0x50 in
    // red.
    const COLORREF S = RGB(0xF0, 0xCC, 0x0F), D = RGB(0xAA, 0x0F, 0x3C), P = RGB(0x99, 0x55, 0xF0);
    struct Case {
        DWORD rop;
        COLORREF expect;
    } cases[] = {
        {SRCCOPY, S},
        {SRCAND, Bits(S & D)},
        {SRCPAINT, Bits(S | D)},
        {SRCINVERT, Bits(S ^ D)},
        {SRCERASE, Bits(S & ~D)},
        {NOTSRCCOPY, Bits(~S)},
        {NOTSRCERASE, Bits(~(S | D))},
        {MERGECOPY, Bits(P & S)},
        {MERGEPAINT, Bits(~S | D)},
        {PATCOPY, P},
        {PATPAINT, Bits(P | ~S | D)},
        {PATINVERT, Bits(P ^ D)},
        {DSTINVERT, Bits(~D)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    Canvas src(4, 4, S);
    for (const Case& k : cases) {
        Canvas dst(4, 4, D);
        HBRUSH b = CreateSolidBrush(P);
        HGDIOBJ old = SelectObject(dst.dc, b);
        ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, k.rop));
        EXPECT_EQ(dst.At(1, 1), k.expect) << std::hex << k.rop;
        EXPECT_EQ(dst.At(2, 2), k.expect) << std::hex << k.rop;
        EXPECT_EQ(dst.At(0, 0), D) << std::hex << k.rop;
        EXPECT_EQ(dst.At(3, 3), D) << std::hex << k.rop;
        SelectObject(dst.dc, old);
        DeleteObject(b);
    }
}

TEST(Blit, ColourToMonochromeUsesTheSourceBackgroundColour) {
    Canvas src(4, 1);
    // The section stores 0xRRGGBB, the reverse of a COLORREF, so 0xFF0000 here is the same colour
    // as kRed, whose value is 0x0000FF.
    src.bits[0] = 0xFF0000; // red
    src.bits[1] = 0x00FF00;
    src.bits[2] = 0x000000;
    src.bits[3] = 0xFFFFFF;
    SetBkColor(src.dc, kRed);
    HDC mdc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    ASSERT_TRUE(BitBlt(mdc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
    // Only the background colour becomes white (1), even white itself is 0.
    EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 2, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 3, 0), kBlack);

    // Monochrome to colour: 0 bits take the text colour, 1 bits the background.
    Canvas dst(4, 1);
    SetTextColor(dst.dc, kBlue);
    SetBkColor(dst.dc, kYellow);
    BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), kYellow);
    EXPECT_EQ(dst.At(1, 0), kBlue);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST(Blit, TransparentMaskIdiomWithAndThenPaint) {
    // Image red on black; mask white where transparent. Destination blue.
    Canvas img(4, 1), dst(4, 1, kBlue);
    img.bits[0] = 0xFF0000, img.bits[1] = 0, img.bits[2] = 0xFF0000, img.bits[3] = 0;
    HDC mdc = CreateCompatibleDC(nullptr);
    const BYTE maskBits[2] = {0x50, 0}; // 0101: pixels 1 and 3 transparent
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    HGDIOBJ old = SelectObject(mdc, mask);
    // With the default black text and white background, mask bits of 1 become white and keep the
    // blue, while 0 bits become black and clear the pixel.
    BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCAND);
    BitBlt(dst.dc, 0, 0, 4, 1, img.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.At(0, 0), kRed);
    EXPECT_EQ(dst.At(1, 0), kBlue);
    EXPECT_EQ(dst.At(2, 0), kRed);
    EXPECT_EQ(dst.At(3, 0), kBlue);
    // MaskBlt does the same in one call: mask 1 keeps the destination here.
    Canvas d2(4, 1, kBlue);
    // The first operation of MAKEROP4 applies where the mask bit is 1, the second where it is 0,
    // so pixel 0 takes the red source and pixel 1 stays blue.
    ASSERT_TRUE(MaskBlt(d2.dc, 0, 0, 4, 1, img.dc, 0, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY)));
    EXPECT_EQ(d2.At(0, 0), kRed);
    EXPECT_EQ(d2.At(1, 0), kBlue);
    SelectObject(mdc, old);
    DeleteObject(mask);
    DeleteDC(mdc);
}

TEST(Blit, StretchMirrorTransparentAndAlpha) {
    Canvas src(2, 1);
    src.bits[0] = 0xFF0000, src.bits[1] = 0x0000FF;
    Canvas dst(8, 2);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dst.Row(1, 0, 8, kRed), "####....");
    EXPECT_EQ(dst.At(7, 0), kBlue);
    // A negative destination width mirrors.
    StretchBlt(dst.dc, 8, 0, -8, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
    // Running left from x = 8, the red source pixel lands on columns 4 to 7.
    EXPECT_EQ(dst.Row(0, 0, 8, kRed), "....####");

    Canvas t(2, 1, kWhite);
    ASSERT_TRUE(TransparentBlt(t.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, kBlue));
    EXPECT_EQ(t.At(0, 0), kRed);
    EXPECT_EQ(t.At(1, 0), kWhite);

    Canvas a(1, 1, kBlack);
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(AlphaBlend(a.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, half));
    // Constant alpha 128 over black gives 255 * 128 / 255 = 128; the source's own alpha byte plays
    // no part without AC_SRC_ALPHA.
    EXPECT_EQ(a.At(0, 0), RGB(128, 0, 0));
    // Per-pixel alpha from a 32-bit source, premultiplied.
    src.bits[0] = 0x80400000; // alpha 128, red 64 (premultiplied)
    Canvas b(1, 1, kWhite);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(b.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, perPixel);
    // A premultiplied source is added as it is, and the white beneath is scaled by 255 - 128: red
    // is 64 + 127 = 191, green and blue 0 + 127.
    EXPECT_EQ(b.At(0, 0), RGB(64 + 127, 127, 127));
}

TEST(Blit, OverlappingBlitWithinOneBitmap) {
    Canvas c(6, 1);
    for (int i = 0; i < 6; ++i)
        c.bits[i] = (uint32_t)i * 10;
    // Source columns 0 to 4 go to 1 to 5 of the same bitmap. A plain left-to-right copy would
    // reread what it had just written and spread pixel 0's value along the row instead of giving
    // 0, 10, 20, 30, 40.
    BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(c.bits[i] & 0xFFFFFF, (uint32_t)(i - 1) * 10) << i;
}

TEST(Dib, BottomUpSectionsAndPaletteFormats) {
    // A bottom-up 24-bit section: row 0 of the picture is the last in memory.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP sec = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    ASSERT_NE(sec, nullptr);
    HGDIOBJ old = SelectObject(dc, sec);
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    // Drawing may be batched, so it is flushed before the memory is read directly.
    GdiFlush();
    const int stride = 12; // 9 bytes padded to 4
    // The bytes of a pixel run blue, green, red, so RGB(1, 2, 3) reads 3, 2, 1, at the start of
    // the second row in memory.
    EXPECT_EQ(bits[stride + 0], 3);
    EXPECT_EQ(bits[stride + 1], 2);
    EXPECT_EQ(bits[stride + 2], 1);
    // Writes to the bits show through drawing calls.
    bits[0] = 0xFF; // blue of (0, 1)
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    DIBSECTION ds;
    ASSERT_EQ(GetObject(sec, sizeof ds, &ds), (int)sizeof ds);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biBitCount, 24);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
    SelectObject(dc, old);
    DeleteObject(sec);

    // 1-bit section with a red/green table: drawing picks the nearer entry.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[2];
    } mono{{sizeof(BITMAPINFOHEADER), 8, -1, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 255, 0}, {0, 255, 0, 0}}};
    sec = CreateDIBSection(dc, (BITMAPINFO*)&mono, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    old = SelectObject(dc, sec);
    RECT r{0, 0, 4, 1};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &r, green);
    // (0, 200, 0) is nearer to green, entry 1, than to red, entry 0. Pixels 0 to 3 set the four
    // high bits, giving 0xF0; the rest keep index 0 and read as red.
    EXPECT_EQ(bits[0], 0xF0);
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteObject(green);
    DeleteObject(sec);
    DeleteDC(dc);
}

TEST(Dib, GetDIBitsAndSetDIBitsRoundTrip) {
    Canvas c(3, 2);
    c.bits[0] = 0x112233, c.bits[4] = 0x445566;
    HDC dc = c.dc;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of 0, the call fills in the header alone, which is then
    // reused to ask for 24-bit rows.
    ASSERT_TRUE(GetDIBits(dc, c.bmp, 0, 0, nullptr, &bi, DIB_RGB_COLORS));
    EXPECT_EQ(bi.bmiHeader.biWidth, 3);
    EXPECT_EQ(bi.bmiHeader.biHeight, 2);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    uint8_t out[2 * 12] = {};
    EXPECT_EQ(GetDIBits(dc, c.bmp, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
    // Bottom-up: the first row in memory is the picture's last.
    EXPECT_EQ(out[3 + 0], 0x66);
    EXPECT_EQ(out[3 + 2], 0x44);
    EXPECT_EQ(out[12 + 0], 0x33);
    EXPECT_EQ(out[12 + 2], 0x11);
    HDC screen = CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen, 3, 2);
    DeleteDC(screen);
    // The bitmap is not selected into a DC yet, which SetDIBits requires.
    EXPECT_EQ(SetDIBits(dc, ddb, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
    HGDIOBJ prev = SelectObject(dc, ddb);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x44, 0x55, 0x66));
    SelectObject(dc, prev);
    DeleteObject(ddb);

    // StretchDIBits draws the same bits, bottom-up rows the right way round.
    Canvas d(3, 2);
    EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 3, 2, 0, 0, 3, 2, out, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(d.At(0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(d.At(1, 1), RGB(0x44, 0x55, 0x66));
    Canvas e(3, 2);
    EXPECT_EQ(SetDIBitsToDevice(e.dc, 0, 0, 3, 2, 0, 0, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(e.At(1, 1), RGB(0x44, 0x55, 0x66));
}

TEST(Dib, BadDescriptionsAreRefused) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 7, BI_RGB, 0, 0, 0, 0, 0};
    // A non-null start value makes it visible that the failed call clears the pointer.
    void* bits = (void*)1;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // 2^20 by 2^20 pixels at 4 bytes come to 2^42 bytes, far beyond what 32-bit size arithmetic
    // can hold.
    bi.bmiHeader.biWidth = 1 << 20;
    bi.bmiHeader.biHeight = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateBitmap(-3, 4, 1, 32, nullptr), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, nullptr, &bi, 0, SRCCOPY), 0);
    DeleteDC(dc);
}

TEST(Bitmaps, DeviceBitsRoundTripAtEachDepth) {
    for (UINT bpp : {1u, 16u, 24u, 32u}) {
        HBITMAP b = CreateBitmap(5, 2, 1, bpp, nullptr);
        // A null buffer asks for the size. Rows are padded to 16 bits: 5 pixels at 24 bits are 15
        // bytes, stored as 16, so two rows take 32.
        LONG size = GetBitmapBits(b, 0, nullptr);
        EXPECT_EQ(size, (LONG)(((5 * bpp + 15) / 16) * 2 * 2)) << bpp;
        std::vector<uint8_t> in((size_t)size), out((size_t)size);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = (uint8_t)(i * 37 + 11);
        // Padding bytes and the unused byte of 32-bit pixels are not kept.
        EXPECT_EQ(SetBitmapBits(b, (DWORD)size, in.data()), size);
        EXPECT_EQ(GetBitmapBits(b, size, out.data()), size);
        int rowBytes = (int)(5 * bpp + 7) / 8, stride = (int)size / 2;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < rowBytes; ++x) {
                uint8_t mask = 0xFF;
                // Five 1-bit pixels fill the top five bits of the byte, hence 0xF8.
                if (bpp == 1 && x == rowBytes - 1) mask = 0xF8;
                if (bpp == 32 && x % 4 == 3) mask = 0;
                EXPECT_EQ(out[(size_t)y * stride + x] & mask, in[(size_t)y * stride + x] & mask)
                    << bpp << " " << x;
            }
        DeleteObject(b);
    }
}

} // namespace
