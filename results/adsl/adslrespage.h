// The "Results" pages beside the classic ADSL line result page: CADSLRes
// for types 23 to 63 (line figures, modem identification and path
// counters), CAdslVodovoRes for types 76 to 112 (chipset counters).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// The frame both pages share: a line grid and an ATU grid.
class CAdslResultsFrame : public CMDlgView {
public:
    CAdslResultsFrame(UINT templateId, CWnd* pParent) : CMDlgView(templateId, pParent) {}

    CSpreadSheet m_LineGrid;
    CSpreadSheet m_AtuGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Fills both grids from the contents and lays them out.
    void ShowGrids(const struct AdslResultsGrids& grids);
};

class CADSLRes : public CAdslResultsFrame {
public:
    explicit CADSLRes(CWnd* pParent);
    // TRUE when an older protocol holds one of the types 23 to 63 with a
    // synchronised line.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

protected:
    BOOL OnInitDialog() override;
};

class CAdslVodovoRes : public CAdslResultsFrame {
public:
    explicit CAdslVodovoRes(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
