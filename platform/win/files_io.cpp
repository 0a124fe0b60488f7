// The IoObject defaults, overlapped completion, the device-opener registry
// and the calls that dispatch to any IoObject.
#include "win/io_object.h"

#include "win/waitables.h"

#include <map>
#include <mutex>
#include <string>

namespace qx {

// ---- IoObject defaults and overlapped completion --------------------------------

BOOL IoObject::Flush() {
    return TRUE;
}
BOOL IoObject::Cancel() {
    return TRUE;
}
// The default rejects every control code. The byte count is left alone: the exported
// DeviceIoControl below passes a counter that starts at zero.
BOOL IoObject::DeviceIoControl(DWORD, void*, DWORD, void*, DWORD, DWORD*, OVERLAPPED*) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}
DWORD IoObject::GetType() const {
    return FILE_TYPE_CHAR;
}

namespace {
// A failed overlapped operation keeps its Win32 code in Internal with the
// high bit set, so that no code can be mistaken for STATUS_PENDING.
constexpr ULONG_PTR kFailedStatus = 0xC0000000u;
} // namespace

// Must run before the work can finish, or it would overwrite the result with STATUS_PENDING.
// Resetting the event keeps a signal from an earlier use of the same OVERLAPPED from passing for
// this completion.
void StartOverlapped(OVERLAPPED* ov) {
    {
        std::lock_guard<std::mutex> g(WaitLock());
        ov->Internal = STATUS_PENDING;
        ov->InternalHigh = 0;
    }
    if (ov->hEvent) ResetEvent(ov->hEvent);
}

void CompleteOverlapped(OVERLAPPED* ov, DWORD error, DWORD bytes) {
    // Read before the status is published: from then on a waiter may return and free or reuse the
    // OVERLAPPED, so ov is not touched after the lock is released.
    HANDLE event = ov->hEvent;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        ov->InternalHigh = bytes;
        // Example: error 259 has the same value as STATUS_PENDING (0x103). It is stored as
        // 0xC0000103, which ends the wait, and GetOverlappedResult gets 259 back from the low 16
        // bits.
        ov->Internal = error == ERROR_SUCCESS ? 0 : (kFailedStatus | error);
    }
    if (event) SetEvent(event);
    WakeWaiters();
}

// ---- device openers -----------------------------------------------------------------

namespace {

// Created on first use and never destroyed, so openers can be registered during static
// initialisation and looked up during exit, whatever the order of the files.
std::mutex& OpenersLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::map<std::u16string, DeviceOpener>& Openers() {
    static auto* m = new std::map<std::u16string, DeviceOpener>;
    return *m;
}

char16_t Upper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

std::u16string UpperText(const char16_t* s) {
    std::u16string out;
    for (; s && *s; ++s)
        out += Upper(*s);
    return out;
}

} // namespace

// name must not be null. The tests stop at the first mismatch, so a short name is never read past
// its terminator.
bool IsDeviceName(LPCWSTR name) {
    return (name[0] == u'\\' || name[0] == u'/') && (name[1] == u'\\' || name[1] == u'/') &&
           name[2] == u'.' && (name[3] == u'\\' || name[3] == u'/');
}

HANDLE OpenDevice(LPCWSTR device, DWORD access, DWORD share, DWORD creation, DWORD flags) {
    DeviceOpener opener;
    {
        std::u16string upper = UpperText(device);
        std::lock_guard<std::mutex> g(OpenersLock());
        size_t best = 0;
        for (auto& [prefix, fn] : Openers()) {
            // The longest matching prefix wins: with "COM" and "COM1" registered, "com12" goes to
            // "COM1". The !opener test also lets an empty prefix match, as a fallback for
            // everything else.
            if (upper.compare(0, prefix.size(), prefix) == 0 && (!opener || prefix.size() > best)) {
                // Copied, so the opener runs without the lock and may itself register openers.
                opener = fn;
                best = prefix.size();
            }
        }
    }
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<IoObject> object = opener(device, access, share, creation, flags);
    if (!object) return INVALID_HANDLE_VALUE;
    HANDLE h = AddHandle(std::move(object));
    if (!h) return INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    return h;
}

// A second registration of a prefix replaces the first, and an empty opener removes it. Case does
// not matter for ASCII letters, as keys are stored in upper case.
void RegisterDeviceOpener(const char16_t* prefix, DeviceOpener opener) {
    std::u16string key = UpperText(prefix);
    std::lock_guard<std::mutex> g(OpenersLock());
    if (opener)
        Openers()[key] = std::move(opener);
    else
        Openers().erase(key);
}

} // namespace qx

extern "C" {

BOOL WINAPI CancelIo(HANDLE hFile) {
    auto io = qx::LookupHandleAs<qx::IoObject>(hFile);
    return io ? io->Cancel() : FALSE;
}

BOOL WINAPI DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                            LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                            LPOVERLAPPED lpOverlapped) {
    if (lpBytesReturned) *lpBytesReturned = 0;
    auto io = qx::LookupHandleAs<qx::IoObject>(hDevice);
    if (!io) return FALSE;
    if ((!lpInBuffer && nInBufferSize) || (!lpOutBuffer && nOutBufferSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD returned = 0;
    BOOL ok = io->DeviceIoControl(dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize,
                                  &returned, lpOverlapped);
    if (lpBytesReturned) *lpBytesReturned = returned;
    return ok;
}

BOOL WINAPI GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred,
                                BOOL bWait) {
    if (!qx::LookupHandleAs<qx::IoObject>(hFile)) return FALSE;
    if (!lpOverlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ULONG_PTR status;
    DWORD bytes;
    {
        std::unique_lock<std::mutex> g(qx::WaitLock());
        // The test is repeated on each wake-up, since a wake-up may be meant for another
        // operation.
        if (bWait) qx::WaitCondition().wait(g, [&] { return lpOverlapped->Internal != STATUS_PENDING; });
        status = lpOverlapped->Internal;
        bytes = DWORD(lpOverlapped->InternalHigh);
    }
    if (status == STATUS_PENDING) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
    }
    if (lpNumberOfBytesTransferred) *lpNumberOfBytesTransferred = bytes;
    if (status != 0) {
        SetLastError(DWORD(status & 0xFFFF));
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
