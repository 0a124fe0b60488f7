// Decoding of the MSN page (record type 30): the failure texts or the grid
// of reported numbers, and the CSV lines.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

constexpr WORD MP_MSN_INTERROGATION_TYPE = 30;
constexpr int kMsnEntries = 10;

struct MsnView {
    bool failed = false;
    CString message, errorLabel, errorNumber; // texts of a failed interrogation
    bool furtherNumbers = false;              // the count exceeds the entries
    IsdnGrid grid;                            // header row and one row per number
};

MsnView DecodeMsn(IsdnBytes body);
BOOL ExportMsnCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
