/*
 * Decodes the scope record into one grid of label and value rows, which serves both the page and
 * the CSV export. The end cause is only passed on as an offset for the page, so it is not among
 * the CSV rows.
 */
#include "wlanscope_data.h"

#include "../../copper/coppercsv.h"
#include "mpstrings.h"

namespace {

// The end cause is the byte right after the 88-byte device block.
constexpr size_t kDeviceSize = 88, kEndCause = 88;

CString ScopeErrorText(BYTE code) {
    // Codes 1 to 3 map to the texts 7330 to 7332; other codes share one text.
    return MpLoadString(code >= 1 && code <= 3 ? 7329 + code : 59490);
}

IsdnGrid ScopeGrid(const CMpRecordReader& r) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    if (!IsMediaRecord(r, MP_WLAN_SCOPE_INFO_TYPE, kDeviceSize)) return grid;
    // A device error replaces the device rows.
    if (const BYTE error = r.GetByte(0)) {
        AddMediaRow(grid, {MpLoadString(7329), ScopeErrorText(error)});
        return grid;
    }
    if (r.GetByte(1) == 0) AddMediaRow(grid, {CString(), MpLoadString(6910)});
    CString serial, version;
    serial.Format(u"%lu", static_cast<unsigned long>(r.GetDword(84)));
    version.Format(u"%d.%.02d", int(r.GetByte(2)), int(r.GetByte(3)));
    AddMediaRow(grid, {MpLoadString(7333), serial});
    AddMediaRow(grid, {MpLoadString(7334), version});
    // Five 16-byte strings fill bytes 4 to 83, up to the serial number at 84.
    for (UINT i = 0; i < 5; ++i)
        AddMediaRow(grid, {MpLoadString(7335 + i), MpAnsiText(r.GetBytes(4 + 16 * i, 16), 16)});
    return grid;
}

} // namespace

MediaGrids DecodeWlanScopeInfo(const CMpRecordReader& record) {
    MediaGrids grids{{ScopeGrid(record)}};
    if (IsMediaRecord(record, MP_WLAN_SCOPE_INFO_TYPE, kDeviceSize)) {
        grids.endCauseGrid = 0;
        grids.endCauseOffset = kEndCause;
    }
    return grids;
}

BOOL ExportWlanScopeInfoCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 6886) && WriteMediaCsvRows(file, ScopeGrid(r));
}
