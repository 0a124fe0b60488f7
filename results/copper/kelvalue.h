// Measured values of the first-generation Kelvane auto tests (record types
// 200, 202, 203): one formatter per value form. Each gives the text without
// the unit, which the caller appends. A value field is 8 bytes; callers pass
// fields that the record wholly holds.
//
// Steps every formatter shares: "<" before the number for qualifier 0, ">"
// for qualifier 2; the number scaled by decimals 1 to 3 in single precision,
// else the integer; a value not valid or not measured (qualifier 3) is
// "---" without sign; with the prefix flag the number gets a blank and the
// prefix character (none for a blank or a control character).
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

constexpr size_t KEL_VALUE_SIZE = 8;
// A value field of termination codes holds at most this many, after its
// unit and count bytes.
inline constexpr size_t kKelTerminationRoom = KEL_VALUE_SIZE - 2;
constexpr BYTE KEL_QUALIFIER_BELOW = 0;
constexpr BYTE KEL_QUALIFIER_ABOVE = 2;
constexpr BYTE KEL_QUALIFIER_NOT_MEASURED = 3;
constexpr BYTE KEL_QUALIFIER_OVERLOAD = 4; // type 200: shown as "U>>!"

// The number, the sign and the prefix of a value, before formatting.
struct KelValueParts {
    float asFloat = 0;
    CString integer; // the unscaled text
    BYTE decimals = 0;
    BYTE prefix = ' ';
    BYTE qualifier = 1;
};
// The shared steps above.
CString FormatKelParts(const KelValueParts& parts, BOOL valid, BOOL withPrefix);
// The prefix character as text: empty for a blank or a control character.
CString KelPrefixText(BYTE prefix);

// Type 200, short form (16-bit value, decimals, prefix, qualifier) and long
// form (u32 value, decimals, prefix, qualifier, frequency index). The
// qualifier goes to *qualifier when that is not null.
CString FormatKelValue200Short(const BYTE* value, bool isSigned, BOOL valid, BOOL withPrefix,
                               BYTE* qualifier);
CString FormatKelValue200Long(const BYTE* value, BOOL valid, BOOL withPrefix, BYTE* qualifier);
// tagKelValue (code, i32 value, decimals, prefix, qualifier) of type 202.
CString FormatKelValue202(const BYTE* value, BOOL valid, BOOL withPrefix);
// The same of type 203, where code 7 is a command state and code 8 a list of
// terminations (at most the six the field has room for).
CString FormatKelValue203(const BYTE* value, BOOL valid, BOOL withPrefix);

#pragma GCC visibility pop
