/*
 * Turns the page's record body and type into tone contents, then feeds those same contents to the
 * bar graph and to the grid.
 */
#include "snmpage.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "tonecontents_data.h"

CAdslSNMGraph::CAdslSNMGraph(CWnd* pParent)
    : CAdslTonePage(IDD_ADSL_SNM, IDC_ADSL_BAR_TONE_GRID, IDC_ADSL_TONE_GRAPHIC, 4, pParent) {}

BOOL CAdslSNMGraph::OnInitDialog() {
    // Names CMDlgView directly, so anything CAdslTonePage would add in its own override is
    // bypassed.
    CMDlgView::OnInitDialog();
    const AdslToneContents contents =
        BuildAdslToneContents(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord), AdslToneKind::Snr);
    m_bTone512 = contents.tones == 512;
    if (CWnd* placeholder = GetDlgItem(IDC_ADSL_TONE_GRAPHIC)) {
        CRect rect;
        placeholder->GetWindowRect(&rect);
        // GetWindowRect yields screen coordinates, while the graph is placed within this page.
        ScreenToClient(&rect);
        m_Graph.SetScale(0, 95, UINT(contents.tones), &rect, this, 1, 1, 4.3125f);
        for (const AdslTonePoint& point : contents.points)
            m_Graph.AddValue(point.value, point.attribute, 0);
    }
    FillIsdnGrid(m_Grid, contents.grid);
    LayOutGrid();
    TakeHitRect();
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CAdslSNMGraph, MpCreatePage<CAdslSNMGraph>, MpPlainFilter, CAdslTonePage::ExportCsv);
