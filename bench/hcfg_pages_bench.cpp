// Configuration grid pages, headless: the largest pages of the page
// families, each beside a plain grid fill of the same rows. For a page:
// the full fill (Transfer FALSE), and one finished edit (the page's end of
// edit: its save, its refill where it refills, and the paint of the
// visible rows). Prints the median of 20 runs of each.
//
//   auto-test profile, layout 09: 15 R SYM steps with every threshold
//     shown (about 400 rows), saved and filled again after every edit;
//   wire type table 0x14f: 30 entries (181 rows), every entry saved;
//   IP table 0xd5: 256 entries (1,025 rows), every entry saved;
//   server profile table 0x108 filling a 64 KB block: 212 profiles
//     (2,121 rows), every profile limited and saved.
#include "bench_args.h"
#include "copperpages.h"
#include "hcfg_page_timing.h"
#include "iptables.h"
#include "serverprofiletables.h"

#include <algorithm>

#include <vector>

namespace {

std::vector<BYTE> LongestProfile() {
    return hcfg_page_timing::Block(0x139, 0x569, [](std::vector<BYTE>& b) {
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
    return hcfg_page_timing::Block(0x14f, 4 + 30 * 33, [](std::vector<BYTE>& b) {
        for (size_t e = 0; e < 30; ++e) {
            b[4 + 33 * e] = BYTE(6700 & 0xff);
            b[5 + 33 * e] = BYTE(6700 >> 8);
            b[7 + 33 * e] = 0xd2; // 123.4 Ohm/km
            b[8 + 33 * e] = 0x04;
        }
    });
}

std::vector<BYTE> LargestIpTable() {
    return hcfg_page_timing::Block(0xd5, 5 + 256 * 71, [](std::vector<BYTE>& b) {
        b[4] = 255;
        for (size_t e = 0; e < 256; ++e) {
            const size_t at = 5 + 71 * e;
            b[at] = BYTE(e % 3);
            b[at + 1] = BYTE(e);
            b[at + 4] = 10;
            std::copy_n("host.example", 12, b.begin() + long(at + 21));
        }
    });
}

std::vector<BYTE> LargestServerProfileTable() {
    constexpr int kProfiles = 212;
    return hcfg_page_timing::Block(0x108, 5 + kProfiles * 308, [](std::vector<BYTE>& b) {
        b[4] = kProfiles;
        for (size_t p = 0; p < kProfiles; ++p) {
            const size_t at = 5 + 308 * p;
            std::copy_n("ftp.example", 11, b.begin() + long(at + 120));
            b[at + 201] = 0x14; // 5120 bytes
            b[at + 282] = 2;
            std::fill_n(b.begin() + long(at + 283), 24, BYTE(' '));
        }
    });
}

} // namespace

const char kUsage[] = "usage: hcfg_pages_bench\n"
                      "The largest configuration grid pages filled and edited, beside plain grid fills\n"
                      "of the same rows, headless (medians of 20).\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                   nullptr);
    // A threshold OK value of the last step: every edit saves and refills.
    hcfg_page_timing::Measure<CKelvaneAutoTest09>(frame, "auto-test profile 09", LongestProfile(), 380,
                                                  u"123");
    // A velocity of the last entry: clamped, every entry saved, redrawn.
    hcfg_page_timing::Measure<CCopperWireType05>(frame, "wire type table 0x14f", LargestWireTable(), 175,
                                                 u"70");
    // The last entry's IPv4 address: every entry saved.
    hcfg_page_timing::Measure<CAdslIPv6Table>(frame, "IP table 0xd5", LargestIpTable(), 1022, u"10.1.2.3");
    // The last profile's passes: every profile limited, saved, repainted.
    hcfg_page_timing::Measure<CServerProfiles6>(frame, "server profile table 0x108",
                                                LargestServerProfileTable(), 2118, u"5");
    frame.DestroyWindow();
    return 0;
}
