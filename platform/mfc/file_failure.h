// The sentence a file exception gives for a failed system call on a file
// (the path and the reason: "Disk full while accessing <path>."), for a
// window that tells such a failure without throwing.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"

CString FileFailureText(LONG lOsError, LPCTSTR lpszFileName);

#pragma GCC visibility pop
