/*
 * Fills three grids from one decoded pair record and hands the same record to the CSV writer. When
 * the dialog opens, the grids get their headings, DecodePairResult turns the record into row
 * lists, and AddRows appends those lists grid by grid before the columns are sized. Without a
 * container or a record the grids stay without result rows.
 */
#include "pairresultpage.h"

#include "../ethernet/ethpage.h"
#include "pairresult_data.h"
#include "vdslresource.h"

namespace {

void SizeGrid(CSpreadSheet& grid, std::initializer_list<int> widths) {
    grid.SetRowHeights(18);
    int column = 0;
    for (int width : widths)
        grid.SetColWidth(column++, width);
}

} // namespace

CVdslEx2PairResult::CVdslEx2PairResult(CWnd* pParent) : CMDlgView(IDD_VDSL_PAIR_RESULT, pParent) {}

void CVdslEx2PairResult::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_LINE_GRID, m_gridLine);
    DDX_Control(pDX, IDC_VDSL_ERROR_GRID, m_gridErrors);
    DDX_Control(pDX, IDC_VDSL_RESULT_GENERAL, m_gridGeneral);
}

// Needs *row to equal the grid's row count on entry, since the grid grows by one and the text then
// goes to *row. Successive calls continue one another: 3 head rows move the index from 0 to 3,
// where resync starts. columns includes the label, so it may be at most 3.
void CVdslEx2PairResult::AddRows(CSpreadSheet& grid, const std::vector<PairRow>& rows, int columns,
                                 int* row) {
    for (const PairRow& r : rows) {
        grid.SetRowCount(grid.GetRowCount() + 1);
        grid.SetItemText(*row, 0, r.label);
        for (int c = 1; c < columns; ++c)
            grid.SetItemText(*row, c, r.grid[c - 1]);
        if (r.heading) {
            // SetCellBkColor takes just the colour, so its target is set through these members
            // first.
            grid.m_nRow = *row;
            grid.m_nCol = -1;
            grid.SetCellBkColor(kXdslHeadingShade);
        }
        ++*row;
    }
}

BOOL CVdslEx2PairResult::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridLine, {u"Parameter", u"Down", u"Up"});
    SetUpEthGrid(m_gridErrors, {u"Parameter", u"Near", u"Far"});
    m_gridGeneral.SetListMode(TRUE);
    m_gridGeneral.SetColumnCount(2);
    if (m_pContainer && m_pRecord) {
        const PairResult result = DecodePairResult(
            CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion()));
        // The general grid starts at row 0; the other two keep row 0 for their column headings.
        int general = 0, line = 1, errors = 1;
        AddRows(m_gridGeneral, result.head, 2, &general);
        AddRows(m_gridGeneral, result.resync, 2, &general);
        AddRows(m_gridGeneral, result.vectoring, 2, &general);
        AddRows(m_gridLine, result.lineValues, 3, &line);
        AddRows(m_gridLine, result.dslam, 3, &line);
        AddRows(m_gridErrors, result.errors, 3, &errors);
    }
    SizeGrid(m_gridLine, {200, 173, 173});
    SizeGrid(m_gridErrors, {200, 173, 173});
    SizeGrid(m_gridGeneral, {200, 347});
    return TRUE;
}

BOOL CVdslEx2PairResult::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                   int* toneCount) {
    return WritePairResultCsv(target.file, record, container ? container->GetVersion() : 6, toneCount);
}

MP_NAMED_CREATOR("CVdslEx2PairResult", MpCreatePage<CVdslEx2PairResult>);
MP_NAMED_CSV("CVdslEx2PairResult", CVdslEx2PairResult::ExportCsv);
