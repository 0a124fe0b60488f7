// The filter evaluation on the decoder's own parse of a record: what the
// layer decoders found (the layer state) goes to the evaluation.
#include "decoders.h"
#include "filter_parse.h"

#include <algorithm>

namespace qxdec {

namespace {

// The layer state of an ISDN frame as the evaluation reads it.
void FromLayerState(const DecodeContext& c, int level, qx::FilterFrameInfo& f) {
    const PreparedRecord& r = c.rec;
    const LayerState& ls = c.ls;
    f.type = r.type;
    f.isFrame = r.IsFrame();
    f.crcError = r.crcError;
    f.level = level;
    // Layer-1 state records are judged by the layer-1 level whatever data
    // they carry.
    if (r.type == STRACE_L1_STATUS || r.type == STRACE_L1_ON || r.type == STRACE_L1_OFF)
        f.level = std::max(f.level, int(kLevelLayer1));

    f.addressDecoded = ls.addressDecoded;
    f.sapi = ls.sapi;
    f.teiDecoded = ls.teiDecoded;
    f.tei = ls.tei;
    f.typeDecoded = ls.typeDecoded;
    f.format = ls.format;
    f.frameType = ls.type;
    f.carriesLayer3 = ls.carriesL3;

    f.pdDecoded = ls.pdDecoded;
    f.pd = ls.pd;
    f.crDecoded = ls.crDecoded;
    f.crLength = ls.crLength;
    f.crValue = ls.crValue;
    f.messageDecoded = ls.messageDecoded;
    f.messageType = ls.messageType;
    f.nationalDecoded = ls.nationalDecoded;
    f.nationalType = ls.nationalType;

    f.singleCount = std::min<int>(ls.filterSingleCount, qx::kFilterNotedIeMax);
    for (int i = 0; i < f.singleCount; ++i)
        f.single[i] = {ls.filterSingle[i].codeset, ls.filterSingle[i].value};
    f.variableCount = std::min<int>(ls.filterVariableCount, qx::kFilterNotedIeMax);
    for (int i = 0; i < f.variableCount; ++i)
        f.variable[i] = {ls.filterVariable[i].codeset, ls.filterVariable[i].value};
}

} // namespace

DWORD FilterByLevel(DecodeContext& c, int level, const BYTE* settings) {
    if (!settings) return 1;
    qx::FilterFrameInfo frame;
    if (c.protocol == 1) {
        // The envelope-function and V5 layer-3 addresses are read by the
        // filter's own parse until the decoder reads them.
        size_t bytes = STRACE_HEADER_SIZE + std::min<size_t>(c.rec.storedLen, STRACE_MAX_DATA);
        qx::ParseRecordForFilter(c.rec.rec, bytes, 1, &frame);
    } else {
        FromLayerState(c, level, frame);
    }
    const auto& filter = *reinterpret_cast<const FILTER_SETTINGS*>(settings);
    return qx::EvaluateParsedFilter(filter, frame, c.protocol) == 0 ? 0 : 1;
}

} // namespace qxdec
