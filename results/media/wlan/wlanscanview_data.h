// The WLAN scan records of every tester generation as the scan pages show
// them: one table of the six layouts, the working copy each page keeps (types
// 450 and 478 moved into the 563 layout), the three grids, and the CSV of
// types 570, 583 and 615. Every read stays inside the record's body.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

// The four page forms: networks and access points as separate lists (with
// one details row per security suite, or a details block per access point),
// or entries that carry their network and mark one entry per network head.
enum class WlanScanForm { Suites, Blocks, Heads };

// Offsets in one access-point entry; kWlanNone: the layout has no such field.
constexpr size_t kWlanNone = size_t(-1);
struct WlanEntryLayout {
    size_t size, mac, oui, protocol, mode, channel, frequency, suites, rate, prefix, level, quality, noise,
        snr;
    size_t ssid, head;
    bool prefixedRate; // a 32-bit rate in thousandths, shown as a prefixed value
};

struct WlanScanLayout {
    WORD type;
    size_t scanSize;    // of the working copy
    size_t errorOffset; // body offset of the WLAN error code; 0: none
    WlanScanForm form;
    size_t networks; // scan offset of the network list; kWlanNone: none
    size_t entries;  // scan offset of the access-point list
    const WlanEntryLayout* entry;
    bool timeColumn; // the network list shows the time
};

// The layout of a page's working copy for the record type (450 and 478: the
// 563 layout), null for other types.
const WlanScanLayout* WlanScanLayoutOf(WORD type);

// A page's working copy of one record: the scan block in the layout's form,
// zero where the record holds nothing, the counts limited to the entries the
// record holds, and the end cause and WLAN error code when present.
struct WlanScanWork {
    const WlanScanLayout* layout = nullptr;
    std::vector<BYTE> scan;
    size_t networkCount = 0, entryCount = 0;
    bool removed = false;
    BYTE errorCode = 0;
};
// An unflagged record of one of the six types; false for any other.
bool LoadWlanScan(const CMpRecordReader& record, WlanScanWork& work);

// Entry i of the access-point list (i below work.entryCount) and network i.
const BYTE* WlanEntry(const WlanScanWork& work, size_t i);
const BYTE* WlanNetwork(const WlanScanWork& work, size_t i);
// The network ID of entry i.
WORD WlanEntryNetwork(const WlanScanWork& work, size_t i);
// Whether entry i heads its network (forms with heads).
bool WlanEntryIsHead(const WlanScanWork& work, size_t i);

// The networks, access points and details grids (with their header rows).
constexpr COLORREF kWlanHiddenGrey = RGB(102, 102, 102);
std::array<IsdnGrid, 3> WlanScanGrids(const WlanScanWork& work);

// The "WLAN;" title, then for types 570, 583 and 615 the network and
// access-point lines, the end-cause and WLAN error lines.
BOOL ExportWlanScanListsCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
