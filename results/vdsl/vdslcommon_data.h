// The VDSL common part: the configuration head, the line state with profile
// and voltage, and the line judged against its rated values. One list of
// items per part serves the common pages' grids and the CSV lines.
#pragma once

#include "../isdn/isdncommon.h"
#include "vdslex_data.h"

#include <vector>

#pragma GCC visibility push(default)

// One item of the configuration head: a parameter row, the carrier-set
// entries or the MAC address block (their own writers draw those).
struct VdslConfigItem {
    enum class Kind { Row, CarrierSets, Mac } kind = Kind::Row;
    CString label, value;
    size_t at = 0; // body offset of the carrier sets or the MAC block
};
// The head's items in order; fields outside the record leave their items out.
std::vector<VdslConfigItem> VdslConfigItems(const CMpRecordReader& r, size_t at, VdslHead head);

struct VdslParamRow {
    CString label, value;
};
// Synchronisation, cause or durations, profile and (later records) voltage.
// *profile gets the profile code when a profile row is shown, else -1.
std::vector<VdslParamRow> VdslLineStateRows(const CMpRecordReader& r, const VdslLayout& layout,
                                            int* profile = nullptr);

// The tone count a profile code announces.
int ToneCountOfProfile(BYTE code);

// A row of the reference-value grid: the label, then rated value and verdict
// per direction (empty cells for a direction without rated value).
struct VdslRefRow {
    CString label;
    IsdnCell cells[4];
};
// The net data rate judged by the measured rate (types 133 to 314).
std::vector<VdslRefRow> VdslNetRateRows(const CMpRecordReader& r, const VdslLayout& layout);
// Rated net data rates, CRC and FEC counts with the tester's verdicts: six
// u32 at ratedAt, six verdict bytes at verdictAt; "No reference values!" in
// the first value cell when none is rated.
std::vector<VdslRefRow> VdslVerdictRows(const CMpRecordReader& r, size_t ratedAt, size_t verdictAt);

// CSV: the configuration lines of a head; FALSE at the first failed write.
BOOL WriteCsvVdslConfigItems(const CMpRecordReader& r, size_t at, VdslHead head, HANDLE file);
// The type-338 head (also the block of the two-pair common record 345).
BOOL WriteCsvVdslConfig338(const CMpRecordReader& r, size_t at, HANDLE file);
// "VDSL;", the configuration and line-state lines; raises the tone count to
// the profile's.
BOOL WriteCsvVdslCommon(const CMpRecordReader& r, const VdslLayout& layout, HANDLE file, int* toneCount);

#pragma GCC visibility pop
