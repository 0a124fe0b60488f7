// Small utilities of the main program: its file version, diagnostic lines,
// the message box for a system error and string resources.
#pragma once

#include "mfc/cstring.h"
#include "win/system.h"
#include "win/tstring.h"

// The main program's file version from the "FileVersion" value of its
// version block, read as "%d.%d.%d". TRUE (1) when three numbers were read;
// 0 when fewer were, or when the program's file name or the size of its
// version block cannot be had; 1000 when the block or the value cannot be
// read. Numbers not read keep what the caller put there.
int GetModuleFileVersion(int* pMajor, int* pMinor, int* pBuild);
// The same for any module file.
int GetFileVersionNumbers(LPCWSTR lpszFile, int* pMajor, int* pMinor, int* pBuild);

// Formats one diagnostic line (the wsprintf rules, cut to 1024 characters)
// and writes it to the debugger output; TRUE.
template <class... A> BOOL DebugOutput(LPCWSTR lpszFormat, const A&... args) {
    if (!lpszFormat) return TRUE;
    WCHAR line[1024];
    wsprintfW(line, lpszFormat, args...);
    OutputDebugStringW(line);
    return TRUE;
}

// Shows the system text of an error code (0: the thread's last error) in a
// message box without owner: caption "Error(GetLastError)", text
// "[%.8X][%s]\n%s" with the code, the context and the system text, and a
// line with the file or folder concerned when one is given.
void ShowLastError(LPCWSTR lpszContext, DWORD dwError, LPCWSTR lpszPath = nullptr);

// The reason an error gives, in the program's language (the string table):
// the common failures of files and folders each in words of their own (a
// file in use by another program, a lock the file system cannot give), any
// other by its number.
CString SystemErrorText(DWORD dwError);

// How ShowLastError shows its box; null restores the default: MessageBox
// with MB_OK and the information icon where the platform has message boxes,
// else a line with caption and text on the debugger output.
typedef int (*PFN_ERROR_BOX)(LPCWSTR lpszText, LPCWSTR lpszCaption);
void SetShowLastErrorBox(PFN_ERROR_BOX pfn);

// The program's string resource id; empty where there is none.
CString LoadedText(UINT id);
