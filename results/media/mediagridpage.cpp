/*
 * Builds a page from its decoder's output when the dialog initialises. DoDataExchange binds the
 * controls; OnInitDialog then fills them, appends the test error and end-cause rows and sizes the
 * grids last. Grid specs and decoded grids are matched by index, so both must keep the same order.
 */
#include "mediagridpage.h"

#include "../copper/copperpage.h"
#include "mediapage.h"
#include "resultblocks.h"

CMediaGridPage::CMediaGridPage(UINT templateId, CWnd* pParent, Decoder decode, std::vector<GridSpec> grids)
    : CMDlgView(templateId, pParent), m_decode(decode), m_specs(std::move(grids)) {
    // The specs index the fixed array m_wndGrids, so more than four would run past its end.
    if (m_specs.size() > kMediaMaxGrids) m_specs.resize(kMediaMaxGrids);
}

CMediaGridPage::~CMediaGridPage() = default;

void CMediaGridPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    for (size_t i = 0; i < m_specs.size(); ++i)
        DDX_Control(pDX, m_specs[i].id, m_wndGrids[i]);
}

BOOL CMediaGridPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CMpRecordReader record = CopperPageRecord(*this);
    const MediaGrids contents = m_decode(record);
    // Stops at the shorter list: a control without a decoded grid stays unfilled, and a grid
    // without a control is not shown.
    for (size_t i = 0; i < m_specs.size() && i < contents.grids.size(); ++i)
        FillIsdnGrid(m_wndGrids[i], contents.grids[i]);
    if (contents.testErrorGrid >= 0 && size_t(contents.testErrorGrid) < m_specs.size()) {
        CSpreadSheet& grid = m_wndGrids[contents.testErrorGrid];
        // Starting at the current row count puts the rows after the decoded ones.
        int row = grid.GetRowCount();
        FillGridTestError(record, 0, &grid, &row, 0);
    }
    // The offset comes from the decoder, so it is checked against the body before the byte is
    // read; only the value 2 brings the end-cause rows.
    if (contents.endCauseGrid >= 0 && size_t(contents.endCauseGrid) < m_specs.size() &&
        record.Has(contents.endCauseOffset, 2) && record.GetByte(contents.endCauseOffset) == 2) {
        CSpreadSheet& grid = m_wndGrids[contents.endCauseGrid];
        int row = grid.GetRowCount();
        ::FillGridEndCause(record, contents.endCauseOffset, &grid, &row);
    }
    // Sizing waits until the extra rows are in, because the fitting of columns depends on the
    // texts.
    for (size_t i = 0; i < m_specs.size(); ++i) {
        if (m_specs[i].autoSize) m_wndGrids[i].AutoSizeColumns(FALSE);
        SizeMediaGrid(m_wndGrids[i], m_specs[i].widths);
    }
    UpdateData(FALSE);
    return TRUE;
}
