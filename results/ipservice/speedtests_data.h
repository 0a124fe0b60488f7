// Decoding of the speed test records: the iPerf client (555, 577, 597, 611),
// Truepace Formal (565, 578, 612, 629), Truepace Direct (604, 613, 630) and
// the Ookla speed test (553, 588). Each layout family is one table of
// offsets; the rows are built once for the grids and the CSV lines. Records
// are read as stored; a type word with bit 15 set is none of them.
#pragma once

#include "../iptest/iptestcommon.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

// A table of two directions: its headings over the value columns and rows
// of a label and the values (an empty value keeps its cell).
struct DirectionTable {
    std::vector<CString> headings; // over the value columns (not the labels')
    std::vector<std::vector<CString>> rows;
    bool Empty() const { return rows.empty(); }
};
// The table's CSV: a heading line at indent 2, then one line per row.
BOOL WriteDirectionTableCsv(HANDLE file, const DirectionTable& table);

// The two blocks the iPerf and Truepace Formal records share: the
// authentication settings (three rows) and the server version (two rows).
void AddIperfAuthentication(IpItems& items, IpBytes block);
void AddIperfServerVersion(IpItems& items, IpBytes block);
CString IperfServerVersionText(IpBytes block);

// iPerf client.
bool IsIperfType(WORD wholeType);
void DecodeIperfSettings(IpBytes body, WORD wholeType, IpItems& items);
// The result table: the present directions as columns (block A first, B
// alone in column 1) for the grid; both blocks for the export.
DirectionTable DecodeIperfResults(IpBytes body, WORD wholeType, IpOut out);
// The rows after the table on the screen, in the layout's order.
void DecodeIperfAfterResults(IpBytes body, WORD wholeType, IpItems& items);
BOOL WriteIperfCsv(HANDLE file, IpBytes body, WORD wholeType);

// Truepace Formal.
bool IsTruepaceFormalType(WORD wholeType);
void DecodeTruepaceFormalSettings(IpBytes body, WORD wholeType, IpItems& items);
// Duration, round trip time, path MTU (when there is a result), then on the
// screen the test error, server version, IP version and DNS lookup.
void DecodeTruepaceFormalResult(IpBytes body, WORD wholeType, IpItems& items);
DirectionTable DecodeTruepaceFormalDirections(IpBytes body, WORD wholeType);
BOOL WriteTruepaceFormalCsv(HANDLE file, IpBytes body, WORD wholeType);

// Truepace Direct.
bool IsTruepaceDirectType(WORD wholeType);
void DecodeTruepaceDirect(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result);
BOOL WriteTruepaceDirectCsv(HANDLE file, IpBytes body, WORD wholeType);

// Ookla speed test.
bool IsOoklaType(WORD wholeType);
void DecodeOokla(IpBytes body, WORD wholeType, IpItems& settings, IpItems& result);
BOOL WriteOoklaCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
