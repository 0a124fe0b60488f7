// The 2.4 GHz scope information record (type 471): the scope's error, or
// its device rows (serial number, software version and strings), then the
// end cause on the page only.
#pragma once

#include "../mediarows.h"

#pragma GCC visibility push(default)

constexpr WORD MP_WLAN_SCOPE_INFO_TYPE = 471;

MediaGrids DecodeWlanScopeInfo(const CMpRecordReader& record);
// The "WLAN;" title, then the rows of the grid as lines.
BOOL ExportWlanScopeInfoCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
