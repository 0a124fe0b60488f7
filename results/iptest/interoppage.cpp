/*
 * Fills one grid with the decoded interoperability switches, one row for each switch below a
 * heading row. Without a container the page shows the headings alone.
 */
#include "interoppage.h"

#include "interop_data.h"
#include "iptestresource.h"

CInteropConfig::CInteropConfig(CWnd* pParent) : CMDlgView(IDD_IP_INTEROP, pParent) {}

void CInteropConfig::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INTEROP_GRID, m_gridBits);
}

BOOL CInteropConfig::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridBits, {CString(u"Bit"), CString(u"Interop"), CString(u"Description")});
    if (m_pContainer) {
        const auto rows =
            DecodeInteropBits(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord));
        // One row more than the switches, as row 0 holds the headings; switch r therefore goes to
        // row r + 1.
        m_gridBits.SetRowCount(int(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c)
                m_gridBits.SetItemText(int(r) + 1, c, rows[r][size_t(c)]);
    }
    m_gridBits.SetColWidth(0, 45);
    m_gridBits.SetColWidth(1, 155);
    m_gridBits.SetColWidth(2, 355);
    m_gridBits.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

// The null last argument stands where other pages pass their CSV export.
MP_PAGE_CLASS(CInteropConfig, MpCreatePage<CInteropConfig>, MpPlainFilter, nullptr);
