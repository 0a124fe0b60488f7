// CPesq: the speech-quality test page (types 103 and 158), one grid.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CPesq : public CMDlgView {
public:
    explicit CPesq(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
