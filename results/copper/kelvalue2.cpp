/*
 * Formats values and result items in four forms, which differ in the codes and qualifiers they
 * know. FormatKelValue tries the readings in a fixed order: command state, termination list,
 * diagnosis text, and last the measured number, which goes through the shared FormatKelParts.
 * FormatKelItem wraps this for a whole item: it finds the value through the item form and appends
 * unit, marker and AC frequency as the text rules allow. The FormatKelResult functions pair an
 * item form with a set of rules.
 */
#include "kelvalue2.h"

#include "kellabels.h"
#include "kelvalue.h"
#include "mprecord.h"

namespace {

constexpr BYTE kQualifierNoNumber = 5; // ">" alone up to V212; "Loop?" in V217
constexpr BYTE kMarkerUnstable = 2;
constexpr int kUnitAcVoltage = 12;

CString CommandState(KelValueForm form, BYTE code) {
    static const UINT kStates[] = {5911, 5912, 6643, 6644, 6645};
    // A code the form does not know gives the unknown text even if the table has an entry: code 3
    // is text 6644 in V212 but unknown in V206.
    const BYTE known = form == KelValueForm::V204 || form == KelValueForm::V206 ? 2 : 5;
    return CopperText(code < known ? kStates[code] : kCopperUnknownValue);
}

CString Termination(KelValueForm form, BYTE code) {
    static const UINT kTerminations[] = {5923, 5913, 5914, 5915, 5916, 6367,
                                         6406, 6400, 6401, 6402, 6403, 6404};
    const BYTE known = form == KelValueForm::V204 ? 5 : 12;
    return CopperText(code < known ? kTerminations[code] : kCopperUnknownValue);
}

// The diagnosis that replaces the whole value text, or 0.
UINT QualifierText(KelValueForm form, BYTE qualifier) {
    static const UINT kDiagnoses[] = {6209, 6210, 6211, 6212, 6213, 6214, 6215, 8063, 6693, 6694};
    if (form == KelValueForm::V204) return 0;
    if (qualifier >= 6 && qualifier <= 15) return kDiagnoses[qualifier - 6];
    if (form != KelValueForm::V217) return 0;
    if (qualifier == kQualifierNoNumber) return 7743;
    if (qualifier == 16) return 7742;
    return 0;
}

CString MeasuredValue(KelValueForm form, const BYTE* value, BOOL valid, BOOL withPrefix) {
    KelValueParts parts;
    const LONG number = LONG(MpGetDword(value + 1));
    parts.asFloat = float(number);
    parts.integer.Format(u"%ld", number);
    parts.decimals = value[5];
    parts.prefix = value[6];
    parts.qualifier = value[7];
    if (form != KelValueForm::V217) {
        if (valid && parts.qualifier == kQualifierNoNumber)
            return withPrefix ? u"> " + KelPrefixText(parts.prefix) : CString(u">");
        return FormatKelParts(parts, valid, withPrefix);
    }
    // The marker and the sign stay in front of "---".
    CString front;
    // The item's marker byte directly follows the 8-byte field: value at 4 and marker at 12 in the
    // item forms used with V217.
    if (value[KEL_VALUE_SIZE] == kMarkerUnstable) front = u"(U!)  ";
    if (parts.qualifier == KEL_QUALIFIER_BELOW) front += u"<";
    if (parts.qualifier == KEL_QUALIFIER_ABOVE) front += u">";
    const bool measured = valid && parts.qualifier != KEL_QUALIFIER_NOT_MEASURED;
    // Qualifier 1 is neutral to FormatKelParts, so it adds no second sign and leaves the one in
    // front alone. An invalid value with qualifier 2 comes out as ">---" plus any prefix.
    parts.qualifier = 1;
    return front + FormatKelParts(parts, measured, withPrefix);
}

} // namespace

CString FormatKelValue(KelValueForm form, const BYTE* value, BOOL valid, BOOL withPrefix) {
    // The unit code must be tested before the qualifier: in a full termination list value[7] is
    // the sixth code, and a 6 there would pass for a diagnosis.
    if (value[0] == KEL_UNIT_COMMAND_STATE) return CommandState(form, value[1]);
    if (value[0] == KEL_UNIT_TERMINATIONS) {
        const size_t count = value[1] < kKelTerminationRoom ? value[1] : kKelTerminationRoom;
        if (count == 0) return CopperText(6132);
        CString text;
        for (size_t i = 0; i < count; ++i) {
            if (i) text += u"; ";
            text += Termination(form, value[2 + i]);
        }
        return text;
    }
    if (const UINT id = QualifierText(form, value[7])) return CopperText(id);
    return MeasuredValue(form, value, valid, withPrefix);
}

CString FormatKelValue204(const BYTE* value, BOOL valid, BOOL withPrefix) {
    return FormatKelValue(KelValueForm::V204, value, valid, withPrefix);
}
CString FormatKelValue206(const BYTE* value, BOOL valid, BOOL withPrefix) {
    return FormatKelValue(KelValueForm::V206, value, valid, withPrefix);
}
CString FormatKelValue212(const BYTE* value, BOOL valid, BOOL withPrefix) {
    return FormatKelValue(KelValueForm::V212, value, valid, withPrefix);
}
CString FormatKelValue217(const BYTE* value, BOOL valid, BOOL withPrefix) {
    return FormatKelValue(KelValueForm::V217, value, valid, withPrefix);
}

CString FormatKelItem(const BYTE* item, const KelItemForm& form, const KelItemText& text) {
    const BYTE* value = item + form.valueAt;
    CString out = FormatKelValue(text.form, value, item[0] != 0, TRUE);
    const int unit = value[0];
    // qualifierMax follows the form: under V206 and V212 qualifier 5 gives a ">" that still takes
    // a unit, while under V217 it gives a complete text.
    if (unit <= text.unitMax && value[7] <= text.qualifierMax) out += KelUnitText(unit);
    // The V217 rules leave this off because MeasuredValue already puts the marker in front.
    if (text.markerSuffix && item[form.markerAt] == kMarkerUnstable) out += u" (U!)";
    if (text.acFrequency && unit == kUnitAcVoltage) {
        // The word counts tenths of a hertz: 500 gives " (50.0 Hz)" with flag 1 and " (>50.0 Hz)"
        // with flag 2; other flags add nothing.
        const double hertz = double(float(MpGetWord(item + form.lengthAt)) / 10.0f);
        const BYTE flag = item[form.lengthAt + 2];
        CString frequency;
        if (flag == 1) frequency.Format(u" (%.1f Hz)", hertz);
        if (flag == 2) frequency.Format(u" (>%.1f Hz)", hertz);
        out += frequency;
    }
    return out;
}

CString FormatKelResult208(const BYTE* item) {
    return FormatKelItem(item, kKelItem206, kKelResultText208);
}
CString FormatKelResult212(const BYTE* item) {
    return FormatKelItem(item, kKelItem206, kKelResultText212);
}
CString FormatKelResult213(const BYTE* item) {
    return FormatKelItem(item, kKelItem213, kKelResultText212);
}
CString FormatKelResult217(const BYTE* item) {
    return FormatKelItem(item, kKelItem217, kKelResultText217);
}
CString FormatKelResult222(const BYTE* item) {
    return FormatKelItem(item, kKelItem222, kKelResultText217);
}
