/*
 * Shows a download or upload record in two grids with its transfer rate drawn over time. The base
 * page receives the decoder for the grids as a callback. After the base initialisation the page
 * notes the placeholder's rectangle, decodes the graph in a separate step and draws it if the
 * record has one. The CSV export needs no dialog and leaves the graph out.
 */
#include "updownpage.h"

#include "ipserviceresource.h"
#include "updown_data.h"

#include <limits>

namespace {

constexpr IpTwoGridSource kUpDownSource{kIpNoOldType, IpRecordBody, DecodeUpDown};
constexpr BYTE kHoursUnit = 23;
constexpr int kTimeGraph = 9;
constexpr BYTE kNoValueSample = 255;

} // namespace

CUpDownGraph::CUpDownGraph(CWnd* pParent)
    : CIpTwoGridPage(IDD_UPDOWN, pParent, IDC_UPDOWN_CONFIG_GRID, IDC_UPDOWN_RESULT_GRID, 180, 367,
                     kUpDownSource) {}

void CUpDownGraph::DoDataExchange(CDataExchange* pDX) {
    CIpTwoGridPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPDOWN_GRAPHIC, m_graph);
}

BOOL CUpDownGraph::OnInitDialog() {
    CIpTwoGridPage::OnInitDialog();
    if (CWnd* placeholder = GetDlgItem(IDC_UPDOWN_GRAPHIC)) {
        placeholder->GetWindowRect(&m_rcGraph);
        // GetWindowRect answers in screen coordinates, but the rectangle is later passed on
        // together with this dialog, so it is converted first.
        ScreenToClient(&m_rcGraph);
    }
    m_graph.m_bGapLines = TRUE;
    RateGraph graph;
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (m_pContainer && DecodeRateGraph(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), type, graph))
        ShowRateGraph(graph);
    return TRUE;
}

void CUpDownGraph::ShowRateGraph(const RateGraph& graph) {
    m_graph.ShowWindow(SW_SHOW);
    // The label bounds keep signed integers (the drawing reads the axis):
    // a larger maximum saturates there. The axis holds the whole maximum.
    const int labelMax = graph.yMax > DWORD(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : int(graph.yMax);
    // Samples run from 0 to 200 and stand for 0 to the maximum: with a maximum of 50000, sample
    // 100 lies at 25000.
    m_graph.SetScale(0, 200, 0, labelMax, 1, &m_rcGraph, this);
    m_graph.m_axisY = GraphValueAxis{0, graph.yMax, 0, 1000, BYTE(graph.unit)};
    m_graph.m_nYLabelStep = graph.yLabelStep;
    m_graph.m_axisX = tagScopeAxis{0, graph.xMax, graph.xStep, 1, kHoursUnit};
    m_graph.SetXAxis(UINT(graph.samples.size()), kTimeGraph, 0.0f);
    for (BYTE sample : graph.samples) {
        // A missing sample is still added as a point, so that the samples after it keep their
        // place in time.
        if (sample == kNoValueSample)
            m_graph.AddLineValue(kGraphNoValue, 4, 0);
        else
            m_graph.AddLineValue(sample, 1, 0);
    }
}

BOOL CUpDownGraph::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                             int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteUpDownCsv>>(target, record, container, toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CUpDownGraph, MpCreatePage<CUpDownGraph>, MpPlainFilter, CUpDownGraph::ExportCsv);
