// CMemDC: drawing lands in the target only when the CMemDC goes, and only
// inside its rectangle.
#include "GridCtrl.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MemDC, DrawsOffScreenAndCopiesOnDestruction) {
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(40, 30, 1, 32, nullptr));
    CBitmap* old = target.SelectObject(&bmp);
    target.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    target.SetBkColor(RGB(0, 0, 255));

    CRect area(10, 5, 30, 25);
    {
        auto mem = std::make_unique<CMemDC>(&target, &area);
        // Filled with the target's background colour, in the target's coordinates.
        EXPECT_EQ(mem->GetPixel(15, 10), RGB(0, 0, 255));
        mem->FillSolidRect(12, 7, 4, 4, RGB(255, 0, 0));
        EXPECT_EQ(target.GetPixel(13, 8), RGB(255, 255, 255)); // nothing shown yet
        mem.reset();
    }
    EXPECT_EQ(target.GetPixel(13, 8), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(20, 20), RGB(0, 0, 255)); // the background of the area
    EXPECT_EQ(target.GetPixel(5, 5), RGB(255, 255, 255)); // outside it, untouched
    target.SelectObject(old);
}
