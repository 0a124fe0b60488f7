/*
 * Drives a page with two graphs of the same per-tone data, an overview and a zoomed window.
 * OnInitDialog decodes the record into m_data, lets the derived class scale its graphs and then
 * feeds each point to both. From then on clicks and cursor steps go through SelectTone, which
 * fills the readout strings and moves the zoom cursor; the caller then moves the window if needed
 * and ends with UpdateData(FALSE) to show the strings. The bar and line classes at the end supply
 * the graph-specific steps. Window changes are made on both graphs together, so the overview's
 * mark matches the zoomed range.
 */
#include "tonegraphpage.h"

#include "graph_scaling.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "mppagearea.h"
#include "mpstrings.h"

#include <algorithm>
#include <cmath>

namespace {

// A point on a rectangle's edge counts as inside.
bool Inside(const RECT& r, CPoint p) {
    // Unlike PtInRect, the right and bottom edges count too. A point on an edge common to both
    // graphs goes to the overview, which OnLButtonDown tests first.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The point of a graph under a click at page x: the graph draws in its own
// client area, which starts at the left of its rectangle on the page, its
// point 0 at position `origin`.
LONGLONG PointUnder(int x, const RECT& graphOnPage, int plotLeft, float step, int barWidth, UINT count,
                    int origin) {
    // Only x is shifted into the graph's coordinates, as the height of a click doesn't matter.
    // Callers take a negative result as "no tone here".
    return PointAtX(x - graphOnPage.left, plotLeft, step, count, barWidth, origin);
}

} // namespace

IMPLEMENT_DYNAMIC(CToneGraphPage, CMDlgGraphView)
IMPLEMENT_DYNAMIC(CToneBarPage, CToneGraphPage)
IMPLEMENT_DYNAMIC(CToneLinePage, CToneGraphPage)

BEGIN_MESSAGE_MAP(CToneGraphPage, CMDlgGraphView)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(IDC_TONE_ZOOM_RIGHT, OnZoomRight)
ON_BN_CLICKED(IDC_TONE_ZOOM_PAGE_RIGHT, OnZoomPageRight)
ON_BN_CLICKED(IDC_TONE_ZOOM_TO_END, OnZoomToEnd)
ON_BN_CLICKED(IDC_TONE_ZOOM_LEFT, OnZoomLeft)
ON_BN_CLICKED(IDC_TONE_ZOOM_PAGE_LEFT, OnZoomPageLeft)
ON_BN_CLICKED(IDC_TONE_ZOOM_TO_START, OnZoomToStart)
END_MESSAGE_MAP()

CToneGraphPage::CToneGraphPage(const ToneGraphFrame& frame, CWnd* parent)
    : CMDlgGraphView(frame.templateId, parent), m_frame(frame) {}

CToneGraphPage::~CToneGraphPage() = default;

// Attaches the derived class's graph objects to the placeholders through the virtual Overview()
// and Zoom(). The two legend labels are bound only when the frame says the template has them,
// since otherwise there is no control to attach.
void CToneGraphPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgGraphView::DoDataExchange(pDX);
    DDX_Control(pDX, m_frame.overviewId, Overview());
    DDX_Control(pDX, m_frame.zoomId, Zoom());
    if (m_frame.legends) {
        DDX_Control(pDX, IDC_TONE_UPSTREAM, m_wndUpstream);
        DDX_Control(pDX, IDC_TONE_DOWNSTREAM, m_wndDownstream);
    }
    ExchangeReadouts(pDX);
}

// A null decoder yields an empty ToneGraphData, so a page without one has to override this to show
// curves.
ToneGraphData CToneGraphPage::Decode(const CMpRecordReader& record, WORD storedType) {
    return m_frame.decode ? m_frame.decode(record, storedType) : ToneGraphData{};
}

void CToneGraphPage::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TONE_KHZ, m_strFrequency);
    DDX_Text(pDX, IDC_TONE_TONE, m_strTone);
    DDX_Text(pDX, m_frame.valueId, m_strValue);
    if (m_frame.frequencyLabel) DDX_Text(pDX, IDC_TONE_LABEL_KHZ, m_strFrequencyLabel);
}

BOOL CToneGraphPage::OnInitDialog() {
    CMDlgGraphView::OnInitDialog();
    m_strFrequencyLabel = u"kHz:";
    if (m_pContainer && m_pRecord) {
        const CMpRecordReader reader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        m_data = Decode(reader, MpGetWord(reinterpret_cast<const BYTE*>(m_pRecord) + 2));
    } else {
        // Without a record Decode still runs, on an empty reader, so that the layout below has a
        // ToneGraphData to work from.
        m_data = Decode(CMpRecordReader(nullptr, 5), 0);
    }
    if (m_data.hasFrequencyLabel) m_strFrequencyLabel = m_data.frequencyLabel;

    // Taken before LayOut and kept as the overview's click area; the zoom graph's area is measured
    // after LayOut, from where its window then stands.
    const RECT layout = MpChildRect(Overview(), this);
    LayOut(layout);
    for (const ToneCurve& curve : m_data.curves)
        for (const tagGraphPoint& point : curve.points)
            AddPoint(point, curve.series);
    ClipWindows();

    m_rcOverview = layout;
    m_rcZoom = MpChildRect(Zoom(), this);
    // These rectangles are relative to the zoom graph, whereas PaintZoomKeys measures the same
    // labels relative to the page.
    if (m_frame.legends) {
        Zoom().m_rcLegend[0] = MpChildRect(m_wndUpstream, &Zoom());
        Zoom().m_rcLegend[1] = MpChildRect(m_wndDownstream, &Zoom());
    }
    UpdateData(FALSE);
    return TRUE;
}

void CToneGraphPage::OnPaint() {
    // The paint DC must exist even if nothing is drawn: it validates the page, which would
    // otherwise keep receiving WM_PAINT.
    CPaintDC dc(this);
    CWnd& graph = Graph();
    if (graph.GetSafeHwnd()) graph.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PaintZoomKeys(dc);
}

void CToneGraphPage::PaintZoomKeys(CDC& dc) {
    if (!m_frame.legends || !Zoom().GetSafeHwnd() || !ZoomGraphShowsLegend(Zoom())) return;
    CStatic* labels[2] = {&m_wndUpstream, &m_wndDownstream};
    for (int i = 0; i < 2; ++i)
        if (labels[i]->GetSafeHwnd() && labels[i]->IsWindowVisible())
            DrawZoomLegendSwatch(&dc, i, MpChildRect(*labels[i], this));
}

void CToneGraphPage::ShowToneValues(UINT n) {
    m_strTone = ToneNumberText(n);
    m_strFrequency = ToneFrequencyText(n, m_data.kHzPerTone);
    m_strValue = ToneValueText(m_data, n);
}

// Takes a tone counted from 0, while SetZoomCursor counts from 1: tone 0 is passed as 1. Neither
// the window nor the controls are updated here; callers do both.
void CToneGraphPage::SelectTone(UINT t) {
    ShowToneValues(t);
    SetZoomCursor(t + 1);
    m_nCursor = t;
}

void CToneGraphPage::CentreWindowOn(UINT m) {
    const UINT tones = m_data.tones;
    if (tones < kToneWindow) {
        ClipWindows();
        return;
    }
    // The early return above keeps the clamp's bounds in order, as tones - 128 is at least 128
    // here. With 512 tones, m = 10 becomes 128 and shows 0 to 255; m = 500 becomes 384 and shows
    // 256 to 511.
    m = std::clamp(m, kToneWindow / 2, tones - kToneWindow / 2);
    Zoom().SetZoomRange(m - kToneWindow / 2, m + kToneWindow / 2 - 1);
    Overview().SetZoomRange(m - kToneWindow / 2, m + kToneWindow / 2 - 1);
}

void CToneGraphPage::ClipWindows() {
    const UINT tones = m_data.tones;
    // From 256 tones on the window is left as it is. Below 2 there is no range to set, and with 0
    // tones the unsigned tones - 1 would wrap. 100 tones give 0 to 99.
    if (tones >= kToneWindow || tones < 2) return;
    Zoom().SetZoomRange(0, tones - 1);
    Overview().SetZoomRange(0, tones - 1);
}

// The result tells OnLButtonDown whether to hand the click to the base class as well; a click that
// hits no tone is dropped.
bool CToneGraphPage::ClickOverview(CPoint point) {
    CADSLGraphic& overview = Overview();
    LONGLONG t =
        PointUnder(point.x, m_rcOverview, overview.m_nPlotLeft, overview.m_fXStep, overview.m_nBarWidth,
                   m_data.tones, FirstPointPosition(overview.m_nToneNumbering));
    if (t < 0) return false;
    // Where a pixel column holds several tones, the one whose value the
    // column shows.
    if (const GraphSeries* series = ClickSeries())
        t = ColumnPeakPoint(*series, t, [&](long long k) {
            // Uses the same left edge, step and origin as PointUnder above, so both agree on which
            // tones fall in a column.
            return PointX(overview.m_nPlotLeft, overview.m_fXStep, k,
                          FirstPointPosition(overview.m_nToneNumbering));
        });
    SelectTone(UINT(t));
    CentreWindowOn(UINT(t));
    UpdateData(FALSE);
    return true;
}

bool CToneGraphPage::ClickZoom(CPoint point) {
    CZoomGraph& zoom = Zoom();
    // An empty window would make the unsigned count passed below meaningless.
    if (zoom.m_nZoomLast < zoom.m_nZoomFirst) return false;
    const LONGLONG within =
        PointUnder(point.x, m_rcZoom, zoom.m_nPlotLeft, zoom.m_fXStep, zoom.m_nBarWidth,
                   zoom.m_nZoomLast - zoom.m_nZoomFirst + 1, FirstPointPosition(zoom.m_nToneNumbering));
    if (within < 0) return false;
    // The hit is relative to the window: point 10 of a window starting at tone 256 is tone 266.
    // The window stays put, as the tone is already in view.
    const LONGLONG t = within + zoom.m_nZoomFirst;
    if (t > zoom.m_nZoomLast || t >= LONGLONG(m_data.tones)) return false;
    SelectTone(UINT(t));
    UpdateData(FALSE);
    return true;
}

void CToneGraphPage::OnLButtonDown(UINT flags, CPoint point) {
    bool passOn = true;
    if (Inside(m_rcOverview, point))
        passOn = ClickOverview(point);
    else if (Inside(m_rcZoom, point))
        passOn = ClickZoom(point);
    if (passOn) CMDlgGraphView::OnLButtonDown(flags, point);
}

void CToneGraphPage::StepCursorLeft() {
    // At tone 0 the unsigned cursor would wrap below zero.
    if (m_nCursor == 0 || m_nCursor > m_data.tones) return;
    SelectTone(m_nCursor - 1);
    // The window recentres only once the cursor has left it: stepping from 256 to 255 in window
    // 256 to 511 shows 127 to 382.
    if (m_nCursor < Zoom().m_nZoomFirst) CentreWindowOn(m_nCursor);
    UpdateData(FALSE);
}

void CToneGraphPage::StepCursorRight() {
    // Zero tones are tested first because tones - 1 would wrap and let the step through.
    if (m_data.tones == 0 || m_nCursor >= m_data.tones - 1) return;
    SelectTone(m_nCursor + 1);
    if (m_nCursor > Zoom().m_nZoomLast) CentreWindowOn(m_nCursor);
    UpdateData(FALSE);
}

// A step of 64 is a quarter of kToneWindow. The scroll buttons move the view only; the cursor and
// its readouts stay.
void CToneGraphPage::OnZoomRight() {
    Zoom().ScrollRight(64);
    Overview().ScrollRight(64);
}

void CToneGraphPage::OnZoomPageRight() {
    Zoom().ScrollRight(kToneWindow);
    Overview().ScrollRight(kToneWindow);
}

void CToneGraphPage::OnZoomToEnd() {
    Zoom().ZoomToEnd();
    Overview().ZoomToEnd(kToneWindow);
    // The overview was just given a full 256-tone width, so a shorter record needs its range set
    // back to all its tones.
    ClipWindows();
}

void CToneGraphPage::OnZoomLeft() {
    Zoom().ScrollLeft(64);
    Overview().ScrollLeft(64);
}

void CToneGraphPage::OnZoomPageLeft() {
    Zoom().ScrollLeft(kToneWindow);
    Overview().ScrollLeft(kToneWindow);
}

void CToneGraphPage::OnZoomToStart() {
    Zoom().ZoomToStart();
    Overview().ZoomToStart(kToneWindow);
    ClipWindows();
}

void CToneBarPage::LayOut(const RECT& rect) {
    const ToneGraphData& d = m_data;
    // A record of 100 tones gets a zoom width of 100, not 256.
    const UINT width = std::min(d.tones, kToneWindow);
    m_wndOverview.SetScale(d.yMin, d.yMax, d.tones, &rect, this, d.unitMode, int(d.seriesCount),
                           d.kHzPerTone);
    m_wndOverview.m_strCaption = d.caption ? MpLoadString(d.caption) : CString();
    m_wndOverview.m_bZoomMark = TRUE;
    m_wndZoom.SetScale(d.tones, width, d.yMin, d.yMax, &rect, d.seriesCount, d.kHzPerTone);
    m_wndOverview.m_nToneNumbering = m_wndZoom.m_nToneNumbering = m_frame.numbering;
    if (!d.zoomUnit.IsEmpty()) m_wndZoom.SetLabels(CString(), d.zoomUnit, CString());
    if (d.series2Line) m_wndOverview.m_bBars[2] = m_wndZoom.m_bBars[2] = FALSE;
}

void CToneBarPage::AddPoint(const tagGraphPoint& point, BYTE series) {
    m_wndOverview.AddValue(point.nValue, point.nAttribute, series);
    m_wndZoom.AddValue(point.nValue, point.nAttribute, series);
}

void CToneBarPage::SetZoomCursor(UINT n) {
    m_wndZoom.SetCursorTone(n);
}

// The result may be null as far as ClickOverview is concerned; it then keeps the tone found from
// the position alone.
const GraphSeries* CToneBarPage::ClickSeries() {
    return BarCursorSeries(m_wndOverview.m_aSeries);
}

void CToneLinePage::LayOut(const RECT& rect) {
    const ToneGraphData& d = m_data;
    m_wndOverview.SetScale(int(d.origin), int(d.span), d.labelMin, d.labelMax, d.lineCount, &rect, this);
    m_wndZoom.SetScale(d.origin, d.span, d.labelMin, d.labelMax, d.lineCount, &rect);
    if (d.yLabelStep) m_wndOverview.m_nYLabelStep = d.yLabelStep;
    m_wndOverview.m_strCaption = d.caption ? MpLoadString(d.caption) : CString();
    m_wndOverview.m_bZoomMark = TRUE;
    if (d.copyXAxis) m_wndOverview.m_axisX = m_wndZoom.m_axisX = d.xAxis;
    if (d.copyYAxis) m_wndOverview.m_axisY = m_wndZoom.m_axisY = d.yAxis;
    m_wndOverview.m_bGapLines = m_wndZoom.m_bGapLines = d.gapLines ? TRUE : FALSE;
    m_wndOverview.SetXAxis(d.tones, d.overviewKind, d.kHzPerTone);
    // The full window width is passed even for short records; ClipWindows narrows the range after
    // the points are added.
    m_wndZoom.SetXAxis(d.tones, kToneWindow, UINT(d.zoomKind), d.kHzPerTone);
    m_wndZoom.m_bLegend = m_frame.legends ? TRUE : FALSE;
    m_wndOverview.m_nToneNumbering = m_wndZoom.m_nToneNumbering = m_frame.numbering;
}

void CToneLinePage::AddPoint(const tagGraphPoint& point, BYTE series) {
    m_wndOverview.AddLineValue(point.nValue, point.nAttribute, series);
    m_wndZoom.AddLineValue(point.nValue, point.nAttribute, series);
}

void CToneLinePage::SetZoomCursor(UINT n) {
    m_wndZoom.SetCursorTone(n);
}

// With several curves, the first one alone decides which tone a shared pixel column selects.
const GraphSeries* CToneLinePage::ClickSeries() {
    return &m_wndOverview.m_aLines[0];
}

// Pages of another class, and a null page, are ignored by the cast. A direction of 0 steps right.
void StepToneGraphCursor(CMDlgView* page, int direction) {
    auto* tonePage = dynamic_cast<CToneGraphPage*>(page);
    if (!tonePage) return;
    direction < 0 ? tonePage->StepCursorLeft() : tonePage->StepCursorRight();
}
