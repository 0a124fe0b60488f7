/*
 * Cuts an ADSL result block into its parts and turns them into labelled rows, for the grids or as
 * CSV lines. A block is a 10-byte latency part, the far-end and near-end line sets, then the
 * far-end and near-end counter sets with the vendor fields at their end. BuildAdslResultRows takes
 * lengths and offsets from the block version and walks the field tables in display order;
 * BothEndsRow decides whether a row is kept and Cell writes each end's text. ExportAdslResultBlock
 * builds the rows in the CSV style and writes them in turn. A wrong set length shifts everything
 * behind it.
 */
#include "resultblock_data.h"

#include "../isdn/isdncommon.h"
#include "commonlayout.h"
#include "csvline.h"
#include "formatters.h"

#include <iterator>

namespace {

constexpr int kAbsent = -1;

// The kind settles both the stored width and how Cell words the value. A new kind left out of
// FieldWidth is read as a single byte.
enum class FieldKind : uint8_t {
    U8,
    U16,
    S16,
    U32,
    LatencyMode,
    RateAdaptive,
    Seamless,
    Retransmission,
    Provider,
    HexWord,
};

struct Field {
    const char16_t* label;
    FieldKind kind;
    int decimals;
    const char16_t* unit; // without the leading blank; empty: none
    bool asFloat = false;
    bool attenuation = false; // the far end takes the "> 31" rule
};

// Line-parameter fields, in row order, with their offsets per version 0 to 6.
struct LineField {
    Field field;
    int offsets[7];
};

// Offsets count from the start of one end's set, and the order here is the order on show, not the
// stored one. Versions 4 to 6 carry the net data rate at 18, which moves interleave depth from 18
// to 22 and SATN from 20 to 24. The ATM bitrate must stay at 14 in all versions, as
// AdslNearAtmBitrateOffset counts on it.
const LineField kLineFields[] = {
    {{u"ATM bitrate:", FieldKind::U32, 0, u"kbit/s"}, {14, 14, 14, 14, 14, 14, 14}},
    {{u"Net Data Rate:", FieldKind::U32, 0, u"kbit/s"}, {kAbsent, kAbsent, kAbsent, kAbsent, 18, 18, 18}},
    {{u"Attainable Data Rate:", FieldKind::U32, 0, u"kbit/s"}, {8, 8, 8, 8, 8, 8, 8}},
    {{u"Relative capacity:", FieldKind::U16, 1, u"%"}, {0, 0, 0, 0, 0, 0, 0}},
    {{u"Line rate:", FieldKind::U16, 0, u"kbit/s"}, {12, 12, 12, 12, 12, 12, 12}},
    {{u"Attenuation:", FieldKind::S16, 1, u"dB", false, true}, {6, 6, 6, 6, 6, 6, 6}},
    {{u"Output power:", FieldKind::S16, 1, u"dBm"}, {4, 4, 4, 4, 4, 4, 4}},
    {{u"SNR margin:", FieldKind::S16, 1, u"dB"}, {2, 2, 2, 2, 2, 2, 2}},
    {{u"Interleave depth:", FieldKind::U16, 0, u""}, {18, 18, 18, 18, 22, 22, 22}},
    {{u"SATN:", FieldKind::S16, 1, u"dB"}, {20, 20, 20, 20, 24, 24, 24}},
    {{u"LATN:", FieldKind::S16, 1, u"dB"}, {22, 22, 22, 22, 26, 26, 26}},
    {{u"Impulse noise protection:", FieldKind::U16, 1, u"symbols"}, {kAbsent, 25, 25, 24, 28, 28, 28}},
    {{u"Interleave delay:", FieldKind::U16, 2, u"ms"}, {kAbsent, 27, 27, 26, 30, 30, 30}},
    {{u"FEC parity:", FieldKind::U16, 0, u""}, {kAbsent, kAbsent, 29, 28, 32, 32, 32}},
    {{u"Seamless rate adaption:", FieldKind::Seamless, 0, u""},
     {kAbsent, kAbsent, kAbsent, kAbsent, 34, 34, 34}},
};
const Field kBitSwaps{u"Bit swap events:", FieldKind::U32, 0, u""};
constexpr size_t kGinpOffset = 35;

struct PartField {
    Field field;
    size_t offset;
};

// The last entry must stay last: versions 4 and 5 drop it by taking one field fewer.
const PartField kGinpFields[] = {
    {{u"G.INP retransmission state:", FieldKind::Retransmission, 0, u""}, 0},
    {{u"Retransmitted DTU:", FieldKind::U32, 0, u""}, 1},
    {{u"Corrected DTU:", FieldKind::U32, 0, u""}, 5},
    {{u"Uncorrected DTU:", FieldKind::U32, 0, u""}, 9},
    {{u"INP REIN:", FieldKind::U32, 1, u"symbols", true}, 13},
    {{u"INP SHINE:", FieldKind::U32, 1, u"symbols", true}, 17},
    {{u"Minimal EFTR:", FieldKind::U32, 0, u"kbit/s"}, 21},
    {{u"Expected Throughput (ETR):", FieldKind::U32, 0, u"kbit/s"}, 25}, // set 2 only
};

const PartField kCounters1[] = {
    {{u"FEC:", FieldKind::U32, 0, u""}, 8},
    {{u"CRC:", FieldKind::U32, 0, u""}, 0},
    {{u"HEC:", FieldKind::U32, 0, u""}, 4},
    {{u"LOS:", FieldKind::U32, 0, u""}, 12},
    {{u"LOF:", FieldKind::U32, 0, u""}, 16},
    {{u"LPR:", FieldKind::U32, 0, u""}, 20},
    {{u"NCD:", FieldKind::U32, 0, u""}, 24},
    {{u"LCD:", FieldKind::U32, 0, u""}, 28},
    {{u"RS correction:", FieldKind::U32, 0, u""}, 32},
    {{u"Loss of signal seconds (LOSS):", FieldKind::U32, 0, u""}, 36},
    {{u"Error counter reset:", FieldKind::U32, 0, u""}, 40},
};
// Used from version 4 on. Its ten u32 counters end at 40, where kVendor2 starts, against eleven
// ending at 44 for kVendor1; the 11 vendor bytes bring the sets to 51 and 55.
const PartField kCounters2[] = {
    {{u"FEC:", FieldKind::U32, 0, u""}, 8},   {{u"CRC:", FieldKind::U32, 0, u""}, 0},
    {{u"HEC:", FieldKind::U32, 0, u""}, 4},   {{u"ES:", FieldKind::U32, 0, u""}, 12},
    {{u"SES:", FieldKind::U32, 0, u""}, 16},  {{u"LOSS:", FieldKind::U32, 0, u""}, 20},
    {{u"UAS:", FieldKind::U32, 0, u""}, 24},  {{u"LOFS:", FieldKind::U32, 0, u""}, 28},
    {{u"FECS:", FieldKind::U32, 0, u""}, 32}, {{u"Error counter reset:", FieldKind::U32, 0, u""}, 36},
};
constexpr size_t kVendor1 = 44, kVendor2 = 40;

const PartField kVendorFields[] = {
    {{u"T.35 country code:", FieldKind::U16, 0, u""}, 0},
    {{u"Provider code (vendor identification):", FieldKind::Provider, 0, u""}, 2},
    {{u"Vendor specific information:", FieldKind::U16, 0, u""}, 6},
    {{u"Ansi version:", FieldKind::U8, 0, u""}, 8},
    {{u"Ansi vendor ID:", FieldKind::HexWord, 0, u""}, 9},
};

const PartField kSuperframes{{u"Superframes:", FieldKind::U32, 0, u""}, 0};
const PartField kLatencyMode{{u"Latency mode:", FieldKind::LatencyMode, 0, u""}, 4};
const PartField kResync{{u"Resync. counter:", FieldKind::U32, 0, u""}, 5};
const PartField kRateAdaptive{{u"Rate adaptive mode:", FieldKind::RateAdaptive, 0, u""}, 9};

size_t FieldWidth(FieldKind kind) {
    switch (kind) {
    case FieldKind::U16:
    case FieldKind::S16:
    case FieldKind::HexWord:
        return 2;
    case FieldKind::U32:
    case FieldKind::Provider:
        return 4;
    default:
        return 1;
    }
}

// Whether the value is the "---" code of its width.
bool IsNoValue(FieldKind kind, DWORD raw) {
    switch (FieldWidth(kind)) {
    case 1:
        return raw == MvCode<BYTE>(MV_NO_VALUE);
    case 2:
        // The signed kind is compared as SHORT because Raw hands it over zero-extended: a stored
        // -1 arrives as 65535.
        return kind == FieldKind::S16 ? SHORT(raw) == MvCode<SHORT>(MV_NO_VALUE)
                                      : raw == MvCode<WORD>(MV_NO_VALUE);
    default:
        return kind != FieldKind::Provider && raw == MvCode<DWORD>(MV_NO_VALUE);
    }
}

// Reads without a bounds check: callers test Has for the field's width first.
DWORD Raw(IsdnBytes at, FieldKind kind) {
    switch (FieldWidth(kind)) {
    case 1:
        return at.data[0];
    case 2:
        return MpGetWord(at.data);
    default:
        return MpGetDword(at.data);
    }
}

CString Coded(DWORD raw, std::initializer_list<std::pair<DWORD, const char16_t*>> texts) {
    for (const auto& [code, text] : texts)
        if (code == raw) return text;
    return CString(u"!!! Unknown value !!!");
}

// The u8 sentinel texts from the code "from" on (256: none), then the codes.
CString Sentinel8OrCoded(DWORD raw, std::initializer_list<std::pair<DWORD, const char16_t*>> texts,
                         unsigned from) {
    CString text;
    // Codes below the threshold skip the sentinel lookup: with 252, a latency mode of 251 goes
    // straight to Coded and reads as unknown. A byte can never reach 256, which turns the lookup
    // off.
    if (raw >= from && SentinelTextU8(text, BYTE(raw))) return text;
    return Coded(raw, texts);
}

struct Options {
    AdslResultStyle style;
    int detectedMode;
    bool ginpSentinels; // G.INP set 2 on the grid
};

// The cell and unit column of one end's field.
void Cell(const Field& f, IsdnBytes at, bool farEnd, const Options& o, CString& text, CString& unit) {
    if (!at.Has(0, FieldWidth(f.kind))) return;
    const DWORD raw = Raw(at, f.kind);
    const bool grid = o.style == AdslResultStyle::Grid;
    const CString unitText = f.unit;
    const CString cellUnit = grid && !unitText.IsEmpty() ? CString(u" ") + unitText : CString();
    if (!grid) unit = unitText;
    switch (f.kind) {
    case FieldKind::U8:
        text = FormatScaledU8(BYTE(raw), cellUnit, f.decimals);
        break;
    case FieldKind::U16:
        text = FormatScaledU16(WORD(raw), cellUnit, f.decimals);
        break;
    case FieldKind::S16:
        // Far-end attenuation of 31.5 dB or more in modes 0 to 6 reads "> 31".
        if (f.attenuation && farEnd && o.detectedMode >= 0 && o.detectedMode <= 6 && SHORT(raw) >= 315) {
            text = grid ? u"> 31 dB" : u"> 31";
            break;
        }
        // Also taken for the near end, for an unknown mode below 0 and for modes above 6, so a raw
        // 320 is then formatted as a number.
        text = FormatScaledS16(SHORT(raw), cellUnit, f.decimals);
        break;
    case FieldKind::U32:
        text = FormatScaledU32(raw, cellUnit, f.decimals, f.asFloat);
        break;
    case FieldKind::LatencyMode:
        text = Sentinel8OrCoded(raw, {{0, u"Interleaved"}, {1, u"Fast"}}, 252);
        break;
    case FieldKind::RateAdaptive:
        text = Sentinel8OrCoded(raw, {{1, u"Manual"}, {2, u"At init"}, {3, u"Dynamic"}}, 252);
        break;
    case FieldKind::Seamless:
        text = Sentinel8OrCoded(raw, {{0, u"Not available (n/a)"}, {1, u"On"}, {2, u"Off"}}, 251);
        break;
    case FieldKind::Retransmission:
        // The CSV style and versions below 6 pass 256, so there a state of 253 reads as unknown
        // instead of as a sentinel.
        text = Sentinel8OrCoded(raw, {{0, u"Off"}, {1, u"On"}}, o.ginpSentinels ? 251 : 256);
        break;
    case FieldKind::Provider: {
        SetCountedText(text, at, 4);
        // Four 0xFF bytes stand for no id. IsNoValue does not judge this kind, so a row with both
        // ends unset is kept and shows "-" twice.
        if (text.GetLength() >= 4 && text.Left(4) == CString(u"\u00FF\u00FF\u00FF\u00FF")) text = u"-";
        break;
    }
    case FieldKind::HexWord:
        text = FormatHexWordSentinel(WORD(raw));
        break;
    }
    if (!grid && f.decimals > 0) text.Replace(u'.', u',');
}

// A row of both ends; false when it is left out.
bool BothEndsRow(const Field& f, IsdnBytes farAt, IsdnBytes nearAt, const Options& o, AdslResultRow& row) {
    const size_t width = FieldWidth(f.kind);
    const bool farHeld = farAt.Has(0, width), nearHeld = nearAt.Has(0, width);
    if (!farHeld && !nearHeld) return false;
    if (f.kind != FieldKind::Provider) {
        // A missing end counts like one with the no-value code: a far end not held beside a near
        // end holding the code drops the row. One real value keeps it, and the other end shows
        // whatever Cell makes of it.
        const bool farNone = !farHeld || IsNoValue(f.kind, Raw(farAt, f.kind));
        const bool nearNone = !nearHeld || IsNoValue(f.kind, Raw(nearAt, f.kind));
        if (farNone && nearNone) return false;
    }
    row.label = f.label;
    // The views come in far end first, as stored, but the row is near end first. The true flag
    // must go with the far view, since only that end takes the attenuation limit.
    Cell(f, nearAt, false, o, row.nearText, row.nearUnit);
    Cell(f, farAt, true, o, row.farText, row.farUnit);
    return true;
}

void AddPair(std::vector<AdslResultRow>& rows, const Field& f, IsdnBytes farAt, IsdnBytes nearAt,
             const Options& o) {
    AdslResultRow row;
    if (BothEndsRow(f, farAt, nearAt, o, row)) rows.push_back(row);
}

// Serves the latency part, which has one value rather than one per end. The unit is dropped
// without loss, as the four latency fields have none.
bool SingleRow(const PartField& p, IsdnBytes latency, const Options& o, AdslResultRow& row) {
    const IsdnBytes at = latency.Sub(p.offset);
    if (!at.Has(0, FieldWidth(p.field.kind)) || IsNoValue(p.field.kind, Raw(at, p.field.kind))) return false;
    row.label = p.field.label;
    CString unit;
    Cell(p.field, at, false, o, row.nearText, unit);
    return true;
}

} // namespace

bool FindAdslResultPlace(WORD typeWord, AdslResultPlace& place) {
    // Types 114 and 129 do not use the common layout: their mode byte lies directly before the
    // block, which is version 0 for both.
    if (typeWord == 114) {
        place = {39, 40, 0, false};
        return true;
    }
    if (typeWord == 129) {
        place = {43, 44, 0, false};
        return true;
    }
    const AdslCommonLayout* layout = FindAdslCommonLayout(typeWord);
    if (!layout) return false;
    place = {size_t(layout->statusOffset) + kAdslStatusDetectedMode, layout->resultOffset,
             layout->resultVersion, typeWord == 134};
    return true;
}

size_t AdslLineParamsLength(unsigned version, bool reservedByte) {
    // Each length is the end of the set's last field: 22 + 2 = 24 for version 0, 29 + 2 = 31 for
    // version 2, 35 + 25 = 60 for version 4. Version 5 adds 4 for the bit swaps, version 6 another
    // 4 for the extra G.INP field.
    static const size_t kLengths[] = {24, 29, 31, 30, 60, 64, 68};
    if (version >= std::size(kLengths)) return 0;
    return kLengths[version] + (version == 0 && reservedByte ? 1 : 0);
}

size_t AdslCountersLength(unsigned version) {
    return version <= 3 ? 55 : 51;
}

size_t AdslNearAtmBitrateOffset(unsigned version, bool reservedByte) {
    // The near set follows the far one, so a whole set length is added: version 6 gives 10 + 68 +
    // 14 = 92, against 24 for the far end.
    return 10 + AdslLineParamsLength(version, reservedByte) + 14;
}

AdslResultRows BuildAdslResultRows(IsdnBytes block, unsigned version, bool reservedByte, int detectedMode,
                                   AdslResultStyle style) {
    AdslResultRows rows;
    // The offsets arrays have seven entries, so a higher version must not get further.
    if (version > 6) return rows;
    const Options o{style, detectedMode, style == AdslResultStyle::Grid && version == 6};
    const IsdnBytes latency = block.Sub(0, 10);
    rows.hasLatencyMode = SingleRow(kLatencyMode, latency, o, rows.latencyMode);
    rows.hasSuperframes = SingleRow(kSuperframes, latency, o, rows.superframes);
    rows.hasResync = SingleRow(kResync, latency, o, rows.resync);
    rows.hasRateAdaptive = SingleRow(kRateAdaptive, latency, o, rows.rateAdaptive);

    const size_t lineLength = AdslLineParamsLength(version, reservedByte);
    // Far end first: for version 6 the line sets start at 10 and 78, the counter sets at 146 and
    // 197, and the block ends at 248.
    const IsdnBytes farLine = block.Sub(10, lineLength), nearLine = block.Sub(10 + lineLength, lineLength);
    for (const LineField& lf : kLineFields) {
        const int at = lf.offsets[version];
        // Tested before the cast, which would turn -1 into a huge offset.
        if (at == kAbsent) continue;
        AddPair(rows.lineParams, lf.field, farLine.Sub(size_t(at)), nearLine.Sub(size_t(at)), o);
    }
    if (version >= 4) {
        const size_t ginpFields = version == 6 ? std::size(kGinpFields) : std::size(kGinpFields) - 1;
        const size_t ginpLength = version == 6 ? 29 : 25;
        const IsdnBytes farGinp = farLine.Sub(kGinpOffset, ginpLength);
        const IsdnBytes nearGinp = nearLine.Sub(kGinpOffset, ginpLength);
        for (size_t i = 0; i < ginpFields; ++i)
            AddPair(rows.lineParams, kGinpFields[i].field, farGinp.Sub(kGinpFields[i].offset),
                    nearGinp.Sub(kGinpFields[i].offset), o);
    }
    if (version >= 5) {
        // The counter sits behind the G.INP part, at 35 + 25 = 60 or 35 + 29 = 64, and its row
        // comes last among the line parameters.
        const size_t at = version == 5 ? 60 : 64;
        AddPair(rows.lineParams, kBitSwaps, farLine.Sub(at), nearLine.Sub(at), o);
    }

    const size_t counterLength = AdslCountersLength(version);
    const IsdnBytes farCounters = block.Sub(10 + 2 * lineLength, counterLength);
    const IsdnBytes nearCounters = block.Sub(10 + 2 * lineLength + counterLength, counterLength);
    const bool set1 = version <= 3;
    const PartField* counters = set1 ? kCounters1 : kCounters2;
    const size_t count = set1 ? std::size(kCounters1) : std::size(kCounters2);
    for (size_t i = 0; i < count; ++i)
        AddPair(rows.counters, counters[i].field, farCounters.Sub(counters[i].offset),
                nearCounters.Sub(counters[i].offset), o);
    const size_t vendorAt = set1 ? kVendor1 : kVendor2;
    for (const PartField& v : kVendorFields)
        AddPair(rows.vendor, v.field, farCounters.Sub(vendorAt + v.offset),
                nearCounters.Sub(vendorAt + v.offset), o);
    return rows;
}

namespace {

BOOL WriteRow(const AdslResultRow& row, HANDLE file) {
    return WriteCsvLine(1, row.label, row.nearText, row.nearUnit, row.farText, row.farUnit, file, TRUE);
}

BOOL WriteRows(const std::vector<AdslResultRow>& rows, HANDLE file) {
    for (const AdslResultRow& row : rows)
        if (!WriteRow(row, file)) return FALSE;
    return TRUE;
}

} // namespace

BOOL ExportAdslResultBlock(IsdnBytes block, unsigned version, int detectedMode, HANDLE file) {
    // For version 0 and versions above 6 nothing is written and the result is still TRUE. That is
    // also why false can be passed below: the reserved byte matters for version 0 only.
    if (version < 1 || version > 6) return TRUE;
    const AdslResultRows rows =
        BuildAdslResultRows(block, version, false, detectedMode, AdslResultStyle::Csv);
    const std::pair<bool, const AdslResultRow*> latency[] = {{rows.hasLatencyMode, &rows.latencyMode},
                                                             {rows.hasSuperframes, &rows.superframes},
                                                             {rows.hasResync, &rows.resync},
                                                             {rows.hasRateAdaptive, &rows.rateAdaptive}};
    for (const auto& [shown, row] : latency)
        if (shown && !WriteRow(*row, file)) return FALSE;
    // Both headings are written even when no row follows them.
    if (!WriteCsvLine(1, u" ", u"Down / Near end:", u" ", u"Up / Far end:", u"", file, TRUE)) return FALSE;
    if (!WriteRows(rows.lineParams, file)) return FALSE;
    if (!WriteCsvLine(1, u" ", u"Near end:", u"", u"Far end:", u"", file, TRUE)) return FALSE;
    // Vendor lines come under the counter heading, and only if all counter lines were written.
    return WriteRows(rows.counters, file) && WriteRows(rows.vendor, file);
}
