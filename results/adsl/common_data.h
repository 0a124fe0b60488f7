// The ADSL common record (types 134 to 529): its parameter rows
// (configuration, diagnostic mode, status) and its evaluation grid for the
// page, and its CSV lines. Blocks are located through the layout table by
// the whole type word.
#pragma once

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

struct AdslCommonGrids {
    IsdnGrid params;     // "Parameter", "Value"
    IsdnGrid evaluation; // two heading rows, five columns
};

// Headings only for a type word that is no common type or an empty body.
AdslCommonGrids BuildAdslCommonGrids(IsdnBytes body, WORD typeWord);

// The tone count that a detected ADSL mode announces: 512 for modes 11 to
// 32 except 23, 25 and 30, else 256.
int AdslToneCountOfMode(int detectedMode);

// The CSV lines of a record body: caption, configuration, diagnostic mode,
// status and result block (types 139 to 529; nothing for any other word).
// The tone count only rises: it becomes the larger of the held and the
// announced count. FALSE at the first failed write.
BOOL ExportAdslCommonCsv(IsdnBytes body, WORD typeWord, HANDLE file, int* toneCount);

#pragma GCC visibility pop
