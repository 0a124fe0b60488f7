// The protocol-oriented judgement of a trace record against the filter
// settings record: layer 1 (layer-1 state records, CRC), layer 2 (SAPI, TEI,
// frame type; the V5 envelope-function address), layer 3 (protocol
// discriminator, call reference, message type, information elements of the
// four ISDN call-control protocols; the V5 protocols' address, message and
// element levels). The decoder's Filter export calls it.
#pragma once

#include "../filter/filter_settings.h"
#include "filter_parse.h"

#include <cstddef>

namespace qx {

// Judges `record`, of which `recordBytes` bytes (the 20-byte head included)
// can be read, against `settings`. protocol: 0 ISDN, 1 V5 (that of the
// decoder's settings block). Returns 1 when the record passes, 0 when it is
// filtered out, and -1 for another protocol (nothing evaluated). A null
// settings record lets every record pass.
int EvaluateFilter(const FILTER_SETTINGS* settings, const _STRACE* record, size_t recordBytes, int protocol);

} // namespace qx
