// The sentence a file exception gives for a failed system call on a file
// (the path and the reason: "Disk full while accessing <path>."), for a
// window that tells such a failure without throwing, and the box that
// tells it in front of the window the user works in.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"

class CWnd;

CString FileFailureText(LONG lOsError, LPCTSTR lpszFileName);

// Tells FileFailureText in a warning box owned by window's top-level
// window (qx::MessageBoxFor); the main window's without one. An error of 0
// (a failure that left no system error) is told as a general one.
void ShowFileFailure(CWnd* window, LONG lOsError, LPCTSTR lpszFileName);

#pragma GCC visibility pop
