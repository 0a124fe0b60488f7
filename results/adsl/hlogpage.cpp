/*
 * Puts the contents built by BuildAdslHlog on the page: points into the line graph, texts into the
 * grid, averages into the bound strings. The CSV export is separate and reads the record itself,
 * without a page.
 */
#include "hlogpage.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "hlog_data.h"
#include "pertone_data.h"

CAdslHlogGraph::CAdslHlogGraph(CWnd* pParent)
    : CAdslTonePage(IDD_ADSL_HLOG, IDC_ADSL_HLOG_GRID, IDC_ADSL_TONE_GRAPHIC, 4, pParent) {}

BOOL CAdslHlogGraph::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    // A target without a tone table has no place for the column, which counts as success.
    if (!target.tones) return TRUE;
    // Without a container the body is located as for version 5.
    const IsdnBytes body = IsdnRecordBody(record, container ? container->GetVersion() : 5);
    return AppendAdslToneColumn(*target.tones, body, IsdnWholeType(record));
}

void CAdslHlogGraph::DoDataExchange(CDataExchange* pDX) {
    CAdslTonePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADSL_HLOG_AVG_DS1, m_strAvgDs1);
    DDX_Text(pDX, IDC_ADSL_HLOG_AVG_DS2, m_strAvgDs2);
    DDX_Text(pDX, IDC_ADSL_HLOG_AVG_US, m_strAvgUs);
    DDX_Text(pDX, IDC_ADSL_HLOG_DS_LABEL, m_strDsLabel);
}

BOOL CAdslHlogGraph::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslHlogContents contents = BuildAdslHlog(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord));
    // Follows the tone count of the record, which also sets the length of the x axis below.
    m_bTone512 = contents.tones == 512;
    if (CWnd* placeholder = GetDlgItem(IDC_ADSL_TONE_GRAPHIC)) {
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_Graph.SetScale(0, 105, -99, 6, 1, &rect, this);
        m_Graph.m_strCaption = u"HLOG";
        m_Graph.m_axisY.nUnit = 13;
        m_Graph.m_bGapLines = TRUE;
        m_Graph.SetXAxis(UINT(contents.tones), 1, 4.3125f);
        for (const AdslTonePoint& point : contents.points)
            m_Graph.AddLineValue(point.value, point.attribute, 0);
    }
    FillIsdnGrid(m_Grid, contents.grid);
    LayOutGrid();
    m_strDsLabel = contents.dsLabel;
    m_strAvgUs = contents.avgUs;
    m_strAvgDs1 = contents.avgDs1;
    m_strAvgDs2 = contents.avgDs2;
    TakeHitRect();
    // Copies the strings to the controls through DoDataExchange, so it has to follow their
    // assignment.
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CAdslHlogGraph, MpCreatePage<CAdslHlogGraph>, MpPlainFilter, CAdslHlogGraph::ExportCsv);
