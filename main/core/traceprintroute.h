// The trace window's print routine: the print dialog with its option panel,
// then the table, the table's records with their decodings, or the graph
// bar's graph.
#pragma once

#include <afxwin.h>

#include <vector>

class CChildFrame;

// selection: record numbers (1-based) the user marked; all: print every
// record whatever the selection. FALSE when nothing was printed.
BOOL PrintTraceWindow(CChildFrame& frame, const std::vector<DWORD>& selection, BOOL all);
