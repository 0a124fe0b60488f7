// The optical pages in the framework's test host: the shared result-page
// fixture run in both container versions, the two grids of template 7509,
// and the PON identifier block built byte by byte.
#pragma once

#include "result_pages.h"

#include <string>
#include <vector>

namespace opticaltest {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using Rows = std::vector<std::vector<std::u16string>>;

constexpr WORD kFlagged = 0x8000;

class OpticalPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    int Version() const { return GetParam(); }
    CMeasProtView* Open(const std::vector<std::pair<WORD, Bytes>>& records);
    // The nth page of the type inside the "Line Result" group.
    CMDlgView* ShowLineResult(WORD type, int nth = 0) { return SelectInGroup(u"Line Result", type, nth); }
    // The grids of a page on template 7509, header row included.
    Rows ConfigRows(CMDlgView* page) const;
    Rows ResultRows(CMDlgView* page) const;
    // Any grid of a page by its control id, header row included.
    Rows GridRows(CMDlgView* page, int id) const;
    // The CSV export from the first section with that heading on.
    std::u16string Csv(const std::u16string& heading) { return CsvSection(ExportCsv(), heading); }
};

// An 18-byte PON identifier block: the flag, then the data bytes (the rest
// zero).
Bytes PonIdBlock(BYTE flag, const Bytes& data);
// Bytes of an 8-bit text.
Bytes Ascii(const std::string& text);
// Copies bytes into a body at an offset (the body grows when needed).
void PutBytes(Bytes& body, size_t at, const Bytes& bytes);

// A VLAN filter table (417 bytes) of managed entities, each {ME ID, FO,
// VLAN entries {PCP, CFI, VLAN ID}}.
struct VlanEntry {
    BYTE pcp, cfi;
    WORD id;
};
struct ManagedEntity {
    WORD meId;
    BYTE fo;
    std::vector<VlanEntry> vlans;
};
Bytes VlanTable(const std::vector<ManagedEntity>& entities);

// The 33-byte level check body of types 586, 602 and 591.
struct Body586Fields {
    BYTE refFlag = 0;
    WORD ref = 0;
    BYTE format = 0;
    Bytes block = PonIdBlock(1, {1, 2, 3, 4, 5, 6, 7});
    WORD olt = 25, ont = WORD(-183);
    BYTE odn = 3;
    WORD att = 215, oltRef = 12, diff = 7;
};

Bytes Body586(const Body586Fields& f);

// The CSV lines of rows (";label;value;\n", the value left out when empty).
std::u16string CsvOf(const Rows& rows);

} // namespace opticaltest
