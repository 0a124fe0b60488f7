// The operations every graph family's view offers the graph window. The
// window calls the view of its current kind only.
#pragma once

#include "graphctrl.h"
#include "graphtrace.h"

class CGraphTbDlg;
class CGraphWnd;

// Graph kinds: the family that draws, and which records it takes.
enum GraphKind {
    kGraphSarnic = 1, // 0xCC
    kGraphAdsl = 2,   // 0xE7, and 3 VDSL, 6 SHDSL
    kGraphVdsl = 3,
    kGraphL1 = 4,   // 0xF1
    kGraphIpTv = 5, // 0xE5
    kGraphShdsl = 6,
    kGraphNone = 255,
};

// What a family's Init receives when a graph starts from a record.
struct CGraphStart {
    CWnd* pFrame = nullptr;
    const _STRACE* pRecord = nullptr;
    int nRecord = 0;
    CGraphTraceSource* pDoc = nullptr;
    CGraphTbDlg* pBar = nullptr;
    CGraphTableTarget* pTable = nullptr;
    CGraphDecodeTarget* pDecode = nullptr;
    CGraphWnd* pWnd = nullptr;
    int* pKind = nullptr;  // the xDSL family sets 2, 3 or 6
    BOOL bNewKind = FALSE; // the kind was another before this start
};

class CGraphFamilyView {
public:
    virtual ~CGraphFamilyView() = default;
    virtual CGraphCtrl* Ctrl() = 0;
    // Builds the graph from the trace; 0 when the family refuses it, 1 or 2
    // when it is built.
    virtual int Init(const CGraphStart& start) = 0;
    // One new record of the trace; non-zero when the graph changed.
    virtual int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) = 0;
    // Empties the graph and forgets the trace's table and decode pane.
    virtual void Clear() = 0;
    virtual BOOL ToggleZoomMode() = 0;
    virtual void SetZoomMode(BOOL bZoom) = 0;
    // Families without auto shift keep it off.
    virtual BOOL ToggleAutoShift() { return FALSE; }
    virtual BOOL SetCursor(int nRecord, const CTime* pTime) = 0;
    virtual void OnLButtonDown(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) = 0;
    virtual int OnLButtonUp(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) = 0;
    // Fills pDirty with what the moved band needs repainted.
    virtual void OnMouseMove(UINT nFlags, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) = 0;
    virtual int OnRButtonUp(UINT nFlags, CPoint point) = 0;
    virtual void ShiftLeft() = 0;
    virtual void ZoomReset() = 0;
    virtual void ShiftRight() = 0;
    // Families without a sample export answer 0 and have no samples to export.
    virtual int ExportSamples() { return 0; }
    virtual bool HasSamples() const { return false; }
    // A trace window's table view or decode pane is going: a family that
    // keeps it (a non-null old one) takes the replacement, another live
    // view of the same trace or null.
    virtual void ReplaceTargets(CGraphTableTarget* /*pOldTable*/, CGraphTableTarget* /*pNewTable*/,
                                CGraphDecodeTarget* /*pOldDecode*/, CGraphDecodeTarget* /*pNewDecode*/) {}
};
