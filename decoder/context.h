// The state of one decoding call: the output being written, the record and
// the cursor through its frame, and what the layer decoders found.
// Everything lives on the stack of the export that was called.
#pragma once

#include "qxdecode.h"
#include "resource.h"
#include "win/msvc_format.h"

#include <cstddef>

struct tValDesc;

// Called after a field's value has been shown (the value is in ctx->value);
// returns 0, or 4 when the output is full.
typedef int (*tSpecialFn)(DecodeContext* ctx, const tValDesc* desc);

// How a value is shown. Categories are bit numbers of the category mask.
struct tValDesc {
    char format[12];         // printf format of the value; empty: no value text
    WORD label;              // string id of the label
    const tCodeText* values; // meaning of the value, or null
    tSpecialFn special;      // called after the value, or null
    DWORD lineEnd;           // non-zero: a line end follows the field
    BYTE rawCategory;        // offset, hex and bit-pattern columns
    BYTE labelCategory;      // label and the line
    BYTE valueCategory;      // value text
    BYTE meaningCategory;    // meaning text
};

// A field within one octet: (octet & mask) >> shift.
struct tFieldDesc {
    BYTE mask;
    BYTE shift;
    tValDesc val;
};

// A field across two octets:
// (((first & mask1) << (8 - width)) + (second & mask2)) >> shift, 16 bits.
struct tField2Desc {
    BYTE mask1;
    BYTE mask2;
    BYTE shift;
    BYTE width;
    tValDesc val;
};

// What a decoding call is for.
enum DecodeMode : BYTE {
    kModeDecode,   // decode text (decode, IsdnDchSegMsg)
    kModeTableRow, // parse for the table row (FillTraceTable)
    kModeFilter,   // parse for the filter (Filter)
};

// A record after the common preparation.
struct PreparedRecord {
    const _STRACE* rec = nullptr;
    BYTE rawType = 0;     // bType as stored
    BYTE type = 0;        // 0x52/0x62 with trailer become 0x50/0x60
    bool trailer = false; // a 0x52/0x62 trailer was found and removed
    const BYTE* data = nullptr;
    DWORD storedLen = 0; // wLen as stored
    DWORD dataLen = 0;   // data bytes without the trailer
    DWORD realLen = 0;   // real frame length (line byte included)
    bool crcError = false;
    DWORD devId = 0;
    DWORD number = 0; // dwNr
    DWORD time0 = 0, time1 = 0;

    bool IsFrame() const { return type == STRACE_DCH_TN || type == STRACE_DCH_NT; }
    bool HasOctets() const { return dataLen >= 2; }
    BYTE DevIdByte(int i) const { return static_cast<BYTE>(devId >> (8 * i)); }
    bool HasData(DWORD index) const { return index < dataLen; }
    BYTE Data(DWORD index) const { return index < dataLen ? data[index] : 0; }
};

// An element noted for the table row.
struct RowIe {
    WORD name;
    WORD length; // identifier, length and content octets
    DWORD start; // frame offset of the identifier
};

// An element noted for the filter.
struct FilterIe {
    BYTE codeset;
    BYTE value;
};

#define QXD_ROW_IES 11
#define QXD_FILTER_IES 50

struct LayerState {
    // ---- layer 2 ----
    bool crBit;
    bool isCommand;
    bool addressDecoded;
    bool teiDecoded;
    bool typeDecoded;
    bool carriesL3;
    bool efAddressDecoded; // V5 envelope-function address
    BYTE sapi;
    BYTE tei;
    BYTE format; // 0 information, 1 supervisory, 3 unnumbered
    BYTE type;   // 0 I; S code; U code ((control & 0xEC) >> 2)
    WORD typeName;
    BYTE nr;
    bool teiMessageDecoded;
    BYTE teiMessageType;
    BYTE aiCount; // at most 7 are counted
    BYTE ai[8];

    // ---- V5 (filled by the V5 decoders) ----
    WORD efAddress;
    BYTE v5Protocol;       // 0 PSTN .. 4 link control, 5 reserved, 6 ISDN user port
    bool v5AddressDecoded; // layer-3 address
    WORD v5Address;
    bool v5BccFromAn; // BCC reference created by the AN

    // ---- layer 3 ----
    DWORD l3Offset;          // frame offset of layer 3
    DWORD messageTypeOffset; // frame offset of the message type octet
    bool pdDecoded;
    BYTE pd;
    WORD pdShortName;
    const tProtTables* prot;
    bool crDecoded;
    BYTE crLength;
    BYTE crFlag;
    WORD crFlagText;
    WORD crValue;
    bool messageDecoded;
    BYTE messageType;
    WORD messageName;
    bool nationalDecoded;
    BYTE nationalType;
    WORD nationalName;
    BYTE activeCodeset;
    BYTE lockedCodeset;
    bool locking;
    bool wasShift;
    WORD ieLength; // current element
    DWORD ieEnd;   // frame offset just past the current element
    RowIe rowIes[QXD_ROW_IES];
    BYTE rowIeCount;
    bool rowIeMore;
    FilterIe filterSingle[QXD_FILTER_IES];
    BYTE filterSingleCount;
    FilterIe filterVariable[QXD_FILTER_IES];
    BYTE filterVariableCount;

    // ---- segmented messages (set by the Segmented message element) ----
    bool isSegment;
    bool firstSegment;
    BYTE segmentsRemaining;
    BYTE segmentedType;
    BYTE segmentedNationalType;
    DWORD segmentDataOffset;
    DWORD segmentDataLength;

    // ---- X.25 packet layer ----
    WORD x25PacketName; // string id of the packet type, 0 when none
};

struct DecodeContext {
    tDecodeParam* param = nullptr;
    DWORD mask = 0;
    DecodeMode mode = kModeDecode;

    // Output
    BYTE* out = nullptr;
    DWORD capacity = 0;
    DWORD size = 0;
    bool overflow = false;
    WORD code = 0; // code of the last entry written; line ends carry it
    char text[512] = {};

    // Layout
    int baseIndent = 0;
    int labelColumn = 2;
    int column2 = 11;
    int valueOffset = 8;

    // Record and frame
    PreparedRecord rec;
    BYTE protocol = 0; // 0 ISDN, 1 V5
    bool userToNet = true;
    const BYTE* frame = nullptr; // the octets to decode (data byte 1 on)
    DWORD cur = 0;               // current octet
    DWORD end = 0;               // frame length
    DWORD value = 0;             // value of the field being rendered

    LayerState ls = {};

    bool Has(DWORD cat) const { return (mask & cat) != 0; }
    bool ParseOnly() const { return (mask & DCAT_PARSE_ONLY) != 0; }
    bool AtEnd() const { return cur >= end; }
    BYTE Octet() const { return cur < end ? frame[cur] : 0; }
    BYTE OctetAt(DWORD pos) const { return pos < end ? frame[pos] : 0; }
    DWORD Remaining() const { return cur < end ? end - cur : 0; }
    int Status() const { return overflow ? DECODE_FULL : DECODE_OK; }
};

namespace qxdec {

// The mask value of a category bit number.
inline DWORD Cat(int bit) {
    return (bit >= 0 && bit < 32) ? (1u << bit) : 0;
}

// ---- Set-up (record.cpp) ----
void PrepareRecord(const _STRACE* rec, PreparedRecord& out);
// Fresh context for a call: output taken from the parameter block (whose size
// and overflow are cleared), record prepared, column map chosen.
void SetupContext(DecodeContext& c, tDecodeParam* param, DecodeMode mode);
// Points the frame cursor at the octets of a prepared record.
void SetFrame(DecodeContext& c);
// The column map of a protocol: row slot -> table column (0xFF: none).
const BYTE* ColumnMap(BYTE protocol);
// Table columns of a protocol (0 for an unsupported one).
int ColumnCount(BYTE protocol);

// ---- Output (output.cpp) ----
int WriteEntry(DecodeContext& c, DWORD cat, WORD code, int indent, const char* text, size_t length);
int BeginLine(DecodeContext& c, DWORD cat, int indent);
int EndLine(DecodeContext& c, DWORD cat);
int EmitText(DecodeContext& c, DWORD cat, int indent, WORD code);
int EmitString(DecodeContext& c, DWORD cat, int indent, WORD code, UINT id);
int EmitFormatted(DecodeContext& c, DWORD cat, int indent, WORD code, const char* format, DWORD value);
int EmitBitPattern(DecodeContext& c, DWORD cat, int indent, WORD code, BYTE mask, BYTE octet);
int EmitBinary(DecodeContext& c, DWORD cat, int indent, WORD code, int n, DWORD value);
int EmitOffsetAndByte(DecodeContext& c, DWORD pos, int catBit);
int EmitHexLines(DecodeContext& c, DWORD cat, int indent, WORD code, DWORD count, const BYTE* p, int extra);
// The two upper-case hexadecimal digits of an octet ("%02X").
inline void PutHexOctet(char* out, BYTE octet) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out[0] = kHex[octet >> 4];
    out[1] = kHex[octet & 0xF];
}
int EmitQuotedText(DecodeContext& c, DWORD cat, const BYTE* p, DWORD count, int indent);
int EmitQuotedRange(DecodeContext& c, int catBit, DWORD from, DWORD to, int mode, int extra);
int EmitUndecoded(DecodeContext& c, UINT titleId, UINT octetTextId, WORD titleCode, int rawBit, int labelBit,
                  int extra, DWORD count);
int EmitError(DecodeContext& c, UINT id);
int EmitErrorIn(DecodeContext& c, int catBit, int indent, UINT id);
int EmitTextOr(DecodeContext& c, bool keep, const char* alternative);
int EmitTextTagged(DecodeContext& c, const char* tag);
// Formats by the layer's printf rules (MSVC's: "%#.4E" of 0.002 is
// "2.0000E-003") into out, cut to fit size with its terminator; returns the
// length written. Every number text of the decoder is made here.
int FormatCut(char* out, size_t size, const char* format, const qx::FormatArg* args, size_t count);
template <class... A> int FormatInto(char* out, size_t size, const char* format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatCut(out, size, format, nullptr, 0);
    } else {
        const qx::FormatArg list[] = {qx::MakeFormatArg(args)...};
        return FormatCut(out, size, format, list, sizeof...(A));
    }
}
// The same into the context's text buffer.
template <class... A> void FormatText(DecodeContext& c, const char* format, const A&... args) {
    FormatInto(c.text, sizeof(c.text), format, args...);
}

// Sentinel sets of measured values; the string id of a value's tag, or 0.
enum SentinelSet { kSentinel32, kSentinel16, kSentinelSigned16, kSentinelTopBit32 };
UINT SentinelTag(SentinelSet set, DWORD value);

void SetLabelColumn(DecodeContext& c, int catBit);
// Moves the cursor by n; at or past the frame end writes "Unerwartetes Ende
// des Rahmens!" and returns 1.
int Advance(DecodeContext& c, DWORD n);
// Moves the cursor by n within the current element; at or past its end
// writes the "content longer" error and returns 1.
int AdvanceInIe(DecodeContext& c, DWORD n);
// Copies up to size - 1 bytes and a NUL; returns the bytes copied.
size_t CopyText(const BYTE* from, size_t length, char* buffer, size_t size);
// The string id of a code in a value list (its default when not listed).
WORD LookupText(const tCodeText* list, DWORD code);

// ---- Value renderers (render.cpp) ----
int DecodeField(DecodeContext& c, const tFieldDesc& f, int indent);
int DecodeFieldEx(DecodeContext& c, const tFieldDesc& f, int indent, bool startsOctet);
int DecodeField2(DecodeContext& c, const tField2Desc& f, int indent);
int DecodeOctet(DecodeContext& c, const tValDesc& d, int indent);
int DecodeWord(DecodeContext& c, const tValDesc& d, int indent);
int DecodeNumber(DecodeContext& c, const tValDesc& d, int indent, int count);
int DecodeNumberLE(DecodeContext& c, const tValDesc& d, int indent, int count);
int RenderValue(DecodeContext& c, DWORD value, const tValDesc& d, int indent);
// Special functions: the current octet as a character in single quotes.
int RenderChar(DecodeContext* c, const tValDesc* d);
int RenderControlChar(DecodeContext* c, const tValDesc* d);
// The record's date ("%02u.%02u.%04u") and time ("%02u:%02u:%02u:%03u") into
// the text buffer.
void FormatDate(DecodeContext& c, const PreparedRecord& r);
void FormatTime(DecodeContext& c, const PreparedRecord& r);

} // namespace qxdec
