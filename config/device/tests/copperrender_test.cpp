// The copper pages rendered headless: the entry colours of the wire type
// table, the threshold colour of an auto-test step, and the edited row of a
// long profile still on screen after the page filled itself again.
#include "copperpages.h"
#include "device_page_fixture.h"

#include "testkit/testkit.h"

#include <string>
#include <vector>

namespace copperrender_test {

namespace {

using Bytes = std::vector<BYTE>;
namespace tk = qx::testkit;

struct CopperRenders : DevicePageFixture {
    // Renders the page to a PNG file of the test's folder, then the colour
    // in the right half of a cell of the grid (CLR_INVALID off screen).
    COLORREF CellColour(int row, int col, const std::string& png) {
        EXPECT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), (dir / png).string()));
        EXPECT_GT(std::filesystem::file_size(dir / png), 0u);
        CRect cell, client;
        if (!Grid().GetCellRect(row, col, &cell)) return CLR_INVALID;
        Grid().GetClientRect(&client);
        const CPoint at(cell.left + cell.Width() * 7 / 8, cell.top + cell.Height() / 2);
        if (!client.PtInRect(at)) return CLR_INVALID;
        return tk::PixelAt(Grid().GetSafeHwnd(), at.x, at.y);
    }
};

// An auto-test profile of layout 09 (fields from +4): steps 0 to n - 1
// dedicated, of the kind, thresholds switched on with all records shown.
Bytes Profile09(int steps, BYTE kind) {
    Bytes f(0x569 - 4, 0);
    for (int e = 0; e < 15; ++e) {
        f[size_t(6 + 2 * e - 4)] = BYTE(e);
        f[size_t(7 + 2 * e - 4)] = e < steps ? 1 : 2;
    }
    for (int s = 0; s < 15; ++s) {
        const size_t at = size_t(0x24 + 82 * s - 4);
        f[at] = kind;
        f[at + 3] = 100;
        f[at + 11] = 1;
        for (int k = 0; k < 7; ++k)
            f[at + 12 + 10 * size_t(k) + 4] = f[at + 12 + 10 * size_t(k) + 9] = 6;
    }
    std::fill(f.begin() + (0x53d - 4), f.end(), BYTE(0xff));
    return f;
}

} // namespace

TEST_F(CopperRenders, WireTypeEntriesAlternateTheirColours) {
    Show(0xdd, Bytes(20 * 33, 0));
    EXPECT_EQ(CellColour(1, 1, "entry1.png"), RGB(225, 250, 225));
    EXPECT_EQ(CellColour(6, 1, "entry1name.png"), RGB(225, 250, 225));
    EXPECT_EQ(CellColour(7, 1, "entry2.png"), RGB(225, 225, 250));
    const COLORREF label = CellColour(7, 0, "label.png");
    EXPECT_NE(label, RGB(225, 225, 250));
    EXPECT_NE(label, RGB(225, 250, 225));
}

TEST_F(CopperRenders, ThresholdRowsHaveTheirOwnColour) {
    Show(0x139, Profile09(2, 3)); // R
    EXPECT_EQ(Label(4), u"1. Test:");
    EXPECT_EQ(CellColour(4, 1, "test.png"), RGB(225, 250, 225));
    EXPECT_EQ(Label(9), u"1. Threshold:");
    EXPECT_EQ(CellColour(9, 1, "switch.png"), RGB(245, 200, 200));
    EXPECT_EQ(CellColour(10, 1, "ok.png"), RGB(245, 200, 200));
    EXPECT_EQ(CellColour(1, 1, "name.png"), CellColour(2, 1, "notice.png"));
    EXPECT_NE(CellColour(1, 1, "name.png"), RGB(245, 200, 200));
}

TEST_F(CopperRenders, TheEditedRowStaysOnScreenAfterTheRefill) {
    Show(0x139, Profile09(15, 11)); // R SYM: about 400 rows
    ASSERT_GT(Rows(), 350);
    int wait = 0;
    for (int r = Rows() - 1; r > 0 && !wait; --r)
        if (Label(r) == u"15. Wait for the next test:") wait = r;
    ASSERT_GT(wait, 300);
    Grid().EnsureVisible(wait, 1);
    Type(wait, u"7000");
    EXPECT_EQ(Value(wait), u"5000 ms");
    EXPECT_GT(Grid().GetTopleftNonFixedCell().row, 1);
    EXPECT_EQ(CellColour(wait, 1, "edited.png"), RGB(225, 250, 225)); // position 15: odd
}

} // namespace copperrender_test
