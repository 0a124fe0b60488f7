// Decoding of the VoIP QoS configuration (record type 312, 8 bytes: RTP and
// SIP input types, ToS and DSCP bytes, VLAN priorities): the parameter rows
// of the grid, which the CSV writes as lines.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_VOIP_QOS_CONFIG_TYPE = 312;

// Header row "Parameter", "Value", then the eight rows of a whole unflagged
// 312.
IsdnGrid DecodeVoipQosConfig(const CMpRecordReader& record);

// No heading; the rows as lines.
BOOL ExportVoipQosConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
