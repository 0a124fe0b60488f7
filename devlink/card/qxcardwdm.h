// The exports of the card device link QXCardWDM: the device link export set
// with its two additions, SetDevProperty and GetDevCfgInfo. A host binds
// them by name (or ordinal) with GetProcAddress; the types below are the
// signatures to cast to.
#pragma once

#include "strace.h"

#pragma pack(push, 1)
// One element of the list GetDevices fills: the device id, then 8 bytes the
// library leaves as the caller passed them.
typedef struct _DEVICE_ENTRY {
    DEVICE_ID dwDevId;
    DWORD dwReserved[2];
} DEVICE_ENTRY;
#pragma pack(pop)
static_assert(sizeof(DEVICE_ENTRY) == 12);

// Both callbacks get the context given to CreateDevice, the device id given
// to CreateDevice and a record that is valid only during the call. They run
// on the library's poll thread, and on the caller's thread inside
// EnableTracing and CloseDevice.
typedef void(CALLBACK* TraceSignalCallback)(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);
typedef void(CALLBACK* MeasProtSignalCallback)(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);

// The interface version every library of the suite reports.
#define QX_INTERFACE_VERSION 0x3002Cu

// The property SetDevProperty accepts: the size of the host's option block,
// the offset of the property's length word in it, and of its value.
#define QXCARD_PROPERTY_BLOCK 1012u
#define QXCARD_PROPERTY_LENGTH_AT 540u
#define QXCARD_PROPERTY_VALUE_AT 544u

typedef DWORD(WINAPI* PFN_Version)();
typedef DWORD(WINAPI* PFN_GetDevices)(DEVICE_ENTRY* list, DWORD max);
typedef BOOL(WINAPI* PFN_GetDevName)(DWORD devId, LPWSTR buf, DWORD len);
typedef BOOL(WINAPI* PFN_GetNameOfClass)(LPWSTR buf, DWORD size);
typedef HBITMAP(WINAPI* PFN_GetBitmap)();
typedef int(WINAPI* PFN_CreateDevice)(DWORD devId, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                                      MeasProtSignalCallback cbMeasProt);
typedef BOOL(WINAPI* PFN_CloseDevice)(DWORD devId);
typedef BOOL(WINAPI* PFN_EnableTracing)(DWORD devId, BOOL enable);
typedef DWORD(WINAPI* PFN_ProcessDevData)();
typedef BOOL(WINAPI* PFN_QxDllInit)(const DWORD* info, DWORD infoSize);
typedef BOOL(WINAPI* PFN_GetSavedSignal)(DWORD devId, BYTE type, void* buf, DWORD size);
typedef BOOL(WINAPI* PFN_SndSignal)(const _STRACE* rec);
typedef BOOL(WINAPI* PFN_SetDevProperty)(const void* block, DWORD property);
typedef BOOL(WINAPI* PFN_GetDevCfgInfo)(DWORD devId, void* buf, DWORD len);
