/*
 * Shows the bits and SNR margin records as plain tone grids without a graph. Each page builds its
 * contents from its record when the dialog is initialised and passes the grid to the shared
 * ShowGrid. The pages hold no decoding of their own.
 */
#include "tonetablepages.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "bits_data.h"
#include "classicsource.h"
#include "mptypes.h"
#include "tonecontents_data.h"

CAdslToneTable::CAdslToneTable(UINT templateId, CWnd* pParent) : CMDlgView(templateId, pParent) {}

void CAdslToneTable::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_TONE_TABLE_GRID, m_Grid);
}

void CAdslToneTable::ShowGrid(const IsdnGrid& grid, int tones) {
    // Only a count of exactly 512 sets the flag.
    m_bTone512 = tones == 512;
    // The fill comes before the sizing, as the column widths depend on the cell texts.
    FillIsdnGrid(m_Grid, grid);
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.SetRowHeights(18);
        m_Grid.AutoSizeColumns(TRUE);
        m_Grid.ShowScrollBar(SB_VERT, TRUE);
        m_Grid.ShowScrollBar(SB_HORZ, FALSE);
    }
    UpdateData(FALSE);
}

CBitsTab::CBitsTab(CWnd* pParent) : CAdslToneTable(IDD_ADSL_BITS_TABLE, pParent) {}

BOOL CBitsTab::OnInitDialog() {
    // The dialog is initialised first, so that ShowGrid finds its controls in place.
    CMDlgView::OnInitDialog();
    const AdslClassicSource source = AdslClassicPageSource(*this);
    const AdslBitsContents contents = BuildAdslBitsTable(source.data, source.type);
    ShowGrid(contents.grid, contents.tones);
    return TRUE;
}

CSnmTab::CSnmTab(CWnd* pParent) : CAdslToneTable(IDD_ADSL_SNR_TABLE, pParent) {}

BOOL CSnmTab::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslToneContents contents =
        BuildAdslToneContents(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord), AdslToneKind::Snr);
    ShowGrid(contents.grid, contents.tones);
    return TRUE;
}

MP_NAMED_CREATOR("CBitsTab", MpCreatePage<CBitsTab>);
MP_NAMED_CREATOR("CSnmTab", MpCreatePage<CSnmTab>);
