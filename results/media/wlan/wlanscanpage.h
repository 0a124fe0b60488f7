// The WLAN scan pages of the four tester generations: one page design (three
// grids filled once from a working copy of the record) whose classes differ
// only by the layout of their records. A click in one grid selects the
// related rows of the other two.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"
#include "wlanscanview_data.h"

#pragma GCC visibility push(default)

class CWlanScanPage : public CMDlgView {
public:
    CWlanScanPage(CWnd* pParent);
    ~CWlanScanPage() override;

    CSpreadSheet m_gridNetworks;
    CSpreadSheet m_gridAccessPoints;
    CSpreadSheet m_gridDetails;
    WlanScanWork m_work; // the working copy; its scan stays zero without a record

    // Selects the rows related to row r of the grid with that control id.
    void LinkFrom(int controlId, int r);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Types 450, 478, 563.
class CWlanPl : public CWlanScanPage {
public:
    using CWlanScanPage::CWlanScanPage;
};
// Type 570.
class CWlanPl03 : public CWlanScanPage {
public:
    using CWlanScanPage::CWlanScanPage;
};
// Type 583.
class CWlanPl04 : public CWlanScanPage {
public:
    using CWlanScanPage::CWlanScanPage;
};
// Type 615.
class CWlanPl05 : public CWlanScanPage {
public:
    using CWlanScanPage::CWlanScanPage;
};

#pragma GCC visibility pop
