/*
 * Shows a scope record as up to four line traces on the two-graph frame and exports it to CSV.
 * Decode runs first: it keeps the decoded record in m_scope and hands the frame its axes and
 * curves. LayOut, OnInitDialog and ShowToneValues then read m_scope, so they depend on that call
 * and check its filled flag before using the samples. ExportCsv is static and decodes the record
 * it is given, so it needs no page.
 */
#include "scopepage.h"

#include "graph_palette.h"
#include "graph_resources.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "pages/mpcursorsteps.h"

#include <algorithm>

namespace {

// template, overview, zoom, (no single value readout), no
// x unit label, the page's own decoder, no legend samples in the zoom graph.
const ToneGraphFrame kScope{IDD_LINE_SCOPE, IDC_LQ_RECEIVE_OVERVIEW, IDC_LQ_RECEIVE_ZOOM, 0, false, nullptr,
                            false};

// Line series and point attribute of Cur, Max, Min, Ref.
constexpr BYTE kSeries[] = {1, 0, 2, 3};
// Indexed by ScopeTrace like kSeries, so both tables must keep the order of that enum. The series
// numbers differ from the enum: Cur is series 1 and Max is series 0.
constexpr DWORD kAttributes[] = {kGraphAttrDownstream, kGraphAttrDarkBlue, kGraphAttrLightBlue,
                                 kGraphAttrOrange};

} // namespace

IMPLEMENT_DYNCREATE(CLineScope, CTraceGraphPage)

CLineScope::CLineScope(CWnd* parent)
    : CTraceGraphPage(kScope,
                      {{IDC_SCOPE_LEGEND_CUR, IDC_SCOPE_SHOW_CUR, kSeries[0], graph_palette::kBlue},
                       {IDC_SCOPE_LEGEND_MAX, IDC_SCOPE_SHOW_MAX, kSeries[1], graph_palette::kDarkBlue},
                       {IDC_SCOPE_LEGEND_MIN, IDC_SCOPE_SHOW_MIN, kSeries[2], graph_palette::kLightBlue},
                       {IDC_SCOPE_LEGEND_REF, IDC_SCOPE_SHOW_REF, kSeries[3], graph_palette::kOrange}},
                      parent) {}

// The two texts are copied before the filled check, so a record that fails to decode also replaces
// those of the record before it.
ToneGraphData CLineScope::Decode(const CMpRecordReader& record, WORD storedType) {
    m_scope = DecodeScope(record, storedType);
    const ScopeRecord& s = m_scope;
    m_strSymmetry = s.symmetry;
    m_strTotalPower = s.totalPower;
    ToneGraphData d;
    d.bars = false;
    if (!s.filled) return d;
    d.filled = true;
    d.tones = s.Count();
    d.kHzPerTone = 1.0f;
    if (s.fixedSpan) {
        d.span = 16383;
        d.labelMin = -8192;
        d.labelMax = 8191;
    } else {
        // The subtraction is unsigned because a signed one could overflow: -2147483648 ..
        // 2147483647 gives 4294967295. An axis that runs down gets span 0.
        d.span = s.yAxis.nMax < s.yAxis.nMin ? 0 : UINT(DWORD(s.yAxis.nMax) - DWORD(s.yAxis.nMin));
        d.labelMin = s.yAxis.nMin;
        d.labelMax = s.yAxis.nMax;
    }
    d.copyXAxis = d.copyYAxis = true;
    d.xAxis = s.xAxis;
    d.yAxis = s.yAxis;
    d.yLabelStep = s.yAxis.nStep;
    d.overviewKind = 5;
    d.zoomKind = 3;
    d.lineCount = 0;
    // Max, Cur, Min, Ref: the order in which the traces are added.
    for (ScopeTrace t : {kScopeMax, kScopeCur, kScopeMin, kScopeRef}) {
        // Has is always true for Cur, so a filled record gives at least one curve, and lineCount
        // equals the number of curves.
        if (!s.Has(t)) continue;
        ++d.lineCount;
        ToneCurve c;
        c.series = kSeries[t];
        // Negative points are raised to 0 before the cast, since -1 as a DWORD would be
        // 4294967295, far above the plot.
        for (int p : s.points[t])
            c.points.push_back({DWORD(std::max(p, 0)), kAttributes[t]});
        d.curves.push_back(std::move(c));
    }
    return d;
}

// The base class lays out first, so the settings made here are the last to reach the two graphs.
void CLineScope::LayOut(const RECT& rect) {
    CTraceGraphPage::LayOut(rect);
    if (!m_scope.filled) return;
    m_wndZoom.SetXAxis(m_scope.Count(), std::min(m_scope.Count(), kToneWindow), 3, 1.0f);
    m_wndOverview.m_bClip = m_scope.clip != 0;
    m_wndOverview.m_nProbe = m_scope.inputKind;
    // A type without the flag has ri -1 and leaves m_bRi as it was.
    if (m_scope.ri >= 0) m_wndOverview.m_bRi = m_scope.ri != 0;
    m_wndOverview.m_bScopeYLabels = m_wndZoom.m_bScopeYLabels = m_scope.axisValues ? TRUE : FALSE;
    // Level traces are bars, except Ref.
    if (m_scope.levelMode != 0)
        for (ScopeTrace t : {kScopeMax, kScopeCur, kScopeMin})
            if (m_scope.Has(t))
                m_wndOverview.m_bLineBars[kSeries[t]] = m_wndZoom.m_bLineBars[kSeries[t]] = TRUE;
}

void CLineScope::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LQ_RECEIVE_X, m_strX);
    DDX_Text(pDX, IDC_SCOPE_CUR, m_strCur);
    DDX_Text(pDX, IDC_SCOPE_MAX, m_strMax);
    DDX_Text(pDX, IDC_SCOPE_MIN, m_strMin);
    DDX_Text(pDX, IDC_SCOPE_REF, m_strRef);
    DDX_Text(pDX, IDC_SCOPE_SYMMETRY, m_strSymmetry);
    DDX_Text(pDX, IDC_SCOPE_TOTAL_POWER, m_strTotalPower);
}

// The box index is the ScopeTrace value, which holds because the constructor lists the traces in
// enum order.
BOOL CLineScope::OnInitDialog() {
    CTraceGraphPage::OnInitDialog();
    for (ScopeTrace t : {kScopeCur, kScopeMax, kScopeMin, kScopeRef})
        TraceBox(size_t(t)).SetCheck(m_scope.filled && m_scope.Has(t) ? BST_CHECKED : BST_UNCHECKED);
    // Cur stays checked even for an unfilled record, for which the loop has just cleared all four
    // boxes.
    TraceBox(0).SetCheck(BST_CHECKED);
    return TRUE;
}

// Only the member strings are set here; ExchangeReadouts is what ties them to the controls. A
// sample number past the end leaves the previous texts standing.
void CLineScope::ShowToneValues(UINT n) {
    const ScopeRecord& s = m_scope;
    if (!s.filled || n >= s.Count()) return;
    m_strX.Format(u"%.3f %s", double(ScopeX(s, n)), GraphUnitText(s.xAxis.nUnit).GetString());
    CString* texts[] = {&m_strCur, &m_strMax, &m_strMin, &m_strRef};
    for (ScopeTrace t : {kScopeCur, kScopeMax, kScopeMin, kScopeRef}) {
        // Count is the length of Cur, and another trace can be shorter, so its own size is checked
        // as well. Absent traces and missing samples read "---".
        if (s.Has(t) && n < s.values[t].size())
            texts[t]->Format(u"%.2f %s", double(s.values[t][n]), GraphUnitText(s.yAxis.nUnit).GetString());
        else
            *texts[t] = u"---";
    }
}

// Having no file or no record counts as success, as there is nothing to write.
BOOL CLineScope::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    if (!target.file || !record) return TRUE;
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record),
                                 container ? container->GetVersion() : 5);
    // The record type is the word at byte 2 of the record; it selects the layout for decoding.
    return WriteScopeCsv(target.file,
                         DecodeScope(reader, MpGetWord(reinterpret_cast<const BYTE*>(record) + 2)));
}

MP_PAGE_CLASS(CLineScope, MpCreatePage<CLineScope>, MpPlainFilter, CLineScope::ExportCsv);
MP_PAGE_CURSOR_STEP(CLineScope, StepToneGraphCursor);
