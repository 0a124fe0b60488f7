// The VoIP, IPTV and WLAN result pages' decoders and CSV exporters on
// arbitrary records: a body of any length under a chosen type of the
// family, flagged or not, in a container of version 5 or 6. The record is an
// exact heap copy of its bytes, so a read past its end is caught; it must
// come out unchanged.
//
// Input: the version, the flag and the type as record_choice.h reads them;
// the rest is the body.
#include "page_record_types.h"
#include "iptv/iptvinfo_data.h"
#include "iptv/iptvmpeg_data.h"
#include "iptv/iptvpid_data.h"
#include "iptv/iptvqos_data.h"
#include "iptv/iptvstats_data.h"
#include "iptv/iptvtest_data.h"
#include "null_output.h"
#include "record_input.h"
#include "vlan/vlan_data.h"
#include "voip/voiplineconfig_data.h"
#include "voip/voipmulticall_data.h"
#include "voip/voipoverview_data.h"
#include "voip/voipqosconfig_data.h"
#include "voip/voipqosresult_data.h"
#include "wlan/wlanconnection_data.h"
#include "wlan/wlanscan_data.h"
#include "wlan/wlanscanview_data.h"
#include "wlan/wlanscope_data.h"
#include "wlan/wlanspectrum_data.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const auto& kTypes = kMediaPageTypes;

void Decode(const CMpRecordReader& r) {
    DecodeVoipQosConfig(r);
    DecodeVoipQosResult(r);
    DecodeVoipOverview(r);
    DecodeVoipMultiCall(r);
    DecodeIptvQosConfig(r);
    DecodeIptvQosResult(r);
    DecodeWlanConnection(r);
    VoipLineConfigGrids(r);
    for (bool csv : {false, true}) {
        DecodeIptvTest(r, csv);
        DecodeIptvInfo(r, csv);
        DecodeIptvMpeg(r, csv);
        DecodeIptvOverall(r, csv);
        DecodeIptvPackets(r, csv);
        DecodeIptvPid(r, csv);
    }
}

// The virtual-line decoders and exporters, and the block rows the xDSL
// pages write, on exact copies of blocks cut from the body.
void VirtualLine(const FuzzRecord& record, HANDLE file) {
    const IpBytes body = IpRecordBody(record.Record(), record.version);
    const WORD type = IpWholeType(record.Record());
    for (IpOut out : {IpOut::Grid, IpOut::Csv}) {
        IpItems items(out);
        DecodeVlConfig(body, type, items);
        DecodeVlAssigned(body, type, items);
        DecodeVlResult(body, type, items);
        for (VlIpSettingsForm form :
             {VlIpSettingsForm::Plain, VlIpSettingsForm::WithIpVersion, VlIpSettingsForm::WithDhcpMode})
            AddVlIpSettings(items, body, form);
    }
    if (file == INVALID_HANDLE_VALUE) return;
    WriteVlConfigCsv(file, body, type);
    WriteVlAssignedCsv(file, body, type);
    WriteVlResultCsv(file, body, type);
    // The shared writers' rows on an exact copy of a block of the body.
    for (size_t size : {size_t(VL_IP_SETTINGS_BLOCK), size_t(VL_IP_SETTINGS_LONG_BLOCK)}) {
        if (!body.Has(0, size)) continue;
        const std::vector<BYTE> block(body.data, body.data + size);
        IpItems items(IpOut::Csv);
        AddVlIpSettings(items, IpBytes{block.data(), block.size()},
                        size == VL_IP_SETTINGS_BLOCK ? VlIpSettingsForm::Plain
                                                     : VlIpSettingsForm::WithDhcpMode);
        AddVlDhcpServer(items, IpBytes{block.data(), std::min<size_t>(size, VL_DHCP_SERVER_BLOCK)});
        AddVlPptpServer(items, IpBytes{block.data(), VL_PPTP_SERVER_BLOCK});
        WriteIpCsv(file, items);
    }
}

// The WLAN types byte 0 chooses (connection and scan records).
bool IsWlanType(WORD type) {
    for (const WORD wlan : {WORD(492), WORD(564), WORD(571), WORD(616), WORD(450), WORD(478), WORD(563)})
        if (type == wlan) return true;
    return false;
}

// The WLAN scan, scope and spectrum readers on the record retyped to each of
// their later types, flag kept: an exact copy of the same length, so that
// every WLAN body is read in every later layout. Done for the records of a
// WLAN type only: on every record these readers took two fifths of the
// time, and a WLAN type reaches all of them as well.
void WlanRetyped(const FuzzRecord& record) {
    if (record.bytes.size() < 4) return;
    const WORD stored = MpGetWord(record.bytes.data() + 2);
    if (!IsWlanType(WORD(stored & 0x7FFF))) return;
    const WORD flag = WORD(stored & 0x8000);
    for (const WORD type : {WORD(570), WORD(583), WORD(615), WORD(468), WORD(471)}) {
        FuzzRecord copy = record;
        MpPutWord(copy.bytes.data() + 2, WORD(flag | type));
        const CMpRecordReader r(copy.bytes.data(), copy.version);
        DecodeWlanScopeInfo(r);
        WlanScanWork work;
        if (LoadWlanScan(r, work)) WlanScanGrids(work);
        WlanSpectrum sweep;
        if (LoadWlanSpectrum(r, sweep))
            for (unsigned i = 0; i < kWlanSpectrumPoints; ++i)
                WlanSpectrumFrequencyText(sweep, i), WlanSpectrumGraphValue(sweep.levels[0][i]);
        HANDLE file = OpenNullOutput();
        CCsvWriteBuffer buffered(file);
        if (file == INVALID_HANDLE_VALUE) continue;
        for (auto exporter : {ExportWlanScanListsCsv, ExportWlanScopeInfoCsv, ExportWlanSpectrumCsv})
            exporter(file, copy.Record(), copy.version);
        buffered.Flush();
        CloseHandle(file);
    }
}

void DecodeAndExport(const FuzzRecord& record) {
    const CMpRecordReader r(record.bytes.data(), record.version);
    Decode(r);
    WlanRetyped(record);
    // The scan converter on a body long enough for the oldest layout.
    if (const BYTE* scan = r.GetBytes(0, kWlanScan450Size)) {
        std::vector<BYTE> copy(kWlanScan478Size);
        ConvertWlanScan450To478(scan, copy.data());
    }
    // The line configuration converters on an exact copy of the bytes from
    // record byte 4: no swap outside them.
    if (record.bytes.size() > 4)
        for (auto convert :
             {SwapVoipLineRecord77, SwapVoipLineRecord93, SwapVoipLineRecord97, SwapVoipLineRecord105}) {
            std::vector<BYTE> copy(record.bytes.begin() + 4, record.bytes.end());
            CMpByteSwapper body(copy.data(), copy.size());
            convert(body);
        }
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    VirtualLine(record, file);
    if (file == INVALID_HANDLE_VALUE) return;
    for (auto exporter : {ExportVoipQosConfigCsv, ExportVoipQosResultCsv, ExportVoipOverviewCsv,
                          ExportVoipMultiCallCsv, ExportIptvQosConfigCsv, ExportIptvQosResultCsv,
                          ExportIptvTestCsv, ExportIptvInfoCsv, ExportIptvMpegCsv, ExportIptvOverallCsv,
                          ExportIptvPacketsCsv, ExportIptvPidCsv, ExportWlanConnectionCsv, ExportWlanScanCsv})
        exporter(file, record.Record(), record.version);
    ExportVoipLineConfigCsv(file, record.Record(), record.version);
    buffered.Flush();
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, DecodeAndExport);
}
