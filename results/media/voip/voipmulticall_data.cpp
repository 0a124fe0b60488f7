/*
 * Decodes two multi-call record types into a configuration grid and a result grid, which the CSV
 * export writes after a title. An unknown or short record leaves both grids with headings only.
 */
#include "voipmulticall_data.h"

#include "../../copper/coppercsv.h"
#include "../mediarows.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "voipcallconfig.h"

namespace {

// Each size reaches just past the last byte read directly below, 118 and 127.
constexpr size_t kSize456 = 119, kSize501 = 128;

IsdnGrid HeaderGrid() {
    return MediaGrid({MpLoadString(59466), MpLoadString(59467)});
}

void AddConnected(IsdnGrid& grid, BYTE count) {
    CString text;
    text.Format(u"%d", int(count));
    AddMediaRow(grid, {MpLoadString(6914), text});
}

// Values above 1 share one text.
CString RingingText(BYTE v) {
    return MpLoadString(v == 0 ? 60225 : v == 1 ? 60226 : 59490);
}

} // namespace

MediaGrids DecodeVoipMultiCall(const CMpRecordReader& r) {
    MediaGrids grids{{HeaderGrid(), HeaderGrid()}};
    IsdnGrid &configuration = grids.grids[0], &result = grids.grids[1];
    if (IsMediaRecord(r, MP_VOIP_MULTICALL_TYPE, kSize456)) {
        FillGridCallConfig2(configuration, r, 0);
        AddConnected(result, r.GetByte(118));
    } else if (IsMediaRecord(r, MP_VOIP_MULTICALL2_TYPE, kSize501)) {
        // The call configuration starts 8 bytes later in this type, after the result byte at 0.
        FillGridCallConfig2(configuration, r, 8);
        AddMediaRow(configuration, {MpLoadString(7381), RingingText(r.GetByte(126))});
        // A result byte of 0 leaves the connected count out.
        if (r.GetByte(0)) AddConnected(result, r.GetByte(127));
        grids.testErrorGrid = 1;
    }
    return grids;
}

BOOL ExportVoipMultiCallCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    // If the title cannot be written, the grids are not tried.
    return WriteCopperCsvTitle(file, 6912) && WriteMediaCsvGrids(file, r, DecodeVoipMultiCall(r));
}
