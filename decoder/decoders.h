// Entry points of the decoders of one record and the hooks between them.
#pragma once

#include "context.h"

// Returns from the calling decoder when an expression gives a non-zero
// status (1 cannot go on, 4 output full).
#define QXD_TRY(expr)                                                                                        \
    do {                                                                                                     \
        const int qxd_status_ = (expr);                                                                      \
        if (qxd_status_) return qxd_status_;                                                                 \
    } while (0)

namespace qxdec {

// ---- Layer 2 (lapd.cpp) ----
// The layer-2 section of a frame: 0, 1 (no octet at all) or 4.
int DecodeLayer2(DecodeContext& c);
// SAPI and TEI only, for a reassembled message.
int DecodeLayer2Short(DecodeContext& c);
// The SAPI, C/R, EA, TEI, EA octets of an ISDN address (also used for the
// ISDN user ports of V5): 0, 1 (frame ended) or 4.
int DecodeIsdnAddress(DecodeContext& c);
// The meaning of an Ai value for the TEI management message in the layer
// state, or 0 when there is none.
WORD TeiAiMeaning(const DecodeContext& c, BYTE ai);
// Short SAPI name for the table row.
WORD SapiShortName(BYTE sapi);

// ---- Layer 3 (layer3.cpp) ----
int DecodeLayer3(DecodeContext& c);
// Layer 3 of an ISDN frame (also of a V5 ISDN user port), chosen by SAPI.
int IsdnLayer3BySapi(DecodeContext& c);
// The element walk from the current octet to the frame end: 0, 1 or 4.
int DecodeIeList(DecodeContext& c, int indent, bool separators);
// Shows the content of an element without a decoder; usable as tIeDecoder.
int DumpIeContent(DecodeContext* c, int indent);
// Helpers of the single-octet element decoders.
int DecodeSingleOctetByTable(DecodeContext& c, const tCodeText* names, int indent);
int DecodeSingleOctetFields(DecodeContext& c, const tFieldDesc& first, const tFieldDesc* second, int indent);
void NoteRowIe(DecodeContext& c, WORD name, WORD length, DWORD start);
void NoteFilterIe(DecodeContext& c, BYTE code);
void NoteFilterIeCodeset(DecodeContext& c, BYTE identifier);

// ---- Protocol tables (prot_tables.cpp) ----
const tProtTables* ProtocolTables(BYTE discriminator);
WORD DiscriminatorShortName(BYTE discriminator);
extern const tCodeText kDiscriminatorNames[];
extern const tProtTables kQ931Tables;
extern const tProtTables kCornetTables;
extern const tProtTables k1tr6N0Tables;
extern const tProtTables k1tr6N1Tables;
extern const tProtTables kEmptyTables;
// Layer-2 value lists (lapd.cpp), also exported through tFilterInfo.
extern const tCodeText kSapiNames[];
extern const tCodeText kIFormatNames[];
extern const tCodeText kUFormatNames[];
extern const tCodeText kSFormatNames[];
// V5 protocols by envelope-function address (prot_tables.cpp).
extern const tCodeText kV5ProtocolNames[];
extern const tV5ProtEntry kV5Protocols[];

// ---- Header lines (header_lines.cpp) ----
// Source line of the record in the context.
int WriteSourceLine(DecodeContext& c);
// Number, date, time, length, direction, CRC and truncation lines of a record.
int WriteRecordLines(DecodeContext& c, const PreparedRecord& r, bool userToNet, int headerIndent);

// ---- Decoders of other layers and record kinds, each in files of its own
// (v5_*.cpp, x25_*.cpp, shdsl_eoc.cpp, linetrace.cpp, tester_*.cpp) ----
// V5: envelope-function address before layer 2 (0 decoded, else the frame
// ends there), the data-link address in place of the ISDN address, and the
// V5 layer 3.
int DecodeV5EnvelopeAddress(DecodeContext& c);
int DecodeV5DataLinkAddress(DecodeContext& c);
int V5Layer3(DecodeContext& c);
// X.25 packet layer of SAPI 16 frames; sets ls.x25PacketName.
int DecodeX25PacketLayer(DecodeContext& c);
// SHDSL EOC record parsed for its table row: true when it parsed; then
// *message is the message name (0 when no message was recognised) and
// *netToUser the direction flag.
bool ParseShdslEocForRow(DecodeContext& c, WORD* message, bool* netToUser);

// Decoder of a record type other than a D-channel frame: 0, 1 or 4.
typedef int (*RecordDecoder)(DecodeContext& c);
// Tester records, line trace, SHDSL EOC and test trace (a null decoder
// shows the record's bytes only).
extern const RecordDecoder kDecodeInfoText;
extern const RecordDecoder kDecodeRemoteSignal;
extern const RecordDecoder kDecodeBert;
extern const RecordDecoder kDecodeTestTrace;
extern const RecordDecoder kDecodeShdslEoc;
extern const RecordDecoder kDecodeLineTrace;
extern const RecordDecoder kDecodeL1Status;
extern const RecordDecoder kDecodeTraceInfo;

// ---- Filter (filter.cpp) ----
// Parse levels of a record for the filter.
enum ParseLevel { kLevelNone = 0, kLevelLayer1 = 1, kLevelLayer2 = 2, kLevelLayer3 = 3 };
// The verdict for a parsed record: 1 passes, 0 filtered out.
DWORD FilterByLevel(DecodeContext& c, int level, const BYTE* settings);

} // namespace qxdec
