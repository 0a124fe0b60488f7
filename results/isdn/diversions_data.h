// Decoding of the diversion page (record type 11 with its list from a
// type-14 or type-193 record) and its CSV lines.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

class CHmp5;
class CMeasureProtocol;

enum : WORD {
    MP_CF_TEST_TYPE = 11,
    CF_I_FILD_TYPE = 14,
    MP_CF_I_FILD_02_TYPE = 193,
};
constexpr size_t kCfEntrySize = 25;
constexpr size_t kCfListRecordSize = 252; // type 14: ten entries from byte 2
constexpr size_t kCfOldListPart = 251;    // the older header's list part

// A list of diversion entries: where the first entry lies and how many the
// list may hold (10 or 75).
struct CfList {
    IsdnBytes record;
    size_t firstEntry = 0;
    int limit = 0;

    bool Present() const { return record.data != nullptr; }
    // Entries that lie wholly in the record, at most the limit.
    int HeldEntries() const;
    IsdnBytes Entry(int index) const; // 0-based
};
CfList CfTenEntryList(IsdnBytes type14);
CfList CfLongList(IsdnBytes type193);

struct CfSources {
    IsdnBytes own; // the type-11 record: byte 2 is the count
    CfList list;
};
// The container's last type-14 record, else its last type-193 record.
CfList CfListFromContainer(const CHmp5& container);
// The older protocol's record and list; the header formats 2 and 3 copy
// theirs into buffers of 3 and kCfListRecordSize bytes.
CfSources CfSourcesFromProtocol(const CMeasureProtocol& protocol, BYTE* ownBuffer, BYTE* listBuffer);

struct CfView {
    int rows = 0;               // diversions shown
    bool furtherActive = false; // the count exceeds the list's limit
    bool noDiversions = true;   // no list or a count of 0: the message alone
    IsdnGrid grid;
};
CfView DecodeDiversions(const CfSources& sources);
// The columns of diversion row i (1-based): number, kind, service, diverted
// and diverted-to number.
std::vector<CString> CfRowColumns(const CfList& list, int row);

BOOL ExportDiversionsCsv(HANDLE file, const tagMpRecord* record, const CHmp5* container);

#pragma GCC visibility pop
