// The WLAN scan records (types 450, 478 and 563): an end cause block, the
// scan part (device status, an access point table and a detail table) and,
// in 478 and 563, a WLAN error code; their CSV lines.
#pragma once

#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr WORD MP_WLAN_SCAN450_TYPE = 450, MP_WLAN_SCAN478_TYPE = 478, MP_WLAN_SCAN563_TYPE = 563;
constexpr size_t kWlanScan450Size = 4358, kWlanScan478Size = 4408, kWlanScan563Size = 17614;

// A scan part of layout 450 in layout 478: the 4408 bytes start zeroed,
// each access point entry's 32 SSID bytes go into the 33-byte field and the
// fields behind it one byte further on; the rest moves as it stands. scan
// holds kWlanScan450Size bytes, out kWlanScan478Size.
void ConvertWlanScan450To478(const BYTE* scan, BYTE* out);

// The scan part's lines (layout 478 or 563, of the size that layout has).
BOOL WriteCsvWlanScan(const BYTE* scan, size_t size, HANDLE file);

// The number in the format ("%d dBm").
CString WlanNumberText(const char16_t* format, int v);
// The label of the string id, then " n"; without keepColon the label's
// trailing colon goes.
CString WlanNumberedLabel(UINT id, int n, bool keepColon);

// The heading "WLAN;" for every record, then the lines of a whole
// unflagged record of the three types.
BOOL ExportWlanScanCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
