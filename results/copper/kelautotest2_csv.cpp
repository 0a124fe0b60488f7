// The CSV section of the second-generation Kelvane auto tests: the heading
// line, then for types 204 to 209 the settings table and the result table
// with its detail sections, for types 210 on the result table, the detail
// sections, the cable parameters and the settings of every line.
#include "coppercsv.h"
#include "formatters.h"
#include "kelautotest2_data.h"
#include "kellabels.h"
#include "kelvalue.h"
#include "mpstrings.h"
#include "resultblocks.h"

#include <algorithm>

namespace {

// Writes after the first failed one do nothing; Ok() tells whether all went.
class CsvOut {
public:
    // The handle is only borrowed: nothing in the class closes it.
    explicit CsvOut(HANDLE file) : m_file(file) {}
    // Leaves the line open, so a later Line or End has to finish it.
    void Cells(int indent, const std::vector<CString>& cells) {
        if (m_ok) m_ok = WriteCopperCsvCells(m_file, indent, cells);
    }
    void Line(int indent, const std::vector<CString>& cells) {
        if (m_ok) m_ok = WriteCopperCsvLine(m_file, indent, cells);
    }
    // A line without cells is just the line feed. It closes a line begun with Cells, or gives a
    // blank line between sections when none is open.
    void End() { Line(0, {}); }
    // Takes in the result of a write made outside this class. The argument is evaluated before the
    // call, so the caller has to test Ok() first to keep a failed file from being written further.
    void Set(BOOL ok) { m_ok = m_ok && ok; }
    BOOL Ok() const { return m_ok; }
    HANDLE File() const { return m_file; }

private:
    HANDLE m_file;
    BOOL m_ok = TRUE;
};

// A row of a result table: an empty column, the label, then cells placed in
// their columns; a cell without a column, or whose column is behind, takes
// the next free one.
class CsvRow {
public:
    // Writes the label at once: the indent fills column 0 and the label column 1, which is why
    // m_next starts at 2. The row has no destructor to close it, so End must be called.
    CsvRow(CsvOut& out, const CString& label) : m_out(out) { m_out.Cells(1, {label}); }
    // The gap to the wanted column becomes the indent. After the label, Put(4, ...) writes two
    // separators and the cell and sets m_next to 5; a following Put(3, ...) then lands in column
    // 5. The text should not be empty, since an empty cell writes no separator while m_next still
    // moves on.
    void Put(int column, const CString& text) {
        column = std::max(column, m_next);
        m_out.Cells(column - m_next, {text});
        m_next = column + 1;
    }
    void End() { m_out.End(); }

private:
    CsvOut& m_out;
    // The next free column; columns 0 and 1 are used by the constructor.
    int m_next = 2;
};

// The wire-pair codes of a result table's columns, in order of first
// appearance; column 2 is the first.
class PairColumns {
public:
    void Add(BYTE code) {
        if (std::find(m_codes.begin(), m_codes.end(), code) == m_codes.end()) m_codes.push_back(code);
    }
    // With codes added in the order 3, 1, code 3 is in column 2 and code 1 in column 3. An unknown
    // code gives -1, which CsvRow::Put raises to the next free column.
    int Of(BYTE code) const {
        const auto at = std::find(m_codes.begin(), m_codes.end(), code);
        return at == m_codes.end() ? -1 : int(at - m_codes.begin()) + 2;
    }
    int Count() const { return int(m_codes.size()); }
    std::vector<CString> Names() const {
        std::vector<CString> names;
        for (BYTE code : m_codes)
            names.push_back(KelPairNames[code]);
        return names;
    }

private:
    std::vector<BYTE> m_codes;
};

CString LengthText(DWORD length) {
    return FormatScaledU32(length, u"m", 0, TRUE);
}

// The first byte of an item is its presence flag; the same holds for the rows of a detail section.
bool ItemPresent(const BYTE* item) {
    return item[0] != 0;
}

// The unit code is the first byte of the stored value.
BYTE UnitOf(const KelRecordLayout& layout, const BYTE* item) {
    return item[layout.item.valueAt];
}

// The first present item of row k, or null.
const BYTE* FirstPresent(const KelLine& line, size_t k) {
    // The lowest pair number wins. Row k is 0 or 1; one-row types have only row 0.
    for (size_t j = 0; j < line.Pairs(); ++j)
        if (ItemPresent(line.Item(j, k))) return line.Item(j, k);
    return nullptr;
}

// The row label: kind 15 of the two-row types by the first present item's
// unit, else the kind's name.
CString RowLabel(const KelRecordLayout& layout, const KelLine& line, const BYTE* first) {
    // first is read only for the two-row types and must not be null there; the one-row types may
    // pass null.
    if (layout.twoRows && line.Kind() == kKelKindVoltage)
        return CopperText(UnitOf(layout, first) == kKelUnitDcVoltage ? 5564 : 5565);
    return KelLineKindNames[line.Kind()];
}

// Item texts of the CSV: up to type 210 the value with the unit and " (U!)",
// from 211 on the result grid's item text.
KelItemText CsvItemText(const KelRecordLayout& layout) {
    // After this test the V206 form is left for type 211 alone, V212 for types 212 and 213, and
    // the last choice serves 217 and later.
    if (layout.type <= 210) return {layout.valueForm, layout.twoRows ? 13 : 9, kKelAnyQualifier, true, false};
    return layout.valueForm == KelValueForm::V206   ? kKelResultText208
           : layout.valueForm == KelValueForm::V212 ? kKelResultText212
                                                    : kKelResultText217;
}

// ---- Detail sections ----

constexpr UINT kCapRowLabels[] = {6059, 6060, 6061, 6064, 6062, 6063};
// Row 3 also carries the line length, so it is printed last, right before the length line; the
// labels then come out in rising order, 6059 to 6064.
constexpr size_t kCapRowOrder[] = {0, 1, 2, 4, 5, 3};
// Indexed by the detail row, so it needs at least as many entries as the largest detailRows, which
// is 7. Type 204 has six rows and never reaches the last one.
constexpr UINT kResRowLabels[] = {6067, 6068, 6069, 6108, 6109, 6066, 6201};
constexpr size_t kCapLengthRow = 3, kResLengthRow = 6;

// Writes one line per detail row whose bit is set in the presence byte, then the line length, the
// BZ values if the item form has them, and a blank line. With presence 0x09 and capacitance, rows
// 0 and 3 are written and row 3 also supplies the length.
void WriteDetail(CsvOut& out, const KelRecordLayout& layout, const KelLine& line, bool capacitance) {
    const BYTE presence = line.Detail()[0];
    std::vector<size_t> rows;
    if (capacitance)
        rows.assign(std::begin(kCapRowOrder), std::end(kCapRowOrder));
    else
        for (size_t r = 0; r < layout.detailRows; ++r)
            rows.push_back(r);
    // Type 204 keeps its length in the line's first item, while later types keep it in a detail
    // row.
    const bool oldestForm = layout.type == 204;
    for (size_t r : rows) {
        if (!(presence & (1u << r))) continue;
        const BYTE* row = line.DetailRow(r);
        const BYTE* value = row + layout.item.valueAt;
        CString text = FormatKelValue(layout.valueForm, value, ItemPresent(row), TRUE);
        // The unit is added separately because the formatted value may not carry it: codes above 9
        // get none, and a capacitance row after type 204 gets one only while value[7] is below 5.
        if (value[0] <= 9 && (!capacitance || oldestForm || value[7] < 5)) text += KelUnitText(value[0]);
        out.Line(1, {CopperText(capacitance ? kCapRowLabels[r] : kResRowLabels[r]), text});
    }
    if (oldestForm) {
        // The line length of the first item, when the line flags it.
        if (line.Flags() & kKelFlagLength) {
            // The length sits at a different offset for a capacitance and a resistance item, so
            // the offset must match the kind of section being written.
            const DWORD length = MpGetDword(line.Item(0, 0) + (capacitance ? 12 : 11));
            CString text;
            text.Format(u"%lu m", length);
            out.Line(1, {CopperText(6065), text});
        }
    } else {
        // The length shares the presence bit of the row that holds it, and a set bit can still
        // come with the "no length" value, so both are tested.
        const size_t lengthRow = capacitance ? kCapLengthRow : kResLengthRow;
        if (presence & (1u << lengthRow)) {
            const DWORD length = MpGetDword(line.DetailRow(lengthRow) + layout.item.lengthAt);
            if (length != kKelNoLength) out.Line(1, {CopperText(6065), LengthText(length)});
        }
    }
    if (!capacitance && layout.item.bzAt) {
        // The first BZ value decides for both: if it is not set, the second is not looked at. They
        // are taken from detail rows 0 and 1.
        const WORD bz1 = MpGetWord(line.DetailRow(0) + layout.item.bzAt);
        if (bz1 != kKelNotSetWord) {
            out.Line(1, {CopperText(7343), FormatScaledU16(bz1, u"", 2)});
            out.Line(1, {CopperText(7345),
                         FormatScaledU16(MpGetWord(line.DetailRow(1) + layout.item.bzAt), u"", 2)});
        }
    }
    out.End();
}

// The detail section a line's first item and flags ask for, if any.
void WriteDetailOf(CsvOut& out, const KelRecordLayout& layout, const KelLine& line) {
    // A line gives at most one section: the unit of its first item picks the kind, and the flag
    // for that same kind must be set as well.
    const BYTE unit = line.FirstUnit();
    if (unit == kKelUnitCapacitance && (line.Flags() & kKelFlagCapDetail))
        WriteDetail(out, layout, line, true);
    else if (unit == kKelUnitResistance && (line.Flags() & kKelFlagResDetail))
        WriteDetail(out, layout, line, false);
}

// ---- Types 204 to 209 ----

bool SettingSet(const KelLine& line, const KelSettingField& field) {
    // The time is a word and has its own "not set" value; the other settings are single bytes.
    if (field.setting == KelSetting::Time) return MpGetWord(line.Data() + field.at) != kKelNotSetWord;
    return line.Data()[field.at] != kKelNotSet;
}

// Gives the cell of one line for a column that at least one line filled, so settings that do not
// apply to this line's kind show "---".
CString SettingCell(const KelRecordLayout& layout, const KelLine& line, const KelSettingField& field) {
    const BYTE code = line.Data()[field.at];
    const CString none = u"---";
    switch (field.setting) {
    case KelSetting::Time: {
        CString text;
        text.Format(u"%d ms", int(MpGetWord(line.Data() + field.at)));
        return text;
    }
    case KelSetting::Frequency:
        return line.Kind() == kKelKindCapacitance ? KelSettingName(field.setting, code) : none;
    case KelSetting::IsoRange:
        return line.Kind() == kKelKindIso ? KelSettingName(field.setting, code) : none;
    case KelSetting::LineOpt:
        // Only type 206 ties this setting to capacitance lines; the other types leave the switch
        // and are judged by the "not set" code alone.
        if (layout.lineOptForCapacitanceOnly)
            return line.Kind() == kKelKindCapacitance ? KelSettingName(field.setting, code) : none;
        break;
    default:
        break;
    }
    return code == kKelNotSet ? none : KelSettingName(field.setting, code);
}

// Keeps only the settings that at least one line has set, so a column of nothing but "---" does
// not appear. Heading and rows walk the same columns list, which keeps them aligned; a change to
// one loop must be made in the other.
void WriteSettingsTable(CsvOut& out, const KelAutoTest2Record& rec) {
    const KelRecordLayout& layout = *rec.layout;
    std::vector<const KelSettingField*> columns;
    for (size_t s = 0; s < layout.settingCount; ++s)
        if (std::any_of(rec.lines.begin(), rec.lines.end(),
                        [&](const KelLine& line) { return SettingSet(line, layout.settings[s]); }))
            columns.push_back(&layout.settings[s]);
    std::vector<CString> heading{CopperText(5559)};
    // Types 204 and 206 store no wiring, so their table lacks this column in both the heading and
    // the rows.
    if (layout.wiringAt) heading.push_back(CopperText(6243));
    for (const KelSettingField* field : columns)
        heading.push_back(CopperText(KelSettingTitle(field->setting)));
    out.Line(1, heading);
    for (const KelLine& line : rec.lines) {
        std::vector<CString> cells{KelLineKindNames[line.Kind()]};
        if (layout.wiringAt) cells.push_back(KelWiringNames[line.Wiring()]);
        for (const KelSettingField* field : columns)
            cells.push_back(SettingCell(layout, line, *field));
        out.Line(1, cells);
    }
    out.End();
}

// Goes over the lines three times: first to collect the pair codes, so that the heading is
// complete before any row is written, then for the result rows, and last for the detail sections,
// which would otherwise break up the table.
void WriteOldResults(CsvOut& out, const KelAutoTest2Record& rec) {
    const KelRecordLayout& layout = *rec.layout;
    const KelItemText itemText = CsvItemText(layout);
    PairColumns columns;
    for (const KelLine& line : rec.lines)
        for (size_t j = 0; j < line.Pairs(); ++j)
            columns.Add(line.Item(j, 0)[1]);
    // The indent of 2 skips the empty column and the label column, matching where CsvRow starts
    // its cells.
    out.Line(2, columns.Names());
    for (const KelLine& line : rec.lines)
        for (size_t k = 0; k < (layout.twoRows ? 2u : 1u); ++k) {
            const BYTE* first = FirstPresent(line, k);
            // A two-row type drops a row without present items, because its label needs one. A
            // one-row type still writes the label alone.
            if (layout.twoRows && !first) continue;
            CsvRow row(out, RowLabel(layout, line, first));
            for (size_t j = 0; j < line.Pairs(); ++j) {
                const BYTE* item = line.Item(j, k);
                // An absent item writes nothing; the separators for its column come with the next
                // cell that is put.
                if (ItemPresent(item))
                    row.Put(columns.Of(item[1]), FormatKelItem(item, layout.item, itemText) +
                                                     KelFrequencyRemark(layout, line, item));
            }
            row.End();
        }
    for (const KelLine& line : rec.lines)
        WriteDetailOf(out, layout, line);
}

// ---- Types 210 to 222 ----

void WriteNewResults(CsvOut& out, const KelAutoTest2Record& rec) {
    const KelRecordLayout& layout = *rec.layout;
    const KelItemText itemText = CsvItemText(layout);
    const bool minMax = layout.minMaxAt != kKelNone;
    PairColumns columns;
    for (const KelLine& line : rec.lines)
        for (size_t j = 0; j < line.Pairs(); ++j)
            if (line.Item(j, 0)[1] <= 4) columns.Add(line.Item(j, 0)[1]);
    std::vector<CString> heading = columns.Names();
    if (minMax) {
        heading.push_back(CopperText(6521));
        heading.push_back(CopperText(6522));
    }
    heading.push_back(CopperText(6519));
    out.Line(2, heading);
    // With three pair codes the pairs take columns 2 to 4, the minimum 5, the maximum 6 and the
    // remark 7; without minimum and maximum the remark takes 5. The order must match the heading
    // above.
    const int minColumn = 2 + columns.Count(), maxColumn = minColumn + 1;
    const int remarkColumn = minMax ? maxColumn + 1 : minColumn;

    for (const KelLine& line : rec.lines) {
        // Such a line is missing only from this table; its settings are still listed at the end of
        // the section.
        if (line.Kind() == kKelKindNoResults) continue;
        for (size_t k = 0; k < 2; ++k) {
            const BYTE* first = FirstPresent(line, k);
            // A row without present items is left out, its minimum and
            // maximum with it.
            if (!first) continue;
            CsvRow row(out, RowLabel(layout, line, first));
            for (size_t j = 0; j < line.Pairs(); ++j) {
                const BYTE* item = line.Item(j, k);
                if (ItemPresent(item))
                    row.Put(columns.Of(BYTE(item[1] > 4 ? item[1] - 5 : item[1])),
                            FormatKelItem(item, layout.item, itemText));
            }
            // The first byte of the block tells whether it is filled; the minimum item follows it,
            // and the maximum comes one item size later.
            if (minMax && line.MinMax(k)[0]) {
                row.Put(minColumn, FormatKelItem(line.MinMax(k) + 1, layout.item, itemText));
                row.Put(maxColumn,
                        FormatKelItem(line.MinMax(k) + 1 + layout.item.size, layout.item, itemText));
            }
            // The remarks depend on the row's item for pair 0, which may be absent even though
            // first is not null, so presence is tested again.
            const BYTE* lead = line.Item(0, k);
            const bool polarity = line.Kind() == kKelKindIso && ItemPresent(lead) && lead[1] < 5;
            if (polarity) row.Put(remarkColumn, CopperText(6520) + u" " + CopperText(6200));
            const BYTE unit = UnitOf(layout, lead);
            const DWORD length = MpGetDword(lead + layout.item.lengthAt);
            // With minimum and maximum columns a polarity remark suppresses the length. Without
            // them both may appear, and Put then moves the length one column to the right, since
            // the remark column is taken.
            if ((!polarity || !minMax) && (unit == kKelUnitCapacitance || unit == kKelUnitResistance) &&
                ItemPresent(lead) && (line.Flags() & kKelFlagLength) && length != kKelNoLength)
                row.Put(remarkColumn, KelLabelled(6065, LengthText(length)));
            row.End();
        }
    }
    out.End();
    for (const KelLine& line : rec.lines) {
        WriteDetailOf(out, layout, line);
        if (const DWORD error = line.ErrorCode()) {
            CString code;
            // Pads to eight hex digits: an error of 0x1A is written as 0x0000001a.
            code.Format(u"0x%.8x", unsigned(error));
            out.Line(0, {CopperText(7735), code});
        }
    }
}

// The closing blank line is written even when the record gives no parameters.
void WriteCableParams(CsvOut& out, const CMpRecordReader& record, const KelRecordLayout& layout) {
    for (const KelCableRow& row : KelCableRows(record, layout))
        out.Line(1, {row.label, row.value});
    out.End();
}

// Puts the first setting on the same line as the kind and wiring, and the others on lines of their
// own below it. A line with three settings therefore takes three CSV lines, all with the setting
// in the same column.
void WriteLineSettings(CsvOut& out, const KelLine& line) {
    out.Cells(1, {KelLineKindNames[line.Kind()], KelWiringNames[line.Wiring()]});
    bool pending = true;
    for (const CString& text : KelLineSettingTexts(line)) {
        // Single spaces stand in for the kind and wiring, because an empty cell would be left out
        // together with its separator and shift the setting to the left.
        if (!pending) out.Cells(1, {u" ", u" "});
        pending = false;
        out.Line(0, {text});
    }
    // Without a setting the first line is still open and has to be closed here.
    if (pending) out.End();
}

} // namespace

// The heading is written for every record, even one that cannot be decoded; in that case it is the
// whole section and the result is still that of the writes.
BOOL ExportKelAutoTest2Csv(HANDLE file, const tagMpRecord* record, BYTE version) {
    CsvOut out(file);
    out.Line(0, {CopperText(5558)});
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const KelAutoTest2Record rec = ReadKelAutoTest2(r);
    // The layout can be known although the record lacks its first byte. Without the second test
    // such a record would pass for a test that did not run and get an error text.
    if (!rec.layout || !r.Has(0, 1)) return out.Ok();
    if (!rec.ran) {
        // Ok() is tested first because this write goes to the file directly, past the check inside
        // CsvOut.
        if (out.Ok()) out.Set(WriteCsvTestError(r, 0, file, 0));
        return out.Ok();
    }
    if (rec.layout->type < 210) {
        WriteSettingsTable(out, rec);
        WriteOldResults(out, rec);
        return out.Ok();
    }
    WriteNewResults(out, rec);
    WriteCableParams(out, r, *rec.layout);
    // These three titles match the cells of WriteLineSettings: kind, wiring and setting.
    out.Line(1, {CopperText(5559), CopperText(6243), CopperText(6507)});
    for (const KelLine& line : rec.lines)
        WriteLineSettings(out, line);
    return out.Ok();
}
