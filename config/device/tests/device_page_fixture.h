// The device folder's page tests: one file holding one block, its page
// shown, and the block's fields from +4 on as the page and the saved file
// hold them.
#pragma once

#include "hcfg_page_fixture.h"
#include "passwordscramble.h"

#include <string>

#include <utility>
#include <vector>

struct DevicePageFixture : HcfgPageFixture {
    using Bytes = std::vector<BYTE>;

    void Show(WORD id, const Bytes& fields) {
        WriteBlocks({{id, fields}});
        ASSERT_NE(OpenPage(id), nullptr);
    }
    // One file holding the blocks (id, fields from +4) in this order, the
    // tree built anew, the grid page of the first block with the id shown.
    void ShowAll(const std::vector<std::pair<WORD, Bytes>>& blocks, WORD shown) {
        WriteBlocks(blocks);
        ASSERT_NE(OpenPage(shown), nullptr);
    }
    void WriteBlocks(const std::vector<std::pair<WORD, Bytes>>& blocks) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        for (const auto& [id, fields] : blocks)
            b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        WriteFile(b);
        tree.Rescan();
    }
    // As Show, with other blocks (id and payload from +5) ahead of it.
    void ShowWith(WORD id, const Bytes& fields, const std::vector<std::pair<WORD, Bytes>>& others) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        for (const auto& [other, payload] : others)
            b.Block(other, payload);
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
    }
    Bytes Fields() {
        const Bytes block = PageBlock();
        return block.size() < 4 ? Bytes{} : Bytes(block.begin() + 4, block.end());
    }
    Bytes SavedFields(WORD id) {
        const Bytes block = SavedBlock(id);
        return block.size() < 4 ? Bytes{} : Bytes(block.begin() + 4, block.end());
    }
};

// Blocks of the device pages' tests, their fields counted from +4.
namespace device_page_bytes {
using Bytes = std::vector<BYTE>;
// The fields of a block of blockLength bytes, all zero.
inline Bytes Zeroed(size_t blockLength) {
    return Bytes(blockLength - 4, 0);
}
// Writes bytes at a block offset into fields that start at +4.
inline void Put(Bytes& fields, size_t blockOffset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), fields.begin() + long(blockOffset - 4));
}
// The text's bytes, filled up to n when n is given.
inline Bytes Str(const std::string& text, size_t n = 0, BYTE fill = 0) {
    Bytes out(text.begin(), text.end());
    if (n) out.resize(n, fill);
    return out;
}
// The scramble of the zero-padded text over a field of n bytes.
inline Bytes Scrambled(const std::string& text, size_t n = 41) {
    Bytes field = Str(text, n);
    HcfgScramblePassword(field.data(), int(n));
    return field;
}
} // namespace device_page_bytes
