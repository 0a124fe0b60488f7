/*
 * Fills two dialog pages that show the access settings of an ISDN measurement. Decoding lies in
 * the AccessFill and Access02 functions; the pages choose the source and move the results into
 * their controls. CAccess collects its texts in an AccessTexts, copies them to its members and
 * lets UpdateData carry them to the static texts. CAccess02 builds an IsdnGrid of label and value
 * rows and hands it to the spreadsheet.
 */
#include "accesspage.h"

#include "access_data.h"
#include "isdnpage.h"
#include "isdncommon.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"

CAccess::CAccess(CWnd* pParent) : CMDlgView(IDD_ISDN_ACCESS, pParent) {}

// With the old fixed header the access data hangs on m_pAccess; otherwise a block of type 3 must
// be present. A null protocol has no data.
BOOL CAccess::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pAccess != nullptr;
    return pProtocol->GetBlock(MP_ACCESS_TYPE) != nullptr;
}

void CAccess::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACCESS_SELECTION_LABEL, m_wndSelectionLabel);
    DDX_Control(pDX, IDC_ACCESS_DATE_LABEL, m_wndDateLabel);
    DDX_Text(pDX, IDC_ACCESS_TARGET_NUMBER, m_strTargetNumber);
    DDX_Text(pDX, IDC_ACCESS_PROTOCOL, m_strProtocol);
    DDX_Text(pDX, IDC_ACCESS_SIMULATION, m_strSimulation);
    DDX_Text(pDX, IDC_ACCESS_CONNECTION, m_strConnection);
    DDX_Text(pDX, IDC_ACCESS_OWN_NUMBER, m_strOwnNumber);
    DDX_Text(pDX, IDC_ACCESS_SELECTION, m_strSelection);
    DDX_Text(pDX, IDC_ACCESS_DATE, m_strDate);
}

BOOL CAccess::OnInitDialog() {
    CMDlgView::OnInitDialog();
    AccessTexts texts;
    // A set s_pMeasureProtocol wins over the container. With neither source the texts stay empty
    // and the labels keep their template state.
    if (CMeasureProtocol* old = s_pMeasureProtocol) {
        if (IsdnOldFixedHeader(old))
            AccessFillFromOldHeader(texts, *old);
        else
            AccessFillFromProtocol(texts, *old);
    } else if (m_pContainer) {
        AccessFillFromContainer(texts, m_pRecord, *m_pContainer);
    }
    m_strOwnNumber = texts.ownNumber;
    m_strTargetNumber = texts.targetNumber;
    m_strConnection = texts.connection;
    m_strSimulation = texts.simulation;
    m_strProtocol = texts.protocol;
    m_strSelection = texts.selection;
    m_strDate = texts.date;
    // These flags work one way: a false flag leaves the label as the template made it.
    if (CWnd* label = GetDlgItem(IDC_ACCESS_PROTOCOL_LABEL)) {
        if (texts.protocolLabelHidden) label->ShowWindow(SW_HIDE);
        if (texts.framingLabel) label->SetWindowText(IsdnText(59647));
    }
    if (texts.showDateLabel) m_wndDateLabel.ShowWindow(SW_SHOW);
    if (texts.showSelectionLabel) m_wndSelectionLabel.ShowWindow(SW_SHOW);
    // FALSE copies from members to controls, so this must follow the assignments above.
    UpdateData(FALSE);
    return TRUE;
}

CAccess02::CAccess02(CWnd* pParent) : CMDlgView(IDD_ISDN_ACCESS02, pParent) {}

void CAccess02::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACCESS02_GRID, m_wndGrid);
}

BOOL CAccess02::OnInitDialog() {
    CMDlgView::OnInitDialog();
    IsdnGrid grid;
    grid.columns = 2;
    auto& header = grid.AddRow();
    header[0].text = IsdnText(59466);
    header[1].text = IsdnText(59467);
    // Rows come only from a container; with an old protocol set, the grid shows just its header.
    if (!s_pMeasureProtocol && m_pContainer)
        for (const auto& [label, value] : Access02RowsFromContainer(m_pRecord, *m_pContainer)) {
            auto& row = grid.AddRow();
            row[0].text = label;
            row[1].text = value;
        }
    FillIsdnGrid(m_wndGrid, grid);
    m_wndGrid.SetRowHeights(18);
    m_wndGrid.SetColWidth(0, 180);
    m_wndGrid.SetColWidth(1, 367);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CAccess, MpCreatePage<CAccess>, MpPlainFilter, nullptr);
MP_PAGE_CLASS(CAccess02, MpCreatePage<CAccess02>, MpPlainFilter, IsdnCsvExport<ExportAccess02Csv>);
MP_BYTE_ORDER(MP_ACCESS_TYPE, nullptr);
MP_BYTE_ORDER(MP_ACCESS02_TYPE, nullptr);
