// Configuration grid pages, headless: the largest pages of the page
// families, each beside a plain grid fill of the same rows. For a page:
// the full fill (Transfer FALSE), and one finished edit (the page's end of
// edit: its save, its refill where it refills, and the paint of the
// visible rows). Prints the median of 20 runs of each.
//
//   auto-test profile, layout 09: 15 R SYM steps with every threshold
//     shown (about 400 rows), saved and filled again after every edit;
//   wire type table 0x14f: 30 entries (181 rows), every entry saved.
#include "copperpages.h"
#include "hcfg_page_timing.h"

#include <vector>

namespace {

using hcfg_page_timing::Block;
using hcfg_page_timing::Measure;

std::vector<BYTE> LongestProfile() {
    return Block(0x139, 0x569, [](std::vector<BYTE>& b) {
        for (int e = 0; e < 15; ++e) {
            b[size_t(6 + 2 * e)] = BYTE(e);
            b[size_t(7 + 2 * e)] = 1;
        }
        for (int s = 0; s < 15; ++s) {
            const size_t at = size_t(0x24 + 82 * s);
            b[at] = 11; // R SYM
            b[at + 3] = 100;
            b[at + 11] = 1;
            for (size_t k = 0; k < 7; ++k)
                b[at + 12 + 10 * k + 4] = b[at + 12 + 10 * k + 9] = 6;
        }
        std::fill(b.begin() + 0x53d, b.end(), BYTE(0xff));
    });
}

std::vector<BYTE> LargestWireTable() {
    return Block(0x14f, 4 + 30 * 33, [](std::vector<BYTE>& b) {
        for (size_t e = 0; e < 30; ++e) {
            b[4 + 33 * e] = BYTE(6700 & 0xff);
            b[5 + 33 * e] = BYTE(6700 >> 8);
            b[7 + 33 * e] = 0xd2; // 123.4 Ohm/km
            b[8 + 33 * e] = 0x04;
        }
    });
}

} // namespace

int main() {
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                   nullptr);
    // A threshold OK value of the last step: every edit saves and refills.
    Measure<CKelvaneAutoTest09>(frame, "auto-test profile 09", LongestProfile(), 380, u"123");
    // A velocity of the last entry: clamped, every entry saved, redrawn.
    Measure<CCopperWireType05>(frame, "wire type table 0x14f", LargestWireTable(), 175, u"70");
    frame.DestroyWindow();
    return 0;
}
