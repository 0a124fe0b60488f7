// Test trace records (0xE5): the status reports of a test running in the
// tester; the IPTV test is the one defined.
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

namespace qxdec {
namespace {

// Prints the reports of a running test. DecodeTestTrace reads the test type and hands type 0 on to
// DecodeIptvTestTrace, which prints version, instance and info type. A stop report ends there; a
// result report adds status and time, and then shares the jitter and continuity fields with the
// start report.
constexpr DWORD kIptvTest = 0;
constexpr DWORD kVersion1 = 1;
enum InfoType : BYTE { kStartInfo = 0, kResultInfo = 1, kStopInfo = 2 };

const tCodeText kTestTypes[] = {{0, IDS_TT_IPTV_TEST}, {0, IDS_NONE}, {0, IDS_UNKNOWN}};
const tCodeText kInfoTypes[] = {
    {0, IDS_TT_START_INFO}, {1, IDS_TT_RESULT_INFO}, {2, IDS_TT_STOP_INFO}, {0, IDS_NONE}, {0, IDS_UNKNOWN},
};
const tCodeText kStatus[] = {
    {0, IDS_TT_IDLE}, {1, IDS_TT_OK}, {2, IDS_TT_FAIL}, {0, IDS_NONE}, {0, IDS_UNKNOWN}};

// The value of the named fields is five blanks.
const tValDesc kTestType = QXD_TR_FIELD("     ", IDS_TT_LBL_TYPE, kTestTypes);
// One digit and four blanks are as wide as the five blanks of the named fields.
const tValDesc kInstance = QXD_TR_FIELD("%1u    ", IDS_TT_LBL_INSTANCE, nullptr);
const tValDesc kInfoType = QXD_TR_FIELD("     ", IDS_TT_LBL_INFO_TYPE, kInfoTypes);
const tValDesc kStatusField = QXD_TR_FIELD("     ", IDS_TT_LBL_STATUS, kStatus);
const tValDesc kPcrJitter = QXD_TR_FIELD("%1u    ", IDS_TT_LBL_PCR_JITTER, nullptr);

int Note(DecodeContext& c, UINT id) {
    EmitString(c, DCAT_TEXT, 2, 10, id);
    return EndLine(c, DCAT_TEXT);
}

int DecodeIptvTestTrace(DecodeContext& c) {
    const DWORD version = DataU8(c, 0);
    EmitString(c, DCAT_TEXT, 2, 8, IDS_TT_LBL_VERSION);
    EmitFormatted(c, DCAT_TEXT, 6, 9, "V%u", version);
    EndLine(c, DCAT_TEXT);
    QXD_TRY(EmptyLine(c));
    // The version line is already out at this point, so an unsupported version is still shown
    // before decoding stops.
    if (version != kVersion1) return DECODE_CANNOT;
    QXD_TRY(RenderValue(c, DataU8(c, 1), kInstance, 0));
    if (!HasBytes(c, 8, 1)) return RecordTooShort(c);
    const DWORD info = DataU8(c, 8);
    QXD_TRY(RenderValue(c, info, kInfoType, 0));
    if (info == kStopInfo) return c.Status();
    if (info == kResultInfo) {
        if (!HasBytes(c, 9, 5)) return RecordTooShort(c);
        QXD_TRY(RenderValue(c, DataU8(c, 9), kStatusField, 0));
        // The time is stored with the seconds first: bytes 10 to 13 holding 5, 30, 2, 0 give
        // "02:30:05".
        FormatText(c, "%02d:%02d:%02d (hh:mm:ss)", static_cast<int>(DataU16(c, 12)),
                   static_cast<int>(DataU8(c, 11)), static_cast<int>(DataU8(c, 10)));
        QXD_TRY(TextValueLine(c, IDS_TT_LBL_TIME, 0));
        EmptyLine(c);
        QXD_TRY(Note(c, IDS_TT_AVERAGES));
    } else {
        // Every info type other than result and stop comes here, unknown ones included.
        QXD_TRY(Note(c, IDS_TT_LIMITS));
    }
    EmptyLine(c);
    if (!HasBytes(c, 14, 4)) return RecordTooShort(c);
    QXD_TRY(RenderValue(c, DataU16(c, 14), kPcrJitter, 0));
    // The value is in tenths: 123 prints as "12.3".
    FormatText(c, "%.1f", DataU16(c, 16) / 10.0);
    return TextValueLine(c, IDS_TT_LBL_CONTINUITY, 0);
}

int DecodeTestTrace(DecodeContext& c) {
    TesterTitle(c, IDS_TT_TITLE);
    // This check also covers data bytes 0 and 1, which DecodeIptvTestTrace reads without a check
    // of its own.
    if (!HasBytes(c, 6, 2)) return RecordTooShort(c);
    const DWORD type = DataU16(c, 6);
    QXD_TRY(RenderValue(c, type, kTestType, 0));
    if (type != kIptvTest) {
        EmitError(c, IDS_TT_BAD_TYPE);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    return DecodeIptvTestTrace(c);
}

} // namespace

const RecordDecoder kDecodeTestTrace = DecodeTestTrace;

} // namespace qxdec
