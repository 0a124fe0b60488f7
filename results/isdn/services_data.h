// Decoding of the service page (record types 6, 20, 26 and 32, four layouts
// of one result) and the CSV lines of type 32.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

class CMeasureProtocol;

enum : WORD {
    MP_SERVICE_TEST_TYPE = 6,
    MP_SERVICE_12_TEST_TYPE = 20,
    MP_SERVICE_15_TEST_TYPE = 26,
    MP_SERVICE_19_TEST_TYPE = 32,
};

// The grid with its header and one row per shown entry of a body of the
// layout's type (6, 20, 26, 32); another type gives the header alone.
IsdnGrid ServiceGrid(IsdnBytes body, int layoutType);
// The body and layout of an older protocol: the header's services part as
// a type-6 body (in buffer, which must hold 22 bytes), else the first of
// type data 6, 20, 26, 32. layoutType is 0 when there is none.
IsdnBytes ServiceBodyFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, int& layoutType);

BOOL ExportServicesCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
