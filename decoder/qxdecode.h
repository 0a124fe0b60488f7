// The interface of the decoder library QXDecode: its exports, the parameter
// blocks that pass between the main program and the decoder, the category
// bits of the decode output and the table types that the filter editor reads
// through tFilterInfo.
//
// Pointer-carrying fields are pointer-sized; everything else keeps the widths
// and order of the original 32-bit interface.
#pragma once

#include "win/types.h"

#include "strace.h"

#ifdef QXDECODE_BUILDING
#define QXDECODE_API __attribute__((visibility("default")))
#else
#define QXDECODE_API
#endif

// Interface version returned by Version.
#define QXDECODE_VERSION 0x3002C

// Category mask bits (tDecodeParam::mask). Bit 1 is a mode, not a category.
#define DCAT_RAW 0x1
#define DCAT_PARSE_ONLY 0x2
#define DCAT_TEXT 0x4
#define DCAT_HEADER 0x8
#define DCAT_HEX 0x10
#define DCAT_ASN_VALUE 0x20
#define DCAT_ASN_HEADER 0x40
#define DCAT_ASN_OCTETS 0x80
#define DCAT_L2 0x200
#define DCAT_L2_BITS 0x400
#define DCAT_L3 0x20000
#define DCAT_IE 0x40000
#define DCAT_IE_HEX 0x80000
#define DCAT_L3_BITS 0x100000

// Return codes of decode, FillTraceTable and IsdnDchSegMsg.
#define DECODE_OK 0
#define DECODE_CANNOT 1
#define DECODE_BAD_PROTOCOL 2
#define DECODE_FULL 4

// Row kinds handed with every table cell.
#define TROW_UNKNOWN 0
#define TROW_USER_NET 14
#define TROW_NET_USER 15
#define TROW_OTHER 16
#define TROW_L1_ON 17
#define TROW_L1_OFF 18
#define TROW_BERT 19
#define TROW_TEST 20

// Column count query of GetTabInfo.
#define TABINFO_COLUMN_COUNT 255

// The message the row builder sends its owner window for the source name:
// wParam the record's device id, lParam a 1024-byte text buffer.
#define WM_QX_GET_SOURCE_NAME 0x410

// Copies record `number` (0-based) of the trace into `buffer` (`size` bytes,
// always 2069) and returns non-zero, or returns 0 when there is no such record.
typedef int (*GetTraceRecordCallback)(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer);

// Receives one cell of a table row: ctx as given to FillTraceTable, the table
// column, the record number plus one, the row kind and the cell text.
typedef void (*TraceColumnCallback)(void* ctx, DWORD column, DWORD number, DWORD kind, const char* text);

#pragma pack(push, 1)
struct tDecodeSettings {
    BYTE protocol;       // 0 ISDN D channel, 1 V5.1/V5.2 C channel
    DWORD swapDirection; // non-zero: user side and network side exchanged
    DWORD* segmentFlag;  // decode stores 1 here for a SEGMENT message with its element
};
#pragma pack(pop)
static_assert(sizeof(tDecodeSettings) == 5 + sizeof(void*));

struct tDecodeParam {
    const _STRACE* rec;          // the record
    const _STraceDevice* source; // device and line name for the header lines
    tDecodeSettings* settings;
    const BYTE* columnMap; // set by the decoder: row slot -> table column
    DWORD mask;            // DCAT_* bits
    DWORD result;          // verdict of Filter
    UINT_PTR user;         // handed back to fetch
    GetTraceRecordCallback fetch;
    DWORD size;     // in: capacity of out in bytes; out: bytes written
    BYTE* out;      // output entries {u16 code, NUL-terminated text}
    DWORD overflow; // 1 when 512 bytes or fewer of out remain
};

// ---- Tables exported through tFilterInfo ------------------------------------

struct DecodeContext;

#pragma pack(push, 1)
// A value list: rows up to the one whose id is 0xFFFF; the id of the row after
// that one is the text for every code not listed.
struct tCodeText {
    WORD code;
    WORD id; // string id in the decoder's string table
};

// Decoder of an information element: context and indent; 0, 1 or 4.
typedef int (*tIeDecoder)(DecodeContext* ctx, int indent);

// An information element: identifier (variable length) or bits 7-5 of the
// octet (single octet), its decoder and the string id of its name. A list
// ends with {0, nullptr, 0xFFFF}.
struct tIeEntry {
    BYTE key;
    tIeDecoder decoder;
    WORD name;
};

// The tables of one layer-3 protocol.
struct tProtTables {
    const tCodeText* messageTypes;
    const tCodeText* nationalMessageTypes;
    const tIeEntry* const* singleOctet;       // 8 lists, one per codeset
    const tCodeText* const* singleOctetNames; // 8 lists of filter codes and names
    const tIeEntry* const* variableLength;    // 8 lists, one per codeset
};

// A V5 protocol by envelope-function address; a list ends with address 0,
// whose tables serve every other address.
struct tV5ProtEntry {
    WORD efAddress;
    BYTE discriminator; // 0x48
    const tProtTables* tables;
    BYTE reserved;
};
#pragma pack(pop)
static_assert(sizeof(tCodeText) == 4);
static_assert(sizeof(tIeEntry) == 3 + sizeof(void*));
static_assert(sizeof(tV5ProtEntry) == 4 + sizeof(void*));

// tFilterInfo rows.
enum {
    FINFO_SAPI = 0,
    FINFO_I_FORMAT = 1,
    FINFO_U_FORMATS = 2,
    FINFO_S_FORMATS = 3,
    FINFO_DISCRIMINATORS = 4,
    FINFO_Q931 = 5,
    FINFO_1TR6_N0 = 6,
    FINFO_1TR6_N1 = 7,
    FINFO_CORNET = 8,
    FINFO_V5_PROTOCOLS = 9,
    FINFO_V5_TABLES = 10,
    FINFO_COUNT = 11
};

// ---- Exports ------------------------------------------------------------------
//
// Threads: the decoder keeps no state between calls. Every call works on its
// own stack, the caller's parameter block and output buffer, and tables that
// never change once the library is loaded (the string table is built once,
// under the runtime's guard, on first use). So decode, FillTraceTable,
// Filter, IsdnDchSegMsg, GetTabInfo and Version may run on several threads
// at once, as long as no two calls share a tDecodeParam, an output buffer or
// a segmentFlag; the filter settings handed to Filter are only read and may
// be shared. IsdnDchSegMsg calls the caller's fetch callback on the calling
// thread, so that callback must allow concurrent readers when it is shared.
// FillTraceTable with an owner window sends that window a message for the
// source name: from another thread the call waits until the window's thread
// answers, so a worker must not be awaited by a window thread that does not
// pump messages; with a null owner it touches no window. Init only records
// its value and may be called at any time.

extern "C" {
QXDECODE_API DWORD Version();
QXDECODE_API DWORD Init(UINT_PTR value);
QXDECODE_API DWORD decode(tDecodeParam* param);
QXDECODE_API int GetTabInfo(const BYTE* protocol, int column, char* buffer, int length);
QXDECODE_API DWORD FillTraceTable(void* ctx, const _STRACE* rec, HWND owner, TraceColumnCallback column,
                                  const tDecodeSettings* settings);
// filterSettings: the FILTER_SETTINGS record of the filter library.
QXDECODE_API DWORD Filter(tDecodeParam* param, const void* filterSettings);
QXDECODE_API DWORD IsdnDchSegMsg(tDecodeParam* param);
QXDECODE_API extern const void* const tFilterInfo[FINFO_COUNT];
}

// Function types for binding by name.
typedef DWORD (*PFN_QXD_Version)();
typedef DWORD (*PFN_QXD_Init)(UINT_PTR);
typedef DWORD (*PFN_QXD_decode)(tDecodeParam*);
typedef int (*PFN_QXD_GetTabInfo)(const BYTE*, int, char*, int);
typedef DWORD (*PFN_QXD_FillTraceTable)(void*, const _STRACE*, HWND, TraceColumnCallback,
                                        const tDecodeSettings*);
typedef DWORD (*PFN_QXD_Filter)(tDecodeParam*, const void*);
typedef DWORD (*PFN_QXD_IsdnDchSegMsg)(tDecodeParam*);
