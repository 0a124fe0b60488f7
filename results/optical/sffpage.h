// The SFP module pages: CSff8472 (record type 349, template 8031) and
// CSff8472_02 (511 and 552, template 8066, with an optics grid and
// flags that hide the power grid).
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// The control ids of a template's grids; 0 where it has none.
struct SffGridIds {
    int module, optics, links, diagnostics, power;
};

class CSffPage : public CMDlgView {
public:
    CSffPage(UINT templateId, const SffGridIds& ids, CWnd* pParent);
    ~CSffPage() override;

    CSpreadSheet m_gridModule;
    CSpreadSheet m_gridOptics;
    CSpreadSheet m_gridLinks;
    CSpreadSheet m_gridDiagnostics;
    CSpreadSheet m_gridPower;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    SffGridIds m_ids;
};

class CSff8472 : public CSffPage {
public:
    explicit CSff8472(CWnd* pParent);
};

class CSff8472_02 : public CSffPage {
public:
    explicit CSff8472_02(CWnd* pParent);
};

#pragma GCC visibility pop
