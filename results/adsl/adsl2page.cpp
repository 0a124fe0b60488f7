/*
 * Shows the ADSL2/2+ counters in a grid dialog: the record body is fetched when the dialog opens,
 * turned into a table and copied into the grid.
 */
#include "adsl2page.h"

#include "../isdn/isdnpage.h"
#include "adsl2_data.h"
#include "adslresource.h"
#include "mptypes.h"

CAdsl2::CAdsl2(CWnd* pParent) : CMDlgView(IDD_ADSL2_COUNTERS, pParent) {}

void CAdsl2::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL2_GRID, m_Grid);
}

BOOL CAdsl2::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // A type word other than 67 (a record still flagged) fills nothing.
    const IsdnBytes body = IsdnWholeType(m_pRecord) == 67 ? IsdnPageRecordBody(*this) : IsdnBytes{};
    // An empty body still gives the heading row, so the page then shows its column titles without
    // counters.
    FillIsdnGrid(m_Grid, Adsl2CounterGrid(body));
    static const int kWidths[] = {150, 200, 202};
    for (int c = 0; c < 3; ++c)
        m_Grid.SetColWidth(c, kWidths[c]);
    m_Grid.SetRowHeights(18);
    return TRUE;
}

MP_PAGE_CLASS(CAdsl2, MpCreatePage<CAdsl2>, MpPlainFilter, nullptr);
