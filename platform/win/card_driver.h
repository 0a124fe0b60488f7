// The line-interface PC card's kernel driver, simulated: the card and its
// driver do not exist here, so this layer provides the driver's device with
// the DeviceIoControl interface the card link uses, and lets tests and the
// demo set up the card and feed it line traffic.
//
// Devices (CreateFile names):
//   "\\.\NIHALYX"                     the WDM driver
//   "\\.\<system folder>\ISDN\VIHALYX.VXD"  the VxD driver (same card; its own
//                                     version word and time stamp form)
//   "\\.\VPCCRD.VXD"                  the card-services device, present when the
//                                     set-up lists sockets
// Without a set-up none of them exists (CreateFile fails with
// ERROR_FILE_NOT_FOUND), as on a PC without the card. A set-up comes from
// Install below or, when nothing was installed, from the file that
// QX_CARD_SIM names (see LoadSimFile), read at the first open.
//
// Control codes of the driver (buffers as the card link passes them):
//   IOCTL_CARD_VERSION           out 4..20 bytes: u32 version word, u32 date word
//   IOCTL_CARD_REGISTER_EVENT    in 8 bytes: u32 handle of an event or semaphore,
//                                u32 free; the same 8 bytes out. The driver sets
//                                the event / releases the semaphore once per record
//                                it queues (and at once for records already
//                                waiting). One registration at a time
//                                (ERROR_BUSY); it ends with UNREGISTER or when the
//                                registering handle is closed.
//   IOCTL_CARD_UNREGISTER_EVENT  no buffers (ERROR_NOT_FOUND when this handle has
//                                no registration)
//   IOCTL_CARD_READ_RECORD       out up to 1026 bytes: the oldest record (layout
//                                below); FALSE with CARD_ERROR_NO_RECORD when none
//                                waits, ERROR_INSUFFICIENT_BUFFER (record kept) when
//                                it does not fit
//   IOCTL_CARD_SET_TRACE         in 192 bytes: 8 x {u32 mode, u32 0x10010000, 16 x 0};
//                                mode 0x10000001 on, 0x10000000 off, an all-zero
//                                record leaves its resource alone. Malformed
//                                records or empty resources: ERROR_INVALID_PARAMETER;
//                                a resource set up to refuse: ERROR_NOT_READY.
//                                Nothing changes when any record is refused.
//   IOCTL_CARD_GET_RESOURCES     out 224 bytes: 8 Resource records
// Card services: control code CARD_SERVICES_QUERY, out 3080 bytes: u32 count of
// sockets, then for socket s at 268 + 352 s: key A, key B, IRQ, window 1 base
// and length, window 2 base and length (u32 each).
// Any other code: ERROR_INVALID_FUNCTION. After Remove or a new Install, handles
// opened before fail with ERROR_DEV_NOT_EXIST.
//
// Record layout (N bytes, little-endian):
//   [1] type   [3] u16 length = data length + 12
//   [5] WDM: u16 year | month << 12, u32 day | hour << 5 | minute << 10 |
//            second << 16 | millisecond << 22 (UTC)
//   [9] VxD: u32 day number, [13] u32 milliseconds since midnight (local time)
//   [17] line key (the resource id); the data start there, or at [18] for
//        types 0x51, 0xFD and 0xFE
//   [N-1] flag
// Bytes 0 and 2 are 0.
#pragma once
#pragma GCC visibility push(default)

#include "win/card_ioctl.h"
#include "win/io_object.h"

#include <cstdint>
#include <string>
#include <vector>

#define CARD_ERROR_NO_RECORD 0x8000001Au
#define CARD_SERVICES_QUERY 4u

namespace qx::card {

constexpr int kResources = 8;
constexpr int kSockets = 8;
constexpr DWORD kRecordMax = 1026;
// The most data bytes one record carries behind its line key: the record
// holds 17 header bytes, the line key, the data and the flag.
constexpr size_t kDataMax = kRecordMax - 17 - 1 - 1;
constexpr DWORD kServicesAnswerSize = 3080;
constexpr uint32_t kWdmVersion = 0x0003002E; // 3.46
constexpr uint32_t kVxdVersion = 0x00020023; // 2.35
constexpr uint32_t kTraceOn = 0x10000001, kTraceOff = 0x10000000, kTraceWord2 = 0x10010000;

#pragma pack(push, 1)
// One line-interface resource as IOCTL_CARD_GET_RESOURCES reports it.
struct Resource {
    uint32_t id; // the line key of its records (0-255)
    uint32_t socketKey;
    uint32_t type; // 0 empty; 20, 22, 24 the card type
    uint32_t irq;
    uint32_t ioBase;
    uint32_t pairing; // bit 0: the two resources of a type-22 card form one line
    uint32_t edition; // bit 0, bit 2: edition of the card
};
#pragma pack(pop)
static_assert(sizeof(Resource) == 28, "resource records are 28 bytes");

// A PC-card socket as card services report it.
struct Socket {
    uint32_t keyA = 0, keyB = 0, irq = 0;
    uint32_t window1Base = 0, window1Length = 0, window2Base = 0, window2Length = 0;
};

struct Setup {
    uint32_t wdmVersion = kWdmVersion;
    uint32_t vxdVersion = kVxdVersion;
    uint32_t date = 150607; // printed by the card link as "06.15.07"
    Resource resources[kResources] = {};
    bool refuseTrace[kResources] = {}; // the card refuses to switch tracing of it
    std::vector<Socket> sockets;       // none: no card-services device
};

// Appends the count resources of one card at the first empty indices: ids
// firstId, firstId + 1, ..., I/O bases ioBase, ioBase + 8, ... Returns the
// index of the first, or -1 when there is not room for all (nothing added).
int AddCard(Setup& setup, uint32_t type, int count, uint32_t firstId, uint32_t socketKey, uint32_t irq,
            uint32_t ioBase, uint32_t pairing = 0, uint32_t edition = 0);

// Puts the driver in place with this set-up: the devices open from now on;
// tracing is off everywhere and no record waits.
void Install(const Setup& setup);
// Takes the driver away: the devices no longer open, as without the card.
void Remove();
// Back to the state at start: the next open reads the file QX_CARD_SIM names.
void Reset();
bool IsInstalled();
// Whether tracing of the resource at index is on.
bool IsTracing(int index);
// Whether a wake-up object is registered.
bool IsRegistered();
// Records queued and not yet read.
size_t PendingRecords();

// Line traffic. lineKey is the id of a resource; records of a resource whose
// tracing is off are not queued, as the card sends none (the trace switch
// events excepted). False when nothing was queued (no such resource, tracing
// off, data too long for one record, or 4096 records waiting).
// A D-channel frame: type 0x60 network to user, 0x50 user to network.
bool PushFrame(uint8_t lineKey, bool networkToUser, const void* frame, size_t length, bool crcError = false);
// A layer-1 change: type 0x66 activated, 0x67 deactivated.
bool PushLayer1(uint8_t lineKey, bool active);
// The card asks to switch tracing of the line: type 0xF8 on, 0xF9 off.
bool PushTraceSwitch(uint8_t lineKey, bool on);
// Any record: its data behind the line key.
bool PushRecord(uint8_t lineKey, uint8_t type, const void* data, size_t length, uint8_t flag);

// Reads a set-up file, installs its set-up and starts feeding its traffic on
// a thread of its own (lines added to the file later are fed too, so another
// process can drive the card). False with a reason for a file that cannot be
// read (the driver then stays as it was).
//
// The file is text, one statement a line; '#' starts a comment; numbers are
// decimal or 0x-hexadecimal; hex data bytes are pairs of hex digits ("08 01"
// or "0801").
//   version <word>        the WDM driver's version word (default 0x0003002E)
//   vxd-version <word>    the VxD driver's (default 0x00020023)
//   date <word>           the date word (default 150607)
//   resource <index> id=<n> type=<n> [socket=<n>] [irq=<n>] [io=<n>]
//            [pairing=<n>] [edition=<n>] [refuse-trace]
//   card <type> <count> id=<first id> [socket=<n>] [irq=<n>] [io=<n>]
//            [pairing=<n>] [edition=<n>]        (as AddCard)
//   socket <s> a=<n> b=<n> irq=<n> io1=<base>:<length> [io2=<base>:<length>]
// Traffic, fed in order once the set-up is installed:
//   wait <ms>
//   wait-trace <id>       until tracing of resource <id> is on
//   frame <id> nt|tn <hex bytes> [crc]
//   l1 <id> on|off
//   trace <id> on|off
//   record <id> <type> <flag> <hex bytes>
// A frame or record line with more than kDataMax (1,007) data bytes does
// not fit one record of the driver. A bad set-up line, a bad traffic line,
// such a line, a line longer than 8,192 characters and any line added later
// that is not a traffic line are told on the standard error with their
// numbers in the file's order and skipped; the good lines around them are
// set up and fed. When the file named by QX_CARD_SIM cannot be read, the
// first open tells why on the standard error and no card is set up.
bool LoadSimFile(const std::string& path, std::string* error);

// The driver's generation: changes with every Install, Remove and Reset.
uint64_t Generation();

} // namespace qx::card

#pragma GCC visibility pop
