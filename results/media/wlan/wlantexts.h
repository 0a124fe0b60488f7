// The texts of the WLAN codes (operating mode, cipher, authentication suite,
// bit rate prefix, security encoding, WLAN error) and the WLAN error line,
// shared by every WLAN page. A code outside its table gives
// "!!! Unknown value !!!".
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

CString WlanModeText(BYTE code);
CString WlanCipherText(BYTE code);
CString WlanAuthSuiteText(BYTE code);
// 0 the empty text, 1 "K", 2 "M", 3 "G".
CString WlanRatePrefixText(BYTE code);
// 0 "Open", 1 "WEP", 2 "WPA", 3 "WPA2".
CString FormatWlanSecurity(BYTE code);
// Code 0 (no error) too gives the unknown-value text.
CString WlanErrorText(BYTE code);

// Appends the row "WLAN error:" and the code's text at *row, which grows by 1.
void FillGridWlanError(const BYTE* code, CSpreadSheet* grid, int* row);
// ";WLAN error:;<text>;" and a line feed.
BOOL WriteCsvWlanError(const BYTE* code, HANDLE file);

#pragma GCC visibility pop
