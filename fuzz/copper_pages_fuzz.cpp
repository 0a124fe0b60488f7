// The copper result pages' decoders and CSV exporters on arbitrary records:
// a body of any length under a chosen copper type, flagged or not, in a
// container of version 5 or 6. The record is an exact heap copy of its
// bytes, so a read past its end is caught; it must come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "page_record_types.h"
#include "cabletest_data.h"
#include "kelautotest2_data.h"
#include "kelautotest_data.h"
#include "kelresults_data.h"
#include "kelsteps_data.h"
#include "kelsymmetry_data.h"
#include "kelversion_data.h"
#include "poetest_data.h"
#include "rating_data.h"
#include "record_input.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The later types are appended, so the older seeds keep their types.
const auto& kTypes = kCopperPageTypes;

// The exporters write to the null device: every write succeeds and is
// dropped.
HANDLE OpenOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void DecodeAndExport(const BYTE* record, BYTE version) {
    const CMpRecordReader reader(record, version);
    DecodeCableTest(reader);
    DecodeKelRating(reader);
    DecodeKelAutoTest(reader);
    DecodeKelVersion(reader);
    DecodePoeTest(reader);
    const KelAutoTest2Record kel2 = ReadKelAutoTest2(reader);
    KelStepsGrid(kel2);
    KelSymmetryGrid(kel2, true);
    KelResultsGrid(kel2);
    if (kel2.layout) KelCableRows(reader, *kel2.layout);
    HANDLE file = OpenOutput();
    if (file == INVALID_HANDLE_VALUE) return;
    const auto* r = reinterpret_cast<const tagMpRecord*>(record);
    ExportKelRatingCsv(file, r, version);
    ExportKelAutoTestCsv(file, r, version);
    ExportKelVersionCsv(file, r, version);
    ExportPoeTestCsv(file, r, version);
    ExportKelAutoTest2Csv(file, r, version);
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes,
                           [](const FuzzRecord& r) { DecodeAndExport(r.bytes.data(), r.version); });
}
