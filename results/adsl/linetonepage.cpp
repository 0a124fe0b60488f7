/*
 * Runs the HLOG and QLN pages from one base class. The derived constructors fix the kind, and
 * OnInitDialog uses it to build the contents and to choose the graph layout. TakeTexts then lets a
 * derived page pick up the strings that only it shows.
 */
#include "linetonepage.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"

namespace {

// How each kind lays its line graph out.
struct LineGraphLayout {
    // The plot range and the label range span the same number of steps, so a label is the point
    // plus a constant. HLOG point 82 reads 82 - 99 = -17; QLN point 77 reads 77 - 150 = -73.
    // Changing one range means changing the other and the point formula.
    int bottom, top, labelMin, labelMax;
    const char16_t* caption;
    const char16_t* unit;
    BYTE unitCode;
    int xKind;
};

const LineGraphLayout& GraphLayoutOf(AdslToneKind kind) {
    static const LineGraphLayout kHlog{0, 105, -99, 6, u"HLOG", u"", 13, 1};
    static const LineGraphLayout kQln{0, 127, -150, -23, u"Quiet line noise", u"dBm/Hz", 12, 2};
    return kind == AdslToneKind::Hlog ? kHlog : kQln;
}

} // namespace

CAdslLineTonePage::CAdslLineTonePage(UINT templateId, AdslToneKind kind, CWnd* pParent)
    : CAdslTonePage(templateId, IDC_ADSL_LINE_TONE_GRID, IDC_ADSL_TONE_GRAPHIC, 4, pParent), m_kind(kind) {}

void CAdslLineTonePage::DoDataExchange(CDataExchange* pDX) {
    CAdslTonePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADSL_LINE_TONE_AVG_DS1, m_strAvgDs1);
    DDX_Text(pDX, IDC_ADSL_LINE_TONE_AVG_DS2, m_strAvgDs2);
}

BOOL CAdslLineTonePage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslToneContents contents =
        BuildAdslToneContents(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord), m_kind);
    m_bTone512 = contents.tones == 512;
    // Without the placeholder control the graph is not set up, but the grid and the averages are
    // still filled.
    if (CWnd* placeholder = GetDlgItem(IDC_ADSL_TONE_GRAPHIC)) {
        const LineGraphLayout& graph = GraphLayoutOf(m_kind);
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_Graph.SetScale(graph.bottom, graph.top, graph.labelMin, graph.labelMax, 1, &rect, this);
        m_Graph.m_strCaption = graph.caption;
        m_Graph.m_strUnit = graph.unit;
        m_Graph.m_axisY.nUnit = graph.unitCode;
        m_Graph.m_bGapLines = TRUE;
        m_Graph.SetXAxis(UINT(contents.tones), graph.xKind, 4.3125f);
        for (const AdslTonePoint& point : contents.points)
            m_Graph.AddLineValue(point.value, point.attribute, 0);
    }
    FillIsdnGrid(m_Grid, contents.grid);
    LayOutGrid();
    m_strAvgDs1 = contents.avgDs1;
    m_strAvgDs2 = contents.avgDs2;
    // Must come before UpdateData(FALSE), or the derived page's strings would not reach their
    // controls.
    TakeTexts(contents);
    TakeHitRect();
    UpdateData(FALSE);
    return TRUE;
}

CAdslHlogGraph::CAdslHlogGraph(CWnd* pParent)
    : CAdslLineTonePage(IDD_ADSL_HLOG, AdslToneKind::Hlog, pParent) {}

// Adds the two fields that only the HLOG page exchanges; the base call covers the shared averages.
void CAdslHlogGraph::DoDataExchange(CDataExchange* pDX) {
    CAdslLineTonePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADSL_HLOG_AVG_US, m_strAvgUs);
    DDX_Text(pDX, IDC_ADSL_HLOG_DS_LABEL, m_strDsLabel);
}

void CAdslHlogGraph::TakeTexts(const AdslToneContents& contents) {
    m_strAvgUs = contents.avgUs;
    m_strDsLabel = contents.dsLabel;
}

CAdslQlnGraph::CAdslQlnGraph(CWnd* pParent) : CAdslLineTonePage(IDD_ADSL_QLN, AdslToneKind::Qln, pParent) {}

// Both pages register the same export function, so the CSV column does not depend on the page
// class.
MP_PAGE_CLASS(CAdslHlogGraph, MpCreatePage<CAdslHlogGraph>, MpPlainFilter, CAdslTonePage::ExportCsv);
MP_PAGE_CLASS(CAdslQlnGraph, MpCreatePage<CAdslQlnGraph>, MpPlainFilter, CAdslTonePage::ExportCsv);
