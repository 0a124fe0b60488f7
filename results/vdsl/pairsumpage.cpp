/*
 * Shows the three blocks of the pair summary, one grid to a block, and exports the same record as
 * CSV. OnInitDialog sets the headings, then a single loop asks PairSumRows for a block's rows and
 * writes them below the heading.
 */
#include "pairsumpage.h"

#include "../ethernet/ethpage.h"
#include "pairsum_data.h"
#include "vdslresource.h"

CVdslEx2PairSum::CVdslEx2PairSum(CWnd* pParent) : CMDlgView(IDD_VDSL_PAIR_SUM, pParent) {}

void CVdslEx2PairSum::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_LINE_GRID, m_gridLine);
    DDX_Control(pDX, IDC_VDSL_ERROR_GRID, m_gridErrors);
    DDX_Control(pDX, IDC_VDSL_SUM_VOLTAGE, m_gridVoltage);
}

BOOL CVdslEx2PairSum::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridLine, {u"Parameter", u"Down", u"Up"});
    SetUpEthGrid(m_gridErrors, {u"Parameter", u"Near", u"Far"});
    SetUpEthGrid(m_gridVoltage, {u"", u"Line Pair1", u"Line Pair2"});
    // Without a container the reader gets a null record and the default version 6, so the code
    // below needs no branch of its own.
    const CMpRecordReader record(m_pContainer ? reinterpret_cast<const BYTE*>(m_pRecord) : nullptr,
                                 m_pContainer ? m_pContainer->GetVersion() : 6);
    // Indexed by PairSumBlock, so the order must follow that enum.
    CSpreadSheet* grids[PAIR_SUM_BLOCKS] = {&m_gridLine, &m_gridErrors, &m_gridVoltage};
    for (int block = 0; block < PAIR_SUM_BLOCKS; ++block) {
        CSpreadSheet& grid = *grids[block];
        const std::vector<PairSumRow> rows = PairSumRows(record, PairSumBlock(block));
        // One row more than the data, for the heading in row 0; an empty block leaves just the
        // heading.
        grid.SetRowCount(int(rows.size()) + 1);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int row = int(i) + 1;
            grid.SetItemText(row, 0, rows[i].label);
            grid.SetItemText(row, 1, rows[i].grid[0]);
            grid.SetItemText(row, 2, rows[i].grid[1]);
        }
        grid.SetRowHeights(18);
        grid.SetColWidth(0, 210);
        grid.SetColWidth(1, 168);
        grid.SetColWidth(2, 168);
    }
    return TRUE;
}

BOOL CVdslEx2PairSum::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WritePairSumCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_PAGE_CLASS(CVdslEx2PairSum, MpCreatePage<CVdslEx2PairSum>, MpPlainFilter, CVdslEx2PairSum::ExportCsv);
