/*
 * Fills a dialog page with the texts and four grids that DecodeBert01 derives from one type-37
 * record. OnInitDialog takes the record from the older protocol object if one is set, else from
 * the container, decodes it, copies the strings into the members and fills the grids.
 * DoDataExchange ties those members to the controls, so the strings reach the screen only with the
 * closing UpdateData call.
 */
#include "bert01page.h"

#include "bert01_data.h"
#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"

CBert01::CBert01(CWnd* pParent) : CMDlgView(IDD_ISDN_BERT01, pParent) {}

BOOL CBert01::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_BERT_G821_G826_01_TYPE) != nullptr;
}

void CBert01::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BERT_CHANNEL_CAPTION, m_wndChannelCaption);
    DDX_Control(pDX, IDC_BERT_UPPER_GRID, m_wndUpper);
    DDX_Control(pDX, IDC_BERT_LOWER_GRID, m_wndLower);
    DDX_Control(pDX, IDC_BERT_SMALL_GRID, m_wndSmall);
    DDX_Control(pDX, IDC_BERT_STATISTICS_GRID, m_wndStatistics);
    DDX_Text(pDX, IDC_BERT_PATTERN, m_strPattern);
    DDX_Text(pDX, IDC_BERT_PATTERN_BITS, m_strPatternBits);
    DDX_Text(pDX, IDC_BERT_RATE, m_strBitErrorRate);
    DDX_Text(pDX, IDC_BERT_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_BERT_RESULT, m_strResult);
    DDX_Text(pDX, IDC_BERT_BIT_ERRORS, m_strBitErrors);
    DDX_Text(pDX, IDC_BERT_AMOUNT, m_strAmountSent);
    DDX_Text(pDX, IDC_BERT_THRESHOLD, m_strThreshold);
}

BOOL CBert01::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IsdnBytes body;
    if (s_pMeasureProtocol)
        body = IsdnOldTypeData(s_pMeasureProtocol, MP_BERT_G821_G826_01_TYPE);
    else if (m_pContainer)
        body = IsdnPageRecordBody(*this);
    // Without a record the strings stay empty and the grids are neither filled nor hidden.
    if (body.data) {
        const Bert01View view = DecodeBert01(body);
        m_strResult = view.result;
        m_strDuration = view.duration;
        m_strAmountSent = view.amountSent;
        m_strBitErrors = view.bitErrors;
        m_strBitErrorRate = view.bitErrorRate;
        m_strThreshold = view.threshold;
        m_strPattern = view.pattern;
        m_strPatternBits = view.patternBits;
        if (!view.ran) m_wndChannelCaption.ShowWindow(SW_HIDE);
        const std::pair<CSpreadSheet*, std::pair<bool, const IsdnGrid*>> grids[] = {
            {&m_wndSmall, {view.smallShown, &view.small}},
            {&m_wndUpper, {view.upperShown, &view.upper}},
            {&m_wndLower, {view.lowerShown, &view.lower}},
            {&m_wndStatistics, {view.statisticsShown, &view.statistics}},
        };
        // Hiding and filling are separate decisions: a grid is hidden by its own flag, while
        // view.ran alone decides whether the grids get content, hidden ones included.
        for (const auto& [grid, shown] : grids) {
            if (!shown.first) grid->ShowWindow(SW_HIDE);
            if (view.ran) FillIsdnGrid(*grid, *shown.second);
        }
        if (view.ran) FinishGrids();
    }
    UpdateData(FALSE);
    return TRUE;
}

// Runs after the grids are filled, since the column widths are fitted to the cell contents.
void CBert01::FinishGrids() {
    for (CSpreadSheet* grid : {&m_wndSmall, &m_wndUpper, &m_wndLower, &m_wndStatistics}) {
        grid->m_nRow = grid->m_nCol = -1;
        grid->SetListMode(TRUE);
        grid->EnableSelection(FALSE);
        grid->SetRowHeights(18);
    }
    m_wndSmall.AutoSizeColumns(TRUE);
    m_wndUpper.AutoSizeColumns(TRUE);
    // With six columns or fewer the lower grid keeps the widths it already has.
    if (m_wndLower.GetColumnCount() > 6) m_wndLower.AutoSizeColumns(TRUE);
    m_wndStatistics.AutoSizeColumns(TRUE);
    // Turns selection back on for this one grid after the loop has switched it off in all four.
    m_wndStatistics.EnableSelection(TRUE);
}

MP_PAGE_CLASS(CBert01, MpCreatePage<CBert01>, MpPlainFilter, IsdnCsvExport<ExportBert01Csv>);
