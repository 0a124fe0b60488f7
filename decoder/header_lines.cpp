// The header lines at the top of a decode text: source, number, date, time,
// length, direction, CRC and the truncation note.
#include "decoders.h"
#include "strings_core.h"

#include <cstring>

namespace qxdec {
namespace {

constexpr size_t kNameLength = 28;

// A name field of the device description: at most 28 bytes, NUL-padded.
int EmitName(DecodeContext& c, const BYTE* field) {
    // The search stops at the 28 bytes of the field, so a name that fills it without a NUL is
    // taken whole and nothing behind the field is read.
    const BYTE* nul = static_cast<const BYTE*>(std::memchr(field, 0, kNameLength));
    const size_t length = nul ? static_cast<size_t>(nul - field) : kNameLength;
    CopyText(field, length, c.text, sizeof(c.text));
    return EmitText(c, DCAT_HEADER, 1, 3);
}

} // namespace

// Without a device description the label stands alone. Otherwise two name fields follow it, lying
// back to back in the description at bytes 4 and 32 (4 + 28).
int WriteSourceLine(DecodeContext& c) {
    EmitString(c, DCAT_HEADER, 2, 3, IDS_HDR_SOURCE);
    const _STraceDevice* source = c.param ? c.param->source : nullptr;
    if (source) {
        const BYTE* p = reinterpret_cast<const BYTE*>(source);
        EmitName(c, p + 4);
        EmitName(c, p + 4 + kNameLength);
    }
    if (c.rec.IsFrame() && c.rec.DevIdByte(2) == 1 && c.rec.HasData(0)) {
        // When the format string cannot be loaded, the bare number is shown.
        const char* format = LoadDecoderString(IDS_HDR_TIMESLOT);
        FormatText(c, format ? format : "%u", c.rec.Data(0));
        EmitText(c, DCAT_HEADER, 1, 3);
    }
    return EndLine(c, DCAT_HEADER);
}

int WriteRecordLines(DecodeContext& c, const PreparedRecord& r, bool userToNet, int headerIndent) {
    const DWORD cat = DCAT_HEADER;
    if (c.overflow) return DECODE_FULL;
    if (!c.Has(cat)) return DECODE_OK;

    EmitString(c, cat, headerIndent, 3, IDS_HDR_NR);
    // Record numbers count from 0 and are shown from 1.
    EmitFormatted(c, cat, 1, 4, "%-8u", r.number + 1);
    EmitString(c, cat, 2, 3, IDS_HDR_DATE);
    FormatDate(c, r);
    EmitText(c, cat, 1, 4);
    EmitString(c, cat, 6, 3, IDS_HDR_TIME);
    FormatTime(c, r);
    EmitText(c, cat, 1, 4);
    EndLine(c, cat);

    EmitString(c, cat, headerIndent, 3, IDS_HDR_LENGTH);
    // The length shown is one less than the data length, so 21 gives 20; an empty record stays at
    // 0 instead of going below it.
    EmitFormatted(c, cat, 1, 4, "%-4u", r.dataLen > 0 ? r.dataLen - 1 : 0);
    const bool frame = r.IsFrame();
    if (frame || r.type == STRACE_L1_STATUS) {
        EmitString(c, cat, 6, 3, IDS_HDR_DIRECTION);
        UINT direction;
        if (c.protocol == 0)
            direction = userToNet ? IDS_HDR_DIR_TN : IDS_HDR_DIR_NT;
        else
            direction = userToNet ? IDS_HDR_DIR_AL : IDS_HDR_DIR_LA;
        EmitString(c, cat, 1, 4, direction);
    }
    if (frame) {
        EmitString(c, cat, 4, 3, IDS_HDR_CRC);
        EmitString(c, cat, 1, 4, r.crcError ? IDS_HDR_CRC_ERROR : IDS_HDR_CRC_OK);
        // The first EndLine closes the CRC line, the second leaves a blank one. Adding 255 and
        // masking subtracts one modulo 256, in step with the length above: 44 gives 299 AND 0xFF =
        // 43.
        if (r.dataLen != r.realLen) {
            EndLine(c, cat);
            EndLine(c, cat);
            EmitString(c, cat, 2, 0, IDS_HDR_TRUNCATED);
            // The real length is kept in 8 bits, and so is the value shown.
            EmitFormatted(c, cat, 1, 0, "%-4u", (r.realLen + 255) & 0xFF);
        }
    }
    return EndLine(c, cat);
}

} // namespace qxdec
