// The capability list pages. CShdslCapList, types 73 and 83: the "Down:" and
// "Up:" lists side by side, one row per list byte.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CShdslCapList : public CMDlgView {
public:
    explicit CShdslCapList(CWnd* pParent);

    CSpreadSheet m_gridDown;
    CSpreadSheet m_gridUp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// The capability lists of types 89 and 160: "Own", "Remote" and "Working"
// as three value columns.
class CShdslExCapList : public CMDlgView {
public:
    explicit CShdslExCapList(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
