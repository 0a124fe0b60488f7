// Every IPTV, video-on-demand and service-selection page opened on a
// consistent block and the untouched tree saved: no byte of the file moves.
#include "iptv_page_fixture.h"
#include "iptvpages.h"

#include <string>
#include <vector>

namespace iptvpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;

// n channel entries of size bytes: address 239.0.0.1, (source 0,) port
// 5000, a blank name of width bytes and the tail byte 0.
Bytes Channels(int n, size_t size, size_t width) {
    // The address lies with its last part first: 1, 0, 0, 239 is 239.0.0.1.
    Bytes entry = {1, 0, 0, 239};
    if (size == 35) entry.insert(entry.end(), 4, 0);
    // 0x1388 is 5000, low byte first.
    entry.insert(entry.end(), {0x88, 0x13});
    entry.insert(entry.end(), width, ' ');
    // Adds the tail byte where there is one: 4 + 2 + 15 already fills 21, while 4 + 2 + 24 = 30
    // grows to 31, and to 35 with the source address.
    entry.resize(size, 0);
    Bytes out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}
// Fields from offset 4: zeros up to the name, a blank name, its tail byte 0.
Bytes Named(size_t nameAt, size_t width, const Patches& fields = {}) {
    // The name offset counts from the block's start, so the head is built along and cut at the
    // end. Named(47, 15) stands for a block of 47 + 15 + 1 = 63 bytes.
    Bytes block = Patched(Bytes(nameAt, 0), fields);
    block.insert(block.end(), width, ' ');
    block.push_back(0);
    return Bytes(block.begin() + 4, block.end());
}
// A scan profile: IGMP 2, 10 ms, every slot unused.
Bytes Scan(size_t slots, size_t nameAt, size_t width) {
    Bytes fields = {0, 2, 10};
    // Two bytes for each slot, behind the three bytes at offsets 4 to 6.
    fields.resize(3 + 2 * slots, 0);
    fields.insert(fields.end(), width, ' ');
    fields.push_back(0);
    // The name offset must agree with the slots: 10 slots end at 7 + 20 = 27, 100 at 207 and 250
    // at 507. With these pairs the length is already right and nothing is added or cut.
    fields.resize(nameAt - 4 + width + 1, 0);
    return fields;
}
// Selection pairs: profile 0 in use, the others unused in order.
Bytes Pairs(int n) {
    // The first byte of a pair is the profile's index, the second its used flag.
    Bytes out = {0, 1};
    for (int i = 1; i < n; ++i)
        out.insert(out.end(), {BYTE(i), 0});
    return out;
}

struct AllPages : IptvPageFixture {};

} // namespace

TEST_F(AllPages, UntouchedPagesLeaveTheFileAsItWas) {
    // Each entry gives the block's id, the page class expected for it and the fields from offset
    // 4. Sizes must match the layout, as in 0xfb, where the count 2 is followed by two entries.
    const std::vector<HcfgPageCase> main = {
        {0xfb, "CIPTVChannels", Join({{2}, Channels(2, 21, 15)}), {}},
        {0xbe, "CIpTvScanChannels", Channels(10, 21, 15), {}},
        {0xd8, "CIptvChannels2", Channels(250, 21, 15), {}},
        {0xdc, "CIptvChannels3", Channels(250, 31, 24), {}},
        {0x137, "CIptvChannels4", Channels(250, 35, 24), {}},
        {0xbd, "CIpTvScanProfile", Scan(10, 27, 15), {}},
        {0xfc, "CIpTvScanProfile2", Scan(100, 207, 15), {}},
        {0xd6, "CIpTvScanProfile3", Scan(250, 507, 15), {}},
        {0xdb, "CIpTvScanProfile4", Scan(250, 507, 24), {}},
        {0xfe, "CVodProfile4", Named(156, 15), {}},
        {0xd9, "CVodProfile5", Named(156, 24), {}},
        {0xad, "CAdslIpTvProfile", Named(238, 15, {{234, {1}}}), {}},
        {0xd0, "CAdslIpTvProfile2", Named(162, 15, {{158, {1}}}), {}},
        {0xf5, "CAdslIpTvProfile3", Named(163, 15, {{158, {1}}}), {}},
        {0xfd,
         "CIpTvFullProfile1",
         Named(47, 15, {{5, {0x1F}}, {6, Le16(0x0FFF)}, {10, {2}}, {11, Le16(0xFFFD)}}),
         {}},
        {0xda,
         "CIpTvFullProfile2",
         Named(47, 24, {{5, {0x1F}}, {6, Le16(0x0FFF)}, {10, {3}}, {23, Le32(1234)}}),
         {}},
    };
    // The number returned must match the table, so a page that was left out is noticed as well.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, main), main.size());

    // Sub-blocks of 0xA5, whose fields start at offset 7. The 29 in 0x71 and 0x44 is chosen with
    // care: typing 0.29 there stores 28, so writing back a row nobody edited could show as a
    // changed byte.
    const std::vector<HcfgPageCase> access = {
        {0x5d, "CAdslIptvBasic", {0, 0xD2, 0x04, 40, 0}, {}},
        {0x5a, "CAdslIptvConfig", Layout(19, {{8, {0x1F}}, {9, Le16(29)}}), {}},
        {0x71, "CAdslIpTvBasic3", Layout(17, {{7, {0x1F}}, {9, {2}}, {11, Le32(29)}}), {}},
        {0x70, "CAdslIPTVFull", {0}, {}},
        {0x69, "CAdslIPTVScanSel", {1}, {}},
        {0x67, "CAdslIPTVSel", {2}, {}},
        {0x9c, "CIPTVQoS", {1, 0xB8, 0x2E, 5}, {}},
        {0x3f, "CAdslMDIAnalysis", Layout(17, {{8, Le16(5)}, {14, Le16(5000)}}), {}},
        {0x44, "CAdslMDIAnalysis02", Layout(27, {{8, Le16(5)}, {14, Le16(5000)}, {23, Le32(29)}}), {}},
        {0x38, "CAdslMultipleVc", Layout(22, {{7, {1, 8, 35, 0, 1}}}), {}},
        {0x61, "CServiceData", Pairs(10), {}},
        {0x62, "CServiceVoIP", Pairs(10), {}},
        {0x63, "CServiceIPTV", Pairs(10), {}},
        {0x64, "CServiceVoD", Pairs(10), {}},
        {0x76, "CServiceData02", Pairs(20), {}},
        {0x77, "CServiceVoIP02", Pairs(20), {}},
        {0x78, "CServiceIPTV02", Pairs(20), {}},
        {0x79, "CServiceVoD02", Pairs(20), {}},
        {0x68, "CAdslVoIPSel", {4}, {}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0xA5, access), access.size());
}

} // namespace iptvpages_test
