// The "SHDSL Conf." page of types 86, 157, 177, 195, 284, 319, 369 and 444:
// one "Parameter"/"Value" grid of the line configuration the tester used.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CShdslExConf : public CMDlgView {
public:
    explicit CShdslExConf(CWnd* pParent);
    // The title line "SHDSL Conf.;" and one line per parameter.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
