/*
 * Binds the shared two-grid page to the upload decoder, so that the page and its CSV export read
 * records through the same UploadRecordData.
 */
#include "uploadpage.h"

#include "iptestresource.h"
#include "measprot.h"
#include "upload_data.h"

namespace {

const IpTwoGridSource kUploadTwoGridSource{MP_UPLOAD_DATA_TYPE, UploadRecordData, DecodeUpload};

} // namespace

CUpload::CUpload(CWnd* pParent)
    : CIpTwoGridPage(IDD_IP_UPLOAD, pParent, IDC_UPLOAD_CONFIG_GRID, IDC_UPLOAD_RESULT_GRID, 150, 397,
                     kUploadTwoGridSource) {}

BOOL CUpload::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<UploadRecordData, WriteUploadCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CUpload, MpCreatePage<CUpload>, MpPlainFilter, CUpload::ExportCsv);
// The converter's offsets count from record byte 4, the same start that UploadRecordData uses for
// this type.
MP_BYTE_ORDER_FROM_BYTE4(MP_UPLOAD_DATA_TYPE, SwapUploadRecord59);
