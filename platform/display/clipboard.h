// The clipboard: text in and out through the display backend's clipboard
// (SDL's, or an in-process one when headless).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

extern "C" {
BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
BOOL WINAPI CloseClipboard();
BOOL WINAPI EmptyClipboard();
// Text formats only (CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT); hMem is a
// GlobalAlloc block that the clipboard takes over.
HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
// A block the clipboard keeps (valid until the clipboard is closed).
HANDLE WINAPI GetClipboardData(UINT uFormat);
BOOL WINAPI IsClipboardFormatAvailable(UINT format);
HWND WINAPI GetClipboardOwner();
}

#pragma GCC visibility pop
