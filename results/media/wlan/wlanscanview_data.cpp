/*
 * Turns a WLAN scan record into the three page grids and the CSV lines. LoadWlanScan picks a
 * layout by record type, copies the scan block into a zero-filled buffer of that layout's size and
 * cuts the list counts to what the record holds. It must succeed before the work goes to another
 * function here, since they use the layout pointer and the buffer without checks. The accessors
 * turn an index into a pointer into that buffer, and the text helpers read fields there through
 * the layout's offsets. Grids and CSV share these helpers, so a changed text changes both.
 */
#include "wlanscanview_data.h"

#include "../../copper/coppercsv.h"
#include "../../iptest/ethlink_data.h"
#include "../mediarows.h"
#include "formatters.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "wlanscan_data.h"
#include "wlantexts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Offsets in the member order of WlanEntryLayout. Neighbours bound each other: the 16 protocol
// bytes at 11 end at the mode byte 27, and the two 5-byte suites at 31 end at the rate, 41.
constexpr WlanEntryLayout kAp{46, 5,  kWlanNone, 11,        27,        28,        29,        31,   41,
                              43, 44, 45,        kWlanNone, kWlanNone, kWlanNone, kWlanNone, false};
constexpr WlanEntryLayout kAp570{75, 5,  12, 33, 49, 50,        51,        56,   66,
                                 68, 69, 70, 71, 73, kWlanNone, kWlanNone, false};
constexpr WlanEntryLayout kEntry583{110, 40,  47,  68,  84,  85, 86, 91,   101,
                                    103, 104, 105, 106, 108, 5,  38, false};
// The prefix byte stands before the rate here, and the rate takes the four bytes 102 to 105; the
// closing true makes Rate() read it that way.
constexpr WlanEntryLayout kEntry615{112, 40,  47,  68,  84,  85, 86, 91,  102,
                                    101, 106, 107, 108, 110, 5,  38, true};

// The block sizes rest on the limit of 200: 13 + 200 * 42 = 8413 ends the network list of the 563
// and 570 layouts, and 13 + 200 * 110 = 22013 is the whole 583 block. A higher limit would let an
// index run past the lists.
constexpr size_t kNetworkSize = 42, kMaxEntries = 200;
constexpr WORD kNoEntryValue = 0x8004;
constexpr BYTE kNoEncoding = 4;

// The error code follows the scan block, and the added 2 is the body offset at which that block
// starts. Heads layouts have no network list, so their entries begin at 13, where the others keep
// the networks.
constexpr WlanScanLayout kWlanScanLayouts[] = {
    {563, kWlanScan563Size, 2 + kWlanScan563Size, WlanScanForm::Suites, 13, 8414, &kAp, true},
    {570, 23414, 2 + 23414, WlanScanForm::Blocks, 13, 8414, &kAp570, true},
    {583, 22013, 2 + 22013, WlanScanForm::Heads, kWlanNone, 13, &kEntry583, false},
    {615, 22413, 2 + 22413, WlanScanForm::Heads, kWlanNone, 13, &kEntry615, false},
};

// Where the two older layouts keep their fields: flags, counts and the byte
// behind them, the byte between the lists, the lists, the network size.
struct OldScan {
    WORD type;
    size_t size, removal, counts, between, networks, entries, networkSize;
};
// The offsets follow from 50 places per list: 7 + 50 * 41 = 2057 is the byte between the lists of
// type 450 and 2058 its first entry; with 42-byte networks these become 2107 and 2108.
constexpr OldScan kOld[] = {
    {450, kWlanScan450Size, 2, 4, 2057, 7, 2058, 41},
    {478, kWlanScan478Size, 1, 4, 2107, 7, 2108, 42},
};
constexpr size_t kOldEntries = 50;

CString ScanViewText(UINT id) {
    return MpLoadString(id);
}

// Moves an older scan block (zero past what the record held) into the 563
// working layout; the 41-byte networks of 450 gain the SSID terminator.
void ConvertOld(const OldScan& old, const BYTE* scan, BYTE* work) {
    // These two bytes land where LoadWlanScan tests for a removed device, at 1 and 2 of the
    // working copy.
    work[1] = scan[old.removal];
    work[2] = scan[old.removal + 1];
    // Places the network count at 10 and the entry count at 11, with the byte behind them at 12.
    std::memcpy(work + 10, scan + old.counts, 3);
    work[8413] = scan[old.between];
    // Entries have the same 46 bytes in the old types and in the 563 layout, so the list moves in
    // one piece; only the networks need work one by one.
    std::memcpy(work + 8414, scan + old.entries, kOldEntries * kAp.size);
    for (size_t i = 0; i < kOldEntries; ++i) {
        const BYTE* from = scan + old.networks + i * old.networkSize;
        BYTE* to = work + 13 + i * kNetworkSize;
        // A 41-byte network has its level at 35 instead of 36. Copying 35 bytes and then 6 to
        // offset 36 leaves byte 35 untouched, so the work buffer must be zeroed beforehand for
        // that byte to end the SSID.
        const size_t ssidEnd = old.networkSize == kNetworkSize ? 36 : 35;
        std::memcpy(to, from, ssidEnd);
        std::memcpy(to + 36, from + ssidEnd, 6);
    }
}

// How many whole entries of the size from offset lie in the held bytes.
size_t Held(size_t held, size_t offset, size_t size) {
    // A partly held last entry does not count: 250 held bytes with entries of 110 from offset 13
    // give 237 / 110 = 2. The comparison comes first because the unsigned difference would wrap
    // when the list is not reached.
    return held > offset ? (held - offset) / size : 0;
}

// Value texts of the shared conventions.
CString NetworkIdText(WORD id) {
    // Stored ids count from 0 and shown ids from 1.
    return WlanNumberText(u"%d", id + 1);
}
CString NetworkLevel(signed char v) {
    // In the network list -100 itself stands for no level, unlike in EntryTexts, where the entry's
    // valid byte decides.
    return v == -100 ? CString(u"--- dBm") : WlanNumberText(u"%d dBm", v);
}
CString NetworkQuality(BYTE v) {
    return v == 0 ? CString(u"--- %") : WlanNumberText(u"%d%%", v);
}
CString Ssid(const BYTE* field) {
    const CString ssid = MpAnsiText(field, 33);
    return ssid.IsEmpty() ? ScanViewText(6901) : ssid;
}

// One access-point entry's texts.
struct EntryTexts {
    // Both members refer to data held elsewhere: e points into the scan buffer, so this object
    // must not be used after its WlanScanWork is reloaded or destroyed.
    const BYTE* e;
    const WlanEntryLayout& l;

    bool Valid() const { return e[4] != 0; }
    CString Mac() const { return MacAddressText(e + l.mac); }
    CString Protocol() const { return MpAnsiText(e + l.protocol, 16); }
    CString ShortProtocol() const {
        const CString p = Protocol();
        // Cuts the five leading characters, so "IEEE 802.11n" becomes "802.11n"; the grid uses
        // this form, the details and the CSV the full one.
        return p.Left(5) == CString(u"IEEE ") ? p.Mid(5) : p;
    }
    CString Oui() const { return l.oui == kWlanNone ? CString() : MpAnsiText(e + l.oui, 21); }
    CString Channel() const {
        CString s;
        // The frequency word is in MHz: 2412 on channel 1 gives "1 (2.412 GHz)".
        s.Format(u"%d (%.3f GHz)", int(e[l.channel]), double(float(MpGetWord(e + l.frequency)) / 1000.0f));
        return s;
    }
    CString Rate() const {
        if (l.prefixedRate) {
            // Builds the rate from its low byte upwards. The top byte is widened to DWORD before
            // the shift, so a set high bit cannot run into the sign of an int.
            const DWORD v =
                DWORD(e[l.rate] | e[l.rate + 1] << 8 | e[l.rate + 2] << 16 | DWORD(e[l.rate + 3]) << 24);
            // The whole-number division drops the thousandths: 866700 is passed on as 866.
            return FormatPrefixedValue(e[l.prefix], v / 1000, 1, FALSE);
        }
        CString s;
        s.Format(u"%d %sbit/s", int(MpGetWord(e + l.rate)), WlanRatePrefixText(e[l.prefix]).GetString());
        return s;
    }
    CString Level() const {
        return Valid() ? WlanNumberText(u"%d dBm", static_cast<signed char>(e[l.level]))
                       : CString(u"--- dBm");
    }
    CString Quality() const { return Valid() ? WlanNumberText(u"%d%%", e[l.quality]) : CString(u"--- %"); }
    // Noise and SNR: absent at 0x8004 (false).
    bool Noise(CString& s) const { return Signed(l.noise, u"%d dBm", u"--- dBm", s); }
    bool Snr(CString& s) const { return Signed(l.snr, u"%d dB", u"--- dB", s); }
    // A suite takes five bytes: encoding, in-use flag, two ciphers and the authentication suite. n
    // is 0 or 1.
    const BYTE* Suite(int n) const { return e + l.suites + 5 * n; }

    bool Signed(size_t at, const char16_t* format, const char16_t* none, CString& s) const {
        // Tests the layout first, because kWlanNone is no offset to read from. On false the text
        // stays untouched and the caller leaves out the row; an entry that is not valid still gets
        // its row, with dashes.
        if (at == kWlanNone || MpGetWord(e + at) == kNoEntryValue) return false;
        s = Valid() ? WlanNumberText(format, static_cast<short>(MpGetWord(e + at))) : CString(none);
        return true;
    }
};

EntryTexts EntryTextsOf(const WlanScanWork& work, size_t i) {
    return EntryTexts{WlanEntry(work, i), *work.layout->entry};
}

void PutGridRow(IsdnGrid& grid, size_t row, std::initializer_list<CString> texts) {
    // A row outside the grid is dropped here, as are texts beyond the row's cells below, so
    // callers must add the rows first.
    if (row >= grid.rows.size()) return;
    size_t c = 0;
    for (const CString& t : texts)
        if (c < grid.rows[row].size()) grid.rows[row][c++].text = t;
}

// values points at the level byte, with the quality at 1. Seconds, minutes and the hours word at
// 2, 3 and 4 exist only in the separate network list; in a head entry other fields follow, hence
// the time switch.
void NetworkRow(IsdnGrid& grid, size_t row, const BYTE* id, const BYTE* ssid, const BYTE* values, bool time) {
    PutGridRow(grid, row,
               {NetworkIdText(MpGetWord(id)), Ssid(ssid), NetworkLevel(static_cast<signed char>(values[0])),
                NetworkQuality(values[1])});
    if (row >= grid.rows.size()) return;
    // Looks at the raw field again, since Ssid() has already put a substitute text in place of an
    // empty name.
    if (MpAnsiText(ssid, 33).IsEmpty()) grid.rows[row][1].textColor = kWlanHiddenGrey;
    if (time) {
        CString t;
        // Minutes and seconds are padded to two digits, as in 1:05:09. Cell 4 exists only in a
        // grid built with the time column, so time may be true only for layouts with timeColumn
        // set.
        t.Format(u"%d:%.02d:%.02d", int(MpGetWord(values + 4)), int(values[3]), int(values[2]));
        grid.rows[row][4].text = t;
    }
}

void ApRow(IsdnGrid& grid, size_t row, WORD network, const EntryTexts& e) {
    PutGridRow(grid, row,
               {NetworkIdText(network), e.Mac(), e.ShortProtocol(), WlanModeText(e.e[e.l.mode]), e.Channel(),
                e.Rate(), e.Level(), e.Quality()});
}

// Writes one label and value row per field. Noise, SNR and unused suites add no row, so blocks
// differ in length and rows are appended rather than placed by index.
void DetailBlock(IsdnGrid& grid, WORD network, const EntryTexts& e) {
    AddMediaRow(grid, {ScanViewText(6887), NetworkIdText(network)});
    AddMediaRow(grid, {ScanViewText(6861), e.Mac()});
    AddMediaRow(grid, {ScanViewText(7722), e.Oui()});
    AddMediaRow(grid, {ScanViewText(6858), e.Level()});
    AddMediaRow(grid, {ScanViewText(6859), e.Quality()});
    CString v;
    if (e.Noise(v)) AddMediaRow(grid, {ScanViewText(7355), v});
    if (e.Snr(v)) AddMediaRow(grid, {ScanViewText(7723), v});
    AddMediaRow(grid, {ScanViewText(6864), e.Channel()});
    AddMediaRow(grid, {ScanViewText(6865), e.Rate()});
    AddMediaRow(grid, {ScanViewText(6862), e.Protocol()});
    for (int n = 0; n < 2; ++n) {
        const BYTE* s = e.Suite(n);
        if (!s[1]) continue;
        AddMediaRow(grid, {ScanViewText(6866), FormatWlanSecurity(s[0])});
        AddMediaRow(grid, {ScanViewText(6900), WlanAuthSuiteText(s[4])});
        AddMediaRow(grid, {ScanViewText(6898), WlanCipherText(s[2])});
        AddMediaRow(grid, {ScanViewText(6899), WlanCipherText(s[3])});
    }
}

// An access point gives one row for each suite in use, so it can appear twice, or not at all when
// both flags are 0.
void SuiteRows(IsdnGrid& grid, WORD network, const EntryTexts& e) {
    for (int n = 0; n < 2; ++n) {
        const BYTE* s = e.Suite(n);
        if (!s[1]) continue;
        AddMediaRow(grid, {NetworkIdText(network), e.Mac(), FormatWlanSecurity(s[0]), WlanCipherText(s[2]),
                           WlanCipherText(s[3]), WlanAuthSuiteText(s[4])});
    }
}

void Grow(IsdnGrid& grid, size_t rows) {
    grid.rows.reserve(grid.rows.size() + rows);
    for (size_t i = 0; i < rows; ++i)
        grid.AddRow();
}

// Writes the network lines, then the access-point lines, and stops at the first failed write. A
// removed device gets one line in place of both lists.
BOOL WriteLists(const WlanScanWork& work, HANDLE file) {
    const WlanScanLayout& l = *work.layout;
    if (work.removed) return WriteCopperCsvLine(file, 1, {ScanViewText(6910)});
    std::vector<CString> header{ScanViewText(6887), ScanViewText(6857), ScanViewText(6858),
                                ScanViewText(6859)};
    if (l.timeColumn) header.push_back(ScanViewText(6860));
    if (!WriteCopperCsvLine(file, 1, header)) return FALSE;
    if (l.form == WlanScanForm::Heads) {
        for (size_t i = 0; i < work.entryCount; ++i) {
            if (!WlanEntryIsHead(work, i)) continue;
            const BYTE* e = WlanEntry(work, i);
            // Reads the quality as the byte after the level, which holds for both Heads layouts:
            // 104 and 105, 106 and 107. A new layout must keep the two adjacent.
            const BYTE* v = e + l.entry->level;
            if (!WriteCopperCsvLine(file, 1,
                                    {NetworkIdText(MpGetWord(e)), Ssid(e + l.entry->ssid),
                                     NetworkLevel(static_cast<signed char>(v[0])), NetworkQuality(v[1])}))
                return FALSE;
        }
    } else {
        for (size_t i = 0; i < work.networkCount; ++i) {
            const BYTE* n = WlanNetwork(work, i);
            CString time;
            time.Format(u"%d:%.02d:%.02d", int(MpGetWord(n + 40)), int(n[39]), int(n[38]));
            if (!WriteCopperCsvLine(file, 1,
                                    {NetworkIdText(MpGetWord(n)), Ssid(n + 3),
                                     NetworkLevel(static_cast<signed char>(n[36])), NetworkQuality(n[37]),
                                     time}))
                return FALSE;
        }
    }
    std::vector<CString> apHeader{ScanViewText(6887), ScanViewText(6861), ScanViewText(6862),
                                  ScanViewText(6863), ScanViewText(6864), ScanViewText(6865),
                                  ScanViewText(6858), ScanViewText(6859)};
    // Adds four columns for each of the two suites, which makes 16 with the eight before them.
    for (int n = 1; n <= 2; ++n) {
        apHeader.push_back(WlanNumberedLabel(6866, n, true));
        for (const UINT id : {6898u, 6899u, 6900u})
            apHeader.push_back(WlanNumberedLabel(id, n, false));
    }
    if (!WriteCopperCsvLine(file, 1, apHeader)) return FALSE;
    for (size_t i = 0; i < work.entryCount; ++i) {
        const EntryTexts e = EntryTextsOf(work, i);
        std::vector<CString> cells{NetworkIdText(WlanEntryNetwork(work, i)),
                                   e.Mac(),
                                   e.Protocol(),
                                   WlanModeText(e.e[e.l.mode]),
                                   e.Channel(),
                                   e.Rate(),
                                   e.Level(),
                                   e.Quality()};
        for (int n = 0; n < 2; ++n) {
            const BYTE* s = e.Suite(n);
            if (s[0] == kNoEncoding) continue;
            cells.push_back(FormatWlanSecurity(s[0]));
            if (s[1]) {
                cells.push_back(WlanCipherText(s[2]));
                cells.push_back(WlanCipherText(s[3]));
                cells.push_back(WlanAuthSuiteText(s[4]));
            }
        }
        if (!WriteCopperCsvLine(file, 1, cells)) return FALSE;
    }
    return TRUE;
}

} // namespace

const WlanScanLayout* WlanScanLayoutOf(WORD type) {
    // The old types share the 563 layout because LoadWlanScan converts them to it; the returned
    // layout's type is then 563, not the record's own.
    if (type == 450 || type == 478) type = 563;
    for (const WlanScanLayout& l : kWlanScanLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

bool LoadWlanScan(const CMpRecordReader& record, WlanScanWork& work) {
    // Clears the result first, so after a failed load the layout is null and the counts are 0.
    work = WlanScanWork{};
    if (!record.IsValid() || record.IsBigEndian() || record.GetBodySize() < 2) return false;
    const WORD type = record.GetType();
    const WlanScanLayout* l = WlanScanLayoutOf(type);
    if (!l) return false;
    work.layout = l;
    // The buffer has the full layout size however short the record is, so fixed offsets can be
    // read and missing fields read as 0.
    work.scan.assign(l->scanSize, 0);
    const size_t held = record.GetBodySize() - 2;
    const BYTE* scan = record.GetBytes(2, held);
    size_t limit = kMaxEntries, networksHeld = 0, entriesHeld = 0;
    size_t errorOffset = l->errorOffset;
    const OldScan* old = nullptr;
    for (const OldScan& o : kOld)
        if (o.type == type) old = &o;
    if (old) {
        // The old block is padded to its full size first, because ConvertOld reads all 50 places
        // of both lists.
        std::vector<BYTE> block(old->size, 0);
        std::memcpy(block.data(), scan, std::min(held, old->size));
        ConvertOld(*old, block.data(), work.scan.data());
        limit = kOldEntries;
        // Counts against the record's own offsets and sizes, not those of the working copy, as
        // held measures the unconverted bytes.
        networksHeld = Held(held, old->networks, old->networkSize);
        entriesHeld = Held(held, old->entries, kAp.size);
        // Type 450 gets offset 0, which means no error code; the value of the 563 layout would
        // point to the wrong place in an old record.
        errorOffset = type == 478 ? 2 + old->size : 0;
    } else {
        std::memcpy(work.scan.data(), scan, std::min(held, l->scanSize));
        networksHeld = l->networks == kWlanNone ? 0 : Held(held, l->networks, kNetworkSize);
        entriesHeld = Held(held, l->entries, l->entry->size);
    }
    const BYTE* s = work.scan.data();
    // Bytes missing from a short record read as 0, so such a record does not count as removed.
    work.removed = s[1] != 0 && s[2] == 0;
    work.networkCount = std::min<size_t>(s[10], limit);
    // Without a network list nothing held can limit the count, and the stored number stands, up to
    // 200.
    if (l->networks != kWlanNone) work.networkCount = std::min(work.networkCount, networksHeld);
    // The count byte can say up to 255. With 5 announced and two whole entries held, min(5, 200,
    // 2) leaves 2.
    work.entryCount = std::min({size_t(s[11]), limit, entriesHeld});
    if (errorOffset && record.Has(errorOffset, 1)) work.errorCode = record.GetByte(errorOffset);
    return true;
}

const BYTE* WlanEntry(const WlanScanWork& work, size_t i) {
    return work.scan.data() + work.layout->entries + i * work.layout->entry->size;
}

// Valid only for layouts with a network list. networkCount can be above 0 for Heads layouts too,
// so check the form before looping over it.
const BYTE* WlanNetwork(const WlanScanWork& work, size_t i) {
    return work.scan.data() + work.layout->networks + i * kNetworkSize;
}

WORD WlanEntryNetwork(const WlanScanWork& work, size_t i) {
    return MpGetWord(WlanEntry(work, i));
}

bool WlanEntryIsHead(const WlanScanWork& work, size_t i) {
    const WlanEntryLayout& l = *work.layout->entry;
    // The kWlanNone test must come first, or layouts without the field would read at a meaningless
    // offset.
    return l.head != kWlanNone && MpGetWord(WlanEntry(work, i) + l.head) == 1;
}

std::array<IsdnGrid, 3> WlanScanGrids(const WlanScanWork& work) {
    const WlanScanLayout& l = *work.layout;
    IsdnGrid networks =
        l.timeColumn
            ? MediaGrid({ScanViewText(6887), ScanViewText(6857), ScanViewText(6858), ScanViewText(6859),
                         ScanViewText(6860)})
            : MediaGrid({ScanViewText(6887), ScanViewText(6857), ScanViewText(6858), ScanViewText(6859)});
    IsdnGrid aps =
        MediaGrid({ScanViewText(6887), ScanViewText(6861), ScanViewText(6862), ScanViewText(6863),
                   ScanViewText(6864), ScanViewText(6865), ScanViewText(7717), ScanViewText(7490)});
    IsdnGrid details = l.form == WlanScanForm::Suites
                           ? MediaGrid({ScanViewText(6887), ScanViewText(6861), ScanViewText(6866),
                                        ScanViewText(6898), ScanViewText(6899), ScanViewText(6900)})
                           : MediaGrid({ScanViewText(59466), ScanViewText(59467)});
    // The header rows of all three grids stay, and only the networks grid gets the notice.
    if (work.removed) {
        AddMediaRow(networks, {CString(), ScanViewText(6910)});
        return {std::move(networks), std::move(aps), std::move(details)};
    }
    // Adds the rows before they are filled by index, since PutGridRow drops rows the grid lacks.
    // Row 0 is the header, so the lists start at row 1.
    Grow(networks, work.networkCount);
    Grow(aps, work.entryCount);
    if (l.form == WlanScanForm::Heads) {
        size_t networkRow = 1, apRow = 1;
        // Each entry is listed once: under itself when it heads a network,
        // else under the first head of its network's id (heads that share
        // an id would each list the others' entries again).
        std::vector<bool> listed(work.entryCount, false);
        for (size_t h = 0; h < work.entryCount; ++h) {
            if (!WlanEntryIsHead(work, h)) continue;
            const BYTE* head = WlanEntry(work, h);
            NetworkRow(networks, networkRow++, head, head + l.entry->ssid, head + l.entry->level, false);
            const WORD id = MpGetWord(head);
            for (size_t i = 0; i < work.entryCount; ++i) {
                // Example with entries 0 and 2 as heads and entry 1 plain, all of id 3: the pass
                // for head 0 lists 0 and 1 and skips 2, and the pass for head 2 lists only 2.
                if (listed[i] || WlanEntryNetwork(work, i) != id || (i != h && WlanEntryIsHead(work, i)))
                    continue;
                listed[i] = true;
                ApRow(aps, apRow++, id, EntryTextsOf(work, i));
                DetailBlock(details, id, EntryTextsOf(work, i));
            }
        }
    } else {
        for (size_t i = 0; i < work.networkCount; ++i) {
            const BYTE* n = WlanNetwork(work, i);
            NetworkRow(networks, i + 1, n, n + 3, n + 36, true);
        }
        for (size_t i = 0; i < work.entryCount; ++i)
            ApRow(aps, i + 1, WlanEntryNetwork(work, i), EntryTextsOf(work, i));
        for (size_t i = 0; i < work.entryCount; ++i) {
            if (l.form == WlanScanForm::Blocks)
                DetailBlock(details, WlanEntryNetwork(work, i), EntryTextsOf(work, i));
            else
                SuiteRows(details, WlanEntryNetwork(work, i), EntryTextsOf(work, i));
        }
    }
    return {std::move(networks), std::move(aps), std::move(details)};
}

BOOL ExportWlanScanListsCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!WriteCopperCsvTitle(file, 6886)) return FALSE;
    WlanScanWork work;
    // An unreadable record, or one in the 563 layout, which includes types 450 and 478, is no
    // error: the title stays alone and the export succeeds.
    if (!LoadWlanScan(r, work) || work.layout->type == 563) return TRUE;
    BOOL ok = WriteLists(work, file);
    // The end cause is written only when body byte 0 is 2, and the error line only for a code
    // other than 0.
    if (ok && r.GetByte(0) == 2) ok = WriteCsvEndCause(r, 0, file);
    if (ok && work.errorCode) ok = WriteCsvWlanError(&work.errorCode, file);
    return ok;
}
