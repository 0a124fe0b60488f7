// The VoIP call result pages' decoders, converters and CSV exporters on
// arbitrary records: MOS, RTP and RTCP quality, call data, line and
// registration results and the SIP log, a body of any length under a chosen
// type, flagged or not, in a container of version 5 or 6. The record is an
// exact heap copy of its bytes, so a read past its end is caught; it must
// come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "null_output.h"
#include "record_input.h"
#include "voip/siplog_data.h"
#include "voip/sipregistration_data.h"
#include "voip/voipcalldata_data.h"
#include "voip/voiplineresult_data.h"
#include "voip/voipquality_data.h"
#include "voip/voipregistrationpage.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const WORD kTypes[] = {123, 375, 80, 124, 376, 125, 377, 79, 109, 127, 359,
                       388, 454, 78, 98,  108, 136, 268, 330, 463, 484};

void DecodeAndExport(const FuzzRecord& record) {
    const CMpRecordReader r(record.bytes.data(), record.version);
    for (bool csv : {false, true}) {
        DecodeVoipMos(r, csv);
        DecodeVoipRtp(r, csv);
        DecodeVoipRtcp(r, csv);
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
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file == INVALID_HANDLE_VALUE) return;
    for (size_t at : {size_t(1), size_t(4)})
        WriteCsvSipLog(file, r, at, reference);
    for (auto exporter : {ExportVoipMosCsv, ExportVoipRtpCsv, ExportVoipRtcpCsv, ExportVoipCallDataCsv,
                          ExportVoipLineResultCsv, ExportVoipRegistrationCsv})
        exporter(file, record.Record(), record.version);
    buffered.Flush();
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, DecodeAndExport);
}
