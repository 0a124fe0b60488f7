/*
 * Shows the decoded diversions in a grid, or a message in its place when there are none.
 * OnInitDialog gathers the count record and the list from the older protocol object or the
 * container, lets DecodeDiversions judge them and sets the visibility of the three controls from
 * the result.
 */
#include "diversionspage.h"

#include "diversions_data.h"
#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mpfilters.h"
#include "mptypes.h"

CCfStateDlg4::CCfStateDlg4(CWnd* pParent) : CMDlgView(IDD_ISDN_DIVERSIONS, pParent) {}

BOOL CCfStateDlg4::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    // Two bytes are the least CfSourcesFromProtocol accepts, so the page reports data only where a
    // count can be read.
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pCfStates && pProtocol->m_nCfStatesLength >= 2;
    return pProtocol->GetBlock(MP_CF_TEST_TYPE) != nullptr;
}

void CCfStateDlg4::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CF_FURTHER, m_wndFurther);
    DDX_Control(pDX, IDC_CF_NONE, m_wndNone);
    DDX_Control(pDX, IDC_CF_GRID, m_wndGrid);
}

BOOL CCfStateDlg4::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // sources may point into these two buffers, so they must stay in scope until DecodeDiversions
    // has run.
    BYTE ownCopy[3];
    BYTE listCopy[kCfListRecordSize];
    CfSources sources;
    if (s_pMeasureProtocol) {
        sources = CfSourcesFromProtocol(*s_pMeasureProtocol, ownCopy, listCopy);
    } else {
        if (!m_pContainer) return FALSE;
        if (IsdnWholeType(m_pRecord) == MP_CF_TEST_TYPE) sources.own = IsdnPageRecordBody(*this);
        // The lists are looked up as records, so that every read stays
        // inside its record.
        sources.list = CfListFromContainer(*m_pContainer);
    }
    const CfView view = DecodeDiversions(sources);
    if (view.furtherActive) m_wndFurther.SetWindowText(IsdnText(59167));
    m_wndFurther.ShowWindow(view.furtherActive ? SW_SHOW : SW_HIDE);
    FillIsdnGrid(m_wndGrid, view.grid);
    if (!view.noDiversions) {
        m_wndNone.ShowWindow(SW_HIDE);
        m_wndGrid.AutoSizeColumns(TRUE);
    } else {
        m_wndNone.SetWindowText(IsdnText(7174));
        // Overrides the ShowWindow above: without a list, a positive count still sets
        // furtherActive.
        m_wndFurther.ShowWindow(SW_HIDE);
        m_wndGrid.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

namespace {
BOOL ExportDiversions(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return ExportDiversionsCsv(target.file, record, container);
}
} // namespace

MP_PAGE_CLASS(CCfStateDlg4, MpCreatePage<CCfStateDlg4>, FilterCfState, ExportDiversions);
MP_BYTE_ORDER(MP_CF_TEST_TYPE, nullptr);
