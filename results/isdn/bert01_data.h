// Decoding of the BERT page (record type 37): the value texts, the channel
// grids by interface, the G.821 and G.826 statistics grid, and the CSV
// lines. Fields at odd offsets are read through bytes.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

constexpr WORD MP_BERT_G821_G826_01_TYPE = 37;

struct Bert01View {
    bool ran = false; // result code 0: the page is filled
    CString result, duration, amountSent, bitErrors, bitErrorRate, threshold, pattern, patternBits;
    // Channel grids: which are shown and what they hold.
    bool smallShown = true, upperShown = true, lowerShown = true, statisticsShown = true;
    IsdnGrid small, upper, lower, statistics;
};

Bert01View DecodeBert01(IsdnBytes body);
BOOL ExportBert01Csv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
