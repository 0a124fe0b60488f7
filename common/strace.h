// The trace record, its packed time stamp and the device id: the shared
// vocabulary of the main program, the device link libraries and the decoder.
// All multi-byte fields are little-endian and the layouts are byte-packed.
#pragma once

#include "win/types.h"

#include <cstddef>

// ---- device id -------------------------------------------------------------------
// Byte 0: the device link library (its index in the main frame's list);
// byte 1: the device instance (COM port, board); byte 2: source-map flag;
// byte 3: the line of the device.
typedef DWORD DEVICE_ID;

#define DEVICE_ID_ALL ((DEVICE_ID)0xFFFFFFFFu)

// Byte k (0 to 3) of an id.
inline BYTE DeviceIdByte(DEVICE_ID id, int k) {
    return BYTE(id >> (8 * (k & 3)));
}
// Bytes 0, 1 and 3 of an id: the device, whatever byte 2 says.
inline DWORD DeviceKey(DEVICE_ID id) {
    return id & 0xFF00FFFFu;
}
// Two ids name the same device when their keys are equal.
inline BOOL IsSameDevice(DEVICE_ID a, DEVICE_ID b) {
    return DeviceKey(a) == DeviceKey(b);
}
// The id with byte 0 replaced by a device link library's index.
inline DEVICE_ID SetDeviceDllIndex(DEVICE_ID id, BYTE index) {
    return (id & 0xFFFFFF00u) | index;
}

#pragma pack(push, 1)

// ---- packed time stamp -------------------------------------------------------------
// Word 0: year bits 0-11, month 12-15, day 16-20, hour 21-25, minute 26-31.
// Word 1: second bits 0-5, millisecond 6-15; bits 16-31 are not part of the
// time and are kept as they are when a time is packed.
typedef struct _TRACE_TIME {
    DWORD dw[2];
} TRACE_TIME;
static_assert(sizeof(TRACE_TIME) == 8);

// ---- trace record ----------------------------------------------------------------
#define STRACE_HEADER_SIZE 20
#define STRACE_MAX_DATA 2048
#define STRACE_MAX_SIZE (STRACE_HEADER_SIZE + STRACE_MAX_DATA) // 2068
// A buffer that receives one record from a trace file or through the
// decoder's record callback: one byte more than the largest record.
#define STRACE_BUFFER_SIZE (STRACE_MAX_SIZE + 1) // 2069

// A record is the 20 header bytes followed by wLen data bytes; the type has
// room for the largest record, but a record passed around is only
// 20 + wLen bytes long.
typedef struct _STRACE {
    DEVICE_ID dwDevId; // source (or destination of a record sent to a tester)
    DWORD dwNr;        // 0 from a device; the position in the trace file once stored
    TRACE_TIME stTime;
    BYTE bType; // STRACE_*
    BYTE bFlag;
    WORD wLen; // data bytes, 0 to 2048
    BYTE abData[STRACE_MAX_DATA];
} STRACE;
static_assert(offsetof(_STRACE, dwNr) == 4);
static_assert(offsetof(_STRACE, stTime) == 8);
static_assert(offsetof(_STRACE, bType) == 16);
static_assert(offsetof(_STRACE, bFlag) == 17);
static_assert(offsetof(_STRACE, wLen) == 18);
static_assert(offsetof(_STRACE, abData) == STRACE_HEADER_SIZE);
static_assert(sizeof(_STRACE) == STRACE_MAX_SIZE);

// ---- device description ------------------------------------------------------------
#define STRACE_DEVICE_NAME_SIZE 28

// One device of a trace: its id and two ANSI names, NUL-padded; a name of
// 28 bytes has no terminating NUL.
typedef struct _STraceDevice {
    DEVICE_ID dwDevId;
    char szName[STRACE_DEVICE_NAME_SIZE];
    char szLine[STRACE_DEVICE_NAME_SIZE];
} STraceDevice;
static_assert(offsetof(_STraceDevice, szName) == 4);
static_assert(offsetof(_STraceDevice, szLine) == 32);
static_assert(sizeof(_STraceDevice) == 60);

#pragma pack(pop)

// ---- record types ------------------------------------------------------------------
#define STRACE_DCH_TN 0x50      // D-channel frame, user to network
#define STRACE_DCH_NT 0x60      // D-channel frame, network to user
#define STRACE_DCH_TN_EX 0x52   // as 0x50 with a 6-byte trailer
#define STRACE_DCH_NT_EX 0x62   // as 0x60 with a 6-byte trailer
#define STRACE_INFO_TEXT 0x51   // ANSI text
#define STRACE_L1_ON 0x66       // layer 1 activated (no data)
#define STRACE_L1_OFF 0x67      // layer 1 deactivated (no data)
#define STRACE_LINK_STATUS 0x90 // link status of a device link library
#define STRACE_NOTIFY 0x96      // tester notification, dropped by the main frame
#define STRACE_BERT 0xCC        // BERT start, result and stop
#define STRACE_BINARY 0xE4      // one segment of an uploaded file
#define STRACE_TEST_TRACE 0xE5  // test trace
#define STRACE_SHDSL_EOC 0xE6   // SHDSL EOC
#define STRACE_LINE_TRACE 0xE7  // line trace
#define STRACE_TIME_REF 0xF0    // tester's reference time
#define STRACE_L1_STATUS 0xF1   // layer-1 status
#define STRACE_TRACE_INFO 0xF2  // start-of-trace information
#define STRACE_SRC_MAP 0xF6     // source map
#define STRACE_TRACE_ON 0xF8    // card driver: tracing on
#define STRACE_TRACE_OFF 0xF9   // card driver: tracing off
#define STRACE_REMOTE 0xFC      // remote-control signal
#define STRACE_REMOTE_CMD 0xFD  // remote-operation request of the PC
#define STRACE_MEASPROT 0xFE    // measurement protocol block
#define STRACE_BAUD_CHANGE 0x34 // rate change of the serial link

// ---- layout of the binary upload segment (data of STRACE_BINARY) ---------------------
#define STRACE_BIN_VALID 7    // u8: non-zero when the record carries a segment
#define STRACE_BIN_TOTAL 8    // u32: total size of the uploaded file
#define STRACE_BIN_INDEX 12   // u32: segment index, 0 for the first
#define STRACE_BIN_NOMINAL 16 // u8: data bytes of every segment but the last
#define STRACE_BIN_COUNT 17   // u8: data bytes in this segment
#define STRACE_BIN_DATA 18    // the segment's bytes (255 bytes of room)
#define STRACE_BIN_KIND 273   // u8: upload kind
#define STRACE_BIN_TARGET 274 // u8: 1 first file slot, else the second
#define STRACE_BIN_SIZE 275   // the data bytes the layout covers

// ---- operations --------------------------------------------------------------------
// Packs the fields of st into t; bits 16-31 of word 1 stay as they were.
void PackTraceTime(TRACE_TIME* t, const SYSTEMTIME& st);
// Packs the PC's local time, millisecond included.
void PackLocalTime(TRACE_TIME* t);
// Fills rec as a line of the PC's own in the trace (STRACE_INFO_TEXT) for
// device id, stamped now, as the links mark a lost connection: text cut to
// the record's room and ended by a zero.
void MakeInfoTextRecord(_STRACE* rec, DEVICE_ID id, const char* text);
// Unpacks year, month, day, hour, minute, second and millisecond; the day of
// the week is 0.
void UnpackTraceTime(const TRACE_TIME& t, SYSTEMTIME* st);
// Both words all ones: a record without a time.
inline BOOL IsNoTraceTime(const TRACE_TIME& t) {
    return t.dw[0] == 0xFFFFFFFFu && t.dw[1] == 0xFFFFFFFFu;
}
// A year from 1602 on, month 1 to 12, day at most the days of that month
// (Gregorian leap years; day 0 passes), hour below 24, minute and second
// below 60, millisecond below 1000.
BOOL IsTraceTimeValid(const TRACE_TIME& t);
