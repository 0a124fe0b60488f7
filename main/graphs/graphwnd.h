// The graph window of the graph tool bar: it owns the four graph families
// and draws, prints and forwards the mouse to the one whose graph is
// current.
#pragma once

#include "graphfamily.h"

#include <memory>

struct CPrintInfo;

class CGraphWnd : public CWnd {
public:
    // The family slots, in construction order.
    enum Family { kSarnic, kXdsl, kL1, kIpTv, kFamilyCount };

    CGraphWnd();
    ~CGraphWnd() override;

    // Installs a family's view (the window owns it); its control gets the
    // graph window's configuration.
    void SetFamily(Family family, std::unique_ptr<CGraphFamilyView> view);
    CGraphFamilyView* GetFamily(Family family) const { return m_families[family].get(); }

    int StartGraph(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar, CGraphTableTarget* pTable,
                   CGraphDecodeTarget* pDecode);
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar, BYTE bType);
    BOOL Clear();
    // Invalidates the window and paints it now.
    void Repaint();
    BOOL SetCursor(int nRecord, const CTime* pTime);
    BOOL ToggleZoomMode();
    BOOL ToggleAutoShift();
    void ShiftLeft();
    void ZoomReset();
    void ShiftRight();
    // Whether a graph is drawn: only then there is something to print.
    BOOL HasGraph() const { return m_bShown && m_pCurCtrl; }
    // The shown graph as a print job of one page; FALSE, with no job
    // started, when no graph is shown.
    BOOL Print(CGraphTraceSource* pDoc, CPrintInfo* pInfo);
    BOOL PrintGraph(CDC* pDC, CPrintInfo* pInfo, CGraphTraceSource* pDoc);
    int ExportSamples();
    // Whether the graph shown holds samples its family exports.
    bool HasSamplesToExport() const;
    // A trace window's view is going: every family that keeps it takes the
    // replacement (null: none).
    void ReplaceTargets(CGraphTableTarget* pOldTable, CGraphTableTarget* pNewTable,
                        CGraphDecodeTarget* pOldDecode, CGraphDecodeTarget* pNewDecode);

    CGraphCtrl* m_pCurCtrl = nullptr;
    int m_nKind = kGraphNone;
    BOOL m_bShown = FALSE;
    POINT m_ptAnchor{0, 0};
    POINT m_ptCorner{0, 0};
    BOOL m_bBand = FALSE;
    BOOL m_bZoomMode = FALSE;
    BOOL m_bAutoShift = FALSE;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // The view of the current kind, or null.
    CGraphFamilyView* Current() const;

    std::unique_ptr<CGraphFamilyView> m_families[kFamilyCount];
};
