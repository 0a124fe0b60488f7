// The copper unit's version page (record type 201).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// A dialog page with one grid: DoDataExchange binds m_wndGrid to its control, and OnInitDialog
// fills it from the decoded record.
class CKelVersion : public CMDlgView {
public:
    explicit CKelVersion(CWnd* pParent);
    ~CKelVersion() override;

    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
