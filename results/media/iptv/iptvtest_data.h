// Decoding of the IPTV test record (types 297 and 534, the latter with the
// channel block of a source-specific multicast): configuration, result,
// stream and packet grids, the test error rows after the result rows.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The four grids of a whole unflagged 297 or 534; csv: the lines' texts
// (separators rewritten, no IGMP version).
MediaGrids DecodeIptvTest(const CMpRecordReader& record, bool csv = false);

// The heading "IPTV Test;" for every record, then the lines.
BOOL ExportIptvTestCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
