// Device information sets of serial ports over the COM map.
#include "win/setupapi.h"

#include "win/codepage.h"
#include "win/comm_map.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// The contents of one HDEVINFO: its own list of ports, so indexes handed out by
// SetupDiEnumDeviceInfo stay valid until the set is destroyed.
struct PortSet {
    std::vector<qx::ComPortInfo> ports;
};

// The sets handed out; a handle not in here is refused, never followed.
std::mutex& SetsLock() {
    // Never destroyed, like the set of handles below, so both still work in calls made while
    // static objects are being torn down.
    static auto* m = new std::mutex;
    return *m;
}
std::set<PortSet*>& Sets() {
    static auto* s = new std::set<PortSet*>;
    return *s;
}

bool SameGuid(const GUID& a, const GUID& b) {
    // A GUID is 4 + 2 + 2 + 8 bytes without padding, so comparing bytes compares values.
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Folds only a to z, so "usb" equals "USB". b must not be null; the caller tests Enumerator first.
bool EqualNoCase(const std::u16string& a, const WCHAR* b) {
    size_t n = qx::U16Len(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x -= 32;
        if (y >= u'a' && y <= u'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// The device a SP_DEVINFO_DATA names within a set (the set's lock held), or
// null with the last error set.
const qx::ComPortInfo* Device(HDEVINFO h, PSP_DEVINFO_DATA data) {
    auto* set = static_cast<PortSet*>(h);
    if (!Sets().count(set)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    // Reserved is the index plus one, written by SetupDiEnumDeviceInfo: 1 means ports[0], and a
    // zeroed structure is refused instead of naming the first port.
    if (data->Reserved < 1 || data->Reserved > set->ports.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Points into the set, which another thread may destroy once the lock is released.
    return &set->ports[data->Reserved - 1];
}

std::u16string GuidText(const GUID& g) {
    char buf[40];
    // 38 characters and a terminator, 39 in all, fit the 40-byte buffer.
    snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return qx::FromUtf8(buf);
}

} // namespace

extern "C" {

HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* ClassGuid, LPCWSTR Enumerator, HWND, DWORD Flags) {
    bool all = (Flags & DIGCF_ALLCLASSES) != 0;
    if (!all && !ClassGuid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Unless all classes are asked for, the flag decides which GUID counts: with
    // DIGCF_DEVICEINTERFACE the ports class GUID yields an empty set, and without it the interface
    // GUID does. An empty set is still a success.
    bool ports = all || (ClassGuid &&
                         ((Flags & DIGCF_DEVICEINTERFACE) ? SameGuid(*ClassGuid, GUID_DEVINTERFACE_COMPORT)
                                                          : SameGuid(*ClassGuid, GUID_DEVCLASS_PORTS)));
    auto* set = new PortSet;
    if (ports) {
        for (auto& p : qx::ListComPorts())
            if (!Enumerator || !*Enumerator || EqualNoCase(p.enumerator, Enumerator))
                set->ports.push_back(std::move(p));
    }
    // The set is filled before it is entered here, so no other thread sees it half built, and the
    // port listing runs without the lock.
    std::lock_guard<std::mutex> g(SetsLock());
    Sets().insert(set);
    SetLastError(ERROR_SUCCESS);
    return set;
}

BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex,
                                  PSP_DEVINFO_DATA DeviceInfoData) {
    std::lock_guard<std::mutex> g(SetsLock());
    auto* set = static_cast<PortSet*>(DeviceInfoSet);
    if (!Sets().count(set)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!DeviceInfoData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    // Callers count up from 0 until they get this error.
    if (MemberIndex >= set->ports.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    DeviceInfoData->ClassGuid = GUID_DEVCLASS_PORTS;
    DeviceInfoData->DevInst = set->ports[MemberIndex].number;
    DeviceInfoData->Reserved = MemberIndex + 1;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                              DWORD Property, PDWORD PropertyRegDataType,
                                              PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                              PDWORD RequiredSize) {
    std::lock_guard<std::mutex> g(SetsLock());
    const qx::ComPortInfo* port = Device(DeviceInfoSet, DeviceInfoData);
    if (!port) return FALSE;
    // A null buffer with size 0 is a size query: it passes here and ends in
    // ERROR_INSUFFICIENT_BUFFER with *RequiredSize set.
    if (!PropertyBuffer && PropertyBufferSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string text;
    DWORD type = REG_SZ;
    switch (Property) {
    case SPDRP_DEVICEDESC:
        text = port->description;
        break;
    case SPDRP_FRIENDLYNAME:
        text = port->friendlyName;
        break;
    case SPDRP_MFG:
        text = port->manufacturer;
        break;
    case SPDRP_CLASS:
        text = u"Ports";
        break;
    case SPDRP_CLASSGUID:
        text = GuidText(GUID_DEVCLASS_PORTS);
        break;
    case SPDRP_ENUMERATOR_NAME:
        text = port->enumerator;
        break;
    case SPDRP_PHYSICAL_DEVICE_OBJECT_NAME:
        text = qx::FromUtf8(port->path);
        break;
    case SPDRP_HARDWAREID:
        type = REG_MULTI_SZ;
        // Each id brings its own terminator, and the one added below closes the list: ids "A" and
        // "B" become A 0 B 0 0, 5 units or 10 bytes.
        for (const auto& id : port->hardwareIds)
            text += id + char16_t(0);
        break;
    default:
        break;
    }
    // Tested before the terminator is added, since text is never empty afterwards.
    if (text.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    text += char16_t(0); // the string's terminator, or the list's closing one
    // Bytes, terminators included: "Ports" takes (5 + 1) * 2 = 12.
    DWORD size = DWORD(text.size() * sizeof(WCHAR));
    if (RequiredSize) *RequiredSize = size;
    if (PropertyRegDataType) *PropertyRegDataType = type;
    if (PropertyBufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    memcpy(PropertyBuffer, text.data(), size);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HKEY WINAPI SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope, DWORD,
                                 DWORD KeyType, REGSAM samDesired) {
    std::u16string path;
    {
        std::lock_guard<std::mutex> g(SetsLock());
        const qx::ComPortInfo* port = Device(DeviceInfoSet, DeviceInfoData);
        if (!port) return static_cast<HKEY>(INVALID_HANDLE_VALUE);
        // Copied so that the registry is opened without the lock and without touching the set
        // again.
        path = port->parametersKey;
    }
    if ((Scope != DICS_FLAG_GLOBAL && Scope != DICS_FLAG_CONFIGSPECIFIC) || KeyType != DIREG_DEV) {
        SetLastError(ERROR_INVALID_FLAGS);
        return static_cast<HKEY>(INVALID_HANDLE_VALUE);
    }
    HKEY key = nullptr;
    // The registry call reports failure by its result, which is passed on as the last error; the
    // caller gets INVALID_HANDLE_VALUE, not null, to test for.
    LSTATUS r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, samDesired, &key);
    if (r != ERROR_SUCCESS) {
        SetLastError(DWORD(r));
        return static_cast<HKEY>(INVALID_HANDLE_VALUE);
    }
    SetLastError(ERROR_SUCCESS);
    return key;
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet) {
    auto* set = static_cast<PortSet*>(DeviceInfoSet);
    {
        std::lock_guard<std::mutex> g(SetsLock());
        // Once the handle is out of the set other calls refuse it, and those already using it held
        // this lock, so the delete below can run outside.
        if (!Sets().erase(set)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    delete set;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // extern "C"
