// The graph tool bar: a modeless dialog in the main frame's dialog bar that
// shows the graph of the active trace, binds up to four traces to it, keeps
// the signal selection and offers the zoom and selection buttons.
#pragma once

#include "graphselection.h"
#include "graphwnd.h"

#include <BtnST.h>

class CGraphTbDlg : public CDialog {
public:
    enum { IDD = 1371 };
    static constexpr int kSlots = 4;

    CGraphTbDlg(CWnd* pParent = nullptr);
    ~CGraphTbDlg() override;

    // Makes the document's slot current and applies the selection to it.
    // bActivate FALSE (a view resetting itself): only for the document that
    // is already current.
    void SetActiveTrace(CGraphTraceSource* pDoc, CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode,
                        BOOL bActivate = TRUE);
    // Empties the slot of a closing document (without one: the current
    // slot); the graph is cleared only when that slot was current.
    void ReleaseActiveTrace(CGraphTraceSource* pDoc = nullptr);
    // A trace window's table view or decode pane (either may be null) is
    // going: every slot and family that keeps it takes the replacement
    // instead, another live view of the same trace or null.
    void ForgetViews(CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode,
                     CGraphTableTarget* pNewTable = nullptr, CGraphDecodeTarget* pNewDecode = nullptr);
    BOOL OnTraceRecord(int nRecord, CGraphTraceSource* pDoc);
    BOOL SetCursor(int nRecord, const CTime* pTime);
    BOOL Print(CGraphTraceSource* pDoc, CPrintInfo* pInfo);
    BOOL HasGraph() const { return m_wndGraph.HasGraph(); }
    int ExportSamples();
    bool HasSamplesToExport() const { return m_wndGraph.HasSamplesToExport(); }

    int ApplySelection(CGraphTraceSource* pDoc, CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode);
    BOOL SelectionWantsRecord(const _STRACE* pRecord);
    void ClearGraph();
    void ResetZoomButtons();

    CButtonST m_btnAutoZoomShift, m_btnZoom, m_btnZoomOut, m_btnShiftRight, m_btnShiftLeft, m_btnSelection;
    CGraphWnd m_wndGraph;
    CGraphTraceSource* m_pDoc[kSlots] = {};
    CGraphTableTarget* m_pTableView[kSlots] = {};
    CGraphDecodeTarget* m_pDecodeView[kSlots] = {};
    // Records of each slot's trace that are in the graph: those below it.
    UINT m_nTaken[kSlots] = {};
    int m_nCurSlot = -1;
    int m_nButtonColumnWidth = 0;
    GRAPH_SIGNAL_SELECTION m_Selection{};
    BOOL m_bAutoShiftAllowed = TRUE;
    int m_SelDlgState = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // Runs the signal selection dialog on the selection and tab state.
    virtual INT_PTR RunSelectionDialog(int* pSelection, int* pTabState);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnZoom();
    afx_msg void OnZoomOut();
    afx_msg void OnShiftLeft();
    afx_msg void OnShiftRight();
    afx_msg void OnAutoZoomShift();
    afx_msg void OnSelection();
    afx_msg void OnUpdateButton(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void Repaint();
    // Zoom, zoom out and selection always; the shifts in zoom mode, the
    // automatic shift also only for the graphs that allow it.
    BOOL ButtonEnabled(UINT nID) const;
    void EnableZoomButtons();
    // ApplySelection under the wait cursor; an empty result clears the selection.
    void ApplyToCurrent();
};
