/*
 * Shows a version record as a dialog page: OnInitDialog decodes the page's record into the grid
 * control that DoDataExchange binds, and the closing macro ties page creation, filter and CSV
 * export to the class.
 */
#include "kelversionpage.h"

#include "../isdn/isdnpage.h"
#include "copperpage.h"
#include "copperresource.h"
#include "kelversion_data.h"
#include "mptypes.h"

CKelVersion::CKelVersion(CWnd* pParent) : CMDlgView(IDD_KEL_VERSION, pParent) {}

CKelVersion::~CKelVersion() = default;

void CKelVersion::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VERSION_GRID, m_wndGrid);
}

BOOL CKelVersion::OnInitDialog() {
    CMDlgView::OnInitDialog();
    FillIsdnGrid(m_wndGrid, DecodeKelVersion(CopperPageRecord(*this)));
    SizeLabelValueGrid(m_wndGrid, 367);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CKelVersion, MpCreatePage<CKelVersion>, MpPlainFilter, IsdnCsvExport<ExportKelVersionCsv>);
