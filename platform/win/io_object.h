// The base of every object that ReadFile, WriteFile, FlushFileBuffers,
// CancelIo and DeviceIoControl work on (files, serial ports, devices), the
// completion of OVERLAPPED operations, and the registry of device openers
// that CreateFile consults for names of the form "\\.\NAME". Internal to the
// layer; programs see win/overlapped.h.
#pragma once
#pragma GCC visibility push(default)

#include "win/handles.h"
#include "win/overlapped.h"

#include <functional>
#include <memory>

namespace qx {

// An object behind a handle that data can be read from or written to.
// Every operation returns TRUE, or FALSE with the thread's last error set.
// Buffers are valid for count bytes (the callers check null buffers).
//
// With ov null an operation is synchronous. With ov given, an object may
// complete at once (call CompleteOverlapped(ov, ...) and return TRUE with
// *done set) or later: call StartOverlapped(ov), return FALSE with
// ERROR_IO_PENDING, and call CompleteOverlapped(ov, ...) when done, from
// any thread. ov->Offset/OffsetHigh is the position for objects that have
// one (files).
class IoObject : public KernelObject {
public:
    virtual BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) = 0;
    virtual BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) = 0;
    // FlushFileBuffers; the default has nothing to flush.
    virtual BOOL Flush();
    // CancelIo: ends the pending operations of the object (each completes
    // with ERROR_OPERATION_ABORTED); the default has none.
    virtual BOOL Cancel();
    // The default fails with ERROR_INVALID_FUNCTION, as a plain file does.
    virtual BOOL DeviceIoControl(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                                 DWORD* returned, OVERLAPPED* ov);
    // FILE_TYPE_DISK, FILE_TYPE_CHAR, FILE_TYPE_PIPE; the default is CHAR.
    virtual DWORD GetType() const;
};

// Marks an overlapped operation as running: Internal = STATUS_PENDING,
// InternalHigh = 0, and its event (if any) reset.
void StartOverlapped(OVERLAPPED* ov);
// Finishes it: error is ERROR_SUCCESS or a Win32 code, bytes the count
// transferred; sets its event (if any) and wakes GetOverlappedResult.
void CompleteOverlapped(OVERLAPPED* ov, DWORD error, DWORD bytes);

// Opens a device for CreateFile. name is what follows "\\.\" (for
// "\\.\COM3" it is "COM3"); access, share, creation and flags are
// CreateFile's. Returns the object, or null with the last error set.
using DeviceOpener = std::function<std::shared_ptr<IoObject>(const char16_t* name, DWORD access, DWORD share,
                                                             DWORD creation, DWORD flags)>;
// Registers the opener for device names starting with prefix (compared
// without regard to case; the longest registered prefix wins). A null
// opener removes the registration. Without a matching opener CreateFile of
// "\\.\NAME" fails with ERROR_FILE_NOT_FOUND.
void RegisterDeviceOpener(const char16_t* prefix, DeviceOpener opener);

// For CreateFile: whether a name has the form "\\.\NAME" (either
// separator), and the open of NAME through the registered opener
// (INVALID_HANDLE_VALUE with the last error set on failure).
bool IsDeviceName(LPCWSTR name);
HANDLE OpenDevice(LPCWSTR name, DWORD access, DWORD share, DWORD creation, DWORD flags);

} // namespace qx

#pragma GCC visibility pop
