// The remote program's main window position in its settings key: eight
// REG_DWORD values "<name>[0]" to "<name>[7]" holding the minimised and
// maximised positions and the normal rectangle (bottom, left, right, top).
#pragma once

#include <afxwin.h>

// save TRUE writes the window's placement; FALSE reads it back and applies
// it. An empty name stands for the window's title. A stored set that is
// incomplete, of the wrong type, or whose normal rectangle is empty or lies
// off the screen is not applied (FALSE).
BOOL PersistWindowPlacement(CWnd* window, BOOL save, CString name);
