/*
 * Turns the capacitance and resistance lines of a record into tables set side by side in one grid.
 * KelSymmetryGrid walks the lines in record order; AddTable gives a matching line two new columns
 * and fills labels and values from row 1 down, below the title in row 0. SymmetryGrid keeps the
 * grid rectangular while tables of unequal length extend it. A line's error code goes in a fresh
 * row under everything placed so far, in the first two columns.
 */
#include "kelsymmetry_data.h"

#include "formatters.h"
#include "kellabels.h"

namespace {

constexpr WORD kNoRatingValue = 0xFFFB;
// Indexed by an item's place in the line's detail, not by its place on the page; the order tables
// in AddTable link the two.
constexpr UINT kCapLabels[] = {6059, 6060, 6061, 6064, 6062, 6063};
constexpr UINT kResLabels[] = {6067, 6068, 6069, 6108, 6109, 6066, 6201};

// The grid grows a column pair per table; rows are shared.
class SymmetryGrid {
public:
    SymmetryGrid() {
        m_grid.columns = 0;
        m_grid.AddRow();
    }
    // A new column pair titled title; returns its first column.
    size_t AddTable(const CString& title) {
        const size_t c = size_t(m_grid.columns);
        Widen(m_grid.columns + 2);
        m_grid.rows[0][c].text = title;
        return c;
    }
    IsdnCell& Cell(size_t row, size_t column) {
        while (m_grid.rows.size() <= row)
            m_grid.AddRow();
        return m_grid.rows[row][column];
    }
    void Widen(int columns) {
        if (columns <= m_grid.columns) return;
        m_grid.columns = columns;
        for (auto& row : m_grid.rows)
            row.resize(size_t(columns));
    }
    size_t Rows() const { return m_grid.rows.size(); }
    // Moves the grid out, so it must be the last call on the object.
    IsdnGrid Take() { return std::move(m_grid); }

private:
    IsdnGrid m_grid;
};

CString RowValue(const KelRecordLayout& layout, const BYTE* item) {
    const BYTE* value = item + layout.item.valueAt;
    CString text = FormatKelValue(layout.valueForm, value, item[0] != 0, TRUE);
    // From qualifier 5 on the text may lack a number, so no unit follows it. Type 204 is exempt
    // because its form has no diagnosis texts.
    if (value[0] <= 9 && (layout.type == 204 || value[7] < 5)) text += KelUnitText(value[0]);
    return text;
}

void AddTable(SymmetryGrid& grid, const KelRecordLayout& layout, const KelLine& line, bool capacitance,
              bool showRating) {
    // Detail items in page order. With presence 0x09 a capacitive table of a later type shows item
    // 3 first, then item 0, under labels 6064 and 6059.
    static const size_t kCap204[] = {0, 1, 2, 4, 5, 3}, kRes204[] = {0, 1, 2, 3, 4, 5};
    static const size_t kCap[] = {3, 0, 1, 2, 5, 4}, kRes[] = {6, 0, 1, 2, 4, 5, 3};
    const bool oldest = layout.type == 204;
    const size_t* order = capacitance ? (oldest ? kCap204 : kCap) : (oldest ? kRes204 : kRes);
    const size_t count = capacitance ? 6 : (oldest ? 6 : 7);
    const BYTE presence = line.Detail()[0];
    const size_t c =
        grid.AddTable(capacitance ? u"C-sym (capacitive symmetry):" : u"R-sym (resistance symmetry):");
    // Restarts for each table and moves on only when put writes a row, so absent items leave no
    // gap.
    size_t row = 1;
    auto put = [&](const CString& label, const CString& value, COLORREF colour = CLR_DEFAULT) {
        grid.Cell(row, c).text = label;
        IsdnCell& cell = grid.Cell(row, c + 1);
        cell.text = value;
        cell.textColor = colour;
        ++row;
    };
    // Resistive tables of 217 on mark items 0 and 1 with warning flags.
    const bool warnings = !capacitance && layout.item.bzAt;
    // Yields 0 without reading when the item form has no such flags: where the value starts at
    // byte 2, this word would be part of the measurement.
    auto warningOf = [&](size_t r) { return warnings ? MpGetWord(line.DetailRow(r) + 2) : WORD(0); };
    for (size_t i = 0; i < count; ++i) {
        const size_t r = order[i];
        if (!(presence & (1u << r))) continue;
        CString value = RowValue(layout, line.DetailRow(r));
        const bool warned = r < 2 && warningOf(r) != 0;
        if (warned) value = u"! " + value;
        put(CopperText(capacitance ? kCapLabels[r] : kResLabels[r]), value,
            warned ? kKelWarningText : CLR_DEFAULT);
    }
    if (oldest) {
        // The first item's line length, when the line flags it.
        if (line.Flags() & kKelFlagLength) {
            CString text;
            // In capacitive items of this type byte 11 holds the measuring frequency code, which
            // pushes the length one byte on.
            text.Format(u"%lu m", MpGetDword(line.Item(0, 0) + (capacitance ? 12 : 11)));
            put(CopperText(6065), text);
        }
    } else {
        const size_t lengthRow = capacitance ? 3 : 6;
        if (presence & (1u << lengthRow)) {
            const DWORD length = MpGetDword(line.DetailRow(lengthRow) + layout.item.lengthAt);
            if (length != kKelNoLength)
                put(capacitance ? u"C line length:" : u"R line length:", KelLengthText(length));
        }
    }
    if (!warnings) return;
    if (warningOf(0) || warningOf(1)) put(u"", u"Measurement may be inaccurate!", kKelWarningText);
    // Item 0 alone decides on both rating rows: kNoRatingValue there drops them whatever item 1
    // holds.
    const WORD bz1 = MpGetWord(line.DetailRow(0) + layout.item.bzAt);
    if (showRating && bz1 != kNoRatingValue)
        for (size_t r = 0; r < 2; ++r) {
            CString text = FormatScaledU16(MpGetWord(line.DetailRow(r) + layout.item.bzAt), u"", 2);
            if (warningOf(r) & 0x02) text += u" (Rating value too big!)";
            put(CopperText(r == 0 ? 7343 : 7345), text);
        }
}

} // namespace

CString KelLengthText(DWORD metres) {
    return metres > 999 ? FormatScaledU32(metres, u"km", 3, TRUE) : FormatScaledU32(metres, u"m", 0, TRUE);
}

IsdnGrid KelSymmetryGrid(const KelAutoTest2Record& rec, bool showRating) {
    SymmetryGrid grid;
    if (!rec.layout) return grid.Take();
    const KelRecordLayout& layout = *rec.layout;
    for (const KelLine& line : rec.lines) {
        if (layout.type >= 208 && line.Kind() == kKelKindNoResults) continue;
        const BYTE unit = line.FirstUnit();
        if (unit == kKelUnitCapacitance && (line.Flags() & kKelFlagCapDetail))
            AddTable(grid, layout, line, true, showRating);
        else if (unit == kKelUnitResistance && (line.Flags() & kKelFlagResDetail))
            AddTable(grid, layout, line, false, showRating);
        if (const DWORD error = line.ErrorCode()) {
            // Before any table the grid has no columns: give it a pair so
            // the error shows.
            grid.Widen(2);
            // Taken after this line's own table, so it is the first row below all columns. An
            // error ahead of the first table occupies columns 0 and 1, and that table then starts
            // at column 2.
            const size_t row = grid.Rows();
            CString code;
            code.Format(u"0x%.8x", unsigned(error));
            grid.Cell(row, 0).text = CopperText(7735);
            grid.Cell(row, 1).text = code;
        }
    }
    return grid.Take();
}
