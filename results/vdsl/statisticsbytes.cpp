/*
 * Turns byte counts into short unit texts: the 32-bit entry point answers sentinels first, then
 * puts the exact count into the suffix and hands both to the shared unit steps.
 */
#include "statisticsbytes.h"

#include "formatters.h"

namespace {

// 2^40 - 2^20: the T step's threshold and divisor, as the tester counts it.
constexpr ULONGLONG kTeraDivisor = 0xFFFFF00000ull;

CString ScaledByteText(float value, const char16_t* prefix, const CString& suffix) {
    CString text;
    text.Format(u"%.2f %s%s", double(value), prefix, suffix.GetString());
    return text;
}

} // namespace

CString FormatByteSteps(ULONGLONG value, const CString& suffix, bool withTera) {
    // Single precision decides the digits: 4294967291 rounds to 2^32 here, so the G step prints
    // 4.00.
    const float single = float(double(value));
    if (withTera && value > kTeraDivisor)
        return ScaledByteText(single / float(double(kTeraDivisor)), u"T", suffix);
    if (value > 0x3FFFFFFF) return ScaledByteText(single * 0x1p-30f, u"G", suffix);
    if (value > 0xFFFFF) return ScaledByteText(single * 0x1p-20f, u"M", suffix);
    // 5120 still prints as bytes, without the suffix; 5121 / 1024 = 5.0009 prints as 5.00 K.
    if (value > 5120) return ScaledByteText(single * 0x1p-10f, u"K", suffix);
    CString text;
    text.Format(u"%llu Byte", value);
    return text;
}

CString CStatistics::FormatByteCount(DWORD value, const CString& suffixFormat) {
    CString text;
    if (value >= 0xFFFFFFFCu && SentinelTextU32(text, value)) return text;
    CString suffix;
    suffix.Format(suffixFormat.GetString(), static_cast<unsigned long>(value));
    return FormatByteSteps(value, suffix, false);
}
