/*
 * Shows an Ethernet link record in a configuration, a result and a wire-pair grid, and exports it
 * as CSV. OnInitDialog decodes the record once, fills the first two grids from the row lists, then
 * appends what the decoder returned separately: MAC address rows, pair cells and end cause. Each
 * append starts at the grid's current row count, so it has to follow the fill of that grid.
 */
#include "ethlinkpage.h"

#include "iptestresource.h"

#include <cstring>

CEthernetPL::CEthernetPL(CWnd* pParent) : CMDlgView(IDD_IP_ETHERNET_LINK, pParent) {}

void CEthernetPL::AddMacAddressRows(CGridCtrl* grid, const tagMacAddressBlock* block, int* row) {
    // A null argument makes the call do nothing, and *row then stays unchanged.
    if (!grid || !block || !row) return;
    grid->SetRowCount(grid->GetRowCount() + 2);
    grid->SetItemText(*row, 0, CString(u"MAC address type:"));
    grid->SetItemText(*row, 1, MacAddressTypeText(block->type));
    grid->SetItemText(*row + 1, 0, CString(u"MAC address:"));
    grid->SetItemText(*row + 1, 1, MacAddressText(block->address));
    *row += 2;
}

void CEthernetPL::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ETHLINK_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_ETHLINK_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_ETHLINK_PAIR_GRID, m_gridPairs);
}

BOOL CEthernetPL::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const std::vector<CString> headings{IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)};
    SetupIpGrid(m_gridConfig, headings);
    SetupIpGrid(m_gridResult, headings);
    SetupIpGrid(m_gridPairs, {CString(u"Pair of wires"), CString(u"Opposite side"), CString(u"Polarity"),
                              CString(u"Skew")});
    // Hidden first and shown again only when the decoder reports pairs, so a record without them,
    // or a page without a container, leaves no empty grid.
    m_gridPairs.ShowWindow(SW_HIDE);
    if (m_pContainer) {
        IpItems config(IpOut::Grid), result(IpOut::Grid);
        const EthernetLink link = DecodeEthernetLink(IpRecordBody(m_pRecord, m_pContainer->GetVersion()),
                                                     IpWholeType(m_pRecord), IpOut::Grid, config, result);
        FillIpGrid(&m_gridConfig, config);
        if (link.mac.data) {
            tagMacAddressBlock mac;
            // Copies exactly the 7 bytes the decoder has checked; the struct has no padding, so
            // type and address fall into place.
            std::memcpy(&mac, link.mac.data, sizeof mac);
            int row = m_gridConfig.GetRowCount();
            AddMacAddressRows(&m_gridConfig, &mac, &row);
        }
        FillIpGrid(&m_gridResult, result);
        if (link.pairsShown) {
            // One heading row and four pairs, which is why the cells go to r + 1.
            m_gridPairs.SetRowCount(5);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    m_gridPairs.SetItemText(r + 1, c, link.pairs.cell[r][c]);
            m_gridPairs.ShowWindow(SW_SHOW);
        }
        // Set only for an end cause of 2, whose rows then go below the result rows.
        if (link.endCause.data) {
            int row = m_gridResult.GetRowCount();
            FillGridEndCause(link.endCause.data, &m_gridResult, &row);
        }
    }
    FinishIpGrid(m_gridConfig, 210, 342);
    FinishIpGrid(m_gridResult, 210, 342);
    m_gridPairs.SetRowHeights(18);
    // Column widths follow the cell texts, so this comes after the cells are filled.
    m_gridPairs.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CEthernetPL::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteEthernetLinkCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CEthernetPL, MpCreatePage<CEthernetPL>, MpPlainFilter, CEthernetPL::ExportCsv);
