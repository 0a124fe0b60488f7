/*
 * Builds the parameter rows from eight single bytes, and the CSV export reuses that same grid, so
 * a row added to the decoder reaches both outputs.
 */
#include "voipqosconfig_data.h"

#include "../mediarows.h"
#include "../qos_data.h"
#include "mpstrings.h"

IsdnGrid DecodeVoipQosConfig(const CMpRecordReader& r) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    // A body shorter than its 8 bytes is treated as a record of another type.
    if (!IsMediaRecord(r, MP_VOIP_QOS_CONFIG_TYPE, 8)) return grid;
    AddMediaRow(grid, {MpLoadString(5466), FormatQosInputType(r.GetByte(0))});
    AddMediaRow(grid, {MpLoadString(5467), FormatQosInputType(r.GetByte(1))});
    // Label and byte advance together: k = 3 pairs string 5471 with byte 5, so the string numbers
    // must stay consecutive.
    for (size_t k = 0; k < 4; ++k)
        AddMediaRow(grid, {MpLoadString(UINT(5468 + k)), MediaHex(r.GetByte(2 + k))});
    // Bytes 6 and 7 are shown in decimal, unlike the four hex bytes before them.
    for (size_t k = 0; k < 2; ++k) {
        CString priority;
        priority.Format(u"%d", int(r.GetByte(6 + k)));
        AddMediaRow(grid, {MpLoadString(UINT(5472 + k)), priority});
    }
    return grid;
}

BOOL ExportVoipQosConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    return WriteMediaCsvRows(
        file, DecodeVoipQosConfig(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version)));
}
