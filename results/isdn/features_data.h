// Decoding of the feature page (record types 7, 16, 24, 27 and 34, five
// layouts of the supplementary-service test) and the CSV lines of type 34.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

class CMeasureProtocol;

enum : WORD {
    MP_SUPPL_SERV_TEST_TYPE = 7,
    MP_SUPPL_SERV_TEST_01_TYPE = 16,
    MP_SUPPL_SERV_TEST_02_TYPE = 24,
    MP_SUPPL_SERV_TEST_03_TYPE = 27,
    MP_SUPPL_SERV_TEST_04_TYPE = 34,
};
constexpr size_t kFeatureRecordRoom = 72; // the largest layout

// Layout index 0 to 4 of a record type, -1 for another type.
int FeatureLayoutIndex(int type);
// Features in a layout (18, 23, 26, 33, 35); 0 for none.
int FeatureLayoutEntries(int layout);
// The name's string id of entry 1 to 35, 0 for none. The 1TR6 list is the
// same in every layout.
UINT FeatureNameId(int entry, bool protocol1TR6, int layout);

// Which names the page shows.
enum class FeatureNames { None, DSS1, Protocol1TR6 };
// Header, then one row per listed entry among 1 to the count.
IsdnGrid FeatureGrid(IsdnBytes record, int layout, FeatureNames names);

// The record of an older protocol: the header's features part as a record
// of layout 0 (built in buffer, kFeatureRecordRoom bytes), else the first of
// type data 7, 16, 24, 27, 34. layout is -1 when there is none.
IsdnBytes FeatureRecordFromProtocol(const CMeasureProtocol& protocol, BYTE* buffer, int& layout);
// The names of an older protocol: header access byte 2 (no part: none),
// else type data 3 byte 3, DSS1 without it.
FeatureNames FeatureNamesOfProtocol(const CMeasureProtocol& protocol);

BOOL ExportFeaturesCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
