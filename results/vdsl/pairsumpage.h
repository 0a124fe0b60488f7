// The "Total" page of a two-pair VDSL2 measurement (type 344): rates, error
// counts and voltages in three grids.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVdslEx2PairSum : public CMDlgView {
public:
    explicit CVdslEx2PairSum(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridLine;
    CSpreadSheet m_gridErrors;
    CSpreadSheet m_gridVoltage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
