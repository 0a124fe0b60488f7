// The boundary to the line-interface card's kernel driver: device names,
// control codes and the layouts of the buffers the card link exchanges with
// it. All multi-byte fields are little-endian.
#pragma once

#include "win/card_ioctl.h"
#include "win/types.h"

// The control codes (IOCTL_CARD_*) are the driver's: win/card_ioctl.h.
// The card-services device's socket query.
#define IOCTL_CARD_SERVICES_QUERY 4u

// IOCTL_CARD_READ_RECORD fails with this when no record waits.
#define CARD_STATUS_NO_RECORD 0x8000001Au

#define CARD_WDM_DEVICE u"\\\\.\\NIHALYX"
#define CARD_VXD_FILE u"\\ISDN\\VIHALYX.VXD" // behind "\\.\" and the system folder
#define CARD_SERVICES_DEVICE u"\\\\.\\VPCCRD.VXD"

// Driver versions the card link works with: major in the high word.
#define CARD_WDM_MAJOR 3
#define CARD_WDM_MINOR 46
#define CARD_VXD_MAJOR 2
#define CARD_VXD_MINOR 35

#define CARD_MAX_RESOURCES 8
#define CARD_MAX_SOCKETS 8
#define CARD_RECORD_MAX 1026 // one driver record
#define CARD_SERVICES_ANSWER 3080

#pragma pack(push, 1)

// One line-interface resource; record i of the answer describes resource
// index i. Type 0 marks an empty record.
typedef struct _CARD_RESOURCE {
    DWORD dwId;        // line key that the resource's records carry
    DWORD dwSocketKey; // card identity; from card services where they answer
    DWORD dwType;      // 0 empty; 20, 22 or 24: the card type
    DWORD dwIrq;
    DWORD dwIoBase;  // orders the resources of a card
    DWORD dwPairing; // bit 0: the two resources of a type-22 card form one line
    DWORD dwEdition; // bit 0 and bit 2: edition of the card
} CARD_RESOURCE;
static_assert(sizeof(CARD_RESOURCE) == 28);

// One record of IOCTL_CARD_SET_TRACE, per resource index; all zero for a
// resource the request does not concern.
typedef struct _CARD_TRACE_MODE {
    DWORD dwMode;  // CARD_TRACE_MODE_BASE + 1 on, + 0 off
    DWORD dwWord2; // CARD_TRACE_WORD2
    BYTE abZero[16];
} CARD_TRACE_MODE;
static_assert(sizeof(CARD_TRACE_MODE) == 24);

#pragma pack(pop)

#define CARD_TRACE_MODE_BASE 0x10000000u
#define CARD_TRACE_WORD2 0x10010000u
#define CARD_RESOURCES_SIZE (CARD_MAX_RESOURCES * sizeof(CARD_RESOURCE)) // 224
#define CARD_TRACE_SIZE (CARD_MAX_RESOURCES * sizeof(CARD_TRACE_MODE))   // 192

// Offsets in a driver record (N bytes as IOCTL_CARD_READ_RECORD returns it;
// the flag is byte N - 1).
#define CARD_REC_TYPE 1
#define CARD_REC_LENGTH 3   // u16: data length + 12
#define CARD_REC_WDM_DATE 5 // u16: year bits 0-11, month 12-15 (UTC)
#define CARD_REC_WDM_TIME 7 // u32: day 0-4, hour 5-9, minute 10-15, second 16-21, ms 22-31
#define CARD_REC_VXD_DAY 9  // u32: changes with the driver's day
#define CARD_REC_VXD_MS 13  // u32: milliseconds since midnight
#define CARD_REC_LINE_KEY 17
#define CARD_REC_LENGTH_BIAS 12

// Card-services answer: u32 at 0 non-zero, then per socket s the u32 fields
// at these offsets + 352 s.
#define CARD_SOCKET_BASE 268
#define CARD_SOCKET_STRIDE 352
