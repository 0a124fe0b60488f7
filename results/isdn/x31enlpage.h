// The enlarged X.31 statistics page (record types 52, 54, 61 and 197).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// The grids and status text are filled once, in OnInitDialog; DoDataExchange binds them to the
// dialog controls, so the ids there must match the template.
class CX31Enl : public CMDlgView {
public:
    explicit CX31Enl(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndConfig, m_wndResult, m_wndStatistics;
    CString m_strStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
