// The IP service pages of the virtual-line group "VL 1": BRAS, assigned
// IPv6 (one grid each, no header row) and BGP (configuration, result and
// route grids).
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CVLAssignBras : public CIpOneGridPage {
public:
    explicit CVLAssignBras(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CVLAssignedIPv6 : public CIpOneGridPage {
public:
    explicit CVLAssignedIPv6(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CVLBgpd : public CMDlgView {
public:
    explicit CVLBgpd(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridRoutes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
