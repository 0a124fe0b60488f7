// The export set that every device link library offers (the serial link
// library QXSerial and the card link library), as its hosts call it: the
// device list entry, the two callbacks, and the exports with their ordinals.
#pragma once

#include "strace.h"

#pragma pack(push, 1)
// One element of the list GetDevices fills: the device id, then two words
// that the link libraries leave as the caller passed them.
typedef struct _DEVICE_ENTRY {
    DEVICE_ID dwDevId;
    DWORD dwParam1;
    DWORD dwParam2;
} DEVICE_ENTRY;
static_assert(sizeof(DEVICE_ENTRY) == 12);
#pragma pack(pop)

// Both callbacks get the context given to CreateDevice (pointer-sized: it
// only passes between modules of one process), that device's id and a record
// that is valid only during the call. They run on the library's own threads
// (reader or poll thread), and on the caller's thread inside the calls that
// report a link status (CreateDevice, EnableTracing, CloseDevice).
typedef void(WINAPI* TraceSignalCallback)(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);
typedef void(WINAPI* MeasProtSignalCallback)(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);

// The kind of a link status record (STRACE_LINK_STATUS: u32 kind at data
// byte 1, u32 value at byte 5): kind 1 is the state of the link layer
// (value 1 up, 2 down, 3 direct blocks); kind 2 the port's, whose value 2
// says that the port went away (the tester's end of the line closed, the
// adapter unplugged). A lost port is told once; the device is opened anew
// by the next CreateDevice. Value 3 says that the tester stopped answering
// an established link while its port stays open (it paused), value 4 that
// it answers again; both are told once each time.
#define LINK_STATUS_KIND_LINK 1
#define LINK_STATUS_KIND_PORT 2
#define LINK_PORT_LOST 2
#define LINK_TESTER_SILENT 3
#define LINK_TESTER_BACK 4

// The interface version every library of the suite reports.
#define DEVLINK_VERSION 0x3002C

// Ordinals of the exports (two modules of the suite bind them by ordinal).
#define DEVLINK_ORD_VERSION 1
#define DEVLINK_ORD_GETDEVICES 2
#define DEVLINK_ORD_GETDEVNAME 3
#define DEVLINK_ORD_GETNAMEOFCLASS 4
#define DEVLINK_ORD_GETBITMAP 5
#define DEVLINK_ORD_CREATEDEVICE 6
#define DEVLINK_ORD_CLOSEDEVICE 7
#define DEVLINK_ORD_ENABLETRACING 8
#define DEVLINK_ORD_PROCESSDEVDATA 9
#define DEVLINK_ORD_QXDLLINIT 10
#define DEVLINK_ORD_GETSAVEDSIGNAL 12
#define DEVLINK_ORD_SNDSIGNAL 14
#define DEVLINK_ORD_SIGNALSPENDING 15

// The exports' types, for binding with GetProcAddress.
typedef DWORD(WINAPI* PFN_Version)();
typedef DWORD(WINAPI* PFN_GetDevices)(DEVICE_ENTRY* list, DWORD max);
typedef BOOL(WINAPI* PFN_GetDevName)(DWORD devId, WCHAR* buf, DWORD len);
typedef BOOL(WINAPI* PFN_GetNameOfClass)(WCHAR* buf, DWORD size);
typedef HBITMAP(WINAPI* PFN_GetBitmap)();
typedef int(WINAPI* PFN_CreateDevice)(DWORD devId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                      MeasProtSignalCallback cbMeasProt);
typedef BOOL(WINAPI* PFN_CloseDevice)(DWORD devId);
typedef BOOL(WINAPI* PFN_EnableTracing)(DWORD devId, BOOL enable);
typedef DWORD(WINAPI* PFN_ProcessDevData)();
typedef BOOL(WINAPI* PFN_QxDllInit)(const DWORD* info, DWORD infoSize);
typedef BOOL(WINAPI* PFN_GetSavedSignal)(DWORD devId, BYTE type, void* buf, DWORD size);
typedef BOOL(WINAPI* PFN_SndSignal)(const _STRACE* rec);
// TRUE while a record SndSignal took for the device is not acknowledged.
typedef BOOL(WINAPI* PFN_SignalsPending)(DWORD devId);
