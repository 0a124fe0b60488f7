#include "iptvinfo_data.h"

#include "../../copper/coppercsv.h"
#include "iptvblocks.h"
#include "mpstrings.h"

namespace {

constexpr size_t kInfoConfigBlock = 8, kInfoResultBlock = 11;

// The value and its unit: one cell "v unit" on screen, two in the CSV.
void AddUnitRow(IsdnGrid& grid, UINT label, DWORD value, const char16_t* unit, bool csv) {
    CString number;
    number.Format(u"%lu", static_cast<unsigned long>(value));
    if (csv)
        AddMediaRow(grid, {MpLoadString(label), number, CString(unit)});
    else
        AddMediaRow(grid, {MpLoadString(label), number + u" " + unit});
}

} // namespace

MediaGrids DecodeIptvInfo(const CMpRecordReader& r, bool csv) {
    // The CSV's lines have a third column for the units.
    const IsdnGrid labelValue = csv ? MediaGrid({CString(), CString(), CString()})
                                    : MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    MediaGrids out{{labelValue, labelValue, labelValue}, -1};
    // The protocols text runs from its offset to the record's end.
    const bool ssm = IsMediaRecord(r, 533, kInfoResultBlock + 47);
    if (!ssm && !IsMediaRecord(r, 295, kInfoResultBlock + 43)) return out;
    IsdnGrid &config = out.grids[0], &result = out.grids[1], &channel = out.grids[2];
    out.testErrorGrid = 1;

    // The opposite bit order of the test page: bit 0 the IGMP version, bit 1
    // "Use IP header".
    const BYTE configFlags = r.GetByte(kInfoConfigBlock);
    if (configFlags & 1) {
        CString version;
        version.Format(u"%d", int(r.GetByte(kInfoConfigBlock + 1)));
        AddMediaRow(config, {MpLoadString(59990), version});
    }
    if (configFlags & 2)
        AddMediaRow(config, {MpLoadString(5373), IptvYesNo(r.GetByte(kInfoConfigBlock + 2))});

    const BYTE flags = r.GetByte(kInfoResultBlock);
    if (!r.GetByte(0) || !flags) return out;
    const size_t shift = ssm ? 4 : 0;
    if (flags & 1) {
        AddMediaRow(result, {MpLoadString(5374), IptvTime(r, kInfoResultBlock + 1)});
        AddUnitRow(result, 5375, r.GetDword(kInfoResultBlock + 5), u"s", csv);
        AddUnitRow(result, 5376, r.GetDword(kInfoResultBlock + 9), u"s", csv);
    }
    if (flags & 4) AddUnitRow(result, 59930, r.GetWord(kInfoResultBlock + 41 + shift), u"ms", csv);
    if (flags & 8) {
        const size_t at = kInfoResultBlock + 43 + shift;
        AddMediaRow(result, {MpLoadString(5377), r.GetText(at, r.GetBodySize() - at)});
    }
    if (flags & 2) AddIptvChannelRows(channel, r, kInfoResultBlock + 13, ssm);
    // The CSV writes the channel lines after the result lines, before the
    // test error lines; on screen they have a grid of their own.
    return out;
}

BOOL ExportIptvInfoCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 5385) && WriteMediaCsvGrids(file, r, DecodeIptvInfo(r, true));
}
