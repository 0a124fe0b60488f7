/*
 * Shows the supplementary-service results of one record as a three-column grid. OnInitDialog finds
 * the record, its layout and the name list, from the older protocol object if one is set and
 * otherwise from the container, and hands all three to FeatureGrid.
 */
#include "featurespage.h"

#include "features_data.h"
#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"

CSupplServiceDlg4::CSupplServiceDlg4(CWnd* pParent) : CMDlgView(IDD_ISDN_FEATURES, pParent) {}

BOOL CSupplServiceDlg4::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pFeatures != nullptr;
    for (int type : {MP_SUPPL_SERV_TEST_TYPE, MP_SUPPL_SERV_TEST_01_TYPE, MP_SUPPL_SERV_TEST_02_TYPE,
                     MP_SUPPL_SERV_TEST_03_TYPE, MP_SUPPL_SERV_TEST_04_TYPE})
        if (pProtocol->GetBlock(type)) return TRUE;
    return FALSE;
}

void CSupplServiceDlg4::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FEATURES_GRID, m_wndGrid);
}

BOOL CSupplServiceDlg4::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Backs the record when it is rebuilt from a fixed header, so it must outlive the FeatureGrid
    // call.
    BYTE oldRecord[kFeatureRecordRoom];
    int layout = -1;
    IsdnBytes record;
    FeatureNames names = FeatureNames::DSS1;
    if (s_pMeasureProtocol) {
        record = FeatureRecordFromProtocol(*s_pMeasureProtocol, oldRecord, layout);
        names = FeatureNamesOfProtocol(*s_pMeasureProtocol);
    } else if (m_pContainer) {
        layout = FeatureLayoutIndex(IsdnWholeType(m_pRecord));
        if (layout >= 0) record = IsdnPageRecordBody(*this);
        names = IsProtocol1TR6() ? FeatureNames::Protocol1TR6 : FeatureNames::DSS1;
    }
    // With layout -1 FeatureGrid returns the header row alone, so the page then shows an empty
    // table.
    FillIsdnGrid(m_wndGrid, FeatureGrid(record, layout, names));
    m_wndGrid.AutoSizeColumns(TRUE);
    return TRUE;
}

MP_PAGE_CLASS(CSupplServiceDlg4, MpCreatePage<CSupplServiceDlg4>, MpPlainFilter,
              IsdnCsvExport<ExportFeaturesCsv>);
// The count, results and causes of this type are read as single bytes, so they have no order to
// swap.
MP_BYTE_ORDER(MP_SUPPL_SERV_TEST_04_TYPE, nullptr);
