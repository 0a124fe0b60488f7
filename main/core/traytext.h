// The texts of the tray icon: the tip and the balloon list every live trace
// with its devices; a text that does not fit the shell's field is cut and
// ends in "...".
#pragma once

#include <afxwin.h>

#include <vector>

struct TrayTraceDevice {
    CString name;
    CString line;
};

struct TrayTrace {
    int number = 0;
    std::vector<TrayTraceDevice> devices; // in the trace's order
};

// The tip (bBalloon FALSE) or balloon text: for a balloon each trace starts
// with "_<number>_Traces:_", then one "name/line" per device, devices in
// reverse order, lines separated by a line feed.
CString BuildTrayText(const std::vector<TrayTrace>& traces, BOOL bBalloon);

// Copies text into a field of nField characters (terminator included); a
// text that does not fit keeps its first nField - 4 characters and "...".
void CopyTrayText(LPCTSTR text, WCHAR* field, int nField);
