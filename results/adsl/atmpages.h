// The ATM result pages: CAtmBert ("ATM-BERT", type 60), CAtmPing ("ATM OAM
// Ping", types 50 and 270) and CAtmStatistics ("ATM statistics", type 272).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CAtmBert : public CMDlgView {
public:
    explicit CAtmBert(CWnd* pParent);
    // Whether the older protocol holds a record of type 60.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_gridEvaluation, m_gridParameters, m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CAtmPing : public CMDlgView {
public:
    explicit CAtmPing(CWnd* pParent);
    // Whether the older protocol holds a record of type 50.
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_gridParameters, m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CAtmStatistics : public CMDlgView {
public:
    explicit CAtmStatistics(CWnd* pParent);

    CSpreadSheet m_Grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
