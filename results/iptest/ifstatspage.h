// CIfStatistics: the interface statistics page (273, 287, 621, 622): IP or
// Ethernet counters above, PPP counters below.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CIfStatistics : public CMDlgView {
public:
    explicit CIfStatistics(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_labelEthernet;
    CStatic m_labelIp;
    CStatic m_labelPpp;
    CSpreadSheet m_gridIp;
    CSpreadSheet m_gridPpp;
    CSpreadSheet m_gridEthernet;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
