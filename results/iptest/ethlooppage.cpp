#include "ethlooppage.h"

#include "ethloop_data.h"
#include "iptestresource.h"

namespace {
const IpTwoGridSource kEthLoopSource{kIpNoOldType, IpRecordBody, DecodeEthLoop};
} // namespace

CEthLoop::CEthLoop(CWnd* pParent)
    : CIpTwoGridPage(IDD_IP_ETH_LOOP, pParent, IDC_ETH_LOOP_CONFIG_GRID, IDC_ETH_LOOP_RESULT_GRID, 150, 397,
                     kEthLoopSource) {}

BOOL CEthLoop::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteEthLoopCsv>>(target, record, container, toneCount);
}

// Stored little-endian: nothing to convert, and a flagged record keeps its
// flag (headings and the title line only).
MP_PAGE_CLASS(CEthLoop, MpCreatePage<CEthLoop>, MpPlainFilter, CEthLoop::ExportCsv);
