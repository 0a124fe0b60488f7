// CSplitTraceView: the panes of a trace window. A static splitter holds the
// table part and the decode pane, side by side or one above the other; the
// table part is a dynamic splitter that the user can split into two table
// views. The split position is kept per window set as a fraction of the
// window's size.
#pragma once

#include <afxext.h>
#include <afxwin.h>

class CRegStorage;
class CTraceMDIView;
class CTraceRichEditView;

class CSplitTraceView : public CSplitterWnd {
public:
    enum Layout { kNone = 0, kSideBySide = 2, kStacked = 6 };
    static constexpr int kNoPane = 255;
    static constexpr float kDefaultFraction = 0.8f;
    static constexpr int kMinPane = 10;

    CSplitTraceView() = default;
    ~CSplitTraceView() override;

    BOOL CreateSideBySide(CCreateContext* pContext, CWnd* pParent);
    BOOL CreateStacked(CCreateContext* pContext, CWnd* pParent);

    CWnd* GetTablePane() const;
    CWnd* GetDecodePane() const;
    CTraceMDIView* TableView() const;
    CTraceRichEditView* DecodeView() const;
    int GetLayout() const { return m_nLayout; }
    BOOL CanResizePanes() const;
    BOOL ShowDecodeOnly();
    // Whether the table part has no room: the decode pane is enlarged.
    BOOL IsDecodeOnly() const;
    BOOL ShowTableOnly(const RECT& rcClient);
    // Makes the decode pane active when the table is: TRUE; FALSE when the
    // decode pane is active or no pane is.
    BOOL NextPane();
    // Splits the table part into two rows (the new lower table through
    // ppNewPane) or joins them again.
    BOOL ToggleTableSplit(CWnd* pTable, CWnd** ppNewPane);
    BOOL IsTableSplit() const;
    // Sends the message to every pane, the last row and column first,
    // descending into nested splitters.
    void SendToPanes(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL RestorePositions(CRegStorage& reg, const RECT& rcWindow);
    BOOL SavePositions(CRegStorage& reg, const RECT& rcWindow);
    // The registry value of the current layout's fraction.
    LPCWSTR FractionValueName() const;

    CSplitterWnd& TraceSplitter() { return m_wndTrace; }
    CSplitterWnd& TableSplitter() { return m_wndTable; }

private:
    BOOL Create(CCreateContext* pContext, CWnd* pParent, int nRows, int nCols, int nLayout);
    BOOL IsSideBySide() const { return m_nLayout < 5; }
    static void SendToSplitter(CSplitterWnd& splitter, UINT message, WPARAM wParam, LPARAM lParam);

    CSplitterWnd m_wndTrace;
    CSplitterWnd m_wndTable;
    int m_nTableRow = 0, m_nTableCol = 0;
    int m_nDecodeRow = kNoPane, m_nDecodeCol = kNoPane;
    int m_nLayout = kNone;
};
