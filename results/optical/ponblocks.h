// Blocks that the GPON and XPON physical-layer records share: the serial
// number span of the configuration block, the gratuitous ARP byte, the
// identity block and the VLAN filter table of managed entities.
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

// "Serial number:" and "Password/SLID:" ("*****") of a span that holds the
// serial number, a zero byte and the password or SLID. A span without a
// zero byte (within the record) shows an empty serial number, so that no
// password byte is shown or written.
void AddSerialRows(PonRows& rows, const CMpRecordReader& record, size_t offset, size_t span);
// "Gratuitous ARP:" unless the byte is 251 or past the record.
void AddArpRow(PonRows& rows, const CMpRecordReader& record, size_t offset);

// The identity block (38 bytes): "Vendor ID:" ("-" for four 0xFF bytes),
// "Equipment ID:" and, withVersion, "Version:" with the 14 version bytes.
PonRows IdentityRows(const CMpRecordReader& record, size_t offset, bool withVersion);
void FillGridIdentity(CSpreadSheet& grid, const CMpRecordReader& record, size_t offset, int* row);
BOOL WriteCsvIdentity(const CMpRecordReader& record, size_t offset, HANDLE file);

// One VLAN entry in use of the filter table; cfi and pcp 251 when absent.
struct PonVlanRow {
    int number;
    WORD meId;
    BYTE fo;
    WORD vlanId;
    BYTE cfi, pcp;
};

// Rows numbered over the whole table, or by managed entity.
enum class VlanNumbering { OverTable, PerEntity };

// The entries in use of the 417-byte table at offset: at most 8 managed
// entities of at most 12 VLAN entries (larger counts count as 8 and 12),
// none past the record.
std::vector<PonVlanRow> DecodeVlanTable(const CMpRecordReader& record, size_t offset,
                                        VlanNumbering numbering);
// The VLAN grid: columns "No.", "ME ID", "FO", "VLAN", then "CFI" and
// "PCP" where an entry has them; one row per entry.
void FillGridVlanTable(CSpreadSheet& grid, const std::vector<PonVlanRow>& table);
// The header line (with "CFI" and "PCP" when any entry has them), then a
// line per entry.
BOOL WriteCsvVlanTable(const std::vector<PonVlanRow>& table, HANDLE file);

// The grids that the physical-layer pages share: the configuration rows,
// the result rows followed by the end-cause rows (endCause >= 0: the
// block's offset) and, when known, the VLAN table.
struct PonPhysicalGrids {
    CSpreadSheet& config;
    CSpreadSheet& result;
    CSpreadSheet& vlan;
};
void DrawPhysicalGrids(const PonPhysicalGrids& grids, const CMpRecordReader& record, const PonRows& config,
                       const PonRows& result, int endCause, const std::vector<PonVlanRow>* vlan);

#pragma GCC visibility pop
