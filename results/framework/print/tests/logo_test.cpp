// The print logo: "MP_Logo_Print.bmp" drawn at the header's logo place, at
// its natural size when the place holds 95 % of it, else stretched into it.
#include "print_test_support.h"

#include "mpresource.h"

namespace logo_test {
namespace {

using namespace printtest;

// A 32-bit page bitmap of width x height pixels, white.
struct PageBitmap {
    PageBitmap(int w, int h) : width(w) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bmp = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc.CreateCompatibleDC(nullptr);
        old = ::SelectObject(dc.m_hDC, bmp);
        dc.PatBlt(0, 0, w, h, WHITENESS);
    }
    ~PageBitmap() {
        ::SelectObject(dc.m_hDC, old);
        ::DeleteObject(bmp);
    }
    COLORREF At(int x, int y) {
        ::GdiFlush();
        const DWORD p = static_cast<const DWORD*>(bits)[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int width;
    void* bits = nullptr;
    HBITMAP bmp;
    HGDIOBJ old;
    CDC dc;
};

std::string RedBitmapFile(int w, int h) {
    PageBitmap red(w, h);
    CBrush brush(RGB(255, 0, 0));
    red.dc.FillRect(CRect(0, 0, w, h), &brush);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("logo_" + std::to_string(::getpid()) + "_" + std::to_string(w) + ".bmp"))
                                 .string();
    ::SelectObject(red.dc.m_hDC, red.old);
    EXPECT_TRUE(qx::gdi::SaveBitmapToBmp(red.bmp, path.c_str()));
    red.old = ::SelectObject(red.dc.m_hDC, red.bmp);
    return path;
}

TEST(PrintLogo, NaturalSizeOrStretchedIntoThePlace) {
    // A 1000-pixel page on a 1200 + 200-unit wide area: scale 1.0; the logo
    // place (0, 100)-(1000, 400) prints at (200, 280)-(1200, 580).
    struct Case {
        int w, h;
        bool natural;
    } cases[] = {{400, 120, true}, {1200, 400, false}};
    for (const Case& c : cases) {
        TestPage page(1000, 500);
        page.Text(u"top", 1001, CRect(0, 0, 1000, 40));
        CStatic& place = page.Text(u"", IDC_MP_LOGO, CRect(0, 100, 1000, 400), SS_LEFT, false);
        CListOfPrintList lists;
        lists.AddTail(Capture(page.wnd));
        const std::string file = RedBitmapFile(c.w, c.h);
        PageBitmap sheet(1400, 1000);
        CMpPrinter printer;
        printer.m_rectDraw = CRect(0, 0, 1400, 1000);
        printer.BeginJob(&sheet.dc);
        printer.m_rectDraw = CRect(200, 0, 1200, 1000);
        printer.m_hLogoPlace = place.m_hWnd;
        printer.m_strLogoFile = qx::FromUtf8(file).c_str();
        ASSERT_EQ(printer.Paginate(&sheet.dc, lists), 1);
        printer.PrintPage(&sheet.dc, lists, 1);
        printer.EndJob();
        EXPECT_EQ(sheet.At(205, 285), RGB(255, 0, 0)) << c.w;
        EXPECT_EQ(sheet.At(200 + 395, 280 + 115), RGB(255, 0, 0)) << c.w;
        // Past the bitmap's own size only a stretched logo is drawn.
        EXPECT_EQ(sheet.At(200 + 900, 280 + 250), c.natural ? RGB(255, 255, 255) : RGB(255, 0, 0)) << c.w;
        // Another window named as the logo place prints nothing.
        PageBitmap other(1400, 1000);
        printer.BeginJob(&other.dc);
        printer.m_rectDraw = CRect(200, 0, 1200, 1000);
        printer.m_hLogoPlace = page.wnd.m_hWnd;
        printer.Paginate(&other.dc, lists);
        printer.PrintPage(&other.dc, lists, 1);
        printer.EndJob();
        EXPECT_EQ(other.At(205, 285), RGB(255, 255, 255));
        std::filesystem::remove(file);
    }
}

} // namespace
} // namespace logo_test
