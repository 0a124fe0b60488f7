// What the IPTV and service-selection page tests share: channel-list
// entries as bytes, and edits given as a table of what is typed (or
// picked) and what the cell shows afterwards.
#pragma once

#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace iptv_page_bytes {
// Channel entries of 21 bytes (address 1.1.1.1, port 257) named as given,
// blank-padded: a list block's fields from offset 4, with the count byte
// in front when count is not negative (0xfb).
inline std::vector<BYTE> List21(const std::vector<std::string>& names, int count = -1) {
    std::vector<BYTE> out;
    if (count >= 0) out.push_back(BYTE(count));
    for (const std::string& name : names) {
        out.insert(out.end(), 6, 1);
        const std::vector<BYTE> padded = hcfg_page_bytes::Padded(name, 15, ' ');
        out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
}
} // namespace iptv_page_bytes

// One step on the shown page: typed into the row ("?" in front: the entry
// picked from its list), the text the cell shows after it, and the message
// box the step shows (none: no box).
struct IptvEdit {
    int row;
    std::u16string typed;
    std::u16string shown;
    const char16_t* box = nullptr;
};

struct IptvPageFixture : HcfgPageFixture {
    void Do(const std::vector<IptvEdit>& edits) {
        for (const IptvEdit& e : edits) {
            SCOPED_TRACE(std::to_string(e.row) + " " + std::string(e.typed.begin(), e.typed.end()));
            if (!e.typed.empty() && e.typed[0] == u'?')
                EXPECT_TRUE(Choose(e.row, e.typed.substr(1)));
            else
                TypeSeeingBox(e.row, e.typed, e.box);
            EXPECT_EQ(Value(e.row), e.shown);
        }
    }
};
