// The optical power by wavelength page (record type 554) on template 8088:
// configuration, result (one row per wavelength) and light-source grids.
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class COpmFreqMeas : public CMDlgView {
public:
    explicit COpmFreqMeas(CWnd* pParent);
    ~COpmFreqMeas() override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridSource;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
