// A page's rows, built once as labels and value texts, then drawn into a
// two-column grid or written as CSV lines (indent 1, label, value). A row
// whose CSV form differs carries it; a row may belong to one side only.
#pragma once
#include "afx.h"

#include <initializer_list>
#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

struct PonRow {
    CString label, value;
    CString csvLabel, csvValue; // the CSV's texts
    bool inGrid = true, inCsv = true;
    // A second value (column 2, and the CSV's third column) where the grid
    // has three columns; empty elsewhere.
    CString value2, csvValue2;
};

struct PonRows {
    std::vector<PonRow> rows;
    // The same texts in grid and CSV.
    void Add(const CString& label, const CString& value);
    // Differing texts in grid and CSV.
    void AddSplit(const CString& label, const CString& value, const CString& csvLabel,
                  const CString& csvValue);
    void AddGridOnly(const CString& label, const CString& value);
    void AddCsvOnly(const CString& label, const CString& value);
    // Two values beside the label, the same in grid and CSV.
    void AddPair(const CString& label, const CString& value, const CString& value2);
    void Append(const PonRows& more) { rows.insert(rows.end(), more.rows.begin(), more.rows.end()); }
};

// Appends the grid rows, the first at *row, growing the grid by one row for
// each; *row advances by the rows written. Nothing without a window.
void DrawPonRows(CSpreadSheet& grid, const PonRows& rows, int* row);
// The CSV lines; FALSE at the first failed write.
BOOL WritePonRowsCsv(HANDLE file, const PonRows& rows);
// The heading line ("text;" and a line feed) of a page's CSV block.
BOOL WritePonCsvHeading(HANDLE file, UINT textId);

// Two-column grid set-up of the PON pages: list mode, one fixed row, the
// headers "Parameter" and "Value".
void SetUpPonGrid(CSpreadSheet& grid);
// A grid of the physical-layer pages: list mode, one fixed row, the
// columns and the header texts given (fewer headers leave cells empty).
void SetUpPonGridColumns(CSpreadSheet& grid, int columns, std::initializer_list<UINT> headers);
// Column widths of a two-column grid, in pixels.
struct PonGridWidths {
    int label = 210, value = 342;
};
// Rows of 18 pixels, columns 0 and 1 as wide as given.
void SizePonGrid(CSpreadSheet& grid, PonGridWidths widths = {});

#pragma GCC visibility pop
