// Decoders of layers and record kinds that this library does not decode
// yet. Each is replaced by its own implementation file; the callers already
// handle the "not decoded" answers given here.
#include "decoders.h"

namespace qxdec {

// X.25 packet layer: no packet type is named.
int DecodeX25PacketLayer(DecodeContext& c) {
    return c.Status();
}

} // namespace qxdec
