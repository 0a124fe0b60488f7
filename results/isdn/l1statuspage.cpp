/*
 * Shows the layer-1 status as a page of static texts. OnInitDialog picks the source, decodes it
 * and stores the texts in members, which DoDataExchange then moves into the controls.
 */
#include "l1statuspage.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "l1status_data.h"
#include "measprot.h"
#include "mptypes.h"

CErrDlg::CErrDlg(CWnd* pParent) : CMDlgView(IDD_ISDN_L1STATUS, pParent) {}

// Looks only at the older protocol, not at a container.
BOOL CErrDlg::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_L1_S2M_STATUS_TYPE) != nullptr;
}

void CErrDlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_L1_SIGNAL, m_strSignal);
    DDX_Text(pDX, IDC_L1_DURATION, m_strDuration);
    DDX_Text(pDX, IDC_L1_FAS, m_strFas);
    DDX_Text(pDX, IDC_L1_ABIT, m_strABit);
    DDX_Text(pDX, IDC_L1_AIS, m_strAis);
    DDX_Text(pDX, IDC_L1_CRC_ERROR, m_strCrcError);
    DDX_Text(pDX, IDC_L1_CODE_ERROR, m_strCodeError);
    DDX_Text(pDX, IDC_L1_CRC4, m_strCrc4);
    DDX_Text(pDX, IDC_L1_EBIT, m_strEBit);
    DDX_Text(pDX, IDC_L1_FRAME_ERROR, m_strFrameError);
    DDX_Text(pDX, IDC_L1_LINE_CODE, m_strLineCode);
}

BOOL CErrDlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IsdnBytes body;
    // The older protocol takes precedence when both sources are set.
    if (s_pMeasureProtocol)
        body = IsdnOldTypeData(s_pMeasureProtocol, MP_L1_S2M_STATUS_TYPE);
    else if (m_pContainer)
        body = IsdnPageRecordBody(*this);
    else
        return FALSE; // the labels with empty values
    const L1StatusTexts t = DecodeL1Status(body, false);
    m_strSignal = t.signal;
    m_strDuration = t.duration;
    m_strFas = t.fas;
    m_strABit = t.aBit;
    m_strAis = t.ais;
    m_strCrcError = t.crcError;
    m_strCodeError = t.codeError;
    m_strCrc4 = t.crc4;
    m_strEBit = t.eBit;
    m_strFrameError = t.frameError;
    m_strLineCode = t.lineCode;
    // Without this call the members would change but the controls would not.
    UpdateData(FALSE);
    return TRUE;
}

// Connects the class with its page creation, filter and CSV export.
MP_PAGE_CLASS(CErrDlg, MpCreatePage<CErrDlg>, MpPlainFilter, IsdnCsvExport<ExportL1StatusCsv>);
// Registers the converter for type 12, on whose host order the decoder relies.
MP_BYTE_ORDER(MP_L1_S2M_STATUS_TYPE, SwapL1StatusRecord);
