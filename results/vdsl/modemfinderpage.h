// CXdslModemFinder: the modem finder page (type 500, a tab of its own): a
// status line and one table per tone set found.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CXdslModemFinder : public CMDlgView {
public:
    explicit CXdslModemFinder(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CString m_strStatus;
    CSpreadSheet m_gridA43;
    CSpreadSheet m_gridB43;
    CSpreadSheet m_gridV43;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
