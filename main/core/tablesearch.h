// Finding a text in the trace table's cells or in the decoded text of its
// records. The walk reads row texts the way the table makes them (not
// through the grid, whose row cache a walk over every row would churn) and
// yields between short slices, so that a search through a million rows
// keeps the program responsive and can be stopped where it is.
#pragma once

#include "searchpattern.h"

#include <afxwin.h>

#include <functional>
#include <vector>

// The trace window a search works on: its table view, decode pane and
// filter chain.
class CTraceSearchTarget {
public:
    virtual ~CTraceSearchTarget() = default;
    // The table view's window (a search stops when it goes away).
    virtual HWND Window() = 0;
    // Grid rows, the fixed ones included; fixed rows; columns.
    virtual int RowCount() = 0;
    virtual int FixedRowCount() = 0;
    virtual int ColumnCount() = 0;
    virtual CString Heading(int column) = 0;
    virtual void FocusCell(int& row, int& column) = 0;
    // A trace window holds the view; whether the active window is one
    // (then decoded text can be searched).
    virtual BOOL HasTraceWindow() = 0;
    virtual BOOL IsTraceWindowActive() = 0;
    // The cell texts of a grid row as the table makes them.
    virtual BOOL RowTexts(int row, std::vector<CString>& cells) = 0;
    // The record decoded with the decode pane's effective mask into one
    // text (the entries' texts joined without separators); FALSE when it
    // cannot be decoded.
    virtual BOOL DecodedText(DWORD record, CString& text) = 0;
    // A found row: selected from column 1, the view's last selected row, the
    // decode pane shows record row - 1.
    virtual void ShowFound(int row) = 0;
    // Selects a row at a column; FALSE when it cannot.
    virtual BOOL SelectRow(int row, int column) = 0;

    // ---- filter search ----
    virtual DWORD FilterActiveWord() = 0;
    virtual void SetFilterActiveWord(DWORD word) = 0;
    // The filter editor; TRUE on OK.
    virtual BOOL EditFilter() = 0;
    virtual BOOL LoadFilter(LPCWSTR path) = 0;
    // Prepares the text criterion when it is active; TRUE when prepared.
    virtual BOOL PrepareTextSearch() = 0;
    virtual void ReleaseTextSearch() = 0;
    virtual BOOL FindFilteredRow(int* pRow, int lower, int upper, BOOL forward) = 0;
};

// Where searches continue from, shared by every search dialog of the program.
struct TraceSearchPosition {
    int filterRow = 0;
    int textRow = 0;
    int textColumn = 0;
    bool textSet = false;
};
TraceSearchPosition& SharedSearchPosition();

struct TableSearchRequest {
    CGenTxtSearch* pattern = nullptr;
    bool fromCursor = false; // else continue from the position
    int column = -1;         // -1 all columns
    int from = -1;
    int to = -1;
    bool forward = true;
    bool cells = true;   // search the table's cells
    bool decoded = true; // search the decoded texts
};

enum class TableSearchResult { Found, NotFound, Stopped };

// Called between slices with the last row number divisible by 50 reached
// (-1 when none yet); returning false stops the search.
using SearchYield = std::function<bool(int shownRow)>;

// How long a slice runs before it yields.
constexpr DWORD kSearchSliceMs = 8;

TableSearchResult FindTextInTable(CTraceSearchTarget& target, const TableSearchRequest& req,
                                  TraceSearchPosition& pos, const SearchYield& yield);
