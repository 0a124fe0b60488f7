/*
 * Shows the decoded line result in two grids with an attention line below. The base class takes
 * its grids from LineGrids, which keeps only that part of the result, so OnInitDialog decodes
 * again for the attention text. Both passes use the one log reference that the constructor resets.
 */
#include "voiplineresultpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voiplineresult_data.h"

namespace {

MediaGrids LineGrids(const CMpRecordReader& record) {
    return DecodeVoipLineResult(record, VoipLineResultReference()).grids;
}

} // namespace

CVoipLineResult::CVoipLineResult(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_LINE_RESULT, pParent, LineGrids,
                     {{IDC_VOIP_LINE_RESULT_GRID, {150, 402}}, {IDC_VOIP_LINE_LOG_GRID, {70, 482}}}) {
    // Clears what an earlier page left, before this page's record is decoded.
    VoipLineResultReference() = SipLogReference();
}

CMpRecordReader CVoipLineResult::PageRecord() const {
    if (!m_pContainer || !m_pRecord) return CMpRecordReader(nullptr, 5);
    return VoipLineRecord(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
}

BOOL CVoipLineResult::OnInitDialog() {
    // Comes first, because the column count checked below depends on the grids it sets up.
    CMediaGridPage::OnInitDialog();
    // The timed log's three columns.
    if (m_wndGrids[1].GetColumnCount() == 3) {
        // The widths add up to 552, like the two-column pairs in the constructor.
        m_wndGrids[1].SetColWidth(0, 125);
        m_wndGrids[1].SetColWidth(1, 70);
        m_wndGrids[1].SetColWidth(2, 357);
        m_wndGrids[1].FitColumnsToTexts(); // the times take what they need of the info column
    }
    // The same block again: the reference it sets is the one just set.
    const VoipLineResult result = DecodeVoipLineResult(PageRecord(), VoipLineResultReference());
    m_strAttention = result.attention;
    SetDlgItemText(IDC_VOIP_LINE_ATTENTION, m_strAttention);
    if (CWnd* attention = GetDlgItem(IDC_VOIP_LINE_ATTENTION))
        attention->ShowWindow(result.attentionShown ? SW_SHOW : SW_HIDE);
    return TRUE;
}

MP_PAGE_CLASS(CVoipLineResult, MpCreatePage<CVoipLineResult>, MpPlainFilter,
              IsdnCsvExport<ExportVoipLineResultCsv>);
MP_BYTE_ORDER_FROM_BYTE4(MP_VOIP_LINE_78_TYPE, SwapVoipLineRecord78);
MP_BYTE_ORDER_FROM_BYTE4(MP_VOIP_LINE_98_TYPE, SwapVoipLineRecord98);
MP_BYTE_ORDER_FROM_BYTE4(MP_VOIP_LINE_108_TYPE, SwapVoipLineRecord108);
