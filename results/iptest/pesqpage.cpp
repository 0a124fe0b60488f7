/*
 * Shows a PESQ record in one grid filled by DecodePesq, exports it through WritePesqCsv and
 * registers the converter for type 103.
 */
#include "pesqpage.h"

#include "iptestresource.h"
#include "pesq_data.h"

CPesq::CPesq(CWnd* pParent) : CIpOneGridPage(IDD_IP_PESQ, pParent, IDC_PESQ_GRID, 402, DecodePesq) {}

BOOL CPesq::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WritePesqCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CPesq, MpCreatePage<CPesq>, MpPlainFilter, CPesq::ExportCsv);
MP_BYTE_ORDER(MP_PESQ_TYPE, SwapPesqRecord103);
