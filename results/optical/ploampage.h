// The PLOAM trace page (record types 416 and 579) on template 8044: one
// grid of ONT-IDs and serial numbers.
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CGponPloamTrace : public CMDlgView {
public:
    explicit CGponPloamTrace(CWnd* pParent);
    ~CGponPloamTrace() override;

    CSpreadSheet m_gridPloam;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
