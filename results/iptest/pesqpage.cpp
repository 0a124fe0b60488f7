#include "pesqpage.h"

#include "iptestresource.h"
#include "pesq_data.h"

CPesq::CPesq(CWnd* pParent) : CMDlgView(IDD_IP_PESQ, pParent) {}

void CPesq::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PESQ_GRID, m_grid);
}

BOOL CPesq::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_grid, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    if (m_pContainer) {
        IpItems items(IpOut::Grid);
        DecodePesq(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord), items);
        FillIpGrid(&m_grid, items);
    }
    FinishIpGrid(m_grid, 150, 402);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPesq::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePesqCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CPesq, MpCreatePage<CPesq>, MpPlainFilter, CPesq::ExportCsv);
MP_BYTE_ORDER(MP_PESQ_TYPE, SwapPesqRecord103);
