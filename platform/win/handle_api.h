// CloseHandle, the pseudo-handles and the standard access rights: what
// programs see of the handle table (win/handles.h, internal to the layer).
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

// Pseudo-handles as on Windows.
#define QX_CURRENT_PROCESS_HANDLE ((HANDLE)(LONG_PTR)-1)
#define QX_CURRENT_THREAD_HANDLE ((HANDLE)(LONG_PTR)-2)

// Generic and standard access rights, shared by every kind of object.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define DELETE 0x00010000L
#define READ_CONTROL 0x00020000L
#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL

extern "C" {
BOOL WINAPI CloseHandle(HANDLE hObject);
}

#pragma GCC visibility pop
