// Decoding of the IPTV MPEG record (type 302, 76 bytes): the transport
// stream error rows and the rate rows.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The stream grid and the rate grid of a whole unflagged 302; csv: the
// lines' texts and order (the bytes line before the packets line).
MediaGrids DecodeIptvMpeg(const CMpRecordReader& record, bool csv = false);

// The heading "MPEG;" for every record, then the lines.
BOOL ExportIptvMpegCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
