// The VoIP, IPTV and WLAN result pages' decoders and CSV exporters on
// arbitrary records: a body of any length under a chosen type of the
// family, flagged or not, in a container of version 5 or 6. The record is an
// exact heap copy of its bytes, so a read past its end is caught; it must
// come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "iptv/iptvinfo_data.h"
#include "iptv/iptvmpeg_data.h"
#include "iptv/iptvpid_data.h"
#include "iptv/iptvqos_data.h"
#include "iptv/iptvstats_data.h"
#include "iptv/iptvtest_data.h"
#include "record_input.h"
#include "voip/voipcalldata_data.h"
#include "voip/voiplineresult_data.h"
#include "voip/voipmulticall_data.h"
#include "voip/voipoverview_data.h"
#include "voip/voipqosconfig_data.h"
#include "voip/voipqosresult_data.h"
#include "voip/siplog_data.h"
#include "voip/sipregistration_data.h"
#include "voip/voipquality_data.h"
#include "voip/voipregistrationpage.h"
#include "wlan/wlanconnection_data.h"
#include "wlan/wlanscan_data.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const WORD kTypes[] = {312, 378, 379, 451, 452, 456, 501, 297, 534, 295, 533, 302, 300, 301, 303,
                       492, 564, 571, 616, 450, 478, 563, 123, 375, 80,  124, 376, 125, 377, 79,
                       109, 127, 359, 388, 454, 78,  98,  108, 136, 268, 330, 463, 484};

// The exporters write to the null device: every write succeeds and is
// dropped.
HANDLE OpenOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void Decode(const CMpRecordReader& r) {
    DecodeVoipQosConfig(r);
    DecodeVoipQosResult(r);
    DecodeVoipOverview(r);
    DecodeVoipMultiCall(r);
    DecodeIptvQosConfig(r);
    DecodeIptvQosResult(r);
    DecodeWlanConnection(r);
    for (bool csv : {false, true}) {
        DecodeIptvTest(r, csv);
        DecodeIptvInfo(r, csv);
        DecodeIptvMpeg(r, csv);
        DecodeIptvOverall(r, csv);
        DecodeIptvPackets(r, csv);
        DecodeIptvPid(r, csv);
        DecodeVoipMos(r, csv);
        DecodeVoipRtp(r, csv);
        DecodeVoipRtcp(r, csv);
    }
}

void DecodeAndExport(const FuzzRecord& record) {
    const CMpRecordReader r(record.bytes.data(), record.version);
    Decode(r);
    // The scan converter on a body long enough for the oldest layout.
    if (const BYTE* scan = r.GetBytes(0, kWlanScan450Size)) {
        std::vector<BYTE> copy(kWlanScan478Size);
        ConvertWlanScan450To478(scan, copy.data());
    }
    // The older RTP record's converter on a copy of the body, bounded by it.
    if (r.GetType() == MP_VOIP_RTP_OLD_TYPE) {
        std::vector<BYTE> body(r.GetBody(), r.GetBody() + r.GetBodySize());
        CMpByteSwapper swapper(body.data(), body.size());
        SwapVoipRtpRecord80(swapper);
    }
    // The call records as their page reads them, and the older ones'
    // converters on a copy of the bytes from record byte 4.
    DecodeVoipCallData(VoipCallRecord(record.bytes.data(), record.version));
    if (r.GetType() == MP_VOIP_CALL_79_TYPE || r.GetType() == MP_VOIP_CALL_109_TYPE) {
        const CMpRecordReader at4(record.bytes.data(), 5);
        std::vector<BYTE> data(at4.GetBody(), at4.GetBody() + at4.GetBodySize());
        CMpByteSwapper swapper(data.data(), data.size());
        (r.GetType() == MP_VOIP_CALL_79_TYPE ? SwapVoipCallRecord79 : SwapVoipCallRecord109)(swapper);
    }
    // The line results as their page reads them, and the older ones'
    // converters on a copy of the bytes from record byte 4.
    DecodeVoipLineResult(VoipLineRecord(record.bytes.data(), record.version), VoipLineResultReference());
    for (const auto& [type, swap] : {std::pair{MP_VOIP_LINE_78_TYPE, &SwapVoipLineRecord78},
                                     std::pair{MP_VOIP_LINE_98_TYPE, &SwapVoipLineRecord98},
                                     std::pair{MP_VOIP_LINE_108_TYPE, &SwapVoipLineRecord108}}) {
        if (r.GetType() != type) continue;
        const CMpRecordReader at4(record.bytes.data(), 5);
        std::vector<BYTE> data(at4.GetBody(), at4.GetBody() + at4.GetBodySize());
        CMpByteSwapper swapper(data.data(), data.size());
        swap(swapper);
    }
    for (IpOut out : {IpOut::Grid, IpOut::Csv})
        DecodeVoipRegistration(IsdnWholeType(record.Record()), IpRecordBody(record.Record(), record.version),
                               out);
    // The SIP log at the places the line and registration results keep it.
    SipLogReference reference;
    CString attention;
    IsdnGrid log;
    log.columns = 3;
    for (size_t at : {size_t(1), size_t(4)})
        AddSipLogRows(log, r, at, reference, 2, attention);
    HANDLE file = OpenOutput();
    if (file == INVALID_HANDLE_VALUE) return;
    for (size_t at : {size_t(1), size_t(4)})
        WriteCsvSipLog(file, r, at, reference);
    for (auto exporter : {ExportVoipQosConfigCsv,  ExportVoipQosResultCsv,   ExportVoipOverviewCsv,
                          ExportVoipMultiCallCsv,  ExportIptvQosConfigCsv,   ExportIptvQosResultCsv,
                          ExportIptvTestCsv,       ExportIptvInfoCsv,        ExportIptvMpegCsv,
                          ExportIptvOverallCsv,    ExportIptvPacketsCsv,     ExportIptvPidCsv,
                          ExportWlanConnectionCsv, ExportWlanScanCsv,        ExportVoipMosCsv,
                          ExportVoipRtpCsv,        ExportVoipRtcpCsv,        ExportVoipCallDataCsv,
                          ExportVoipLineResultCsv, ExportVoipRegistrationCsv})
        exporter(file, record.Record(), record.version);
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, DecodeAndExport);
}
