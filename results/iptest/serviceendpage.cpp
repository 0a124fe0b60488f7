/*
 * Connects the end-of-service decoder to a one-grid page: the base class receives DecodeServiceEnd
 * as a function, and the export uses WriteServiceEndCsv, which calls that same decoder.
 */
#include "serviceendpage.h"

#include "iptestresource.h"
#include "serviceend_data.h"

CServiceEnd::CServiceEnd(CWnd* pParent)
    : CIpOneGridPage(IDD_IP_SERVICE_END, pParent, IDC_SERVICE_END_GRID, 397, DecodeServiceEnd) {}

BOOL CServiceEnd::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteServiceEndCsv>>(target, record, container, toneCount);
}

// The records come in host order: nothing to convert.
MP_PAGE_CLASS(CServiceEnd, MpCreatePage<CServiceEnd>, MpPlainFilter, CServiceEnd::ExportCsv);
