/*
 * Three dialog pages that show ATM test records in grids. Each OnInitDialog fetches a record body,
 * has it decoded by the matching data module and fills its grids, so no record layout is known
 * here. The BERT and ping pages get their body through AdslSettingsSource, the statistics page
 * from its own record. The entries at the end tie each page to its creator and to the CSV writer
 * of its data module.
 */
#include "atmpages.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "atmbert_data.h"
#include "atmping_data.h"
#include "atmstats_data.h"
#include "settingssource.h"

namespace {

constexpr WORD kBertType = 60, kPingType = 50;

} // namespace

CAtmBert::CAtmBert(CWnd* pParent) : CMDlgView(IDD_ATM_BERT, pParent) {}

BOOL CAtmBert::HasData(CMeasureProtocol* pProtocol) {
    return IpOldBlock(pProtocol, kBertType).data != nullptr;
}

void CAtmBert::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ATM_BERT_EVALUATION_GRID, m_gridEvaluation);
    DDX_Control(pDX, IDC_ATM_BERT_PARAMETER_GRID, m_gridParameters);
    DDX_Control(pDX, IDC_ATM_BERT_RESULT_GRID, m_gridResult);
}

BOOL CAtmBert::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IpBytes body;
    WORD type = 0;
    // DecodeAtmBert takes no type and would read any body as type 60, so the type is checked here.
    if (AdslSettingsSource(*this, {kBertType}, {kBertType}, body, type) && type == kBertType) {
        const AtmBertView view = DecodeAtmBert(body);
        FillIsdnGrid(m_gridParameters, view.parameters);
        FillIsdnGrid(m_gridResult, view.result);
        FillIsdnGrid(m_gridEvaluation, view.evaluation);
        // Without an evaluated block the grid would hold just its two blank heading rows.
        if (!view.evaluationShown) m_gridEvaluation.ShowWindow(SW_HIDE);
    }
    // The layout is applied whether or not a body was found, so an empty page gets it as well.
    for (CSpreadSheet* grid : {&m_gridParameters, &m_gridResult, &m_gridEvaluation}) {
        grid->SetListMode(TRUE);
        grid->SetRowHeights(18);
    }
    m_gridParameters.SetColWidth(0, 150);
    m_gridParameters.SetColWidth(1, 408);
    // Sizing by content has to follow the fill, as the widths come from the cell texts.
    for (CSpreadSheet* grid : {&m_gridResult, &m_gridEvaluation}) {
        grid->AutoSizeColumns(TRUE);
        grid->EnableSelection(FALSE);
    }
    return TRUE;
}

CAtmPing::CAtmPing(CWnd* pParent) : CMDlgView(IDD_ATM_PING, pParent) {}

BOOL CAtmPing::HasData(CMeasureProtocol* pProtocol) {
    return IpOldBlock(pProtocol, kPingType).data != nullptr;
}

void CAtmPing::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ATM_PING_PARAMETER_GRID, m_gridParameters);
    DDX_Control(pDX, IDC_ATM_PING_RESULT_GRID, m_gridResult);
}

BOOL CAtmPing::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const std::vector<CString> headings = {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)};
    SetupIpGrid(m_gridParameters, headings);
    SetupIpGrid(m_gridResult, headings);
    IpBytes body;
    WORD type = 0;
    // Type 270 stands in the second list only, and HasData likewise asks the older protocol for
    // type 50 alone. The type found is passed on because the two layouts differ.
    if (AdslSettingsSource(*this, {kPingType}, {kPingType, 270}, body, type)) {
        IpItems parameters(IpOut::Grid), results(IpOut::Grid);
        DecodeAtmPing(body, type, parameters, results);
        FillIpGrid(&m_gridParameters, parameters);
        FillIpGrid(&m_gridResult, results);
    }
    FinishIpGrid(m_gridParameters, 150, 397);
    FinishIpGrid(m_gridResult, 150, 397);
    return TRUE;
}

CAtmStatistics::CAtmStatistics(CWnd* pParent) : CMDlgView(IDD_ATM_STATISTICS, pParent) {}

void CAtmStatistics::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ATM_STATISTICS_GRID, m_Grid);
}

BOOL CAtmStatistics::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Without a container the type is passed as 0 and m_pRecord is not touched; the grid then has
    // its heading row alone.
    FillIsdnGrid(m_Grid,
                 AtmStatisticsGrid(IsdnPageRecordBody(*this), m_pContainer ? IsdnWholeType(m_pRecord) : 0));
    m_Grid.SetRowHeights(18);
    const int widths[] = {150, 199, 199};
    for (int c = 0; c < 3; ++c)
        m_Grid.SetColWidth(c, widths[c]);
    return TRUE;
}

MP_PAGE_CLASS(CAtmBert, MpCreatePage<CAtmBert>, MpPlainFilter, IsdnCsvExport<WriteAtmBertCsv>);
MP_PAGE_CLASS(CAtmPing, MpCreatePage<CAtmPing>, MpPlainFilter, IsdnCsvExport<WriteAtmPingCsv>);
MP_PAGE_CLASS(CAtmStatistics, MpCreatePage<CAtmStatistics>, MpPlainFilter,
              IsdnCsvExport<WriteAtmStatisticsCsv>);
