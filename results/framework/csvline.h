// The CSV line writer of the result exports and the byte-order helpers of the
// record converters.
//
// A CSV line is UTF-16LE text without a byte-order mark: indent empty leading
// fields, then up to five fields, each followed by ";", and an optional LF.
// An empty field is not written at all: the fields that are written close up
// to the left (the tools that read the exports expect this).
#pragma once

#include "afx.h"

#include <vector>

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

// While one lives on this thread, WriteCsvLine and WriteUtf16Le gather what
// they write to its file and write it in pieces of kPiece bytes, so that a
// whole export makes a few writes instead of one per line. A piece that
// fails to write fails the call that wrote it, with the last error set;
// Flush writes the rest with the same result. What is not flushed when the
// buffer ends is dropped (the export has failed by then).
class CCsvWriteBuffer {
public:
    static constexpr size_t kPiece = 65536;

    explicit CCsvWriteBuffer(HANDLE file);
    ~CCsvWriteBuffer();
    CCsvWriteBuffer(const CCsvWriteBuffer&) = delete;
    CCsvWriteBuffer& operator=(const CCsvWriteBuffer&) = delete;

    BOOL Flush();

private:
    friend BOOL WriteUtf16Le(HANDLE file, const WCHAR* text, size_t length);
    BOOL Add(const void* bytes, size_t size);

    HANDLE m_file;
    std::vector<BYTE> m_bytes;
    CCsvWriteBuffer* m_pOuter;
};

WORD SwapWord(WORD value);
DWORD SwapDword(DWORD value);
// Byte-swaps the 16-bit field at the pointer (which need not be aligned).
void SwapWordInPlace(WORD* field);

#pragma GCC visibility pop
