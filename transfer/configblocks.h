// The table blocks a tester takes entry by entry: how many entries a block
// holds, how long each is, and under which block ids its entries travel.
#pragma once

#include <windows.h>

#include <span>

enum class TableKind : BYTE {
    FixedCount,    // a fixed number of entries
    InstancePlus1, // instance byte + 1 entries
    InstanceDiv10, // instance byte / 10 entries
    TwoParts,      // first 120 bytes and the rest under two block ids
    LongEntries,   // each entry as a record of its own, sent in pieces
};

struct TableBlockRule {
    WORD wBlockId;
    TableKind kind;
    BYTE bFixedCount;   // FixedCount, and TwoParts with a fixed count (else 0: instance byte)
    WORD wEntryBytes;   // bytes of one entry
    WORD wFirstPartId;  // TwoParts: block id of the first part
    WORD wSecondPartId; // TwoParts: block id of the second part
};

#define TABLE_FIRST_PART 120 // bytes of the first part of a two-part entry

// The rule of a table block, or null.
const TableBlockRule* FindTableBlockRule(WORD blockId);
// Every rule, in table order.
std::span<const TableBlockRule> TableBlockRules();
// Bytes of a block whose rule gives a fixed count (header and entries);
// 0 when its count depends on the record.
DWORD FixedTableBlockBytes(const TableBlockRule& rule);

// Entries a record of the rule holds: the count its rule gives, bounded by
// the entries its payload really carries.
int TableEntryCount(const TableBlockRule& rule, const BYTE* record, DWORD length);

// Whether the tester knows the record's block (containers are judged by the
// sub-block id they hold).
bool IsKnownConfigBlock(const BYTE* record, DWORD length);
