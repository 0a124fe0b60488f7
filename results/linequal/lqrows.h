// What the line-qualification table pages share: label and value rows, their
// two-column grid and their CSV lines.
#pragma once

#include "../isdn/isdncommon.h"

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
// Writes the text as UTF-16LE in one write.
BOOL WriteLqCsvText(HANDLE file, const CString& text);
// A row of the label's string id and the value.
void AddLqRow(std::vector<LqLabelValue>& rows, UINT label, const CString& value);
// A point value (0.1 dB units) on the CSV: the page's text for the reserved
// values, else the value with one decimal and a decimal comma.
CString LqCsvTenths(WORD raw);

#pragma GCC visibility pop
