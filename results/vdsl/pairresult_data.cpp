/*
 * Decodes the VDSL pair result records into labelled rows for the grid and the CSV. A record type
 * selects a PairLayout, PairOffsetsOf turns its block lengths into body offsets, and the Add
 * functions read one group of rows each through those offsets. Most values pass through
 * TwoValueRow, which checks the bounds, drops pairs without a value and formats both texts. A
 * field outside the record loses its row and the decoding goes on, so short records still give
 * what they hold. The Xdsl functions near the end offer the same row helpers to other callers.
 */
#include "pairresult_data.h"

#include "csvline.h"
#include "errortexts.h"
#include "../iptest/ethlink_data.h"
#include "formatters.h"

#include <cstdint>
#include <iterator>
#include <utility>

// The value formats both VDSL result families print with.
const XdslValueFormat kXdslRate{XdslWidth::U32, u" kbit/s", 3, false, u"kbit/s", nullptr};
// The first unit text is appended to the grid's number and so starts with a space; the second one
// goes to a CSV column of its own and has none.
const XdslValueFormat kXdslPercent{XdslWidth::U16, u" %", 1, false, u"%", nullptr};
const XdslValueFormat kXdslDb{XdslWidth::S16, u" dB", 1, false, u"dB", nullptr};
const XdslValueFormat kXdslDbm{XdslWidth::S32, u" dBm", 1, false, u"dBm", nullptr};
const XdslValueFormat kXdslMs{XdslWidth::U32, u" ms", 2, true, u"ms", nullptr};
const XdslValueFormat kXdslSymbols{XdslWidth::U32, u" symbols", 1, true, u"symbols", nullptr};
const XdslValueFormat kXdslPsd{XdslWidth::S32, u" dBm/Hz", 1, false, u"dBm/Hz", nullptr};
// Counts have empty unit texts, so nothing is appended to their numbers.
const XdslValueFormat kXdslCount{XdslWidth::U32, u"", 0, true, u"", nullptr};
const XdslValueFormat kXdslLength{XdslWidth::U16, u" dB", 1, false, u"dB", nullptr};
const XdslValueFormat kXdslCount16{XdslWidth::U16, u"", 0, false, u"", nullptr};

namespace {

// The largest size_t marks a missing field. It has to be tested before anything is added, since a
// sum with it wraps to a small offset that looks real.
constexpr size_t kNotInLayout = SIZE_MAX;

// ---- the seven layouts ------------------------------------------------------------------

struct PairLayout {
    WORD type;
    size_t lineLength;   // L: one line-values block
    int lineLayout;      // 1 to 4
    size_t errorLength;  // E: one error-counter block
    int errorLayout;     // 1 or 2
    size_t resyncLength; // R: 8, or 9 with the long reach mode
    bool vectoringFlag;  // a vectoring profile flag follows the profile code
    bool dslam;          // DSLAM settings before the profile code
};

// The layouts differ in block lengths and in the optional fields near the end; a new type needs
// its lengths right here, because every later offset is a sum of them.
const PairLayout kPairLayouts[] = {
    {343, 60, 1, 93, 1, 8, false, false},   {367, 90, 2, 117, 2, 8, false, false},
    {385, 100, 3, 117, 2, 8, false, false}, {407, 104, 4, 117, 2, 8, false, false},
    {408, 104, 4, 117, 2, 8, true, false},  {509, 104, 4, 117, 2, 9, true, false},
    {587, 104, 4, 117, 2, 9, true, true},
};

// Where a layout's fields lie in the body; the blocks are packed from byte 13.
struct PairOffsets {
    size_t down, up, farEnd, nearEnd, resync, lengthNear, lengthFar, vectoring, dslam, profile, flag, voltage;
};

// Adds up the blocks in record order, with the far end's errors before the near end's. For type
// 407 this gives down 13, up 117, far end 221, near end 338, resync 455, vectoring 467, profile
// 484 and voltage 486.
PairOffsets PairOffsetsOf(const PairLayout& l) {
    PairOffsets o{};
    o.down = 13;
    o.up = o.down + l.lineLength;
    o.farEnd = o.up + l.lineLength;
    o.nearEnd = o.farEnd + l.errorLength;
    o.resync = o.nearEnd + l.errorLength;
    o.lengthNear = o.resync + l.resyncLength;
    o.lengthFar = o.lengthNear + 2;
    o.vectoring = o.lengthFar + 2;
    // The DSLAM block lies between the 17 vectoring bytes and the profile code and pushes the
    // profile 24 bytes back: in type 587 it starts at 485 and the profile at 509.
    o.dslam = l.dslam ? o.vectoring + 17 : kNotInLayout;
    o.profile = o.vectoring + 17 + (l.dslam ? 24 : 0);
    o.flag = l.vectoringFlag ? o.profile + 1 : kNotInLayout;
    // The voltage moves by the one byte of the vectoring flag where the layout has it.
    o.voltage = o.profile + (l.vectoringFlag ? 3 : 2);
    return o;
}

// ---- values ---------------------------------------------------------------------------------

size_t WidthBytes(XdslWidth w) {
    switch (w) {
    case XdslWidth::U8:
        return 1;
    case XdslWidth::U16:
    case XdslWidth::S16:
        return 2;
    default:
        return 4;
    }
}

// The "---" value of a width: both ends holding it leave the row out.
bool IsNoValueMark(XdslWidth w, DWORD raw) {
    // The raw value arrives without sign extension, so the signed 16-bit mark is compared as
    // 0x8004 and not as 0xFFFF8004.
    switch (w) {
    case XdslWidth::U8:
        return raw == 251;
    case XdslWidth::U16:
        return raw == 0xFFFB;
    case XdslWidth::S16:
        return raw == 0x8004;
    case XdslWidth::U32:
        return raw == 0xFFFFFFFB;
    default:
        return raw == 0x80000004;
    }
}

// Does no bounds check of its own; TwoValueRow asks Has for both fields before it reads.
DWORD ReadPairRaw(const CMpRecordReader& r, size_t at, XdslWidth w) {
    switch (WidthBytes(w)) {
    case 1:
        return r.GetByte(at);
    case 2:
        return r.GetWord(at);
    default:
        return r.GetDword(at);
    }
}

// A value's texts from one formatting: the grid's with the unit after the
// number, the CSV's without it and with a decimal comma. The numbers are
// formatted as "<number> <unit>", so the grid's text is the one without a
// unit followed by the unit; "no value" marks and enumerated values take no
// unit.
void ValueTexts(const XdslValueFormat& fmt, DWORD raw, CString* grid, CString* csv) {
    CString text;
    bool number = true;
    switch (fmt.width) {
    case XdslWidth::U8:
        // A format without a text function yields an empty text for a one byte value.
        text = fmt.text ? fmt.text(BYTE(raw)) : CString();
        number = false;
        break;
    case XdslWidth::U16:
        text = FormatScaledU16(WORD(raw), u"", fmt.decimals);
        // The cast selects the sentinel test for this width and sign, so it must agree with the
        // width of the case.
        number = !MvIsSentinel(WORD(raw));
        break;
    case XdslWidth::S16:
        text = FormatScaledS16(SHORT(WORD(raw)), u"", fmt.decimals);
        number = !MvIsSentinel(SHORT(WORD(raw)));
        break;
    case XdslWidth::U32:
        text = FormatScaledU32(raw, u"", fmt.decimals, fmt.asFloat ? TRUE : FALSE);
        number = !MvIsSentinel(DWORD(raw));
        break;
    case XdslWidth::S32:
        text = FormatScaledS32(LONG(raw), u"", fmt.decimals);
        number = !MvIsSentinel(LONG(raw));
        break;
    }
    *grid = text;
    if (number && fmt.unit) *grid += fmt.unit;
    // Done after the grid has its copy, which keeps the point: 12.3 reads "12.3 dB" in the grid
    // and "12,3" in the CSV.
    text.Replace(u".", u",");
    *csv = text;
}

// A row of two values (down/up or near/far); false when a field lies
// outside the record or both hold "---".
bool TwoValueRow(const CMpRecordReader& r, const CString& label, const XdslValueFormat& fmt, size_t first,
                 size_t second, PairRow* row) {
    const size_t width = WidthBytes(fmt.width);
    // The marker for a missing field is tested first, so that Has is not asked about an offset
    // that does not exist.
    if (first == kNotInLayout || second == kNotInLayout || !r.Has(first, width) || !r.Has(second, width))
        return false;
    const DWORD raw[2] = {ReadPairRaw(r, first, fmt.width), ReadPairRaw(r, second, fmt.width)};
    // One end without a value still gives a row, with its mark shown beside the other end's
    // number; the row goes when both lack one.
    if (IsNoValueMark(fmt.width, raw[0]) && IsNoValueMark(fmt.width, raw[1])) return false;
    row->label = label;
    for (int i = 0; i < 2; ++i)
        ValueTexts(fmt, raw[i], &row->grid[i], &row->csv[i]);
    row->unit = fmt.csvUnit;
    return true;
}

// For rows that describe the whole connection: the second value and the unit stay empty, which
// leaves their CSV columns blank.
PairRow OneValueRow(LPCWSTR label, const CString& grid, const CString& csv) {
    PairRow row;
    row.label = label;
    row.grid[0] = grid;
    row.csv[0] = csv;
    return row;
}

CString SentinelOr(BYTE code, CString other) {
    CString text;
    // Codes below 252 go straight to the caller's text. The callers here test 251, the no-value
    // code, beforehand and leave the row out.
    if (code >= 252 && SentinelTextU8(text, code)) return text;
    return other;
}

CString SraText(BYTE code) {
    CString text;
    // Sentinel codes are tried first, as the switch would report them as unknown.
    if (SentinelTextU8(text, code)) return text;
    switch (code) {
    case 0:
        return u"Not available (n/a)";
    case 1:
        return u"On";
    case 2:
        return u"Off";
    default:
        return MP_UNKNOWN_VALUE_TEXT;
    }
}

CString RetransmissionText(BYTE code) {
    return code == 0 ? CString(u"Off") : code == 1 ? CString(u"On") : CString(MP_UNKNOWN_VALUE_TEXT);
}

const XdslValueFormat kSraFormat{XdslWidth::U8, u"", 0, false, u"", SraText};
const XdslValueFormat kRetransmissionFormat{XdslWidth::U8, u"", 0, false, u"", RetransmissionText};
// Whole kbit/s without decimals, unlike kXdslRate, which is set up with three.
const XdslValueFormat kKbitFormat{XdslWidth::U32, u" kbit/s", 0, true, u"kbit/s", nullptr};

// ---- line values ----------------------------------------------------------------------------

// A row of the line-values table: its field in the four block layouts (kNotInLayout:
// not in that layout); bands: five rows at 2-byte steps, "%d" in the label.
struct LineRow {
    LPCWSTR label;
    // Offsets from the start of a block, indexed by the layout number less one; the same offset
    // serves the downstream and the upstream block.
    size_t at[4];
    const XdslValueFormat* fmt;
    bool bands;
};

// The table order is the order of the rows on screen and in the CSV. The offsets are independent
// of it and must fit the block length: in layout 4 the relative capacity at 102 ends with the 104
// byte block.
const LineRow kLineRows[] = {
    {u"Net Data Rate:", {0, 0, 0, 0}, &kXdslRate, false},
    {u"Net Data Rate:", {kNotInLayout, 8, 8, 8}, &kXdslRate, false},
    {u"Attainable Data Rate:", {46, 76, 86, 90}, &kXdslRate, false},
    {u"Relative capacity:", {58, 88, 98, 102}, &kXdslPercent, false},
    {u"SNR margin band %d:", {36, 66, 70, 74}, &kXdslDb, true},
    {u"SNR margin all:", {kNotInLayout, kNotInLayout, 84, 88}, &kXdslDb, false},
    {u"Loop attenuation band %d:", {16, 46, 50, 54}, &kXdslDb, true},
    {u"Loop attenuation all:", {kNotInLayout, kNotInLayout, 80, 84}, &kXdslDb, false},
    {u"Signal attenuation band %d:", {26, 56, 60, 64}, &kXdslDb, true},
    {u"Signal attenuation all:", {kNotInLayout, kNotInLayout, 82, 86}, &kXdslDb, false},
    {u"Output power:", {54, 84, 94, 98}, &kXdslDbm, false},
    {u"Interleave delay:", {8, 12, 12, 12}, &kXdslMs, false},
    {u"Impulse noise protection:", {12, 16, 16, 16}, &kXdslSymbols, false},
    {u"Current power spectrum density:", {50, 80, 90, 94}, &kXdslPsd, false},
    {u"Seamless rate adaption:", {kNotInLayout, 20, 20, 20}, &kSraFormat, false},
    // The G.INP rows follow here (layouts 2 to 4), then the bit swaps.
    {u"Bit swap events:", {kNotInLayout, kNotInLayout, 46, 50}, &kXdslCount, false},
};
// An index into kLineRows, so it has to move when a row is inserted above that one.
constexpr size_t kGinpAfterRow = 14; // the seamless rate adaption row
// The G.INP fields start right after the rate adaption byte at 20. They take 25 bytes in layouts 2
// and 3 and 29 with the ETR in layout 4, which is why the bit swaps lie at 46 in one and at 50 in
// the other.
constexpr size_t kGinpAt = 21;

struct GinpRow {
    LPCWSTR label;
    size_t at;
    const XdslValueFormat* fmt;
    bool secondLayoutOnly;
};

const GinpRow kGinpRows[] = {
    {u"G.INP retransmission state:", 0, &kRetransmissionFormat, false},
    {u"Retransmitted DTU:", 1, &kXdslCount, false},
    {u"Corrected DTU:", 5, &kXdslCount, false},
    {u"Uncorrected DTU:", 9, &kXdslCount, false},
    {u"INP REIN:", 13, &kXdslSymbols, false},
    {u"INP SHINE:", 17, &kXdslSymbols, false},
    {u"Minimal EFTR:", 21, &kKbitFormat, false},
    {u"Expected Throughput (ETR):", 25, &kKbitFormat, true},
};

// Passes the marker on unchanged; added to a base of 13 it would wrap to 12, inside the head of
// the record.
size_t OffsetAt(size_t base, size_t offset) {
    return offset == kNotInLayout ? kNotInLayout : base + offset;
}

void AddLineValues(const CMpRecordReader& r, const PairLayout& l, const PairOffsets& o,
                   std::vector<PairRow>* rows) {
    const int layout = l.lineLayout - 1;
    for (size_t i = 0; i < std::size(kLineRows); ++i) {
        const LineRow& fmt = kLineRows[i];
        const size_t at = fmt.at[layout];
        for (int band = 0; band < (fmt.bands ? 5 : 1); ++band) {
            CString label = fmt.label;
            // Only band labels hold a "%d"; the bands are numbered 0 to 4.
            if (fmt.bands) label.Format(fmt.label, band);
            // Band 3 of the SNR margin in layout 4 is at 74 + 6 = 80, read at body offset 93 for
            // downstream and 197 for upstream.
            const size_t step = at == kNotInLayout ? kNotInLayout : at + 2 * size_t(band);
            PairRow row;
            if (TwoValueRow(r, label, *fmt.fmt, OffsetAt(o.down, step), OffsetAt(o.up, step), &row))
                rows->push_back(row);
        }
        // Depends on the table position alone, so the G.INP rows also appear when the rate
        // adaption row was left out.
        if (i != kGinpAfterRow || l.lineLayout == 1) continue;
        // The G.INP rows: the second sub-block layout adds the ETR.
        for (const GinpRow& g : kGinpRows) {
            if (g.secondLayoutOnly && l.lineLayout != 4) continue;
            PairRow row;
            if (TwoValueRow(r, g.label, *g.fmt, o.down + kGinpAt + g.at, o.up + kGinpAt + g.at, &row))
                rows->push_back(row);
        }
    }
}

// ---- error counters and modem identity -------------------------------------------------------

struct ErrorRow {
    LPCWSTR label;
    size_t at[2]; // layouts 01 and 02
};

// Layout 2 puts six more counters, 24 bytes, between HEC and the reset counter, which moves from
// 12 to 36.
const ErrorRow kErrorRows[] = {
    {u"FEC:", {0, 0}},
    {u"CRC:", {4, 4}},
    {u"HEC:", {8, 8}},
    {u"ES:", {kNotInLayout, 12}},
    {u"SES:", {kNotInLayout, 16}},
    {u"LOSS:", {kNotInLayout, 20}},
    {u"UAS:", {kNotInLayout, 24}},
    {u"LOFS:", {kNotInLayout, 28}},
    {u"FECS:", {kNotInLayout, 32}},
    {u"Error counter reset:", {12, 36}},
};
// The modem identity follows the last counter. Both layouts leave 77 bytes for it (93 - 16 and 117
// - 40), so the offsets within it are shared.
constexpr size_t kIdentityAt[2] = {16, 40};

CString VendorCodeText(const CMpRecordReader& r, size_t at) {
    const CString text = r.GetText(at, 4);
    // A field of four 0xFF prints as a dash; the length is tested first because the text may be
    // shorter than four characters.
    if (text.GetLength() >= 4 && text[0] == 0xFF && text[1] == 0xFF && text[2] == 0xFF && text[3] == 0xFF)
        return u"-";
    return text;
}

void AddErrors(const CMpRecordReader& r, const PairLayout& l, const PairOffsets& o,
               std::vector<PairRow>* rows) {
    const int layout = l.errorLayout - 1;
    // The near end fills the first value column, the far end the second.
    for (const ErrorRow& e : kErrorRows) {
        PairRow row;
        // The near end is passed first although its block comes second in the record, to match the
        // column headings.
        if (TwoValueRow(r, e.label, kXdslCount, OffsetAt(o.nearEnd, e.at[layout]),
                        OffsetAt(o.farEnd, e.at[layout]), &row))
            rows->push_back(row);
    }
    PairRow length;
    if (TwoValueRow(r, u"Electrical length @ 1MHz:", kXdslLength, o.lengthNear, o.lengthFar, &length))
        rows->push_back(length);

    const size_t nearId = o.nearEnd + kIdentityAt[layout], farId = o.farEnd + kIdentityAt[layout];
    auto texts = [&](LPCWSTR label, size_t offset, size_t length, bool vendor) {
        // Both ends must hold the text, but an empty one is no reason to drop the row.
        if (!r.Has(nearId + offset, length) || !r.Has(farId + offset, length)) return;
        PairRow row;
        row.label = label;
        // Grid and CSV share the text as it is; the decimal comma of ValueTexts would spoil a
        // version number with points.
        row.grid[0] = row.csv[0] =
            vendor ? VendorCodeText(r, nearId + offset) : r.GetText(nearId + offset, length);
        row.grid[1] = row.csv[1] =
            vendor ? VendorCodeText(r, farId + offset) : r.GetText(farId + offset, length);
        rows->push_back(row);
    };
    texts(u"Vendor:", 2, 4, true);
    PairRow version;
    if (TwoValueRow(r, u"Version:", kXdslCount16, nearId + 6, farId + 6, &version)) rows->push_back(version);
    texts(u"Version number:", 16, 16, false);
    texts(u"Serial number:", 32, 33, false);
}

// ---- connection rows ------------------------------------------------------------------------

const LPCWSTR kPairProfiles[] = {
    u"G.993.2 8a",         u"G.993.2 8b",          u"G.993.2 8c",     u"G.993.2 8d",
    u"G.993.2 12a",        u"G.993.2 12b",         u"G.993.2 17a",    u"G.993.2 30a",
    u"G.993.2 17b",        u"G.993.2 35b",         u"G.9701 106a",    u"G.9701 106b",
    u"G.9701 106c",        u"G.9701 212a",         u"G.9701 212b",    u"G.9701 212c",
    u"Not received (n/r)", u"Not available (n/a)", u"Not used (n/u)", u"Overflow (>>>)",
    MP_UNKNOWN_VALUE_TEXT,
};
// Codes 0 to 15 follow the order of kPairProfiles, as one profile code indexes either table; a
// profile added to one belongs in the other at the same place.
const LPCWSTR kVectoringProfiles[] = {
    u"G.993.5 8a",  u"G.993.5 8b",  u"G.993.5 8c",  u"G.993.5 8d",  u"G.993.5 12a",        u"G.993.5 12b",
    u"G.993.5 17a", u"G.993.5 30a", u"G.993.5 17b", u"G.993.5 35b", u"G.9701 106a",        u"G.9701 106b",
    u"G.9701 106c", u"G.9701 212a", u"G.9701 212b", u"G.9701 212c", MP_UNKNOWN_VALUE_TEXT,
};
const LPCWSTR kVectoringModes[] = {u"Off",
                                   u"On (Downstream)",
                                   u"On (Down-/Upstream)",
                                   u"Friendly (Downstream)",
                                   u"Friendly (Down-/Upstream)",
                                   u"On"};
const LPCWSTR kLongReach[] = {u"Off",       u"Short loop",        u"Medium loop",
                              u"Long loop", u"Short medium loop", MP_UNKNOWN_VALUE_TEXT};

// The size is taken from the array itself, so a code past the end reads as unknown even after a
// table has grown.
template <size_t N> CString PairCodeText(const LPCWSTR (&table)[N], BYTE code) {
    return code < N ? CString(table[code]) : CString(MP_UNKNOWN_VALUE_TEXT);
}

CString PairTimeText(const CMpRecordReader& r, size_t at) {
    CString text;
    // Stored as seconds, minutes and a word of hours: the bytes 5, 30, 2, 0 print as 02:30:05.
    // Hours are not folded into days.
    text.Format(u"%.2d:%.2d:%.2d", int(r.GetWord(at + 2)), int(r.GetByte(at + 1)), int(r.GetByte(at)));
    return text;
}

void AddHead(const CMpRecordReader& r, const PairOffsets& o, PairResult* result) {
    // The two times fill bytes 5 to 12, directly before the first packed block at 13.
    for (const auto& [label, at] : {std::pair<LPCWSTR, size_t>{u"Open time:", 5}, {u"Showtime:", 9}})
        if (r.Has(at, 4))
            result->head.push_back(OneValueRow(label, PairTimeText(r, at), PairTimeText(r, at)));
    // A layout with a vectoring flag needs that byte as well; without it the kind of profile would
    // be unknown, and the row is left out.
    if (r.Has(o.profile, 1) && (o.flag == kNotInLayout || r.Has(o.flag, 1))) {
        const BYTE code = r.GetByte(o.profile);
        const bool vectoring = o.flag != kNotInLayout && r.GetByte(o.flag) != 0;
        if (code != 251) {
            const CString plain = SentinelOr(code, PairCodeText(kPairProfiles, code));
            // Only the grid names the vectoring profile. Code 4 with the flag set shows "G.993.5
            // 12a" there, while the CSV keeps "G.993.2 12a".
            const CString grid = SentinelOr(code, vectoring ? PairCodeText(kVectoringProfiles, code) : plain);
            result->head.push_back(OneValueRow(u"Profile:", grid, plain));
            // Kept as a number for the CSV writer, which derives the tone count from it.
            result->profileCode = code;
        }
    }
    // 0x8004 is the signed 16-bit mark for no value, so the row is dropped.
    if (r.Has(o.voltage, 2) && r.GetWord(o.voltage) != 0x8004) {
        const CString volts = FormatScaledS16(SHORT(r.GetWord(o.voltage)), u" V", 1);
        result->head.push_back(OneValueRow(u"Voltage:", volts, volts));
    }
}

CString PairCountText(DWORD value) {
    return FormatScaledU32(value, u"", 0, TRUE);
}

void AddResync(const CMpRecordReader& r, const PairLayout& l, const PairOffsets& o,
               std::vector<PairRow>* rows) {
    for (const auto& [label, at] :
         {std::pair<LPCWSTR, size_t>{u"Resync. counter:", 0}, {u"Showtime no sync. counter:", 4}})
        if (r.Has(o.resync + at, 4) && r.GetDword(o.resync + at) != 0xFFFFFFFB)
            rows->push_back(OneValueRow(label, PairCountText(r.GetDword(o.resync + at)), CString()));
    // Gives the counters above their CSV text. It has to run before the long reach row is added,
    // which is meant to have none.
    for (PairRow& row : *rows)
        row.csv[0] = row.grid[0];
    // The ninth byte exists in the longer block only; in the 8 byte layouts this offset already
    // belongs to the electrical length.
    if (l.resyncLength == 9 && r.Has(o.resync + 8, 1) && r.GetByte(o.resync + 8) != 251) {
        PairRow row =
            OneValueRow(u"VDSL2 long reach:", PairCodeText(kLongReach, r.GetByte(o.resync + 8)), CString());
        row.gridOnly = true;
        rows->push_back(row);
    }
}

void AddVectoring(const CMpRecordReader& r, const PairOffsets& o, std::vector<PairRow>* rows) {
    const size_t v = o.vectoring;
    // The block is read whole or not at all: mask, mode, state, 6 address bytes and two 4 byte
    // counters make 17.
    if (!r.Has(v, 17)) return;
    // One bit per row says whether the field was delivered: a mask of 5 gives the mode and the MAC
    // address.
    const BYTE mask = r.GetByte(v);
    auto add = [rows](LPCWSTR label, const CString& text) {
        rows->push_back(OneValueRow(label, text, text));
    };
    const BYTE mode = r.GetByte(v + 1), state = r.GetByte(v + 2);
    if ((mask & 1) && mode != 251)
        add(u"Vectoring mode:", SentinelOr(mode, PairCodeText(kVectoringModes, mode)));
    if ((mask & 2) && state != 251) {
        CString number;
        number.Format(u"%d", state);
        add(u"Vectoring state:", SentinelOr(state, number));
    }
    // The address has no mark for a missing value, so the mask bit alone decides.
    if (mask & 4) add(u"MAC address:", MacAddressText(r.GetBytes(v + 3, 6)));
    if ((mask & 8) && r.GetDword(v + 9) != 0xFFFFFFFB) add(u"Status sent:", PairCountText(r.GetDword(v + 9)));
    if ((mask & 16) && r.GetDword(v + 13) != 0xFFFFFFFB)
        add(u"Status dropped:", PairCountText(r.GetDword(v + 13)));
}

// ---- DSLAM settings -------------------------------------------------------------------------

void AddDslam(const CMpRecordReader& r, const PairOffsets& o, PairResult* result) {
    // The 24 bytes are two halves of 12, downstream first, each with the minimum rate, maximum
    // rate, delay and INP.
    if (o.dslam == kNotInLayout || !r.Has(o.dslam, 24)) return;
    // Set with the block's presence, so it holds even if the rows below are dropped for lack of
    // values.
    result->hasDslam = true;
    PairRow heading;
    heading.label = u"DSLAM settings";
    heading.heading = true;
    result->dslam.push_back(heading);
    const XdslValueFormat rate{XdslWidth::U32, u" kbit/s", 0, true, u"kbit/s", nullptr};
    // Lists the maximum before the minimum, the reverse of the record's order, hence the offsets
    // that do not ascend.
    const struct {
        LPCWSTR label;
        size_t down, up;
        const XdslValueFormat* fmt;
    } rows[] = {{u"Max. Net data rate:", 4, 16, &rate},
                {u"Min. Net data rate:", 0, 12, &rate},
                {u"Max. Interleave delay:", 8, 20, &kXdslCount16},
                {u"Min. INP:", 10, 22, &kXdslCount16}};
    for (const auto& d : rows) {
        PairRow row;
        if (TwoValueRow(r, d.label, *d.fmt, o.dslam + d.down, o.dslam + d.up, &row))
            result->dslam.push_back(row);
    }
}

BOOL WritePairRows(HANDLE file, const std::vector<PairRow>& rows) {
    for (const PairRow& row : rows) {
        if (row.gridOnly) continue;
        // The unit is written after both values; in one-value rows it is empty.
        if (!WriteCsvLine(1, row.label, row.csv[0], row.unit, row.csv[1], row.unit, file, TRUE)) return FALSE;
    }
    return TRUE;
}

} // namespace

void XdslValueTexts(const XdslValueFormat& fmt, DWORD raw, CString* grid, CString* csv) {
    ValueTexts(fmt, raw, grid, csv);
}

bool XdslTwoValueRow(const CMpRecordReader& r, const CString& label, const XdslValueFormat& fmt, size_t first,
                     size_t second, PairRow* row) {
    return TwoValueRow(r, label, fmt, first, second, row);
}

// Adds no bounds check, unlike XdslTwoValueRow; the callers in this file make sure of the 4 bytes
// first.
CString XdslVendorText(const CMpRecordReader& r, size_t at) {
    return VendorCodeText(r, at);
}

BOOL WriteXdslRows(HANDLE file, const std::vector<PairRow>& rows) {
    return WritePairRows(file, rows);
}

PairResult DecodePairResult(const CMpRecordReader& record) {
    PairResult result;
    // An unusable record and an unlisted type both come back with known false and no rows, which
    // callers test before showing anything.
    if (!record.IsValid() || record.IsBigEndian()) return result;
    const PairLayout* layout = nullptr;
    for (const PairLayout& l : kPairLayouts)
        if (l.type == record.GetType()) layout = &l;
    if (!layout) return result;
    result.known = true;
    const PairOffsets o = PairOffsetsOf(*layout);
    // The groups go to separate vectors, so the order of these calls does not affect the result.
    AddHead(record, o, &result);
    AddLineValues(record, *layout, o, &result.lineValues);
    AddErrors(record, *layout, o, &result.errors);
    AddResync(record, *layout, o, &result.resync);
    AddVectoring(record, o, &result.vectoring);
    AddDslam(record, o, &result);
    return result;
}

// Fits the tone count to the connection's profile. From 2048, code 7 raises it to 3479, while an
// earlier 8192 stays; code 16 or above sets 4096 in either case. A null pointer or the no-value
// code changes nothing.
void RaiseToneCountForProfile(int* toneCount, BYTE code) {
    if (!toneCount || code == 251) return;
    // Sixteen entries in the order of the profile codes 0 to 15.
    static const int kTones[] = {2048, 2048, 1972, 2048, 2783, 2783, 4096, 3479,
                                 4096, 8192, 2048, 2048, 2048, 4096, 4096, 4096};
    // A profile of the table raises the count to its own; any other code
    // sets 4096, also below an earlier count.
    if (code >= std::size(kTones)) {
        *toneCount = 4096;
        return;
    }
    if (*toneCount < kTones[code]) *toneCount = kTones[code];
}

BOOL WritePairResultCsv(HANDLE file, const tagMpRecord* record, BYTE version, int* toneCount) {
    const CString none;
    // Written before the record is decoded, so a record of an unknown type still leaves its title
    // in the file.
    if (!WriteCsvLine(0, u"Result", none, none, none, none, file, TRUE)) return FALSE;
    const PairResult result =
        DecodePairResult(CMpRecordReader(reinterpret_cast<const BYTE*>(record), version));
    if (!result.known) return TRUE;
    // Times, profile (with the tone count), voltage.
    for (const PairRow& row : result.head) {
        if (!WritePairRows(file, {row})) return FALSE;
        // Found by its label, which must stay the text AddHead uses; without a profile row the
        // tone count is left alone.
        if (row.label == u"Profile:") RaiseToneCountForProfile(toneCount, BYTE(result.profileCode));
    }
    // The column headings are written even when no row follows, so the sections of the file keep
    // their places.
    if (!WriteCsvLine(1, u" ", u"Down / Near end:", u" ", u"Up / Far end:", none, file, TRUE)) return FALSE;
    if (!WritePairRows(file, result.lineValues)) return FALSE;
    if (!WriteCsvLine(1, u" ", u"Near end:", none, u"Far end:", none, file, TRUE)) return FALSE;
    // The short circuit stops at the first group that fails to write.
    if (!WritePairRows(file, result.errors) || !WritePairRows(file, result.resync) ||
        !WritePairRows(file, result.vectoring))
        return FALSE;
    return WritePairRows(file, result.dslam);
}
