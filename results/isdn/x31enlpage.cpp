/*
 * Shows one enlarged X.31 record as three grids and a status line. OnInitDialog picks the record
 * bytes and their type, DecodeX31Enl turns both into a view, and the grids and m_strStatus are
 * loaded from that view. The bytes come from the old protocol when one is set, otherwise from the
 * record of the page's container.
 */
#include "x31enlpage.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "x31enl_data.h"

namespace {
// Search order for an old protocol: OnInitDialog stops at the first type that has data, so
// reordering changes which record is shown when several exist.
const WORD kX31EnlOldTypes[] = {MP_ENLARGED_X31_TEST_TYPE, MP_ENLARGED_X31_TEST_02_TYPE,
                                MP_ENLARGED_X31_TEST_03_TYPE};
} // namespace

CX31Enl::CX31Enl(CWnd* pParent) : CMDlgView(IDD_ISDN_X31ENL, pParent) {}

BOOL CX31Enl::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    for (WORD type : kX31EnlOldTypes)
        if (pProtocol->GetBlock(type)) return TRUE;
    return FALSE;
}

void CX31Enl::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_X31_STATUS, m_strStatus);
    DDX_Control(pDX, IDC_X31ENL_CONFIG, m_wndConfig);
    DDX_Control(pDX, IDC_X31ENL_RESULT, m_wndResult);
    DDX_Control(pDX, IDC_X31ENL_STATISTICS, m_wndStatistics);
}

BOOL CX31Enl::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IsdnBytes body;
    WORD type = 0;
    // An old protocol wins over the container. If no source yields data, type stays 0, for which
    // the decoder fills nothing.
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        for (WORD t : kX31EnlOldTypes)
            if (IsdnBytes data = IsdnOldTypeData(old, t); data.data) {
                body = data;
                type = t;
                break;
            }
    } else if (m_pContainer) {
        body = IsdnPageRecordBody(*this);
        type = IsdnWholeType(m_pRecord);
    }
    const X31EnlView view = DecodeX31Enl(body, type);
    m_strStatus = view.status;
    FillIsdnGrid(m_wndConfig, view.config);
    FillIsdnGrid(m_wndResult, view.result);
    FillIsdnGrid(m_wndStatistics, view.statistics);
    for (CSpreadSheet* grid : {&m_wndConfig, &m_wndResult, &m_wndStatistics})
        grid->SetRowHeights(18);
    const int configWidths[] = {220, 332}, resultWidths[] = {60, 60, 108, 75, 75, 95, 95},
              statisticsWidths[] = {220, 166, 166};
    for (int c = 0; c < 2; ++c)
        m_wndConfig.SetColWidth(c, configWidths[c]);
    for (int c = 0; c < 7; ++c)
        m_wndResult.SetColWidth(c, resultWidths[c]);
    for (int c = 0; c < 3; ++c)
        m_wndStatistics.SetColWidth(c, statisticsWidths[c]);
    // Copies m_strStatus into its control through DoDataExchange, so it has to follow the
    // assignment above.
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CX31Enl, MpCreatePage<CX31Enl>, MpPlainFilter, IsdnCsvExport<ExportX31EnlCsv>);
MP_BYTE_ORDER(MP_ENLARGED_X31_TEST_03_TYPE, SwapX31EnlRecord);
