// Decoding of the ping records: types 43, 257 and 296 (the ping page) and
// type 38 (the older ping page, with its access settings). The exit status
// block of the older layouts is iptestcommon.h's.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_PING_DATA_TYPE = 38,
    MP_PING_02_DATA_TYPE = 43,
};
constexpr UINT IDS_PING_TITLE = 59564;

// The rows of a type-43, 257 or 296 body (nothing for another whole type
// word). Grid: error rows stand below result and DNS rows. CSV: the
// export's rules.
void DecodePing02(IpBytes body, WORD wholeType, IpItems& config, IpItems& result);
// Title and lines of a record; nothing for another whole type word.
BOOL WritePing02Csv(HANDLE file, IpBytes body, WORD wholeType);

// The ping settings block (destination type at offset, then destination,
// pings, delay, packet size and, when withFragmentation, fragmentation).
void AddPingConfigItems(IpItems& items, IpBytes bytes, size_t offset, bool withFragmentation);
// The 32-byte ping result: counts, then minimum, maximum, average time.
void AddPingResultItems(IpItems& items, IpBytes bytes, size_t offset);

// The older ping page: configuration rows and the texts of its result band.
struct Ping38Texts {
    bool filled = false;      // a type-38 body was read
    bool resultValid = false; // the result band shows counts and times
    CString sent, received, repeated, checksumErrors, errors, minimum, average, maximum;
    CString testError, pppdExit, scriptExit;
    bool showPppdExit = false, showScriptExit = false;
};
Ping38Texts DecodePing38(IpBytes body, IpItems& config);

// Converter of type 43 (body): the settings' u16 at 55, 57 and u32 at 51,
// then the result's eight u32 when the result-valid byte is set.
void SwapPingRecord43(CMpByteSwapper& body);

#pragma GCC visibility pop
