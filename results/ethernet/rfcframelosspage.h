// The RFC 2544 frame-loss page (type 337 as its own tab; 353, 364, 404,
// 507, 620 in group "RFC Port1>2"): a "Summary" button and one button per
// frame size switch the result grid between the summary and the steps of
// one frame size with their graph.
#pragma once

#include "mdlgview.h"
#include "pointlinegraph.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CRfc2544FrameLoss : public CMDlgView {
public:
    explicit CRfc2544FrameLoss(CWnd* pParent);

    CButton m_btnSummary;
    CButton m_btnFrame[8];
    CPointLineGraph m_graph;
    CSpreadSheet m_gridSetup;
    CSpreadSheet m_gridResult;
    // The view the page opens on: 0xFF the summary, 0-7 a frame size's steps.
    BYTE m_nSelectedFrame = 0xFF;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnFrameSizeButton(UINT id);
    afx_msg void OnSummaryButton();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSummary();
    void ShowSteps(int frame);
    BYTE Version() const;
};

#pragma GCC visibility pop
