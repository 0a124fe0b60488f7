// Decoding of the X.31 page (record type 10): the test status, the number
// used and the TEI grid, the CSV lines, and the record's converter.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

class CMeasureProtocol;

constexpr WORD MP_X_31_TEST_TYPE = 10;
constexpr size_t kX31BodySize = 49;
constexpr int kX31Entries = 4;

// TEI entries the body names and holds: the count, at most four.
int X31TeiCount(IsdnBytes body);
// The status text of the page (1TR6 is the caller's).
CString X31StatusText(IsdnBytes body);
// "No.: " and the number; empty without one.
CString X31NumberText(IsdnBytes body);
// The TEI grid; oldHeader shows "?" for layer 3, cause and diagnostic.
IsdnGrid X31TeiGrid(IsdnBytes body, bool oldHeader);
// The body of an older protocol: the header part as a body (in buffer, 49
// bytes) or the type data. oldHeader tells which.
IsdnBytes X31BodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, bool& oldHeader);
// The tester's record converter: the cause of each entry the count names
// (at most four). Type-10 records are taken in by clearing the flag alone,
// since the cause is read big-endian everywhere.
void SwapX31Record(CMpByteSwapper& body);

BOOL ExportX31Csv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
