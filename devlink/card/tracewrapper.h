// The card link's one object: the card model mapped to eight device slots,
// the intake of the driver's records on the poll thread, and the records
// the link makes itself when tracing of a line is switched.
#pragma once

#include "qxcardwdm.h"
#include "virtualdevice.h"

#include <mutex>
#include <vector>

#define VDEV_SLOTS 8

// The last record of one type that a device delivered, for GetSavedSignal.
class CSavedSignal {
public:
    explicit CSavedSignal(BYTE bType) : m_bType(bType) {}
    // Keeps a copy of the record when it is of the kept type.
    void Keep(const _STRACE* pRec);
    // Copies the kept record of that type (20 + wLen bytes); FALSE when none
    // is kept or it does not fit.
    BOOL Get(BYTE bType, void* pBuffer, DWORD dwSize) const;

private:
    BYTE m_bType;
    std::vector<BYTE> m_record;
};

struct VDEV_SLOT {
    BOOL bExists;
    DEVICE_ID dwDevId; // byte 1 board, byte 3 line; as the host passed it once open
    int nBoard;
    int nLine;
    BOOL bOpen;
    CSavedSignal* pSaved;
    DWORD_PTR ctx;
    TraceSignalCallback cbTrace;
    MeasProtSignalCallback cbMeasProt;
};

class CTraceWrapper : public CVirtualDevice {
public:
    CTraceWrapper();
    ~CTraceWrapper() override;

    // Opens the driver and, when that succeeds, builds the model and the
    // slots. FALSE when the driver or the model could not be had.
    BOOL Create(BOOL bStartEvents, BOOL bVxD);
    // One slot per line, in board and line order.
    BOOL CreateSlots();

    DWORD GetDevices(DEVICE_ENTRY* pList, DWORD dwMax);
    BOOL GetDevName(DEVICE_ID id, LPWSTR lpszBuffer, DWORD dwLen);
    int CreateDevice(DEVICE_ID id, DWORD_PTR ctx, TraceSignalCallback cbTrace,
                     MeasProtSignalCallback cbMeasProt);
    // Switches an open device's tracing off and clears its slot; FALSE when
    // no open slot has the id. Callbacks are made outside the slot lock (a
    // callback may wait for the host's other threads), so a record the poll
    // thread had taken up before the slot was cleared may still reach the
    // device's callback while this runs or just after.
    BOOL CloseDevice(DEVICE_ID id);
    BOOL EnableTracing(DEVICE_ID id, BOOL bOn);
    BOOL GetSavedSignal(DEVICE_ID id, BYTE bType, void* pBuffer, DWORD dwSize);
    BOOL GetDevCfgInfo(DEVICE_ID id, void* pBuffer, DWORD dwLen);
    // Numbers the lines 1, 2, ... per board, or across boards with bit 1 of
    // the mode. Refused while a device is open.
    BOOL RenumberLines(DWORD dwMode);

    // The announcement, the notice text, then the switch of the line.
    BOOL EnableLineTracing(DEVICE_ID id, BOOL bOn);
    // The start-of-trace record (kept for GetSavedSignal) and the link status.
    void AnnounceTracing(DEVICE_ID id);
    // A text record to the device's trace callback.
    void EmitText(DEVICE_ID id, LPCSTR lpszText);

protected:
    void OnDriverEvent() override;

private:
    // Slot indexes by bytes 1 and 3 of the id; -1 when none. With the lock held.
    int FindSlot(DEVICE_ID id) const;
    int FindOpenSlot(DEVICE_ID id) const;
    int FindBoardLineSlot(int nBoard, int nLine) const;
    // The slot of the first open line with a resource of that id.
    int FindSlotOfLineKey(BYTE bKey) const;
    void ClearSlot(VDEV_SLOT& slot);
    void HandleRecord(DWORD dwSize);
    void StampWdm(const BYTE* pRec, TRACE_TIME* pTime) const;
    void StampVxD(const BYTE* pRec, TRACE_TIME* pTime);
    // Calls the open device's callback (outside the lock); FALSE when the
    // device is not open.
    BOOL Deliver(DEVICE_ID id, const _STRACE* pRec, BOOL bMeasProt);

    mutable std::recursive_mutex m_lock; // slots and model
    VDEV_SLOT m_slots[VDEV_SLOTS];
    // One driver record read in place, with room in front for the part of
    // the 20-byte record header that reaches before the driver's data.
    BYTE m_abRecord[4 + CARD_RECORD_MAX];
    // The VxD driver's day and the local date taken with it.
    DWORD m_dwVxdDay;
    SYSTEMTIME m_stVxdDate;
    BOOL m_bVxdDate;
};
