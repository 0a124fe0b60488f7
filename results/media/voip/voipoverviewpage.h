// The VoIP call overview page (record type 378): the common result in a
// coloured label, the rated Rx/Tx values and the QoS values in a grid.
#pragma once

#include "kits/label.h"
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVoIPOverview : public CMDlgView {
public:
    explicit CVoIPOverview(CWnd* pParent);
    ~CVoIPOverview() override;

    // The labels come first: StyleResultLabels styles them as a pair.
    CLabel m_wndCaption;
    CLabel m_wndResult;
    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
