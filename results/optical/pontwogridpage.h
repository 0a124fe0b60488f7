// The pages on template 7509: a configuration grid above a result grid,
// bound by one data exchange, both with the "Parameter" and "Value"
// headers, rows of 18 pixels and columns of 210 and (mostly) 342 pixels.
#pragma once
#include "mdlgview.h"
#include "mprecord.h"
#include "ponrows.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CPonTwoGridPage : public CMDlgView {
public:
    explicit CPonTwoGridPage(CWnd* pParent);
    ~CPonTwoGridPage() override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Sets up both grids, draws the rows (then AppendResultRows), sizes the
    // grids and transfers the data; returns TRUE.
    BOOL ShowRows(const PonRows& config, const PonRows& result, PonGridWidths widths = {});
    // Rows a page adds to the result grid behind its own, from *row on.
    virtual void AppendResultRows(int* /*row*/) {}
    // The page's record by its container's version; holds nothing without a
    // container or a record.
    CMpRecordReader PageRecord() const;
};

#pragma GCC visibility pop
