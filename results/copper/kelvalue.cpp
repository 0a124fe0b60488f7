/*
 * Builds display text for measured values from raw record bytes. The formatters for each type read
 * the number in its own width and signedness and pass it to FormatKelForm as a float and as an
 * integer text, along with the three bytes behind it; FormatKelParts then applies scaling, sign
 * and prefix for all of them. Command states and termination lists take a separate path, as their
 * bytes are codes for fixed texts.
 */
#include "kelvalue.h"

#include "kellabels.h"
#include "mdlgview.h"
#include "mprecord.h"

namespace {

CString CommandState203(BYTE code) {
    static const UINT kStates[] = {5911, 5912};
    return CopperText(code < 2 ? kStates[code] : kCopperUnknownValue);
}

CString Termination203(BYTE code) {
    static const UINT kTerminations[] = {5923, 5913, 5914, 5915, 5916};
    return CopperText(code < 5 ? kTerminations[code] : kCopperUnknownValue);
}

// The number, then decimals, prefix and qualifier in the three bytes at
// tail.
CString FormatKelForm(float asFloat, const CString& integer, const BYTE* tail, BOOL valid, BOOL withPrefix,
                      BYTE* qualifier) {
    KelValueParts parts;
    parts.asFloat = asFloat;
    parts.integer = integer;
    parts.decimals = tail[0];
    parts.prefix = tail[1];
    parts.qualifier = tail[2];
    // Handed out even when the value is not valid and its text becomes "---".
    if (qualifier) *qualifier = parts.qualifier;
    return FormatKelParts(parts, valid, withPrefix);
}

} // namespace

CString KelPrefixText(BYTE prefix) {
    CString text;
    if (prefix > ' ') SetStringFromBytes(text, &prefix, 1);
    return text;
}

CString FormatKelParts(const KelValueParts& parts, BOOL valid, BOOL withPrefix) {
    CString sign;
    if (parts.qualifier == KEL_QUALIFIER_BELOW) sign = u"<";
    if (parts.qualifier == KEL_QUALIFIER_ABOVE) sign = u">";
    CString number;
    // A float keeps 24 significant bits, so scaling a large number can cost its last digit:
    // 16777217 with decimals 1 gives 1677721.6. Unscaled numbers use the exact integer text.
    switch (parts.decimals) {
    case 1:
        number.Format(u"%.1f", double(parts.asFloat / 10.0f));
        break;
    case 2:
        number.Format(u"%.2f", double(parts.asFloat / 100.0f));
        break;
    case 3:
        number.Format(u"%.3f", double(parts.asFloat / 1000.0f));
        break;
    default:
        number = parts.integer;
        break;
    }
    if (!valid || parts.qualifier == KEL_QUALIFIER_NOT_MEASURED) {
        sign.Empty();
        number = u"---";
    }
    // The blank stays when there is no prefix character, so 1234 with decimals 2 becomes "12.34 "
    // and the unit can follow directly. "---" gets the blank and prefix too.
    if (withPrefix) number += u" " + KelPrefixText(parts.prefix);
    return sign + number;
}

CString FormatKelValue200Short(const BYTE* value, bool isSigned, BOOL valid, BOOL withPrefix,
                               BYTE* qualifier) {
    const WORD raw = MpGetWord(value);
    // The same bits read two ways: 0xFFF6 is -10 when signed, 65526 otherwise.
    const int number = isSigned ? int(SHORT(raw)) : int(raw);
    CString integer;
    integer.Format(u"%d", number);
    return FormatKelForm(float(number), integer, value + 2, valid, withPrefix, qualifier);
}

CString FormatKelValue200Long(const BYTE* value, BOOL valid, BOOL withPrefix, BYTE* qualifier) {
    const DWORD number = MpGetDword(value);
    CString integer;
    integer.Format(u"%lu", number);
    return FormatKelForm(float(number), integer, value + 4, valid, withPrefix, qualifier);
}

CString FormatKelValue202(const BYTE* value, BOOL valid, BOOL withPrefix) {
    const LONG number = LONG(MpGetDword(value + 1));
    CString integer;
    integer.Format(u"%ld", number);
    return FormatKelForm(float(number), integer, value + 5, valid, withPrefix, nullptr);
}

CString FormatKelValue203(const BYTE* value, BOOL valid, BOOL withPrefix) {
    if (value[0] == KEL_UNIT_COMMAND_STATE) return CommandState203(value[1]);
    if (value[0] == KEL_UNIT_TERMINATIONS) {
        CString text;
        // Limits a larger count to the codes the field holds, so a count of 9 still stops at
        // value[7]; 0 gives an empty text.
        const size_t count = value[1] < kKelTerminationRoom ? value[1] : kKelTerminationRoom;
        for (size_t i = 0; i < count; ++i) {
            if (i) text += u"; ";
            text += Termination203(value[2 + i]);
        }
        return text;
    }
    return FormatKelValue202(value, valid, withPrefix);
}
