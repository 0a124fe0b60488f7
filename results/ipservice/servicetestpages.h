// The pages of the single-record service tests: path MTU and text browser
// (settings and result grids), port check (with its port table) and the
// IPv6 trace route (configuration, DNS lookup and hop grids).
#pragma once

#include "../iptest/iptestpage.h"

#pragma GCC visibility push(default)

class CPathMtuTest : public CIpTwoGridPage {
public:
    explicit CPathMtuTest(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CWebBrowser : public CIpTwoGridPage {
public:
    explicit CWebBrowser(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CPortcheck : public CIpTwoGridPage {
public:
    explicit CPortcheck(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridPorts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CTraceRouteV6 : public CMDlgView {
public:
    explicit CTraceRouteV6(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridDns;
    CSpreadSheet m_gridHops;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
