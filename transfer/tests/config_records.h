// Small configurations for the transfer tests: records with recognisable
// payloads, and the conversions between packet queues and byte vectors.
#pragma once

#include "configpacket.h"
#include "simconfig.h"

#include "hxcfgconfigwrap.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace xfertest {

using Bytes = std::vector<BYTE>;

// A payload of n bytes, each derived from the seed and its position.
inline Bytes Payload(size_t n, int seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = BYTE(seed * 31 + i * 7 + 1);
    return b;
}
// A table record of `stored` bytes whose first `filled` entries of
// entryBytes carry data and the rest is zero.
inline Bytes TableRecord(WORD id, BYTE instance, size_t stored, size_t entryBytes, int filled) {
    Bytes payload(stored - 5, 0);
    const Bytes data = Payload(entryBytes * size_t(filled), id);
    std::copy(data.begin(), data.end(), payload.begin());
    return testersim::MakeConfigRecord(id, instance, payload);
}
inline Bytes Record(WORD id, BYTE instance, size_t length) {
    return testersim::MakeConfigRecord(id, instance, Payload(length - 5, id + instance));
}

inline void Fill(CStructFile& config, const std::vector<Bytes>& records) {
    for (const Bytes& rec : records)
        config.AddRecords(rec.data(), 1);
}
inline std::vector<Bytes> RecordsOf(const CStructFile& config) {
    std::vector<Bytes> out;
    for (const BYTE* rec = config.NextRecord(nullptr); rec; rec = config.NextRecord(rec))
        out.emplace_back(rec, rec + LeWord(rec));
    return out;
}
// Six blocks of 200 bytes, ids 100 to 105: the configuration the tester
// pause and loss tests move.
inline std::vector<Bytes> SixBlocks() {
    std::vector<Bytes> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(Record(WORD(100 + i), 0, 200));
    return records;
}
// A configuration file of the six blocks and the closing packet's block.
inline bool SaveSixBlocks(const std::u16string& path) {
    CHxcfgConfigWrap file;
    std::vector<Bytes> records = SixBlocks();
    records.push_back(Record(255, 0, 12));
    Fill(file, records);
    return file.Save(path.c_str());
}
inline std::vector<Bytes> Sorted(std::vector<Bytes> records) {
    std::sort(records.begin(), records.end());
    return records;
}
inline std::vector<Bytes> ToBytes(const CConfigPacketQueue& queue) {
    std::vector<Bytes> out;
    for (const ZODOV_CONFIG_TYPE& p : queue) {
        const BYTE* b = reinterpret_cast<const BYTE*>(&p);
        out.emplace_back(b, b + sizeof p);
    }
    return out;
}

// The lines of a list box.
inline std::vector<std::u16string> ListBoxTexts(HWND list) {
    std::vector<std::u16string> texts;
    const int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[256] = {};
        SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        texts.emplace_back(text);
    }
    return texts;
}

// A test name from a case's description: letters and digits kept, the rest '_'.
struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    }
};

} // namespace xfertest
