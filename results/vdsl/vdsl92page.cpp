/*
 * Shows the type 92 line result in three grids. On initialisation the dialog sets the headings,
 * decodes the record once and copies the three row lists into the grids, then sets row heights and
 * column widths whether or not there was a record.
 */
#include "vdsl92page.h"

#include "../ethernet/ethpage.h"
#include "vdsl92_data.h"
#include "vdslresource.h"

namespace {

// Row 0 holds the headings, so item i goes to row i + 1 and an empty list leaves a single row. The
// column count includes the label and may not exceed 3, since a row has two values.
void FillVdsl92Grid(CSpreadSheet& grid, const std::vector<Vdsl92Row>& rows, int columns) {
    grid.SetRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        grid.SetItemText(int(i) + 1, 0, rows[i].label);
        for (int c = 1; c < columns; ++c)
            grid.SetItemText(int(i) + 1, c, rows[i].values[c - 1]);
    }
}

// Widths apply from column 0 on, one for each column.
void SizeVdsl92Grid(CSpreadSheet& grid, std::initializer_list<int> widths) {
    grid.SetRowHeights(18);
    int column = 0;
    for (int width : widths)
        grid.SetColWidth(column++, width);
}

} // namespace

CVdsl::CVdsl(CWnd* pParent) : CMDlgView(IDD_VDSL_SINGLE, pParent) {}

void CVdsl::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_SINGLE_STATE, m_gridState);
    DDX_Control(pDX, IDC_VDSL_LINE_GRID, m_gridDirections);
    DDX_Control(pDX, IDC_VDSL_ERROR_GRID, m_gridCounters);
}

BOOL CVdsl::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridState, {u"Parameter", u"Value"});
    SetUpEthGrid(m_gridDirections, {u"Parameter", u"Down", u"Up"});
    // Far stands before near, matching the value order DecodeVdsl92 produces; swapping the
    // headings alone would mislabel the counters.
    SetUpEthGrid(m_gridCounters, {u"Parameter", u"Far", u"Near"});
    if (m_pContainer && m_pRecord) {
        // No type check is needed here, as the decoder returns empty lists for other record types.
        const Vdsl92 page = DecodeVdsl92(
            CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion()));
        FillVdsl92Grid(m_gridState, page.state, 2);
        FillVdsl92Grid(m_gridDirections, page.directions, 3);
        FillVdsl92Grid(m_gridCounters, page.counters, 3);
    }
    SizeVdsl92Grid(m_gridState, {150, 397});
    SizeVdsl92Grid(m_gridDirections, {150, 198, 198});
    SizeVdsl92Grid(m_gridCounters, {150, 198, 198});
    return TRUE;
}

MP_PAGE_CLASS(CVdsl, MpCreatePage<CVdsl>, MpPlainFilter, nullptr);
