// The SHDSL line-pair record (types 88, 111, 130, 168, 288) apart from its
// windows: where its parts lie in the three body layouts, the rows of the
// "Result" page and of the EOC page, the same rows as CSV lines, and the
// byte-order conversion of 88 and 111.
//
// Type 88 keeps its body at record byte 4 in every container version (its
// data begins where newer records keep the line number); the other types
// take the body from the container version. Every field is read inside the
// record: a field the record does not hold leaves its row and line out.
#pragma once

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

enum class ShdslBodyKind { L111, L168, L288 };

// Body offsets of one layout.
struct ShdslPairLayout {
    ShdslBodyKind kind;
    size_t counters, alarms, eocStatus, state, discovery, inventory, unitCount, link;
};

// The layout of a record's type as stored (a type still carrying bit 15
// has none), or null.
const ShdslPairLayout* FindShdslPairLayout(WORD storedType);
// The record's body: record byte 4 for type 88, else by the version.
CMpRecordReader ShdslPairReader(const tagMpRecord* record, BYTE version);

// The grid shows absent cells empty and units in the value cell; the CSV
// writes every cell (absent ones as "---") and the unit in a cell of its
// own.
enum class ShdslOutput { Page, Csv };

// One column of the per-unit table: the unit's name (row 0) and role (row 1).
struct ShdslUnitColumn {
    CString name;
    CString role;
};

// The unit columns after the "Parameter" column: 255 counts as 0 and 9 to
// 254 as 1 segment; the tester, the repeater sides, the far end.
std::vector<ShdslUnitColumn> ShdslUnitColumns(BYTE unitCount, BYTE stuMode);
// The value columns of the per-unit rows: 1 with no segment, else 2 per
// segment.
int ShdslValueColumns(BYTE unitCount);
// The CSV header line of the unit columns.
CString ShdslCsvUnitHeader(BYTE unitCount, BYTE stuMode);

struct ShdslUnitRow {
    CString label;
    std::vector<CString> values; // one per value column
    CString unit;                // the CSV's unit cell
    bool hasUnitCell = false;
};

struct ShdslParamRow {
    CString label;
    CString value;
    CString unit; // the CSV's unit cell, empty for none
};

struct ShdslResult {
    BYTE unitCount = 0; // as stored
    BYTE stuMode = 0;
    std::vector<ShdslUnitRow> units;
    std::vector<ShdslParamRow> params;
};

// The rows of the "Result" page or of its CSV; false when the record is no
// line-pair record of a known layout.
bool DecodeShdslResult(const tagMpRecord* record, BYTE version, ShdslOutput output, ShdslResult* result);
// The rows of the EOC page, the same for its CSV.
bool DecodeShdslEoc(const tagMpRecord* record, BYTE version, std::vector<ShdslParamRow>* rows);

// A per-unit row as one CSV line (indent 1).
CString ShdslCsvUnitLine(const ShdslUnitRow& row);

// The CSV lines of the result page and of the EOC page; type 88 writes
// none. FALSE at the first failed write, nothing written after it.
BOOL WriteShdslResultCsv(HANDLE file, const tagMpRecord* record, BYTE version);
BOOL WriteShdslEocCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// Swap the 16-bit field at byte 3 (respectively 4) of the block at offset.
void SwapWordAt3(CMpByteSwapper& body, size_t block);
void SwapWordAt4(CMpByteSwapper& body, size_t block);
// Types 88 (body from record byte 4) and 111 (body by the version): the CRC of all 18 counter
// entries, the bit rate and the voltage.
void SwapShdslPairRecord(CMpByteSwapper& body);

#pragma GCC visibility pop
