// IsdnDchSegMsg: the decode text of a segmented message, reassembled from
// the record and the neighbouring segment records of the trace.
#include "decoders.h"

namespace qxdec {

DWORD DecodeSegmentedMessage(tDecodeParam* param);

namespace {

int SegmentError(DecodeContext& c, UINT id) {
    c.mask = DCAT_TEXT;
    EmitError(c, id);
    return DECODE_CANNOT;
}

// The record's own segment: its layers 2 and 3 parsed, the segment
// information taken from its Segmented message element.
int FindCallerSegment(DecodeContext& c) {
    const bool parsed = c.rec.IsFrame() && c.rec.HasOctets() && DecodeLayer2(c) == DECODE_OK &&
                        c.ls.carriesL3 && DecodeLayer3(c) == DECODE_OK && c.ls.messageDecoded;
    if (!parsed) return SegmentError(c, IDS_SEG_CANT_DECODE);
    if (!c.ls.isSegment) return SegmentError(c, IDS_SEG_NO_ELEMENT);
    // Collecting and joining the other segments is not done yet.
    return SegmentError(c, IDS_SEG_CANT_DECODE);
}

} // namespace

DWORD DecodeSegmentedMessage(tDecodeParam* param) {
    if (!param) return DECODE_CANNOT;
    const DWORD mask = param->mask;
    const _STRACE* rec = param->rec;
    DecodeContext c;
    SetupContext(c, param, kModeDecode);
    EmitString(c, DCAT_TEXT, 0, 1, IDS_TITLE_ISDN);
    EndLine(c, DCAT_TEXT);
    EmitString(c, DCAT_TEXT, 0, 1, IDS_TITLE_SEGMENTED);
    EndLine(c, DCAT_TEXT);

    param->mask = DCAT_PARSE_ONLY;
    c.mask = DCAT_PARSE_ONLY;
    int result = FindCallerSegment(c);

    param->mask = mask;
    param->rec = rec;
    if (c.overflow) result = DECODE_FULL;
    return static_cast<DWORD>(result);
}

} // namespace qxdec
