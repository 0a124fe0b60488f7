/*
 * Shows a call configuration block as label and value rows, each present only if its bit in the
 * leading mask byte is set. The CSV export fills a temporary grid with the same function, so both
 * outputs agree.
 */
#include "voipcallconfig.h"

#include "../mediarows.h"
#include "mpstrings.h"

namespace {

enum : BYTE {
    kCallDirectionBit = 1,
    kCallDestinationBit = 2,
    kCallCallerBit = 4,
    kCallProfileBit = 8,
    kCallHeaderStateBit = 16
};

// The text ids are not consecutive, hence the table; codes from 5 on get text 59490.
CString DirectionText(BYTE v) {
    static const UINT ids[] = {60220, 60221, 5529, 5081, 6946};
    return MpLoadString(v < std::size(ids) ? ids[v] : 59490);
}

CString HeaderStateText(BYTE v) {
    return MpLoadString(v <= 2 ? UINT(6141 + v) : 59490);
}

} // namespace

// Rows follow the field offsets, not the bit values: bit 16 (offset 52) comes before bit 4 (offset
// 53).
void FillGridCallConfig2(IsdnGrid& grid, const CMpRecordReader& r, size_t at) {
    const BYTE mask = r.GetByte(at);
    if (!mask) {
        AddMediaRow(grid, {CString(), MpLoadString(495)});
        return;
    }
    if (mask & kCallDirectionBit) AddMediaRow(grid, {MpLoadString(60219), DirectionText(r.GetByte(at + 1))});
    if (mask & kCallDestinationBit) AddMediaRow(grid, {MpLoadString(60222), r.GetText(at + 2, 50)});
    if (mask & kCallHeaderStateBit)
        AddMediaRow(grid, {MpLoadString(6140), HeaderStateText(r.GetByte(at + 52))});
    if (mask & kCallCallerBit) AddMediaRow(grid, {MpLoadString(60223), r.GetText(at + 53, 50)});
    if (mask & kCallProfileBit) AddMediaRow(grid, {MpLoadString(60233), r.GetText(at + 103, 15)});
}

BOOL WriteCsvCallConfig2(const CMpRecordReader& r, size_t at, HANDLE file) {
    IsdnGrid rows = MediaGrid({CString(), CString()});
    FillGridCallConfig2(rows, r, at);
    return WriteMediaCsvRows(file, rows);
}
