/*
 * Binds the download reader, decoder and CSV writer to a two-grid page and registers them. The
 * configuration block also has an export of its own, which needs no record.
 */
#include "downloadpage.h"

#include "download_data.h"
#include "iptestresource.h"
#include "measprot.h"
#include "mpfilters.h"

namespace {

const IpTwoGridSource kDownloadTwoGridSource{MP_DOWNLOAD_DATA_TYPE, DownloadRecordData, DecodeDownload};

} // namespace

CDownload::CDownload(CWnd* pParent)
    : CIpTwoGridPage(IDD_IP_DOWNLOAD, pParent, IDC_DOWNLOAD_CONFIG_GRID, IDC_DOWNLOAD_RESULT_GRID, 180, 367,
                     kDownloadTwoGridSource) {}

BOOL CDownload::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<DownloadRecordData, WriteDownloadCsv>>(target, record, container,
                                                                          toneCount);
}

BOOL CDownload::ExportDownloadConfig(IpBytes config, HANDLE file) {
    IpItems items(IpOut::Csv);
    AddDownloadConfigV2Items(items, config, 0);
    return WriteIpCsv(file, items);
}

// The caller must supply 285 readable bytes, since no length is passed. A null pointer becomes an
// empty view, for which no rows are added.
void CDownload::ExportDownloadConfig(const BYTE* config, HANDLE file) {
    ExportDownloadConfig(IpBytes{config, config ? kDownloadConfigV2Size : 0}, file);
}

MP_PAGE_CLASS(CDownload, MpCreatePage<CDownload>, MpPlainFilter, CDownload::ExportCsv);
// Swapping starts at record byte 4, where DownloadRecordData starts reading these two types, so
// the offsets agree.
MP_BYTE_ORDER_FROM_BYTE4(MP_DOWNLOAD_DATA_TYPE, SwapDownloadRecord46);
MP_BYTE_ORDER_FROM_BYTE4(MP_DOWNLOAD_DATA_02_TYPE, SwapDownloadRecord66);
