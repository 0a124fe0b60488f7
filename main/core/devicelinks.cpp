/*
 * Decodes link status records and keeps, under one mutex, a set of open and a set of lost devices
 * that never share a key, since marking a device in one set erases it from the other.
 */
#include "devicelinks.h"

#include "devlink.h"

#include <cstring>

LinkStatusFields ReadLinkStatus(const _STRACE* rec) {
    LinkStatusFields f;
    if (!rec || rec->bType != STRACE_LINK_STATUS) return f;
    DWORD* fields[] = {&f.dwKind, &f.dwValue, &f.dwBaud};
    // A field is copied only when all four of its bytes lie inside wLen: 9 bytes give kind and
    // value (nFields 2), 13 bytes also the baud rate. Fields that do not fit stay zero.
    for (DWORD i = 0; i < 3 && 1 + 4 * (i + 1) <= rec->wLen; ++i) {
        memcpy(fields[i], rec->abData + 1 + 4 * i, 4);
        f.nFields = i + 1;
    }
    return f;
}

BOOL IsPortLostStatus(const _STRACE* rec) {
    const LinkStatusFields f = ReadLinkStatus(rec);
    return f.nFields >= 2 && f.dwKind == LINK_STATUS_KIND_PORT && f.dwValue == LINK_PORT_LOST;
}

void CDeviceLinks::SetOpen(DEVICE_ID id, BOOL bOpen) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (bOpen) {
        m_open.insert(DeviceKey(id));
        m_lost.erase(DeviceKey(id));
    } else {
        m_open.erase(DeviceKey(id));
    }
}

BOOL CDeviceLinks::IsOpen(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_open.count(DeviceKey(id)) != 0;
}

void CDeviceLinks::MarkLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open.erase(DeviceKey(id));
    m_lost.insert(DeviceKey(id));
}

BOOL CDeviceLinks::IsLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lost.count(DeviceKey(id)) != 0;
}

BOOL CDeviceLinks::AnyLost() {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_lost.empty();
}
