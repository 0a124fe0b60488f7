// The first-generation Kelvane auto-test page (record types 200, 202, 203):
// configuration, result and calculation grids.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CKelAutoTest : public CMDlgView {
public:
    explicit CKelAutoTest(CWnd* pParent);
    ~CKelAutoTest() override;

    CSpreadSheet m_wndConfiguration;
    CSpreadSheet m_wndResults;
    CSpreadSheet m_wndCalculations;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
