// The device-installation calls that list serial ports: a device
// information set of the ports class, the devices in it, their registry
// properties and their device key (which holds "PortName").
//
// The set is a snapshot of the COM map (comm_map.h) taken when it is made:
// the present COM ports in COM number order, those on USB adapters and
// modems, serial ports with a real UART, and the ports added by hand.
#pragma once
#pragma GCC visibility push(default)

#include "win/registry.h"

typedef PVOID HDEVINFO;

typedef struct _SP_DEVINFO_DATA {
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

// {4D36E978-E325-11CE-BFC1-08002BE10318}: the Ports (COM and LPT) class.
inline constexpr GUID GUID_DEVCLASS_PORTS = {
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
// {86E0D1E0-8089-11D0-9CE4-08003E301F73}: the COM port device interface.
inline constexpr GUID GUID_DEVINTERFACE_COMPORT = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
#define GUID_CLASS_COMPORT GUID_DEVINTERFACE_COMPORT

#define DIGCF_DEFAULT 0x00000001
#define DIGCF_PRESENT 0x00000002
#define DIGCF_ALLCLASSES 0x00000004
#define DIGCF_PROFILE 0x00000008
#define DIGCF_DEVICEINTERFACE 0x00000010

#define SPDRP_DEVICEDESC 0x00000000
#define SPDRP_HARDWAREID 0x00000001
#define SPDRP_COMPATIBLEIDS 0x00000002
#define SPDRP_SERVICE 0x00000004
#define SPDRP_CLASS 0x00000007
#define SPDRP_CLASSGUID 0x00000008
#define SPDRP_DRIVER 0x00000009
#define SPDRP_MFG 0x0000000B
#define SPDRP_FRIENDLYNAME 0x0000000C
#define SPDRP_LOCATION_INFORMATION 0x0000000D
#define SPDRP_PHYSICAL_DEVICE_OBJECT_NAME 0x0000000E
#define SPDRP_ENUMERATOR_NAME 0x00000016

#define DICS_FLAG_GLOBAL 0x00000001
#define DICS_FLAG_CONFIGSPECIFIC 0x00000002
#define DIREG_DEV 0x00000001
#define DIREG_DRV 0x00000002
#define DIREG_BOTH 0x00000004

#define ERROR_INVALID_USER_BUFFER 1784L

extern "C" {
// The ports class (GUID_DEVCLASS_PORTS, or GUID_DEVINTERFACE_COMPORT with
// DIGCF_DEVICEINTERFACE, or DIGCF_ALLCLASSES): the present COM ports,
// filtered by Enumerator ("USB", "ACPI", "ROOT", "QX") when given; any other
// class: an empty set. Only present devices are listed, with or without
// DIGCF_PRESENT. INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER when no
// class is named.
HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* ClassGuid, LPCWSTR Enumerator, HWND hwndParent, DWORD Flags);
// Fills DeviceInfoData (whose cbSize must be sizeof(SP_DEVINFO_DATA), else
// ERROR_INVALID_USER_BUFFER) for device MemberIndex; ERROR_NO_MORE_ITEMS past
// the last.
BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData);
// SPDRP_DEVICEDESC, HARDWAREID (REG_MULTI_SZ), MFG, FRIENDLYNAME ("desc
// (COMn)"), CLASS ("Ports"), CLASSGUID, ENUMERATOR_NAME and
// PHYSICAL_DEVICE_OBJECT_NAME (the tty); any other property, or an empty
// one, fails with ERROR_INVALID_DATA. A buffer too small fails with
// ERROR_INSUFFICIENT_BUFFER and *RequiredSize set.
BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                              DWORD Property, PDWORD PropertyRegDataType,
                                              PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                              PDWORD RequiredSize);
// DIREG_DEV: the device's parameters key, which holds "PortName" ("COMn").
// INVALID_HANDLE_VALUE with the last error set otherwise.
HKEY WINAPI SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                                 DWORD HwProfile, DWORD KeyType, REGSAM samDesired);
BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);
}

#define SetupDiGetClassDevs SetupDiGetClassDevsW
#define SetupDiGetDeviceRegistryProperty SetupDiGetDeviceRegistryPropertyW

#pragma GCC visibility pop
