// Printing the trace table: columns scaled to the page width, a heading row
// on every page, a block of lines per row, rules between cells and rows,
// and a footer with the program version, the page number and the title.
// Page measures are in twips, turned into the printer's units at each
// drawing call.
#pragma once

#include <afxwin.h>

#include <vector>

// The rows to print, with texts as the table view makes them for its rows.
class CTraceRowSource {
public:
    virtual ~CTraceRowSource() = default;
    virtual int ColumnCount() = 0;
    // The column's current width in the table; negative when it cannot be had.
    virtual int ColumnWidth(int column) = 0;
    // The fixed row's text of a column.
    virtual CString Heading(int column) = 0;
    // Rows below the fixed row (one per record).
    virtual DWORD RowCount() = 0;
    // The cell texts of a grid row (1 is the first record's row); FALSE when
    // the row cannot be made.
    virtual BOOL RowTexts(int gridRow, std::vector<CString>& cells) = 0;
};

namespace trace_print {
constexpr int kLeft = 720;
constexpr int kTop = 1000;
constexpr int kRight = 10520;
constexpr int kBottom = 15120;
constexpr int kLineHeight = 150;
} // namespace trace_print

// The number of lines a row takes: the line feeds of its last cell + 1.
int TraceRowLines(const std::vector<CString>& cells);

// Draws a footer: a rule across [left, right] at ruleY, under it the texts
// "Quorix  Ver.: a.bb.cccccc" (left), "-page-" (centred) and the quoted
// title (right) in the band down to bandBottom (all in twips).
void DrawPrintFooter(HDC hdc, int left, int right, int ruleY, int bandBottom, int page, const CString& title);

// Starts a print document named after the title (text mapping); FALSE,
// with the document aborted, when it cannot be started.
BOOL BeginPrintDocument(HDC hdc, const CString& title);

// Prints the table on a printer device context as one document named after
// the title: all rows, or the given grid rows in their order. FALSE (the
// document aborted) when the document cannot be started or the body fails.
BOOL PrintTraceTable(HDC hdc, CTraceRowSource& rows, const CString& title, const std::vector<int>* gridRows);
