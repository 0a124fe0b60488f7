// Decoding of the VoIP call generator result (record types 456 and 501):
// the call configuration with the ringing check, the connected count and
// the test error rows.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_MULTICALL_TYPE = 456, MP_VOIP_MULTICALL2_TYPE = 501;

// The configuration and the result grid, both with the header "Parameter",
// "Value", then the rows of a whole unflagged 456 or 501; a 501's test
// error rows follow in the result grid.
MediaGrids DecodeVoipMultiCall(const CMpRecordReader& record);

// The heading "Call generator;" for every record, then the rows as lines.
BOOL ExportVoipMultiCallCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
