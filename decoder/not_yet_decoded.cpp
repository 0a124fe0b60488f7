// Decoders of layers and record kinds that this library does not decode
// yet. Each is replaced by its own implementation file; the callers already
// handle the "not decoded" answers given here.
#include "decoders.h"

namespace qxdec {

// V5: without the envelope-function address decoder a V5 frame ends before
// layer 2.
int DecodeV5EnvelopeAddress(DecodeContext& c) {
    return DECODE_CANNOT;
}

int DecodeV5DataLinkAddress(DecodeContext& c) {
    return DECODE_CANNOT;
}

int V5Layer3(DecodeContext& c) {
    return c.Status();
}

// X.25 packet layer: no packet type is named.
int DecodeX25PacketLayer(DecodeContext& c) {
    return c.Status();
}

// SHDSL EOC: the record does not parse.
bool ParseShdslEocForRow(DecodeContext&, WORD*, bool*) {
    return false;
}

const RecordDecoder kDecodeInfoText = nullptr;
const RecordDecoder kDecodeRemoteSignal = nullptr;
const RecordDecoder kDecodeBert = nullptr;
const RecordDecoder kDecodeTestTrace = nullptr;
const RecordDecoder kDecodeShdslEoc = nullptr;
const RecordDecoder kDecodeLineTrace = nullptr;
const RecordDecoder kDecodeL1Status = nullptr;
const RecordDecoder kDecodeTraceInfo = nullptr;

} // namespace qxdec
