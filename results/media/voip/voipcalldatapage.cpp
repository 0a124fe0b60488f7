/*
 * Builds the call page from two grid controls, listed in the order of the grids DecodeVoipCallData
 * returns, and registers it with its CSV export and the byte-order converters of the two old
 * types.
 */
#include "voipcalldatapage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipcalldata_data.h"

CVoipCallData::CVoipCallData(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_CALL_DATA, pParent, DecodeVoipCallData,
                     {{IDC_VOIP_CALL_CONFIG, {150, 402}}, {IDC_VOIP_CALL_RESULT, {150, 402}}}) {}

CMpRecordReader CVoipCallData::PageRecord() const {
    // Without a container or a record, the reader gets no data.
    if (!m_pContainer || !m_pRecord) return CMpRecordReader(nullptr, 5);
    return VoipCallRecord(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
}

MP_PAGE_CLASS(CVoipCallData, MpCreatePage<CVoipCallData>, MpPlainFilter,
              IsdnCsvExport<ExportVoipCallDataCsv>);
// Only the hours of the older types arrive in the tester's byte order.
MP_BYTE_ORDER_FROM_BYTE4(MP_VOIP_CALL_79_TYPE, SwapVoipCallRecord79);
MP_BYTE_ORDER_FROM_BYTE4(MP_VOIP_CALL_109_TYPE, SwapVoipCallRecord109);
