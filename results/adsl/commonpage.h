// The page of the ADSL common record (types 134 to 529): configuration,
// diagnostic mode and status in the parameter grid, the rated values judged
// in the evaluation grid. Its CSV export writes the record's lines.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CADSLCommon : public CMDlgView {
public:
    explicit CADSLCommon(CWnd* pParent);

    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
    // The two CSV lines of a MAC address block (7 bytes); FALSE at the first
    // failed write. Needs no page: other xDSL exports call it too.
    static BOOL ExportMacAddress(const BYTE* block, HANDLE file);

    CSpreadSheet m_EvalGrid;
    CSpreadSheet m_ParamGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
