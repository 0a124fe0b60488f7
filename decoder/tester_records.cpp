// The tester's info text (0x51) and remote-control signals (0x96, 0xFC).
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

#include <cstring>

namespace qxdec {
namespace {

// Prints the tester's info text line by line and its remote-control signals as named events.
// DecodeInfoText walks the raw bytes itself, while DecodeRemoteSignal picks a case by data byte 1
// and either prints a fixed string or renders operand bytes through descriptors that refer to the
// two code tables. Both write a title first and are reached from outside through the constants at
// the end.
const tCodeText kKeys[] = {
    {0x20, IDS_TR_KEY_LIGHT},      {0x23, IDS_TR_KEY_HASH},      {0x24, IDS_TR_KEY_LEFT},
    {0x25, IDS_TR_KEY_RIGHT},      {0x26, IDS_TR_KEY_DOWN},      {0x27, IDS_TR_KEY_UP},
    {0x28, IDS_TR_KEY_RETURN},     {0x29, IDS_TR_KEY_DEL},       {0x2A, IDS_TR_KEY_STAR},
    {0x2B, IDS_TR_KEY_ESCAPE},     {0x2C, IDS_TR_KEY_HELP},      {0x2D, IDS_TR_KEY_TELE},
    {0x2E, IDS_TR_KEY_L1_TEST},    {0x30, IDS_TR_KEY_0},         {0x31, IDS_TR_KEY_1},
    {0x32, IDS_TR_KEY_2},          {0x33, IDS_TR_KEY_3},         {0x34, IDS_TR_KEY_4},
    {0x35, IDS_TR_KEY_5},          {0x36, IDS_TR_KEY_6},         {0x37, IDS_TR_KEY_7},
    {0x38, IDS_TR_KEY_8},          {0x39, IDS_TR_KEY_9},         {0x3A, IDS_TR_KEY_SHIFT_1},
    {0x3B, IDS_TR_KEY_SHIFT_2},    {0x3C, IDS_TR_KEY_SHIFT_3},   {0x3D, IDS_TR_KEY_SHIFT_4},
    {0x3E, IDS_TR_KEY_SHIFT_5},    {0x3F, IDS_TR_KEY_SHIFT_6},   {0x40, IDS_TR_KEY_SHIFT_7},
    {0x41, IDS_TR_KEY_SHIFT_8},    {0x42, IDS_TR_KEY_SHIFT_9},   {0x43, IDS_TR_KEY_SHIFT_0},
    {0x44, IDS_TR_KEY_ASCII_SIGN}, {0x45, IDS_TR_KEY_ASCII_END}, {0x49, IDS_TR_KEY_SOFT1_DELAY},
    {0x4A, IDS_TR_KEY_SOFT1},      {0x4B, IDS_TR_KEY_SOFT2},     {0x4C, IDS_TR_KEY_SOFT3},
    {0x4D, IDS_TR_KEY_ESC_ENTER},  {0x4E, IDS_TR_KEY_SELFTEST},  {0, IDS_NONE},
    {0, IDS_NOT_ALLOWED},
};

const tCodeText kResultTypes[] = {
    {1, IDS_TR_RES_BREAK},
    {2, IDS_TR_RES_LAYER1},
    {3, IDS_TR_RES_LAYER2},
    {4, IDS_TR_RES_DATA_CALL},
    {5, IDS_TR_RES_SPEECH_CALL},
    {6, IDS_TR_RES_SERVICE},
    {7, IDS_TR_RES_SUPPL},
    {8, IDS_TR_RES_BERT},
    {9, IDS_TR_RES_CF},
    {10, IDS_TR_RES_MSN},
    {11, IDS_TR_RES_X31},
    {12, IDS_TR_RES_PRI_L1},
    {13, IDS_TR_RES_B_CHANNEL},
    {14, IDS_TR_RES_SINGLE_CF},
    {15, IDS_TR_RES_STATUS_CF},
    {16, IDS_TR_RES_ADSL},
    {0x81, IDS_TR_RES_CONFIG},
    {0x82, IDS_TR_RES_LINE_DATA},
    {0x83, IDS_TR_RES_CON_I},
    {0x84, IDS_TR_RES_NUMBER},
    {0x85, IDS_TR_RES_CONNECTION},
    {0, IDS_NONE},
    {0, IDS_NOT_ALLOWED},
};

const tValDesc kLed = QXD_TR_FIELD("%d", IDS_TR_LBL_LED, nullptr);
const tValDesc kLedValue = QXD_TR_FIELD("%d", IDS_TR_LBL_LED_VALUE, nullptr);
// The format holds no conversion, so the name from kKeys has to carry the meaning; the two LED
// fields have no table and print the number.
const tValDesc kKey = QXD_TR_FIELD("", IDS_TR_LBL_KEY, kKeys);
const tValDesc kResultType = QXD_TR_FIELD("", IDS_TR_LBL_RESULT_TYPE, kResultTypes);

// These are the values of data byte 1 as they stand in the record, so they can't be renumbered.
enum RemoteSignal : BYTE {
    kSignalLed = 1,
    kSignalKey = 5,
    kSignalStarted = 6,
    kSignalStopped = 7,
    kSignalDisplayLine = 0x10,
    kSignalDisplayReady = 0x11,
    kSignalTestResult = 0x88,
};

int StatusLine(DecodeContext& c, UINT id) {
    EmitString(c, DCAT_TEXT, 2, 10, id);
    return EndLine(c, DCAT_TEXT);
}

int DecodeInfoText(DecodeContext& c) {
    TesterTitle(c, IDS_TR_TITLE_INFO_TEXT);
    const PreparedRecord& r = c.rec;
    // The text ends at its first NUL or at the end of the record, and is cut
    // to the text buffer. Each of its lines is an entry of its own.
    const size_t length = strnlen(reinterpret_cast<const char*>(r.data),
                                  r.dataLen < sizeof(c.text) - 1 ? r.dataLen : sizeof(c.text) - 1);
    const char* text = reinterpret_cast<const char*>(r.data);
    size_t start = 0;
    // The pass with i == length writes the last piece, which has no line break behind it. For
    // "ab\r\ncd" (length 6) the entries are "ab" at i = 2 and "cd" at i = 6. An empty text still
    // gives one empty entry.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\n' && text[i] != '\r') continue;
        // start is 0 only until the first break, so a line end goes between entries and not before
        // the first one.
        if (start > 0) EndLine(c, DCAT_TEXT);
        WriteEntry(c, DCAT_TEXT, 12, c.baseIndent, text + start, i - start);
        // CR LF counts as one break: skipping the LF here keeps it from producing an empty entry.
        if (i + 1 < length && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // This ends the line of the last entry; the next call adds an empty line after the text.
    EndLine(c, DCAT_TEXT);
    return EndLine(c, DCAT_TEXT);
}

int DecodeRemoteSignal(DecodeContext& c) {
    TesterTitle(c, IDS_TR_TITLE_REMOTE);
    // A missing byte 1 reads as 0, which is no signal, so such a record ends in the default case.
    switch (DataU8(c, 1)) {
    case kSignalLed:
        if (!HasBytes(c, 2, 2)) return RecordTooShort(c);
        QXD_TRY(RenderValue(c, DataU8(c, 2), kLed, 0));
        return RenderValue(c, DataU8(c, 3), kLedValue, 0);
    case kSignalKey:
        if (!HasBytes(c, 2, 1)) return RecordTooShort(c);
        return RenderValue(c, DataU8(c, 2), kKey, 0);
    case kSignalStarted:
        return StatusLine(c, IDS_TR_RC_STARTED);
    case kSignalStopped:
        return StatusLine(c, IDS_TR_RC_STOPPED);
    case kSignalDisplayLine: {
        if (!HasBytes(c, 2, 1)) return RecordTooShort(c);
        const char* format = LoadDecoderString(IDS_TR_RC_DISPLAY_LINE);
        // LoadDecoderString may give null, and the empty format then stands in for it.
        EmitFormatted(c, DCAT_TEXT, 2, 10, format ? format : "", DataU8(c, 2));
        return EndLine(c, DCAT_TEXT);
    }
    case kSignalDisplayReady:
        return StatusLine(c, IDS_TR_RC_DISPLAY_READY);
    case kSignalTestResult:
        // The result type is data byte 5, so the record needs at least six data bytes; bytes 2 to
        // 4 are not shown.
        if (!HasBytes(c, 5, 1)) return RecordTooShort(c);
        return RenderValue(c, DataU8(c, 5), kResultType, 0);
    default:
        EmitError(c, IDS_TR_BAD_REMOTE);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
}

} // namespace

// A const at namespace scope is visible to other files only if an extern declaration of it comes
// first.
const RecordDecoder kDecodeInfoText = DecodeInfoText;
const RecordDecoder kDecodeRemoteSignal = DecodeRemoteSignal;

} // namespace qxdec
