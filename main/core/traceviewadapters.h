// The trace table view as the search dialog's target and as the table
// printer's row source: rows made as the view makes them for its grid
// (not through the grid's row cache), decoded texts from its decode pane.
#pragma once

#include "decodedrowcache.h"
#include "tablesearch.h"
#include "traceprint.h"

class CTraceMDIView;

class CTraceViewSearchTarget : public CTraceSearchTarget {
public:
    explicit CTraceViewSearchTarget(CTraceMDIView& view);
    CTraceMDIView& View() const { return m_view; }

    HWND Window() override;
    int RowCount() override;
    int FixedRowCount() override;
    int ColumnCount() override;
    CString Heading(int column) override;
    void FocusCell(int& row, int& column) override;
    BOOL HasTraceWindow() override;
    BOOL IsTraceWindowActive() override;
    BOOL RowTexts(int row, std::vector<CString>& cells) override;
    BOOL DecodedText(DWORD record, CString& text) override;
    void ShowFound(int row) override;
    BOOL SelectRow(int row, int column) override;
    DWORD FilterActiveWord() override;
    void SetFilterActiveWord(DWORD word) override;
    BOOL EditFilter() override;
    BOOL LoadFilter(LPCWSTR path) override;
    BOOL PrepareTextSearch() override;
    void ReleaseTextSearch() override;
    BOOL FindFilteredRow(int* pRow, int lower, int upper, BOOL forward) override;

private:
    CTraceMDIView& m_view;
    HWND m_hWnd; // the view's window: a search stops once it is gone
};

class CTraceViewRowSource : public CTraceRowSource {
public:
    explicit CTraceViewRowSource(CTraceMDIView& view) : m_view(view) {}
    int ColumnCount() override;
    int ColumnWidth(int column) override;
    CString Heading(int column) override;
    DWORD RowCount() override;
    BOOL RowTexts(int gridRow, std::vector<CString>& cells) override;

private:
    CTraceMDIView& m_view;
};

// Selects a row of the view as a click would: the grid's selection and
// focus, then the view's own selection change (its last selected row, the
// trace window's decode pane). FALSE when the row cannot be selected.
BOOL SelectTraceViewRow(CTraceMDIView& view, int row, int column);

// The cells of a grid row of the view as texts.
BOOL TraceViewRowTexts(CTraceMDIView& view, int row, std::vector<CString>& cells);
