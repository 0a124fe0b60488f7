// Field reads and rows that the PON pages share beside CMpRecordReader.
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

constexpr WORD kU16NotPresent = 0xFFFB;
constexpr WORD kS16NotPresent = 0x8004;
constexpr WORD kS16NotReceived = 0x8000;
// The offset of a field that a record layout does not have.
inline constexpr int kPonNoField = -1;

// A signed 16-bit field as its bits; 0x8000 ("Not received (n/r)") when the
// record does not hold it (the reader's 0xFFFF would read as -1).
WORD PonS16(const CMpRecordReader& record, size_t offset);

// "PON ID Format:" with the text of the byte at offset (codes 0 to lastCode
// accepted); left out at 251 and when the record does not hold the byte.
void AddPonFormatRow(PonRows& rows, const CMpRecordReader& record, size_t offset, BYTE lastCode);

// The string of `label` with the text of the code byte at offset; left out
// when the record does not hold the byte.
void AddPonCodeRow(PonRows& rows, UINT label, const CMpRecordReader& record, size_t offset,
                   CString (*text)(BYTE));

// An unsigned number as "%u".
CString PonNumberText(unsigned value);

#pragma GCC visibility pop
