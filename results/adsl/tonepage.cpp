/*
 * Keeps the grid, the tone and frequency readouts and the graph cursor of a per-tone page on the
 * same tone. Graph clicks and grid notifications are each turned into a tone number and passed to
 * ShowTone, which rejects numbers outside the page's range. ShowTone only sets the readout
 * strings, so the handlers call UpdateData(FALSE) after it succeeds. Derived pages supply the
 * graph through Graph() and set m_bTone512, on which the range and the cell mapping depend.
 */
#include "tonepage.h"

#include "adslgraphic.h"
#include "adslresource.h"
#include "bandgraph.h"
#include "tonegrid_data.h"
#include "mptonetable.h"
#include "pertone_data.h"
#include "../isdn/isdnpage.h"

BEGIN_MESSAGE_MAP(CAdslTonePage, CMDlgView)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

CAdslTonePage::CAdslTonePage(UINT templateId, int gridId, int graphId, int pairs, CWnd* pParent)
    : CMDlgView(templateId, pParent), m_nGridId(gridId), m_nGraphId(graphId), m_nPairs(pairs) {}

// Works in two modes. Without a tone table in the target it only reports how many lines this
// record needs, through toneCount; with one it appends the record's column. A missing container
// counts as version 5 when the body is located.
BOOL CAdslTonePage::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                              int* toneCount) {
    const IsdnBytes body = IsdnRecordBody(record, container ? container->GetVersion() : 5);
    if (!target.tones) {
        MpRaiseToneCount(target, toneCount, AdslToneColumnLines(body, IsdnWholeType(record)));
        return TRUE;
    }
    return AppendAdslToneColumn(*target.tones, body, IsdnWholeType(record));
}

void CAdslTonePage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, m_nGraphId, Graph());
    DDX_Control(pDX, m_nGridId, m_Grid);
    DDX_Text(pDX, IDC_ADSL_TONE_KHZ, m_strKHz);
    DDX_Text(pDX, IDC_ADSL_TONE, m_strTone);
}

void CAdslTonePage::LayOutGrid() {
    // The grid has no window until data exchange has bound it to its control.
    if (!m_Grid.GetSafeHwnd()) return;
    m_Grid.SetRowHeights(18);
    m_Grid.AutoSizeColumns(TRUE);
    m_Grid.ShowScrollBar(SB_VERT, TRUE);
    m_Grid.ShowScrollBar(SB_HORZ, FALSE);
}

void CAdslTonePage::TakeHitRect() {
    CADSLGraphic& graph = Graph();
    if (!graph.GetSafeHwnd()) return;
    graph.GetWindowRect(&m_rcHit);
    graph.ScreenToClient(&m_rcHit);
}

bool CAdslTonePage::ShowTone(int tone, bool focusCell) {
    const int tones = ToneCount();
    if (tone < 1 || tone > tones) return false;
    m_strTone.Format(u"%d", tone);
    // Tones are 4.3125 kHz apart, so tone 100 shows 431.2500.
    m_strKHz.Format(u"%.4f", tone * 4.3125);
    MoveGraphCursor(UINT(tone));
    // A graph click passes true to bring the cell into view; a grid notification passes false, as
    // it came from the grid itself.
    if (focusCell && m_Grid.GetSafeHwnd()) {
        const AdslToneCell cell = AdslToneValueCell(tone, tones, m_nPairs);
        m_Grid.SetFocusCell(cell.row, cell.column);
        m_Grid.EnsureVisible(cell.row, cell.column);
    }
    return true;
}

void CAdslTonePage::MoveGraphCursor(UINT tone) {
    Graph().SetCursorTone(tone);
}

void CAdslTonePage::OnLButtonDown(UINT nFlags, CPoint point) {
    if (point.x < m_rcHit.left || point.x > m_rcHit.right || point.y < m_rcHit.top ||
        point.y > m_rcHit.bottom)
        return;
    // A click that hits no tone gives 0, which ShowTone refuses, so the old readouts stay.
    if (!ShowTone(AdslToneUnderClick(*this, Graph(), point.x, ToneCount()), true)) return;
    UpdateData(FALSE);
    CMDlgView::OnLButtonDown(nFlags, point);
}

BOOL CAdslTonePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* notify = reinterpret_cast<NM_GRIDVIEW*>(lParam);
    // Only the header is read until the sender is known to be the grid; other controls send
    // different structures.
    if (notify && notify->hdr.hwndFrom == m_Grid.GetSafeHwnd()) {
        // The row is changed in the notification itself, so the base class also sees row 1 for a
        // heading click.
        if (notify->iRow == 0) notify->iRow = 1;
        if (ShowTone(AdslToneOfCell(notify->iRow, notify->iColumn, ToneCount(), m_nPairs), false))
            UpdateData(FALSE);
    }
    return CMDlgView::OnNotify(wParam, lParam, pResult);
}

void CAdslTonePage::OnPaint() {
    CMDlgView::OnPaint();
    CADSLGraphic& graph = Graph();
    {
        // The inner block releases the device context before the graph is redrawn.
        CClientDC dc(this);
        PaintAdslBandKeys(*this, dc, graph);
    }
    // RDW_UPDATENOW repaints the graph at once, after the page and its band keys.
    if (graph.GetSafeHwnd()) graph.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
