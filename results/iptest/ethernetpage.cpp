/*
 * Fills a page of two parameter/value grids from an older Ethernet record and exports such records
 * as CSV. OnInitDialog sets up both grids, then has DecodeOlderEthernet fill one list of rows per
 * grid from the record body. The CSV export takes its own path through WriteOlderEthernetCsv and
 * needs no dialog.
 */
#include "ethernetpage.h"

#include "ethernet_data.h"
#include "iptestresource.h"

CEthernet::CEthernet(CWnd* pParent) : CMDlgView(IDD_IP_ETHERNET, pParent) {}

void CEthernet::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ETHERNET_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_ETHERNET_PARTNER_GRID, m_gridPartner);
    DDX_Control(pDX, IDC_ETHERNET_PARTNER_LABEL, m_staticPartner);
}

BOOL CEthernet::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const std::vector<CString> headings{IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)};
    SetupIpGrid(m_gridResult, headings);
    SetupIpGrid(m_gridPartner, headings);
    if (m_pContainer) {
        IpItems result(IpOut::Grid), partner(IpOut::Grid);
        const OlderEthernet eth = DecodeOlderEthernet(IpRecordBody(m_pRecord, m_pContainer->GetVersion()),
                                                      IpWholeType(m_pRecord), result, partner);
        // Only a known record without partner data hides the partner grid and its label; an
        // unknown type word leaves both as they are, with no special case.
        if (eth.known && !eth.partner) {
            m_gridPartner.ShowWindow(SW_HIDE);
            m_staticPartner.ShowWindow(SW_HIDE);
        }
        FillIpGrid(&m_gridResult, result);
        FillIpGrid(&m_gridPartner, partner);
    }
    FinishIpGrid(m_gridResult, 180, 372);
    FinishIpGrid(m_gridPartner, 180, 372);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CEthernet::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteOlderEthernetCsv>>(target, record, container,
                                                                         toneCount);
}

MP_PAGE_CLASS(CEthernet, MpCreatePage<CEthernet>, MpPlainFilter, CEthernet::ExportCsv);
// Only the cable test type gets a body converter here; type 143 has none.
MP_BYTE_ORDER(MP_ETH_CABLE_TYPE, SwapEthernetRecord85);
