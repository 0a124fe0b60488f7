// The LACP (type 447) and LLDP (type 448) pages of group "Line Result".
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CEthLacp : public CMDlgView {
public:
    explicit CEthLacp(CWnd* pParent);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CEthLldp : public CMDlgView {
public:
    explicit CEthLldp(CWnd* pParent);

    // Holds one row per neighbour below the header row, as FillLldp writes it.
    CSpreadSheet m_gridNeighbours;
    // Lies the other way round: one column per neighbour after the label column, one row per
    // capability bit below the header.
    CSpreadSheet m_gridCapabilities;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
