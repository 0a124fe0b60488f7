// The optical fault finder page (record type 498) on template 7563: the
// event grid; the template's two other grids stay empty.
#pragma once
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class COptFaultFind : public CMDlgView {
public:
    explicit COptFaultFind(CWnd* pParent);
    ~COptFaultFind() override;

    CSpreadSheet m_gridEvents;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
