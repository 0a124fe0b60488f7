// Trace record types used by the decoder until the shared definitions are
// available to it. Byte layouts: little-endian, byte-packed.
#pragma once

#include "win/types.h"

#include <cstddef>

#pragma pack(push, 1)

struct TRACE_TIME {
    // The minute fills the top six bits, so shifting right by 26 needs no mask; the other fields
    // need one.
    DWORD dwTime0; // year 0-11, month 12-15, day 16-20, hour 21-25, minute 26-31
    DWORD dwTime1; // second 0-5, millisecond 6-15
};

typedef DWORD DEVICE_ID;

struct _STRACE {
    DEVICE_ID dwDevId;
    DWORD dwNr;
    TRACE_TIME stTime;
    BYTE bType;
    BYTE bFlag;
    // Counts the octets in abData only, without the 20 header bytes.
    WORD wLen;
    // Stands for wLen octets. A record occupies 20 + wLen bytes, so sizeof(_STRACE), which is 21,
    // is not its size.
    BYTE abData[1];
};

struct _STraceDevice {
    DEVICE_ID devId;
    char szDevName[28];
    char szLineName[28];
};

#pragma pack(pop)

static_assert(sizeof(TRACE_TIME) == 8);
// Segment reassembly reads and writes the type, flag and length as raw bytes 16 to 19, so the
// header layout must not shift.
static_assert(offsetof(_STRACE, abData) == 20);
static_assert(sizeof(_STraceDevice) == 60);

#define STRACE_DCH_TN 0x50
#define STRACE_INFO_TEXT 0x51
#define STRACE_DCH_TN_EX 0x52
#define STRACE_DCH_NT 0x60
#define STRACE_DCH_NT_EX 0x62
#define STRACE_L1_ON 0x66
#define STRACE_L1_OFF 0x67
#define STRACE_LINK_STATUS 0x90
#define STRACE_NOTIFY 0x96
#define STRACE_BERT 0xCC
#define STRACE_BINARY 0xE4
#define STRACE_TEST_TRACE 0xE5
#define STRACE_SHDSL_EOC 0xE6
#define STRACE_LINE_TRACE 0xE7
#define STRACE_TIME_REF 0xF0
#define STRACE_L1_STATUS 0xF1
#define STRACE_TRACE_INFO 0xF2
#define STRACE_SRC_MAP 0xF6
#define STRACE_TRACE_ON 0xF8
#define STRACE_TRACE_OFF 0xF9
#define STRACE_REMOTE 0xFC
#define STRACE_REMOTE_CMD 0xFD
#define STRACE_MEASPROT 0xFE
#define STRACE_BAUD_CHANGE 0x34
