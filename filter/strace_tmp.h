// The trace record types as the filter and its evaluation read them, until
// the shared trace record header is in the tree.
#pragma once

#include "win/types.h"

#pragma pack(push, 1)

// Packed time stamp: word 0 year (bits 0-11), month (12-15), day (16-20),
// hour (21-25), minute (26-31); word 1 second (bits 0-5), millisecond (6-15).
struct TRACE_TIME {
    DWORD dw[2];
};
static_assert(sizeof(TRACE_TIME) == 8);

// A trace record: a 20-byte head, then wLen data bytes (at most 2048).
struct _STRACE {
    DWORD dwDevId;
    DWORD dwNr;
    TRACE_TIME stTime;
    BYTE bType;
    BYTE bFlag;
    WORD wLen;
    BYTE abData[2048];
};
static_assert(sizeof(_STRACE) == 2068);

#pragma pack(pop)
