/*
 * Shows a TDR record as a Cur and an optional Ref line on the two-graph frame, with its settings
 * as texts, and exports it to CSV. Decode fills m_tdr and the setting strings and builds the graph
 * data. LayOut, OnInitDialog and ShowToneValues work from m_tdr afterwards, so Decode has to come
 * first. ExportCsv is static and decodes its own copy.
 */
#include "tdrpage.h"

#include "graph_palette.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "pages/mpcursorsteps.h"

#include <algorithm>

namespace {

// template, overview, zoom, (no single value readout), no
// x unit label, the page's own decoder, no legend samples in the zoom graph.
const ToneGraphFrame kTdr{IDD_TDR, IDC_LQ_RECEIVE_OVERVIEW, IDC_LQ_RECEIVE_ZOOM, 0, false, nullptr, false};

// The constructor lists Cur before Ref, so these numbers are also the TraceBox indexes used in
// OnInitDialog.
constexpr BYTE kCurSeries = 0, kRefSeries = 1;

// Points below the axis sit on its bottom line.
ToneCurve TraceCurve(const std::vector<int>& points, BYTE series, DWORD attribute) {
    ToneCurve c;
    c.series = series;
    // Raised to 0 before the cast, as a negative value would wrap to a huge DWORD.
    for (int p : points)
        c.points.push_back({DWORD(std::max(p, 0)), attribute});
    return c;
}

// Such an axis has no scale: 16-bit samples all become point 0, and Decode and LayOut each treat
// it as a special case.
bool FlatAxis(const TdrRecord& t) {
    return t.yAxis.nMin == t.yAxis.nMax;
}

} // namespace

IMPLEMENT_DYNCREATE(CTDRGraph, CTraceGraphPage)

CTDRGraph::CTDRGraph(CWnd* parent)
    : CTraceGraphPage(kTdr,
                      {{IDC_TDR_LEGEND_CUR, IDC_TDR_SHOW_CUR, kCurSeries, graph_palette::kBlue},
                       {IDC_TDR_LEGEND_REF, IDC_TDR_SHOW_REF, kRefSeries, graph_palette::kOrange}},
                      parent) {}

ToneGraphData CTDRGraph::Decode(const CMpRecordReader& record, WORD storedType) {
    m_tdr = DecodeTdr(record, storedType);
    const TdrRecord& t = m_tdr;
    m_strVopLabel = t.vopLabel;
    m_strVop = t.vop;
    m_strPulseWidth = t.pulseWidth;
    m_strPulseValue = t.pulseValue;
    m_strGain = t.gain;
    m_strAverage = t.average;
    ToneGraphData d;
    d.bars = false;
    if (!t.filled) return d;
    d.filled = true;
    d.tones = t.count;
    d.kHzPerTone = 1.0f;
    d.xAxis = t.xAxis;
    // Only the graph's copy gets the reduced maximum. m_tdr must keep the stored one, because
    // TdrDisplayX reduces it itself and would otherwise do so twice.
    if (!t.raw8) d.xAxis.nMax = LONG(TdrDisplayXMax(t));
    d.yAxis = t.yAxis;
    // Equal ends would give a span of 0, so the labels run from -3 to 3 in steps of 3, a span of
    // 6.
    if (FlatAxis(t)) {
        d.labelMin = -3;
        d.labelMax = 3;
        d.yAxis.nStep = 3;
    } else {
        d.labelMin = t.yAxis.nMin;
        d.labelMax = t.yAxis.nMax;
    }
    // Widened before subtracting, so limits far apart cannot overflow; -32768 .. 32767 gives
    // 65535. An axis that runs down gets 0.
    d.span = d.labelMax < d.labelMin ? 0 : UINT(LONGLONG(d.labelMax) - d.labelMin);
    d.yLabelStep = d.yAxis.nStep;
    d.copyXAxis = d.copyYAxis = true;
    d.lineCount = t.refShown ? 2 : 1;
    d.overviewKind = 6;
    d.zoomKind = 4;
    d.curves.push_back(TraceCurve(t.cur, kCurSeries, kGraphAttrDownstream));
    // The flag decides, not the data: ref can hold points that are not to be shown.
    if (t.refShown) d.curves.push_back(TraceCurve(t.ref, kRefSeries, kGraphAttrOrange));
    return d;
}

void CTDRGraph::LayOut(const RECT& rect) {
    CTraceGraphPage::LayOut(rect);
    if (!m_tdr.filled) return;
    // The second argument is capped at the sample count, so a short record does not ask for a
    // window longer than itself.
    m_wndZoom.SetXAxis(m_tdr.count, std::min(m_tdr.count, kToneWindow), 4, 1.0f);
    // Together with the flat-axis case below, this leaves the scope labels untouched only for type
    // 164 with a real y range.
    if (!m_tdr.raw8) m_wndOverview.m_bScopeYLabels = m_wndZoom.m_bScopeYLabels = FALSE;
    if (FlatAxis(m_tdr)) {
        if (m_tdr.raw8)
            m_wndOverview.m_bScopeYLabels = m_wndZoom.m_bScopeYLabels = FALSE;
        else
            m_wndOverview.m_bZeroAtBottom = m_wndZoom.m_bZeroAtBottom = TRUE;
    }
    m_wndOverview.m_bClip = m_tdr.clip != 0;
    // Header layout 3 has no probe and keeps -1, which must not reach the unsigned field.
    if (m_tdr.probe >= 0) m_wndOverview.m_nProbe = UINT(m_tdr.probe);
}

void CTDRGraph::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LQ_RECEIVE_X, m_strX);
    DDX_Text(pDX, IDC_TDR_VOP, m_strVop);
    DDX_Text(pDX, IDC_TDR_PULSE_WIDTH, m_strPulseWidth);
    DDX_Text(pDX, IDC_TDR_PULSE_VALUE, m_strPulseValue);
    DDX_Text(pDX, IDC_TDR_GAIN, m_strGain);
    DDX_Text(pDX, IDC_TDR_VOP_LABEL, m_strVopLabel);
    DDX_Text(pDX, IDC_TDR_AVERAGE, m_strAverage);
}

// Cur is checked even when nothing was decoded; refShown is then false, so Ref is cleared.
BOOL CTDRGraph::OnInitDialog() {
    CTraceGraphPage::OnInitDialog();
    TraceBox(0).SetCheck(BST_CHECKED);
    TraceBox(1).SetCheck(m_tdr.refShown ? BST_CHECKED : BST_UNCHECKED);
    // One label of the pulse value: its impedance on layout 3.
    ::ShowWindow(qx::SafeHwnd(GetDlgItem(IDC_TDR_PULSE_HEIGHT_LABEL)), m_tdr.impedance ? SW_HIDE : SW_SHOW);
    ::ShowWindow(qx::SafeHwnd(GetDlgItem(IDC_TDR_IMPEDANCE_LABEL)), m_tdr.impedance ? SW_SHOW : SW_HIDE);
    return TRUE;
}

// Sets only the x text, the one readout here that follows the cursor. A position past the last
// sample keeps the previous text.
void CTDRGraph::ShowToneValues(UINT n) {
    if (m_tdr.filled && n < m_tdr.count) m_strX = TdrXText(m_tdr, n);
}

// A missing file or record is reported as success. Without a container the reader is given version
// 5.
BOOL CTDRGraph::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    if (!target.file || !record) return TRUE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record),
                                 container ? container->GetVersion() : 5);
    // The type comes from the word at byte 2 of the record and selects the row of the layout
    // table.
    return WriteTdrCsv(target.file, DecodeTdr(reader, MpGetWord(reinterpret_cast<const BYTE*>(record) + 2)));
}

MP_PAGE_CLASS(CTDRGraph, MpCreatePage<CTDRGraph>, MpPlainFilter, CTDRGraph::ExportCsv);
MP_PAGE_CURSOR_STEP(CTDRGraph, StepToneGraphCursor);
