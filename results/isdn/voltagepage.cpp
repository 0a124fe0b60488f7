/*
 * Fills the four voltage texts when the page opens and copies them to its controls. The body comes
 * from the older protocol if one is set, and otherwise from the page's container. DecodeVoltages
 * splits either in the same way.
 */
#include "voltagepage.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "voltage_data.h"

CVoltDlg::CVoltDlg(CWnd* pParent) : CMDlgView(IDD_ISDN_VOLTAGES, pParent) {}

BOOL CVoltDlg::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pLevel != nullptr;
    return pProtocol->GetBlock(MP_LEVEL_TYPE) != nullptr;
}

void CVoltDlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VOLT_SIGNAL, m_strSignalValue);
    DDX_Text(pDX, IDC_VOLT_SIGNAL_VALUATION, m_strSignalValuation);
    DDX_Text(pDX, IDC_VOLT_PHANTOM, m_strPhantomValue);
    DDX_Text(pDX, IDC_VOLT_PHANTOM_VALUATION, m_strPhantomValuation);
}

BOOL CVoltDlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // The body may point into this array, so it must live until DecodeVoltages has run.
    BYTE oldBody[kLevelBodySize];
    IsdnBytes body;
    if (s_pMeasureProtocol)
        body = VoltageBodyFromProtocol(*s_pMeasureProtocol, oldBody);
    else if (m_pContainer)
        body = IsdnPageRecordBody(*this);
    else
        return FALSE;
    const VoltageTexts t = DecodeVoltages(body);
    m_strSignalValue = t.signalValue;
    m_strSignalValuation = t.signalValuation;
    m_strPhantomValue = t.phantomValue;
    m_strPhantomValuation = t.phantomValuation;
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CVoltDlg, MpCreatePage<CVoltDlg>, MpPlainFilter, IsdnCsvExport<ExportVoltagesCsv>);
// The body consists of single bytes, so there is nothing to swap.
MP_BYTE_ORDER(MP_LEVEL_TYPE, nullptr);
