// The LTE pages: CLtePL (record types 396 and 515, template 8038:
// configuration, result and carrier grids) and CLteScan (398 and 522,
// template 8039: the cell table).
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CLtePL : public CMDlgView {
public:
    explicit CLtePL(CWnd* pParent);
    ~CLtePL() override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridCarrier;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CLteScan : public CMDlgView {
public:
    explicit CLteScan(CWnd* pParent);
    ~CLteScan() override;

    CSpreadSheet m_gridCells;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
