// One connected tester on one COM port: the port, its reader thread, the
// block framing, X.75 layer 2, the layer queues with their timer thread and
// the link manager, plus what turns received payloads into trace records for
// the host: the record builders, the time base that stamps records from the
// tester's clock, the source map, the kept tester-information record, the
// info-text records and the per-port command-line options.
#pragma once

#include "devlink.h"
#include "serialprot.h"

#include <atomic>
#include <vector>

// Info-text categories of the device (those of the port are in
// serialthread.h; receive errors are 16).
#define SERLOG_ALWAYS 0
#define SERLOG_PCTIME 64

// Primitives of the pool that records of the host leave to the protocol.
#define HOST_RESERVE 20

// The tester's time base: a reference time that advances with the tester's
// clock (10 ms ticks).
class CTraceTime {
public:
    BOOL HasReference() const { return m_bHasRef; }
    // Reference = t, last clock = c.
    void Reset(const SYSTEMTIME& t, DWORD c);
    void ResetToNow(DWORD c);
    // Moves the reference by the ticks from the last clock to c.
    void Advance(DWORD c);
    // The reference; movedOn adds the PC's time since it last moved: the
    // tester's time now, for what the link itself says.
    void Stamp(TRACE_TIME* t, bool movedOn = false) const;

private:
    BOOL m_bHasRef = FALSE;
    ULONGLONG m_qwReference = 0; // 100-ns units, local time
    ULONGLONG m_qwMovedAt = 0;   // tick count (ms) when the reference last moved
    DWORD m_dwLastClock = 0xFFFFFFFF;
    DWORD m_dwTickMs = 10;
};

// Copies of the last record of each kept type.
class CSavedSignal {
public:
    explicit CSavedSignal(const BYTE* pTypes, int nTypes);
    ~CSavedSignal();
    CSavedSignal(const CSavedSignal&) = delete;
    CSavedSignal& operator=(const CSavedSignal&) = delete;

    void StoreSignal(const _STRACE* pRec);
    // The whole kept record of that type, when one is kept and fits.
    BOOL GetSignal(BYTE bType, void* pBuffer, DWORD dwSize) const;
    void Clear();

private:
    struct SAVED_SIGNAL_TYPE {
        _STRACE* pRec;
        BYTE bType;
    };
    std::vector<SAVED_SIGNAL_TYPE> m_types;
};

// The per-port options of the host's command line.
struct SSerialOptions {
    long lBaud = -1;    // /B
    long lDivisor = -1; // /C
    long lMask = -1;    // /T
};

class CSerialWrapper : public CNewSerialProt {
public:
    CSerialWrapper();
    ~CSerialWrapper() override;

    // Stores the id, context and callbacks, reads the port's options,
    // starts the protocol stack and opens the port; FALSE on any failure.
    BOOL Create(DWORD dwDevId, DWORD_PTR ctx, TraceSignalCallback cbTrace, MeasProtSignalCallback cbMeasProt);
    // The first steps of Create: stores the id, context and callbacks and
    // reads the port's options from the host's command line.
    void Attach(DWORD dwDevId, DWORD_PTR ctx, TraceSignalCallback cbTrace, MeasProtSignalCallback cbMeasProt);
    // Starts the protocol stack (no port): what Create does before it opens
    // the port. With Attach, for feeding received bytes by hand; then
    // bTimerThread FALSE keeps the stack free of threads (timers never
    // expire, see CWin32Protos::Init).
    BOOL StartStack(BOOL bTimerThread = TRUE);
    // The steps of CloseDevice: release the link, no callbacks from then on,
    // timer thread told to stop, port closed.
    void CloseInstance();

    BOOL EnableTracing(BOOL bEnable);
    BOOL SendSignal(const _STRACE* pRec);
    // A record SendSignal took is not yet acknowledged by the tester: on its
    // way to layer 2, waiting there, or sent and unacknowledged. A record
    // the link dropped (released, given up) is not pending.
    BOOL HasPendingSignals();
    BOOL GetSavedSignal(BYTE bType, void* pBuffer, DWORD dwSize);

    // Reads the options of a port from a command line.
    static SSerialOptions ParseOptions(DWORD dwPort, LPCWSTR pszCommandLine);

    // Cuts blocks out of bytes received outside the port (the receive loop
    // of the reader thread, on a buffer of the caller); returns how many
    // bytes were used. Dispatches the layer queues afterwards.
    DWORD ParseReceived(const BYTE* pData, DWORD dwCount);

    DWORD GetTraceMask() const { return m_dwTraceMask; }
    DWORD GetDivisor() const { return m_dwDivisor; }
    DWORD GetOpenBaud() const { return m_dwOpenBaud; }
    // The port failed (the tester's end went away): the instance will not
    // hear from the tester again.
    BOOL IsPortLost() const { return m_bPortLost; }

protected:
    // Serial side.
    BOOL OnReceiveData(BYTE* pBuffer, DWORD dwCount) override;
    // Any failure of the port's reads, writes or line events: the link is
    // lost (OnPortLost).
    void OnComError(DWORD dwError) override;
    void TraceText(DWORD dwCategory, const char* pszText) override;
    BOOL OnReceiveTrace(BYTE* p, DWORD n) override;
    BOOL OnReceiveMeasProt(BYTE* p, DWORD n) override;
    // Layer 2 side: a tester that stops answering is told as lost, and
    // told back when it answers again.
    void OnPeerSilent() override;
    void OnPeerAnswers() override;
    // Link manager side.
    BOOL OnTimeReference(BYTE* p, DWORD n) override;
    BOOL OnSourceMap(BYTE* p, DWORD n) override;
    BOOL SetBaud(DWORD dwBaud) override;
    void ClearSourceMap() override;

private:
    void ProcessData();
    // The tester's time base (CTraceTime::Stamp), else the PC's time: for a
    // record of the tester without its own clock the reference, for one the
    // link makes itself (movedOn) the time it is made.
    void StampNow(TRACE_TIME* t, bool movedOn = false) const;
    // Calls the callback when it is set. The context is read first: the
    // closing thread clears the callbacks before the context, so a callback
    // still seen set comes with its own context.
    void Deliver(const std::atomic<TraceSignalCallback>& cb, const _STRACE* pRec);

    std::vector<BYTE> m_srcMap; // element i replaces a first data byte i
    BYTE m_bMapActive;
    DWORD m_dwDevId;
    // Read without the lock on the reader and timer threads.
    std::atomic<DWORD_PTR> m_ctx;
    std::atomic<TraceSignalCallback> m_cbTrace;
    std::atomic<MeasProtSignalCallback> m_cbMeasProt;
    CTraceTime m_time;
    DWORD m_dwTraceMask;
    DWORD m_dwDivisor;
    DWORD m_dwOpenBaud; // the rate the options ask for
    CSavedSignal* m_pSaved;
    BOOL m_bStackStarted;
    // A failure of the port's I/O was seen: the port is gone for good, and
    // CreateDevice replaces the instance.
    std::atomic<BOOL> m_bPortLost{FALSE};
    // Records SendSignal took (see m_dwHostRecordsPassed).
    std::atomic<DWORD> m_dwHostRecordsIn{0};
};
