// CVdslEx2Common: the "Common" tab of a VDSL2 protocol's line-settings
// record (types 345 to 531): line settings, carrier sets, diagnostic mode
// and the rated thresholds with their verdicts.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVdslEx2Common : public CMDlgView {
public:
    explicit CVdslEx2Common(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridParameters;
    CSpreadSheet m_gridRating;
    CSpreadSheet m_gridCarrierSets;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
