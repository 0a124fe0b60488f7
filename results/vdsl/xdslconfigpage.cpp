/*
 * Shows one xDSL configuration record in a header, a WAN and a LAN grid, and exports such a record
 * as CSV. Both ways lead through DecodeXdslConfig, so the page holds no decoding of its own. The
 * LAN grid and its label appear only when the decoded rows ask for them.
 */
#include "../ethernet/ethpage.h"
#include "hmp5.h"
#include "vdslresource.h"
#include "xdslconfig.h"
#include "xdslconfig_data.h"

CXdslConfig::CXdslConfig(CWnd* pParent) : CMDlgView(IDD_XDSL_CONFIG, pParent) {}

void CXdslConfig::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_XDSL_CONFIG_HEADER, m_gridWanHeader);
    DDX_Control(pDX, IDC_XDSL_CONFIG_WAN, m_gridWan);
    DDX_Control(pDX, IDC_XDSL_CONFIG_LAN, m_gridLan);
    DDX_Control(pDX, IDC_XDSL_CONFIG_LAN_LABEL, m_stcLanLabel);
}

BOOL CXdslConfig::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_gridWanHeader.SetListMode(TRUE);
    m_gridWanHeader.SetColumnCount(2);
    SetUpEthGrid(m_gridWan, {u"Parameter", u"Value"});
    SetUpEthGrid(m_gridLan, {u"Parameter", u"Value"});
    // Hidden first, so that a page without a record, or a record without LAN rows, leaves no empty
    // grid on view.
    m_gridLan.ShowWindow(SW_HIDE);
    m_stcLanLabel.ShowWindow(SW_HIDE);
    if (m_pContainer && m_pRecord) {
        const XdslConfigRows rows = DecodeXdslConfig(IpRecordBody(m_pRecord, m_pContainer->GetVersion()),
                                                     IpWholeType(m_pRecord), IpOut::Grid);
        FillIpGrid(&m_gridWanHeader, rows.header);
        FillIpGrid(&m_gridWan, rows.wan);
        FillIpGrid(&m_gridLan, rows.lan);
        if (rows.lanShown) {
            m_gridLan.ShowWindow(SW_SHOW);
            m_stcLanLabel.ShowWindow(SW_SHOW);
        }
    }
    // Runs after the fill, when the rows exist, and also when there was no record to show.
    for (CSpreadSheet* grid : {&m_gridWanHeader, &m_gridWan, &m_gridLan}) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 150);
        grid->SetColWidth(1, 402);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CXdslConfig::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container there is no file version to ask for, so version 6 is used to find the
    // record body.
    return WriteXdslConfigCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CXdslConfig, MpCreatePage<CXdslConfig>, MpPlainFilter, CXdslConfig::ExportCsv);
