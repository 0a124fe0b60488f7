// The splash library's dialog template and its two pictures, drawn by code.
#include "resource.h"

#include <windows.h>

namespace {

// The template's one control; CSplashDlg binds it to m_text by this id.
const qx::DialogItem kSplashItems[] = {
    qx::LText(u"Static", IDC_SPLASH_TEXT, 7, 81, 238, 8, 0, WS_EX_TRANSPARENT),
};
// cx and cy are dialog units, measured from the font named here, so another typeface or point size
// also changes the window's size in pixels.
const qx::DialogTemplate kSplash{
    .exStyle = WS_EX_STATICEDGE,
    .style = DS_SETFONT | DS_SETFOREGROUND | DS_CENTER | WS_POPUP | WS_VISIBLE | WS_BORDER,
    .cx = 450,
    .cy = 95,
    .pointSize = 6,
    .typeface = u"Small Fonts",
    .items = kSplashItems,
};
QX_DIALOG(IDD_SPLASH, kSplash);

// A picture: a band of colour, a lighter stripe and the product name.
void PaintPicture(HDC dc, int width, int height, COLORREF back, COLORREF stripe, LPCWSTR title) {
    RECT all{0, 0, width, height};
    HBRUSH b = ::CreateSolidBrush(back);
    ::FillRect(dc, &all, b);
    ::DeleteObject(b);
    // The stripe is 12 pixels high about the middle: a height of 114 gives 51 to 63.
    RECT band{0, height / 2 - 6, width, height / 2 + 6};
    HBRUSH s = ::CreateSolidBrush(stripe);
    ::FillRect(dc, &band, s);
    ::DeleteObject(s);
    // The negative height asks for characters of 36 pixels, not for a cell of that height.
    HFONT font = ::CreateFontW(-36, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                               VARIABLE_PITCH | FF_SWISS, u"Arial");
    // The old font is kept so that it can go back into the DC before the new one is deleted.
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::TextOutW(dc, 16, 8, title, lstrlenW(title));
    ::SelectObject(dc, old);
    ::DeleteObject(font);
}

void PaintStart(HDC dc, int width, int height) {
    PaintPicture(dc, width, height, RGB(0x10, 0x30, 0x70), RGB(0x40, 0x80, 0xC0), u"Quorix");
}

void PaintProduct(HDC dc, int width, int height) {
    PaintPicture(dc, width, height, RGB(0x70, 0x10, 0x20), RGB(0xC0, 0x60, 0x40), u"Quorix(Plovex)");
}

// The widths differ, 510 and 567, but CSplashDlg::OnPaint stretches either picture to the client
// area.
const qx::ImageResource kStart{.width = 510, .height = 114, .paint = PaintStart};
const qx::ImageResource kProduct{.width = 567, .height = 114, .paint = PaintProduct};
QX_BITMAP(IDB_START, kStart);
QX_BITMAP(IDB_PRODUCT, kProduct);

} // namespace
