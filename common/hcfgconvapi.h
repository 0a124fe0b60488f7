// The configuration converter's exports ("hcfg_conv.dll") as its callers bind
// them by name, and the layout of its report list.
//
// Images are body images: a u32 length word n, then the n body bytes. The
// device information is the tester's 76 bytes.
#pragma once

#include <windows.h>

typedef DWORD(WINAPI* PFN_HcfgConvVersion)();
// -1 for a null argument; 0 the image fits the tester, 1 it must be converted
// first, 2 it must be converted to an older tester firmware.
typedef int(WINAPI* PFN_IsConvertNeeded)(const BYTE* image, const BYTE* deviceInfo);
// -1 for a null image; 0 failure (target untouched); non-zero success. The
// target (the tester's own configuration) is converted in place and keeps its
// size; the report (null: none) receives one entry per block not taken over.
typedef int(WINAPI* PFN_ConvertCfg)(const BYTE* image, BYTE* target, BYTE* report);

enum : int {
    HCFG_CONV_REPORT_ENTRIES = 4096, // room of the report list
    HCFG_CONV_REPORT_ENTRY = 8,      // an entry: the block's first eight bytes
};

enum : int {
    HCFG_CONV_NULL_ARGUMENT = -1,
    HCFG_CONV_NOT_NEEDED = 0,
    HCFG_CONV_NEEDED = 1,
    HCFG_CONV_TO_OLDER_FIRMWARE = 2,
};
