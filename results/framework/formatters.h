// Value formatters of the result pages and CSV exports, and the reserved
// codes of measured values.
//
// A measured-value field reserves the five highest codes of an unsigned type
// and the five lowest of a signed type; such a value is shown as its sentinel
// text alone. Scaled values are printed with the caller's number of decimals
// through the MSVC printf rules of CString::Format.
#pragma once

#include "afx.h"

#include <limits>
#include <type_traits>

#pragma GCC visibility push(default)

// Distance of the reserved code from the type's maximum (unsigned) or
// minimum (signed).
enum MeasValueSentinel {
    MV_NOT_RECEIVED = 0,  // "Not received (n/r)"
    MV_NOT_AVAILABLE = 1, // "Not available (n/a)"
    MV_NOT_USED = 2,      // "Not used (n/u)"
    MV_OVERFLOW = 3,      // "Overflow (>>>)"
    MV_NO_VALUE = 4,      // "---"
};

// The reserved code of type T, e.g. MvCode<WORD>(MV_NOT_USED) == 0xFFFD.
template <class T> constexpr T MvCode(MeasValueSentinel which) {
    static_assert(std::is_integral_v<T>);
    if constexpr (std::is_signed_v<T>)
        return T(std::numeric_limits<T>::min() + int(which));
    else
        return T(std::numeric_limits<T>::max() - T(which));
}

// Which sentinel a value is, if any.
template <class T> constexpr bool MvIsSentinel(T value, MeasValueSentinel* which = nullptr) {
    for (int k = MV_NOT_RECEIVED; k <= MV_NO_VALUE; ++k)
        if (value == MvCode<T>(MeasValueSentinel(k))) {
            if (which) *which = MeasValueSentinel(k);
            return true;
        }
    return false;
}

// The sentinel's text from the string table.
CString MvSentinelText(MeasValueSentinel which);

// TRUE and the sentinel text in out for a reserved code; else FALSE and out
// unchanged.
BOOL SentinelTextU8(CString& out, BYTE value);
BOOL SentinelTextU16(CString& out, WORD value);
BOOL SentinelTextU32(CString& out, DWORD value);
BOOL SentinelTextS16(CString& out, WORD value); // value read as signed

CString FormatScaledU8(BYTE value, CString unit, int decimals);
CString FormatScaledU16(WORD value, CString unit, int decimals);
CString FormatScaledU32(DWORD value, CString unit, int decimals, BOOL asFloat);
CString FormatScaledU64(ULONGLONG value, CString unit, int decimals, BOOL asFloat);
CString FormatScaledS8(signed char value, CString unit, int decimals);
CString FormatScaledS16(SHORT value, CString unit, int decimals);
CString FormatScaledS32(LONG value, CString unit, int decimals);
CString FormatBitRate(DWORD bitsPerSecond);
// The same texts for a rate of any size, without sentinel codes (for rates
// computed from a field, whose sentinels the caller shows first).
CString FormatBitRate64(ULONGLONG bitsPerSecond);
CString FormatByteSize(DWORD bytes);
CString FormatPrefixedValue(BYTE prefix, DWORD value, int divisor, BOOL bytes);
CString PrefixText(BYTE prefix);
CString FormatEngineering(float value, CString unit, int exponent);
CString FormatOpticalPower(WORD code, int decimals);
CString FormatHexWordSentinel(WORD value);
CString FormatCountOrDash(WORD value, CString suffix);
CString FormatULongOrDash(DWORD value, CString suffix);
CString FormatHexBytes(const BYTE* bytes, int count);
CString FormatIPv6Address(const WORD groups[8]);

#pragma GCC visibility pop
