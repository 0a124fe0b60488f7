// The line-qualification and per-tone pages' decoders and exporters on
// arbitrary records: a body of any length under a chosen type, flagged or
// not, in a container of version 5 or 6 (any tone count, group size, mask,
// band entries and axis divisors come from the body). Each record is decoded
// for every per-tone page, its readouts are formatted for a few tones, its
// tone-table columns are added to a table of 0 to 8415 lines, the summary
// pages decode and export it, and a flagged copy goes through the type-101
// converter. The record is an exact heap copy of its bytes, so a read past
// its end is caught; it must come out unchanged.
//
// Input: byte 0 chooses the version (bit 0), the flag (bit 1) and the type
// (bits 2 to 7); the rest is the body.
#include "page_record_types.h"
#include "lqreceive_data.h"
#include "lqsummary_data.h"
#include "lqsymmetry_data.h"
#include "null_output.h"
#include "record_input.h"
#include "scope_data.h"
#include "tdr_data.h"
#include "tonerecords.h"
#include "tonetable.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Per-tone types, the summary, symmetry and receive types, TDR, line scope.
const auto& kTypes = kLineQualPageTypes;

const TonePage kPages[] = {TonePage::LqBits,  TonePage::LqSnr,   TonePage::LqQln,
                           TonePage::LqHlog,  TonePage::LqLcl,   TonePage::VdslBits,
                           TonePage::VdslSnr, TonePage::VdslQln, TonePage::VdslHlog};

void DecodeAndExport(const FuzzRecord& r) {
    const CMpRecordReader reader(r.bytes.data(), r.version);
    const WORD stored = MpGetWord(r.bytes.data() + 2);
    // The table's size from the body's last byte: 0 to 8415 lines, past
    // the 4096 tones of an area of single tones.
    const int lines = r.bytes.size() > 7 ? int(r.bytes.back()) * 33 : 3;
    for (TonePage page : kPages) {
        const ToneGraphData data = DecodeToneRecord(page, reader, stored);
        for (UINT n : {0u, data.tones / 2, data.tones ? data.tones - 1 : 0u, data.tones})
            ToneValueText(data, n);
        CMpToneTable table(lines);
        AppendRecordToneColumns(page, table, r.bytes.data(), r.version);
    }
    const LqSummary summary = DecodeLqSummary(reader, stored);
    HANDLE file = OpenNullOutput();
    CCsvWriteBuffer buffered(file);
    if (file != INVALID_HANDLE_VALUE) {
        WriteLqSummaryCsv(file, summary);
        WriteLqSymmetryCsv(file, DecodeLqSymmetry(reader, stored));
        const LqReceive receive = DecodeLqReceive(reader, stored);
        WriteLqReceiveCsv(file, receive);
        const TdrRecord tdr = DecodeTdr(reader, stored);
        WriteTdrCsv(file, tdr);
        for (UINT n : {0u, tdr.count / 2, tdr.count})
            TdrXText(tdr, n);
        WriteScopeCsv(file, DecodeScope(reader, stored));
        if (receive.filled)
            for (UINT n : {0u, 33u, 511u}) {
                LqReceiveXText(receive.xAxis, n);
                LqReceiveValueText(receive.attenuation[n]);
            }
        buffered.Flush();
        CloseHandle(file);
    }
    // The intake's conversion of a flagged type-101 record, on a copy.
    std::vector<BYTE> flagged = r.bytes;
    MpPutWord(flagged.data() + 2, WORD(0x8000 | 101));
    CMpByteSwapper body(flagged.data() + MpBodyOffset(r.version), flagged.size() - MpBodyOffset(r.version));
    SwapRecord101(body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunOnFuzzRecord(data, size, kTypes, [](const FuzzRecord& r) { DecodeAndExport(r); });
}
