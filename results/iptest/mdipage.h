// CMdiAnalysis: the MDI analysis page (types 96, 104, 155, 261): settings,
// results, minimum/average/maximum statistics and the PIDs of the stream.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CMdiAnalysis : public CMDlgView {
public:
    explicit CMdiAnalysis(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridStatistics;
    CSpreadSheet m_gridPids;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
