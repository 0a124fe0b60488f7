// The SHDSL line configuration's rows and CSV export on arbitrary records: a
// body of any length under one of its eight types, flagged or not, in a
// container of version 5 or 6. The record is an exact heap copy of its
// bytes, so a read past its end is caught; the readers must leave it
// unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "record_input.h"
#include "shdsl/shdslconf_data.h"

#include <cstdint>
#include <cstdlib>

namespace {

const WORD kTypes[] = {86, 157, 177, 195, 284, 319, 369, 444};

// One row per field at most: the longest version has fewer than 40.
constexpr size_t kMostRows = 40;

void Decode(const FuzzRecord& r) {
    const bool flagged = (MpGetWord(r.bytes.data() + 2) & 0x8000) != 0;
    for (ShdslOutput output : {ShdslOutput::Page, ShdslOutput::Csv}) {
        std::vector<ShdslConfItem> items;
        const bool known = DecodeShdslConf(r.Record(), r.version, output, &items);
        // A flagged record matches no version; an unflagged one always does.
        if (known == flagged || items.size() > kMostRows) std::abort();
        for (const ShdslConfItem& item : items)
            if (!item.mac && item.row.label.IsEmpty()) std::abort();
    }
    HANDLE file =
        CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (!WriteShdslConfCsv(file, r.Record(), r.version)) std::abort();
    CloseHandle(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, Decode);
}
