// The graphs' signal selection: 246 flags, one per signal some graph family
// can draw (0 to 230 graphs, 231 to 245 state rows), and their names, indexed
// alike.
#pragma once

#include <afxwin.h>

#include <array>

#define GRAPH_SIGNAL_COUNT 246
#define GRAPH_FIRST_SIGNAL_ROW 231

struct GRAPH_SIGNAL_SELECTION {
    int nFlag[GRAPH_SIGNAL_COUNT];
};
static_assert(sizeof(GRAPH_SIGNAL_SELECTION) == 984);

// Fixed slots of 64 UTF-16 units (at most 63 and a terminating zero).
using GraphSignalNameTable = std::array<std::array<WCHAR, 64>, GRAPH_SIGNAL_COUNT>;
extern const GraphSignalNameTable GraphSignalNames;

// Whether no flag is set.
bool IsSelectionEmpty(const GRAPH_SIGNAL_SELECTION& selection);
// Whether a flag of the family that draws records of this type is set:
// 0xCC Sarnic, 0xF1 S2M layer 1, 0xE5 IPTV, 0xE7 xDSL; FALSE for others.
BOOL SelectionWantsType(const GRAPH_SIGNAL_SELECTION& selection, BYTE bType);
