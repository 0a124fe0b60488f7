// Helpers of the decoders of the tester's own records (start-trace
// information, BERT, layer-1 status, remote-control signals, line trace,
// SHDSL EOC and test trace): data bytes read within the record, and lines of
// label, value and meaning in DCAT_TEXT.
#pragma once

#include "decoders.h"

namespace qxdec {

// Category bit numbers of tester-record fields: the raw columns only under
// DCAT_RAW, which no caller sets; label, value and meaning under DCAT_TEXT.
constexpr BYTE kTrRawBit = 0;
constexpr BYTE kTrTextBit = 2;

// A descriptor of a tester-record field with a line end.
#define QXD_TR_FIELD(format, label, values)                                                                  \
    { format, label, values, nullptr, 1, kTrRawBit, 2, 2, 2 }

// Data bytes of the record (data byte 0 is the line byte), little-endian.
// Callers check with HasBytes first; a byte outside the record reads as 0.
inline bool HasBytes(const DecodeContext& c, DWORD from, DWORD count) {
    return from <= c.rec.dataLen && count <= c.rec.dataLen - from;
}
inline DWORD DataU8(const DecodeContext& c, DWORD i) {
    return c.rec.Data(i);
}
inline DWORD DataU16(const DecodeContext& c, DWORD i) {
    return c.rec.Data(i) | (static_cast<DWORD>(c.rec.Data(i + 1)) << 8);
}
inline DWORD DataU32(const DecodeContext& c, DWORD i) {
    return DataU16(c, i) | (DataU16(c, i + 2) << 16);
}

// A section title (code 1) and a line end.
int TesterTitle(DecodeContext& c, UINT id);
// The record ends before a field it needs: "Unerwartetes Ende des Rahmens!"
// and result 1.
int RecordTooShort(DecodeContext& c);
// An empty line.
int EmptyLine(DecodeContext& c);
// label (at indent + 2), the context's text in the value column, line end.
int TextValueLine(DecodeContext& c, UINT label, int indent);
// label, six blanks, the context's text in the meaning column, line end.
int TextMeaningLine(DecodeContext& c, UINT label, int indent);
// label, six blanks, a string in the meaning column, line end.
int StringMeaningLine(DecodeContext& c, UINT label, int indent, UINT text);
// Copies a text field of the record into the context's text buffer: at most
// `count` bytes from data byte `from`, never past the record, up to the first
// NUL; control characters become '.', so that an entry holds no line break.
void CopyDataText(DecodeContext& c, DWORD from, DWORD count);

} // namespace qxdec
