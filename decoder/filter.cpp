// Filter: parses a record as far as the protocol criteria need and judges
// it against the filter settings record.
#include "decoders.h"

namespace qxdec {

DWORD RunFilter(tDecodeParam* param, const void* settings);

namespace {

// Parses the record without output; returns the level it reached.
int ParseForFilter(DecodeContext& c) {
    const PreparedRecord& r = c.rec;
    if (!r.HasOctets()) {
        const bool layer1 = r.IsFrame() || r.type == STRACE_L1_ON || r.type == STRACE_L1_OFF;
        return layer1 ? kLevelLayer1 : kLevelNone;
    }
    if (r.type == STRACE_L1_STATUS) return kLevelLayer1;
    if (!r.IsFrame()) return kLevelNone;
    if (DecodeLayer2(c) != DECODE_OK) return kLevelLayer1;
    if (!c.ls.carriesL3) return kLevelLayer2;
    return DecodeLayer3(c) == DECODE_OK ? kLevelLayer3 : kLevelLayer2;
}

} // namespace

DWORD RunFilter(tDecodeParam* param, const void* settings) {
    if (!param) return 0;
    param->mask = DCAT_PARSE_ONLY;
    if (param->settings && param->settings->protocol >= 2) return param->result;
    DecodeContext c;
    SetupContext(c, param, kModeFilter);
    const int level = ParseForFilter(c);
    param->result = FilterByLevel(c, level, static_cast<const BYTE*>(settings));
    return param->result;
}

} // namespace qxdec
