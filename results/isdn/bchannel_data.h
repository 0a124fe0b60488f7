// Decoding of the B-channel page: the S0 texts of record type 13, the S2M
// channel grids of record type 4 and the CSV lines of both.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_BCHANNEL_S2M_TYPE = 4,
    MP_BCHANNEL_S0_TYPE = 13,
};
constexpr int kS2mChannels = 30;

// The texts of channels 1 and 2 for an S0 state; FALSE for a state above 3
// (or none), which keeps the template's texts.
BOOL BChannelS0Texts(int state, CString& channel1, CString& channel2);
// The grid of channels first to last (1 to 15 or 16 to 30) of an S2M body.
IsdnGrid BChannelS2mGrid(IsdnBytes s2m, int first, int last);
// Channels that carry a state: the count, clamped to 30 and to the record.
int BChannelS2mCount(IsdnBytes s2m);

BOOL ExportBChannelCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
