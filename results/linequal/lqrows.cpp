/*
 * Builds the label and value rows that table pages show in a grid and write as CSV, and gathers
 * longer CSV sections in memory. Callers collect rows with AddLqRow and pass them to
 * LqLabelValueGrid or WriteLqRows. LqCsvRows instead joins whole lines in one buffer, which
 * WriteLqCsvText then writes in one go.
 */
#include "lqrows.h"

#include "csvline.h"
#include "formatters.h"
#include "mpstrings.h"
#include "mptonetable.h"
#include "spreadsheet.h"
#include "tonecurves.h"

IsdnGrid LqLabelValueGrid(UINT heading0, UINT heading1, const std::vector<LqLabelValue>& rows) {
    IsdnGrid grid;
    grid.columns = 2;
    auto& head = grid.AddRow();
    head[0].text = MpLoadString(heading0);
    head[1].text = MpLoadString(heading1);
    for (const LqLabelValue& row : rows) {
        auto& cells = grid.AddRow();
        cells[0].text = row.label;
        cells[1].text = row.value;
    }
    return grid;
}

void SizeLqLabelValueGrid(CSpreadSheet& grid) {
    grid.SetRowHeights(18);
    grid.SetColWidth(0, 200);
    grid.SetColWidth(1, 347);
}

// Stops at the first failed write, after the earlier rows have gone out; an empty list succeeds.
BOOL WriteLqRows(HANDLE file, const std::vector<LqLabelValue>& rows) {
    for (const LqLabelValue& row : rows)
        if (!WriteIsdnCsvRow(file, {row.label, row.value})) return FALSE;
    return TRUE;
}

void AddLqRow(std::vector<LqLabelValue>& rows, UINT label, const CString& value) {
    rows.push_back({MpLoadString(label), value});
}

CString LqCsvTenths(WORD raw) {
    CString text;
    if (SentinelTextS16(text, raw)) return text;
    // The cast makes the raw word signed: 0xFFCE is -50 and comes out as "-5,0".
    text.Format(u"%.1f", double(SHORT(raw)) / 10.0);
    return WithDecimalComma(text);
}

CString LqCsvRowText(const std::vector<CString>& columns) {
    LqCsvRows row;
    row.Start();
    for (const CString& column : columns)
        row.Add(column);
    row.End();
    return row.Text();
}

void LqCsvRows::Add(const CString& column) {
    // The line writer's rule: empty columns leave no trace.
    if (column.IsEmpty()) return;
    m_text += column;
    m_text += u';';
}

void LqCsvRows::AddInt(long value) {
    CMpToneField digits;
    digits.AppendScaled(value, 0);
    // The digits are appended by their length, straight from the field.
    m_text.Append(digits.Data(), int(digits.Length()));
    m_text += u';';
}

BOOL WriteLqCsvText(HANDLE file, const CString& text) {
    return WriteUtf16Le(file, text.GetString(), size_t(text.GetLength()));
}
