// Configurations built by code for the editor's tests: a device information
// of 61, 71 or 76 bytes in the older or newer layout, then blocks appended
// one by one (top-level blocks, profile sub-blocks, any raw bytes).
//
//   HcfgConfigBuilder b;                       // 76 bytes, structure version 1
//   b.Block(0x10, {1, 2, 3});                  // a BERT block
//   b.Block(0x06, {0xAA, 0xBB});               // no table knows 0x06
//   b.SubBlock(0xa5, 0, 0x01, {'P', 'r', 'o'});// access profile 0, sub id 1
//   b.Build(config);  or  b.SaveAs(path);
#pragma once

#include "hxcfgconfigwrap.h"

#include <cstring>
#include <string>
#include <vector>

struct HcfgConfigBuilder {
    // Device information: structure version 0 to 2 uses the older layout,
    // 3 the newer one, above 3 none.
    int nInfoLength = 76;
    WORD wStructVersion = 1;
    DWORD dwSerial = 4711;
    WORD wFwMajor = 3, wFwMinor = 20, wFwBuild = 5;
    WORD wCountry = 49;
    WORD wTypeCode = 39;
    std::string comment;
    std::vector<std::vector<BYTE>> blocks;

    std::vector<BYTE> DeviceInfo() const {
        std::vector<BYTE> b((size_t)nInfoLength, 0);
        const auto put16 = [&](size_t at, WORD v) {
            if (at + 1 < b.size()) b[at] = BYTE(v), b[at + 1] = BYTE(v >> 8);
        };
        const auto put32 = [&](size_t at, DWORD v) {
            for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
                b[at + i] = BYTE(v >> (8 * i));
        };
        put16(0, wStructVersion);
        put32(2, dwSerial);
        put16(12, wFwMajor);
        put16(14, wFwMinor);
        if (wStructVersion == 3) {
            put16(16, wFwBuild);
            put16(18, wCountry);
            put16(29, wTypeCode);
        } else {
            put16(18, wFwBuild);
            put16(20, wCountry);
            if (b.size() > 33) b[33] = BYTE(wTypeCode);
        }
        return b;
    }
    // A top-level block: u16 total length, u16 id, instance, payload.
    HcfgConfigBuilder& Block(WORD id, std::vector<BYTE> payload, BYTE instance = 0) {
        std::vector<BYTE> b{0, 0, BYTE(id), BYTE(id >> 8), instance};
        b.insert(b.end(), payload.begin(), payload.end());
        b[0] = BYTE(b.size());
        b[1] = BYTE(b.size() >> 8);
        blocks.push_back(std::move(b));
        return *this;
    }
    // A profile sub-block: container id, profile index at 4, sub id at 5.
    HcfgConfigBuilder& SubBlock(WORD container, BYTE profile, WORD subId, const std::vector<BYTE>& payload) {
        std::vector<BYTE> p{BYTE(subId), BYTE(subId >> 8)};
        p.insert(p.end(), payload.begin(), payload.end());
        return Block(container, p, profile);
    }
    bool Build(CHxcfgConfigWrap& config) const {
        const std::vector<BYTE> info = DeviceInfo();
        if (!config.SetData(info.data(), (int)info.size())) return false;
        if (!comment.empty() && !config.SetText(comment.c_str())) return false;
        for (const auto& b : blocks)
            if (!config.AddRecords(b.data(), 1)) return false;
        return true;
    }
    bool SaveAs(LPCWSTR path) const {
        CHxcfgConfigWrap config;
        return Build(config) && config.Save(path);
    }
};
