#include "cfgconvert.h"
#include "lebytes.h"

#include "cfgselectionmap.h"
#include "hxcfgconfigwrap.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace hcfgconv {

namespace {

// Profile containers carry a sub-block id at offset 5; two containers of the
// same id, instance and length are different blocks when their sub ids differ.
constexpr DWORD kSubIdOffset = 5;

// A block's pairing key: length, id, instance and (containers) sub id.
uint64_t BlockKey(const BYTE* record, WORD length) {
    const WORD id = LeWord(record + 2);
    const BYTE instance = length > 4 ? record[4] : 0;
    uint64_t key = uint64_t(length) << 48 | uint64_t(id) << 32 | uint64_t(instance) << 24;
    if (CHxcfgSelection::IsProfileContainer(id) && length >= kSubIdOffset + 2)
        key |= 1u << 16 | LeWord(record + kSubIdOffset);
    return key;
}

struct Block {
    DWORD offset; // from the start of the body image
    WORD length;
};

// The records of an image's list, or false when the image has no body, no
// list, or a list whose stored count runs past the records that fit.
bool ListBlocks(const CStructFile& file, std::vector<Block>& blocks) {
    const BYTE* list = file.GetRecordList();
    if (!list) return false;
    const int stored = LeWord(list);
    blocks.clear();
    blocks.reserve(size_t(stored));
    const BYTE* image = file.GetBody();
    const BYTE* record = nullptr;
    for (int i = 0; i < stored; ++i) {
        record = file.NextRecord(record);
        if (!record) return false;
        blocks.push_back({DWORD(record - image), LeWord(record)});
    }
    return true;
}

bool DecodeTesterInfo(const BYTE* deviceInfo, HXCFG_DEVICE_INFO& info) {
    return HxcfgDecodeDeviceInfo(deviceInfo, HXCFG_DEVICE_INFO_MAX, info) && info.HasLayout();
}

int CompareFirmware(const HXCFG_DEVICE_INFO& a, const HXCFG_DEVICE_INFO& b) {
    const auto version = [](const HXCFG_DEVICE_INFO& i) {
        return uint64_t(i.wFwMajor) << 32 | uint64_t(i.wFwMinor) << 16 | i.wFwBuild;
    };
    const uint64_t va = version(a), vb = version(b);
    return va < vb ? -1 : va > vb ? 1 : 0;
}

} // namespace

int IsConvertNeeded(const BYTE* image, const BYTE* deviceInfo) {
    if (!image || !deviceInfo) return HCFG_CONV_NULL_ARGUMENT;
    const CHxcfgConfigWrap config(image);
    HXCFG_DEVICE_INFO ofImage, ofTester;
    if (!config.DecodeDeviceInfo(ofImage) || !ofImage.HasLayout() || !DecodeTesterInfo(deviceInfo, ofTester))
        return HCFG_CONV_NEEDED;
    if (ofImage.wTypeCode != ofTester.wTypeCode) return HCFG_CONV_NEEDED;
    const int order = CompareFirmware(ofTester, ofImage);
    if (order == 0) return HCFG_CONV_NOT_NEEDED;
    return order < 0 ? HCFG_CONV_TO_OLDER_FIRMWARE : HCFG_CONV_NEEDED;
}

int ConvertCfg(const BYTE* source, BYTE* target, BYTE* report) {
    if (!source || !target) return HCFG_CONV_NULL_ARGUMENT;
    const CStructFile from(source), to(target);
    std::vector<Block> sourceBlocks, targetBlocks;
    if (!ListBlocks(from, sourceBlocks) || !ListBlocks(to, targetBlocks)) return 0;

    // Source blocks by key, each key's blocks in file order; a cursor per key
    // pairs the n-th target block of a key with the n-th source block.
    struct Candidates {
        std::vector<DWORD> offsets;
        size_t next = 0;
    };
    std::unordered_map<uint64_t, Candidates> byKey;
    byKey.reserve(sourceBlocks.size());
    for (const Block& b : sourceBlocks)
        byKey[BlockKey(source + b.offset, b.length)].offsets.push_back(b.offset);

    size_t reported = 0;
    for (const Block& b : targetBlocks) {
        BYTE* block = target + b.offset;
        const auto found = byKey.find(BlockKey(block, b.length));
        if (found != byKey.end() && found->second.next < found->second.offsets.size()) {
            const BYTE* counterpart = source + found->second.offsets[found->second.next++];
            memmove(block + 4, counterpart + 4, size_t(b.length) - 4); // the caller may pass one image twice
            continue;
        }
        if (report && reported < size_t(HCFG_CONV_REPORT_ENTRIES)) {
            BYTE* entry = report + reported * HCFG_CONV_REPORT_ENTRY;
            const size_t n = std::min<size_t>(b.length, HCFG_CONV_REPORT_ENTRY);
            memcpy(entry, block, n);
            memset(entry + n, 0, HCFG_CONV_REPORT_ENTRY - n);
            ++reported;
        }
    }
    if (report)
        memset(report + reported * HCFG_CONV_REPORT_ENTRY, 0,
               (size_t(HCFG_CONV_REPORT_ENTRIES) - reported) * HCFG_CONV_REPORT_ENTRY);
    return 1;
}

} // namespace hcfgconv
