// The LLDP record (type 448): the neighbours found, their texts and values,
// and which system capabilities each supports and has enabled.
#pragma once

#include "ethrows.h"

#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

constexpr WORD ETH_LLDP_TYPE = 448;
constexpr size_t kLldpNeighbourSize = 143;

// The text of an LldpValue: kind byte, then 16 value bytes.
CString LldpValueText(BYTE kind, const BYTE value[16]);

enum class LldpCapability { Unsupported, Supported, Enabled };
struct LldpNeighbour {
    // Chassis ID, port description, system name, system description, port
    // ID, management address.
    CString texts[6];
    LldpCapability capabilities[8];
};
// The neighbours of a record of stored type 448, the count clamped to the
// entries the body holds; none for another type word.
std::vector<LldpNeighbour> DecodeLldp(const CMpRecordReader& record);
CString LldpCapabilityName(int bit);              // "Other" ... "Station"
CString LldpCapabilityText(LldpCapability state); // "Enabled", "Supported", "Unsupported"

BOOL ExportLldpCsv(HANDLE file, const tagMpRecord* record, BYTE version);
// The page's fill of the neighbour grid and the capability grid, both set
// up with their header row and label column.
void FillLldp(const tagMpRecord* record, BYTE version, CSpreadSheet& neighbours, CSpreadSheet& capabilities);

#pragma GCC visibility pop
