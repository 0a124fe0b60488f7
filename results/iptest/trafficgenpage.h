// CTrafficGen: the traffic generator page: the configuration grid, the
// two-direction Tx/Rx grid and the grid of single results; container
// records only.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CTrafficGen : public CMDlgView {
public:
    explicit CTrafficGen(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridTxRx;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridConfig;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
