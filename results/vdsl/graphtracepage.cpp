/*
 * Shows a graph trace as a column of time graphs and zooms them together on mouse clicks.
 * OnInitDialog decodes the record and hands it to ShowSeries, which fills one graph per series and
 * keeps the start, duration and sample step in members. Zoom later combines these with the x step
 * and first visible sample of the first graph and moves the time axis of the shown graphs to the
 * same window.
 */
#include "graphtracepage.h"

#include "graphtrace_data.h"
#include "hmp5.h"
#include "vdslresource.h"

#include <cmath>

namespace {

// The ids skip 7675, so they are listed and not counted up from the first.
const UINT kGraphIds[CXDSLGraphTrace::kGraphs] = {7669, 7670, 7671, 7672, 7673, 7674, 7676, 7677, 7678, 7679};
// Level 1 shows the 960 samples and each further level half as many, down to 60 at level 5.
constexpr int kMaxZoom = 5;

} // namespace

IMPLEMENT_DYNCREATE(CXDSLGraphTrace, CMDlgView)

BEGIN_MESSAGE_MAP(CXDSLGraphTrace, CMDlgView)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CXDSLGraphTrace::CXDSLGraphTrace(CWnd* pParent) : CMDlgView(IDD_XDSL_GRAPH_TRACE, pParent) {}

void CXDSLGraphTrace::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    for (int i = 0; i < kGraphs; ++i)
        DDX_Control(pDX, int(kGraphIds[i]), m_aGraph[i]);
    DDX_Control(pDX, IDC_XDSL_TRACE_LEGEND, m_legend);
}

BOOL CXDSLGraphTrace::OnInitDialog() {
    CMDlgView::OnInitDialog();
    CRect first;
    // Kept in client coordinates, the ones mouse clicks arrive in, for the range test in Zoom.
    m_aGraph[0].GetWindowRect(&first);
    ScreenToClient(&first);
    m_rcFirstGraph = first;
    for (int i = 0; i < kGraphs; ++i)
        m_aGraphCtrl[i] = {kGraphIds[i], &m_aGraph[i]};
    if (m_pContainer && m_pRecord)
        ShowSeries(DecodeGraphTrace(
            CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion())));
    UpdateData(FALSE);
    return TRUE;
}

void CXDSLGraphTrace::ShowSeries(const GraphTrace& trace) {
    if (!trace.timeValid) return; // no graph without a valid start time
    m_tStart = m_tViewStart = trace.start;
    m_nDuration = trace.duration;
    m_nSecondsPerSample = trace.secondsPerSample;
    // Stays within kGraphs, because the decoder caps the series at the type's maximum and the
    // largest is 10.
    m_nSeries = int(trace.series.size());
    for (int k = 0; k < m_nSeries; ++k) {
        const BYTE* block = trace.series[size_t(k)];
        const BYTE kind = block[0];
        const TraceKind& row = TraceKindOf(kind);
        CXdslGraphs& graph = *m_aGraphCtrl[k].graph;
        graph.ShowWindow(SW_SHOW);
        CRect area;
        graph.GetWindowRect(&area);
        ScreenToClient(&area);
        graph.SetScale(0, row.yMax, UINT(kTraceSamples), &area, this, row.unit, k == m_nSeries - 1);
        graph.SetTimeAxis(m_tViewStart, m_nDuration);
        graph.m_strTitle = row.title;
        // Only the valid samples are added, while the scale set above still spans 960, so a short
        // trace fills just the left part.
        for (size_t i = 0; i < trace.samples; ++i) {
            UINT value = 0, colour = 0;
            TracePlotSample(kind, block[1 + i], &value, &colour);
            graph.AddValue(value, colour);
        }
        if (kind != 1) continue;
        m_legend.ShowWindow(SW_SHOW);
        CRect legendArea;
        m_legend.GetClientRect(&legendArea);
        m_legend.SetArea(&legendArea, this);
        m_legend.m_strTitle = u"Legend synchronisation:";
        // One second per sample selects the five state texts, a coarser step the three combined
        // ones.
        for (const TraceLegendEntry& entry : TraceLegend(m_nSecondsPerSample == 1, trace.lineType == 2))
            m_legend.AddEntry(entry.colour, entry.text);
    }
}

bool CXDSLGraphTrace::Zoom(int step, int x) {
    // Only x is compared, so a click beside the graphs is refused but one at any height between
    // their edges counts.
    if (x < m_rcFirstGraph.left || x > m_rcFirstGraph.right) return false;
    const int level = m_nZoom + step;
    if (level < 1 || level > kMaxZoom) return false;
    const CXdslGraphs& first = m_aGraph[0];
    // Before the first paint the graphs have no x step to place a click by.
    if (!(first.m_fXStep > 0.0f)) return false;
    m_nZoom = level;
    const int z = 1 << (level - 1);
    const int visible = int(kTraceSamples) / z;
    // The sample under the click; a click left of the plot counts as its
    // first sample.
    const int offset = x - first.m_nPlotLeft - 8;
    const double place = offset > 0 ? std::floor(double(offset) / double(first.m_fXStep)) : 0.0;
    // The click counts from the first visible sample, hence m_nFirst; clamping before the cast
    // keeps the number in range.
    const long long clicked = (long long)std::min(place, double(kTraceSamples)) + first.m_nFirst;
    // Centres the new window on the click: sample 340 with 240 visible starts at 220.
    long long from = clicked - visible / 2;
    if (from < 0) from = 0;
    const long long samples = (long long)kTraceSamples;
    // Keeps the window inside the trace: a start of 800 with 240 visible moves back to 720.
    if (from + visible > samples) from = samples - visible;
    m_tViewStart = m_tStart + from * m_nSecondsPerSample;
    for (int k = 0; k < m_nSeries && k < kGraphs; ++k) {
        // z is at most 16 and divides 960, so the shorter duration is exact.
        m_aGraph[k].SetTimeAxis(m_tViewStart, m_nDuration / z);
        m_aGraph[k].SetViewRange(UINT(from), UINT(visible));
    }
    UpdateData(FALSE);
    return true;
}

void CXDSLGraphTrace::OnLButtonDown(UINT nFlags, CPoint point) {
    Zoom(+1, point.x);
    CMDlgView::OnLButtonDown(nFlags, point);
}

void CXDSLGraphTrace::OnRButtonDown(UINT nFlags, CPoint point) {
    Zoom(-1, point.x);
    CMDlgView::OnRButtonDown(nFlags, point);
}

BOOL CXDSLGraphTrace::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // Without a container the record is read as version 6.
    return WriteGraphTraceCsv(target.file, record, container ? container->GetVersion() : 6);
}

MP_NAMED_CREATOR("CXDSLGraphTrace", MpCreatePage<CXDSLGraphTrace>);
MP_NAMED_CSV("CXDSLGraphTrace", CXDSLGraphTrace::ExportCsv);
