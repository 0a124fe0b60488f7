// The WLAN scan page object (record types 450, 478 and 563): three grids
// (access points, details, security) and a scan buffer in the 563 layout,
// which the display fills from the record. Its CSV is the scan records'.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"
#include "wlanscan_data.h"

#pragma GCC visibility push(default)

class CWlanPl : public CMDlgView {
public:
    explicit CWlanPl(CWnd* pParent);
    ~CWlanPl() override;

    CSpreadSheet m_wndAccessPoints;
    CSpreadSheet m_wndDetails;
    CSpreadSheet m_wndSecurity;
    BYTE m_scan[kWlanScan563Size];
};

#pragma GCC visibility pop
