#include "voipmulticallpage.h"

#include "../../copper/copperpage.h"
#include "../../isdn/isdnpage.h"
#include "../mediapage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "resultblocks.h"
#include "voipmulticall_data.h"

CVoIPMultiCall::CVoIPMultiCall(CWnd* pParent) : CMDlgView(IDD_VOIP_MULTICALL, pParent) {}

CVoIPMultiCall::~CVoIPMultiCall() = default;

void CVoIPMultiCall::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOIP_MULTICALL_CONFIG, m_wndConfig);
    DDX_Control(pDX, IDC_VOIP_MULTICALL_RESULT, m_wndResult);
}

BOOL CVoIPMultiCall::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CMpRecordReader record = CopperPageRecord(*this);
    const VoipMultiCallGrids grids = DecodeVoipMultiCall(record);
    FillIsdnGrid(m_wndConfig, grids.configuration);
    FillIsdnGrid(m_wndResult, grids.result);
    if (grids.testError) {
        int row = m_wndResult.GetRowCount();
        FillGridTestError(record, 0, &m_wndResult, &row, 0);
    }
    SizeMediaGrid(m_wndConfig, {150, 402});
    SizeMediaGrid(m_wndResult, {150, 402});
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CVoIPMultiCall, MpCreatePage<CVoIPMultiCall>, MpPlainFilter,
              IsdnCsvExport<ExportVoipMultiCallCsv>);
