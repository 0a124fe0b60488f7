// Decoding of the VoIP QoS result (record type 379, 20 bytes: RTP and SIP
// VLAN parts, RTP and SIP marking parts): the Rx/Tx grid and the CSV lines.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_QOS_RESULT_TYPE = 379;

// Header row "", "Rx", "Tx", then the rows of a whole unflagged 379.
IsdnGrid DecodeVoipQosResult(const CMpRecordReader& record);

BOOL ExportVoipQosResultCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
