// The box that tells that a file the user chose could not be written: the
// program's sentence for a file it may not write (string 40038) where the
// system refused access, its sentence for a file another program holds,
// its sentence for the file-size limit, else the system's reason, each
// with the file's path; in front of the window the user worked in. The
// caller keeps the old file as it was.
#pragma once

#include <afxwin.h>

#include "win/file_too_large.h"

void TellFileNotWritten(CWnd* window, LONG error, const CString& path);

// The sentence for a file that reached the process's file-size limit,
// with the path and the limit in bytes.
CString FileSizeLimitText(const CString& path);
