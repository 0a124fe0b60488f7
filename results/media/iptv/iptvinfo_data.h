// Decoding of the IPTV info record (types 295 and 533, the latter with the
// channel block of a source-specific multicast): configuration, result and
// channel grids, the test error rows after the result rows.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The three grids of a whole unflagged 295 or 533; csv: the lines' cells
// (durations and latency with their unit in a column of its own).
MediaGrids DecodeIptvInfo(const CMpRecordReader& record, bool csv = false);

// The heading "Info;" for every record, then the lines.
BOOL ExportIptvInfoCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
