// The access pages: CAccess shows record type 3 with the numbers, date and
// configuration records beside it in static texts; CAccess02 shows record
// type 99 in a two-column grid.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CAccess : public CMDlgView {
public:
    explicit CAccess(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CStatic m_wndSelectionLabel, m_wndDateLabel;
    CString m_strOwnNumber, m_strTargetNumber, m_strConnection, m_strSimulation, m_strProtocol;
    CString m_strSelection, m_strDate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CAccess02 : public CMDlgView {
public:
    explicit CAccess02(CWnd* pParent);

    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
