// The "Result" page of a VDSL2 or G.fast line pair: line values (and the
// DSLAM settings), the two ends' error counters and modem identity, and the
// connection rows, in three grids.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#include <vector>

#pragma GCC visibility push(default)

struct PairRow;

class CVdslEx2PairResult : public CMDlgView {
public:
    explicit CVdslEx2PairResult(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridLine;
    CSpreadSheet m_gridErrors;
    CSpreadSheet m_gridGeneral;

    // Appends the rows at *row, growing the grid by one row each (the VDSL
    // result page fills its grids with it too).
    static void AddRows(CSpreadSheet& grid, const std::vector<PairRow>& rows, int columns, int* row);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
