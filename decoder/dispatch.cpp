// decode: the title and header lines, then the record's decoding by its
// type.
#include "decoders.h"
#include "strings_core.h"

namespace qxdec {

// Turns one trace record into text. DecodeRecord sets up a DecodeContext, writes the title and
// header lines, then hands frames to the layer 2 and layer 3 decoders and other records with
// octets to the decoder their type has in kDispatch. The context carries the record, the layer
// state and the output state through every step, so the overflow flag and segment flag are read
// from it only at the end.
DWORD DecodeRecord(tDecodeParam* param);

namespace {

enum HexDump : BYTE { kNoHex, kHexFrame, kHexRecord };

// One row per record type. The hex field picks the dump written before decoding: none, the octets
// from the cursor on, or the whole record.
struct DispatchEntry {
    BYTE type;
    HexDump hex;
    const RecordDecoder* decoder; // null decoder: not decoded (yet)
};

// Record types other than D-channel frames; each is decoded when DCAT_TEXT
// is set.
const DispatchEntry kDispatch[] = {
    {STRACE_INFO_TEXT, kNoHex, &kDecodeInfoText},      {STRACE_NOTIFY, kHexRecord, &kDecodeRemoteSignal},
    {STRACE_REMOTE, kHexRecord, &kDecodeRemoteSignal}, {STRACE_BERT, kNoHex, &kDecodeBert},
    {STRACE_TEST_TRACE, kNoHex, &kDecodeTestTrace},    {STRACE_SHDSL_EOC, kHexFrame, &kDecodeShdslEoc},
    {STRACE_LINE_TRACE, kNoHex, &kDecodeLineTrace},    {STRACE_L1_STATUS, kNoHex, &kDecodeL1Status},
    {STRACE_TRACE_INFO, kNoHex, &kDecodeTraceInfo},
};

const DispatchEntry* FindDecoder(BYTE type) {
    for (const DispatchEntry& e : kDispatch)
        if (e.type == type) return &e;
    return nullptr;
}

// The octets from the cursor to the frame end; the cursor does not move.
int HexDumpFrame(DecodeContext& c) {
    EmitString(c, DCAT_HEX, 0, 1, IDS_TITLE_HEX);
    EndLine(c, DCAT_HEX);
    EmitHexLines(c, DCAT_HEX, 0, 2, c.Remaining(), c.frame ? c.frame + c.cur : nullptr, 2);
    return EndLine(c, DCAT_HEX);
}

// The record from its bType byte to the end of its data.
int HexDumpRecord(DecodeContext& c) {
    const BYTE* head = reinterpret_cast<const BYTE*>(c.rec.rec);
    EmitString(c, DCAT_HEX, 0, 1, IDS_TITLE_HEX);
    EndLine(c, DCAT_HEX);
    // The 4 covers the rest of the head, bytes 16 to 19. A record with storedLen 10 gives 14
    // octets, from offset 16 to 29.
    EmitHexLines(c, DCAT_HEX, 0, 2, 4 + c.rec.storedLen, head + 16, 2);
    return EndLine(c, DCAT_HEX);
}

int BadRecordReport(DecodeContext& c, UINT id) {
    if (c.Has(DCAT_HEX)) HexDumpRecord(c);
    EmitString(c, DCAT_TEXT, 0, 0, id);
    EndLine(c, DCAT_TEXT);
    EmitString(c, DCAT_TEXT, 0, 0, IDS_SEE_HEX);
    return EndLine(c, DCAT_TEXT);
}

int DecodeFrame(DecodeContext& c) {
    if (c.Has(DCAT_HEX)) HexDumpFrame(c);
    int result = DecodeLayer2(c);
    // Layer 3 relies on the layer state and cursor left by layer 2, so it runs only after a clean
    // layer 2 whose frame carries layer 3.
    if (result == DECODE_OK && c.ls.carriesL3) result = DecodeLayer3(c);
    return result;
}

int DecodeOtherRecord(DecodeContext& c) {
    const DispatchEntry* e = FindDecoder(c.rec.type);
    if (!e) {
        BadRecordReport(c, IDS_UNKNOWN_SIGNAL);
        return DECODE_CANNOT;
    }
    // An unknown type has been reported by now, whatever categories are set. A known type without
    // DCAT_TEXT counts as decoded, and its hex dump is skipped too.
    if (!c.Has(DCAT_TEXT)) return DECODE_OK;
    if (e->hex == kHexFrame && c.Has(DCAT_HEX)) HexDumpFrame(c);
    if (e->hex == kHexRecord && c.Has(DCAT_HEX)) HexDumpRecord(c);
    if (*e->decoder) return (*e->decoder)(c);
    // No decoder for this kind of record yet: its bytes at least.
    if (e->hex == kNoHex && c.Has(DCAT_HEX)) HexDumpRecord(c);
    return c.Status();
}

} // namespace

DWORD DecodeRecord(tDecodeParam* param) {
    if (!param) return DECODE_CANNOT;
    DecodeContext c;
    SetupContext(c, param, kModeDecode);
    if (c.protocol >= 2) {
        EmitString(c, DCAT_TEXT, 0, 0, IDS_PROTOCOL_NOT_SUPPORTED);
        EndLine(c, DCAT_TEXT);
        return DECODE_BAD_PROTOCOL;
    }
    if (!c.rec.rec) return DECODE_CANNOT;

    const PreparedRecord& r = c.rec;
    const UINT title = !r.IsFrame() ? IDS_TITLE_SYSTEM : c.protocol == 0 ? IDS_TITLE_ISDN : IDS_TITLE_V5;
    EmitString(c, DCAT_TEXT, 0, 1, title);
    EndLine(c, DCAT_TEXT);
    if (c.Has(DCAT_HEADER)) {
        WriteSourceLine(c);
        WriteRecordLines(c, r, c.userToNet, 2);
        EndLine(c, DCAT_HEADER);
    }

    int result = DECODE_OK;
    if (r.HasOctets()) {
        result = r.IsFrame() ? DecodeFrame(c) : DecodeOtherRecord(c);
    } else if (c.Has(DCAT_TEXT)) {
        if (r.type == STRACE_L1_ON || r.type == STRACE_L1_OFF) {
            EmitString(c, DCAT_TEXT, 1, 11, r.type == STRACE_L1_ON ? IDS_L1_ON : IDS_L1_OFF);
            EndLine(c, DCAT_TEXT);
        } else {
            BadRecordReport(c, IDS_NO_DATA);
        }
    }

    // Reached on failed decodes as well, but not after the early returns above, which leave the
    // caller's flag untouched.
    if (param->settings && param->settings->segmentFlag)
        *param->settings->segmentFlag = c.ls.isSegment ? 1 : 0;
    // Comes last so that a full output replaces any earlier result, even DECODE_CANNOT.
    if (c.overflow) result = DECODE_FULL;
    return static_cast<DWORD>(result);
}

} // namespace qxdec
