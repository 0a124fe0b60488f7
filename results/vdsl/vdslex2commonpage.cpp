/*
 * Shows a line-settings record in three grids and exports it as CSV, both through the layout of
 * its stored type. On opening, the grids get their headers, then the settings, the diagnostic row
 * and the rated values, and their sizes last. The export needs no window and goes straight to the
 * CSV writer.
 */
#include "vdslex2commonpage.h"

#include "hmp5.h"
#include "vdslcommonpages.h"
#include "vdslex2common_data.h"
#include "vdslresource.h"

CVdslEx2Common::CVdslEx2Common(CWnd* pParent) : CMDlgView(IDD_VDSL_EX2_COMMON, pParent) {}

void CVdslEx2Common::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VDSL_COMMON_PARAMS, m_gridParameters);
    DDX_Control(pDX, IDC_VDSL_COMMON_RATED, m_gridRating);
    DDX_Control(pDX, IDC_VDSL_CARRIER_SETS, m_gridCarrierSets);
}

BOOL CVdslEx2Common::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpVdslCommonGrids(m_gridParameters, m_gridRating, &m_gridCarrierSets);
    const VdslEx2Layout* layout = m_pRecord ? FindVdslEx2Layout(m_pRecord->wType) : nullptr;
    if (m_pContainer && layout) {
        const CMpRecordReader r(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        FillVdslConfigItems(m_gridParameters, m_gridCarrierSets, r, layout->block, layout->head);
        VdslParamRow diagnostic;
        if (VdslDiagnosticRow(r, *layout, &diagnostic))
            AddVdslParamRow(m_gridParameters, diagnostic.label, diagnostic.value);
        // The verdict bytes start 26 bytes into the rating block: for type 381 the rated values
        // are at 20, the verdicts at 46.
        FillVdslVerdictRows(m_gridRating, r, layout->rating, layout->rating + kVdslRatingVerdicts);
    }
    SizeVdslCommonGrids(m_gridParameters, m_gridRating, &m_gridCarrierSets);
    return TRUE;
}

// Without a container the reader gets version 6. The tone count is left unchanged.
BOOL CVdslEx2Common::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return WriteCsvVdslEx2Common(
        CMpRecordReader(reinterpret_cast<const BYTE*>(record), container ? container->GetVersion() : 6),
        target.file);
}

MP_PAGE_CLASS(CVdslEx2Common, MpCreatePage<CVdslEx2Common>, MpPlainFilter, CVdslEx2Common::ExportCsv);
