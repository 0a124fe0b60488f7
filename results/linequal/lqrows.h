// What the line-qualification table pages share: label and value rows, their
// two-column grid and their CSV lines.
#pragma once

#include "../isdn/isdncommon.h"

#include <algorithm>
#include <vector>

#pragma GCC visibility push(default)

struct LqLabelValue {
    CString label;
    CString value;
};

// A grid of a header row (two string ids) and the rows.
IsdnGrid LqLabelValueGrid(UINT heading0, UINT heading1, const std::vector<LqLabelValue>& rows);
// Rows 18 pixels high, columns 200 and 347 pixels wide.
void SizeLqLabelValueGrid(CSpreadSheet& grid);
// One CSV line per row: a leading ";", the label and the value.
BOOL WriteLqRows(HANDLE file, const std::vector<LqLabelValue>& rows);
// The text of a CSV line with one leading ";" and the columns (any number),
// as WriteIsdnCsvRow writes it; for sections built in memory and written at
// once with WriteUtf16Le.
CString LqCsvRowText(const std::vector<CString>& columns);
// The same lines built one after the other into one text, without a string
// per line: Start, the columns (an empty one leaves no trace), End.
class LqCsvRows {
public:
    // Room for about that many units, taken once.
    void Reserve(size_t units) { m_text.Preallocate(int(std::min<size_t>(units, 1 << 26))); }
    void Start() { m_text += u';'; }
    void Add(const CString& column);
    void AddInt(long value); // "%d"
    void End() { m_text += u'\n'; }
    const CString& Text() const { return m_text; }

private:
    CString m_text;
};
// Writes the text as UTF-16LE in one write.
BOOL WriteLqCsvText(HANDLE file, const CString& text);
// A row of the label's string id and the value.
void AddLqRow(std::vector<LqLabelValue>& rows, UINT label, const CString& value);
// A point value (0.1 dB units) on the CSV: the page's text for the reserved
// values, else the value with one decimal and a decimal comma.
CString LqCsvTenths(WORD raw);

#pragma GCC visibility pop
