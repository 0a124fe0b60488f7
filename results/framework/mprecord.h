// Records of a measurement protocol (tagMpRecord), a bounded reader for their
// bodies, and the table of byte-order converters for records that still hold
// the tester's big-endian byte order.
//
// A record: u16 length (header included), u16 type, in version-6 containers a
// u16 line number; then the body. The header is always little-endian. Bit 15
// of the type says that the body's multi-byte fields are big-endian; such a
// record is brought to host order once, when the container takes it in, by
// the converter registered for its type, and the bit is cleared. A type with
// no registration keeps the bit and its bytes.
//
// Page families register their converters beside their pages:
//
//   static void ConvertCounters(CMpByteSwapper& body) {
//       body.Dword(0);          // fields outside the body are left alone
//       body.Words(8, 12);
//   }
//   MP_BYTE_ORDER(kCounterType, ConvertCounters);
//   MP_BYTE_ORDER(kPlainType, nullptr);   // body needs no swap: only clear bit 15
#pragma once

#include "afx.h"
#include "lebytes.h"

#include <cstddef>

#pragma GCC visibility push(default)

// Record types the container handles itself.
enum : WORD {
    MP_BLOCK_IDENTITY_TYPE = 15,
    MP_FRAGMENT_TYPE = 107,
    MP_NOTES_TYPE = 264,
    MP_CUSTOMER_ADDRESS_TYPE = 265,
    MP_INSTALLER_ADDRESS_TYPE = 266,
    MP_HIDDEN_V5_TYPE = 540, // dropped from version-5 streams
};
// Record types the viewer reads itself: the protocol overview, and the
// interoperability switches, whose tab shows only with the option flag.
enum : WORD {
    MP_INTEROP_TYPE = 151,
    MP_OVERVIEW_TYPE = 256,
};
constexpr WORD MP_TYPE_BIG_ENDIAN = 0x8000;
constexpr WORD MP_TYPE_MASK = 0x7FFF;

#pragma pack(push, 1)
struct tagMpRecord {
    WORD wLength;
    WORD wType;
    WORD wLine; // version 6 only
};
struct tagMpBlockIdentity {
    BYTE bType; // block type of the older layout (15), not checked
    BYTE bTransferId;
    BYTE bSequence;
    BYTE bMore; // 0 last block, 1 more blocks follow
};
#pragma pack(pop)
static_assert(sizeof(tagMpRecord) == 6);
static_assert(sizeof(tagMpBlockIdentity) == 4);

// Where a record's body begins in a container of that version byte.
inline size_t MpBodyOffset(BYTE version) {
    return version == 5 ? 4 : 6;
}

// A record's body and its length in a container of that version byte; a
// record no longer than its header has an empty body. Null for no record.
inline const BYTE* MpRecordBody(const tagMpRecord* record, BYTE version, size_t* length) {
    const size_t offset = MpBodyOffset(version);
    *length = record && record->wLength > offset ? record->wLength - offset : 0;
    return record ? reinterpret_cast<const BYTE*>(record) + offset : nullptr;
}

// 8-bit text of at most maxLength bytes, ending at the first NUL, converted
// from the ANSI code page.
CString MpAnsiText(const BYTE* text, size_t maxLength);

// Little-endian fields of records, read and written through bytes, so that
// unaligned places are fine.
inline WORD MpGetWord(const BYTE* p) {
    return LeWord(p);
}
inline DWORD MpGetDword(const BYTE* p) {
    return LeDword(p);
}
inline void MpPutWord(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

// Read-only view of one record that never reads outside it. A field that the
// record does not hold reads as the "not received" code of its width, which
// the formatters show as "Not received (n/r)".
class CMpRecordReader {
public:
    // record may be null (nothing is held); version is the container's.
    CMpRecordReader(const BYTE* record, BYTE version);

    bool IsValid() const { return m_pRecord != nullptr; }
    WORD GetLength() const { return m_nLength; }
    WORD GetType() const { return WORD(m_nType & MP_TYPE_MASK); }
    bool IsBigEndian() const { return (m_nType & MP_TYPE_BIG_ENDIAN) != 0; }
    WORD GetLine() const;
    const BYTE* GetBody() const { return m_pBody; }
    size_t GetBodySize() const { return m_nBodySize; }

    // True when width bytes at body offset lie inside the body.
    bool Has(size_t offset, size_t width) const {
        return m_pBody && offset <= m_nBodySize && width <= m_nBodySize - offset;
    }
    BYTE GetByte(size_t offset) const { return Has(offset, 1) ? m_pBody[offset] : 0xFF; }
    WORD GetWord(size_t offset) const { return Has(offset, 2) ? MpGetWord(m_pBody + offset) : WORD(0xFFFF); }
    DWORD GetDword(size_t offset) const;
    ULONGLONG GetQword(size_t offset) const;
    // Bytes at offset, or null when count bytes are not all there.
    const BYTE* GetBytes(size_t offset, size_t count) const;
    // 8-bit text from offset up to a NUL, at most maxLength bytes and never
    // past the body, converted from the ANSI code page.
    CString GetText(size_t offset, size_t maxLength) const;

private:
    const BYTE* m_pRecord = nullptr;
    WORD m_nLength = 0;
    WORD m_nType = 0;
    const BYTE* m_pBody = nullptr;
    size_t m_nBodySize = 0;
};

// Bounded in-place byte swaps inside one record body, handed to converters.
// A field that does not lie wholly inside the body is left as it is.
class CMpByteSwapper {
public:
    CMpByteSwapper(BYTE* body, size_t size) : m_pBody(body), m_nSize(body ? size : 0) {}
    BYTE* GetBody() const { return m_pBody; }
    size_t GetSize() const { return m_nSize; }
    bool Word(size_t offset);
    bool Dword(size_t offset);
    bool Qword(size_t offset);
    // count fields of that width from offset; returns how many were swapped.
    size_t Words(size_t offset, size_t count);
    size_t Dwords(size_t offset, size_t count);

private:
    bool Swap(size_t offset, size_t width);
    BYTE* m_pBody;
    size_t m_nSize;
};

typedef void (*MpByteOrderFn)(CMpByteSwapper& body);

// Registers how records of a type (low 15 bits) come to host order; a null
// function means the body needs no swap and only bit 15 is cleared. A later
// registration of the same type replaces the earlier one.
void MpRegisterByteOrder(WORD type, MpByteOrderFn convert);
// The same for the older types whose data starts at record byte 4 in either
// container version (where version 6 keeps the line number): the converter
// gets the bytes from record byte 4 to the record's end.
void MpRegisterByteOrderFromByte4(WORD type, MpByteOrderFn convert);
// Whether a type has a registration, its function and where its bytes start.
bool MpFindByteOrder(WORD type, MpByteOrderFn* convert, bool* fromByte4 = nullptr);

// Brings one record to host order when bit 15 is set and its type is
// registered: the body (from bodyOffset to the record's length) is converted
// and the bit cleared. recordSize is the room the record has; a record whose
// length field claims more is left alone. True when the record was
// converted.
bool MpRecordToHostOrder(BYTE* record, size_t recordSize, size_t bodyOffset);

struct MpByteOrderRegistration {
    MpByteOrderRegistration(WORD type, MpByteOrderFn convert) { MpRegisterByteOrder(type, convert); }
};
#define MP_BO_CONCAT2(a, b) a##b
#define MP_BO_CONCAT(a, b) MP_BO_CONCAT2(a, b)
#define MP_BYTE_ORDER(type, fn)                                                                              \
    static const MpByteOrderRegistration MP_BO_CONCAT(mp_byteOrder_, __COUNTER__) {                          \
        type, fn                                                                                             \
    }
struct MpByteOrderFromByte4Registration {
    MpByteOrderFromByte4Registration(WORD type, MpByteOrderFn convert) {
        MpRegisterByteOrderFromByte4(type, convert);
    }
};
#define MP_BYTE_ORDER_FROM_BYTE4(type, fn)                                                                   \
    static const MpByteOrderFromByte4Registration MP_BO_CONCAT(mp_byteOrder4_, __COUNTER__) {                \
        type, fn                                                                                             \
    }

#pragma GCC visibility pop
