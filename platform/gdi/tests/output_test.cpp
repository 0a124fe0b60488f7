// Printing to PDF, images written and read, and icons.
#include "gdi_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using gditest::Canvas;
using gditest::TempPath;

namespace {

// Binary mode keeps each byte as stored, so the size and offset checks on BMP and PDF data hold. A
// path that can't be opened yields an empty string and no error, so a lost file shows up as a
// failed size or page count.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Searches the raw PDF text for page objects. The page tree's "/Type /Pages" begins with the same
// 11 characters, so a 12-character compare drops it. A file with one tree node and two pages has
// three hits and returns 2. The count relies on page dictionaries being stored uncompressed with
// exactly one space between the two names.
int CountPages(const std::string& pdf) {
    int n = 0;
    for (size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
        if (pdf.compare(p, 12, "/Type /Pages") != 0) ++n;
    return n;
}

TEST(Printing, TwoPagesMakeATwoPagePdf) {
    std::string path = TempPath("two.pdf");
    // A file left by an earlier run could otherwise pass the checks below even if this run wrote
    // nothing.
    std::remove(path.c_str());
    HDC dc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    ASSERT_NE(dc, nullptr);
    DOCINFO di{sizeof(DOCINFO), u"Report", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    // A negative height asks for the character height rather than the cell height: 10 * 600 / 72
    // is about 83.
    HFONT font = CreateFont(-83 /* 10 pt at 600 dpi */, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    SelectObject(dc, font);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        // MM_TWIPS has 1440 units to the inch with y growing upward, so (1440, -1440) is one inch
        // right of and one inch below the origin. Setting it inside the loop keeps the test
        // independent of whether the mode outlives a page.
        SetMapMode(dc, MM_TWIPS);
        TextOut(dc, 1440, -1440, page == 1 ? u"Page one" : u"Page two", 8);
        Rectangle(dc, 1440, -2000, 5000, -3000);
        HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(192, 192, 192));
        RECT r{1440, -3200, 5000, -4000};
        FillRect(dc, &r, hatch);
        // The brush goes away before EndDoc, so the recorded page must not need the handle later.
        DeleteObject(hatch);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    // The font is still selected, so a stock font takes its place before it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteDC(dc);
    std::string pdf = ReadAll(path);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(CountPages(pdf), 2);
    std::remove(path.c_str());
}

// Takes one printer DC through several documents in a row: one redirected by DOCINFO, one aborted,
// one aborted over an existing file and one completed. The order matters, because each step checks
// what the previous one left on disk.
TEST(Printing, OutputNameAbortAndErrors) {
    std::string first = TempPath("first.pdf"), second = TempPath("second.pdf");
    std::remove(first.c_str());
    std::remove(second.c_str());
    HDC dc = qx::gdi::CreatePdfPrinterDC(first.c_str(), 2159, 2794, true);
    EXPECT_EQ(EndPage(dc), SP_ERROR); // no document yet
    // Widens char by char, which gives the right name only while the temporary path is plain
    // ASCII.
    std::u16string out(second.begin(), second.end());
    // The output name given here takes precedence over the path the DC was created with, so the
    // pages go to second and first must not appear.
    DOCINFO di{sizeof(DOCINFO), u"Doc", out.c_str(), nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    // A DC holds one document at a time; a second StartDoc is refused and leaves the open document
    // usable, as the single page counted below shows.
    EXPECT_EQ(StartDoc(dc, &di), SP_ERROR);
    StartPage(dc);
    EndPage(dc);
    EndDoc(dc);
    EXPECT_FALSE(std::ifstream(first).good());
    EXPECT_EQ(CountPages(ReadAll(second)), 1);
    std::remove(second.c_str());

    // An abandoned document leaves no file.
    DOCINFO plain{sizeof(DOCINFO), u"Doc", nullptr, nullptr, 0};
    // With no output name the document falls back to the DC's own path, first. This also shows
    // that a DC can start again after EndDoc.
    ASSERT_GT(StartDoc(dc, &plain), 0);
    StartPage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::ifstream(first).good());
    DeleteDC(dc);

    // A file that was there stays as it was until the document ends whole.
    std::ofstream(first) << "old";
    dc = qx::gdi::CreatePdfPrinterDC(first.c_str(), 2100, 2970, false);
    ASSERT_GT(StartDoc(dc, &plain), 0);
    StartPage(dc);
    EndPage(dc);
    EXPECT_EQ(ReadAll(first), "old") << "nothing is written before the document ends";
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(ReadAll(first), "old");
    // An abort must leave the DC ready for a new document.
    ASSERT_GT(StartDoc(dc, &plain), 0);
    StartPage(dc);
    // EndPage is left out on purpose: EndDoc has to close the open page itself, and the count of 1
    // shows that the page is not lost.
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(CountPages(ReadAll(first)), 1);
    std::remove(first.c_str());
    DeleteDC(dc);

    HDC bad = qx::gdi::CreatePdfPrinterDC("/nonexistent-dir/x.pdf", 2100, 2970, false);
    // A path that can't be written must be reported by StartDoc, before a caller spends time
    // drawing pages.
    EXPECT_EQ(StartDoc(bad, &plain), SP_ERROR);
    DeleteDC(bad);
    Canvas c(2, 2);
    // A memory DC is not a printer, so it can't start a document.
    EXPECT_EQ(StartDoc(c.dc, &plain), SP_ERROR);
}

TEST(Images, SaveBitmapToBmpWritesAWindowsBitmap) {
    std::string path = TempPath("shot.bmp");
    Canvas c(5, 3);
    // The canvas bits are 0xRRGGBB values, top row first, indexed as y * width + x. Marking two
    // corners in different colours shows whether the writer flips the rows and reorders the
    // channels.
    c.bits[0] = 0x102030;     // top-left
    c.bits[2 * 5] = 0x405060; // bottom-left
    ASSERT_TRUE(qx::gdi::SaveBitmapToBmp(c.bmp, path.c_str()));
    std::string f = ReadAll(path);
    // 14 + 40 + 48 = 102 bytes. BMP rows are padded to a multiple of 4 bytes, hence 16 for 5
    // pixels of 3 bytes.
    ASSERT_EQ(f.size(), 14u + 40u + 16u * 3u); // rows of 15 bytes padded to 16
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    memcpy(&fh, f.data(), sizeof fh);
    memcpy(&ih, f.data() + 14, sizeof ih);
    EXPECT_EQ(fh.bfType, 0x4D42);
    // The header is packed: its fields are compared by value.
    EXPECT_EQ(DWORD{fh.bfSize}, f.size());
    EXPECT_EQ(DWORD{fh.bfOffBits}, 54u);
    EXPECT_EQ(ih.biSize, 40u);
    EXPECT_EQ(ih.biWidth, 5);
    EXPECT_EQ(ih.biHeight, 3); // bottom-up
    EXPECT_EQ(ih.biBitCount, 24);
    EXPECT_EQ(ih.biCompression, (DWORD)BI_RGB);
    EXPECT_EQ(ih.biSizeImage, 48u);
    // 0x405060 is stored as 60 50 40, so blue is at offset 54 and red at 56.
    EXPECT_EQ((uint8_t)f[54], 0x60); // the first row stored is the bottom one, BGR
    EXPECT_EQ((uint8_t)f[56], 0x40);
    // The top row is the third one stored, at 54 + 2 * 16 = 86, and begins with the blue byte of
    // 0x102030.
    EXPECT_EQ((uint8_t)f[54 + 32], 0x30);

    // Created without initial bits, so the checks look at the headers and sizes and leave the
    // pixels alone.
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, nullptr);
    ASSERT_TRUE(qx::gdi::SaveBitmapToBmp(mono, path.c_str()));
    f = ReadAll(path);
    memcpy(&fh, f.data(), sizeof fh);
    memcpy(&ih, f.data() + 14, sizeof ih);
    EXPECT_EQ(ih.biBitCount, 1);
    // The two-entry colour table adds 2 * 4 bytes to the 54 of the headers.
    EXPECT_EQ(DWORD{fh.bfOffBits}, 62u);
    // A row of 3 bits pads to 4 bytes, so two rows take 8. The total of 70 is less than the 102
    // written before to the same path, so this also shows that the old contents were cut off.
    EXPECT_EQ(f.size(), 62u + 8u);
    DeleteObject(mono);
    EXPECT_FALSE(qx::gdi::SaveBitmapToBmp(c.bmp, "/nonexistent-dir/x.bmp"));
    EXPECT_FALSE(qx::gdi::SaveBitmapToBmp(nullptr, path.c_str()));
    std::remove(path.c_str());
}

TEST(Images, PngRoundTrip) {
    std::string path = TempPath("pic.png");
    Canvas c(4, 2);
    // Index 1 is pixel (1, 0). Its three channels differ, so a swap of red and blue on the way out
    // or back would be seen.
    c.bits[1] = 0xABCDEF;
    ASSERT_TRUE(qx::gdi::SaveBitmapToPng(c.bmp, path.c_str()));
    HBITMAP b = qx::gdi::CreateBitmapFromPng(path.c_str());
    ASSERT_NE(b, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
    std::string bytes = ReadAll(path);
    // The overload taking a pointer and a size decodes the same bytes from memory.
    b = qx::gdi::CreateBitmapFromPng(bytes.data(), bytes.size());
    EXPECT_NE(b, nullptr);
    DeleteObject(b);
    // Data cut off halfway must give no bitmap rather than a partly filled one.
    EXPECT_EQ(qx::gdi::CreateBitmapFromPng(bytes.data(), bytes.size() / 2), nullptr);
    EXPECT_EQ(qx::gdi::CreateBitmapFromPng("/nonexistent.png"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    std::remove(path.c_str());
}

TEST(Icons, ArgbIconsDrawWithTheirTransparency) {
    // Pixels are 0xAARRGGBB, top row first: opaque red, fully transparent, half-transparent blue,
    // opaque green.
    uint32_t px[4] = {0xFFFF0000, 0x00000000, 0x800000FF, 0xFF00FF00};
    HICON ic = qx::gdi::CreateIconFromArgb(2, 2, px);
    ASSERT_NE(ic, nullptr);
    Canvas c(8, 8);
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so it covers (1, 1)
    // to (2, 2) and leaves (3, 3) white.
    ASSERT_TRUE(DrawIconEx(c.dc, 1, 1, ic, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(c.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.At(2, 1), RGB(255, 255, 255));
    // Alpha 0x80 is 128, so white keeps 255 - 128 = 127 in red and green, while blue gets 128 +
    // 127 = 255.
    EXPECT_EQ(c.At(1, 2), RGB(127, 127, 255)); // half blue over white
    EXPECT_EQ(c.At(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(c.At(3, 3), RGB(255, 255, 255));
    // DrawIcon stretches to the system icon size.
    c.Clear(RGB(255, 255, 255));
    DrawIcon(c.dc, 0, 0, ic);
    // Red this far out means that the single top-left source pixel was stretched over more than 7
    // pixels both ways.
    EXPECT_EQ(c.At(7, 7), RGB(255, 0, 0));

    ICONINFO ii;
    // GetIconInfo hands out two new bitmaps that the caller must delete, which happens below once
    // the second icon has been built from them.
    ASSERT_TRUE(GetIconInfo(ic, &ii));
    BITMAP bm;
    GetObject(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    GetObject(ii.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // An icon made back from its parts draws the same.
    HICON again = CreateIconIndirect(&ii);
    c.Clear(RGB(255, 255, 255));
    DrawIconEx(c.dc, 0, 0, again, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
    // White here shows that the transparency survived the trip through the two bitmaps.
    EXPECT_EQ(c.At(1, 0), RGB(255, 255, 255));
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // The copy must own its image, since it is drawn after the original is destroyed. Destroying
    // the original twice also checks that a stale handle is refused.
    HICON copy = CopyIcon(ic);
    EXPECT_TRUE(DestroyIcon(ic));
    EXPECT_FALSE(DestroyIcon(ic));
    EXPECT_TRUE(DrawIconEx(c.dc, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
    DestroyIcon(copy);
    DestroyIcon(again);
    EXPECT_EQ(qx::gdi::CreateIconFromArgb(0, 2, px), nullptr);
}

TEST(Icons, MaskIconsUseAndThenXor) {
    // Colour image red everywhere; mask transparent on the right column.
    HBITMAP color = CreateBitmap(2, 1, 1, 32, nullptr);
    // The top byte is zero in both pixels, so there is no alpha and the mask decides. The second
    // pixel is black because XOR with zero leaves the background as it is.
    const uint32_t red[2] = {0xFF0000, 0x000000};
    SetBitmapBits(color, sizeof red, red);
    // 0x40 is 01 in its top two bits: the left pixel is opaque, the right one transparent. The
    // second byte pads the row to 16 bits.
    const BYTE m[2] = {0x40, 0};
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, m);
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON ic = CreateIconIndirect(&ii);
    ASSERT_NE(ic, nullptr);
    Canvas c(2, 1, RGB(0, 0, 255));
    // Left: (blue AND 0) XOR red = red. Right: (blue AND 1s) XOR black = blue.
    DrawIconEx(c.dc, 0, 0, ic, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(c.At(1, 0), RGB(0, 0, 255));
    DestroyIcon(ic);
    DeleteObject(color);
    DeleteObject(mask);
}

} // namespace
