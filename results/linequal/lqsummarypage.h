// The line-qualification summary page (record types 178 and 187): the test
// configuration, the verdict with the attainable rates or the error, and the
// measuring points, in three grids.
#pragma once

#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CLQMasterTab : public CMDlgView {
    DECLARE_DYNCREATE(CLQMasterTab)

public:
    explicit CLQMasterTab(CWnd* parent = nullptr);
    ~CLQMasterTab() override;

    // The record's CSV lines; type 187 also sets the tone table's count.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;
    CSpreadSheet m_gridPoints;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

#pragma GCC visibility pop
