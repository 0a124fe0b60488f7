// Decoding of the VoIP line configuration records (24 types, their layouts
// in voiplinelayouts_data): one list of rows that the page shows in its
// general, telephone and SIP grids and the CSV writes as lines, the codec
// list, and the byte-order converters of the four oldest types.
#pragma once

#include "../mediarows.h"
#include "afx.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

enum VoipLineGrid : int {
    VOIP_LINE_GENERAL = 0,
    VOIP_LINE_TELEPHONE = 1,
    VOIP_LINE_CODECS = 2,
    VOIP_LINE_SIP = 3
};

// One row: label and screen value, the CSV value and unit where the line
// differs, and on which output the row appears.
struct VoipLineRow {
    VoipLineGrid grid;
    CString label;
    CString value;
    CString csvValue;
    CString unit; // CSV column 3
    bool onScreen = true;
    bool inCsv = true;
};

struct VoipLineContents {
    bool known = false;      // a record of one of the 24 types in host order with its flags
    bool codecsShown = true; // the codec grid (and the CSV codec line)
    std::vector<VoipLineRow> rows;
    std::vector<CString> codecs; // the list in use
};

// The reader over the record's data: the oldest types (77 to 138) keep it
// at record byte 4 in either container version.
CMpRecordReader VoipLineReader(const CMpRecordReader& record);
VoipLineContents DecodeVoipLineConfig(const CMpRecordReader& record);
// The four grids in the order general, telephone, codec, SIP.
MediaGrids VoipLineConfigGrids(const CMpRecordReader& record);
// Heading "VoIP;", the rows as lines, then the codec line.
BOOL ExportVoipLineConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// Tester to host byte order of the oldest types, on the bytes from record
// byte 4 on.
void SwapVoipLineRecord77(CMpByteSwapper& body);
void SwapVoipLineRecord93(CMpByteSwapper& body);
void SwapVoipLineRecord97(CMpByteSwapper& body);
void SwapVoipLineRecord105(CMpByteSwapper& body);

#pragma GCC visibility pop
