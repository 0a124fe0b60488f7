/*
 * Gives three single-grid pages their decoders and CSV writers, and lends block writers to code
 * that holds only a pointer to a block. Each constructor hands its decode function to the base
 * class, and the registrations at the end name the static ExportCsv functions. The pointer
 * functions build an IpItems list first and then write it as CSV lines or put it into a grid.
 */
#include "vlanpages.h"

#include "vlan_data.h"
#include "vlanresource.h"

namespace {

// A null block is nothing to write and counts as success. Otherwise the caller must guarantee size
// readable bytes, since the view is made from the constant alone.
BOOL WriteBlock(const BYTE* block, size_t size, void (*add)(IpItems&, IpBytes), HANDLE file) {
    if (!block) return TRUE;
    IpItems items(IpOut::Csv);
    add(items, IpBytes{block, size});
    return WriteIpCsv(file, items);
}

void AddPlainIpSettings(IpItems& items, IpBytes block) {
    AddVlIpSettings(items, block, VlIpSettingsForm::Plain);
}

} // namespace

CVLConfig::CVLConfig(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_CONFIG, pParent, IDC_MEDIA_SINGLE_GRID, 372, DecodeVlConfig, 180, false) {}

BOOL CVLConfig::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlConfigCsv>>(target, record, container, toneCount);
}

BOOL CVLConfig::ExportIpSettings(const BYTE* block, HANDLE file) {
    return WriteBlock(block, VL_IP_SETTINGS_BLOCK, AddPlainIpSettings, file);
}

BOOL CVLConfig::ExportDhcpServer(const BYTE* block, HANDLE file) {
    return WriteBlock(block, VL_DHCP_SERVER_BLOCK, AddVlDhcpServer, file);
}

// On entry *row is the first free row, on return the grid's row count, so calls can be chained.
// Cutting the grid to *row first makes appended rows start there, not after spare rows.
void CVLConfig::FillIpSettings(const BYTE* block, CGridCtrl* grid, int* row) {
    if (!block || !grid || !row) return;
    IpItems items(IpOut::Grid);
    AddPlainIpSettings(items, IpBytes{block, VL_IP_SETTINGS_BLOCK});
    grid->SetRowCount(*row); // rows from the counter on are free
    FillIpGrid(grid, items);
    *row = grid->GetRowCount();
}

CVLAssigned::CVLAssigned(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_ASSIGNED, pParent, IDC_MEDIA_SINGLE_GRID, 372, DecodeVlAssigned, 180, false) {}

BOOL CVLAssigned::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlAssignedCsv>>(target, record, container, toneCount);
}

BOOL CVLAssigned::ExportPptpServer(const BYTE* address, HANDLE file) {
    return WriteBlock(address, VL_PPTP_SERVER_BLOCK, AddVlPptpServer, file);
}

CVLResult::CVLResult(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_ASSIGNED, pParent, IDC_MEDIA_SINGLE_GRID, 402, DecodeVlResult) {}

BOOL CVLResult::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlResultCsv>>(target, record, container, toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CVLConfig, MpCreatePage<CVLConfig>, MpPlainFilter, CVLConfig::ExportCsv);
MP_PAGE_CLASS(CVLAssigned, MpCreatePage<CVLAssigned>, MpPlainFilter, CVLAssigned::ExportCsv);
MP_PAGE_CLASS(CVLResult, MpCreatePage<CVLResult>, MpPlainFilter, CVLResult::ExportCsv);
