// The tester's device information as a configuration image carries it in its
// data item: 61, 71 or 76 bytes, little-endian, in one of two layouts chosen
// by the structure version in the first word.
//
// Older layout (structure version 0, 1, 2): u32 serial at 2, u16 option word
// at 8 (versions 0 and 1), u16 firmware major/minor/build at 12/14/18, u16
// country at 20, u8 type code at 33, 5 option bytes at 61 (version 2).
// Newer layout (structure version 3): u32 serial at 2, u16 bracket numbers at
// 8 and 10, u16 firmware major/minor/build at 12/14/16, u16 country at 18,
// u16 type code at 29, 12 option bytes at 50.
//
// Option bytes that lie behind the end of a short information (a 61-byte
// version 2 has none, a 61-byte version 3 only eleven) read as 0.
#pragma once

#include "afx.h"

enum : int {
    HXCFG_DEVICE_INFO_MAX = 76,  // longest device information
    HXCFG_OPTION_BYTES_MAX = 12, // option bytes of the newer layout
    HXCFG_DEVTYPE_FALLBACK = 13, // DevTypeNames entry of an unknown type code
    HXCFG_DEVTYPE_COUNT = 64,    // entries of DevTypeNames
    HXCFG_COUNTRY_NONE = 255,    // country code shown as "-"
    HXCFG_IDS_COUNTRY_UNKNOWN = 32999,
};

// True for the lengths a data item must have to count as device information.
inline bool HxcfgIsDeviceInfoLength(int length) {
    return length == 61 || length == 71 || length == 76;
}

// The fields of a device information, decoded from its bytes.
struct HXCFG_DEVICE_INFO {
    int nLength = 0;         // 61, 71 or 76
    WORD wStructVersion = 0; // 0 to 3 have a layout
    DWORD dwSerial = 0;
    WORD wOptionWord = 0; // versions 0 and 1 only
    WORD wFwMajor = 0;
    WORD wFwMinor = 0;
    WORD wFwBuild = 0;
    WORD wBracket1 = 0; // version 3 only
    WORD wBracket2 = 0; // version 3 only
    WORD wCountry = 0;
    WORD wTypeCode = 0;
    // Option bytes of versions 2 and 3 as far as the information holds them;
    // the rest are 0.
    BYTE abOptions[HXCFG_OPTION_BYTES_MAX] = {};
    int nOptionBytes = 0;

    bool HasLayout() const { return wStructVersion <= 3; }
    bool IsNewerLayout() const { return wStructVersion == 3; }
};

// Decodes a device information. FALSE (info cleared) when bytes is null or the
// length is not 61, 71 or 76. A structure version above 3 decodes only the
// version; HasLayout() then says there is nothing else.
BOOL HxcfgDecodeDeviceInfo(const BYTE* bytes, int length, HXCFG_DEVICE_INFO& info);

// The DevTypeNames entry that shows a type code (entry 13 for 64 and above).
inline int HxcfgDevTypeIndex(UINT typeCode) {
    return typeCode < (UINT)HXCFG_DEVTYPE_COUNT ? (int)typeCode : HXCFG_DEVTYPE_FALLBACK;
}

// "ZODOV %s" with the DevTypeNames entry of the type code.
CString HxcfgFormatTesterModel(const HXCFG_DEVICE_INFO& info);
// "%d" of the serial number, signed.
CString HxcfgFormatSerial(const HXCFG_DEVICE_INFO& info);
// "V%d.%02d.%1d" (older layout) or "V%d.%02d.%2d [%.2d-%.2d]" (newer layout);
// empty without a layout.
CString HxcfgFormatSoftwareVersion(const HXCFG_DEVICE_INFO& info);

// One row of the country table: code, string resource and its text.
struct HXCFG_COUNTRY {
    WORD wCode;
    UINT nStringId;
    LPCWSTR pszText;
};
// The row of a country code; null when the table lacks it (0 included).
const HXCFG_COUNTRY* HxcfgFindCountry(WORD code);
// The text a country code is shown with: the table's text, or "unknown"
// (string 32999) for a code the table lacks.
CString HxcfgCountryText(WORD code);
