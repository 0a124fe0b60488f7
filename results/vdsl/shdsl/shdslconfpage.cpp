/*
 * Shows the decoded SHDSL configuration in a two-column grid and offers the same record as a CSV
 * export. The dialog asks DecodeShdslConf for the page form of the rows, which carries units
 * inside the value text, so the unit field of a row is not read here.
 */
#include "shdslconfpage.h"

#include "../../iptest/ethlinkpage.h"
#include "hmp5.h"
#include "shdslconf_data.h"
#include "shdslgrid.h"
#include "shdslresource.h"

CShdslExConf::CShdslExConf(CWnd* pParent) : CMDlgView(IDD_SHDSL_CONF, pParent) {}

void CShdslExConf::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHDSL_CONF_GRID, m_grid);
}

BOOL CShdslExConf::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpShdslParamGrid(m_grid, 180, 363);
    m_grid.SetAlignment(2);
    std::vector<ShdslConfItem> items;
    if (m_pContainer && DecodeShdslConf(m_pRecord, m_pContainer->GetVersion(), ShdslOutput::Page, &items)) {
        int row = m_grid.GetRowCount();
        for (const ShdslConfItem& item : items) {
            if (item.mac) {
                // The helper appends its rows at row and has to advance it through the pointer,
                // because this branch skips the ++row below. If row fell behind, the next
                // parameter would overwrite the MAC rows.
                CEthernetPL::AddMacAddressRows(&m_grid, reinterpret_cast<const tagMacAddressBlock*>(item.mac),
                                               &row);
                continue;
            }
            m_grid.SetRowCount(row + 1);
            m_grid.SetItemText(row, 0, item.row.label);
            m_grid.SetItemText(row, 1, item.row.value);
            ++row;
        }
    }
    m_grid.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CShdslExConf::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteShdslConfCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CShdslExConf, MpCreatePage<CShdslExConf>, MpPlainFilter, CShdslExConf::ExportCsv);
// Every type-86 field is a single byte: a flagged record only loses its flag.
// The later versions stay as stored.
MP_BYTE_ORDER(86, nullptr);
