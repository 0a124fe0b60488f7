#include "voipqosresult_data.h"

#include "mpstrings.h"
#include "../mediarows.h"
#include "../qos_data.h"

namespace {

constexpr size_t kQosResultBodySize = 20, kRtpVlan = 0, kSipVlan = 4, kRtpMarking = 8, kSipMarking = 14;

// A body shorter than its 20 bytes is treated as a record of another type.
bool IsQosResult(const CMpRecordReader& r) {
    return IsMediaRecord(r, MP_VOIP_QOS_RESULT_TYPE, kQosResultBodySize);
}

} // namespace

IsdnGrid DecodeVoipQosResult(const CMpRecordReader& r) {
    IsdnGrid grid;
    grid.columns = 3;
    auto& header = grid.AddRow();
    header[1].text = MpLoadString(6078);
    header[2].text = MpLoadString(6077);
    if (!IsQosResult(r)) return grid;
    const CString sip(u"SIP "), rtp(u"RTP ");
    // The RTP VLAN ID stays out of the grid; the CSV carries it.
    AddQosVlanRows(grid, r, kSipVlan, sip, true);
    AddQosVlanRows(grid, r, kRtpVlan, rtp, false);
    AddQosMarkingRows(grid, r, kSipMarking, sip);
    AddQosMarkingRows(grid, r, kRtpMarking, rtp);
    return grid;
}

BOOL ExportVoipQosResultCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!IsQosResult(r)) return TRUE;
    const CString sip(u"SIP "), rtp(u"RTP ");
    return WriteCsvQosVlan(r, kSipVlan, sip, file) && WriteCsvQosVlan(r, kRtpVlan, rtp, file) &&
           WriteCsvQosMarking(r, kSipMarking, sip, file) && WriteCsvQosMarking(r, kRtpMarking, rtp, file);
}
