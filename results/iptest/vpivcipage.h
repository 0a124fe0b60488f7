// CVpiVciScan: the VPI/VCI scan page (types 49 and 271), also an older
// protocol's page of its scan block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CVpiVciScan : public CMDlgView {
public:
    explicit CVpiVciScan(CWnd* pParent = nullptr);
    BOOL HasData(CMeasureProtocol* pProtocol) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_wndError;
    CString m_strError;
    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
