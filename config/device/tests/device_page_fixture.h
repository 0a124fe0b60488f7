// The device folder's page tests: one file holding one block, its page
// shown, and the block's fields from +4 on as the page and the saved file
// hold them.
#pragma once

#include "hcfg_page_fixture.h"

#include <utility>
#include <vector>

struct DevicePageFixture : HcfgPageFixture {
    using Bytes = std::vector<BYTE>;

    void Show(WORD id, const Bytes& fields) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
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
