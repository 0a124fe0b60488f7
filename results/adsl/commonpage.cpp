/*
 * Shows an ADSL common record as two grids and passes its CSV export on. The page does no decoding
 * itself: it hands the record body and the whole type word to the builder, fills the grids from
 * the result and sets their sizes. The exports are static and work from the record without a page.
 */
#include "commonpage.h"

#include "../isdn/isdnpage.h"
#include "adslmac.h"
#include "adslresource.h"
#include "common_data.h"

CADSLCommon::CADSLCommon(CWnd* pParent) : CMDlgView(IDD_ADSL_COMMON, pParent) {}

BOOL CADSLCommon::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    // Without a container the body is read as for version 5.
    const IsdnBytes body = IsdnRecordBody(record, container ? container->GetVersion() : 5);
    return ExportAdslCommonCsv(body, IsdnWholeType(record), target.file, toneCount);
}

BOOL CADSLCommon::ExportMacAddress(const BYTE* block, HANDLE file) {
    return ExportAdslMacAddress(block, file);
}

void CADSLCommon::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADSL_EVALUATION_GRID, m_EvalGrid);
    DDX_Control(pDX, IDC_ADSL_COMMON_PARAM_GRID, m_ParamGrid);
}

BOOL CADSLCommon::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslCommonGrids grids = BuildAdslCommonGrids(IsdnPageRecordBody(*this), IsdnWholeType(m_pRecord));
    FillIsdnGrid(m_ParamGrid, grids.params);
    FillIsdnGrid(m_EvalGrid, grids.evaluation);
    // Sizes are set only for a grid that is attached to a window.
    if (m_ParamGrid.GetSafeHwnd()) {
        m_ParamGrid.SetRowHeights(18);
        m_ParamGrid.SetColWidth(0, 150);
        m_ParamGrid.SetColWidth(1, 402);
    }
    if (m_EvalGrid.GetSafeHwnd()) {
        static const int kWidths[] = {120, 135, 84, 135, 84};
        for (int c = 0; c < 5; ++c)
            m_EvalGrid.SetColWidth(c, kWidths[c]);
        m_EvalGrid.SetRowHeights(18);
        // Comes after the fixed widths, which would otherwise overwrite the fitted ones.
        m_EvalGrid.FitColumnsToTexts();
        m_EvalGrid.m_nRow = -1;
        m_EvalGrid.m_nCol = -1;
    }
    UpdateData(FALSE);
    return TRUE;
}

// Hands over the static export, so the CSV can be written without creating a page.
MP_PAGE_CLASS(CADSLCommon, MpCreatePage<CADSLCommon>, MpPlainFilter, CADSLCommon::ExportCsv);
