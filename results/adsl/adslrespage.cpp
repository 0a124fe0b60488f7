/*
 * Fills the line grid and the ATU grid of two result pages. When a page initialises, it fetches
 * its record bytes and type, has a builder turn them into grid contents, and hands these to the
 * shared ShowGrids. The pages differ only in their dialog template, the source of their bytes and
 * the builder they call.
 */
#include "adslrespage.h"

#include "../isdn/isdnpage.h"
#include "adslres_data.h"
#include "adslresource.h"
#include "classicsource.h"
#include "mptypes.h"

void CAdslResultsFrame::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_RESULT_LINE_GRID, m_LineGrid);
    DDX_Control(pDX, IDC_ADSL_RESULT_COUNTER_GRID, m_AtuGrid);
}

void CAdslResultsFrame::ShowGrids(const AdslResultsGrids& grids) {
    FillIsdnGrid(m_LineGrid, grids.line);
    FillIsdnGrid(m_AtuGrid, grids.atu);
    // The contents go in whether or not a window exists, but widths and row heights are set only
    // on a grid that has one.
    if (m_LineGrid.GetSafeHwnd()) {
        static const int kWidths[] = {208, 90, 130, 130};
        for (int c = 0; c < 4; ++c)
            m_LineGrid.SetColWidth(c, kWidths[c]);
        m_LineGrid.SetRowHeights(18);
    }
    if (m_AtuGrid.GetSafeHwnd()) {
        static const int kWidths[] = {208, 175, 175};
        for (int c = 0; c < 3; ++c)
            m_AtuGrid.SetColWidth(c, kWidths[c]);
        m_AtuGrid.SetRowHeights(18);
    }
    UpdateData(FALSE);
}

CADSLRes::CADSLRes(CWnd* pParent) : CAdslResultsFrame(IDD_ADSL_RESULTS, pParent) {}

BOOL CADSLRes::HasData(CMeasureProtocol* pProtocol) {
    return AdslOldLineSynchronised(pProtocol) ? TRUE : FALSE;
}

BOOL CADSLRes::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslClassicSource source = AdslClassicPageSource(*this);
    ShowGrids(BuildAdslLineFigureResults(source.data, source.type));
    return TRUE;
}

CAdslVodovoRes::CAdslVodovoRes(CWnd* pParent) : CAdslResultsFrame(IDD_ADSL_CHIPSET_RESULTS, pParent) {}

BOOL CAdslVodovoRes::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Without a container this stays as constructed, and the builder is still called with it and
    // the record's type.
    IsdnBytes data;
    const WORD type = IsdnWholeType(m_pRecord);
    // 76 and 87 keep their data at record byte 4; 106 and 112 follow the
    // container version.
    if (m_pContainer) data = type <= 87 ? IsdnRecordBody(m_pRecord, 5) : IsdnPageRecordBody(*this);
    ShowGrids(BuildAdslChipsetResults(data, type));
    return TRUE;
}

MP_NAMED_CREATOR("CADSLRes", MpCreatePage<CADSLRes>);
MP_NAMED_CREATOR("CAdslVodovoRes", MpCreatePage<CAdslVodovoRes>);
