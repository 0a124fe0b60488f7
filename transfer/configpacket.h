// The 275-byte configuration packet that carries a tester's configuration
// between PC and tester inside one record of the tester link, and the
// operations and answer statuses the transfer uses.
#pragma once

#include "lebytes.h"

#include <windows.h>

#include <cstddef>
#include <deque>

#define CONFIG_PACKET_DATA 272 // record bytes of one packet
#define CONFIG_PACKET_SIZE 275
#define CONFIG_PACKET_FILL 268 // records of one packet stay below this many bytes
#define CONFIG_PIECE_BYTES 267 // bytes of a long record per piece record
#define CONFIG_PIECE_BLOCK 215 // block id of a piece record
#define CONFIG_PACKET_COMMAND 12

#pragma pack(push, 1)
struct ZODOV_CONFIG_TYPE {
    BYTE bMarker; // 0xFF while queued; the sequence number once sent
    BYTE bOperation;
    BYTE bLast;
    BYTE abData[CONFIG_PACKET_DATA];
};
#pragma pack(pop)
static_assert(sizeof(ZODOV_CONFIG_TYPE) == CONFIG_PACKET_SIZE);

using CConfigPacketQueue = std::deque<ZODOV_CONFIG_TYPE>;

enum : BYTE {
    CFG_OP_CLOSE = 1,          // closing packet of a download
    CFG_OP_SEND_CURRENT = 4,   // request: current configuration
    CFG_OP_DOWNLOAD = 5,       // data of a download
    CFG_OP_UPLOAD_CURRENT = 7, // tester's data answering op 4
    CFG_OP_SEND_FACTORY = 8,
    CFG_OP_UPLOAD_FACTORY = 9,
    CFG_OP_PREPARE = 10, // prepare for a download
    CFG_OP_SEND_BACKUP = 12,
    CFG_OP_DOWNLOAD_BACKUP = 13, // data of a download that replaces the backup too
    CFG_OP_UPLOAD_OTHER = 14,    // tester's data answering ops 12 and 15
    CFG_OP_SEND_MAXIMUM = 15,
};

enum : BYTE {
    CFG_STATUS_REFUSED = 1,  // the tester cannot give its configuration
    CFG_STATUS_TAKEN = 0x81, // download taken over; 108-byte refusal report follows
    CFG_STATUS_READY = 0x82, // ready for a download
    CFG_STATUS_NEXT = 0x86,  // send the next packet
};

#define CONFIG_REFUSAL_REPORT 108

// Reads and writes of the little-endian record header fields.
inline void PutConfigWord(BYTE* p, WORD value) {
    p[0] = BYTE(value);
    p[1] = BYTE(value >> 8);
}
// The five-byte record header: length, block id, instance.
inline void PutConfigHeader(BYTE* at, DWORD length, WORD id, BYTE instance) {
    PutConfigWord(at, WORD(length));
    PutConfigWord(at + 2, id);
    at[4] = instance;
}
// A fresh packet: marker 0xFF, the operation, the last flag, zero data.
ZODOV_CONFIG_TYPE MakeConfigPacket(BYTE operation, BYTE last);
