/*
 * Shows one auto-test record as grids stacked on a tall page that scrolls itself. OnInitDialog
 * runs the steps in a fixed order: Fill decodes the record and loads the grids, Stack places them
 * by their row counts and resizes the page, and SetUpScrolling derives bar and scale from the
 * height that results. Wheel and scroll bar messages enter at WindowProc and end in ScrollTo,
 * which keeps offset, bar position and window contents in step.
 */
#include "kelautotest2page.h"

#include "../isdn/isdnpage.h"
#include "copperpage.h"
#include "copperresource.h"
#include "kelautotest2_data.h"
#include "kelresults_data.h"
#include "kelsteps_data.h"
#include "kelsymmetry_data.h"
#include "measprotview.h"
#include "mptypes.h"
#include "resultblocks.h"

#include <algorithm>

namespace {

constexpr int kRowHeight = 18;

// The heights of a grid of rows: the rows and the border.
int GridHeight(CSpreadSheet& grid) {
    // Holds only for rows of kRowHeight, which Fill sets on the grids; three rows give 3 * 18 + 4
    // = 58 pixels.
    return kRowHeight * grid.GetRowCount() + 4;
}

// A control's rectangle in the page's client coordinates.
CRect InPage(CWnd& page, CWnd& control) {
    CRect rect;
    control.GetWindowRect(&rect);
    page.ScreenToClient(&rect);
    return rect;
}

// Changes only the vertical extent; the left edge and the width are read back and kept.
void Place(CWnd& page, CWnd& control, int top, int bottom) {
    const CRect area = InPage(page, control);
    control.MoveWindow(area.left, top, area.Width(), bottom - top);
}

// With fixedRows 1 the grid gets one blank heading row, with 0 no row at all. Stack relies on
// this: it hides a symmetry grid of fewer than two rows and a cable grid without rows.
IsdnGrid EmptyGrid(int fixedRows) {
    IsdnGrid grid;
    grid.fixedRows = fixedRows;
    grid.columns = 2;
    if (fixedRows) grid.AddRow();
    return grid;
}

} // namespace

CKelAutoTest2::CKelAutoTest2(CWnd* pParent) : CMDlgView(IDD_KEL_AUTOTEST2, pParent), m_pView(pParent) {}

CKelAutoTest2::~CKelAutoTest2() = default;

void CKelAutoTest2::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEL2_STEPS_GRID, m_gridSteps);
    DDX_Control(pDX, IDC_KEL2_CABLE_GRID, m_gridCable);
    DDX_Control(pDX, IDC_KEL2_RESULTS_GRID, m_gridResults);
    DDX_Control(pDX, IDC_KEL2_SYMMETRY_GRID, m_gridSymmetry);
    DDX_Control(pDX, IDC_KEL2_CONFIGURATION, m_stcConfiguration);
}

BOOL CKelAutoTest2::OnInitDialog() {
    CMDlgView::OnInitDialog();
    Fill();
    Stack();
    SetUpScrolling();
    UpdateData(FALSE);
    return TRUE;
}

void CKelAutoTest2::Fill() {
    const CMpRecordReader record = CopperPageRecord(*this);
    const KelAutoTest2Record rec = ReadKelAutoTest2(record);
    const bool shown = rec.layout && rec.ran;
    // A parent of another class gives null here, and the rating then stays off.
    const auto* view = dynamic_cast<const CMeasProtView*>(m_pView);
    const bool showRating = view && view->m_bShowKelRSymRating;

    FillIsdnGrid(m_gridResults, shown ? KelResultsGrid(rec) : EmptyGrid(1));
    // The type is known but the test did not run: the error goes in from row 1, below the blank
    // heading row loaded just before.
    if (rec.layout && !rec.ran) {
        int row = 1;
        FillGridTestError(record, 0, &m_gridResults, &row, 0);
    }
    FillIsdnGrid(m_gridSymmetry, shown ? KelSymmetryGrid(rec, showRating) : EmptyGrid(1));
    IsdnGrid cable = EmptyGrid(0);
    if (shown)
        for (const KelCableRow& row : KelCableRows(record, *rec.layout)) {
            auto& cells = cable.AddRow();
            cells[0].text = row.label;
            cells[1].text = row.value;
        }
    FillIsdnGrid(m_gridCable, cable);
    FillIsdnGrid(m_gridSteps, shown ? KelStepsGrid(rec) : EmptyGrid(1));

    for (CSpreadSheet* grid : {&m_gridSteps, &m_gridCable, &m_gridResults, &m_gridSymmetry})
        grid->SetRowHeights(kRowHeight);
    m_gridResults.SetColWidth(0, 80);
    m_gridSteps.SetColWidth(0, 80);
    m_gridCable.SetColWidth(0, 140);
    m_gridCable.SetColWidth(1, 407);
    // With wiring the step columns add up to 80 + 120 + 347 = 547 pixels, the same total as the
    // cable grid's 140 + 407.
    if (shown && rec.layout->wiringAt) {
        m_gridSteps.SetColWidth(1, 120);
        m_gridSteps.SetColWidth(2, 347);
    } else {
        for (int c = 1; c < m_gridSteps.GetColumnCount(); ++c)
            m_gridSteps.SetColWidth(c, 80);
    }
    if (m_gridSymmetry.GetColumnCount() > 0) m_gridSymmetry.AutoSizeColumns(TRUE);
    m_gridResults.AutoSizeColumns(TRUE);
}

void CKelAutoTest2::Stack() {
    // The results grid keeps its top edge, and what follows is placed from the running bottom, so
    // a hidden grid leaves no gap.
    const int resultsTop = InPage(*this, m_gridResults).top;
    int bottom = resultsTop + GridHeight(m_gridResults);
    // Room for the horizontal scroll bar when the columns do not fit.
    CRect client;
    m_gridResults.GetClientRect(&client);
    if (m_gridResults.GetVirtualWidth() > client.Width()) bottom += 17;
    Place(*this, m_gridResults, resultsTop, bottom);
    if (m_gridSymmetry.GetRowCount() >= 2) {
        const int top = bottom + 10;
        bottom = top + GridHeight(m_gridSymmetry);
        Place(*this, m_gridSymmetry, top, bottom);
        m_gridSymmetry.ShowWindow(SW_SHOW);
    } else {
        m_gridSymmetry.ShowWindow(SW_HIDE);
    }
    Place(*this, m_stcConfiguration, bottom + 15, bottom + 30);
    bottom += 30;
    if (m_gridCable.GetRowCount() > 0) {
        const int top = bottom + 1;
        bottom = top + GridHeight(m_gridCable);
        Place(*this, m_gridCable, top, bottom);
        m_gridCable.ShowWindow(SW_SHOW);
    } else {
        m_gridCable.ShowWindow(SW_HIDE);
    }
    const int top = bottom + 10;
    bottom = top + GridHeight(m_gridSteps);
    Place(*this, m_gridSteps, top, bottom);
    // The page itself ends 10 pixels below the steps grid.
    CRect page;
    // MoveWindow takes a child's position in the parent's client coordinates, so the screen
    // rectangle is converted first.
    GetWindowRect(&page);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&page);
    MoveWindow(page.left, page.top, page.Width(), bottom + 10);
}

// Pixels that do not fit the visible height, zero or negative when the page fits. Before
// SetUpScrolling both values are zero, so ScrollTo returns at once.
int CKelAutoTest2::Range() const {
    return (m_rcClient.bottom - m_rcClient.top) - m_nVisibleHeight;
}

void CKelAutoTest2::SetUpScrolling() {
    GetClientRect(&m_rcClient);
    m_nVisibleHeight = kVisibleHeight;
    m_nScrollOffset = 0;
    const int range = Range();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(range, 0);
    // Windows stops the thumb about one page before nMax, so bar units must be stretched to reach
    // the end. A page 955 pixels high has the range 955 - 455 = 500, nPage 100 and the scale 500 /
    // 400 = 1.25: bar position 400 then means offset 500.
    info.nPage = UINT(std::max(range / 5, 0));
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // Pixels per bar unit; without a range the bar is off and the scale 1.
    m_fScrollScale = range > 0 ? float(range) / float(range - range / 5) : 1.0f;
    if (range <= 0) EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
}

void CKelAutoTest2::ScrollTo(int offset) {
    const int range = Range();
    if (range <= 0) return;
    offset = std::clamp(offset, 0, range);
    // ScrollWindow shifts the child windows too, so the grids need no new placing. A larger offset
    // moves them up, hence the negative sign.
    const int step = offset - m_nScrollOffset;
    m_nScrollOffset = offset;
    SetScrollPos(SB_VERT, int(float(offset) / m_fScrollScale), TRUE);
    if (step) ScrollWindow(0, -step);
}

void CKelAutoTest2::OnWheelDelta(int delta) {
    // One wheel notch of 120 moves 15 pixels; turning forward is positive and goes towards the
    // top.
    ScrollTo(m_nScrollOffset - delta / 8);
}

void CKelAutoTest2::OnVScrollCode(int code, int thumbPosition) {
    // Line steps are a twentieth and page steps a fifth of the range, so 25 and 100 pixels for a
    // range of 500, cut short at either end.
    const int range = Range(), o = m_nScrollOffset;
    switch (code) {
    case SB_LINEUP:
        ScrollTo(o - std::min(range / 20, o));
        break;
    case SB_LINEDOWN:
        ScrollTo(o + std::min(range / 20, range - o));
        break;
    case SB_PAGEUP:
        ScrollTo(o - std::min(range / 5, o));
        break;
    case SB_PAGEDOWN:
        ScrollTo(o + std::min(range / 5, range - o));
        break;
    case SB_THUMBTRACK:
        ScrollTo(int(float(thumbPosition & 0xFFFF) * m_fScrollScale));
        break;
    default:
        break;
    }
}

LRESULT CKelAutoTest2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL) OnVScrollCode(int(LOWORD(wParam)), int(HIWORD(wParam)));
    // The SHORT cast keeps the sign: without it a downward notch of -120 would arrive as 65416.
    if (message == WM_MOUSEWHEEL) OnWheelDelta(int(SHORT(HIWORD(wParam))));
    return CMDlgView::WindowProc(message, wParam, lParam);
}

MP_PAGE_CLASS(CKelAutoTest2, MpCreatePage<CKelAutoTest2>, MpPlainFilter,
              IsdnCsvExport<ExportKelAutoTest2Csv>);
