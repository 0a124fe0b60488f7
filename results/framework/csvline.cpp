#include "csvline.h"

#include <bit>
#include <cstring>
#include <vector>

CString BuildCsvLine(int indent, const CString& c1, const CString& c2, const CString& c3, const CString& c4,
                     const CString& c5, BOOL newline) {
    CString line;
    for (int i = 0; i < indent; ++i)
        line += u';';
    for (const CString* field : {&c1, &c2, &c3, &c4, &c5}) {
        if (field->IsEmpty()) continue;
        line += *field;
        line += u';';
    }
    if (newline) line += u'\n';
    return line;
}

BOOL WriteCsvLine(int indent, CString c1, CString c2, CString c3, CString c4, CString c5, HANDLE file,
                  BOOL newline) {
    CString line = BuildCsvLine(indent, c1, c2, c3, c4, c5, newline);
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

BOOL WriteUtf16Le(HANDLE file, const WCHAR* text, size_t length) {
    if (length == 0) return TRUE;
    static_assert(sizeof(WCHAR) == 2);
    const void* data = text;
    // UTF-16LE whatever the host's byte order: a little-endian host writes
    // its characters as they are, another one a swapped copy.
    std::vector<BYTE> swapped;
    if constexpr (std::endian::native != std::endian::little) {
        swapped.resize(length * 2);
        for (size_t i = 0; i < length; ++i) {
            swapped[2 * i] = BYTE(text[i]);
            swapped[2 * i + 1] = BYTE(text[i] >> 8);
        }
        data = swapped.data();
    }
    const DWORD size = DWORD(length * 2);
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr)) return FALSE;
    if (written != size) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return TRUE;
}

WORD SwapWord(WORD value) {
    return WORD((value >> 8) | (value << 8));
}

DWORD SwapDword(DWORD value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

void SwapWordInPlace(WORD* field) {
    if (!field) return;
    WORD value;
    memcpy(&value, field, sizeof value);
    value = SwapWord(value);
    memcpy(field, &value, sizeof value);
}
