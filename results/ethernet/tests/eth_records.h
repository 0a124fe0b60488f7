// Record bodies of the Ethernet pages for the family's tests, zero-filled to
// their type's full length, with little-endian field setters; records of
// either container version; the CSV an exporter writes; windowless grids.
#pragma once

#include "afx.h"
#include "mprecord.h"
#include "spreadsheet.h"

#include <functional>
#include <string>
#include <vector>

namespace ethtest {

using Bytes = std::vector<BYTE>;

// The full body length of a type of the family's pages (LLDP: no neighbour).
size_t BodyLength(WORD type);
// A zero body of the type's length.
Bytes ZeroBody(WORD type);

void SetW(Bytes& b, size_t at, WORD v);
void SetD(Bytes& b, size_t at, DWORD v);
void SetBytes(Bytes& b, size_t at, const Bytes& bytes);
void SetText(Bytes& b, size_t at, const char* text);

// A record as a container of the version holds it (line 0 in version 6).
Bytes RecordBytes(int version, WORD type, const Bytes& body);
inline const tagMpRecord* AsRecord(const Bytes& record) {
    return reinterpret_cast<const tagMpRecord*>(record.data());
}

// What the writer wrote to a fresh file, as text; *ok gets its result.
std::u16string CsvOf(const std::function<BOOL(HANDLE)>& write, BOOL* ok = nullptr);

// A grid without a window, set up with one fixed row and the header texts.
struct TestGrid {
    explicit TestGrid(std::initializer_list<const char16_t*> header);
    CSpreadSheet grid;
    std::vector<std::vector<std::u16string>> Texts() const;
};

} // namespace ethtest
