// Decoding of the IPTV PID record (type 303: a row mask, a PID count and
// 61-byte PID entries): a transposed table, a column per PID and a row per
// parameter that the mask selects.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr size_t kIptvPidEntrySize = 61;

// The grid of a whole unflagged 303 with the entries the record holds (no
// more than its count); csv: the lines' texts.
IsdnGrid DecodeIptvPid(const CMpRecordReader& record, bool csv = false);

// The heading "PID;" for every record, then the lines.
BOOL ExportIptvPidCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
