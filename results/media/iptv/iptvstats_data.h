// Decoding of the IPTV overall statistics (type 300, 44 bytes) and packet
// statistics (type 301, 42 bytes): one row of minimum, maximum, average and
// sum per statistic that the row mask selects.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The grid of a whole unflagged 300 (301); csv: the lines' texts and order.
IsdnGrid DecodeIptvOverall(const CMpRecordReader& record, bool csv = false);
IsdnGrid DecodeIptvPackets(const CMpRecordReader& record, bool csv = false);

// The heading "Overall;" ("Packets;") for every record, then the lines.
BOOL ExportIptvOverallCsv(HANDLE file, const tagMpRecord* record, BYTE version);
BOOL ExportIptvPacketsCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
