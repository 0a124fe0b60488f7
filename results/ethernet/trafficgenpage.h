// The traffic generator page (types 523, 441, 460, 474, 624).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// A dialog page with four grids for one record: DoDataExchange binds them to their controls, and
// OnInitDialog sets them up and fills them.
class CTrafficGen02 : public CMDlgView {
public:
    explicit CTrafficGen02(CWnd* pParent);

    CSpreadSheet m_gridStatistics;
    CSpreadSheet m_gridCommon;
    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridConnection;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
