/*
 * Decodes the IPTV QoS configuration and result records into grids and writes them as CSV. The
 * result holds VLAN and marking data for IGMP and for UDP, told apart by a label prefix, and the
 * row helpers for both are shared QoS code. Screen and CSV use the same marking rows but different
 * functions for the VLAN part.
 */
#include "iptvqos_data.h"

#include "../../copper/coppercsv.h"
#include "../mediarows.h"
#include "../qos_data.h"
#include "mpstrings.h"

namespace {

constexpr size_t kQosConfigSize = 4, kQosResultSize = 20;
// Offsets in the result's body: the VLAN blocks start 4 bytes apart, the marking blocks 6, and the
// last one ends at kQosResultSize, 14 + 6 = 20.
constexpr size_t kIgmpVlan = 0, kUdpVlan = 4, kIgmpMarking = 8, kUdpMarking = 14;

const CString kIgmp(u"IGMP "), kUdp(u"UDP ");

IsdnGrid ResultGrid() {
    return MediaGrid({CString(), MpLoadString(6078), MpLoadString(6077)});
}

void AddMarkingRows(IsdnGrid& grid, const CMpRecordReader& r) {
    AddQosMarkingRows(grid, r, kIgmpMarking, kIgmp, QosRowStyle::Plain);
    AddQosMarkingRows(grid, r, kUdpMarking, kUdp, QosRowStyle::Plain);
}

} // namespace

IsdnGrid DecodeIptvQosConfig(const CMpRecordReader& r) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), CString()});
    if (!IsMediaRecord(r, MP_IPTV_QOS_CONFIG_TYPE, kQosConfigSize)) return grid;
    CString priority;
    // The priority in byte 3 is shown in decimal, while bytes 1 and 2 go through MediaHex.
    priority.Format(u"%d", int(r.GetByte(3)));
    AddMediaRow(grid, {MpLoadString(6835), FormatQosInputType(r.GetByte(0))});
    AddMediaRow(grid, {MpLoadString(5464), MediaHex(r.GetByte(1))});
    AddMediaRow(grid, {MpLoadString(5465), MediaHex(r.GetByte(2))});
    AddMediaRow(grid, {MpLoadString(816), priority});
    return grid;
}

IsdnGrid DecodeIptvQosResult(const CMpRecordReader& r) {
    IsdnGrid grid = ResultGrid();
    if (!IsMediaRecord(r, MP_IPTV_QOS_RESULT_TYPE, kQosResultSize)) return grid;
    AddQosVlanRows(grid, r, kIgmpVlan, kIgmp, true, QosRowStyle::Plain);
    AddQosVlanRows(grid, r, kUdpVlan, kUdp, true, QosRowStyle::Plain);
    AddMarkingRows(grid, r);
    return grid;
}

BOOL ExportIptvQosConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // The title is written before the record is checked, so it appears for a record of another
    // type as well.
    return WriteCopperCsvTitle(file, 6833) &&
           WriteMediaCsvRows(
               file, DecodeIptvQosConfig(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version)));
}

BOOL ExportIptvQosResultCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    // A record that does not fit counts as success with nothing written, so the export is not
    // reported as failed.
    if (!IsMediaRecord(r, MP_IPTV_QOS_RESULT_TYPE, kQosResultSize)) return TRUE;
    // The VLAN lines are the VoIP result's; the marking lines are this
    // page's rows, "---" for values not available.
    IsdnGrid marking = ResultGrid();
    AddMarkingRows(marking, r);
    // The VLAN lines come before the marking lines, and the first failed write ends the export
    // with FALSE.
    return WriteCsvQosVlan(r, kIgmpVlan, kIgmp, file) && WriteCsvQosVlan(r, kUdpVlan, kUdp, file) &&
           WriteMediaCsvRows(file, marking);
}
