// How the filter library reads the decoder's value lists (`tFilterInfo`, a
// data export of the decoder: an array of 11 pointers that the host hands to
// the filter). The lists give the codes behind the pass flags of the filter
// settings record, and the reset takes its defaults from them.
#pragma once

#include "win/types.h"

namespace qx::filter {

// Indexes into the array.
enum FilterInfoIndex : int {
    kInfoSapi = 0,         // CodeText list of SAPIs
    kInfoIFrames = 1,      // CodeText list of I frame codes
    kInfoUFrames = 2,      // CodeText list of U frame codes
    kInfoSFrames = 3,      // CodeText list of S frame codes
    kInfoPd = 4,           // CodeText list of protocol discriminators
    kInfoQ931 = 5,         // ProtTables of Q.931 (with DSS1 and QSIG)
    kInfo1tr6N0 = 6,       // ProtTables of 1TR6 N0
    kInfo1tr6N1 = 7,       // ProtTables of 1TR6 N1
    kInfoCornet = 8,       // ProtTables of CorNet
    kInfoV5Ef = 9,         // CodeText list of V5 protocols by envelope-function address
    kInfoV5Protocols = 10, // the V5 protocol table
    kInfoCount = 11,
};

#pragma pack(push, 1)

// One row of a value list: a code and the string id of its name in the
// decoder's string table. A list ends with the first row whose string id is
// 0xFFFF.
struct CodeText {
    WORD code;
    WORD stringId;
};
static_assert(sizeof(CodeText) == 4);

// One row of a variable-length (or single-octet decoding) element list: the
// identifier, the decoder's element routine and the name's string id; a
// list ends with the first row whose string id is 0xFFFF.
struct IeEntry {
    BYTE key;
    const void* decoder;
    WORD stringId;
};

#pragma pack(pop)

// The decoder's tables of one layer-3 protocol.
struct ProtTables {
    const CodeText* messages;                  // standard message types
    const CodeText* national;                  // national message types
    const IeEntry* const* singleOctetDecoders; // 8 lists, one per codeset (no names)
    const CodeText* const* singleOctetNames;   // 8 lists, one per codeset
    const IeEntry* const* variable;            // 8 lists, one per codeset
};

#pragma pack(push, 1)
// One row of the V5 protocol table (kInfoV5Protocols), in envelope-class
// order; the table ends with the row of address 0, whose tables serve every
// other address.
struct V5ProtEntry {
    WORD efAddress;
    BYTE discriminator;
    const ProtTables* tables;
    BYTE reserved;
};
static_assert(sizeof(V5ProtEntry) == 4 + sizeof(void*));
#pragma pack(pop)

// The tables of row `index` of the V5 protocol table, or null when the table
// ends before it.
inline const ProtTables* V5Tables(const void* const* info, int index) {
    const auto* rows = info ? static_cast<const V5ProtEntry*>(info[kInfoV5Protocols]) : nullptr;
    if (!rows || index < 0) return nullptr;
    for (int i = 0; i < index; ++i)
        if (rows[i].efAddress == 0) return nullptr;
    return rows[index].tables;
}

constexpr WORD kListEnd = 0xFFFF;
// No list of the decoder is longer; a walk stops there even without an end row.
constexpr int kMaxListRows = 1024;

// Calls fn(code) for every row of a CodeText list (nothing for null).
template <class Fn> void ForEachCode(const CodeText* list, Fn fn) {
    if (!list) return;
    for (int i = 0; i < kMaxListRows && list[i].stringId != kListEnd; ++i)
        fn(unsigned(list[i].code));
}

// Calls fn(identifier) for every row of an IeEntry list (nothing for null).
template <class Fn> void ForEachIe(const IeEntry* list, Fn fn) {
    if (!list) return;
    for (int i = 0; i < kMaxListRows && list[i].stringId != kListEnd; ++i)
        fn(unsigned(list[i].key));
}

} // namespace qx::filter
