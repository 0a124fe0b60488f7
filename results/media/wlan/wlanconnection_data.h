// Decoding of the WLAN connection records (types 492, 564, 571 and 616): a
// link part in one of three layouts and a device part in one of two, each
// behind its presence flag.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr COLORREF kWlanHiddenSsid = RGB(102, 102, 102);

// Header "Parameter", "Value", then the rows of a whole unflagged record of
// the four types.
IsdnGrid DecodeWlanConnection(const CMpRecordReader& record);

// The heading "Connection;" for every record, then the lines of a whole
// unflagged record.
BOOL ExportWlanConnectionCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
