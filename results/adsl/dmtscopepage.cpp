/*
 * Fits the DMT capture into the shared trace graph page. Decode takes the record in, keeps the
 * decoded capture in m_scope and hands the base class the curves to draw. LayOut and
 * ShowToneValues read m_scope later, so their results are those of the last decoded record.
 * ExportCsv is static, needs no page and decodes the record anew.
 */
#include "dmtscopepage.h"

#include "../linequal/linequalresource.h"
#include "adslresource.h"
#include "graph_palette.h"
#include "hmp5.h"
#include "pages/mpcursorsteps.h"

#include <algorithm>

namespace {

// template, overview, zoom, (own readouts), no x unit label,
// the page's own decoder, no "Upstream"/"Downstream" labels.
// The page reads out the point index at the frequency of tone index + 1.
const ToneGraphFrame kDmtFrame{IDD_DMT_SCOPE, IDC_DMT_OVERVIEW, IDC_DMT_ZOOM, 0,
                               false,         nullptr,          false,        kPointIndex};

// The level axis: dBm/Hz (unit 12), nothing else set.
constexpr tagScopeAxis kLevelAxis{0, 0, 0, 0, 12};

// A legend stroke 95 to 65 pixels left of each curve's value readout,
// named by the curve's label.
TraceLegend Legend(int label, int check, int name, BYTE series, COLORREF colour) {
    TraceLegend legend{label, check, series, colour};
    legend.strokeFrom = 95;
    legend.strokeTo = 65;
    legend.name = name;
    return legend;
}

} // namespace

IMPLEMENT_DYNCREATE(CDmtScope, CTraceGraphPage)

BEGIN_MESSAGE_MAP(CDmtScope, CTraceGraphPage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_DMT_SHOW_PEAK, IDC_DMT_SHOW_BOTTOM, OnCheckTrace)
END_MESSAGE_MAP()

CDmtScope::CDmtScope(CWnd* parent)
    : CTraceGraphPage(
          kDmtFrame,
          {Legend(IDC_DMT_AVERAGE, IDC_DMT_SHOW_AVERAGE, IDC_DMT_AVERAGE_LABEL, kDmtAverage,
                  graph_palette::kGreen),
           Legend(IDC_DMT_PEAK, IDC_DMT_SHOW_PEAK, IDC_DMT_PEAK_LABEL, kDmtPeak, graph_palette::kBlue),
           Legend(IDC_DMT_BOTTOM, IDC_DMT_SHOW_BOTTOM, IDC_DMT_BOTTOM_LABEL, kDmtBottom,
                  graph_palette::kRed)},
          parent) {}

ToneGraphData CDmtScope::Decode(const CMpRecordReader& record, WORD storedType) {
    // The member is replaced even when the type is not a capture, so no values of an earlier
    // record remain. In that case the axis settings are still returned, without curves and without
    // the filled mark.
    m_scope = DecodeDmtScope(IsdnBytes{record.GetBody(), record.GetBodySize()}, storedType);
    ToneGraphData d;
    d.bars = false;
    // Span and labels belong to the shift by 150 in DmtPointValue: a level of -90 is plotted at 60
    // of 150, which the labels from -150 to 0 show as -90. Change them together.
    d.span = 150;
    d.labelMin = -150;
    d.labelMax = 0;
    d.lineCount = 3;
    d.copyYAxis = true;
    d.yAxis = kLevelAxis;
    d.kHzPerTone = m_scope.kHzPerPoint;
    if (!m_scope.loaded) return d;
    d.filled = true;
    d.tones = UINT(m_scope.points);
    for (int k = 0; k < 3; ++k) {
        ToneCurve curve;
        curve.series = BYTE(k);
        // The series number also serves as the attribute of each point. An absent curve is still
        // added, with no points, so the list keeps three entries in series order.
        for (int16_t raw : m_scope.raw[k])
            curve.points.push_back({DmtPointValue(DmtLevel(m_scope.type, raw)), DWORD(k)});
        d.curves.push_back(std::move(curve));
    }
    return d;
}

void CDmtScope::LayOut(const RECT& rect) {
    // The base class lays out first; the zoom axis and the overview's marks are then set from the
    // capture. A capture shorter than the tone window is shown over its whole length.
    CTraceGraphPage::LayOut(rect);
    const UINT points = UINT(m_scope.points);
    m_wndZoom.SetXAxis(points, std::min(points, kToneWindow), 0, m_scope.kHzPerPoint);
    m_wndOverview.m_bClip = m_scope.clipped ? TRUE : FALSE;
    m_wndOverview.m_nProbe = UINT(m_scope.indicator);
}

void CDmtScope::ExchangeReadouts(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_DMT_TONE, m_strTone);
    DDX_Text(pDX, IDC_DMT_KHZ, m_strFrequency);
    DDX_Text(pDX, IDC_DMT_PEAK, m_strPeak);
    DDX_Text(pDX, IDC_DMT_AVERAGE, m_strAverage);
    DDX_Text(pDX, IDC_DMT_BOTTOM, m_strBottom);
}

BOOL CDmtScope::OnInitDialog() {
    CTraceGraphPage::OnInitDialog();
    // The index follows the order of the legends given to the constructor: average, peak, bottom.
    // Each box starts checked, whether or not the record holds its curve.
    for (size_t k = 0; k < 3; ++k)
        TraceBox(k).SetCheck(BST_CHECKED);
    return TRUE;
}

// Only fills the strings; ExchangeReadouts ties them to the controls. Point 0 stands at one full
// step, so index 9 at 4.3125 kHz per point reads 43.1250.
void CDmtScope::ShowToneValues(UINT i) {
    m_strTone.Format(u"%d", int(i));
    m_strFrequency.Format(u"%.4f", double((i + 1) * m_scope.kHzPerPoint));
    m_strAverage = DmtLevelText(m_scope, kDmtAverage, int(i));
    m_strPeak = DmtLevelText(m_scope, kDmtPeak, int(i));
    m_strBottom = DmtLevelText(m_scope, kDmtBottom, int(i));
}

BOOL CDmtScope::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // A missing file or record is success with nothing written. Without a container the body is
    // located as for version 5, and the tone count argument is left untouched.
    if (!target.file || !record) return TRUE;
    return WriteDmtScopeCsv(target.file, IsdnRecordBody(record, container ? container->GetVersion() : 5),
                            IsdnWholeType(record));
}

MP_PAGE_CLASS(CDmtScope, MpCreatePage<CDmtScope>, MpPlainFilter, CDmtScope::ExportCsv);
MP_PAGE_CURSOR_STEP(CDmtScope, StepToneGraphCursor);
