// The tester link of the remote program: the shared dispatcher
// (CZodovComm_Common) on a device that the link opens itself on a COM port
// through QXSerial.
#pragma once

#include "devlink.h"
#include "zodovcomm_common.h"
#include "zodovcomm_hmp.h"

// Finds the tester's device on a COM port; the final class opens it once
// every part of the link exists, since records may arrive at once.
class CZodovComm_QTF : public CZodovComm_Common {
public:
    CZodovComm_QTF(int port, HWND hNotify, UINT nNotifyMsg, LINK_EVENT_CALLBACK callback, BYTE mode);

    // The COM port given, or -1 when no device opened on it.
    int GetPort() const { return m_nPort; }

protected:
    // Tries the port's entries of the device list from the last to the
    // first until CreateDevice takes one; without one the link stays
    // silent (device id 0).
    void OpenDevice(DWORD_PTR ctx, TraceSignalCallback cbTrace, MeasProtSignalCallback cbMeasProt);
    // Closes the device when the link has one.
    void CloseDevice();
    // Opens the device's port anew, found again by its number (an instance
    // whose port still works stays as it is; one whose port is lost is
    // replaced). TRUE when it is open; FALSE while the port is not there,
    // and for a link that never had a device.
    BOOL ReopenDevice(DWORD_PTR ctx, TraceSignalCallback cbTrace, MeasProtSignalCallback cbMeasProt);

private:
    int m_nPort;
    HWND m_hWantedNotify;
    UINT m_nWantedNotifyMsg;
};

class CZodovComm : public CZodovComm_QTF, public CZodovComm_HMP {
public:
    // Opens the tester on the COM port; the program start passes no window,
    // message 0, no callback and mode 0.
    CZodovComm(int port, HWND hNotify, UINT nNotifyMsg, LINK_EVENT_CALLBACK callback, BYTE mode);
    virtual ~CZodovComm();

    static void WINAPI TraceCallback(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);
    static void WINAPI MeasProtCallback(DWORD_PTR ctx, DWORD devId, const _STRACE* rec);

    // Opens the port of a tester that went away anew (ReopenDevice).
    BOOL Reopen();

    // A record of a measurement-protocol transfer; a protocol that ended
    // (saved or failed) is reported by event 4.
    BOOL OnMeasProtRecord(DWORD devId, const _STRACE* rec);

protected:
    // TRUE while the protocol goes on; FALSE when it ended or was refused.
    BOOL OnHmpStart(const _STRACE* rec);
    BOOL OnHmpData(const _STRACE* rec);
};
