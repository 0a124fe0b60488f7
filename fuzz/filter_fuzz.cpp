// Arbitrary bytes as a filter file of each size the loader accepts, then a
// fixed set of trace records (and one made of the input) judged against the
// record that was loaded: no crash, no read outside the record or the frame.
#include "../decoder/filter_eval.h"
#include "../decoder/qxdecode.h"
#include "../filter/filter_file.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Answers the loader's questions from the bits of one input byte.
class BitPrompts : public qx::FilterFilePrompts {
public:
    explicit BitPrompts(uint8_t bits) : bits_(bits) {}
    bool AskOkCancel(UINT, const std::u16string&, Icon) override {
        bool ok = bits_ & 1;
        bits_ = uint8_t((bits_ >> 1) | (bits_ << 7));
        return ok;
    }
    std::u16string ChooseOpenPath(LPCWSTR) override { return {}; }
    std::u16string ChooseSavePath(LPCWSTR) override { return {}; }

private:
    uint8_t bits_;
};

// A record of exactly its own length on the heap, so that a read past its
// data is caught.
std::unique_ptr<BYTE[]> MakeRecord(BYTE type, BYTE flag, const std::vector<BYTE>& data) {
    auto buffer = std::make_unique<BYTE[]>(20 + data.size());
    std::memset(buffer.get(), 0, 20);
    auto* r = reinterpret_cast<_STRACE*>(buffer.get());
    r->bType = type;
    r->bFlag = flag;
    r->wLen = WORD(data.size());
    if (!data.empty()) std::memcpy(buffer.get() + 20, data.data(), data.size());
    return buffer;
}

struct FixedRecord {
    BYTE type;
    BYTE flag;
    std::vector<BYTE> data; // line byte, then the frame's octets
};

const std::vector<FixedRecord>& FixedRecords() {
    static const std::vector<FixedRecord> records = {
        {0x50,
         0,
         {1, 0x00, 0x81, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05, 0x04, 0x02, 0x88, 0x90, 0xA1, 0x96, 0x01, 0x00}},
        {0x60, 1, {1, 0x02, 0x81, 0x7F}},
        {0x50,
         0,
         {1, 0x00, 0x81, 0x00, 0x00, 0x41, 0x02, 0x80, 0x00, 0x00, 0x64, 0x9E, 0x7B, 0x00, 0x18, 0x01}},
        {0x52, 0, {1, 0x00, 0x81, 0x03, 0x08, 0x00, 0x05, 0, 0, 7, 0, 1, 6}},
        {0x66, 0, {}},
        {0xF1, 0, {0, 0, 1}},
        {0x60, 0, {1, 0xFC, 0xE1, 0xFC, 0xE1, 0x03, 0x48, 0x00, 0x03, 0x02, 0x91, 0x80, 0x04, 0x01, 0x85}},
        {0x50, 0, {1, 0xFC, 0xE3, 0xFC, 0xE3, 0x03, 0x48, 0xFC, 0xE3, 0x12, 0x20, 0x01, 0x81, 0xE0}},
        {0x50, 0, {1, 0xFC, 0xE9, 0xFC, 0xE9, 0x03, 0x48, 0x00, 0x02, 0x30, 0x30, 0x01, 0x00}},
        {0x50, 0, {1, 0x00, 0xC9, 0x00, 0x81, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05}},
        {0x50, 0, {1, 0x00}},
    };
    return records;
}

// The decoder's export: its own parse, then the evaluation.
DWORD FilterThroughDecoder(const FILTER_SETTINGS& settings, const _STRACE* record, BYTE protocol) {
    tDecodeSettings decoder = {protocol, 0, nullptr};
    tDecodeParam param = {};
    param.rec = record;
    param.settings = &decoder;
    return Filter(&param, &settings);
}

void JudgeAll(const FILTER_SETTINGS& settings, const uint8_t* data, size_t size) {
    for (const FixedRecord& fixed : FixedRecords()) {
        auto record = MakeRecord(fixed.type, fixed.flag, fixed.data);
        for (int protocol = 0; protocol <= 1; ++protocol) {
            const auto* rec = reinterpret_cast<const _STRACE*>(record.get());
            int verdict = qx::EvaluateFilter(&settings, rec, 20 + fixed.data.size(), protocol);
            if (verdict != 0 && verdict != 1) __builtin_trap();
            if (FilterThroughDecoder(settings, rec, BYTE(protocol)) > 1) __builtin_trap();
        }
    }
    // The input itself as a record: its first two bytes are the type and flag.
    if (size >= 2) {
        std::vector<BYTE> body(data + 2, data + std::min<size_t>(size, 2 + 2048));
        auto record = MakeRecord(data[0], data[1], body);
        const auto* rec = reinterpret_cast<const _STRACE*>(record.get());
        for (int protocol = 0; protocol <= 1; ++protocol) {
            qx::EvaluateFilter(&settings, rec, 20 + body.size(), protocol);
            FilterThroughDecoder(settings, rec, BYTE(protocol));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const UINT kSizes[] = {kFilterSettingsSize, kFilterLayout0Size, kFilterLayout1Size};
    static std::vector<BYTE> buffer(kFilterLayout1Size);
    const uint8_t* body = data + 1;
    size_t bodySize = size - 1;
    for (UINT fileSize : kSizes) {
        // The file: the input's bytes repeated up to the size.
        size_t filled = std::min<size_t>(bodySize, fileSize);
        if (filled)
            std::memcpy(buffer.data(), body, filled);
        else
            std::memset(buffer.data(), 0, fileSize);
        while (filled && filled < fileSize) {
            size_t n = std::min<size_t>(filled, fileSize - filled);
            std::memcpy(buffer.data() + filled, buffer.data(), n);
            filled += n;
        }
        auto settings = std::make_unique<FILTER_SETTINGS>();
        std::memset(settings.get(), 0, sizeof *settings);
        settings->protocol = data[0] & 1;
        BitPrompts prompts(data[0]);
        CFilterFile file(&prompts);
        file.TakeOver(settings.get(), buffer.data(), fileSize);
        JudgeAll(*settings, body, bodySize);
    }
    return 0;
}
