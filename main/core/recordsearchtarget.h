// A search target over a record source and a decoder: rows made as the
// trace table makes them (column 0 the row number, column 1 the device's
// name, the others the decoder's cells), decoded texts made with a fixed
// mask. The table view's target derives from it and adds selection and the
// filter chain; on its own it finds rows and selects nothing.
#pragma once

#include "decodedisplay.h"
#include "tablesearch.h"

#include <string>
#include <vector>

struct TraceDirEntry;

class CRecordSearchTarget : public CTraceSearchTarget {
public:
    CRecordSearchTarget(CDecodeDLL& decoder, CDecodeRecordSource& records, HWND window);

    BYTE m_byProtocol = 0;
    DWORD m_dwDecodeMask = 0;
    const TraceDirEntry* m_pDirections = nullptr;
    size_t m_nDirections = 0;
    int m_nFocusRow = 1;
    int m_nFocusColumn = 0;
    int m_nShown = -1; // the last row ShowFound got

    HWND Window() override { return m_hWnd; }
    int RowCount() override;
    int FixedRowCount() override { return 1; }
    int ColumnCount() override;
    CString Heading(int column) override;
    void FocusCell(int& row, int& column) override {
        row = m_nFocusRow;
        column = m_nFocusColumn;
    }
    BOOL HasTraceWindow() override { return TRUE; }
    BOOL IsTraceWindowActive() override { return TRUE; }
    BOOL RowTexts(int row, std::vector<CString>& cells) override;
    BOOL DecodedText(DWORD record, CString& text) override;
    void ShowFound(int row) override { m_nShown = row; }
    BOOL SelectRow(int row, int column) override;
    DWORD FilterActiveWord() override { return 0; }
    void SetFilterActiveWord(DWORD) override {}
    BOOL EditFilter() override { return FALSE; }
    BOOL LoadFilter(LPCWSTR) override { return FALSE; }
    BOOL PrepareTextSearch() override { return FALSE; }
    void ReleaseTextSearch() override {}
    BOOL FindFilteredRow(int*, int, int, BOOL) override { return FALSE; }

private:
    static void CellText(void* ctx, DWORD column, DWORD number, DWORD kind, const char* text);
    BOOL ReadRow(int row);

    CDecodeDLL& m_decoder;
    CDecodeRecordSource& m_records;
    HWND m_hWnd;
    CDecodeBuffer m_buffer;
    alignas(4) BYTE m_raw[STRACE_BUFFER_SIZE];
    std::vector<CString>* m_pCells = nullptr;
};
