// The CSV line writer of the result exports and the byte-order helpers of the
// record converters.
//
// A CSV line is UTF-16LE text without a byte-order mark: indent empty leading
// fields, then up to five fields, each followed by ";", and an optional LF.
// An empty field is not written at all: the fields that are written close up
// to the left (the tools that read the exports expect this).
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

// The characters WriteCsvLine writes.
CString BuildCsvLine(int indent, const CString& c1, const CString& c2, const CString& c3, const CString& c4,
                     const CString& c5, BOOL newline);

// Writes the line to the open file in one write. TRUE when every byte was
// written (an empty line writes nothing and succeeds); FALSE, with the last
// error set, when the write failed or was short.
BOOL WriteCsvLine(int indent, CString c1, CString c2, CString c3, CString c4, CString c5, HANDLE file,
                  BOOL newline);

// Writes the characters to the open file as UTF-16LE in one write, with the
// same result as WriteCsvLine (no characters write nothing and succeed).
BOOL WriteUtf16Le(HANDLE file, const WCHAR* text, size_t length);

WORD SwapWord(WORD value);
DWORD SwapDword(DWORD value);
// Byte-swaps the 16-bit field at the pointer (which need not be aligned).
void SwapWordInPlace(WORD* field);

#pragma GCC visibility pop
