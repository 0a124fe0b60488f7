/*
 * Builds the rows that several VDSL record layouts share: configuration head, line state and
 * comparison with reference values. HeadLayoutOf turns a head kind into a set of features, and
 * VdslConfigItems uses it to produce an ordered item list that the CSV writer walks.
 * VdslLineStateRows also reports the profile code, from which WriteCsvVdslCommon derives the tone
 * count. The reference functions read rated values and pair each with a verdict, either computed
 * from the measured rate or taken from the record.
 */
#include "vdslcommon_data.h"

#include "../adsl/adslmac.h"
#include "carriersets.h"
#include "csvline.h"
#include "errortexts.h"
#include "formatters.h"
#include "xdslphys_data.h"

#include <initializer_list>
#include <iterator>

namespace {

// The list position is the code: with two texts, codes 0 and 1 are named and 2 already gives the
// unknown text.
CString VdslCodeText(BYTE code, std::initializer_list<LPCWSTR> texts) {
    return code < texts.size() ? CString(texts.begin()[code]) : CString(MP_UNKNOWN_VALUE_TEXT);
}

// What a configuration head holds, in the order its rows are written.
struct HeadLayout {
    bool vtu = false, mac = false;
    // Always prints whatever byte is there, while Unless251 leaves the row out when it holds 251.
    enum class Feature { None, Always, Unless251 } featureSet = Feature::None;
    bool featureSet123 = false; // "12.3" as code 3
    int firmwareCodes = 0;      // 0 none, 2 "A"/"B", 3 "A" to "C"
    bool vectoring = false;
    enum class Retransmission { None, OnOff, Directions } retransmission = Retransmission::None;
    int chipsetCodes = 0; // 0 none, 2 or 3 chipsets
    bool suppress30a = false;
};

// Each case adds its own fields and falls through to the simpler heads, so the order of the cases
// carries meaning. Where a simpler head would set a lower variant, a guard keeps the value already
// chosen. Vtu03, for instance, sets three chipsets, passes the Vtu02 guard unchanged, and ends
// with three firmware codes and the retransmission directions.
HeadLayout HeadLayoutOf(VdslHead head) {
    using F = HeadLayout::Feature;
    using Rt = HeadLayout::Retransmission;
    HeadLayout s;
    switch (head) {
    case VdslHead::None:
    // Sets has no extra features; its carrier sets are listed by VdslConfigItems without a flag.
    case VdslHead::Sets:
        break;
    case VdslHead::Vtu03:
        s.suppress30a = true;
        s.chipsetCodes = 3;
        [[fallthrough]];
    case VdslHead::Vtu02:
        if (!s.chipsetCodes) s.chipsetCodes = 2;
        [[fallthrough]];
    case VdslHead::Vtu01:
        s.featureSet123 = true;
        s.retransmission = Rt::Directions;
        [[fallthrough]];
    case VdslHead::Vtu00:
        s.vectoring = true;
        s.firmwareCodes = 3;
        // Only a plain Vtu00 head still has None here; the later heads arrive with Directions set.
        if (s.retransmission == Rt::None) s.retransmission = Rt::OnOff;
        [[fallthrough]];
    case VdslHead::Firmware:
        if (!s.firmwareCodes) s.firmwareCodes = 2;
        s.featureSet = F::Unless251;
        [[fallthrough]];
    case VdslHead::FeatureSet:
        if (s.featureSet == F::None) s.featureSet = F::Always;
        [[fallthrough]];
    case VdslHead::Vtu:
        s.vtu = true;
        [[fallthrough]];
    case VdslHead::Mac:
        s.mac = true;
        break;
    }
    return s;
}

// Offsets inside a head.
enum : size_t {
    kSetsAt = 0,
    // The MAC item takes seven bytes, 6 to 12, which is why the VTU mode follows at 13.
    kMacAt = 6,
    kVtuModeAt = 13,
    kVtucProfileAt = 14,
    kFeatureSetAt = 15,
    kFirmwareAt = 16,
    kVectoringAt = 17,
    kRetransmissionAt = 18,
    kChipsetAt = 19,
    kSuppressAt = 20,
};

// Seconds come first in the bytes: d[0] = 5, d[1] = 30 and an hour word of 2 give "02:30:05".
CString HeadTimeText(const BYTE* d) {
    CString text;
    text.Format(u"%.2d:%.2d:%.2d", int(MpGetWord(d + 2)), int(d[1]), int(d[0]));
    return text;
}

// Codes 0 to 8 come from the table. Codes 9, 10 and 13 have names only for layouts marked early;
// elsewhere, like 11 and 12, they give the unknown text.
CString ProfileText(BYTE code, bool early) {
    CString text;
    // The limit of 252 matters: a sentinel text found for a lower code is ignored, and the code
    // goes on to the names.
    if (SentinelTextU8(text, code) && code >= 252) return text;
    static const LPCWSTR kNames[] = {u"G.993.2 8a",  u"G.993.2 8b",  u"G.993.2 8c",
                                     u"G.993.2 8d",  u"G.993.2 12a", u"G.993.2 12b",
                                     u"G.993.2 17a", u"G.993.2 30a", u"G.993.2 17b"};
    if (code < std::size(kNames)) return kNames[code];
    if (early && code == 9) return u"G.993.2 35b";
    if (early && code == 10) return u"G.9701 106a";
    if (early && code == 13) return u"G.9701 212a";
    return MP_UNKNOWN_VALUE_TEXT;
}

constexpr COLORREF kVerdictGreen = RGB(0, 255, 0), kVerdictRed = RGB(255, 0, 0);
constexpr COLORREF kVerdictBlack = RGB(0, 0, 0), kVerdictWhite = RGB(255, 255, 255);

// Takes 1 as passed and 0 as failed. Any other number, be it -1 or an odd verdict byte, reads as
// not available and keeps the cell's default colours.
IsdnCell VerdictGridCell(int verdict) {
    IsdnCell cell;
    if (verdict == 1) {
        cell = {u"OK", kVerdictBlack, kVerdictGreen};
    } else if (verdict == 0) {
        cell = {u"not OK", kVerdictWhite, kVerdictRed};
    } else {
        cell.text = u"Not available (n/a)";
    }
    return cell;
}

CString RatedText(DWORD value, bool rate) {
    CString text;
    text.Format(rate ? u"%lu kbit/s" : u"%lu", static_cast<unsigned long>(value));
    return text;
}

} // namespace

// Lists the items in display order, which differs from byte order: the VTU rows precede the
// carrier sets at offset 0. Rows carry finished text, whereas carrier sets and MAC carry only a
// position for the consumer to read.
std::vector<VdslConfigItem> VdslConfigItems(const CMpRecordReader& r, size_t at, VdslHead head) {
    std::vector<VdslConfigItem> items;
    if (head == VdslHead::None) return items;
    const HeadLayout s = HeadLayoutOf(head);
    // Skips a byte beyond the record, so a short record loses rows instead of failing.
    auto row = [&](size_t offset, LPCWSTR label, auto text) {
        if (r.Has(at + offset, 1))
            items.push_back({VdslConfigItem::Kind::Row, label, text(r.GetByte(at + offset))});
    };
    // Optional fields use this test to drop 251; the VTU mode and profile rows do not.
    auto shown = [&](size_t offset) { return r.Has(at + offset, 1) && r.GetByte(at + offset) != 251; };
    if (s.vtu) {
        row(kVtuModeAt, u"VTU mode:", [](BYTE c) { return XdslFieldText(XdslField::VtuMode, c); });
        // The profile is listed only when the mode byte is 1.
        if (r.Has(at + kVtuModeAt, 1) && r.GetByte(at + kVtuModeAt) == 1)
            row(kVtucProfileAt, u"VTU-C profile:",
                [](BYTE c) { return XdslFieldText(XdslField::VtuCProfile, c); });
    }
    // The full length is checked here, which the CSV writer relies on when it fetches the same
    // bytes again.
    if (r.Has(at + kSetsAt, kCarrierSetListSize))
        items.push_back({VdslConfigItem::Kind::CarrierSets, {}, {}, at + kSetsAt});
    if (s.mac && r.Has(at + kMacAt, 7)) items.push_back({VdslConfigItem::Kind::Mac, {}, {}, at + kMacAt});
    using F = HeadLayout::Feature;
    if (s.featureSet == F::Always || (s.featureSet == F::Unless251 && shown(kFeatureSetAt)))
        row(kFeatureSetAt, u"Feature set:", [&](BYTE c) {
            return s.featureSet123 ? XdslFieldText(XdslField::FeatureSet, c)
                                   : VdslCodeText(c, {u"10.3", u"10.4", u"9"});
        });
    if (s.firmwareCodes && shown(kFirmwareAt))
        row(kFirmwareAt, u"Firmware:", [&](BYTE c) {
            return s.firmwareCodes == 3 ? XdslFieldText(XdslField::Firmware, c)
                                        : VdslCodeText(c, {u"A", u"B"});
        });
    if (s.vectoring && shown(kVectoringAt))
        row(kVectoringAt, u"Vectoring mode:", [](BYTE c) { return XdslFieldText(XdslField::Vectoring, c); });
    using Rt = HeadLayout::Retransmission;
    if (s.retransmission == Rt::OnOff && shown(kRetransmissionAt))
        row(kRetransmissionAt, u"Retransmission (G.INP):",
            [](BYTE c) { return CString(c == 0 ? u"Off" : u"On"); });
    if (s.retransmission == Rt::Directions && shown(kRetransmissionAt))
        row(kRetransmissionAt, u"Use retransmission:",
            [](BYTE c) { return XdslFieldText(XdslField::VdslRetransmission, c); });
    if (s.chipsetCodes && shown(kChipsetAt))
        row(kChipsetAt, u"Chipset:", [&](BYTE c) {
            return s.chipsetCodes == 3 ? XdslFieldText(XdslField::Chipset, c)
                                       : VdslCodeText(c, {u"Intel", u"Broadcom"});
        });
    if (s.suppress30a && shown(kSuppressAt))
        row(kSuppressAt, u"Suppress profile 30a:",
            [](BYTE c) { return XdslFieldText(XdslField::SuppressProfile30a, c); });
    return items;
}

std::vector<VdslParamRow> VdslLineStateRows(const CMpRecordReader& r, const VdslLayout& layout,
                                            int* profile) {
    std::vector<VdslParamRow> rows;
    // Set before the first return, so the caller sees -1 when the record is short, the line is not
    // synchronised or the profile is left out.
    if (profile) *profile = -1;
    const size_t at = layout.lineState;
    if (!r.Has(at, 1)) return rows;
    const BYTE sync = r.GetByte(at);
    rows.push_back({u"Synchronisation:", sync == 1 ? u"Ok" : u"Fail"});
    // Without synchronisation the cause byte replaces the times, profile and voltage. A value
    // other than 0 or 1 shows "Fail" yet continues with those rows.
    if (sync == 0) {
        if (r.Has(at + 1, 1)) {
            CString cause;
            cause.Format(u"0x%.2X", unsigned(r.GetByte(at + 1)));
            rows.push_back({u"Cause:", cause});
        }
        return rows;
    }
    if (const BYTE* open = r.GetBytes(at + 6, 4)) rows.push_back({u"Open time:", HeadTimeText(open)});
    if (const BYTE* show = r.GetBytes(at + 10, 4)) rows.push_back({u"Showtime:", HeadTimeText(show)});
    // The profile position depends on the layout, and the voltage word sits two bytes after it.
    const size_t profileAt = at + layout.profile;
    if (r.Has(profileAt, 1) && r.GetByte(profileAt) != 251) {
        rows.push_back({u"Profile:", ProfileText(r.GetByte(profileAt), layout.early)});
        // The raw code is handed on, even when its text is a sentinel or the unknown text.
        if (profile) *profile = r.GetByte(profileAt);
    }
    if (layout.voltage && r.Has(profileAt + 2, 2) && r.GetWord(profileAt + 2) != 0x8004)
        rows.push_back({u"Voltage:", FormatScaledS16(SHORT(r.GetWord(profileAt + 2)), u" V", 1)});
    return rows;
}

// Uses the codes of ProfileText: 9, named 35b, gives 8192, and 7, named 30a, gives 3479. Codes 6
// and 8, as well as unlisted ones, take the default of 4096.
int ToneCountOfProfile(BYTE code) {
    switch (code) {
    case 0:
    case 1:
    case 3:
    case 10:
    case 13:
        return 2048;
    case 2:
        return 1972;
    case 4:
    case 5:
        return 2783;
    case 7:
        return 3479;
    case 9:
        return 8192;
    default:
        return 4096;
    }
}

// Gives at most one row, and none when the layout has no net rate rating or both rated values are
// absent. The cells run rated down, verdict down, rated up, verdict up.
std::vector<VdslRefRow> VdslNetRateRows(const CMpRecordReader& r, const VdslLayout& layout) {
    std::vector<VdslRefRow> rows;
    if (layout.rating != VdslRating::NetRate) return rows;
    const VdslResultOffsets o = VdslResultOffsetsOf(layout.result);
    // The net data rate is the first field of a direction block, so the block start is its
    // position.
    const size_t measuredAt[2] = {layout.part, layout.part + o.dirLength};
    DWORD rated[2];
    for (int d = 0; d < 2; ++d)
        rated[d] =
            r.Has(layout.rated + 4 * size_t(d), 4) ? r.GetDword(layout.rated + 4 * size_t(d)) : 0xFFFFFFFF;
    if (rated[0] == 0xFFFFFFFF && rated[1] == 0xFFFFFFFF) return rows;
    VdslRefRow row;
    row.label = u"Net Data Rate:";
    for (int d = 0; d < 2; ++d) {
        if (rated[d] == 0xFFFFFFFF) continue;
        row.cells[2 * d].text = RatedText(rated[d], true);
        const DWORD measured = r.Has(measuredAt[d], 4) ? r.GetDword(measuredAt[d]) : 0xFFFFFFFF;
        // The measured rate is divided by 1000 to compare with the rated kbit/s, and the division
        // rounds down: 49999999 becomes 49999 and fails a rating of 50000. Values from 0xFFFFFFFB
        // up are markers, not rates, and must be caught before the comparison.
        row.cells[2 * d + 1] = VerdictGridCell(measured >= 0xFFFFFFFB       ? -1
                                               : measured / 1000 < rated[d] ? 0
                                                                            : 1);
    }
    rows.push_back(row);
    return rows;
}

// One position serves two arrays: CRC up is 4, so its rated dword is at ratedAt + 16 and its
// verdict byte at verdictAt + 4. The verdict is taken from the record, not computed.
std::vector<VdslRefRow> VdslVerdictRows(const CMpRecordReader& r, size_t ratedAt, size_t verdictAt) {
    struct Quantity {
        LPCWSTR label;
        int down, up; // positions in the rated values and the verdicts
        bool rate;
    };
    // After the two rates the positions are grouped by direction, CRC and FEC down at 2 and 3,
    // then up at 4 and 5.
    static const Quantity kQuantities[] = {
        {u"Net Data Rate:", 0, 1, true}, {u"CRC error:", 2, 4, false}, {u"FEC error:", 3, 5, false}};
    std::vector<VdslRefRow> rows;
    for (const Quantity& q : kQuantities) {
        const int at[2] = {q.down, q.up};
        DWORD rated[2];
        for (int d = 0; d < 2; ++d) {
            const size_t place = ratedAt + 4 * size_t(at[d]);
            // A value outside the record is treated like the stored marker for no reference.
            rated[d] = r.Has(place, 4) ? r.GetDword(place) : 0xFFFFFFFD;
        }
        if (rated[0] == 0xFFFFFFFD && rated[1] == 0xFFFFFFFD) continue;
        VdslRefRow row;
        row.label = q.label;
        for (int d = 0; d < 2; ++d) {
            // If just one direction has a reference, the row stays and the other direction's two
            // cells are left untouched.
            if (rated[d] == 0xFFFFFFFD) continue;
            const size_t place = verdictAt + size_t(at[d]);
            row.cells[2 * d].text = RatedText(rated[d], q.rate);
            row.cells[2 * d + 1] = VerdictGridCell(r.Has(place, 1) ? r.GetByte(place) : -1);
        }
        rows.push_back(row);
    }
    // Unlike VdslNetRateRows, the result is never empty; the notice goes into the first cell.
    if (rows.empty()) {
        VdslRefRow none;
        none.cells[0].text = u"No reference values!";
        rows.push_back(none);
    }
    return rows;
}

BOOL WriteCsvVdslConfigItems(const CMpRecordReader& r, size_t at, VdslHead head, HANDLE file) {
    const CString none;
    for (const VdslConfigItem& item : VdslConfigItems(r, at, head)) {
        BOOL ok = TRUE;
        switch (item.kind) {
        case VdslConfigItem::Kind::Row:
            ok = WriteCsvLine(1, item.label, item.value, none, none, none, file, TRUE);
            break;
        case VdslConfigItem::Kind::Mac:
            // VdslConfigItems created this item only after checking the seven bytes, and item.at
            // already includes the start of the head.
            ok = ExportAdslMacAddress(r.GetBytes(item.at, 7), file);
            break;
        case VdslConfigItem::Kind::CarrierSets:
            ok = ExportCarrierSets(r.GetBytes(item.at, kCarrierSetListSize), kCarrierSetEntries, file);
            break;
        }
        if (!ok) return FALSE;
    }
    return TRUE;
}

// Fixes the head kind to Vtu00 for callers that have no layout at hand.
BOOL WriteCsvVdslConfig338(const CMpRecordReader& r, size_t at, HANDLE file) {
    return WriteCsvVdslConfigItems(r, at, VdslHead::Vtu00, file);
}

// Writes the title, the configuration from offset 0 and the line state, stopping at the first
// failed write. The tone count is left as the caller set it when no profile was read; the pointer
// may be null.
BOOL WriteCsvVdslCommon(const CMpRecordReader& r, const VdslLayout& layout, HANDLE file, int* toneCount) {
    const CString none;
    if (!WriteCsvLine(0, u"VDSL", none, none, none, none, file, TRUE)) return FALSE;
    if (!WriteCsvVdslConfigItems(r, 0, layout.head, file)) return FALSE;
    int profile = -1;
    for (const VdslParamRow& row : VdslLineStateRows(r, layout, &profile))
        if (!WriteCsvLine(1, row.label, row.value, none, none, none, file, TRUE)) return FALSE;
    // The profile's count holds, also below an earlier one: the export keeps
    // the larger only where a tone column would be cut.
    if (profile >= 0 && toneCount) *toneCount = ToneCountOfProfile(BYTE(profile));
    return TRUE;
}
