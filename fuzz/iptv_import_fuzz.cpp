// Arbitrary text as an IPTV channel list, imported into each of the four
// kinds of channel-list block at a block length taken from the input.
#include "iptvimport.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Byte 0: the block kind; byte 1 with the kind's entries: the block length.
    static const WORD kIds[] = {0xfb, 0xd8, 0xdc, 0x137};
    const WORD id = kIds[data[0] & 3];
    const size_t length = 4 + (size_t)data[1] * 9 + (data[0] >> 2);
    std::vector<BYTE> block(length, 0x20);
    block[0] = (BYTE)length;
    block[1] = (BYTE)(length >> 8);
    block[2] = (BYTE)id;
    block[3] = (BYTE)(id >> 8);
    if (length > 4) block[4] = data[1];
    IPTV_CHANNEL_TABLE table;
    if (!IptvChannelTableOf(block.data(), table)) return 0;
    int imported = 0;
    ImportIptvChannels(table, std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), &imported);
    return 0;
}
