/*
 * Decodes a version record into label and value rows. ValueRows is the shared core: it goes
 * through the low six bits of the flag byte and asks VersionFieldValue for the text of each set
 * one. DecodeKelVersion puts these rows under a header and adds the measuring options, while
 * ExportKelVersionCsv writes them behind a title. IsVersion must accept the record first, as
 * ValueRows reads the flag byte without a check of its own.
 */
#include "kelversion_data.h"

#include "coppercsv.h"
#include "devtypenames.h"
#include "kellabels.h"

#include <vector>

namespace {

constexpr size_t kVersionFlags = 0, kOptions = 25;
constexpr BYTE kOptionsFlag = 0x40;
constexpr int kValueFields = 6;

struct VersionRow {
    CString label, value;
};

// The value of field bit k (0 to 5), or false when the record ends first.
bool VersionFieldValue(const CMpRecordReader& r, int bit, CString* value) {
    // Offsets are fixed: a field whose flag is clear still takes up its bytes, so later fields do
    // not move up.
    static const size_t kAt[kValueFields] = {1, 2, 5, 9, 11, 13};
    static const size_t kWidth[kValueFields] = {1, 3, 4, 2, 2, 4};
    if (!r.Has(kAt[bit], kWidth[bit])) return false;
    switch (bit) {
    case 0:
        *value = DevTypeNames[r.GetByte(1)];
        break;
    case 1:
        value->Format(u"%d.%02d.%02d", int(r.GetByte(2)), int(r.GetByte(3)), int(r.GetByte(4)));
        break;
    case 2:
        // Both numbers are padded to at least two digits: words 7 and 23 give "07-23".
        value->Format(u"%.2d-%.2d", int(r.GetWord(5)), int(r.GetWord(7)));
        break;
    case 3:
        value->Format(u"%d.%02d", int(r.GetByte(9)), int(r.GetByte(10)));
        break;
    case 4:
        value->Format(u"%d.%d", int(r.GetByte(11)), int(r.GetByte(12)));
        break;
    default:
        value->Format(u"%lu", r.GetDword(13));
        break;
    }
    return true;
}

bool IsVersion(const CMpRecordReader& r) {
    return r.IsValid() && !r.IsBigEndian() && r.GetType() == MP_KEL_VERSION_TYPE && r.Has(kVersionFlags, 1);
}

std::vector<VersionRow> ValueRows(const CMpRecordReader& r) {
    static const char16_t* const kLabels[kValueFields] = {u"Device:", u"SW version:", u"Build ID:",
                                                          u"Loader:", u"HW version:", u"Serial number:"};
    std::vector<VersionRow> rows;
    const BYTE flags = r.GetByte(kVersionFlags);
    for (int bit = 0; bit < kValueFields; ++bit) {
        CString value;
        if ((flags & (1u << bit)) && VersionFieldValue(r, bit, &value)) rows.push_back({kLabels[bit], value});
    }
    return rows;
}

} // namespace

IsdnGrid DecodeKelVersion(const CMpRecordReader& r) {
    static const char16_t* const kOptionTexts[] = {u"- DC voltage (U=)",
                                                   u"- AC voltage (U~)",
                                                   u"- Resistance (R)",
                                                   u"- Isolation resistance (ISO)",
                                                   u"- Capacitance (C)",
                                                   u"- DC current (I)",
                                                   u"- Longitudinal balance (LCL)"};
    IsdnGrid grid;
    grid.columns = 2;
    auto& header = grid.AddRow();
    header[0].text = CopperText(59466);
    header[1].text = CopperText(59467);
    if (!IsVersion(r)) return grid;
    for (const VersionRow& row : ValueRows(r)) {
        auto& cells = grid.AddRow();
        cells[0].text = row.label;
        cells[1].text = row.value;
    }
    // Flag bit 6 sits just above the six field bits; without it, or in a record too short for byte
    // 25, no options are listed.
    if (!(r.GetByte(kVersionFlags) & kOptionsFlag) || !r.Has(kOptions, 1)) return grid;
    bool first = true;
    for (int bit = 0; bit < 7; ++bit) {
        if (!(r.GetByte(kOptions) & (1u << bit))) continue;
        auto& cells = grid.AddRow();
        // The label goes beside the first option that is set: 0x0A lists AC voltage with it, then
        // isolation resistance with no label.
        if (first) cells[0].text = u"SW options:";
        cells[1].text = kOptionTexts[bit];
        first = false;
    }
    return grid;
}

BOOL ExportKelVersionCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // FALSE stands for a failed write alone; a record of another type leaves just the title and
    // still gives TRUE.
    if (!WriteCopperCsvTitle(file, 5714)) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!IsVersion(r)) return TRUE;
    for (const VersionRow& row : ValueRows(r))
        if (!WriteCopperCsvLine(file, 1, {row.label, row.value})) return FALSE;
    return TRUE;
}
