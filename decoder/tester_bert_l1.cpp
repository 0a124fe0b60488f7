// BERT information (0xCC) and layer-1 status of a primary-rate line (0xF1).
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

namespace qxdec {
namespace {

// Prints two kinds of tester record as labelled lines: bit error rate tests and the layer-1 status
// of a primary-rate line. Both decoders read fields at fixed byte offsets, check the length before
// the bulk of these reads, and turn codes into text through the tables and field descriptions
// below. The state fields for signal, CRC-4, frame alignment, A bit and AIS are shared by both.
// Small helpers format counters, times, masks and ratios into the context, and a failing line ends
// the decoder early through QXD_TRY.
constexpr DWORD kBertVersion = 2;
// The last counter of the record takes bytes 47 to 50, so 51 bytes are exactly what DecodeBert
// reads. Version and length belong together and must change together.
constexpr DWORD kBertLength = 51;
constexpr int kBertIndent = 2;

enum BertInfo : BYTE { kBertStart = 0, kBertResult = 1, kBertStop = 2 };
enum ChannelKind : BYTE { kChannelB = 0, kChannelD = 1, kSarnicFramed = 2, kSarnicUnframed = 3 };

// Like the tables after it, this one closes with an IDS_NONE row and one more row with a general
// text. New codes go before that pair.
const tCodeText kBertInfoTypes[] = {
    {0, IDS_TR_BERT_START_INFO},
    {1, IDS_TR_BERT_RESULT_INFO},
    {2, IDS_TR_BERT_STOP_INFO},
    {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};
const tCodeText kChannelKinds[] = {
    {0, IDS_TR_BERT_IN_B},       {1, IDS_TR_BERT_IN_D}, {2, IDS_TR_SARNIC_FRAMED},
    {3, IDS_TR_SARNIC_UNFRAMED}, {0, IDS_NONE},         {0, IDS_NOT_ALLOWED},
};
const tCodeText kBertStatus[] = {
    {0, IDS_TR_RESULT_OK}, {1, IDS_TR_RESULT_FAILED}, {2, IDS_TR_STARTED},
    {3, IDS_TR_SYNCHRON},  {4, IDS_TR_NOT_SYNCHRON},  {0, IDS_NONE},
    {0, IDS_UNKNOWN},
};
// The codes jump from 0x03 to 0x10, so a code is not the position of its row.
const tCodeText kSignalStates[] = {
    {0x00, IDS_TR_LOS_0},  {0x01, IDS_TR_LOS_1},  {0x02, IDS_TR_LOS_2},  {0x03, IDS_TR_LOS_3},
    {0x10, IDS_TR_LOS_10}, {0x11, IDS_TR_LOS_11}, {0x12, IDS_TR_LOS_12}, {0x13, IDS_TR_LOS_13},
    {0, IDS_NONE},         {0, IDS_NOT_ALLOWED},
};
const tCodeText kCrc4States[] = {
    {0, IDS_TR_LMFA_0}, {1, IDS_TR_LMFA_1}, {2, IDS_TR_LMFA_2},
    {3, IDS_TR_LMFA_3}, {0, IDS_NONE},      {0, IDS_NOT_ALLOWED},
};
const tCodeText kFasStates[] = {
    {0, IDS_TR_LFA_0}, {1, IDS_TR_LFA_1}, {2, IDS_TR_LFA_2},
    {3, IDS_TR_LFA_3}, {0, IDS_NONE},     {0, IDS_NOT_ALLOWED},
};
const tCodeText kABitStates[] = {
    {0, IDS_TR_RRA_0}, {1, IDS_TR_RRA_1}, {2, IDS_TR_RRA_2},
    {3, IDS_TR_RRA_3}, {0, IDS_NONE},     {0, IDS_NOT_ALLOWED},
};
const tCodeText kAisStates[] = {
    {0, IDS_TR_AIS_0}, {1, IDS_TR_AIS_1}, {2, IDS_TR_AIS_2},
    {3, IDS_TR_AIS_3}, {0, IDS_NONE},     {0, IDS_NOT_ALLOWED},
};
const tCodeText kEBitStates[] = {
    {0, IDS_TR_E_0}, {1, IDS_TR_E_1}, {2, IDS_TR_E_2}, {3, IDS_TR_E_3}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED},
};

const tCodeText kL1AccessTypes[] = {
    {0, IDS_TR_L1_BRI_S}, {1, IDS_TR_L1_BRI_U}, {2, IDS_TR_L1_ANALOG}, {3, IDS_TR_L1_NO},
    {4, IDS_TR_L1_PRI},   {0, IDS_NONE},        {0, IDS_NOT_ALLOWED},
};
const tCodeText kL1InfoTypes[] = {
    {1, IDS_TR_L1_INFO}, {2, IDS_TR_L1_LOS}, {3, IDS_TR_L1_LFA}, {4, IDS_TR_L1_LMFA},
    {5, IDS_TR_L1_RRA},  {6, IDS_TR_L1_AIS}, {0, IDS_NONE},      {0, IDS_NOT_ALLOWED},
};
const tCodeText kLineCodes[] = {{1, IDS_TR_HDB3}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// The tables with two codes belong to the single status bits of layer-1 information types 2 to 6.
// The four-state tables above describe the same conditions in the full records and are not
// interchangeable with them.
const tCodeText kLosBit[] = {{0, IDS_TR_LOS_OK}, {1, IDS_TR_LOS_ERROR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kLfaBit[] = {{0, IDS_TR_LFA_OK}, {1, IDS_TR_LFA_ERROR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kLmfaBit[] = {
    {0, IDS_TR_LMFA_OK}, {1, IDS_TR_LMFA_ERROR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kABit[] = {{0, IDS_TR_A_OK}, {1, IDS_TR_A_ERROR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kAisBit[] = {{0, IDS_TR_AIS_OK}, {1, IDS_TR_AIS_ERROR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

const tValDesc kBertVersionField = QXD_TR_FIELD("V%u", IDS_TR_LBL_BERT_VERSION, nullptr);
const tValDesc kBertInfoField = QXD_TR_FIELD("", IDS_TR_LBL_BERT_INFO_TYPE, kBertInfoTypes);
const tValDesc kBertInstance = QXD_TR_FIELD("%1u    ", IDS_TR_LBL_BERT_INSTANCE, nullptr);
const tValDesc kChannelKind = QXD_TR_FIELD("", IDS_TR_LBL_CHANNEL_KIND, kChannelKinds);
const tValDesc kBertStatusField = QXD_TR_FIELD("", IDS_TR_LBL_STATUS, kBertStatus);
const tValDesc kBertSignal = QXD_TR_FIELD("", IDS_TR_LBL_SIGNAL, kSignalStates);
const tValDesc kCrc4 = QXD_TR_FIELD("", IDS_TR_LBL_CRC4, kCrc4States);
const tValDesc kFas = QXD_TR_FIELD("", IDS_TR_LBL_FAS, kFasStates);
// Shares its label with the A bit in kStatusBits but takes the four states 0 to 3, not a plain 0
// or 1.
const tValDesc kABitState = QXD_TR_FIELD("", IDS_TR_LBL_A_BIT, kABitStates);
const tValDesc kAis = QXD_TR_FIELD("", IDS_TR_LBL_AIS, kAisStates);
const tValDesc kEBitStatus = QXD_TR_FIELD("", IDS_TR_LBL_E_STATUS, kEBitStates);

const tValDesc kL1Access = QXD_TR_FIELD("", IDS_TR_LBL_L1_ACCESS, kL1AccessTypes);
const tValDesc kL1InfoType = QXD_TR_FIELD("", IDS_TR_LBL_L1_INFO_TYPE, kL1InfoTypes);
const tValDesc kLineCode = QXD_TR_FIELD("", IDS_TR_LBL_CODE, kLineCodes);
// The bit of info types 2 to 6.
const tValDesc kStatusBits[5] = {
    QXD_TR_FIELD("", IDS_TR_LBL_LOS_BIT, kLosBit),   QXD_TR_FIELD("", IDS_TR_LBL_LFA_BIT, kLfaBit),
    QXD_TR_FIELD("", IDS_TR_LBL_LMFA_BIT, kLmfaBit), QXD_TR_FIELD("", IDS_TR_LBL_A_BIT, kABit),
    QXD_TR_FIELD("", IDS_TR_LBL_AIS_BIT, kAisBit),
};

int Counter(DecodeContext& c, UINT label, DWORD value) {
    // The formatted value is left in the context, where TextValueLine picks it up, so nothing may
    // format text between the two calls.
    FormatText(c, "%u", static_cast<unsigned>(value));
    return TextValueLine(c, label, kBertIndent);
}

int DelayedTime(DecodeContext& c, DWORD hours, DWORD minutes, DWORD seconds) {
    // Two digits are a minimum, not a limit: a test delayed by 120 hours prints as 120:05:09.
    FormatText(c, "%02d:%02d:%02d (hh:mm:ss)", static_cast<int>(hours), static_cast<int>(minutes),
               static_cast<int>(seconds));
    return TextValueLine(c, IDS_TR_LBL_DELAYED_TIME, kBertIndent);
}

// The time-slot mask as four bit patterns from its highest byte.
int TimeSlotMask(DecodeContext& c, DWORD mask) {
    static const UINT kRanges[4] = {IDS_TR_TS_31_24, IDS_TR_TS_23_16, IDS_TR_TS_15_8, IDS_TR_TS_7_0};
    EmitString(c, DCAT_TEXT, kBertIndent + 2, 8, IDS_TR_LBL_TS_MASK);
    for (int i = 0; i < 4; ++i) {
        // Takes the highest byte first. For mask 0x00020000 the second pass shifts by 16 and gets
        // 0x02, which is time slot 17 in the line for slots 23 to 16.
        const BYTE octet = static_cast<BYTE>(mask >> (8 * (3 - i)));
        // The first pattern follows the label on its line; the later ones have no label and are
        // indented by 26 to stand below it.
        EmitBitPattern(c, DCAT_TEXT, i == 0 ? 1 : 26, 9, 0xFF, octet);
        EmitString(c, DCAT_TEXT, 1, 10, kRanges[i]);
        QXD_TRY(EndLine(c, DCAT_TEXT));
    }
    return DECODE_OK;
}

int DecodeBert(DecodeContext& c) {
    const DWORD version = DataU8(c, 1);
    // The version is tested before the length, because the length of 51 holds for this version
    // only.
    if (version != kBertVersion) {
        EmitError(c, IDS_TR_BAD_BERT_VERSION);
        // Running out of output room takes precedence over the bad record, so the caller can tell
        // the two apart.
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    if (c.rec.dataLen != kBertLength) {
        EmitError(c, IDS_TR_BAD_BERT_LENGTH);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    TesterTitle(c, IDS_TR_TITLE_BERT);
    const DWORD info = DataU8(c, 2);
    const DWORD kind = DataU8(c, 12);
    QXD_TRY(RenderValue(c, version, kBertVersionField, kBertIndent));
    EmptyLine(c);
    QXD_TRY(RenderValue(c, info, kBertInfoField, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 3), kBertInstance, kBertIndent));
    QXD_TRY(RenderValue(c, kind, kChannelKind, kBertIndent));
    // A test in the D channel has no choice of time slots, so the mask is printed for the other
    // kinds only.
    if (kind != kChannelD) QXD_TRY(TimeSlotMask(c, DataU32(c, 13)));
    EmptyLine(c);
    // The record stores seconds, minutes and then hours in ascending bytes, the hours in 16 bits,
    // while the helper wants hours first.
    QXD_TRY(DelayedTime(c, DataU16(c, 19), DataU8(c, 18), DataU8(c, 17)));
    QXD_TRY(RenderValue(c, DataU8(c, 21), kBertStatusField, kBertIndent));
    // Without framing there is no CRC-4, frame alignment, A bit or AIS to report, so those states
    // and the counters that depend on framing are left out.
    const bool framed = kind != kSarnicUnframed;
    if (info == kBertResult) {
        QXD_TRY(RenderValue(c, DataU8(c, 22), kBertSignal, kBertIndent));
        if (framed) {
            QXD_TRY(RenderValue(c, DataU8(c, 23), kCrc4, kBertIndent));
            QXD_TRY(RenderValue(c, DataU8(c, 24), kFas, kBertIndent));
            QXD_TRY(RenderValue(c, DataU8(c, 25), kABitState, kBertIndent));
            QXD_TRY(RenderValue(c, DataU8(c, 26), kAis, kBertIndent));
        }
    }
    // Start records, and those with an unknown type, end after the status; only results and stops
    // have counters to show.
    if (info != kBertResult && info != kBertStop) return c.Status();
    // Results and stops keep their counters at the same offsets and differ only in the labels.
    const bool rates = info == kBertResult;
    // The bit count is printed before the bit errors although it is stored after them, at byte 31
    // against 27.
    QXD_TRY(Counter(c, rates ? IDS_TR_LBL_BITS_RATE : IDS_TR_LBL_BITS, DataU32(c, 31)));
    QXD_TRY(Counter(c, rates ? IDS_TR_LBL_BIT_ERR_RATE : IDS_TR_LBL_BIT_ERR, DataU32(c, 27)));
    if (!framed) return c.Status();
    QXD_TRY(Counter(c, rates ? IDS_TR_LBL_CRC_ERR_RATE : IDS_TR_LBL_CRC_ERR, DataU32(c, 35)));
    QXD_TRY(Counter(c, rates ? IDS_TR_LBL_EBIT_ERR_RATE : IDS_TR_LBL_EBIT_ERR, DataU32(c, 39)));
    QXD_TRY(Counter(c, rates ? IDS_TR_LBL_CODE_ERR_RATE : IDS_TR_LBL_CODE_ERR, DataU32(c, 43)));
    return Counter(c, rates ? IDS_TR_LBL_FRAME_ERR_RATE : IDS_TR_LBL_FRAME_ERR, DataU32(c, 47));
}

int Binary(DecodeContext& c, UINT label, int bits, DWORD value) {
    EmitString(c, DCAT_TEXT, kBertIndent + 2, 8, label);
    EmitBinary(c, DCAT_TEXT, 1, 9, bits, value);
    return EndLine(c, DCAT_TEXT);
}

// errors / divisor / scale in "%#.4E", or "-" without a divisor.
int Relative(DecodeContext& c, UINT label, DWORD errors, DWORD divisor, double scale) {
    // A zero divisor prints a dash in place of a division by zero. The cast makes the division a
    // floating-point one: 5 errors, divisor 10 and scale 1000 give 5.0000E-04, where whole numbers
    // would give 0.
    if (divisor == 0)
        FormatText(c, "-");
    else
        FormatText(c, "%#.4E", static_cast<double>(errors) / divisor / scale);
    return TextValueLine(c, label, kBertIndent);
}

// Primary-rate layer-1 information: data bytes 4 to 36.
int Layer1Information(DecodeContext& c) {
    // One test for 33 bytes from byte 4 covers every read below, up to the seconds at byte 36. A
    // field added behind that needs a larger count.
    if (!HasBytes(c, 4, 33)) return RecordTooShort(c);
    // Here the hours come first and take one byte, the reverse of the order in BERT records.
    QXD_TRY(DelayedTime(c, DataU8(c, 34), DataU8(c, 35), DataU8(c, 36)));
    QXD_TRY(RenderValue(c, DataU8(c, 5), kLineCode, kBertIndent));
    // Line code and signal state are printed in the opposite order to their bytes, 5 before 4.
    QXD_TRY(RenderValue(c, DataU8(c, 4), kBertSignal, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 6), kCrc4, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 7), kFas, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 8), kABitState, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 9), kAis, kBertIndent));
    QXD_TRY(RenderValue(c, DataU8(c, 10), kEBitStatus, kBertIndent));
    // These three are shown as raw bits, two for E and four each for Sa5 and Sa6, since their
    // patterns have no table of texts.
    QXD_TRY(Binary(c, IDS_TR_LBL_E_BITS, 2, DataU8(c, 11)));
    QXD_TRY(Binary(c, IDS_TR_LBL_SA5_BITS, 4, DataU8(c, 12)));
    QXD_TRY(Binary(c, IDS_TR_LBL_SA6_BITS, 4, DataU8(c, 13)));
    QXD_TRY(Counter(c, IDS_TR_LBL_CRC_COUNTER, DataU32(c, 14)));
    // The same counter is printed twice, first as a plain number and then relative to the 16-bit
    // divisor stored right behind it. The code counter below works alike: 2048 errors with divisor
    // 10 and scale 2.048e6 give 1.0000E-04.
    QXD_TRY(Relative(c, IDS_TR_LBL_CRC_RELATIVE, DataU32(c, 14), DataU16(c, 18), 1000.0));
    QXD_TRY(Counter(c, IDS_TR_LBL_E_COUNTER, DataU32(c, 20)));
    QXD_TRY(Counter(c, IDS_TR_LBL_CODE_COUNTER, DataU32(c, 24)));
    QXD_TRY(Relative(c, IDS_TR_LBL_CODE_RELATIVE, DataU32(c, 24), DataU16(c, 28), 2.048e6));
    return Counter(c, IDS_TR_LBL_FRAME_COUNTER, DataU32(c, 30));
}

int BadL1Status(DecodeContext& c) {
    EmitError(c, IDS_TR_BAD_L1_STATUS);
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

int DecodeL1Status(DecodeContext& c) {
    constexpr DWORD kPrimaryRate = 4;
    TesterTitle(c, IDS_TR_TITLE_L1_STATUS);
    const DWORD access = DataU8(c, 1);
    QXD_TRY(RenderValue(c, access, kL1Access, kBertIndent));
    // The access type has been printed by now, so a record for another kind of line still shows
    // what it is before the error.
    if (access != kPrimaryRate) return BadL1Status(c);
    if (!HasBytes(c, 3, 1)) return RecordTooShort(c);
    const DWORD info = DataU8(c, 3);
    QXD_TRY(RenderValue(c, info, kL1InfoType, kBertIndent));
    // The information type decides what byte 4 means: the signal state in type 1, a single status
    // bit in types 2 to 6.
    if (info == 1) {
        QXD_TRY(Layer1Information(c));
    } else if (info >= 2 && info <= 6) {
        // Each layout has its own length test, because these short records end long before the
        // bytes that type 1 needs.
        if (!HasBytes(c, 4, 1)) return RecordTooShort(c);
        // The types count from 2 and the array from 0, so type 5 uses entry 3, the A bit. The
        // range test above keeps the index within the five entries.
        QXD_TRY(RenderValue(c, DataU8(c, 4), kStatusBits[info - 2], kBertIndent));
    } else {
        return BadL1Status(c);
    }
    return EndLine(c, DCAT_TEXT);
}

} // namespace

// The decoders themselves are local to this file and are reached through these pointers. A const
// at namespace scope is local by default as well, so it needs an extern declaration seen
// beforehand to be usable elsewhere.
const RecordDecoder kDecodeBert = DecodeBert;
const RecordDecoder kDecodeL1Status = DecodeL1Status;

} // namespace qxdec
