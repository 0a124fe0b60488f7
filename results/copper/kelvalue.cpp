#include "kelvalue.h"

#include "kellabels.h"
#include "mdlgview.h"
#include "mprecord.h"

namespace {

constexpr size_t kTerminationRoom = KEL_VALUE_SIZE - 2;

CString CommandState203(BYTE code) {
    static const UINT kStates[] = {5911, 5912};
    return CopperText(code < 2 ? kStates[code] : kCopperUnknownValue);
}

CString Termination203(BYTE code) {
    static const UINT kTerminations[] = {5923, 5913, 5914, 5915, 5916};
    return CopperText(code < 5 ? kTerminations[code] : kCopperUnknownValue);
}

KelValueParts PartsOfTagValue(const BYTE* value) {
    KelValueParts parts;
    const LONG number = LONG(MpGetDword(value + 1));
    parts.asFloat = float(number);
    parts.integer.Format(u"%ld", number);
    parts.decimals = value[5];
    parts.prefix = value[6];
    parts.qualifier = value[7];
    return parts;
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
    if (withPrefix) number += u" " + KelPrefixText(parts.prefix);
    return sign + number;
}

CString FormatKelValue200Short(const BYTE* value, bool isSigned, BOOL valid, BOOL withPrefix,
                               BYTE* qualifier) {
    KelValueParts parts;
    const WORD raw = MpGetWord(value);
    const int number = isSigned ? int(SHORT(raw)) : int(raw);
    parts.asFloat = float(number);
    parts.integer.Format(u"%d", number);
    parts.decimals = value[2];
    parts.prefix = value[3];
    parts.qualifier = value[4];
    if (qualifier) *qualifier = parts.qualifier;
    return FormatKelParts(parts, valid, withPrefix);
}

CString FormatKelValue200Long(const BYTE* value, BOOL valid, BOOL withPrefix, BYTE* qualifier) {
    KelValueParts parts;
    const DWORD number = MpGetDword(value);
    parts.asFloat = float(number);
    parts.integer.Format(u"%lu", number);
    parts.decimals = value[4];
    parts.prefix = value[5];
    parts.qualifier = value[6];
    if (qualifier) *qualifier = parts.qualifier;
    return FormatKelParts(parts, valid, withPrefix);
}

CString FormatKelValue202(const BYTE* value, BOOL valid, BOOL withPrefix) {
    return FormatKelParts(PartsOfTagValue(value), valid, withPrefix);
}

CString FormatKelValue203(const BYTE* value, BOOL valid, BOOL withPrefix) {
    if (value[0] == KEL_UNIT_COMMAND_STATE) return CommandState203(value[1]);
    if (value[0] == KEL_UNIT_TERMINATIONS) {
        CString text;
        const size_t count = value[1] < kTerminationRoom ? value[1] : kTerminationRoom;
        for (size_t i = 0; i < count; ++i) {
            if (i) text += u"; ";
            text += Termination203(value[2 + i]);
        }
        return text;
    }
    return FormatKelValue202(value, valid, withPrefix);
}
