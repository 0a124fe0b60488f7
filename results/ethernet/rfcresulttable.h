// What the RFC 2544 graph pages (throughput, latency, frame loss) share:
// the duration text, the coloured verdict cell, the result table's columns,
// the caption of their CSV and the graph's rectangle on the page.
#pragma once

#include "afx.h"
#include "mprecord.h"

#include <initializer_list>
#include <optional>
#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;
class CWnd;

// "%.02d:%.02d" of the minutes and seconds bytes; empty when the record
// does not hold them.
CString RfcMinutesSecondsText(const CMpRecordReader& record, int secondsAt, int minutesAt);

// A verdict cell: the grid's current cell moves to it and takes the colours
// (when given) before the text.
struct RfcVerdictText {
    CString text;
    std::optional<COLORREF> bkColor;
    std::optional<COLORREF> textColor;
};
RfcVerdictText RfcVerdictOk();   // "OK", black on green
RfcVerdictText RfcVerdictFail(); // "FAIL", white on red
RfcVerdictText RfcVerdictNone(); // "---", colours unchanged
void SetRfcVerdictCell(CSpreadSheet& grid, int row, int column, const RfcVerdictText& verdict);

// Fixed rows, the column count and the widths of a result table.
void SetRfcResultColumns(CSpreadSheet& grid, int fixedRows, const std::vector<int>& widths);
// Header texts of one row from column 0; a null text leaves its cell empty.
void SetRfcHeaderRow(CSpreadSheet& grid, int row, std::initializer_list<const char16_t*> texts);

// The caption of a two-port record's CSV: the direction text, a blank and
// the title; the title alone for direction 0 (or when the record does not
// hold the direction byte).
CString RfcDirectionCaption(const CMpRecordReader& record, const CString& title);

// The window rectangle of the graph in the page's client coordinates.
RECT RfcGraphArea(CWnd& graph, CWnd& page);

#pragma GCC visibility pop
