// The modem state trace page (types 36, 74 and 348, and the type-36 data of
// an older protocol): time, direction and info of each event in a grid.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CADSLTrace : public CMDlgView {
public:
    explicit CADSLTrace(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_stcAttention;
    CString m_strAttention;
    CSpreadSheet m_Grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
