// CTraceRoute: the trace route page (types 44 with its hop records 45, and
// 258), also an older protocol's page of its trace route block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CTraceRoute : public CMDlgView {
public:
    explicit CTraceRoute(CWnd* pParent = nullptr);
    BOOL HasData(CMeasureProtocol* pProtocol) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridHops;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
