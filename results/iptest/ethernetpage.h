// CEthernet: the older Ethernet page (types 85 and 143): the results and,
// for the cable test, the link partner abilities.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CEthernet : public CMDlgView {
public:
    explicit CEthernet(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_staticPartner;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridPartner;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
