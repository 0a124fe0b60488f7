#include "voipqualitypages.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipquality_data.h"

namespace {

// The screen form of a decoder that builds grid or CSV rows.
template <IsdnGrid (*Decode)(const CMpRecordReader&, bool)>
MediaGrids QualityScreenGrids(const CMpRecordReader& record) {
    return MediaGrids{{Decode(record, false)}};
}

} // namespace

CVoipMosInfo::CVoipMosInfo(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_MOS, pParent, QualityScreenGrids<DecodeVoipMos>,
                     {{IDC_VOIP_MOS_GRID, {150, 402}}}) {}

// Both directions side by side take two narrower columns.
BOOL CVoipMosInfo::OnInitDialog() {
    CMediaGridPage::OnInitDialog();
    if (m_wndGrids[0].GetColumnCount() == 3) {
        m_wndGrids[0].SetColWidth(1, 130);
        m_wndGrids[0].SetColWidth(2, 130);
    }
    return TRUE;
}

CVoipRtpInfo::CVoipRtpInfo(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_RTP, pParent, QualityScreenGrids<DecodeVoipRtp>,
                     {{IDC_VOIP_RTP_GRID, {180, 372}}}) {}

CVoipRtcpInfo::CVoipRtcpInfo(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_RTCP, pParent, QualityScreenGrids<DecodeVoipRtcp>,
                     {{IDC_VOIP_RTCP_GRID, {180, 372}}}) {}

MP_PAGE_CLASS(CVoipMosInfo, MpCreatePage<CVoipMosInfo>, MpPlainFilter, IsdnCsvExport<ExportVoipMosCsv>);
MP_PAGE_CLASS(CVoipRtpInfo, MpCreatePage<CVoipRtpInfo>, MpPlainFilter, IsdnCsvExport<ExportVoipRtpCsv>);
MP_PAGE_CLASS(CVoipRtcpInfo, MpCreatePage<CVoipRtcpInfo>, MpPlainFilter, IsdnCsvExport<ExportVoipRtcpCsv>);
// The older RTP record arrives in the tester's byte order.
MP_BYTE_ORDER(MP_VOIP_RTP_OLD_TYPE, SwapVoipRtpRecord80);
