// Decoding of the layer-1 status page (record type 12): its eleven texts,
// its CSV lines and the record's byte-order converter.
#pragma once

#include "afx.h"
#include "isdnbytes.h"

#pragma GCC visibility push(default)

constexpr WORD MP_L1_S2M_STATUS_TYPE = 12;

struct L1StatusTexts {
    CString signal, duration, fas, aBit, ais, crcError, codeError, crc4, eBit, frameError, lineCode;
};

// The page's texts; forCsv writes the duration without blanks. A field the
// body does not hold gives an empty text.
L1StatusTexts DecodeL1Status(IsdnBytes body, bool forCsv);
// "count (rate)" with the rate count / divisor, 0 for a divisor of 0.
CString FormatErrorRate(DWORD count, ULONGLONG divisor);
// The big-endian counters and bases to host order.
void SwapL1StatusRecord(CMpByteSwapper& body);

BOOL ExportL1StatusCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
