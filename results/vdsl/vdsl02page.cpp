/*
 * Shows the decoded line result of a VDSL record in three grids. On initialisation the dialog sets
 * up the grids, finds the layout for the record type, decodes the record in its page form and
 * hands each row list to its grid. Without a container, a record or a known layout the grids get
 * no rows but are still sized.
 */
#include "vdsl02page.h"

#include "../ethernet/ethpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "pairresultpage.h"
#include "vdsl02_data.h"
#include "vdslresource.h"

CVdsl02::CVdsl02(CWnd* pParent) : CMDlgView(IDD_VDSL_RESULT02, pParent) {}

void CVdsl02::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_LINE_GRID, m_gridDownUp);
    DDX_Control(pDX, IDC_VDSL_ERROR_GRID, m_gridNearFar);
    DDX_Control(pDX, IDC_VDSL_COUNTER_GRID, m_gridCounters);
}

BOOL CVdsl02::OnInitDialog() {
    // Runs before any grid is touched: in MFC the base initialisation triggers DoDataExchange,
    // which ties the grid members to their controls.
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridDownUp, {u"Parameter", u"Down", u"Up"});
    SetUpEthGrid(m_gridNearFar, {u"Parameter", u"Near", u"Far"});
    m_gridCounters.SetListMode(TRUE);
    m_gridCounters.SetColumnCount(2);
    const VdslLayout* layout = m_pRecord ? FindVdslLayout(m_pRecord->wType) : nullptr;
    if (m_pContainer && layout) {
        const CMpRecordReader r(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const VdslLineResult result = DecodeVdslLineResult(r, *layout, VdslOutput::Page);
        // Starting rows: 1 skips the heading row of the two-value grids, while the counter grid
        // has no headings and starts at 0.
        int downUp = 1, nearFar = 1, counters = 0;
        CVdslEx2PairResult::AddRows(m_gridDownUp, result.directions, 3, &downUp);
        CVdslEx2PairResult::AddRows(m_gridNearFar, result.ends, 3, &nearFar);
        CVdslEx2PairResult::AddRows(m_gridCounters, result.counters, 2, &counters);
    }
    for (CSpreadSheet* grid : {&m_gridDownUp, &m_gridNearFar, &m_gridCounters})
        grid->SetRowHeights(18);
    for (CSpreadSheet* grid : {&m_gridDownUp, &m_gridNearFar}) {
        grid->SetColWidth(0, 210);
        grid->SetColWidth(1, 168);
        grid->SetColWidth(2, 168);
    }
    m_gridCounters.SetColWidth(0, 210);
    // 210 + 337 = 547, which keeps this two-column grid about as wide as the others at 546.
    m_gridCounters.SetColWidth(1, 337);
    return TRUE;
}

MP_NAMED_CREATOR("CVdsl02", MpCreatePage<CVdsl02>);
