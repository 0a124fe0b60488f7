/*
 * Shows the line symmetry record in a configuration grid and a result grid, and exports it as CSV.
 * Both paths decode the record afresh with DecodeLqSymmetry, using the type word at byte 2, and
 * keep no decoded state in the page. The export is static and can therefore run without a window.
 */
#include "lqsymmetrypage.h"

#include "hmp5.h"
#include "linequalresource.h"
#include "lqsymmetry_data.h"

IMPLEMENT_DYNCREATE(CLQLclTab, CMDlgView)

CLQLclTab::CLQLclTab(CWnd* parent) : CMDlgView(IDD_LQ_SYMMETRY, parent) {}

CLQLclTab::~CLQLclTab() = default;

void CLQLclTab::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LQ_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_LQ_RESULT_GRID, m_gridResult);
}

BOOL CLQLclTab::OnCommand(WPARAM wParam, LPARAM lParam) {
    return OnCommandIgnoreEnter(wParam, lParam);
}

BOOL CLQLclTab::OnInitDialog() {
    CMDlgView::OnInitDialog();
    LqSymmetry symmetry;
    // If the record or container is absent, the default table is shown: header rows without data.
    if (m_pContainer && m_pRecord) {
        const CMpRecordReader reader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        symmetry = DecodeLqSymmetry(reader, MpGetWord(reinterpret_cast<const BYTE*>(m_pRecord) + 2));
    }
    FillIsdnGrid(m_gridConfig, LqLabelValueGrid(59466, 59467, symmetry.config));
    // The result grid has its own headings, and keeps them when its rows hold a failed verdict.
    FillIsdnGrid(m_gridResult, LqLabelValueGrid(5675, 5676, symmetry.result));
    SizeLqLabelValueGrid(m_gridConfig);
    SizeLqLabelValueGrid(m_gridResult);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CLQLclTab::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    if (!target.file || !record) return TRUE;
    // Version 5 is assumed when there is no container to ask.
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record),
                                 container ? container->GetVersion() : 5);
    return WriteLqSymmetryCsv(target.file,
                              DecodeLqSymmetry(reader, MpGetWord(reinterpret_cast<const BYTE*>(record) + 2)));
}

MP_PAGE_CLASS(CLQLclTab, MpCreatePage<CLQLclTab>, MpPlainFilter, CLQLclTab::ExportCsv);
