/*
 * Fills the rating page once, when its dialog starts. OnInitDialog styles the two labels, decodes
 * the record, puts the overall verdict into the value label and the single verdicts into the grid.
 */
#include "ratingpage.h"

#include "../isdn/isdnpage.h"
#include "copperpage.h"
#include "copperresource.h"
#include "mptypes.h"
#include "rating_data.h"

CKelATRating::CKelATRating(CWnd* pParent) : CMDlgView(IDD_KEL_RATING, pParent) {}

CKelATRating::~CKelATRating() = default;

void CKelATRating::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RATING_GRID, m_wndGrid);
    DDX_Control(pDX, IDC_RATING_HEADLINE, m_wndHeadline);
    DDX_Control(pDX, IDC_RATING_VALUE, m_wndValue);
}

BOOL CKelATRating::OnInitDialog() {
    CMDlgView::OnInitDialog();
    StyleResultLabels(m_wndHeadline, m_wndValue);
    const KelRatingView view = DecodeKelRating(CopperPageRecord(*this));
    if (view.hasOverall) {
        const KelRatingLook& look = view.overall;
        // CLR_DEFAULT means no colour of its own, so the label then keeps what StyleResultLabels
        // gave it.
        if (look.labelBk != CLR_DEFAULT) m_wndValue.SetBkColor(look.labelBk, FALSE);
        if (look.labelText != CLR_DEFAULT) m_wndValue.SetTextColor(look.labelText, FALSE);
        m_wndValue.SetText(look.text, FALSE);
    }
    // Filled even without an overall verdict: the view then still holds its header row.
    FillIsdnGrid(m_wndGrid, view.grid);
    SizeLabelValueGrid(m_wndGrid, 367);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CKelATRating, MpCreatePage<CKelATRating>, MpPlainFilter, IsdnCsvExport<ExportKelRatingCsv>);
