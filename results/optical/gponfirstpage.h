// The GPON physical-layer page of the first layouts (record types 382, 417,
// 426, 445) on template 8037: configuration, result and VLAN grids.
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CGponPL : public CMDlgView {
public:
    explicit CGponPL(CWnd* pParent);
    ~CGponPL() override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridVlan;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
