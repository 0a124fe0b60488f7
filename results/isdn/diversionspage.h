// The diversion page: the active call diversions (record type 11, with the
// list of a type-14 or type-193 record).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CCfStateDlg4 : public CMDlgView {
public:
    explicit CCfStateDlg4(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndGrid;
    CStatic m_wndFurther, m_wndNone;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
