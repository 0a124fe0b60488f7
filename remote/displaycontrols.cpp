/*
 * Keeps the bitmap a display control paints and turns converted tester data into it. A derived
 * class's build method fills m_bits, makes a bitmap from them and hands it to ReplacePicture;
 * OnPaint later stretches m_hPicture over the control through PaintPicture. The base class owns
 * both bitmaps, and m_hPicture equal to m_hDefault means that the default is showing, a case each
 * deletion has to test for. Building does not repaint: the new picture appears with the next
 * paint.
 */
#include "displaycontrols.h"

#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kMonoDefaultColor = RGB(202, 198, 191);
constexpr COLORREF kColorDefaultColor = RGB(192, 192, 192);
constexpr SIZE kMonoDefaultSize = {102, 38};
constexpr SIZE kColorDefaultSize = {320, 240};
// Two pixels share a byte: 320 / 2 * 240 = 38400.
constexpr int kColorPixelBytes = kColorWidth / 2 * kColorHeight;

// A plain picture of one colour.
HBITMAP PlainPicture(SIZE size, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, size.cx, size.cy);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!picture || !mem) {
        if (mem) DeleteDC(mem);
        return picture;
    }
    HGDIOBJ old = SelectObject(mem, picture);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    // The bitmap must leave this DC before it is returned, because a bitmap can be selected into
    // one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
    return picture;
}

} // namespace

CZodovDisplayBase::CZodovDisplayBase(HBITMAP defaultPicture, int scale)
    : m_hPicture(defaultPicture), m_hDefault(defaultPicture), m_nScale(scale) {}

CZodovDisplayBase::~CZodovDisplayBase() {
    if (m_hPicture && m_hPicture != m_hDefault) DeleteObject(m_hPicture);
    if (m_hDefault) DeleteObject(m_hDefault);
}

// Takes ownership of the new bitmap. A null one, from a failed creation, leaves the current
// picture in place.
void CZodovDisplayBase::ReplacePicture(HBITMAP picture) {
    if (!picture) return;
    if (m_hPicture && m_hPicture != m_hDefault) DeleteObject(m_hPicture);
    m_hPicture = picture;
}

void CZodovDisplayBase::ResetPicture(BOOL on) {
    if (on) return;
    if (m_hPicture != m_hDefault) {
        if (m_hPicture) DeleteObject(m_hPicture);
        m_hPicture = m_hDefault;
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}

// For a client area of 194 x 64 with 4 lines and 3 zones, the strip is y 48 to 63 and a zone is 64
// wide. The bounds become 0, 64, 130 and 194, so the middle zone takes the 2 pixels left by the
// division. The first test also prevents a division by zero while m_params is still unset.
int CZodovDisplayBase::HitSoftKey(int x, int y) {
    if (m_params.nLines <= 0 || m_params.nSoftKeyZones <= 0 || !GetSafeHwnd()) return -1;
    CRect client;
    GetClientRect(&client);
    const int stripHeight = client.Height() / m_params.nLines;
    const int zoneWidth = client.Width() / m_params.nSoftKeyZones;
    if (y < client.bottom - stripHeight || y >= client.bottom) return -1;
    const int bounds[4] = {client.left, client.left + zoneWidth, client.right - zoneWidth, client.right};
    for (int zone = 0; zone < 3; ++zone)
        if (x >= bounds[zone] && x < bounds[zone + 1]) return zone;
    return -1;
}

void CZodovDisplayBase::PaintPicture(COLORREF on, COLORREF off, bool scaled) {
    // Constructed before the early return, since it validates the window; otherwise WM_PAINT would
    // keep coming.
    CPaintDC dc(this);
    dc.SetBkColor(on);
    dc.SetTextColor(off);
    HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
    if (!mem || !m_hPicture) {
        if (mem) DeleteDC(mem);
        return;
    }
    HGDIOBJ old = SelectObject(mem, m_hPicture);
    BITMAP bm = {};
    GetObjectW(m_hPicture, sizeof(bm), &bm);
    GetWindowRect(&m_rcWindow);
    const int windowWidth = m_rcWindow.right - m_rcWindow.left;
    const int windowHeight = m_rcWindow.bottom - m_rcWindow.top;
    // The unscaled branch skips 7 source columns on the left and 6 on the right (7 + width - 13 =
    // width - 6) and stretches the rest.
    if (scaled)
        StretchBlt(dc.GetSafeHdc(), 0, 0, m_nScale * bm.bmWidth, m_nScale * bm.bmHeight, mem, 0, 0,
                   bm.bmWidth, bm.bmHeight, SRCCOPY);
    else
        StretchBlt(dc.GetSafeHdc(), 0, 0, windowWidth - 3, windowHeight - 3, mem, 7, 0, bm.bmWidth - 13,
                   bm.bmHeight, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

BEGIN_MESSAGE_MAP(CZodovBmpDisplay, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CZodovBmpDisplay::CZodovBmpDisplay()
    : CZodovDisplayBase(PlainPicture(kMonoDefaultSize, kMonoDefaultColor), 2) {}

void CZodovBmpDisplay::ShowRows(SIZE size) {
    // Bitmap rows are word-aligned; the converted rows are packed.
    const int rowBytes = int(size.cx / 8);
    const int stride = int((size.cx + 15) / 16 * 2);
    // At a width of 104 a row has 13 packed bytes but a stride of 14; the padding byte stays 0.
    std::vector<BYTE> rows(size_t(stride) * size_t(size.cy), 0);
    for (int y = 0; y < size.cy; ++y)
        memcpy(rows.data() + size_t(y) * stride, m_bits.data() + size_t(y) * rowBytes, size_t(rowBytes));
    ReplacePicture(CreateBitmap(size.cx, size.cy, 1, 1, rows.data()));
}

BOOL CZodovBmpDisplay::BuildPicture(const BYTE* bands) {
    // m_bits is replaced even when the size does not fit and the old picture stays on show. Saving
    // the display reads m_bits, so it can differ from the painted picture.
    m_bits = PlainRows(bands, m_params);
    const SIZE size = PlainPictureSize(m_params);
    if (MonoPictureFits(size)) ShowRows(size);
    return TRUE;
}

BOOL CZodovBmpDisplay::BuildFramedPicture(const BYTE* bands) {
    m_bits = FramedRows(bands, m_params);
    const SIZE size = FramedPictureSize(m_params);
    if (MonoPictureFits(size)) ShowRows(size);
    return TRUE;
}

void CZodovBmpDisplay::OnPaint() {
    PaintPicture(RGB(64, 64, 64), RGB(223, 223, 223), m_params.bScaledPainting != 0);
}

BEGIN_MESSAGE_MAP(CZodovBmpColorDisplay, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CZodovBmpColorDisplay::CZodovBmpColorDisplay()
    : CZodovDisplayBase(PlainPicture(kColorDefaultSize, kColorDefaultColor), 1) {}

BOOL CZodovBmpColorDisplay::BuildPicture(const BYTE* image, const BYTE* palette) {
    ColorRows(image, m_bits);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = kColorWidth;
    // A positive height makes the bitmap bottom-up: the first row in m_bits is the lowest on the
    // screen. Rows of 160 bytes need no padding, so one memcpy fills it.
    info.header.biHeight = kColorHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = 4;
    info.header.biCompression = BI_RGB;
    info.header.biXPelsPerMeter = 4000;
    info.header.biYPelsPerMeter = 4000;
    info.header.biClrUsed = 16;
    // The palette holds red, green, blue, while RGBQUAD starts with blue. Without a palette the
    // colours stay black.
    for (int i = 0; i < 16 && palette; ++i)
        info.colours[i] = RGBQUAD{palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0};
    void* pixels = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                       &pixels, nullptr, 0);
    if (!picture || !pixels) {
        if (picture) DeleteObject(picture);
        return TRUE;
    }
    memcpy(pixels, m_bits, kColorPixelBytes);
    ReplacePicture(picture);
    return TRUE;
}

void CZodovBmpColorDisplay::OnPaint() {
    PaintPicture(RGB(255, 255, 255), RGB(223, 223, 223), true);
}
