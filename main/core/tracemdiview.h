// CTraceMDIView: the table pane of a trace window, one row per trace record.
// Rows are virtual: the grid asks for the visible cells and the view decodes
// them on demand into its row cache. The document announces new records from
// any thread (OnNewRecord only raises the pending word and arms the repaint
// timer); the repaint reads them back on the user-interface thread in one
// batch. Rows the filter chain rejects get height 0, so row numbers stay
// record numbers + 1. Judging a whole table runs on a worker (CFilterPass);
// its verdicts are applied here in chunks.
#pragma once

#include "filterall.h"
#include "filterpass.h"
#include "graphtrace.h"
#include "gridctrlview.h"
#include "strace.h"
#include "tablescan.h"
#include "termlogdlg.h"

#include <afxwin.h>

#include <array>
#include <atomic>

class CChildFrame;
class CRegStorage;
class CTraceMDIDoc;
class CTraceRichEditView;

// Posted to a view by the document: empty the table, the file was replaced.
#define WM_TRACE_RESET (WM_APP + 0x122)
// The view's own messages, posted to itself by its workers and other threads.
// Asks the user-interface thread to arm the repaint timer.
constexpr UINT WM_ARM_REPAINT = WM_APP + 0x123;
// A chunk of the background pass's verdicts is queued (wParam generation).
constexpr UINT WM_FILTER_VERDICTS = WM_APP + 0x124;
// Chunks of the graph walk and of the rows' text lines are queued.
constexpr UINT WM_GRAPH_RECORDS = WM_APP + 0x125;
constexpr UINT WM_ROW_LINES = WM_APP + 0x126;

class CUploadProgress;
class CZodovBinFile;

class CTraceMDIView : public CGridCtrlView, public IFilterHost, public CGraphTableTarget {
    DECLARE_DYNCREATE(CTraceMDIView)

public:
    // The graph bar moves the table to a clicked graph's record.
    void SetCurrentRow(int nRow) override;
    BOOL SelectRow(int nRow, int nCol) override { return CGridCtrlView::SelectRow(nRow, nCol); }
    static constexpr UINT_PTR kRepaintTimer = 1029;
    // The pending word of a full rebuild: every record is new.
    static constexpr DWORD kWholeTable = 0xFFFFFFFF;
    // A batch of new records up to this size is judged at once; a larger one
    // goes to the background pass.
    static constexpr DWORD kInlineFilterLimit = 2048;

    // The table settings, in the order the view keeps them.
    enum TableSetting {
        kStopAutoscrollBy,
        kStopSelectLastBy,
        kDefaultWidth,
        kMinDefaultWidth,
        kMaxWidth,
        kCacheRowSize,
        kPaintDelay,
        kPrintDirectRows,
        kAutoScroll,
        kAutoSelectLast,
        kSettingCount
    };
    // "ColArray": 24 columns of 3 protocols, the width of column i for
    // protocol p at p + 3 * i.
    static constexpr int kColumnSlots = 72;
    static constexpr int kProtocolSlots = 3;
    static constexpr UINT kColArrayBytes = kColumnSlots * sizeof(DWORD);

    CTraceMDIView();
    ~CTraceMDIView() override;

    CTraceMDIDoc* GetDocument() const;
    CTraceMDIDoc* GetTraceDoc() const { return GetDocument(); }
    // The trace window (child frame) the view lies in.
    CChildFrame* TraceWindow() const;
    CTraceRichEditView* DecodePane() const;
    BYTE Protocol() const;

    // ---- records (OnNewRecord and StopRepaintTimer from any thread) ----
    // Raises the pending word from 0 to 1 and arms the repaint timer; later
    // records of the burst change nothing. An information text goes to the
    // terminal log with its length; the record is not written to.
    void OnNewRecord(const _STRACE* rec);
    // Cancels the background pass and walks, empties the pending word and
    // stops reading back and starting walks until the table is reset.
    void StopRepaintTimer();
    // Reads back the new records: row count, filter, graph bar, auto-scroll.
    // TRUE when the trace window was told the selected row.
    BOOL Repaint(BOOL bGraphs);
    // Rebuilds columns, headings and cache; with bLoad fills every row. The
    // trace window's stored layout is loaded again unless bKeepLayout (a
    // protocol change keeps the window's place and state and takes the
    // widths the view keeps for the protocol).
    void BuildTable(BOOL bLoad, BOOL bGraphs, BOOL bKeepLayout = FALSE);
    // Empties the table (the terminal log too) and rebuilds it.
    void ResetContents();
    // The trace window's protocol changed: the filter defaults and the
    // table (columns, headings, rows) follow it; the selected row stays.
    void TakeProtocol();
    DWORD PendingWord() const { return m_dwPending.load(); }
    // How many repaints read records back (for the tests and the bench).
    DWORD RepaintCount() const { return m_nRepaints; }

    // ---- rows ----
    // The row source of the row cache: cells of grid row nRow.
    static BOOL FillRow(void* pContext, int nRow, CDecodedRow& row);
    // The cells of grid row nRow as the table shows them (for printing and
    // searching).
    BOOL FillRowCells(int nRow, CDecodedRow& row);
    // The colour of a row kind in the table and the decode pane.
    static COLORREF RowKindColour(DWORD dwKind);
    static COLORREF PaletteColour(int nIndex);

    // ---- filter ----
    CFilterAll& Filter() { return m_filter; }
    void InitFilterSettings(BOOL bClear = FALSE);
    // Judges every row again: on a worker for a table of records, applied
    // here in chunks; the focus moves off a hidden row when it ends.
    void Refilter();
    // From *pRow (at least 1) forward to nUpper or backward to nLower (-1:
    // the first or last record), the first row the filter passes: selected
    // and written back. FALSE when none.
    BOOL FindFilteredRow(int* pRow, int nLower, int nUpper, BOOL bForward);
    // 0 on, 1 off, 2 toggle, 3 unchanged; the tool bar button follows.
    void SetFilterMode(int nMode);
    BOOL IsFiltering() const { return m_pass.Running() || m_bPassApplying; }
    // Cancels the background pass (and a fit of the rows to their text)
    // and forgets its progress.
    void CancelPass();
    // Command 1069's fit of every row to its text runs (on the worker).
    BOOL IsFittingRows() const { return m_bFitting; }
    // The graph bar is being fed from a walk of the table.
    BOOL IsFeedingGraphs() const { return m_bFeeding; }

    // ---- settings ----
    void ToggleAutoScroll();
    DWORD GetSetting(TableSetting s) const { return m_settings[s]; }
    void SetSetting(TableSetting s, DWORD v) { m_settings[s] = v; }
    // Reads (bWrite FALSE) or writes the table settings at the storage's
    // current key.
    void ExchangeSettings(CRegStorage& reg, BOOL bWrite);
    void SetDefaultSettings();
    const std::array<DWORD, kColumnSlots>& ColumnArray() const { return m_colArray; }
    BOOL LoadLayout(CRegStorage& reg, int nSet);
    BOOL SaveLayout(CRegStorage& reg, int nSet);
    int LastSelectedRow() const { return m_nLastSelected; }
    // The grid rows of the selection that show (height not 0), in order.
    std::vector<int> SelectedVisibleRows() const;

    // ---- IFilterHost ----
    BYTE FilterProtocol() override { return Protocol(); }
    const TraceDirEntry* FilterDirections(size_t* pCount) override;
    std::vector<_STraceDevice> FilterDevices() override;
    BOOL FilterDecodePane(DWORD* pStoredMask, CDecodeDLL** ppDecoder) override;

    void OnInitialUpdate() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg LRESULT OnBinRow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBinData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReset(WPARAM, LPARAM);
    afx_msg LRESULT OnRepaintMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnArmTimer(WPARAM, LPARAM);
    afx_msg LRESULT OnSaveLayoutMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadLayoutMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetToolbar(WPARAM, LPARAM);
    afx_msg LRESULT OnViewMenu(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildTable(WPARAM, LPARAM);
    afx_msg LRESULT OnVerdicts(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnGraphRecords(WPARAM, LPARAM);
    afx_msg LRESULT OnRowLines(WPARAM, LPARAM);
    afx_msg LRESULT OnLinksetClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewResultDoc(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReconnectDevice(WPARAM wParam, LPARAM lParam);
    afx_msg void OnToggleAutoScroll();
    afx_msg void OnUpdateAutoScroll(CCmdUI* pCmdUI);
    afx_msg void OnFilterSettings();
    afx_msg void OnFilterOnOff();
    // Printing and the decode window (traceview_print.cpp).
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnDecodeWindow();
    afx_msg void OnUpdateDecodeWindow(CCmdUI* pCmdUI);
    afx_msg void OnAllRowsDefault();
    afx_msg void OnRowsFitText();
    afx_msg void OnEditFind();
    afx_msg void OnEditRepeat();
    afx_msg void OnTerminalLog();
    DECLARE_MESSAGE_MAP()

private:
    // The row becomes the last selected one, and the trace window is told
    // it (record row + 1, -1 none) and the column.
    void TellSelection(int nRow, int nCol);
    // Judges the new rows first .. total - 1 here, with drawing off.
    void FilterRowsInline(DWORD first, DWORD total);
    // Starts the background pass over the whole table; FALSE when it cannot.
    BOOL StartPass();
    // Applies one chunk of verdicts (drawing off, one layout update).
    void ApplyVerdicts(const CFilterVerdicts& chunk);
    // The end of a whole-table judgement: progress, focus fallback, re-arm.
    void FinishFilter();
    // Moves the focus off a hidden row (or clears the decode panes).
    void MoveFocusOffHiddenRow(const CCellID& focus);
    void FeedGraphBar(DWORD first, DWORD total);
    // Stops every walk of the table on a worker.
    void CancelBackgroundWork();
    BOOL OnUiThread() const;
    void ArmRepaintTimer();
    void ApplyColumnWidths(BOOL bValid);
    // The columns' widths into the column array, as those of the protocol
    // the columns were built for.
    void KeepColumnWidths();
    // "ColArray" into the column array when it holds exactly 288 bytes.
    BOOL ReadColumnArray(CRegStorage& reg);
    void CellText(DWORD dwColumn, DWORD dwKind, const char* pszText);
    static void CellTextCallback(void* ctx, DWORD column, DWORD number, DWORD kind, const char* text);

    // ---- Terminal log hooks (filled by the terminal log window) ----
    void TerminalLogAppend(const char* text, size_t len);
    void TerminalLogClear();
    void TerminalLogShow();

    CMenu m_menu;
    int m_nLastSelected = -1;
    std::array<DWORD, kSettingCount> m_settings{};
    std::array<DWORD, kColumnSlots> m_colArray{};
    // The protocol the table's columns were built for (-1: none yet).
    int m_nColumnsProtocol = -1;
    std::atomic<DWORD> m_dwPending{0};
    std::atomic<bool> m_bStopped{false};
    CFilterAll m_filter;
    CFilterPass m_pass;
    CTableScan m_graphScan;
    CTableScan m_fitScan;
    bool m_bFeeding = false;
    bool m_bFitting = false;
    // The focus when the whole-table judgement began; the pass's progress.
    CCellID m_passFocus;
    bool m_bPassApplying = false;
    DWORD m_dwPassStep = 1;
    DWORD m_dwPassDone = 0;
    bool m_bProgress = false;
    DWORD m_nRepaints = 0;
    bool m_bAttached = false;
    // The row being filled by FillRow (for the cell callback).
    CDecodedRow* m_pFilling = nullptr;

    // Uploads
public:
    // The progress window of the running upload; none before the first.
    CUploadProgress* UploadProgress() const { return m_pUploadProgress; }

private:
    // Whether file is the capture file of a device of this view's document.
    BOOL IsOwnCaptureFile(const CZodovBinFile* file) const;
    void DestroyUploadProgress();
    CUploadProgress* m_pUploadProgress = nullptr;

    // Terminal log
public:
    CHlxTermLogDlg& TerminalLog() { return m_termLog.Log(); }

private:
    // The log window of this view (traceview_termlog.cpp).
    CTermLogHolder m_termLog;
};
