// Decoding of the copper unit's versions (record type 201): label and value
// rows for the grid, the same rows without the options for the CSV.
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_KEL_VERSION_TYPE = 201;

// The grid: header "Parameter", "Value", then a row per present field and
// per set option; a field the record does not hold gives no row.
IsdnGrid DecodeKelVersion(const CMpRecordReader& record);
BOOL ExportKelVersionCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
