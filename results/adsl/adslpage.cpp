/*
 * Shows the decoded head and the rated values of one classic ADSL record in a dialog page. HasData
 * tells whether the older protocol holds a fitting record; OnInitDialog decodes the record into
 * string members and a sync flag, fills the grid and hides what does not apply to that sync state.
 * The strings reach the controls through the UpdateData call at the end, which runs
 * DoDataExchange, so members changed later need another exchange.
 */
#include "adslpage.h"

#include "../isdn/isdnpage.h"
#include "adslresource.h"
#include "classichead_data.h"
#include "classicsource.h"
#include "evaluation_data.h"
#include "measprot.h"
#include "mptypes.h"

namespace {

// The older fixed protocol holds at most one of these, taken in this order.
const WORD kOldTypes[] = {23, 25, 29, 35, 41, 63};

} // namespace

CADSL::CADSL(CWnd* pParent) : CMDlgView(IDD_ADSL_LINE, pParent) {}

BOOL CADSL::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    for (WORD type : kOldTypes)
        if (IsdnOldTypeData(pProtocol, type).data) return TRUE;
    return FALSE;
}

void CADSL::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_EVALUATION_GRID, m_Grid);
    DDX_Text(pDX, IDC_ADSL_CAUSE, m_strCause);
    DDX_Text(pDX, IDC_ADSL_SYNC, m_strSync);
    DDX_Text(pDX, IDC_ADSL_ACTIVATION, m_strActivation);
    DDX_Text(pDX, IDC_ADSL_CONFIGURED_MODE, m_strConfiguredMode);
    DDX_Text(pDX, IDC_ADSL_OWN_NUMBER, m_strOwnNumber);
    DDX_Text(pDX, IDC_ADSL_DETECTED_MODE, m_strDetectedMode);
    DDX_Text(pDX, IDC_ADSL_SHOWTIME, m_strShowtime);
    DDX_Text(pDX, IDC_ADSL_SHUTDOWN, m_strShutdown);
    DDX_Text(pDX, IDC_ADSL_TARGET_MARGIN, m_strTargetMargin);
}

void CADSL::Show(int id, bool shown) {
    // An id that the dialog does not hold is passed over.
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

BOOL CADSL::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslClassicSource source = AdslClassicPageSource(*this);
    const IsdnBytes data = source.data;
    const WORD type = source.type;
    const AdslClassicHead head = DecodeAdslClassicHead(data, type);
    m_bSyncState = head.syncState;
    m_strSync = head.sync;
    m_strCause = head.cause;
    m_strActivation = head.activation;
    m_strShowtime = head.showtime;
    m_strOwnNumber = head.ownNumber;
    m_strTargetMargin = head.targetMargin;
    m_strShutdown = head.shutdown;
    m_strConfiguredMode = head.configuredMode;
    m_strDetectedMode = head.detectedMode;
    Show(IDC_ADSL_TARGET_MARGIN_LABEL, head.marginLabelShown);
    Show(IDC_ADSL_SHUTDOWN_LABEL, head.shutdownLabelShown);

    // 23, 25 and 29 carry no rated values.
    const bool evaluated = type != 23 && type != 25 && type != 29;
    if (evaluated) FillIsdnGrid(m_Grid, AdslEvaluationGrid(BuildAdslEvaluation(data, type)));
    static const int kWidths[] = {188, 90, 80, 60, 80, 60};
    for (int c = 0; c < 6; ++c)
        m_Grid.SetColWidth(c, kWidths[c]);
    m_Grid.SetRowHeights(18);
    m_Grid.FitColumnsToTexts();
    m_Grid.m_nRow = -1;
    m_Grid.m_nCol = -1;
    bool gridShown = evaluated;
    // State 1 has no failure cause to show, and loses the detected label as well when the mode
    // text is empty. State 0 drops the detected mode and the evaluation, even for a type with
    // rated values. Any other state keeps gridShown as evaluated set it, so type 23 still shows no
    // grid.
    if (m_bSyncState == 1) {
        Show(IDC_ADSL_CAUSE_LABEL, false);
        Show(IDC_ADSL_CAUSE, false);
        if (m_strDetectedMode.IsEmpty()) Show(IDC_ADSL_DETECTED_LABEL, false);
    } else if (m_bSyncState == 0) {
        gridShown = false;
        Show(IDC_ADSL_DETECTED_LABEL, false);
        Show(IDC_ADSL_DETECTED_MODE, false);
    }
    Show(IDC_ADSL_EVALUATION_GRID, gridShown);
    Show(IDC_ADSL_EVALUATION_LABEL, gridShown);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CADSL, MpCreatePage<CADSL>, MpPlainFilter, nullptr);
