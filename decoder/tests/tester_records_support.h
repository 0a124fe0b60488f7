// Support of the tests of the tester records, V5, X.25 and SHDSL EOC: a
// record placed right before an unmapped page, so that a read past its last
// data byte faults, and the library's exports called on it.
#pragma once

#include "decoder_harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace dectest {

class GuardedRecord {
public:
    explicit GuardedRecord(const Record& r) {
        const std::vector<BYTE> bytes = r.Build();
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        span_ = (bytes.size() + page_ - 1) / page_ * page_;
        if (span_ == 0) span_ = page_;
        void* p = mmap(nullptr, span_ + page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(p, MAP_FAILED);
        base_ = static_cast<BYTE*>(p);
        EXPECT_EQ(mprotect(base_ + span_, page_, PROT_NONE), 0);
        BYTE* at = base_ + span_ - bytes.size();
        std::memcpy(at, bytes.data(), bytes.size());
        rec_ = reinterpret_cast<const _STRACE*>(at);
    }
    ~GuardedRecord() { munmap(base_, span_ + page_); }
    GuardedRecord(const GuardedRecord&) = delete;
    GuardedRecord& operator=(const GuardedRecord&) = delete;

    const _STRACE* get() const { return rec_; }

private:
    size_t page_ = 0;
    size_t span_ = 0;
    BYTE* base_ = nullptr;
    const _STRACE* rec_ = nullptr;
};

inline Output DecodeGuarded(const Record& rec, const DecodeOptions& o = {}) {
    GuardedRecord guarded(rec);
    std::vector<BYTE> out(o.capacity);
    Output result;
    tDecodeSettings settings = {o.protocol, o.swap, &result.segmentFlag};
    tDecodeParam p = {};
    p.rec = guarded.get();
    p.source = o.source;
    p.settings = &settings;
    p.mask = o.mask;
    p.size = o.capacity;
    p.out = out.data();
    result.result = Lib().decode(&p);
    result.size = p.size;
    result.overflow = p.overflow;
    EXPECT_LE(p.size, o.capacity);
    result.entries = ParseEntries(out.data(), p.size);
    return result;
}

inline Row FillRowGuarded(const Record& rec, BYTE protocol = 0) {
    GuardedRecord guarded(rec);
    tDecodeSettings settings = {protocol, 0, nullptr};
    Row row;
    row.result = Lib().FillTraceTable(&row, guarded.get(), nullptr, CollectCell, &settings);
    return row;
}

// Every export on a guarded record; the decode text with every category.
inline Output AllExportsGuarded(const Record& rec, BYTE protocol = 0) {
    DecodeOptions o;
    o.mask = kAll() | DCAT_RAW;
    o.protocol = protocol;
    Output out = DecodeGuarded(rec, o);
    FillRowGuarded(rec, protocol);
    GuardedRecord guarded(rec);
    tDecodeSettings settings = {protocol, 0, nullptr};
    tDecodeParam p = {};
    p.rec = guarded.get();
    p.settings = &settings;
    Lib().Filter(&p, nullptr);
    return out;
}

// Little-endian values written into a record body at a byte offset.
inline void Put16(Bytes& d, size_t at, unsigned v) {
    d[at] = static_cast<BYTE>(v);
    d[at + 1] = static_cast<BYTE>(v >> 8);
}

inline void Put32(Bytes& d, size_t at, unsigned v) {
    Put16(d, at, v & 0xFFFF);
    Put16(d, at + 2, v >> 16);
}

// The record with its data cut to n bytes.
inline Record Cut(const Record& rec, size_t n) {
    Record r = rec;
    r.data.resize(n);
    return r;
}

// The decode text's lines that begin with `label` (leading blanks ignored).
inline std::vector<std::string> LinesWith(const Output& out, const std::string& label) {
    std::vector<std::string> found;
    for (const std::string& line : out.Lines()) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, label.size(), label) == 0)
            found.push_back(line);
    }
    return found;
}

// The text after `label` on its line, with the blanks around it removed.
inline std::string After(const Output& out, const std::string& label) {
    for (const std::string& line : out.Lines()) {
        const size_t at = line.find(label);
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + label.size());
        const size_t b = rest.find_first_not_of(' ');
        const size_t e = rest.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
    }
    return "<no line>";
}

} // namespace dectest
