/*
 * Turns raw measured values into display text. Formatters of measured fields first test the value,
 * still in its own integer type, for a reserved code and return that code's text alone; otherwise
 * they scale it and append the unit. The templates in the unnamed namespace hold this shared
 * logic, and the public functions fix the type and the printf conversion. Nothing is remembered
 * between calls. The 64-bit bit rate, the prefixed value and the engineering notation make no such
 * test, so a reserved code reaching them prints as an ordinary number.
 */
#include "formatters.h"

#include "mpstrings.h"

#include <cmath>

namespace {

// T decides which codes are reserved: as a WORD 0xFFFF means not received, while as a SHORT the
// same bits are -1, a plain value. Without a match out stays untouched.
template <class T> BOOL SentinelText(CString& out, T value) {
    MeasValueSentinel which;
    if (!MvIsSentinel(value, &which)) return FALSE;
    out = MvSentinelText(which);
    return TRUE;
}

template <class... A> CString FormatterText(const char16_t* format, const A&... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

// Scaled 8- and 16-bit values: single precision, 3, 2 or 1 decimals.
CString ScaledSmall(int value, const CString& unit, int decimals) {
    // The count of decimals picks both the divisor and the printed digits: 1234 with 2 gives
    // 12.34. Any other count prints the integer unscaled.
    switch (decimals) {
    case 3:
        return FormatterText(u"%.3f %s", double(float(value) / 1000.0f), unit);
    case 2:
        return FormatterText(u"%.2f %s", double(float(value) / 100.0f), unit);
    case 1:
        return FormatterText(u"%.1f %s", double(float(value) / 10.0f), unit);
    default:
        return FormatterText(u"%d %s", value, unit);
    }
}

// 32- and 64-bit unsigned values.
template <class T>
CString ScaledLarge(T value, const CString& unit, int decimals, BOOL asFloat, const char16_t* intFormat) {
    CString out;
    if (SentinelText(out, value)) return out;
    if (asFloat) {
        // Indexed by decimals - 1, so the entry for one decimal comes first. A count outside 1 to
        // 5 falls back to the undivided integer.
        static const char16_t* const kFormats[] = {u"%.1lf %s", u"%.2lf %s", u"%.3lf %s", u"%.4lf %s",
                                                   u"%.5lf %s"};
        if (decimals >= 1 && decimals <= 5)
            return FormatterText(kFormats[decimals - 1], double(value) / std::pow(10.0, decimals), unit);
        return FormatterText(intFormat, value, unit);
    }
    // Integer division drops the fraction without rounding: 1999 with 3 decimals prints 1. Counts
    // of 4 and 5 divide only in the floating-point branch above.
    switch (decimals) {
    case 3:
        value /= 1000;
        break;
    case 2:
        value /= 100;
        break;
    case 1:
        value /= 10;
        break;
    default:
        break;
    }
    return FormatterText(intFormat, value, unit);
}

} // namespace

CString MvSentinelText(MeasValueSentinel which) {
    // Indexed by the enumerator, so the order must follow MeasValueSentinel.
    static const UINT kIds[] = {IDS_MP_NOT_RECEIVED, IDS_MP_NOT_AVAILABLE, IDS_MP_NOT_USED, IDS_MP_OVERFLOW,
                                IDS_MP_NO_VALUE};
    if (which < MV_NOT_RECEIVED || which > MV_NO_VALUE) return CString();
    return MpLoadString(kIds[which]);
}

BOOL SentinelTextU8(CString& out, BYTE value) {
    return SentinelText(out, value);
}
BOOL SentinelTextU16(CString& out, WORD value) {
    return SentinelText(out, value);
}
BOOL SentinelTextU32(CString& out, DWORD value) {
    return SentinelText(out, value);
}
// The field arrives as raw bits but holds a signed number: 0x8000 to 0x8004 are reserved here, and
// 0xFFFF is not.
BOOL SentinelTextS16(CString& out, WORD value) {
    return SentinelText(out, SHORT(value));
}

CString FormatScaledU8(BYTE value, CString unit, int decimals) {
    CString out;
    // The test must come before the value widens to int; as an int, 255 would no longer match a
    // reserved BYTE code and would print as a measurement.
    if (SentinelText(out, value)) return out;
    return ScaledSmall(value, unit, decimals);
}

CString FormatScaledU16(WORD value, CString unit, int decimals) {
    CString out;
    if (SentinelText(out, value)) return out;
    return ScaledSmall(value, unit, decimals);
}

CString FormatScaledS8(signed char value, CString unit, int decimals) {
    CString out;
    // For this type the reserved codes are -128 to -124, so -123 is the lowest value printed as a
    // number.
    if (SentinelText(out, value)) return out;
    return ScaledSmall(value, unit, decimals);
}

CString FormatScaledS16(SHORT value, CString unit, int decimals) {
    CString out;
    if (SentinelText(out, value)) return out;
    return ScaledSmall(value, unit, decimals);
}

CString FormatScaledS32(LONG value, CString unit, int decimals) {
    CString out;
    if (SentinelText(out, value)) return out;
    // Double precision here, because a float holds only about seven digits: 123456789 with 3
    // decimals must give 123456.789.
    switch (decimals) {
    case 3:
        return FormatterText(u"%.3lf %s", double(value) / 1000.0, unit);
    case 2:
        return FormatterText(u"%.2lf %s", double(value) / 100.0, unit);
    case 1:
        return FormatterText(u"%.1lf %s", double(value) / 10.0, unit);
    default:
        return FormatterText(u"%ld %s", value, unit);
    }
}

// The conversion passed on must fit the argument's width, hence %lu here and %llu in the 64-bit
// variant.
CString FormatScaledU32(DWORD value, CString unit, int decimals, BOOL asFloat) {
    return ScaledLarge(value, unit, decimals, asFloat, u"%lu %s");
}

CString FormatScaledU64(ULONGLONG value, CString unit, int decimals, BOOL asFloat) {
    return ScaledLarge(value, unit, decimals, asFloat, u"%llu %s");
}

CString FormatBitRate(DWORD bps) {
    CString out;
    // 4294967291 and above are reserved codes in a DWORD, but real rates in the 64-bit function,
    // so they have to be caught before the call.
    if (SentinelText(out, bps)) return out;
    return FormatBitRate64(bps);
}

CString FormatBitRate64(ULONGLONG bps) {
    // The limits are exclusive: exactly 1000000000 prints as 1000.00 Mbit/s. Plain bits last up to
    // 5000, so 5000 prints as 5000 Bit/s and 5001 as 5.00 kbit/s.
    if (bps > 1000000000u) return FormatterText(u"%.2f Gbit/s", double(float(bps) / 1e9f));
    if (bps > 1000000u) return FormatterText(u"%.2f Mbit/s", double(float(bps) / 1e6f));
    if (bps > 5000u) return FormatterText(u"%.2f kbit/s", double(float(bps) / 1000.0f));
    return FormatterText(u"%d Bit/s", int(bps));
}

CString FormatByteSize(DWORD bytes) {
    CString out;
    if (SentinelText(out, bytes)) return out;
    // Units are powers of 1024. The hexadecimal limits lie one below the unit, so 1073741824
    // prints as 1.00 GB, whereas kB starts only above 5120 bytes.
    if (bytes > 0x3FFFFFFFu) return FormatterText(u"%.2f GB", double(float(bytes) * (1.0f / 1073741824.0f)));
    if (bytes > 0xFFFFFu) return FormatterText(u"%.2f MB", double(float(bytes) * (1.0f / 1048576.0f)));
    if (bytes > 5120u) return FormatterText(u"%.2f kB", double(float(bytes) / 1024.0f));
    return FormatterText(u"%d Byte", int(bytes));
}

CString PrefixText(BYTE prefix) {
    static const UINT kIds[8] = {IDS_MP_PREFIX_NONE, IDS_MP_PREFIX_KILO, IDS_MP_PREFIX_MEGA,
                                 IDS_MP_PREFIX_GIGA, IDS_MP_PREFIX_TERA, IDS_MP_PREFIX_PETA,
                                 IDS_MP_PREFIX_EXA,  IDS_MP_PREFIX_ZETTA};
    // A prefix beyond the table gives an empty text, which leaves the bare unit in
    // FormatPrefixedValue.
    return prefix < 8 ? MpLoadString(kIds[prefix]) : CString();
}

// The prefix only labels the unit and never scales the value. The divisor sets the scale and the
// decimals: 1234 with 100 prints 12.34. Any other divisor, zero included, prints the value
// undivided.
CString FormatPrefixedValue(BYTE prefix, DWORD value, int divisor, BOOL bytes) {
    CString unit = PrefixText(prefix) + (bytes ? u"Byte" : u"Bit/s");
    switch (divisor) {
    case 10:
        return FormatterText(u"%.1f %s", double(float(value) / 10.0f), unit);
    case 100:
        return FormatterText(u"%.2f %s", double(float(value) / 100.0f), unit);
    case 1000:
        return FormatterText(u"%.3f %s", double(float(value) / 1000.0f), unit);
    default:
        return FormatterText(u"%lu %s", value, unit);
    }
}

CString FormatEngineering(float value, CString unit, int exponent) {
    // Callers pass ratios of counters, which are never negative; a negative
    // value or an infinity, which the normalisation would never finish, is
    // printed as it is. A NaN passes through both loops unchanged and keeps
    // its exponent.
    if (value == 0.0f || std::isinf(value) || value < 0.0f)
        return FormatterText(u"%.2f %s", double(value), unit);
    // Brings the value into the range 1 to 10, counting each step in the exponent the caller
    // supplied: 25000 with exponent 0 becomes 2.5 with exponent 4. Exactly 10 is left alone.
    while (value > 10.0f) {
        value /= 10.0f;
        ++exponent;
    }
    while (value < 1.0f) {
        value *= 10.0f;
        --exponent;
    }
    // The plus sign is added by hand, while a minus comes from %02d and counts toward its width: 4
    // prints as E+04, -3 as E-3. An exponent of zero is omitted.
    if (exponent != 0)
        return FormatterText(u"%.2f E%s%02d %s", double(value), exponent > 0 ? u"+" : u"", exponent, unit);
    return FormatterText(u"%.2f %s", double(value), unit);
}

CString FormatOpticalPower(WORD code, int decimals) {
    CString out;
    if (SentinelTextS16(out, code)) return out;
    // Matched exactly against the unsigned code, before it is read as signed; 55000 would
    // otherwise print as a negative power.
    static const struct {
        WORD code;
        UINT id;
    } kOutOfRange[] = {{55000, IDS_MP_OPT_ABOVE_10}, {51000, IDS_MP_OPT_ABOVE_6}, {50000, IDS_MP_OPT_ABOVE_5},
                       {8000, IDS_MP_OPT_BELOW_30},  {8500, IDS_MP_OPT_BELOW_35}, {9000, IDS_MP_OPT_BELOW_40},
                       {10000, IDS_MP_OPT_BELOW_50}, {11000, IDS_MP_OPT_BELOW_60}};
    for (auto& r : kOutOfRange)
        if (code == r.code) return MpLoadString(r.id);
    // Read as signed: code 64302 is -1234 and prints as -12.34 dBm with two decimals. Counts other
    // than 1 and 2 give an empty text.
    SHORT value = SHORT(code);
    if (decimals == 2) return FormatterText(u"%.2f dBm", double(float(value) / 100.0f));
    if (decimals == 1) return FormatterText(u"%.1f dBm", double(float(value) / 10.0f));
    return CString();
}

CString FormatHexWordSentinel(WORD value) {
    // Differs from the general sentinel table: 0xFFFB also reads as overflow here, not as no
    // value.
    switch (value) {
    case 0xFFFB:
    case 0xFFFC:
        return MvSentinelText(MV_OVERFLOW);
    case 0xFFFD:
        return MvSentinelText(MV_NOT_USED);
    case 0xFFFE:
        return MvSentinelText(MV_NOT_AVAILABLE);
    case 0xFFFF:
        return MvSentinelText(MV_NOT_RECEIVED);
    default:
        break;
    }
    // Low byte first, so 0x1234 prints as "34 12 ".
    const BYTE bytes[2] = {BYTE(value), BYTE(value >> 8)};
    return FormatHexBytes(bytes, 2);
}

CString FormatCountOrDash(WORD value, CString suffix) {
    // Only the highest code becomes a dash; 0xFFFE still prints as 65534.
    if (value == 0xFFFF) return CString(u"-");
    return FormatterText(u"%d%s", int(value), suffix);
}

CString FormatULongOrDash(DWORD value, CString suffix) {
    if (value == 0xFFFFFFFFu) return CString(u"-");
    return FormatterText(u"%lu%s", value, suffix);
}

CString FormatHexBytes(const BYTE* bytes, int count) {
    CString out;
    if (!bytes) return out;
    // Each byte leaves a space behind it, the last one too. A count of zero or less gives an empty
    // text.
    for (int i = 0; i < count; ++i)
        out.AppendFormat(u"%.2X ", unsigned(bytes[i]));
    return out;
}

CString FormatIPv6Address(const WORD groups[8]) {
    if (!groups) return CString();
    // Runs of zero groups among groups 1 to 7 (at most four of them).
    int runStart[4] = {0, 0, 0, 0}, runLength[4] = {0, 0, 0, 0}, runs = 0;
    // Group 0 is always written out and never joins a run. Seven groups hold at most four separate
    // runs, at 1, 3, 5 and 7, so the arrays suffice.
    for (int g = 1; g < 8; ++g) {
        if (groups[g] != 0) continue;
        if (g > 1 && groups[g - 1] == 0 && runs > 0 && runStart[runs - 1] + runLength[runs - 1] == g) {
            ++runLength[runs - 1];
        } else if (runs < 4) {
            runStart[runs] = g;
            runLength[runs] = 1;
            ++runs;
        }
    }
    // Each run is compared with the one before it.
    int chosen = 0;
    // Comparing neighbours is enough to find a longest run: it could miss only with lengths such
    // as 3, 1, 2, which with their separators need eight groups. Equal neighbours keep the earlier
    // run.
    for (int r = 1; r < 4; ++r)
        if (runLength[r] > runLength[r - 1]) chosen = r;
    // Without any zero run both bounds are 8, which no group index reaches.
    int from = runs ? runStart[chosen] : 8, to = runs ? runStart[chosen] + runLength[chosen] : 8;

    CString out;
    out.Format(u"%.4x:", unsigned(groups[0]));
    bool allZero = true;
    for (int g = 1; g < 8; ++g) {
        if (groups[g] != 0) {
            allZero = false;
            out.AppendFormat(u"%.4x:", unsigned(groups[g]));
        } else if (g == from) {
            // The group before has already written its colon, so one more makes the double colon:
            // 2001, 0db8, five zeros and 1 give 2001:0db8::0001.
            out += u':';
        } else if (g > from && g < to) {
            // inside the compressed run
        } else {
            out += u"0000:";
        }
    }
    // Covers groups 1 to 7 only: fe80 followed by zeros becomes fe80::0000.
    if (allZero) out += u"0000";
    int n = out.GetLength();
    // Removes the separator after the last group, but keeps a double colon that stands for a run
    // reaching the end.
    if (n >= 1 && out[n - 1] == u':' && !(n >= 2 && out[n - 2] == u':')) out = out.Left(n - 1);
    return out;
}
