// CXdslPhysConfig: the xDSL physical-layer configuration page ("Config",
// types 530, 532, 443, 535 to 592): one two-column grid with grey headings
// above the ADSL, VDSL, G.fast and common blocks of the newer layouts.
#pragma once

#include "mdlgview.h"
#include "mptypes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CXdslPhysConfig : public CMDlgView {
public:
    explicit CXdslPhysConfig(CWnd* pParent);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
