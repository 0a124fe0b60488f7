// The comm calls: argument checks, then the port object (comm_port.cpp).
#include "win/comm.h"

#include "win/comm_port.h"

namespace {

// Callers hold the returned shared_ptr for the length of the call, which keeps the port object
// alive even if the handle is closed meanwhile on another thread. A null result means the handle
// is not a port; the callers then return FALSE without setting an error themselves.
std::shared_ptr<qx::CommPort> Port(HANDLE h) {
    return qx::LookupHandleAs<qx::CommPort>(h);
}

BOOL InvalidParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

extern "C" {

// The handle is checked before the pointer, so a bad handle together with a null structure counts
// as a handle failure. The other calls with a required pointer keep this order.
BOOL WINAPI GetCommState(HANDLE hFile, LPDCB lpDCB) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpDCB) return InvalidParameter();
    return port->GetState(lpDCB);
}

BOOL WINAPI SetCommState(HANDLE hFile, LPDCB lpDCB) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpDCB) return InvalidParameter();
    // The port takes the block by reference, so the null test has to come first.
    return port->SetState(*lpDCB);
}

BOOL WINAPI GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpCommTimeouts) return InvalidParameter();
    return port->GetTimeouts(lpCommTimeouts);
}

BOOL WINAPI SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpCommTimeouts) return InvalidParameter();
    return port->SetTimeouts(*lpCommTimeouts);
}

BOOL WINAPI SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue) {
    auto port = Port(hFile);
    return port ? port->Setup(dwInQueue, dwOutQueue) : FALSE;
}

BOOL WINAPI PurgeComm(HANDLE hFile, DWORD dwFlags) {
    auto port = Port(hFile);
    return port ? port->Purge(dwFlags) : FALSE;
}

// Both pointers are optional and are passed on unchecked; the port has to cope with null in
// either.
BOOL WINAPI ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
    auto port = Port(hFile);
    return port ? port->ClearError(lpErrors, lpStat) : FALSE;
}

BOOL WINAPI EscapeCommFunction(HANDLE hFile, DWORD dwFunc) {
    auto port = Port(hFile);
    return port ? port->Escape(dwFunc) : FALSE;
}

// Goes through EscapeCommFunction, so the handle check and the port's handling of breaks stay in
// one place.
BOOL WINAPI SetCommBreak(HANDLE hFile) {
    return EscapeCommFunction(hFile, SETBREAK);
}

BOOL WINAPI ClearCommBreak(HANDLE hFile) {
    return EscapeCommFunction(hFile, CLRBREAK);
}

BOOL WINAPI GetCommModemStatus(HANDLE hFile, LPDWORD lpModemStat) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpModemStat) return InvalidParameter();
    return port->GetModemStatus(lpModemStat);
}

BOOL WINAPI SetCommMask(HANDLE hFile, DWORD dwEvtMask) {
    auto port = Port(hFile);
    return port ? port->SetMask(dwEvtMask) : FALSE;
}

BOOL WINAPI GetCommMask(HANDLE hFile, LPDWORD lpEvtMask) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpEvtMask) return InvalidParameter();
    return port->GetMask(lpEvtMask);
}

// A null lpOverlapped is allowed and passed on. When the wait is left pending, the mask is written
// after this call has returned, so the caller must keep both lpEvtMask and the OVERLAPPED valid
// until it completes.
BOOL WINAPI WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped) {
    auto port = Port(hFile);
    if (!port) return FALSE;
    if (!lpEvtMask) return InvalidParameter();
    return port->WaitEvent(lpEvtMask, lpOverlapped);
}

} // extern "C"
