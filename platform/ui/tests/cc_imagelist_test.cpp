// Image lists: masked strips, alpha, drawing, and bad handles.
#include "cc_test_support.h"

#include "ui/res_tables.h"

namespace {

// The id ties the two halves together: QX_BITMAP registers the strip under it, and LoadBitmapW and
// ImageList_LoadImageW look it up through MAKEINTRESOURCEW.
constexpr int kStripId = 720;

// Two 4 x 2 images: a red one with white (the mask colour) in its top-left
// pixel, and a blue one.
const char* const kStripRows[] = {"WRRRBBBB", "RRRRBBBB"};
// These values hold red above blue, with alpha on top, while a COLORREF has red in its lowest
// byte. 0xFFFF0000 is therefore read back as RGB(255, 0, 0).
const qx::PixelColor kStripColors[] = {{'W', 0xFFFFFFFF}, {'R', 0xFFFF0000}, {'B', 0xFF0000FF}};
// The width must match the length of the row strings: 8 columns, which a list of 4 pixel wide
// images cuts into two.
const qx::ImageResource kStrip{.width = 8, .height = 2, .rows = kStripRows, .palette = kStripColors};
QX_BITMAP(kStripId, kStrip);

HMODULE Self() {
    return GetModuleHandleW(nullptr);
}

// The same strip goes into a list with a mask and one without, so a difference in the corner pixel
// can come from ILC_MASK alone.
TEST(ImageList, MaskColourMakesPixelsTransparentOnlyInMaskedLists) {
    HBITMAP bmp = LoadBitmapW(Self(), MAKEINTRESOURCEW(kStripId));
    ASSERT_NE(bmp, nullptr);
    struct Case {
        UINT flags;
        COLORREF cornerAfterDraw; // background is green
    } cases[] = {{ILC_COLOR32 | ILC_MASK, RGB(0, 255, 0)}, {ILC_COLOR32, RGB(255, 255, 255)}};
    for (auto& c : cases) {
        HIMAGELIST il = ImageList_Create(4, 2, c.flags, 2, 1);
        ASSERT_NE(il, nullptr);
        // The result is the index of the first image added, 0 in an empty list, though the strip
        // yields two images (8 / 4).
        EXPECT_EQ(ImageList_AddMasked(il, bmp, RGB(255, 255, 255)), 0);
        EXPECT_EQ(ImageList_GetImageCount(il), 2);
        cctest::PixelDC pdc(10, 4, RGB(0, 255, 0));
        // Image 0 covers x 1 to 4 and image 1 covers x 5 to 8, which leaves columns 0 and 9 as
        // untouched borders for the checks below.
        EXPECT_TRUE(ImageList_Draw(il, 0, pdc.dc, 1, 1, ILD_TRANSPARENT));
        EXPECT_TRUE(ImageList_Draw(il, 1, pdc.dc, 5, 1, ILD_NORMAL));
        EXPECT_EQ(pdc.At(1, 1), c.cornerAfterDraw) << c.flags;
        EXPECT_EQ(pdc.At(2, 1), RGB(255, 0, 0));
        EXPECT_EQ(pdc.At(5, 1), RGB(0, 0, 255));
        EXPECT_EQ(pdc.At(0, 0), RGB(0, 255, 0)); // nothing drawn outside
        EXPECT_EQ(pdc.At(9, 1), RGB(0, 255, 0));
        ImageList_Destroy(il);
    }
    DeleteObject(bmp);
}

// Loading by resource takes the width of one image (4) from the caller and the height from the
// bitmap.
TEST(ImageList, BackgroundColourFillsMaskedPixelsUnlessTransparent) {
    HIMAGELIST il =
        ImageList_LoadImageW(Self(), MAKEINTRESOURCEW(kStripId), 4, 1, RGB(255, 255, 255), IMAGE_BITMAP, 0);
    ASSERT_NE(il, nullptr);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(il, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 2);
    // The two draws that follow use the same image: ILD_NORMAL fills the masked corner with this
    // black, ILD_TRANSPARENT leaves the green of the DC.
    ImageList_SetBkColor(il, RGB(0, 0, 0));
    cctest::PixelDC pdc(8, 2, RGB(0, 255, 0));
    ImageList_Draw(il, 0, pdc.dc, 0, 0, ILD_NORMAL);
    ImageList_Draw(il, 0, pdc.dc, 4, 0, ILD_TRANSPARENT);
    EXPECT_EQ(pdc.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(pdc.At(4, 0), RGB(0, 255, 0));
    // Selected images are blended with the highlight colour.
    ImageList_Draw(il, 1, pdc.dc, 4, 0, ILD_SELECTED);
    // Image 1 was drawn at x 4, so this is its pixel (1, 1), which would be pure blue without
    // blending.
    EXPECT_NE(pdc.At(5, 1), RGB(0, 0, 255));
    // Removing shifts the rest down.
    EXPECT_TRUE(ImageList_Remove(il, 0));
    EXPECT_EQ(ImageList_GetImageCount(il), 1);
    EXPECT_TRUE(ImageList_Draw(il, 0, pdc.dc, 0, 0, ILD_NORMAL));
    // The former image 1 now answers to index 0, and its blue corner covers the black left there
    // by the first draw.
    EXPECT_EQ(pdc.At(0, 0), RGB(0, 0, 255));
    ImageList_Destroy(il);
}

TEST(ImageList, BadHandlesAndIndexesFail) {
    HIMAGELIST il = ImageList_Create(4, 2, ILC_COLOR32, 1, 1);
    cctest::PixelDC pdc(4, 2, 0);
    EXPECT_FALSE(ImageList_Draw(il, 0, pdc.dc, 0, 0, ILD_NORMAL)); // empty
    EXPECT_EQ(ImageList_Add(il, (HBITMAP)(intptr_t)0x1234, nullptr), -1);
    EXPECT_TRUE(ImageList_Destroy(il));
    EXPECT_FALSE(ImageList_Destroy(il));
    // Clearing the last error first proves that the code read below was set by the count call on
    // the destroyed list.
    SetLastError(0);
    EXPECT_EQ(ImageList_GetImageCount(il), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
    // A strip narrower than one image adds nothing.
    HIMAGELIST wide = ImageList_Create(16, 2, ILC_COLOR32, 1, 1);
    HBITMAP bmp = LoadBitmapW(Self(), MAKEINTRESOURCEW(kStripId));
    // 8 / 16 gives no whole image, so the call fails with -1 and the list stays empty.
    EXPECT_EQ(ImageList_Add(wide, bmp, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(wide), 0);
    DeleteObject(bmp);
    ImageList_Destroy(wide);
}

} // namespace
