/*
 * Shows one decoded overview in a dialog. OnInitDialog does all the work in a single pass: it
 * decodes the record, overrides the label's look where the view asks for it, and fills the grid.
 */
#include "voipoverviewpage.h"

#include "../../copper/copperpage.h"
#include "../../isdn/isdnpage.h"
#include "../mediapage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipoverview_data.h"

CVoIPOverview::CVoIPOverview(CWnd* pParent) : CMDlgView(IDD_VOIP_OVERVIEW, pParent) {}

CVoIPOverview::~CVoIPOverview() = default;

// Ties the member objects to their dialog controls, which must happen before OnInitDialog styles
// or fills them.
void CVoIPOverview::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOIP_OVERVIEW_CAPTION, m_wndCaption);
    DDX_Control(pDX, IDC_VOIP_OVERVIEW_GRID, m_wndGrid);
    DDX_Control(pDX, IDC_VOIP_OVERVIEW_RESULT, m_wndResult);
}

BOOL CVoIPOverview::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Styling comes before the record's own colours, which would otherwise be at risk of being
    // overwritten.
    StyleResultLabels(m_wndCaption, m_wndResult);
    const VoipOverviewView view = DecodeVoipOverview(CopperPageRecord(*this));
    if (view.hasResult) {
        // CLR_DEFAULT means that the decoder chose no colour, so the styled one stays.
        if (view.resultBk != CLR_DEFAULT) m_wndResult.SetBkColor(view.resultBk, FALSE);
        if (view.resultFore != CLR_DEFAULT) m_wndResult.SetTextColor(view.resultFore, FALSE);
        m_wndResult.SetText(view.resultText, FALSE);
    }
    FillIsdnGrid(m_wndGrid, view.grid);
    SizeMediaGrid(m_wndGrid, {150, 130, 130});
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CVoIPOverview, MpCreatePage<CVoIPOverview>, MpPlainFilter,
              IsdnCsvExport<ExportVoipOverviewCsv>);
