// Line trace records (0xE7) of an xDSL line: the rated values at the start,
// the measured values of each result (ADSL, SHDSL with its repeater
// segments, VDSL with its bands) and the stop.
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

#include <cstdint>
#include <cstring>

namespace qxdec {
namespace {

// Prints one line trace record as text lines through the output engine. DecodeLineTrace checks the
// version octet, prints the line number and trace type, and lets the type and the interface choose
// the path: a start record goes to StartRecord, a result to the function of its interface, and
// other types end after the interface line. The result functions describe their values as Number
// entries at fixed octets and hand them to ValueLine, which checks the length, drops absent values
// and writes the rest. Numbers are formatted in the context's shared text buffer and emitted from
// there, so formatting, tagging and emitting must follow each other directly.
constexpr int kIndent = 2;      // field labels at column 4
constexpr int kLabelIndent = 4; // labels of value lines
constexpr int kSegmentIndent = 35;

// Codes of values that are not present: their line is left out.
constexpr DWORD kAbsent32 = 0xFFFFFFFB;
// Each absent code lies right next to the four tagged sentinels of its kind in SentinelTag: 0x8004
// follows 0x8000 to 0x8003, and 0xFFFFFFFB precedes 0xFFFFFFFC to 0xFFFFFFFF. SentinelTag
// therefore gives no tag for them, and Absent has to test them separately.
constexpr DWORD kAbsent16 = 0x8004;
constexpr DWORD kAbsentPower = 0x80000004;
// Compared with the full 32-bit rate, so a rate field of exactly 65535 reads as not given.
constexpr DWORD kUnrated = 0xFFFF;

// The values are compared directly with the record's octet and also appear as codes in
// kTraceTypes, so the two must agree.
enum TraceType : BYTE { kStart = 0, kResult = 1, kStop = 2 };
enum Interface : BYTE { kAdsl = 0, kShdsl = 1, kVdsl = 2 };

// The IDS_NONE row ends a list and the row after it holds the text for codes not listed, the
// layout LookupText walks. New codes go before the IDS_NONE row.
const tCodeText kTraceTypes[] = {
    {0, IDS_LINE_TRACE_START}, {1, IDS_LINE_TRACE_RESULT}, {2, IDS_LINE_TRACE_STOP}, {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};
const tCodeText kInterfaces[] = {
    {0, IDS_LINE_ADSL}, {1, IDS_LINE_SHDSL}, {2, IDS_LINE_VDSL}, {0, IDS_NONE}, {0, IDS_UNKNOWN},
};
const tCodeText kStuModes[] = {{0, IDS_LT_STU_R}, {1, IDS_LT_STU_C}, {0, IDS_NONE}, {0, IDS_UNKNOWN}};
const tCodeText kShowtime[] = {
    {0, IDS_LT_NO_SHOWTIME}, {1, IDS_LT_SHOWTIME}, {0, IDS_NONE}, {0, IDS_UNKNOWN}};
const tCodeText kDataStates[] = {{0, IDS_LT_NO_DATA}, {1, IDS_LT_DATA}, {0, IDS_NONE}, {0, IDS_UNKNOWN}};

const tValDesc kLine = QXD_TR_FIELD("%1u    ", IDS_LT_LBL_LINE, nullptr);
const tValDesc kTraceType = QXD_TR_FIELD("", IDS_LT_LBL_TRACE_TYPE, kTraceTypes);
const tValDesc kInterface = QXD_TR_FIELD("", IDS_LT_LBL_INTERFACE, kInterfaces);
const tValDesc kStuMode = QXD_TR_FIELD("", IDS_LT_LBL_STU_MODE, kStuModes);
const tValDesc kLines = QXD_TR_FIELD("%1u    ", IDS_LT_LBL_LINES, nullptr);
const tValDesc kShowtimeSync = QXD_TR_FIELD("", IDS_LT_LBL_SYNC, kShowtime);
const tValDesc kInterfaceSync = QXD_TR_FIELD("", IDS_LT_LBL_IF_SYNC, kDataStates);
const tValDesc kShdslLine = QXD_TR_FIELD("%1u    ", IDS_LT_LBL_SHDSL_LINE, nullptr);
const tValDesc kRepeaters = QXD_TR_FIELD("%1u    ", IDS_LT_LBL_REPEATERS, nullptr);
const tValDesc kLineSync = QXD_TR_FIELD("", IDS_LT_LBL_LINE_SYNC, kDataStates);

// How one number of a value line is read and shown.
enum class Kind { Count32, Signed16, Power32 };

// Describes where a number lies and how it is printed. The width in the format also fixes the
// column, because a tag later takes over exactly the length of the formatted text.
struct Number {
    Kind kind;
    DWORD at;           // data byte
    const char* format; // of the value (tenths shown as a decimal)
};

// Does no length check of its own; callers test the range with Have or HasBytes first.
DWORD Raw(const DecodeContext& c, const Number& n) {
    return n.kind == Kind::Signed16 ? DataU16(c, n.at) : DataU32(c, n.at);
}

// Compares the raw bits before any sign or scale is applied: a Signed16 of 0x8004 is absent,
// although as a number it would read -3276.4.
bool Absent(const DecodeContext& c, const Number& n) {
    const DWORD v = Raw(c, n);
    switch (n.kind) {
    case Kind::Count32:
        return v == kAbsent32;
    case Kind::Signed16:
        return v == kAbsent16;
    case Kind::Power32:
        return v == kAbsentPower;
    }
    return false;
}

// Shows the formatted number in the text buffer, or in its place the tag of
// a sentinel value right-aligned in the number's width.
int Tagged(DecodeContext& c, UINT tag) {
    if (!tag) return EmitTextTagged(c, nullptr);
    // Blanks the digits but keeps the length, since the terminator is not touched. With \" %11lu\"
    // the text is 12 characters, so a tag of 3 characters lands after 9 blanks and the columns
    // stay aligned.
    std::memset(c.text, ' ', strnlen(c.text, sizeof(c.text) - 1));
    const char* text = LoadDecoderString(tag);
    return EmitTextTagged(c, text ? text : "");
}

// One number of a value line, with its sentinel tag.
int WriteNumber(DecodeContext& c, const Number& n) {
    // The number is formatted even when it is a sentinel, because Tagged needs the length of the
    // text to place the tag.
    const DWORD v = Raw(c, n);
    UINT tag = 0;
    switch (n.kind) {
    case Kind::Count32:
        FormatText(c, n.format, static_cast<unsigned long>(v));
        tag = SentinelTag(kSentinel32, v);
        break;
    case Kind::Signed16:
        // Values are signed tenths: 0xFFFB is -5 and prints as -0.5.
        FormatText(c, n.format, static_cast<int16_t>(v) / 10.0);
        tag = SentinelTag(kSentinelSigned16, v);
        break;
    case Kind::Power32:
        // The sentinel test below uses all 32 bits, but the value is in the low 16 bits as signed
        // tenths: 0x00000041 is 65 and prints as 6.5.
        FormatText(c, n.format, static_cast<int16_t>(v & 0xFFFF) / 10.0);
        tag = SentinelTag(kSentinelTopBit32, v);
        break;
    }
    return Tagged(c, tag);
}

bool Have(const DecodeContext& c, const Number& n) {
    return HasBytes(c, n.at, n.kind == Kind::Signed16 ? 2 : 4);
}

// A value line: the label and one or two numbers; left out when the first
// number is not present.
int ValueLine(DecodeContext& c, UINT label, const Number& first, const Number* second = nullptr) {
    // Both ranges are checked before the label goes out, so a short record does not leave half a
    // line behind.
    if (!Have(c, first) || (second && !Have(c, *second))) return RecordTooShort(c);
    if (Absent(c, first)) return DECODE_OK;
    EmitString(c, DCAT_TEXT, kLabelIndent, 8, label);
    QXD_TRY(WriteNumber(c, first));
    if (second) QXD_TRY(WriteNumber(c, *second));
    return EndLine(c, DCAT_TEXT);
}

// A line of two bit rates where 0xFFFF stands for a rate not given.
int RatedLine(DecodeContext& c, DWORD down, DWORD up) {
    // Both rates are checked before the label is written, as in ValueLine.
    if (!HasBytes(c, down, 4) || !HasBytes(c, up, 4)) return RecordTooShort(c);
    EmitString(c, DCAT_TEXT, kLabelIndent, 8, IDS_LT_LBL_BITRATE);
    const char* unrated = LoadDecoderString(IDS_LT_UNRATED);
    const DWORD values[2] = {DataU32(c, down), DataU32(c, up)};
    const char* formats[2] = {" %11lu", "   %11lu"};
    for (int i = 0; i < 2; ++i) {
        FormatText(c, formats[i], static_cast<unsigned long>(values[i]));
        // Tested apart from the sentinels because 0xFFFF is outside the range SentinelTag knows
        // for 32-bit values. The blanking keeps the text at its width, 12 characters in the first
        // column and 14 in the second.
        if (values[i] == kUnrated) {
            // In place of the number, right-aligned in its width.
            std::memset(c.text, ' ', strnlen(c.text, sizeof(c.text) - 1));
            QXD_TRY(EmitTextTagged(c, unrated ? unrated : ""));
        } else
            QXD_TRY(Tagged(c, SentinelTag(kSentinel32, values[i])));
    }
    return EndLine(c, DCAT_TEXT);
}

int TraceHeading(DecodeContext& c, UINT id) {
    EmitString(c, DCAT_TEXT, kIndent, 8, id);
    return EndLine(c, DCAT_TEXT);
}

// Also serves as the length check for its octet: callers that branch on the same octet read it
// again only after this call has succeeded.
int Field(DecodeContext& c, DWORD at, const tValDesc& d) {
    if (!HasBytes(c, at, 1)) return RecordTooShort(c);
    return RenderValue(c, DataU8(c, at), d, kIndent);
}

// The downstream rate is at octet 9 for both ADSL and VDSL, while the upstream rate is at 17 or
// 31. An interface with no case adds no lines and is not an error.
int StartRecord(DecodeContext& c, DWORD interface) {
    switch (interface) {
    case kAdsl:
    case kVdsl:
        EmptyLine(c);
        QXD_TRY(TraceHeading(c, IDS_LT_RATED_HEADING));
        return RatedLine(c, 9, interface == kAdsl ? 17 : 31);
    case kShdsl:
        QXD_TRY(Field(c, 10, kStuMode));
        return Field(c, 9, kLines);
    default:
        return c.Status();
    }
}

// The record holds two blocks of 8 octets, downstream from 9 and upstream from 17, each with the
// rate at +0, the SNR at +4 and the power at +6. Without showtime (octet 7 not 1) the values are
// not printed.
int AdslResult(DecodeContext& c) {
    QXD_TRY(Field(c, 7, kShowtimeSync));
    if (DataU8(c, 7) != 1) return c.Status();
    EmptyLine(c);
    QXD_TRY(TraceHeading(c, IDS_LT_DIRECTION_HEADING));
    const Number rateDown = {Kind::Count32, 9, " %11lu"}, rateUp = {Kind::Count32, 17, "   %11lu"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_BITRATE, rateDown, &rateUp));
    const Number snrDown = {Kind::Signed16, 13, "     %7.01f"}, snrUp = {Kind::Signed16, 21, "       %7.01f"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_SNR, snrDown, &snrUp));
    const Number powDown = {Kind::Signed16, 15, "     %7.01f"}, powUp = {Kind::Signed16, 23, "       %7.01f"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_POWER, powDown, &powUp));
    EmptyLine(c);
    QXD_TRY(TraceHeading(c, IDS_LT_END_HEADING));
    // Each row is one printed line, far end first although the near-end counters come first in the
    // record. The far counter lies 12 octets after the near one: 25 and 37 for CRC.
    static const DWORD kErrors[3][2] = {{37, 25}, {41, 29}, {45, 33}};
    static const UINT kLabels[3] = {IDS_LT_LBL_CRC, IDS_LT_LBL_FEC, IDS_LT_LBL_HEC};
    for (int i = 0; i < 3; ++i) {
        const Number far = {Kind::Count32, kErrors[i][0], " %11lu"};
        const Number near = {Kind::Count32, kErrors[i][1], "   %11lu"};
        QXD_TRY(ValueLine(c, kLabels[i], far, &near));
    }
    return c.Status();
}

// The heading of segment i: its two ends.
int SegmentHeading(DecodeContext& c, DWORD i, DWORD repeaters, bool stuC) {
    const char* near = LoadDecoderString(stuC ? IDS_LT_STU_C : IDS_LT_STU_R);
    const char* far = LoadDecoderString(stuC ? IDS_LT_STU_R : IDS_LT_STU_C);
    char text[64];
    // n is the length of the near end's part; the far end's part is appended at that offset.
    const size_t n = i == 0 ? FormatInto(text, sizeof(text), "%s ", near ? near : "")
                            : FormatInto(text, sizeof(text), "SRU-%d ", static_cast<int>(i));
    if (i == repeaters)
        FormatInto(text + n, sizeof(text) - n, "<----> %s", far ? far : "");
    else
        FormatInto(text + n, sizeof(text) - n, "<----> SRU-%d", static_cast<int>(i + 1));
    EmptyLine(c);
    WriteEntry(c, DCAT_TEXT, 8, kSegmentIndent, text, std::strlen(text));
    return EndLine(c, DCAT_TEXT);
}

// The lines do not follow the order of the octets: the STU mode at 9 is printed before the sync
// state at 7. Rate and segments follow only when the line sync at 12 is 1.
int ShdslResult(DecodeContext& c) {
    QXD_TRY(Field(c, 9, kStuMode));
    QXD_TRY(Field(c, 7, kInterfaceSync));
    EmptyLine(c);
    QXD_TRY(Field(c, 10, kShdslLine));
    QXD_TRY(Field(c, 11, kRepeaters));
    QXD_TRY(Field(c, 12, kLineSync));
    if (DataU8(c, 12) != 1) return c.Status();
    if (!HasBytes(c, 13, 4)) return RecordTooShort(c);
    const DWORD rate = DataU32(c, 13);
    EmitString(c, DCAT_TEXT, kLabelIndent, 8, IDS_LT_LBL_BITRATE);
    FormatText(c, " %lu", static_cast<unsigned long>(rate));
    // This rate has no fixed width, so a rate not given is replaced by a plain dash instead of a
    // right-aligned text.
    if (rate == kUnrated)
        QXD_TRY(EmitTextOr(c, false, " -"));
    else
        QXD_TRY(Tagged(c, SentinelTag(kSentinel32, rate)));
    QXD_TRY(EndLine(c, DCAT_TEXT));

    const DWORD repeaters = DataU8(c, 11);
    const bool stuC = DataU8(c, 9) == 1;
    // The loop includes i == repeaters, because n repeaters divide the line into n + 1 segments.
    for (DWORD i = 0; i <= repeaters; ++i) {
        // Each segment has two 8-byte blocks; the record bounds their number.
        const DWORD a = 16 * i + 17, b = 16 * i + 25;
        // Covers both blocks of the segment, so a record that ends early stops before a heading is
        // written. Segment 1 has its blocks at 33 and 41, each with SNR at +0, power at +2 and CRC
        // at +4.
        if (!HasBytes(c, a, 16)) return RecordTooShort(c);
        QXD_TRY(SegmentHeading(c, i, repeaters, stuC));
        const Number snrA = {Kind::Signed16, a, " %10.01f"}, snrB = {Kind::Signed16, b, "   %10.01f"};
        QXD_TRY(ValueLine(c, IDS_LT_LBL_SNR, snrA, &snrB));
        const Number powA = {Kind::Signed16, a + 2, " %10.01f"}, powB = {Kind::Signed16, b + 2, "   %10.01f"};
        QXD_TRY(ValueLine(c, IDS_LT_LBL_POWER, powA, &powB));
        const Number crcA = {Kind::Count32, a + 4, " %10lu"}, crcB = {Kind::Count32, b + 4, "   %10lu"};
        QXD_TRY(ValueLine(c, IDS_LT_LBL_CRC, crcA, &crcB));
    }
    return c.Status();
}

// A band line: "SNR Margin   Band x [dB]:" with the band's digit for x.
int BandLine(DecodeContext& c, DWORD band) {
    const Number down = {Kind::Signed16, 17 + 2 * band, "     %7.01f"};
    const Number up = {Kind::Signed16, 39 + 2 * band, "       %7.01f"};
    if (!Have(c, down) || !Have(c, up)) return RecordTooShort(c);
    char label[64];
    const char* text = LoadDecoderString(IDS_LT_LBL_SNR_BAND);
    FormatInto(label, sizeof(label), "%s", text ? text : "");
    // Replaces the first x in the loaded text, so the text must not have another one before the
    // band's place.
    if (char* x = std::strchr(label, 'x')) *x = static_cast<char>('0' + band);
    WriteEntry(c, DCAT_TEXT, 8, kLabelIndent, label, std::strlen(label));
    // Band 0 has no downstream value here: a dash is written in its place, 12 characters wide like
    // the formatted number, so that the upstream column does not move.
    if (band == 0) {
        FormatText(c, "           -");
        QXD_TRY(EmitText(c, DCAT_TEXT, 0, 8));
    } else {
        QXD_TRY(WriteNumber(c, down));
    }
    QXD_TRY(WriteNumber(c, up));
    return EndLine(c, DCAT_TEXT);
}

// The downstream values start at 13 and the upstream ones at 35, in the same order, so each
// upstream octet is its downstream octet plus 22: attainable rate 27 and 49, power 31 and 53.
int VdslResult(DecodeContext& c) {
    QXD_TRY(Field(c, 7, kShowtimeSync));
    if (DataU8(c, 7) != 1) return c.Status();
    EmptyLine(c);
    QXD_TRY(TraceHeading(c, IDS_LT_DIRECTION_HEADING));
    const Number rateDown = {Kind::Count32, 13, " %11lu"}, rateUp = {Kind::Count32, 35, "   %11lu"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_BITRATE, rateDown, &rateUp));
    const Number attDown = {Kind::Count32, 27, " %11lu"}, attUp = {Kind::Count32, 49, "   %11lu"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_ATTAINABLE, attDown, &attUp));
    // Only tested for presence, never printed, hence the empty format. This one value decides
    // whether all five band lines appear.
    const Number band0Up = {Kind::Signed16, 39, ""};
    if (!Have(c, band0Up)) return RecordTooShort(c);
    if (!Absent(c, band0Up))
        for (DWORD band = 0; band < 5; ++band)
            QXD_TRY(BandLine(c, band));
    const Number powDown = {Kind::Power32, 31, "     %7.01f"}, powUp = {Kind::Power32, 53, "       %7.01f"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_POWER, powDown, &powUp));
    EmptyLine(c);
    QXD_TRY(TraceHeading(c, IDS_LT_END_HEADING));
    const Number crcFar = {Kind::Count32, 69, " %11lu"}, crcNear = {Kind::Count32, 61, "   %11lu"};
    QXD_TRY(ValueLine(c, IDS_LT_LBL_CRC, crcFar, &crcNear));
    const Number fecFar = {Kind::Count32, 65, " %11lu"}, fecNear = {Kind::Count32, 57, "   %11lu"};
    return ValueLine(c, IDS_LT_LBL_FEC, fecFar, &fecNear);
}

int DecodeLineTrace(DecodeContext& c) {
    TesterTitle(c, IDS_LT_TITLE);
    if (DataU8(c, 0) != 1) {
        EmitError(c, IDS_LT_BAD_VERSION);
        // With the overflow flag set the caller must learn that the buffer was full, so that it
        // can call again with a larger one; only otherwise is the record reported as not
        // decodable.
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    QXD_TRY(Field(c, 1, kLine));
    QXD_TRY(Field(c, 6, kTraceType));
    const DWORD type = DataU8(c, 6);
    // Start and stop records have the interface at octet 7. In a result, octet 7 is the sync state
    // and the interface is at 8.
    if (type != kResult) {
        QXD_TRY(Field(c, 7, kInterface));
        if (type != kStart) return c.Status();
        return StartRecord(c, DataU8(c, 7));
    }
    QXD_TRY(Field(c, 8, kInterface));
    switch (DataU8(c, 8)) {
    case kAdsl:
        return AdslResult(c);
    case kShdsl:
        return ShdslResult(c);
    case kVdsl:
        return VdslResult(c);
    default:
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
}

} // namespace

const RecordDecoder kDecodeLineTrace = DecodeLineTrace;

} // namespace qxdec
