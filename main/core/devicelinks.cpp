#include "devicelinks.h"

#include <windows.h>

#include <cstring>

namespace {

// Field offsets of a link status record's data.
constexpr WORD kKindAt = 1, kValueAt = 5;

DWORD ReadU32(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

} // namespace

BOOL CDeviceLinks::OnLinkStatus(DEVICE_ID id, const _STRACE* rec) {
    if (!rec || rec->bType != STRACE_LINK_STATUS || rec->wLen < kValueAt + 4) return FALSE;
    if (ReadU32(rec->abData + kKindAt) != 1) return FALSE;
    const DWORD value = ReadU32(rec->abData + kValueAt);
    std::lock_guard<std::mutex> lock(m_lock);
    bool& up = m_up[Key(id)];
    const bool wasUp = up;
    if (value == 1) up = true;
    if (value == 2) up = false;
    return wasUp && value == 2;
}

void CDeviceLinks::MarkLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lost.insert(Key(id));
}

BOOL CDeviceLinks::IsLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lost.count(Key(id)) != 0;
}

void CDeviceLinks::ClearLost(DEVICE_ID id) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lost.erase(Key(id));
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
