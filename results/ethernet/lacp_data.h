// The LACP record (type 447): aggregator, keys and MAC address, or that no
// valid information came.
#pragma once

#include "ethrows.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

constexpr WORD ETH_LACP_TYPE = 447;

// The rows of a record of stored type 447; none for another type word.
EthRows LacpRows(const CMpRecordReader& record);
BOOL ExportLacpCsv(HANDLE file, const tagMpRecord* record, BYTE version);
void FillLacp(const tagMpRecord* record, BYTE version, CSpreadSheet& grid);

#pragma GCC visibility pop
