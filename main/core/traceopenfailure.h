// What the user is told when a file does not open as a trace: its name and
// why (not a trace file, a trace of another version, damaged, not readable).
#pragma once

#include <afx.h>

// Whether a trace's opening failed for its content (too short, of another
// form) rather than for the file system: damaged data, not a program fault.
bool IsTraceFormatError(DWORD error);

// The message for path, whose opening as a trace failed with the thread's
// last error `error`. It looks at the file's first bytes itself to tell a
// foreign file from a damaged trace.
CString TraceOpenFailureText(const CString& path, DWORD error);

// The message for a file that is not a trace by its name (extension).
CString TraceNotATraceText(const CString& path);
