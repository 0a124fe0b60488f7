/*
 * Turns the overview record into a block diagram and writes clicks back into the record.
 * BuildDiagram reads the grid, cells and connections through OverviewBody and fills m_wndDiagram.
 * OnLButtonUp flips a box there, copies its new state into the matching cells and then calls the
 * view's callback. Each read or write of a cell or connection is checked against the body length,
 * so a short record gives a smaller diagram.
 */
#include "mpdiagramdlg.h"

#include "hmp5.h"
#include "measprotview.h"
#include "mpoverviewnames.h"
#include "mppageresource.h"
#include "mptypes.h"

namespace {

constexpr size_t kOverviewBody = 6; // whatever the container's version
constexpr int kColumnsByte = 1, kRowsByte = 2, kCountByte = 4;
constexpr int kCellRows = 4, kCellColumns = 10;
constexpr int kFirstCell = 5, kRowBytes = 30, kCellBytes = 3;
constexpr int kFirstConnection = 125, kConnectionBytes = 4, kMaxConnections = 33;

// Puts the low byte first and reads bytes singly, so the odd offsets of the cells need no aligned
// access.
WORD WordAt(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}

// Row 2, column 3 lies at 5 + 60 + 9 = 74. The last cell, row 3, column 9, starts at 122 and ends
// right before the first connection at 125.
int CellAt(int row, int column) {
    return kFirstCell + row * kRowBytes + column * kCellBytes;
}

CString TableLabel(LPCWSTR name) {
    // An index beyond the table has no name.
    return name ? CString(name) : CString(u"?");
}

} // namespace

IMPLEMENT_DYNCREATE(CMPDiagramDlg, CMDlgView)

BEGIN_MESSAGE_MAP(CMPDiagramDlg, CMDlgView)
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMPDiagramDlg::CMPDiagramDlg(CWnd* pParent) : CMDlgView(IDD, pParent), m_pViewParent(pParent) {}

void CMPDiagramDlg::SetViewCallback(MpViewCallbackFn pfnCallback) {
    m_pfnViewCallback = pfnCallback;
}

void CMPDiagramDlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP_DIAGRAM, m_wndDiagram);
}

BYTE* CMPDiagramDlg::OverviewBody(int* length) const {
    *length = 0;
    if (!m_pContainer || !m_pRecord || m_pRecord->wType != MP_OVERVIEW_TYPE) return nullptr;
    if (m_pRecord->wLength <= kOverviewBody) return nullptr;
    *length = m_pRecord->wLength - int(kOverviewBody);
    // Points into the record itself, not into a copy, so a write through it changes the record.
    return reinterpret_cast<BYTE*>(m_pRecord) + kOverviewBody;
}

BOOL CMPDiagramDlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // AddElementAt measures the diagram window, so this runs only after the base class has set up
    // the dialog.
    BuildDiagram();
    UpdateData(FALSE);
    return TRUE;
}

CString CMPDiagramDlg::BoxLabel(WORD id) const {
    const int index = id & 0xFF;
    // The high byte chooses the table and the low byte the entry: 0x0203 is entry 3 of the virtual
    // lines. A test box hands its whole id to the view.
    switch (id >> 8) {
    case 1:
        return TableLabel(MpInterfaceName(index));
    case 2:
        return TableLabel(MpVirtualLineName(index));
    case 3:
        return TableLabel(MpServiceName(index));
    case 4:
        if (auto* view = dynamic_cast<CMeasProtView*>(m_pViewParent)) {
            CString title;
            view->GetLineTitle(title, id);
            return title;
        }
        return u"FAIL";
    default:
        return u"FAIL";
    }
}

void CMPDiagramDlg::BuildDiagram() {
    int length = 0;
    BYTE* body = OverviewBody(&length);
    if (!body) return;
    // A byte the record does not hold counts as 0, which SetGrid raises to 1.
    m_wndDiagram.SetGrid(length > kRowsByte ? body[kRowsByte] : 0,
                         length > kColumnsByte ? body[kColumnsByte] : 0);
    for (int r = 0; r < kCellRows; ++r)
        for (int c = 0; c < kCellColumns; ++c) {
            const int at = CellAt(r, c);
            if (at + kCellBytes > length) continue;
            const WORD id = WordAt(body + at);
            if (id == 0) continue;
            m_wndDiagram.AddElementAt(r, c, BoxLabel(id), id);
            // The state goes to the boxes by id, so boxes sharing an id end up with the state of
            // the last cell read.
            m_wndDiagram.SetElementState(id, body[at + 2]);
        }
    if (length <= kCountByte) return;
    // The limit is written into the record too, so its count byte never stays above 33 after the
    // page is built.
    if (body[kCountByte] > kMaxConnections) body[kCountByte] = kMaxConnections;
    for (int i = 0; i < body[kCountByte]; ++i) {
        const int at = kFirstConnection + i * kConnectionBytes;
        // Offsets only grow, so the first connection that does not fit ends the loop.
        if (at + kConnectionBytes > length) break;
        m_wndDiagram.ConnectElements(WordAt(body + at), WordAt(body + at + 2));
    }
}

CPoint CMPDiagramDlg::ToDiagram(CPoint point) const {
    if (!m_wndDiagram.GetSafeHwnd()) return point;
    CRect place;
    m_wndDiagram.GetWindowRect(&place);
    ScreenToClient(&place);
    return point - place.TopLeft();
}

void CMPDiagramDlg::OnLButtonUp(UINT nFlags, CPoint point) {
    const CPoint at = ToDiagram(point);
    // The box is flipped before its state is read back below; an id of 0 means that no box was
    // hit, and the click goes to the base class.
    const WORD id = m_wndDiagram.HitTestToggle(nFlags, at.x, at.y, TRUE);
    if (id == 0) {
        CMDlgView::OnLButtonUp(nFlags, point);
        return;
    }
    int length = 0;
    if (BYTE* body = OverviewBody(&length)) {
        const int state = m_wndDiagram.GetElementState(id);
        for (int r = 0; r < kCellRows; ++r)
            for (int c = 0; c < kCellColumns; ++c) {
                const int cell = CellAt(r, c);
                if (cell + kCellBytes > length || WordAt(body + cell) != id) continue;
                body[cell + 2] = BYTE(state);
                // Leaves only the column loop; the rows that follow are still searched for the id.
                break;
            }
    }
    // Comes last, so that the record already holds the new state when the view rebuilds its tabs.
    if (m_pfnViewCallback) m_pfnViewCallback(m_pViewParent);
}

void CMPDiagramDlg::OnMouseMove(UINT nFlags, CPoint point) {
    const CPoint at = ToDiagram(point);
    // With FALSE this is a pure lookup; moving the mouse changes no state.
    const bool overBox = m_wndDiagram.HitTestToggle(nFlags, at.x, at.y, FALSE) != 0;
    ::SetClassLongPtr(m_hWnd, GCLP_HCURSOR,
                      reinterpret_cast<LONG_PTR>(::LoadCursor(nullptr, overBox ? IDC_HAND : IDC_ARROW)));
    CMDlgView::OnMouseMove(nFlags, point);
}

INT_PTR CMPDiagramDlg::OnToolHitTest(CPoint point, TOOLINFO*) const {
    const CPoint at = ToDiagram(point);
    // HitTest's -1 is also the value by which OnToolHitTest reports that no tool was found.
    return m_wndDiagram.HitTest(at.x, at.y);
}

MP_PAGE_CLASS(CMPDiagramDlg, MpCreatePage<CMPDiagramDlg>, MpPlainFilter, nullptr);
