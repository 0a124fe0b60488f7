// The GPON (record types 539, 542, 567, 582, 601) and XPON (594)
// physical-layer pages on template 8065: configuration and result grids,
// OLT, ONT and cable grids, and the VLAN filter table.
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CPonPhysicalPage : public CMDlgView {
public:
    explicit CPonPhysicalPage(CWnd* pParent);
    ~CPonPhysicalPage() override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridVlan;
    CSpreadSheet m_gridOlt;
    CSpreadSheet m_gridOnt;
    CSpreadSheet m_gridCable;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CGponPL05 : public CPonPhysicalPage {
public:
    explicit CGponPL05(CWnd* pParent) : CPonPhysicalPage(pParent) {}
};

class CXponPL : public CPonPhysicalPage {
public:
    explicit CXponPL(CWnd* pParent) : CPonPhysicalPage(pParent) {}
};

#pragma GCC visibility pop
