#include "devicelinks.h"

#include <windows.h>

#include <cstring>

LinkStatusFields ReadLinkStatus(const _STRACE* rec) {
    LinkStatusFields f;
    if (!rec || rec->bType != STRACE_LINK_STATUS) return f;
    DWORD* fields[] = {&f.dwKind, &f.dwValue, &f.dwBaud};
    for (DWORD i = 0; i < 3 && 1 + 4 * (i + 1) <= rec->wLen; ++i) {
        memcpy(fields[i], rec->abData + 1 + 4 * i, 4);
        f.nFields = i + 1;
    }
    return f;
}

BOOL CDeviceLinks::OnLinkStatus(DEVICE_ID id, const _STRACE* rec) {
    const LinkStatusFields f = ReadLinkStatus(rec);
    if (f.nFields < 2 || f.dwKind != 1) return FALSE;
    const DWORD value = f.dwValue;
    std::lock_guard<std::mutex> lock(m_lock);
    bool& up = m_up[DeviceKey(id)];
    const bool wasUp = up;
    if (value == 1) up = true;
    if (value == 2) up = false;
    return wasUp && value == 2;
}

void CDeviceLinks::MarkLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lost.insert(DeviceKey(id));
}

BOOL CDeviceLinks::IsLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lost.count(DeviceKey(id)) != 0;
}

void CDeviceLinks::ClearLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lost.erase(DeviceKey(id));
}

BOOL CDeviceLinks::AnyLost() {
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_lost.empty();
}

BOOL IsComPortGone(DWORD com) {
    WCHAR name[32];
    wsprintfW(name, u"\\\\.\\COM%u", com);
    HANDLE h = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return TRUE;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION;
}
