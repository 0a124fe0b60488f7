/*
 * Gives the copper pages their record reader, grid sizes and control area, and repaints a page's
 * drawing right after the page itself.
 */
#include "copperpage.h"

#include "hmp5.h"
#include "spreadsheet.h"

CMpRecordReader CopperPageRecord(const CMDlgView& page) {
    // A null record makes an empty reader, so callers need no null check of their own.
    if (!page.m_pContainer || !page.m_pRecord) return CMpRecordReader(nullptr, 5);
    return CMpRecordReader(reinterpret_cast<const BYTE*>(page.m_pRecord), page.m_pContainer->GetVersion());
}

void SizeLabelValueGrid(CSpreadSheet& grid, int valueWidth) {
    grid.SetRowHeights(18);
    grid.SetColWidth(0, 150);
    grid.SetColWidth(1, valueWidth);
}

RECT CopperControlArea(CWnd& control) {
    CRect rect;
    control.GetWindowRect(&rect);
    control.ScreenToClient(&rect);
    return rect;
}

IMPLEMENT_DYNAMIC(CMDlgGraphView, CMDlgView)

BEGIN_MESSAGE_MAP(CMDlgGraphView, CMDlgView)
ON_MESSAGE_VOID(WM_PAINT, OnPaintRedrawGraph)
END_MESSAGE_MAP()

BOOL CMDlgGraphView::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIgnoreEnter(wParam, lParam);
}

// The short-lived CPaintDC validates the page's update region; without it Windows would keep
// sending WM_PAINT.
void CMDlgGraphView::OnPaintRedrawGraph() {
    { CPaintDC dc(this); }
    CWnd& graph = Graph();
    if (graph.GetSafeHwnd()) graph.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
