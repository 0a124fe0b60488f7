/*
 * Hosts the frame-loss views: a set-up grid filled once, and a result grid that switches between
 * the summary and the steps of one frame size. OnInitDialog fills the grids and reveals the
 * buttons the record needs; the button handlers then redraw the result grid through ShowSummary or
 * ShowSteps. Print creators preset m_nSelectedFrame so that the page opens on one frame size.
 */
#include "rfcframelosspage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "rfcframeloss_data.h"
#include "rfcresulttable.h"

CRfc2544FrameLoss::CRfc2544FrameLoss(CWnd* pParent) : CMDlgView(IDD_RFC_FRAME_LOSS, pParent) {}

BEGIN_MESSAGE_MAP(CRfc2544FrameLoss, CMDlgView)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RFC_FRAME_BUTTON_FIRST, IDC_RFC_FRAME_BUTTON_LAST, OnFrameSizeButton)
ON_BN_CLICKED(IDC_RFC_SUMMARY_BUTTON, OnSummaryButton)
END_MESSAGE_MAP()

void CRfc2544FrameLoss::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFC_LOSS_GRAPHIC, m_graph);
    DDX_Control(pDX, IDC_RFC_SUMMARY_BUTTON, m_btnSummary);
    // The eight control ids must be consecutive, because OnFrameSizeButton gets the frame index
    // back by subtracting the first id.
    for (int i = 0; i < 8; ++i)
        DDX_Control(pDX, IDC_RFC_FRAME_BUTTON_FIRST + i, m_btnFrame[i]);
    DDX_Control(pDX, IDC_RFC_SETUP_GRID, m_gridSetup);
    DDX_Control(pDX, IDC_RFC_TABLE_GRID, m_gridResult);
}

// The fallback serves a page without a container; the code below tests m_pContainer before it
// reads the record.
BYTE CRfc2544FrameLoss::Version() const {
    return m_pContainer ? m_pContainer->GetVersion() : 5;
}

BOOL CRfc2544FrameLoss::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridSetup, {u"Parameter", u"Value"});
    // No header here, because each view sets its own columns.
    SetUpEthGrid(m_gridResult, {});
    m_graph.m_strTitle = u"Frame loss";
    m_graph.m_strYUnit = u"%";
    m_graph.m_strXUnit = u"Cfg rate (%)";
    if (m_pContainer && m_pRecord && IsRfcFrameLossRecord(m_pRecord, Version())) {
        FillRfcFrameLossSetup(m_pRecord, Version(), m_gridSetup);
        const std::vector<CString> sizes = RfcFrameLossButtonTexts(m_pRecord, Version());
        if (!sizes.empty()) {
            // 0xFF selects the summary; any other value is a frame index.
            if (m_nSelectedFrame == 0xFF)
                ShowSummary();
            else
                ShowSteps(m_nSelectedFrame);
        }
        m_btnSummary.ShowWindow(SW_SHOW);
        m_btnSummary.SetCheck(BST_CHECKED);
        // At most eight labels come back, which matches the size of m_btnFrame.
        for (size_t i = 0; i < sizes.size(); ++i) {
            m_btnFrame[i].ShowWindow(SW_SHOW);
            m_btnFrame[i].SetWindowText(sizes[i]);
        }
    }
    // Done after the fill, so that the rows just added get the height too.
    for (CSpreadSheet* grid : {&m_gridSetup, &m_gridResult})
        grid->SetRowHeights(18);
    m_gridSetup.SetColWidth(0, 225);
    m_gridSetup.SetColWidth(1, 327);
    m_gridResult.SetFormatAll(DT_RIGHT);
    UpdateData(FALSE);
    return TRUE;
}

void CRfc2544FrameLoss::ShowSummary() {
    m_graph.ShowWindow(SW_HIDE);
    ShowRfcLossSummary(m_pRecord, Version(), m_gridResult);
}

// The graph is revealed only if the steps were drawn; a refused frame size leaves grid and graph
// as they were.
void CRfc2544FrameLoss::ShowSteps(int frame) {
    if (ShowRfcLossSteps(m_pRecord, Version(), frame, m_gridResult, m_graph, RfcGraphArea(m_graph, *this),
                         this))
        m_graph.ShowWindow(SW_SHOW);
}

void CRfc2544FrameLoss::OnFrameSizeButton(UINT id) {
    if (!m_pContainer || !m_pRecord) return;
    ShowSteps(int(id) - IDC_RFC_FRAME_BUTTON_FIRST);
    // Alignment and row heights are applied again because the view has just rebuilt the grid's
    // rows and columns.
    m_gridResult.SetFormatAll(DT_RIGHT);
    m_gridResult.SetRowHeights(18);
    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CRfc2544FrameLoss::OnSummaryButton() {
    if (!m_pContainer || !m_pRecord) return;
    ShowSummary();
    m_gridResult.SetFormatAll(DT_RIGHT);
    m_gridResult.SetRowHeights(18);
    UpdateData(FALSE);
    Invalidate(TRUE);
}

namespace {

// The print job's creators, one per frame size: the page opens on that
// frame size's steps.
template <BYTE Frame>
CMDlgView* CreateFrameLossPrintPage(CWnd* parent, tagMpRecord* record, CHmp5* container, MpGroupSlot slot) {
    CMDlgView* view = MpCreatePage<CRfc2544FrameLoss>(parent, record, container, slot);
    // OnInitDialog reads this index, so it has to be set before the dialog is initialised.
    if (auto* page = dynamic_cast<CRfc2544FrameLoss*>(view)) page->m_nSelectedFrame = Frame;
    return view;
}

} // namespace

MP_PAGE_CLASS(CRfc2544FrameLoss, MpCreatePage<CRfc2544FrameLoss>, MpPlainFilter,
              EthCsvExport<ExportRfcFrameLossCsv>);
// The digit in the name is the zero-based frame index, so 0 to 7 cover the eight possible frame
// sizes.
MP_NAMED_CREATOR("CRfc2544FrameLoss0", CreateFrameLossPrintPage<0>);
MP_NAMED_CREATOR("CRfc2544FrameLoss1", CreateFrameLossPrintPage<1>);
MP_NAMED_CREATOR("CRfc2544FrameLoss2", CreateFrameLossPrintPage<2>);
MP_NAMED_CREATOR("CRfc2544FrameLoss3", CreateFrameLossPrintPage<3>);
MP_NAMED_CREATOR("CRfc2544FrameLoss4", CreateFrameLossPrintPage<4>);
MP_NAMED_CREATOR("CRfc2544FrameLoss5", CreateFrameLossPrintPage<5>);
MP_NAMED_CREATOR("CRfc2544FrameLoss6", CreateFrameLossPrintPage<6>);
MP_NAMED_CREATOR("CRfc2544FrameLoss7", CreateFrameLossPrintPage<7>);
