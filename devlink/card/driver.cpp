/*
 * Opens a card driver, sends it control requests and ties its wake-up object to the poll thread.
 * OpenDriver opens the device, starts the thread and then registers, because RegisterEvent fetches
 * the wake-up handle from the thread's array. The request methods all go through Control, which
 * needs an open device, so unregistering has to come before closing.
 */
#include "driver.h"

#include "win/files.h"
#include "win/paths.h"
#include "win/sync.h"
#include "win/tstring.h"

#include <cstring>

// ---- CDriver -------------------------------------------------------------------------

CDriver::CDriver() : m_hDevice(INVALID_HANDLE_VALUE) {
    m_szPath[0] = 0;
}

CDriver::~CDriver() {
    CDriver::Close();
}

BOOL CDriver::Open(LPCWSTR lpszPath) {
    if (!lpszPath) return FALSE;
    HANDLE h = CreateFileW(lpszPath, 0, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    // The old handle is closed only once the new one is open, so a failed Open leaves the previous
    // device and path in place.
    if (m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
    m_hDevice = h;
    lstrcpynW(m_szPath, lpszPath, CARD_PATH_MAX);
    return TRUE;
}

void CDriver::Close() {
    if (m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
    m_hDevice = INVALID_HANDLE_VALUE;
}

BOOL CDriver::IsOpen() const {
    return m_hDevice != INVALID_HANDLE_VALUE;
}

BOOL CDriver::Control(DWORD dwCode, void* pIn, DWORD dwIn, void* pOut, DWORD* pdwOut) {
    // The capacity is read before the count is zeroed, so every failure below reports 0 bytes.
    DWORD dwOutSize = pdwOut ? *pdwOut : 0;
    if (pdwOut) *pdwOut = 0;
    if (!IsOpen()) return FALSE;
    DWORD dwReturned = 0;
    if (!DeviceIoControl(m_hDevice, dwCode, pIn, dwIn, pOut, dwOutSize, &dwReturned, NULL)) return FALSE;
    if (pdwOut) *pdwOut = dwReturned;
    return TRUE;
}

// ---- CNIZodov ------------------------------------------------------------------------

CNIZodov::CNIZodov() : m_bVxD(FALSE), m_bRegistered(FALSE), m_adwRegister{0, 0} {}

CNIZodov::~CNIZodov() {
    Shutdown();
}

void CNIZodov::Shutdown() {
    CloseDriver();
    Stop();
    CDriver::Close();
}

BOOL CNIZodov::OpenDriver(BOOL bStartEvents, BOOL bVxD) {
    m_bVxD = bVxD;
    if (bVxD) {
        WCHAR szSystem[MAX_PATH];
        UINT n = GetSystemDirectoryW(szSystem, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return FALSE;
        WCHAR szPath[CARD_PATH_MAX];
        wsprintfW(szPath, u"\\\\.\\%s%s", szSystem, CARD_VXD_FILE);
        if (!Open(szPath)) return FALSE;
    } else if (!Open(CARD_WDM_DEVICE)) {
        return FALSE;
    }
    if (!bStartEvents) return TRUE;

    // The VxD sets an event that stays set until the reader finds the queue
    // empty; the WDM driver releases a semaphore once per record.
    HANDLE hWake = bVxD ? CreateEventW(NULL, TRUE, FALSE, NULL) : CreateSemaphoreW(NULL, 0, 4096, NULL);
    if (!hWake) return FALSE;
    // Start owns hWake from here on and closes it even when it fails, so it must not be closed
    // again here.
    if (!Start(&hWake, 1)) {
        UnregisterEvent();
        return FALSE;
    }
    m_bRegistered = RegisterEvent();
    return m_bRegistered;
}

void CNIZodov::CloseDriver() {
    if (m_bRegistered) UnregisterEvent();
    // The qualified call is needed: plain Close() is overridden to call CloseDriver and would
    // recurse without end.
    CDriver::Close();
}

BOOL CNIZodov::OnEvent(DWORD index) {
    if (index == 0) OnDriverEvent();
    return TRUE;
}

BOOL CNIZodov::QueryVersion(void* pBuffer, DWORD* pdwSize) {
    return Control(IOCTL_CARD_VERSION, NULL, 0, pBuffer, pdwSize);
}

BOOL CNIZodov::SetTraceMode(CARD_TRACE_MODE (&modes)[CARD_MAX_RESOURCES]) {
    DWORD dwSize = CARD_TRACE_SIZE;
    // The same array of 8 x 24 = 192 bytes is input and output, so an answer replaces the caller's
    // request.
    return Control(IOCTL_CARD_SET_TRACE, modes, CARD_TRACE_SIZE, modes, &dwSize);
}

BOOL CNIZodov::GetResources(CARD_RESOURCE (&resources)[CARD_MAX_RESOURCES]) {
    DWORD dwSize = CARD_RESOURCES_SIZE;
    return Control(IOCTL_CARD_GET_RESOURCES, resources, CARD_RESOURCES_SIZE, resources, &dwSize);
}

BOOL CNIZodov::ReadRecord(void* pBuffer, DWORD* pdwSize) {
    // Set *pdwSize to the buffer's capacity before each call: after a 40-byte record it holds 40,
    // and reusing it would offer the driver only 40 bytes.
    return Control(IOCTL_CARD_READ_RECORD, NULL, 0, pBuffer, pdwSize);
}

BOOL CNIZodov::RegisterEvent() {
    if (m_bRegistered) return FALSE;
    HANDLE hWake = GetHandle(0);
    if (!hWake) return FALSE;
    m_adwRegister[0] = GetRing0Handle(hWake);
    DWORD dwSize = sizeof(m_adwRegister);
    m_bRegistered =
        Control(IOCTL_CARD_REGISTER_EVENT, m_adwRegister, sizeof(m_adwRegister), m_adwRegister, &dwSize);
    return m_bRegistered;
}

BOOL CNIZodov::UnregisterEvent() {
    DWORD dwSize = 0;
    BOOL bOk = Control(IOCTL_CARD_UNREGISTER_EVENT, NULL, 0, NULL, &dwSize);
    // A refused request leaves the flag set, so the object still counts as registered.
    if (bOk) m_bRegistered = FALSE;
    return bOk;
}

// The driver shares the process's handle table, so the handle itself is the
// value it signals; a handle that does not fit the 32-bit field is refused
// by the driver as the all-ones value.
DWORD CNIZodov::GetRing0Handle(HANDLE hEvent) {
    // For example, 0x1A4 passes unchanged, while 0x100000000 becomes 0xFFFFFFFF instead of being
    // cut to 0.
    uintptr_t value = reinterpret_cast<uintptr_t>(hEvent);
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : DWORD(value);
}
