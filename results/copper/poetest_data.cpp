/*
 * Decodes a PoE test record for two outputs: DecodePoeTest fills a view for the page, and
 * ExportPoeTestCsv writes the same values, except the wire states, as CSV lines. Both go through
 * ByteText, WordValue and ErrorOf, which check that the record holds the bytes before reading
 * them, so a short record gives blanks rather than a failure. The public functions for codes
 * answer a code outside their table with the unknown text.
 */
#include "poetest_data.h"

#include "coppercsv.h"
#include "formatters.h"
#include "kellabels.h"

namespace {

constexpr size_t kSetting = 0, kWires = 2, kClass = 10, kPoeMode = 11, kVoltage = 12, kPower = 14,
                 kPoeError = 20;

bool IsPoe(const CMpRecordReader& r) {
    return r.IsValid() && !r.IsBigEndian() && r.GetType() == MP_POE_TEST_TYPE;
}

CString ByteText(const CMpRecordReader& r, size_t at, CString (*text)(BYTE)) {
    return r.Has(at, 1) ? text(r.GetByte(at)) : CString();
}

CString WordValue(const CMpRecordReader& r, size_t at) {
    return r.Has(at, 2) ? PoeValueText(r.GetWord(at)) : CString();
}

CString ErrorOf(const CMpRecordReader& r) {
    // An empty result means no error, from code 0 or from a record too short. Holding byte 20
    // implies holding byte 10, so the class needs no check.
    return r.Has(kPoeError, 1) && r.GetByte(kPoeError) != 0
               ? PoeErrorText(r.GetByte(kPoeError), r.GetByte(kClass))
               : CString();
}

} // namespace

CString PoeSettingText(BYTE code) {
    static const char16_t* const kTexts[] = {u"Automatic", u"0", u"1", u"2", u"3", u"4"};
    return code < 6 ? CString(kTexts[code]) : CopperText(kCopperUnknownValue);
}

CString PoeClassText(BYTE code) {
    static const char16_t* const kTexts[] = {u"Class Auto", u"Class 0", u"Class 1", u"Class 2",
                                             u"Class 3",    u"Class 4", u"No class"};
    return code < 7 ? CString(kTexts[code]) : CopperText(kCopperUnknownValue);
}

CString PoeModeText(BYTE code) {
    static const char16_t* const kTexts[] = {u"Mode A", u"Mode B", u"No mode"};
    return code < 3 ? CString(kTexts[code]) : CopperText(kCopperUnknownValue);
}

CString PoeErrorText(BYTE code, BYTE classCode) {
    static const char16_t* const kTexts[] = {u"Error: no PSE device found!",
                                             u"Error: class %d power not reached!",
                                             u"Error: class %d voltage not reached!",
                                             u"Error: temperature too high!",
                                             u"Test will be aborted...",
                                             u"Test aborted!"};
    if (code < 1 || code > 6) return CopperText(kCopperUnknownValue);
    CString text;
    // The class number is the class code minus 1, so code 4 gives "class 3". Texts without %d
    // ignore the extra argument.
    text.Format(kTexts[code - 1], int(classCode) - 1);
    return text;
}

CString PoeValueText(WORD value) {
    CString text;
    // Special values must be caught before the scaling, or they would print as numbers.
    if (SentinelTextU16(text, value)) return text;
    // The integer division drops the remainder first, so the last digit is cut, not rounded: 4567
    // becomes 45 and shows as 4.5.
    text.Format(u"%.1f", double(float(value / 100) / 10.0f));
    return text;
}

PoeView DecodePoeTest(const CMpRecordReader& r) {
    PoeView view;
    view.grid.columns = 2;
    auto& header = view.grid.AddRow();
    header[0].text = u"Configuration";
    header[1].text = CopperText(59467);
    // -1 stays for a wire the record does not reach, and for all wires when this is no PoE record.
    for (int& state : view.wireStates)
        state = -1;
    if (!IsPoe(r)) return view;
    view.filled = true;
    if (r.Has(kSetting, 1)) {
        auto& row = view.grid.AddRow();
        row[0].text = u"Power class:";
        row[1].text = PoeSettingText(r.GetByte(kSetting));
    }
    view.classText = ByteText(r, kClass, PoeClassText);
    view.modeText = ByteText(r, kPoeMode, PoeModeText);
    view.voltageText = WordValue(r, kVoltage);
    view.powerText = WordValue(r, kPower);
    for (UINT n = 0; n < kPoeWires; ++n)
        if (r.Has(kWires + n, 1)) view.wireStates[n] = r.GetByte(kWires + n);
    view.errorText = ErrorOf(r);
    view.hasError = !view.errorText.IsEmpty();
    return view;
}

BOOL ExportPoeTestCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteCopperCsvTitle(file, 6549)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!IsPoe(r)) return TRUE;
    struct Line {
        const char16_t* label;
        CString value;
        bool present;
    };
    // The two headings are always written. The other lines depend on Has and not on the text, so a
    // field the record holds keeps its line even if its text is empty.
    const Line lines[] = {
        {u"Configuration:", CString(), true},
        {u"Power class:", ByteText(r, kSetting, PoeSettingText), r.Has(kSetting, 1)},
        {u"Result:", CString(), true},
        {u"Power class:", ByteText(r, kClass, PoeClassText), r.Has(kClass, 1)},
        {u"Mode:", ByteText(r, kPoeMode, PoeModeText), r.Has(kPoeMode, 1)},
        {u"Voltage:", WordValue(r, kVoltage), r.Has(kVoltage, 2)},
        {u"Power:", WordValue(r, kPower), r.Has(kPower, 2)},
    };
    for (const Line& line : lines)
        if (line.present && !WriteCopperCsvLine(file, 1, {line.label, line.value})) return FALSE;
    const CString error = ErrorOf(r);
    // The error follows as a line of one cell without a label, and having none to write counts as
    // success.
    return error.IsEmpty() || WriteCopperCsvLine(file, 1, {error});
}
