/*
 * Turns the raw bytes of a tester's device information into an HXCFG_DEVICE_INFO and formats its
 * fields as display text. HxcfgDecodeDeviceInfo checks the length, reads the structure version and
 * from it picks the offsets of the remaining fields; the formatters and the country lookup then
 * work on decoded values alone and do not go back to the bytes. Nothing is kept between calls: the
 * country table is constant and the caller owns the struct.
 */
#include "hxcfgdeviceinfo.h"

#include "devtypenames.h"

namespace {

WORD ReadU16(const BYTE* p, int offset) {
    return (WORD)(p[offset] | (p[offset + 1] << 8));
}

DWORD ReadU32(const BYTE* p, int offset) {
    return (DWORD)p[offset] | ((DWORD)p[offset + 1] << 8) | ((DWORD)p[offset + 2] << 16) |
           ((DWORD)p[offset + 3] << 24);
}

// Copies the option bytes at offset, as many as the information holds.
void ReadOptions(const BYTE* bytes, int length, int offset, int count, HXCFG_DEVICE_INFO& info) {
    // A 71-byte version 2 leaves 71 - 61 = 10 bytes, cut to the 5 asked for. The entries that are
    // not copied keep the 0 from the caller's reset.
    int available = length - offset;
    if (available < 0) available = 0;
    if (available > count) available = count;
    for (int i = 0; i < available; ++i)
        info.abOptions[i] = bytes[offset + i];
    info.nOptionBytes = available;
}

const HXCFG_COUNTRY kCountries[] = {
    {'A', 32989, u"Austria"},        {'E', 32990, u"Spain"},       {'F', 32991, u"France"},
    {'U', 32992, u"United Kingdom"}, {'D', 32993, u"Germany"},     {'G', 32994, u"Greece"},
    {'I', 32995, u"Italy"},          {'H', 32996, u"Netherlands"}, {'B', 32997, u"Belgium"},
    {'K', 58095, u"Korea"},          {'M', 58091, u"Hungary"},     {'C', 58092, u"Czech"},
    {'P', 58093, u"Poland"},         {'L', 58094, u"Latvia"},      {'N', 918, u"Norway"},
    {'R', 919, u"Portugal"},         {'O', 920, u"Croatia"},       {'S', 921, u"Finland"},
    {'T', 922, u"Thailand"},         {'Q', 923, u"Saudi Arabia"},  {HXCFG_COUNTRY_NONE, 32998, u"-"},
};

} // namespace

BOOL HxcfgDecodeDeviceInfo(const BYTE* bytes, int length, HXCFG_DEVICE_INFO& info) {
    // The reset comes before the checks so that a refused input leaves no fields of an earlier
    // decode behind.
    info = HXCFG_DEVICE_INFO();
    if (!bytes || !HxcfgIsDeviceInfoLength(length)) return FALSE;
    // Every field but the option bytes lies within the shortest length (61).
    info.nLength = length;
    info.wStructVersion = ReadU16(bytes, 0);
    if (!info.HasLayout()) return TRUE;
    info.dwSerial = ReadU32(bytes, 2);
    info.wFwMajor = ReadU16(bytes, 12);
    info.wFwMinor = ReadU16(bytes, 14);
    if (info.IsNewerLayout()) {
        info.wBracket1 = ReadU16(bytes, 8);
        info.wBracket2 = ReadU16(bytes, 10);
        info.wFwBuild = ReadU16(bytes, 16);
        info.wCountry = ReadU16(bytes, 18);
        info.wTypeCode = ReadU16(bytes, 29);
        ReadOptions(bytes, length, 50, 12, info);
    } else {
        info.wFwBuild = ReadU16(bytes, 18);
        info.wCountry = ReadU16(bytes, 20);
        // One byte here, two in the newer layout. A value of 64 or above is kept as read and falls
        // back to entry 13 only when it is formatted.
        info.wTypeCode = bytes[33];
        if (info.wStructVersion <= 1)
            info.wOptionWord = ReadU16(bytes, 8);
        else
            ReadOptions(bytes, length, 61, 5, info);
    }
    return TRUE;
}

CString HxcfgFormatTesterModel(const HXCFG_DEVICE_INFO& info) {
    CString text;
    text.Format(u"ZODOV %s", (LPCWSTR)DevTypeNames[HxcfgDevTypeIndex(info.wTypeCode)]);
    return text;
}

CString HxcfgFormatSerial(const HXCFG_DEVICE_INFO& info) {
    CString text;
    // A serial of 0xFFFFFFFF shows as -1.
    text.Format(u"%d", (int)(LONG)info.dwSerial);
    return text;
}

CString HxcfgFormatSoftwareVersion(const HXCFG_DEVICE_INFO& info) {
    CString text;
    if (!info.HasLayout()) return text;
    // %2d pads the build with a blank, %.2d pads with zeros: version 3, 5, 7 with brackets 1 and 2
    // gives "V3.05. 7 [01-02]".
    if (info.IsNewerLayout())
        text.Format(u"V%d.%02d.%2d [%.2d-%.2d]", (int)info.wFwMajor, (int)info.wFwMinor, (int)info.wFwBuild,
                    (int)info.wBracket1, (int)info.wBracket2);
    else
        text.Format(u"V%d.%02d.%1d", (int)info.wFwMajor, (int)info.wFwMinor, (int)info.wFwBuild);
    return text;
}

const HXCFG_COUNTRY* HxcfgFindCountry(WORD code) {
    for (const HXCFG_COUNTRY& row : kCountries)
        if (row.wCode == code) return &row;
    return nullptr;
}

CString HxcfgCountryText(WORD code) {
    const HXCFG_COUNTRY* row = HxcfgFindCountry(code);
    return CString(row ? row->pszText : u"unknown");
}
