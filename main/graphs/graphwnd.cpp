// The graph window: family slots, kinds, paint, band, mouse, printing.
#include "graphwnd.h"

#include "graphstrings.h"

#include <afxext.h>

// The window stands between the tool bar's commands, the trace records and the mouse on one side
// and the family views on the other. StartGraph reads a record, picks the family from its type and
// makes that family's control the one to paint and print. From then on m_nKind decides through
// Current() which view gets each command, while m_pCurCtrl and m_bShown decide what OnPaint and
// the printing use. A view must be installed with SetFamily before its records can start a graph.
// Without a current view the commands change no graph and mostly just repaint.
BEGIN_MESSAGE_MAP(CGraphWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

using Family = CGraphWnd::Family;

// The record types that start a graph: the family that shows them and the
// kind the family starts in.
struct RecordKind {
    BYTE type;
    Family family;
    int kind;
};
// The xDSL family starts as ADSL. Its view gets the address of m_nKind from StartGraph, and
// FamilyOfKind maps all three xDSL kinds back to the same slot.
constexpr RecordKind kRecordKinds[] = {{0xCC, CGraphWnd::kSarnic, kGraphSarnic},
                                       {0xF1, CGraphWnd::kL1, kGraphL1},
                                       {0xE5, CGraphWnd::kIpTv, kGraphIpTv},
                                       {0xE7, CGraphWnd::kXdsl, kGraphAdsl}};

const RecordKind* KindOfRecord(BYTE type) {
    for (const RecordKind& k : kRecordKinds)
        if (k.type == type) return &k;
    // Null tells StartGraph and AddTraceRecord that the record belongs to no graph.
    return nullptr;
}

// The family that shows a graph kind; kFamilyCount for none.
Family FamilyOfKind(int kind) {
    switch (kind) {
    case kGraphSarnic:
        return CGraphWnd::kSarnic;
    case kGraphAdsl:
    case kGraphVdsl:
    case kGraphShdsl:
        return CGraphWnd::kXdsl;
    case kGraphL1:
        return CGraphWnd::kL1;
    case kGraphIpTv:
        return CGraphWnd::kIpTv;
    default:
        return CGraphWnd::kFamilyCount;
    }
}

} // namespace

CGraphWnd::CGraphWnd() = default;

CGraphWnd::~CGraphWnd() = default;

void CGraphWnd::SetFamily(Family family, std::unique_ptr<CGraphFamilyView> view) {
    if (family < 0 || family >= kFamilyCount) return;
    // The old view may hold the current control as its own member, so the pointer is dropped
    // before the move below destroys that view. Otherwise OnPaint would draw through a dangling
    // pointer.
    if (m_families[family] && m_pCurCtrl == m_families[family]->Ctrl()) {
        m_pCurCtrl = nullptr;
        m_bShown = FALSE;
    }
    m_families[family] = std::move(view);
    // A null view is accepted and empties the slot; Current() then returns null for its kinds.
    if (CGraphCtrl* ctrl = m_families[family] ? m_families[family]->Ctrl() : nullptr) {
        ctrl->SetTickLabelAngle(0);
        ctrl->SetXAxisTitle(u"Time");
        ctrl->SetYAxisTitle(u"Errors");
        ctrl->SetGridLines(TRUE);
    }
}

CGraphFamilyView* CGraphWnd::Current() const {
    const Family family = FamilyOfKind(m_nKind);
    // kFamilyCount, the answer for a kind without a family, is one past the last slot and must not
    // be used as an index.
    return family < kFamilyCount ? m_families[family].get() : nullptr;
}

void CGraphWnd::Repaint() {
    // InvalidateRect with a null handle would invalidate every window on the desktop.
    if (!m_hWnd) return;
    Invalidate(TRUE);
    UpdateWindow();
}

// Every test that returns 0 comes before the first change of a member, so a refused record leaves
// the current graph as it was. Otherwise the result is that of the view's Init. A 0xE7 record
// arriving while m_nKind is kGraphVdsl finds its family already current: the kind stays VDSL, and
// bNewKind is false.
int CGraphWnd::StartGraph(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar, CGraphTableTarget* pTable,
                          CGraphDecodeTarget* pDecode) {
    if (nRecord < 1 || !pDoc) return 0;
    _STRACE record{};
    if (!pDoc->ReadRecord((UINT)nRecord, &record, STRACE_BUFFER_SIZE)) return 0;
    const RecordKind* started = KindOfRecord(record.bType);
    if (!started) return 0;
    const Family family = started->family;
    const int kind = started->kind;
    CGraphFamilyView* view = m_families[family].get();
    if (!view) return 0;
    const bool wasKind = FamilyOfKind(m_nKind) == family;
    if (m_pCurCtrl != view->Ctrl()) m_pCurCtrl = view->Ctrl();
    if (!wasKind) {
        m_nKind = kind;
        // Every family, the xDSL one too, starts in the window's zoom mode,
        // so that button, cursor and mouse agree.
        view->SetZoomMode(m_bZoomMode);
    }
    m_bShown = TRUE;
    CGraphStart start;
    start.pFrame = GetParentFrame();
    // This points to the local record above, so it is valid only until this call returns.
    start.pRecord = &record;
    start.nRecord = nRecord;
    start.pDoc = pDoc;
    start.pBar = pBar;
    start.pTable = pTable;
    start.pDecode = pDecode;
    start.pWnd = this;
    start.pKind = &m_nKind;
    start.bNewKind = !wasKind;
    return view->Init(start);
}

int CGraphWnd::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar, BYTE bType) {
    const RecordKind* added = KindOfRecord(bType);
    // The type is compared by family, not by kind, so a 0xE7 record also reaches the view while
    // VDSL or SHDSL is shown.
    const bool fits = added && added->family == FamilyOfKind(m_nKind);
    CGraphFamilyView* view = fits ? Current() : nullptr;
    return view ? view->AddTraceRecord(nRecord, pDoc, pBar) : 0;
}

BOOL CGraphWnd::Clear() {
    if (CGraphFamilyView* view = Current()) view->Clear();
    Repaint();
    return TRUE;
}

BOOL CGraphWnd::SetCursor(int nRecord, const CTime* pTime) {
    BOOL result = FALSE;
    if (CGraphFamilyView* view = Current()) result = view->SetCursor(nRecord, pTime);
    Repaint();
    return result;
}

BOOL CGraphWnd::ToggleZoomMode() {
    CGraphFamilyView* view = Current();
    if (!view) return m_bZoomMode;
    // The view's answer is stored, not a flip of our own flag, so the two cannot drift apart.
    // StartGraph hands the mode on to the next family.
    m_bZoomMode = view->ToggleZoomMode();
    // The cursor follows on the next WM_SETCURSOR (OnSetCursor).
    if (m_hWnd) {
        // Windows sends this message by itself when the mouse moves; without it a resting pointer
        // would keep the old cursor.
        SendMessage(WM_SETCURSOR, (WPARAM)m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    return m_bZoomMode;
}

BOOL CGraphWnd::ToggleAutoShift() {
    // For other kinds the view is not asked and the flag stays as it is.
    if (m_nKind != kGraphAdsl && m_nKind != kGraphVdsl && m_nKind != kGraphShdsl && m_nKind != kGraphIpTv)
        return m_bAutoShift;
    if (CGraphFamilyView* view = Current()) m_bAutoShift = view->ToggleAutoShift();
    return m_bAutoShift;
}

void CGraphWnd::ShiftLeft() {
    if (CGraphFamilyView* view = Current()) view->ShiftLeft();
    Repaint();
}

void CGraphWnd::ZoomReset() {
    if (CGraphFamilyView* view = Current()) view->ZoomReset();
    Repaint();
}

void CGraphWnd::ShiftRight() {
    if (CGraphFamilyView* view = Current()) view->ShiftRight();
    Repaint();
}

namespace {

// ExportSamples and HasSamplesToExport share this test, so what is offered and what is exported
// agree. A new exporting kind is added here.
bool ExportsSamples(int kind) {
    return kind == kGraphSarnic || kind == kGraphAdsl || kind == kGraphVdsl || kind == kGraphShdsl;
}

} // namespace

int CGraphWnd::ExportSamples() {
    if (!ExportsSamples(m_nKind)) return 0;
    CGraphFamilyView* view = Current();
    return view ? view->ExportSamples() : 0;
}

bool CGraphWnd::HasSamplesToExport() const {
    if (!ExportsSamples(m_nKind)) return false;
    const CGraphFamilyView* view = Current();
    return view && view->HasSamples();
}

void CGraphWnd::ReplaceTargets(CGraphTableTarget* pOldTable, CGraphTableTarget* pNewTable,
                               CGraphDecodeTarget* pOldDecode, CGraphDecodeTarget* pNewDecode) {
    // Not only the current family: another keeps what its last start gave it.
    for (auto& family : m_families)
        if (family) family->ReplaceTargets(pOldTable, pNewTable, pOldDecode, pNewDecode);
}

BOOL CGraphWnd::Print(CGraphTraceSource* pDoc, CPrintInfo* pInfo) {
    HDC hdc = pInfo && pInfo->m_pPD ? pInfo->m_pPD->GetPrinterDC() : nullptr;
    CDC dc;
    // Attach comes last, so an early return leaves no handle attached to dc.
    if (!HasGraph() || !hdc || !dc.Attach(hdc)) return FALSE;
    const CString title = pDoc ? pDoc->GetTitle() : CString();
    DOCINFOW info{};
    info.cbSize = sizeof info;
    // The structure keeps only a pointer into title, which must live until the job has ended.
    info.lpszDocName = title;
    BOOL ok = FALSE;
    if (dc.StartDoc(&info) > 0) {
        // The job's one page.
        ok = dc.StartPage() > 0 && PrintGraph(&dc, pInfo, pDoc) && dc.EndPage() > 0;
        // A failed step drops the whole job instead of printing part of it.
        if (ok)
            dc.EndDoc();
        else
            dc.AbortDoc();
    }
    // The CDC destructor would delete an attached printer DC, which the print dialog data in pInfo
    // still refers to.
    dc.Detach();
    return ok;
}

BOOL CGraphWnd::PrintGraph(CDC* pDC, CPrintInfo* pInfo, CGraphTraceSource* pDoc) {
    if (!m_bShown || !m_pCurCtrl) return TRUE;
    m_pCurCtrl->SetPrintTitle(pDoc ? pDoc->GetTitle() : CString());
    m_pCurCtrl->SetPrintArea(-720, -15120, 720, 10800);
    m_pCurCtrl->PrintPage(pDC, pInfo);
    return TRUE;
}

void CGraphWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_bShown && m_pCurCtrl) m_pCurCtrl->Draw(&dc);
    // The band goes over the finished graph. Four lines are used rather than a rectangle call,
    // which would fill the inside with the brush.
    if (m_bBand) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(m_ptAnchor);
        dc.LineTo(m_ptCorner.x, m_ptAnchor.y);
        dc.LineTo(m_ptCorner);
        dc.LineTo(m_ptAnchor.x, m_ptCorner.y);
        dc.LineTo(m_ptAnchor);
        // The pen must leave the DC before its destructor deletes it at the end of this block.
        dc.SelectObject(old);
    }
}

void CGraphWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // The release ends the band wherever it happens.
    SetCapture();
    if (CGraphFamilyView* view = Current())
        view->OnLButtonDown(nFlags, point, &m_bBand, &m_ptAnchor, &m_ptCorner);
    CWnd::OnLButtonDown(nFlags, point);
}

void CGraphWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (GetCapture() == this) ReleaseCapture();
    // A nonzero result asks for a repaint; in zoom mode that also wipes the band.
    if (CGraphFamilyView* view = Current())
        if (view->OnLButtonUp(nFlags, point, &m_bBand, &m_ptAnchor, &m_ptCorner)) Repaint();
    CWnd::OnLButtonUp(nFlags, point);
}

void CGraphWnd::OnRButtonUp(UINT nFlags, CPoint point) {
    if (CGraphFamilyView* view = Current())
        if (view->OnRButtonUp(nFlags, point)) Repaint();
    CWnd::OnRButtonUp(nFlags, point);
}

void CGraphWnd::OnMouseMove(UINT nFlags, CPoint point) {
    // An exact comparison: with Shift, Ctrl or another button held as well, the band does not
    // follow the mouse.
    if (nFlags == MK_LBUTTON)
        if (CGraphFamilyView* view = Current()) {
            // Stays empty when the view sets nothing, as outside zoom mode, and then nothing is
            // invalidated.
            RECT dirty{0, 0, 0, 0};
            view->OnMouseMove(nFlags, point, &dirty, &m_ptAnchor, &m_ptCorner);
            InvalidateRect(&dirty, FALSE);
        }
    CWnd::OnMouseMove(nFlags, point);
}

BOOL CGraphWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The zoom cursor belongs to this window only, not to its class.
    if (nHitTest == HTCLIENT) {
        // The zoom cursor comes from the program's resources, the arrow from the system, hence the
        // null module.
        HCURSOR cursor = m_bZoomMode ? ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_GRAPH_ZOOM))
                                     : ::LoadCursorW(nullptr, IDC_ARROW);
        if (cursor) {
            ::SetCursor(cursor);
            // TRUE ends the handling; the default would set the class cursor again.
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
