/*
 * Converts between bytes and spaced hexadecimal text, and wraps small integer and resource string
 * jobs for the pages.
 */
#include "hcfgpagehelpers.h"

#include <algorithm>
#include <cstdio>

CString FormatHexBytes(const BYTE* pBytes, int nCount) {
    CString text;
    for (int i = 0; i < nCount; ++i) {
        CString pair;
        pair.Format(u"%.2X ", pBytes[i]);
        text += pair;
    }
    return text;
}

void ParseHexBytes(CString strText, BYTE* pBytes, BYTE* pCount, int nMax) {
    // The + 1 makes the last blank optional: "12 AB " and "12 AB" both give 2. The inner limit of
    // 255 keeps the count within the BYTE it is stored in.
    const int count = std::clamp((strText.GetLength() + 1) / 3, 0, std::clamp(nMax, 0, 255));
    *pCount = (BYTE)count;
    for (int i = 0; i < count; ++i) {
        // Two characters of the text, scanned as a hexadecimal number.
        char pair[3] = {};
        for (int c = 0; c < 2 && c < strText.GetLength(); ++c) {
            const WCHAR ch = strText[c];
            // '?' ends the scan: "1?" gives 1, while a leading '?' gives 0.
            pair[c] = ch < 0x80 ? (char)ch : '?';
        }
        unsigned value = 0;
        pBytes[i] = std::sscanf(pair, "%x", &value) == 1 ? (BYTE)value : 0;
        // Drops the pair and its separator, whatever character that is.
        strText = strText.Mid(std::min(3, strText.GetLength()));
    }
}

int IntPower(int base, int exp) {
    if (exp == 0) return 1;
    // Unsigned, because signed overflow would be undefined where this wraps.
    uint32_t power = (uint32_t)base;
    for (int i = 1; i < exp; ++i)
        power *= (uint32_t)base;
    return (int)power;
}

CString Loaded(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString FormatNumbered(const CString& format, int n) {
    CString text;
    text.Format(format, n);
    return text;
}
