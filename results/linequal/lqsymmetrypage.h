// The line symmetry table page (record type 183): the test configuration and
// the symmetry at up to 16 frequencies, or the failed verdict.
#pragma once

#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CLQLclTab : public CMDlgView {
    DECLARE_DYNCREATE(CLQLclTab)

public:
    explicit CLQLclTab(CWnd* parent = nullptr);
    ~CLQLclTab() override;

    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

#pragma GCC visibility pop
