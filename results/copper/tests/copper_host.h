// The copper pages in the framework's test host: the shared result-page
// fixture run in both container versions, and record bodies built byte by
// byte from the record layouts.
#pragma once

#include "result_pages.h"

#include <array>
#include <string>
#include <vector>

namespace coppertest {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

constexpr WORD kFlagged = 0x8000;

// The pages of one test in a container of the parameter's version.
class CopperPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    int Version() const { return GetParam(); }
    CMeasProtView* Open(const std::vector<std::pair<WORD, Bytes>>& records);
    // The CSV export from the first section with that title on.
    std::u16string Csv(const std::u16string& title) { return CsvSection(ExportCsv(), title); }
};

// A grid's cell colours, row by row (CLR_DEFAULT where the cell has none).
std::vector<std::vector<COLORREF>> GridBackgrounds(CSpreadSheet* grid);
std::vector<std::vector<COLORREF>> GridTextColours(CSpreadSheet* grid);

// Cable result block (42 bytes).
Bytes CableBlock(WORD probe, const std::array<WORD, 9>& wires, const std::array<WORD, 9>& nears, WORD error);
// Multi-cable body: the 26-byte name field, the time of the test, the block.
Bytes MultiCableBody(const std::string& name, BYTE minute, BYTE hour, BYTE day, BYTE month, WORD year,
                     const Bytes& block);

// Little-endian fields of the given widths (bytes, value), one after the other.
Bytes Fields(std::initializer_list<std::pair<int, DWORD>> fields);

// Kelvane auto tests. Values: the 8-byte forms of each record type.
Bytes ShortValue(WORD value, BYTE decimals, BYTE prefix, BYTE qualifier);
Bytes LongValue(DWORD value, BYTE decimals, BYTE prefix, BYTE qualifier, BYTE frequency = 0);
Bytes TagValue(BYTE code, LONG value, BYTE decimals, BYTE prefix, BYTE qualifier);
// An element slot: valid flag, wire-pair code, value; in 202 and 203 one
// byte more and the frequency index.
Bytes Slot(BYTE valid, BYTE pair, const Bytes& value, BYTE frequency = 0);
struct KelTestEntry {
    BYTE kind = 0;
    BYTE elements = 0;
    WORD time = 0xFFFB;
    BYTE frequency = 0xFB, isoRange = 0xFB, command = 0xFB;
    std::vector<Bytes> slots; // up to five
};
// A test entry of the record type's size.
Bytes KelTestBytes(WORD type, const KelTestEntry& test);
// A body: result flag, error block, test count, the tests.
Bytes KelAutoBody(WORD type, BYTE resultFlag, BYTE count, const std::vector<KelTestEntry>& tests,
                  const Bytes& errorBlock = Bytes(5, 0));

} // namespace coppertest
