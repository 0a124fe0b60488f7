// CMPDiagramDlg: the "Overview" page of a protocol's overview record (type
// 256). It draws the record's boxes and connections; a click on a box
// shows or hides the box's line, stores the new state in the record and has
// the view rebuild its tabs.
//
// Overview body (record offset 6): byte 1 columns, byte 2 rows, byte 4
// connection count (at most 33), 40 cells of u16 id and u8 state from byte 5
// (4 rows of 10), 33 connections of u16 from id and u16 to id from byte 125.
// Older records one byte shorter are brought to this layout when the
// container takes them in (CHmp5::UpgradeOverviewRecords).
#pragma once

#include "mdlgview.h"

#include <afxcmn.h>
#include "mpdiagram.h"

#pragma GCC visibility push(default)

class CMPDiagramDlg : public CMDlgView {
    DECLARE_DYNCREATE(CMPDiagramDlg)

public:
    enum { IDD = 8002 };
    explicit CMPDiagramDlg(CWnd* pParent = nullptr);

    void SetViewCallback(MpViewCallbackFn pfnCallback) override;
    // The tool hit test in page coordinates: the box id under the point, -1
    // for none (the page switches no tooltips on).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

    // The label of a box id: interface, virtual line or service by the id's
    // high byte, the view's line title for a test box, "FAIL" otherwise.
    CString BoxLabel(WORD id) const;

    CMPInfoDiagram m_wndDiagram;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void BuildDiagram();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The point in diagram window coordinates.
    CPoint ToDiagram(CPoint point) const;
    // The overview body and its length, when the page's record is one.
    BYTE* OverviewBody(int* length) const;

    CWnd* m_pViewParent;
    MpViewCallbackFn m_pfnViewCallback = nullptr;
};

#pragma GCC visibility pop
