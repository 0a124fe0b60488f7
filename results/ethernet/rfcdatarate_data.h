// The RFC 2544 data-rate record (types 504 and 625): where each test's rate
// and threshold came from, the common values and the per-frame-size values,
// as grid rows (the page has no CSV).
#pragma once

#include "ethrows.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

CString RfcRateModeText(int mode); // 0 "Relative", 1 "Absolute", else empty

// The rows under the header of a stored type word 504 or 625; none for
// another.
EthRows RfcDataRateRows(const CMpRecordReader& record);
// The page's fill of a grid set up with its header row.
void FillRfcDataRates(const tagMpRecord* record, BYTE version, CSpreadSheet& grid);

#pragma GCC visibility pop
