// The Kelvane rating page (record type 214): the overall verdict in a
// coloured label and the single verdicts in a grid.
#pragma once

#include "kits/label.h"
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CKelATRating : public CMDlgView {
public:
    explicit CKelATRating(CWnd* pParent);
    ~CKelATRating() override;

    // The labels come first: StyleResultLabels styles them as a pair.
    CLabel m_wndHeadline;
    CLabel m_wndValue;
    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
