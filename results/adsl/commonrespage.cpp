/*
 * Shows the line parameters and error counters of a record's result block in two grids. The rows
 * come ready from BuildAdslResultGrids; the page fills them in and gives both grids the same look.
 */
#include "commonrespage.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "commonres_data.h"
#include "mptypes.h"

CAdslCommonRes::CAdslCommonRes(CWnd* pParent) : CMDlgView(IDD_ADSL_COMMON_RESULT, pParent) {}

void CAdslCommonRes::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_RESULT_LINE_GRID, m_LineGrid);
    DDX_Control(pDX, IDC_ADSL_RESULT_COUNTER_GRID, m_CounterGrid);
}

BOOL CAdslCommonRes::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslResultGrids grids = BuildAdslResultGrids(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord));
    FillIsdnGrid(m_LineGrid, grids.lines);
    FillIsdnGrid(m_CounterGrid, grids.counters);
    // Goes through pointers, so the settings reach the members and not copies.
    for (CSpreadSheet* grid : {&m_LineGrid, &m_CounterGrid}) {
        // A grid without a window is passed over, while the other one is still set up.
        if (!grid->GetSafeHwnd()) continue;
        static const int kWidths[] = {208, 175, 175};
        for (int c = 0; c < 3; ++c)
            grid->SetColWidth(c, kWidths[c]);
        grid->SetRowHeights(18);
        grid->m_nRow = -1;
        grid->m_nCol = -1;
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_NAMED_CREATOR("CAdslCommonRes", MpCreatePage<CAdslCommonRes>);
