/*
 * Fills the grids of the IP test pages when their dialogs open. OnInitDialog of either class sets
 * up the grids, has a decoder turn the source bytes into IpItems lists, copies the lists into the
 * grids and sets the column widths last. The two-grid page asks s_pMeasureProtocol first and turns
 * to the container record only without it; the one-grid page leaves the choice of source to the
 * virtual GetSource. A page without data still shows its grids.
 */
#include "iptestpage.h"

#include "measprot.h"

// m_source keeps a reference, not a copy, so the IpTwoGridSource passed in must outlive the page.
CIpTwoGridPage::CIpTwoGridPage(UINT nTemplateId, CWnd* pParent, int configGridId, int resultGridId,
                               int column0Width, int column1Width, const IpTwoGridSource& source)
    : CMDlgView(nTemplateId, pParent), m_nConfigGridId(configGridId), m_nResultGridId(resultGridId),
      m_nColumn0Width(column0Width), m_nColumn1Width(column1Width), m_source(source) {}

BOOL CIpTwoGridPage::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && m_source.oldType != kIpNoOldType && pProtocol->GetBlock(m_source.oldType) != nullptr;
}

void CIpTwoGridPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, m_nConfigGridId, m_gridConfig);
    DDX_Control(pDX, m_nResultGridId, m_gridResult);
}

BOOL CIpTwoGridPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const std::vector<CString> headings{IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)};
    SetupIpGrid(m_gridConfig, headings);
    SetupIpGrid(m_gridResult, headings);
    IpItems config(IpOut::Grid), result(IpOut::Grid);
    if (s_pMeasureProtocol) {
        const IpBytes block =
            m_source.oldType == kIpNoOldType ? IpBytes{} : IpOldBlock(s_pMeasureProtocol, m_source.oldType);
        // With a protocol set but no block found, both lists stay empty; the record is not tried
        // instead. kIpNoOldType (-1) gets an empty IpBytes, so it is never handed to decode as a
        // type word.
        if (block.data) m_source.decode(block, WORD(m_source.oldType), config, result);
    } else if (m_pContainer) {
        m_source.decode(m_source.recordData(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord),
                        config, result);
    }
    FillIpGrid(&m_gridConfig, config);
    FillIpGrid(&m_gridResult, result);
    FinishIpGrid(m_gridConfig, m_nColumn0Width, m_nColumn1Width);
    FinishIpGrid(m_gridResult, m_nColumn0Width, m_nColumn1Width);
    UpdateData(FALSE);
    return TRUE;
}

CIpOneGridPage::CIpOneGridPage(UINT nTemplateId, CWnd* pParent, int gridId, int column1Width, Decoder decode,
                               int column0Width, bool headerRow)
    : CMDlgView(nTemplateId, pParent), m_nGridId(gridId), m_nColumn0Width(column0Width),
      m_nColumn1Width(column1Width), m_bHeaderRow(headerRow), m_decode(decode) {}

void CIpOneGridPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, m_nGridId, m_grid);
}

bool CIpOneGridPage::GetSource(IpBytes& body, WORD& wholeType) {
    if (!m_pContainer) return false;
    body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
    wholeType = IpWholeType(m_pRecord);
    return true;
}

BOOL CIpOneGridPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    if (m_bHeaderRow) {
        SetupIpGrid(m_grid, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    } else {
        m_grid.SetListMode(TRUE);
        m_grid.SetColumnCount(2);
    }
    IpBytes body;
    WORD type = 0;
    // Where GetSource returns false the decoder is not run, and the grid keeps only what the
    // set-up above gave it.
    if (GetSource(body, type)) {
        IpItems items(IpOut::Grid);
        m_decode(body, type, items);
        FillIpGrid(&m_grid, items);
    }
    FinishIpGrid(m_grid, m_nColumn0Width, m_nColumn1Width);
    UpdateData(FALSE);
    return TRUE;
}
