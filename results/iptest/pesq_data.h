// Decoding of the PESQ records (types 103 and 158): test state, mode,
// destination, the two scores of a successful test or the causes of a
// failed one.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_PESQ_TYPE = 103,
    MP_PESQ_02_TYPE = 158,
};
constexpr UINT IDS_PESQ_TITLE = 477;

// The text of a test or PESQ server cause code ("0x%.2X" above the table).
CString PesqCauseText(BYTE code);
// The rows of a body of that whole type word (none for another type word,
// a flagged 158 among them).
void DecodePesq(IpBytes body, WORD wholeType, IpItems& items);
// Title and lines of a record: the lines for type 158 only.
BOOL WritePesqCsv(HANDLE file, IpBytes body, WORD wholeType);

// Converter of type 103 (body): the two signed scores.
void SwapPesqRecord103(CMpByteSwapper& body);

#pragma GCC visibility pop
