/*
 * Reads records and brings them to host byte order, keeping to the length that each record's
 * header states. The reader and the swapper both check a field against the body before touching
 * it. A mutex-guarded table maps record types to converters. MpRecordToHostOrder looks up the type
 * there, runs the converter on a swapper over the body and then clears bit 15, so a second call
 * leaves the record alone.
 */
#include "mprecord.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

// ---- reader -------------------------------------------------------------------

CMpRecordReader::CMpRecordReader(const BYTE* record, BYTE version) {
    if (!record) return;
    WORD length = MpGetWord(record);
    if (length < 4) return; // not even a record header
    m_pRecord = record;
    m_nLength = length;
    m_nType = MpGetWord(record + 2);
    size_t offset = MpBodyOffset(version);
    // A version-6 record of length 4 or 5 is valid but has no body, so its fields read as not
    // received. At length 6 the body pointer is set and the size is 0.
    if (length >= offset) {
        m_pBody = record + offset;
        m_nBodySize = length - offset;
    }
}

WORD CMpRecordReader::GetLine() const {
    return m_nLength >= 6 ? MpGetWord(m_pRecord + 4) : 0;
}

DWORD CMpRecordReader::GetDword(size_t offset) const {
    return Has(offset, 4) ? MpGetDword(m_pBody + offset) : 0xFFFFFFFFu;
}

ULONGLONG CMpRecordReader::GetQword(size_t offset) const {
    if (!Has(offset, 8)) return ~ULONGLONG(0);
    // The low half comes first, as in the little-endian layout.
    return ULONGLONG(MpGetDword(m_pBody + offset)) | (ULONGLONG(MpGetDword(m_pBody + offset + 4)) << 32);
}

const BYTE* CMpRecordReader::GetBytes(size_t offset, size_t count) const {
    return Has(offset, count) ? m_pBody + offset : nullptr;
}

CString MpAnsiText(const BYTE* text, size_t maxLength) {
    size_t n = 0;
    while (n < maxLength && text[n])
        ++n;
    return CString(reinterpret_cast<const char*>(text), int(n));
}

CString CMpRecordReader::GetText(size_t offset, size_t maxLength) const {
    if (!m_pBody || offset >= m_nBodySize) return CString();
    return MpAnsiText(m_pBody + offset, std::min(maxLength, m_nBodySize - offset));
}

// ---- swaps ----------------------------------------------------------------------

bool CMpByteSwapper::Swap(size_t offset, size_t width) {
    // Subtracting avoids an offset plus width that wraps around. With size 10, offset 8 and width
    // 4, only 2 bytes remain and the swap is refused.
    if (!m_pBody || offset > m_nSize || width > m_nSize - offset) return false;
    // Reversing twice restores the old order, so a converter must run only once per record.
    std::reverse(m_pBody + offset, m_pBody + offset + width);
    return true;
}

bool CMpByteSwapper::Word(size_t offset) {
    return Swap(offset, 2);
}
bool CMpByteSwapper::Dword(size_t offset) {
    return Swap(offset, 4);
}
bool CMpByteSwapper::Qword(size_t offset) {
    return Swap(offset, 8);
}

size_t CMpByteSwapper::Words(size_t offset, size_t count) {
    size_t done = 0;
    // Stops at the first field that doesn't fit: four words asked of a 7-byte body give 3.
    while (done < count && Swap(offset + 2 * done, 2))
        ++done;
    return done;
}

size_t CMpByteSwapper::Dwords(size_t offset, size_t count) {
    size_t done = 0;
    while (done < count && Swap(offset + 4 * done, 4))
        ++done;
    return done;
}

// ---- converter table ----------------------------------------------------------------

namespace {
struct ByteOrderEntry {
    MpByteOrderFn convert = nullptr;
    bool fromByte4 = false; // the converter gets the bytes from record byte 4
};
struct ByteOrderTable {
    std::mutex lock;
    std::unordered_map<WORD, ByteOrderEntry> entries;
};
// Created on first use, so that registrations from static objects of any
// source file find it.
ByteOrderTable& Table() {
    static ByteOrderTable table;
    return table;
}
} // namespace

void MpRegisterByteOrder(WORD type, MpByteOrderFn convert) {
    ByteOrderTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries[WORD(type & MP_TYPE_MASK)] = {convert, false};
}

void MpRegisterByteOrderFromByte4(WORD type, MpByteOrderFn convert) {
    ByteOrderTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries[WORD(type & MP_TYPE_MASK)] = {convert, true};
}

bool MpFindByteOrder(WORD type, MpByteOrderFn* convert, bool* fromByte4) {
    ByteOrderTable& t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(WORD(type & MP_TYPE_MASK));
    if (it == t.entries.end()) return false;
    // The entry is copied out under the lock, so the converter itself runs with the lock released.
    if (convert) *convert = it->second.convert;
    if (fromByte4) *fromByte4 = it->second.fromByte4;
    return true;
}

bool MpRecordToHostOrder(BYTE* record, size_t recordSize, size_t bodyOffset) {
    if (!record || recordSize < 4) return false;
    WORD length = MpGetWord(record);
    WORD type = MpGetWord(record + 2);
    if (!(type & MP_TYPE_BIG_ENDIAN) || length < 4 || length > recordSize) return false;
    MpByteOrderFn convert = nullptr;
    bool fromByte4 = false;
    if (!MpFindByteOrder(type, &convert, &fromByte4)) return false;
    if (fromByte4) bodyOffset = 4;
    // With no converter or an empty body there is nothing to swap, but the flag is still cleared
    // below.
    if (convert && length > bodyOffset) {
        CMpByteSwapper body(record + bodyOffset, length - bodyOffset);
        convert(body);
    }
    // Cleared last, after the body is converted: type word 0x8058 becomes 0x0058.
    MpPutWord(record + 2, WORD(type & MP_TYPE_MASK));
    return true;
}
