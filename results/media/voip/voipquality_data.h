// Decoding of the VoIP voice-quality records: MOS (types 123 and 375), the
// near-end RTP statistics (80, 124, 376) and the far-end RTCP values with
// the network delay (125, 377). One row table per block serves the grid and
// the CSV lines; a field that the body does not wholly hold has no row.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_MOS_TYPE = 123, MP_VOIP_MOS_RXTX_TYPE = 375;
constexpr WORD MP_VOIP_RTP_OLD_TYPE = 80, MP_VOIP_RTP_TYPE = 124, MP_VOIP_RTP_VERDICT_TYPE = 376;
constexpr WORD MP_VOIP_RTCP_TYPE = 125, MP_VOIP_RTCP_VERDICT_TYPE = 377;

// The page's grid: "Parameter", "Value" (375: "Parameter", "Rx", "Tx"),
// then the rows of the record's fields. With csv the value texts are the
// export's (decimal comma, the unit in a column of its own) and no cell is
// coloured.
IsdnGrid DecodeVoipMos(const CMpRecordReader& record, bool csv);
IsdnGrid DecodeVoipRtp(const CMpRecordReader& record, bool csv);
IsdnGrid DecodeVoipRtcp(const CMpRecordReader& record, bool csv);

// The value divided by the divisor, "%d ms"; the four codes above 0xFFFB
// show their sentinel texts.
CString FormatNetworkDelay(WORD value, int divisor);

// Brings a type-80 body from the tester's byte order to the host's.
void SwapVoipRtpRecord80(CMpByteSwapper& body);

// CSV lines of types 123 and 375, 124 and 376, 125 and 377; any other record
// writes nothing.
BOOL ExportVoipMosCsv(HANDLE file, const tagMpRecord* record, BYTE version);
BOOL ExportVoipRtpCsv(HANDLE file, const tagMpRecord* record, BYTE version);
BOOL ExportVoipRtcpCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
