// The wire type tables: where each layout keeps its entries, and the names
// of the entries as other pages offer them.
#pragma once

#include "hxcfgconfigwrap.h"

#include <afxwin.h>

#include <vector>

// What an entry holds besides velocity, input type and name.
enum class WireTypeExtras {
    None,
    WholeUnits, // resistance in Ohm/km at +3, capacitance in pF/m at +5
    Tenths,     // resistance in tenths at +3, its input type at +5, capacitance in tenths at +6
};

// One layout of a wire type block: entry i starts at nFirst + nStride * i;
// its name lies at +nName, nWidth characters in a field of nField bytes
// (15 blank-padded, or 24 blank-padded and a zero byte).
struct WireTypeLayout {
    WORD wId;
    int nEntries;
    int nFirst;
    int nStride;
    int nName;
    int nWidth;
    int nField;
    bool bSelected;      // +4 selects one of the entries
    bool bVelocityComma; // a decimal comma is read in the velocity
    WireTypeExtras extras;
};
// The layout of a block id; null for any other id.
const WireTypeLayout* HcfgWireTypeLayout(WORD id);

// The entry names of a block of the layout, each up to its NUL, untrimmed;
// only the part of a name field inside the block is read.
std::vector<CString> HcfgWireTypeNames(const BYTE* pBlock, int length, const WireTypeLayout& layout);

// Which wire type block a page lists.
enum class WireTypeBlock {
    FirstOfAll,        // the first block of any layout
    LastOfTwentyNamed, // the last block of 0xe5, 0xe8 or 0xe9
};
// The names of that block; empty when the configuration has none.
std::vector<CString> HcfgFindWireTypeNames(const CHxcfgConfigWrap* pConfig, WireTypeBlock which);

// The wire type choice of a page: the names of the first wire type block
// in record order, or "Profile %d" for as many entries as the last block
// found had (10 before any).
class CWireTypeChoice {
public:
    std::vector<CString> Options(const CHxcfgConfigWrap* pConfig);

private:
    int m_nWireTypes = 10;
};
