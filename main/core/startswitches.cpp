/*
 * Handles the program's own switches in two separate passes. ScanStartSwitches searches the raw
 * command line and returns the values, which ApplyStartSwitches copies into the option block.
 * ParseParam gets the same line parameter by parameter from the framework and stores no values; it
 * only keeps the switches from being taken for a file name. Both passes recognise a switch through
 * IsPair, so a new one has to be added to both.
 */
#include "startswitches.h"

namespace {

// a and b must be lower case, because the text is folded with 0x20. The tests for zero stop at the
// terminator when the slash ends the line.
bool IsPair(LPCWSTR p, WCHAR a, WCHAR b) {
    return p[0] && p[1] && (p[0] | 0x20) == a && (p[1] | 0x20) == b;
}

// As "%1d" reads at text[i]: white space skipped, then one digit (a sign
// would use up the width of 1).
bool ReadDigit(LPCWSTR text, size_t n, size_t i, int& digit) {
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    if (i >= n || text[i] < u'0' || text[i] > u'9') return false;
    digit = text[i] - u'0';
    return true;
}

} // namespace

StartSwitches ScanStartSwitches(LPCWSTR pszCommandLine) {
    StartSwitches sw;
    if (!pszCommandLine) return sw;
    size_t n = 0;
    while (pszCommandLine[n])
        ++n;
    for (size_t i = 0; i < n; ++i) {
        if (pszCommandLine[i] != u'/') continue;
        LPCWSTR pair = pszCommandLine + i + 1;
        if (IsPair(pair, u'r', u'c')) {
            sw.bSerialPreselect = TRUE;
        } else if (IsPair(pair, u'w', u't')) {
            size_t colon = i + 3;
            while (colon < n && pszCommandLine[colon] != u':')
                ++colon;
            int a = 0, b = 0, c = 0;
            if (colon >= n || !ReadDigit(pszCommandLine, n, colon + 1, a) ||
                !ReadDigit(pszCommandLine, n, colon + 2, b) || !ReadDigit(pszCommandLine, n, colon + 3, c))
                continue; // skipped; the scan goes on
            // "/WT:101" gives auto select 1, new trace and free devices 1, single shot 1. A later
            // complete /WT overwrites these values; an incomplete one leaves them alone.
            sw.bWT = TRUE;
            sw.dwAutoSelect = a == 1;
            sw.dwNewTrace = sw.dwFreeDevices = b != 1;
            sw.dwSingleShot = c == 1;
        }
    }
    if (!sw.bWT) sw.dwAutoSelect = sw.dwSingleShot = sw.dwNewTrace = sw.dwFreeDevices = 0;
    return sw;
}

void ApplyStartSwitches(const StartSwitches& sw, QX_OPTION_BLOCK& block) {
    block.dwSerialPreselect = sw.bSerialPreselect;
    block.dwAutoSelect = sw.dwAutoSelect;
    block.dwSingleShot = sw.dwSingleShot;
    block.dwNewTrace = sw.dwNewTrace;
    block.dwFreeDevices = sw.dwFreeDevices;
}

void CZodovCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) {
    CString arg(pszParam ? pszParam : u"");
    BOOL bSwitch = FALSE, bWT = FALSE;
    // Without its slash when the framework took it as a flag.
    LPCWSTR body = arg.GetString();
    if (!bFlag && body[0] == u'/') ++body;
    if (bFlag || arg[0] == u'/') {
        bWT = IsPair(body, u'w', u't');
        bSwitch = bWT || IsPair(body, u'r', u'c');
    }
    // An existing file of that name is a file, not a switch.
    if (!bFlag && bSwitch && ::GetFileAttributesW(arg) != INVALID_FILE_ATTRIBUTES) bSwitch = bWT = FALSE;
    bool digitsOnly = !arg.IsEmpty() && arg.SpanIncluding(u"0123456789").GetLength() == arg.GetLength();
    if (!bSwitch && !bFlag && m_bAfterWT && digitsOnly &&
        ::GetFileAttributesW(arg) == INVALID_FILE_ATTRIBUTES)
        bSwitch = TRUE; // "/wt:1 1 1": the digits written apart
    // Stays set through the loose digits, until a parameter that is not a switch ends the run.
    m_bAfterWT = bWT || (m_bAfterWT && bSwitch);
    if (bSwitch) {
        // The base ParseParam is bypassed, but its closing step must still run after the last
        // parameter, or a file named before the switch would not be opened.
        ParseLast(bLast);
        return;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}
