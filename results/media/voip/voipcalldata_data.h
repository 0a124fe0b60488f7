// Decoding of the VoIP call records (types 79, 109, 127, 359, 388, 454): a
// call configuration block and a call result block each, as the rows of the
// configuration and the result grid and as CSV lines.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The older types whose data starts at record byte 4 in either container.
constexpr WORD MP_VOIP_CALL_79_TYPE = 79, MP_VOIP_CALL_109_TYPE = 109;

// The text of a codec code; codes past the table "Unknown codec [0xNN]".
CString GetVoipCodecText(BYTE code);

// The record as the call data page reads it: types 79 and 109 from record
// byte 4 whatever the container's version, the others by their version.
CMpRecordReader VoipCallRecord(const BYTE* record, BYTE version);

// The configuration grid and the result grid ("Parameter", "Value" each).
MediaGrids DecodeVoipCallData(const CMpRecordReader& record);

// The configuration lines, then the result lines, of types 127, 359, 388
// and 454; any other record writes nothing.
BOOL ExportVoipCallDataCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// Bring the big-endian hours of the older types to the host's order; the
// bytes given start at record byte 4.
void SwapVoipCallRecord79(CMpByteSwapper& body);
void SwapVoipCallRecord109(CMpByteSwapper& body);

#pragma GCC visibility pop
