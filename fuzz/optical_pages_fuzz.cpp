// The optical result pages' decoders and CSV exporters on arbitrary records:
// a body of any length under a chosen optical type, flagged or not, in a
// container of version 5 or 6. The record is an exact heap copy of its
// bytes, so a read past its end is caught; it must come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "levelcheck_data.h"
#include "record_input.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const WORD kTypes[] = {550, 575, 586, 602, 591, 607};

// The exporters write to the null device: every write succeeds and is
// dropped.
HANDLE OpenOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void DecodeAndExport(const BYTE* record, BYTE version) {
    DecodePonLevelCheck(CMpRecordReader(record, version));
    HANDLE file = OpenOutput();
    if (file == INVALID_HANDLE_VALUE) return;
    ExportPonLevelCheckCsv(file, reinterpret_cast<const tagMpRecord*>(record), version);
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes,
                           [](const FuzzRecord& r) { DecodeAndExport(r.bytes.data(), r.version); });
}
