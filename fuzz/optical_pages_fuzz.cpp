// The optical result pages' decoders and CSV exporters on arbitrary records:
// a body of any length under a chosen optical type, flagged or not, in a
// container of version 5 or 6. The record is an exact heap copy of its
// bytes, so a read past its end is caught; it must come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "page_record_types.h"
#include "faultfinder_data.h"
#include "gponfirst_data.h"
#include "installation_data.h"
#include "levelcheck_data.h"
#include "lte_data.h"
#include "ltescan_data.h"
#include "opmfreq_data.h"
#include "physicallayer_data.h"
#include "ploam_data.h"
#include "powermeter_data.h"
#include "sff_data.h"
#include "record_input.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The level checks first (the seeds' type indexes), then the physical
// layers, the installation records and the other optical pages.
const auto& kTypes = kOpticalPageTypes;

// The exporters write to the null device: every write succeeds and is
// dropped.
HANDLE OpenOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Every decoder and exporter sees every record: each must leave a record
// of another type alone as safely as it reads its own.
void DecodeAndExport(const BYTE* record, BYTE version) {
    const CMpRecordReader reader(record, version);
    DecodePonLevelCheck(reader);
    DecodePonPhysical(reader);
    DecodeGponFirst(reader);
    DecodePonInstallation(reader);
    DecodePloamTrace(reader);
    DecodeOptPowerMeter(reader);
    DecodeOpmFreqMeas(reader);
    DecodeOptFaultFind(reader);
    DecodeSff(reader);
    DecodeLte(reader);
    DecodeLteScan(reader);
    HANDLE file = OpenOutput();
    if (file == INVALID_HANDLE_VALUE) return;
    const auto* r = reinterpret_cast<const tagMpRecord*>(record);
    ExportPonLevelCheckCsv(file, r, version);
    ExportPonPhysicalCsv(file, r, version);
    ExportGponFirstCsv(file, r, version);
    ExportPonInstallationCsv(file, r, version);
    ExportPloamTraceCsv(file, r, version);
    ExportOptPowerMeterCsv(file, r, version);
    ExportOpmFreqMeasCsv(file, r, version);
    ExportOptFaultFindCsv(file, r, version);
    ExportSffCsv(file, r, version);
    ExportLteCsv(file, r, version);
    ExportLteScanCsv(file, r, version);
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes,
                           [](const FuzzRecord& r) { DecodeAndExport(r.bytes.data(), r.version); });
}
