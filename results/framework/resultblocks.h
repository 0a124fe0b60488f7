// The result blocks that many result records embed (addresses, DNS lookup,
// BGP, port, VLAN and DHCPv6 settings, end cause, test status, service
// state), each with a grid form that fills rows of a page's grid and a CSV
// form that writes the same rows as lines ";label;value;".
//
// Grid forms write label and value into columns 0 and 1 of the row *row
// names and move the counter on; how each grows the grid is told below. The
// CSV forms return whether every line was written.
//
// The pointer forms read the block's full size from the pointer: callers
// that hold a record use the reader forms, which write nothing when the
// record does not hold the whole block at that body offset.
#pragma once

#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

class CGridCtrl;

// Block sizes.
enum : size_t {
    MP_IP_ADDRESS_BLOCK = 81,
    MP_DNS_LOOKUP_BLOCK = 105,
    MP_BGP_SETTINGS_BLOCK = 33,
    MP_PORT_SETTINGS_BLOCK = 58,
    MP_PORT_SETTINGS_V4_BLOCK = 41,
    MP_VLAN_SETTINGS_BLOCK = 16,
    MP_VLAN_TAG_BLOCK = 4,
    MP_DHCPV6_SETTINGS_BLOCK = 8,
    MP_DHCPV6_BASIC_BLOCK = 7,
    MP_END_CAUSE_BLOCK = 2,
    MP_TEST_STATUS_HEADER = 8,
    MP_SERVICE_STATE_BLOCK = 9,
};

// IP address (type 0 IPv4, 1 IPv6, 2 name): one row, label by type. The grid
// form adds no row (the caller sized the grid).
void FillGridIpAddress(const BYTE* block, UINT idIPv4Label, UINT idIPv6Label, UINT idNameLabel,
                       CGridCtrl* grid, int* row);
BOOL WriteCsvIpAddress(const BYTE* block, UINT idIPv4Label, UINT idIPv6Label, UINT idNameLabel, HANDLE file);
// DNS lookup: destination, then the IPv4 and/or IPv6 result by the family.
// The grid form adds a row before each row.
void FillGridDnsLookup(const BYTE* block, CGridCtrl* grid, int* row);
BOOL WriteCsvDnsLookup(const BYTE* block, HANDLE file);
// BGP settings: six rows; the grid form adds all six first and can put
// "L3 - " before each label; the CSV form puts the address row second.
void FillGridBgpSettings(const BYTE* block, CGridCtrl* grid, int* row, BOOL withLayerPrefix);
BOOL WriteCsvBgpSettings(const BYTE* block, HANDLE file);

// Port settings of the own or the remote test port (58-byte block, or the
// 41-byte block without IPv6). The grid forms add their first three rows at
// once, then one before each further row.
void FillGridPortSettings(const BYTE* block, BOOL ownPort, CGridCtrl* grid, int* row, BOOL withGatewayType);
BOOL WriteCsvPortSettings(const BYTE* block, BOOL ownPort, HANDLE file, BOOL withGatewayType);
void FillGridPortSettingsV4(const BYTE* block, BOOL ownPort, CGridCtrl* grid, int* row);
BOOL WriteCsvPortSettingsV4(const BYTE* block, BOOL ownPort, HANDLE file);
// VLAN settings (mode = number of tags); a mode above 3 writes its mode row
// with an empty value and the three stored tags. One grid row per row.
void FillGridVlanSettings(const BYTE* block, CGridCtrl* grid, int* row, BOOL withLayerPrefix);
BOOL WriteCsvVlanSettings(const BYTE* block, HANDLE file);
// The single VLAN tag of configuration records: id and priority when on.
BOOL ExportVlanRows(const BYTE* block, HANDLE file);
// DHCPv6 settings (8 bytes) and basic block (7 bytes, no use-prefix row).
void FillGridDhcpv6Settings(const BYTE* block, CGridCtrl* grid, int* row);
BOOL WriteCsvDhcpv6Settings(const BYTE* block, HANDLE file);
void FillGridDhcpv6Basic(const BYTE* block, CGridCtrl* grid, int* row);
BOOL WriteCsvDhcpv6Basic(const BYTE* block, HANDLE file);

// End cause and service state: the grid forms are CMDlgView::FillGridEndCause
// and CMDlgView::FillGridServiceState (mdlgview.h).
BOOL WriteCsvEndCause(const BYTE* block, HANDLE file);
BOOL WriteCsvServiceState(const BYTE* block, HANDLE file, BOOL withName);
// Test status header (first eight bytes of a result body); kind picks the
// exit-status table: 1 ping, 2 traceroute, 3 download, 4 test configuration,
// 5 configuration check, 6 test server status, any other PPP exit status.
void FillGridTestError(const BYTE* header, CGridCtrl* grid, int* row, BYTE kind);
BOOL WriteCsvTestError(const BYTE* header, HANDLE file, BYTE kind);

// The same through a record reader and the block's body offset: nothing is
// written (and TRUE returned) when the body does not hold the whole block.
void FillGridIpAddress(const CMpRecordReader& record, size_t offset, UINT idIPv4Label, UINT idIPv6Label,
                       UINT idNameLabel, CGridCtrl* grid, int* row);
BOOL WriteCsvIpAddress(const CMpRecordReader& record, size_t offset, UINT idIPv4Label, UINT idIPv6Label,
                       UINT idNameLabel, HANDLE file);
void FillGridDnsLookup(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row);
BOOL WriteCsvDnsLookup(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridBgpSettings(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row,
                         BOOL withLayerPrefix);
BOOL WriteCsvBgpSettings(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridPortSettings(const CMpRecordReader& record, size_t offset, BOOL ownPort, CGridCtrl* grid,
                          int* row, BOOL withGatewayType);
BOOL WriteCsvPortSettings(const CMpRecordReader& record, size_t offset, BOOL ownPort, HANDLE file,
                          BOOL withGatewayType);
void FillGridPortSettingsV4(const CMpRecordReader& record, size_t offset, BOOL ownPort, CGridCtrl* grid,
                            int* row);
BOOL WriteCsvPortSettingsV4(const CMpRecordReader& record, size_t offset, BOOL ownPort, HANDLE file);
void FillGridVlanSettings(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row,
                          BOOL withLayerPrefix);
BOOL WriteCsvVlanSettings(const CMpRecordReader& record, size_t offset, HANDLE file);
BOOL ExportVlanRows(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridDhcpv6Settings(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row);
BOOL WriteCsvDhcpv6Settings(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridDhcpv6Basic(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row);
BOOL WriteCsvDhcpv6Basic(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridEndCause(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row);
BOOL WriteCsvEndCause(const CMpRecordReader& record, size_t offset, HANDLE file);
void FillGridServiceState(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row,
                          BOOL withName);
BOOL WriteCsvServiceState(const CMpRecordReader& record, size_t offset, HANDLE file, BOOL withName);
void FillGridTestError(const CMpRecordReader& record, size_t offset, CGridCtrl* grid, int* row, BYTE kind);
BOOL WriteCsvTestError(const CMpRecordReader& record, size_t offset, HANDLE file, BYTE kind);

#pragma GCC visibility pop
