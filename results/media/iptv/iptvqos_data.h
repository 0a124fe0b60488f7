// Decoding of the IPTV QoS records: the configuration (type 451, 4 bytes:
// input type, ToS, DSCP, VLAN priority) and the result (type 452, 20 bytes:
// IGMP and UDP VLAN parts, IGMP and UDP marking parts).
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_IPTV_QOS_CONFIG_TYPE = 451, MP_IPTV_QOS_RESULT_TYPE = 452;

// Header "Parameter" and an empty column, then the four rows of a whole
// unflagged 451.
IsdnGrid DecodeIptvQosConfig(const CMpRecordReader& record);
// Header "", "Rx", "Tx", then the rows of a whole unflagged 452: priorities
// as "%d", nothing marked.
IsdnGrid DecodeIptvQosResult(const CMpRecordReader& record);

// The heading "QoS Config;" for every record, then the rows as lines.
BOOL ExportIptvQosConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version);
// No heading: the shared VLAN lines, then the marking rows as lines.
BOOL ExportIptvQosResultCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
