// The configuration editor's exports ("hcfg.dll", by ordinal) and the two
// callbacks a host gives it: the one declaration that the editor defines
// them from and the transfer library binds them with.
//
//   1 Version               -> the interface version
//   2 HcfgCreateDlg         -> editor handle (no window yet), null on failure
//   3 HcfgDestroyDlg        -> 1, 0 for a null handle
//   4 HcfgDoModal           -> IDOK after the editor closed, 0 for a null handle
//   5 HcfgSetCurrentConfig  -> 1 (the live configuration is rebuilt from a
//                              copy of the image), 0 for a null handle or
//                              outside HcfgDoModal
//
// The write callback gets the whole image (its u32 length word, then the
// body; size is that word + 4), valid only during the call. The reread
// callback answers by calling HcfgSetCurrentConfig before it returns.
#pragma once

#include <windows.h>

#define HCFG_INTERFACE_VERSION 0x3002Cu

typedef int(WINAPI* HcfgWriteCallback)(void* context, DWORD size, const BYTE* image);
typedef int(WINAPI* HcfgRereadCallback)(void* context);

typedef DWORD(WINAPI* PFN_HcfgVersion)();
typedef void*(WINAPI* PFN_HcfgCreateDlg)(void* context, HcfgWriteCallback write, HcfgRereadCallback reread);
typedef BOOL(WINAPI* PFN_HcfgDestroyDlg)(void* editor);
typedef int(WINAPI* PFN_HcfgDoModal)(void* editor);
typedef BOOL(WINAPI* PFN_HcfgSetCurrentConfig)(void* editor, int kind, const BYTE* image, LPCSTR name);
