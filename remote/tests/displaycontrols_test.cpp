// The display controls: the band buffer and colour image converted into
// pictures, painted on a real window (dark on light for the monochrome
// displays), the default picture while not in remote mode, and the
// soft-key zones of the lowest display line.
#include "displaycontrols.h"
#include "remoteinfo.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Feeds hand-made band and image bytes to the display controls and checks the result twice: in the
// packed bits they hold and in pixels read back from a real window. The fixture owns a popup
// parent, and its helpers create one control on it with the layout parameters set beforehand. The
// bands start at zero for every test, so the bits a test sets are the only ones expected to show.
constexpr COLORREF kOn = RGB(64, 64, 64);
constexpr COLORREF kOff = RGB(223, 223, 223);

class DisplayControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    // The controls go before the parent, because destroying the parent also destroys its child
    // windows while the control objects would still refer to them.
    void TearDown() override {
        mono.reset();
        colour.reset();
        DestroyWindow(parent);
    }
    // A second call replaces the first control, so an earlier reference then dangles. The
    // parameters are assigned before Create so that the window starts with its layout known.
    CZodovBmpDisplay& Mono(const DISPLAY_PARAMS& params, int width, int height) {
        mono = std::make_unique<CZodovBmpDisplay>();
        mono->m_params = params;
        EXPECT_TRUE(
            mono->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(parent)));
        return *mono;
    }
    CZodovBmpColorDisplay& Colour() {
        colour = std::make_unique<CZodovBmpColorDisplay>();
        colour->m_params = kColorFamilyDisplay;
        EXPECT_TRUE(
            colour->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), CWnd::FromHandle(parent)));
        return *colour;
    }
    HWND parent = nullptr;
    std::unique_ptr<CZodovBmpDisplay> mono;
    std::unique_ptr<CZodovBmpColorDisplay> colour;
    BYTE bands[REMOTE_BAND_BUFFER_SIZE] = {};
};

// A band byte holds eight pixels of one column, top pixel in the high bit, while the picture holds
// 16 bytes per row, leftmost pixel in the high bit. Band 1, column 9, value 0x01 is row 8 + 7 =
// 15, so it lands in byte 15 * 16 + 1 as 0x80 >> 1 = 0x40.
TEST_F(DisplayControlTest, PlainLayoutTransposesBandsAndPaintsDarkOnLight) {
    CZodovBmpDisplay& display = Mono(kLedFamilyDisplay, 256, 128);
    bands[0] = 0x80;             // band 0, column 0, top row
    bands[128 + 9] = 0x01;       // band 1, column 9, its bottom row: row 15
    bands[7 * 128 + 127] = 0x80; // last band, last column, row 56
    EXPECT_TRUE(display.BuildPicture(bands));
    EXPECT_EQ(0x80, display.m_bits[0]);
    EXPECT_EQ(0x40, display.m_bits[15 * 16 + 1]);
    EXPECT_EQ(0x01, display.m_bits[56 * 16 + 15]);
    // Three bits went in, so a total of three shows that nothing was duplicated or left elsewhere.
    int set = 0;
    for (BYTE b : display.m_bits)
        set += __builtin_popcount(b);
    EXPECT_EQ(3, set);
    // Scale 2: picture pixel (x, y) covers window pixels 2x..2x+1.
    const HWND h = display.GetSafeHwnd();
    EXPECT_EQ(kOn, qx::testkit::PixelAt(h, 0, 0));
    EXPECT_EQ(kOn, qx::testkit::PixelAt(h, 1, 1));
    EXPECT_EQ(kOff, qx::testkit::PixelAt(h, 2, 0));
    EXPECT_EQ(kOn, qx::testkit::PixelAt(h, 2 * 9, 2 * 15));
    EXPECT_EQ(kOn, qx::testkit::PixelAt(h, 2 * 127 + 1, 2 * 56 + 1));
}

// Bands here are 97 columns wide and the picture is shifted by 8 columns and 2 rows, in rows of 14
// bytes. Band 3, column 5, bit 0 becomes y = 3 * 8 + 7 + 2 = 33 and x = 13, which is byte 1 with
// mask 0x80 >> 5 = 0x04.
TEST_F(DisplayControlTest, FramedLayoutLeavesAMarginRoundTheTextDisplay) {
    CZodovBmpDisplay& display = Mono(kTextFamilyDisplay, 388, 140);
    bands[0] = 0x80;          // x 8, y 2
    bands[96] = 0x80;         // x 104, y 2
    bands[3 * 97 + 5] = 0x01; // band 3, row 7: y 33, x 13
    EXPECT_TRUE(display.BuildFramedPicture(bands));
    const int row = 14;
    EXPECT_EQ(0x80, display.m_bits[2 * row + 1]);
    EXPECT_EQ(0x80, display.m_bits[2 * row + 13]);
    EXPECT_EQ(0x04, display.m_bits[33 * row + 1]);
    for (int y = 0; y < 35; ++y)
        EXPECT_EQ(0, display.m_bits[y * row + 13] & 0x7F) << y; // columns 105 to 111 stay clear
    for (int i = 35 * row; i < 2048; ++i)
        ASSERT_EQ(0, display.m_bits[i]);
    // Columns 7 to 105 stretched over 385 window columns, 35 rows over 137.
    const HWND h = display.GetSafeHwnd();
    EXPECT_EQ(kOff, qx::testkit::PixelAt(h, 0, 0));
    // Column 8 is the second of the 99 shown. The divisions round down to 3 and 7, so the added 1
    // moves the probe to (4, 8), inside the stretched pixel.
    EXPECT_EQ(kOn, qx::testkit::PixelAt(h, 385 * 1 / 99 + 1, 137 * 2 / 35 + 1));
}

// Two pixels share a byte. The pair 0x21 0x43 is stored as 0x43 0x21, giving pixels 4, 3, 2, 1:
// blue first and red at x 3. The first image row goes to stored row 239, yet shows at the top of
// the window.
TEST_F(DisplayControlTest, ColourPictureSwapsBytePairsAndTurnsUpright) {
    CZodovBmpColorDisplay& display = Colour();
    BYTE palette[REMOTE_PALETTE_SIZE] = {};
    palette[3] = 255;         // entry 1: red
    palette[3 * 4 + 2] = 255; // entry 4: blue
    auto image = std::make_unique<BYTE[]>(REMOTE_COLOR_IMAGE_SIZE);
    memset(image.get(), 0, REMOTE_COLOR_IMAGE_SIZE);
    image[0] = 0x21;
    image[1] = 0x43;
    EXPECT_TRUE(display.BuildPicture(image.get(), palette));
    EXPECT_EQ(0x43, display.m_bits[239 * 160]);
    EXPECT_EQ(0x21, display.m_bits[239 * 160 + 1]);
    const HWND h = display.GetSafeHwnd();
    EXPECT_EQ(RGB(0, 0, 255), qx::testkit::PixelAt(h, 0, 0));
    EXPECT_EQ(RGB(255, 0, 0), qx::testkit::PixelAt(h, 3, 0));
    EXPECT_EQ(RGB(0, 0, 0), qx::testkit::PixelAt(h, 4, 0));
    EXPECT_EQ(RGB(0, 0, 0), qx::testkit::PixelAt(h, 3, 239));
}

// ResetPicture(TRUE) after a built picture does not bring the default back; ResetPicture(FALSE)
// does, and repeating it changes nothing.
TEST_F(DisplayControlTest, DefaultPictureWhileNotInRemoteMode) {
    CZodovBmpDisplay& display = Mono(kLedFamilyDisplay, 256, 128);
    const HWND h = display.GetSafeHwnd();
    EXPECT_TRUE(display.ShowsDefaultPicture());
    EXPECT_EQ(RGB(202, 198, 191), qx::testkit::PixelAt(h, 10, 10));
    bands[0] = 0xFF;
    display.BuildPicture(bands);
    EXPECT_FALSE(display.ShowsDefaultPicture());
    display.ResetPicture(TRUE);
    EXPECT_FALSE(display.ShowsDefaultPicture());
    display.ResetPicture(FALSE);
    EXPECT_TRUE(display.ShowsDefaultPicture());
    display.ResetPicture(FALSE); // the default picture stays
    EXPECT_EQ(RGB(202, 198, 191), qx::testkit::PixelAt(h, 0, 0));

    CZodovBmpColorDisplay& c = Colour();
    EXPECT_EQ(RGB(192, 192, 192), qx::testkit::PixelAt(c.GetSafeHwnd(), 100, 100));
}

// The probes sit on both sides of each edge: the zones change at x 170 and 342, and the line spans
// y 224 to 255, an eighth of the height.
TEST_F(DisplayControlTest, SoftKeyZones) {
    CZodovBmpDisplay& display = Mono(kLedFamilyDisplay, 512, 256);
    struct Case {
        int x, y, zone;
    } cases[] = {
        {0, 224, 0},   {169, 255, 0},  {170, 240, 1},  {341, 240, 1},  {342, 224, 2},
        {511, 255, 2}, {100, 223, -1}, {100, 256, -1}, {512, 230, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zone, display.HitSoftKey(c.x, c.y)) << c.x << "," << c.y;
    // With empty parameters there are no zones, even for a point that was in zone 0 before.
    display.m_params = {};
    EXPECT_EQ(-1, display.HitSoftKey(0, 250));
}

} // namespace
