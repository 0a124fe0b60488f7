// Decoding of the TR-069 check records of group "VL 1": the first layouts
// (415, 434) and the later ones (574, 584, 596, 632), one table of where
// each keeps its blocks. Records are read as stored; a type word with bit 15
// set is none of them. The number count is clamped when read: the record
// itself is never changed.
#pragma once

#include "../iptest/iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

bool IsTr069Type(WORD wholeType);
bool IsTr069LaterType(WORD wholeType);

// The configuration rows; the result rows (connection, servers, numbers,
// internet check, second PPP) with the stop rules of the layout, which
// differ between the screen and the export of type 434.
void DecodeTr069Config(IpBytes body, WORD wholeType, IpItems& items);
void DecodeTr069Result(IpBytes body, WORD wholeType, IpItems& items);

// The JSON check of the later layouts: its check rows, then the listing of
// the response as key and value pairs.
void DecodeTr069JsonCheck(IpBytes body, WORD wholeType, IpItems& items);
struct Tr069JsonPair {
    CString key, value;
};
// The pairs of a flat JSON object written one pair a line, scanned within
// the text (at most 2048 bytes); keys and values cut at 127 bytes.
std::vector<Tr069JsonPair> ListTr069JsonResponse(IpBytes text);
// The response text of a later layout's JSON check (empty for another type).
IpBytes Tr069JsonResponse(IpBytes body, WORD wholeType);

BOOL WriteTr069Csv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
