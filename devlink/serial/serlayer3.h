// The link manager: the top layer of a serial port's protocol stack. It
// follows whether the tester has established the X.75 link, changes the
// port's rate when the tester asks for it and falls back to the default rate
// when the link stays down, gives layer 2 the parameters of the current rate,
// routes the records that arrive in I-frames and turns records from the host
// into data requests.
#pragma once

#include "win32protos.h"

#include <atomic>

// One row of the per-baud table.
struct SBaudEntry {
    BYTE k;         // window
    BYTE bT1;       // s
    BYTE bT3;       // s
    WORD wAckDelay; // ms
    DWORD dwBaud;
};

#define BAUD_TABLE_ROWS 8
#define BAUD_DEFAULT_ROW 3
// The row whose parameters layer 2 gets when the stack starts.
#define BAUD_INITIAL_ROW 6
extern const SBaudEntry g_BaudTable[BAUD_TABLE_ROWS];

// Layer queues of the stack.
#define LAYER_SERIAL 1
#define LAYER_X75 2
#define LAYER_MANAGER 3

// The fall-back timer of the link manager.
#define TIMER_FALLBACK 0x31FF

// Link manager states.
#define L3_INITIAL 0
#define L3_ESTABLISHED 2
#define L3_RELEASED 4
#define L3_RATE_CHANGE 5

class CSerLayer3 : public CWin32Protos {
public:
    CSerLayer3();
    ~CSerLayer3() override;

    // Starts the framework and registers the link manager as queue 3.
    BOOL Init(BOOL bTimerThread = TRUE);
    void Exit();

    // Sends layer 2 the parameters of the row (post and dispatch).
    void SendParameters(BYTE bRow);

    BYTE GetLinkState() const { return m_bState; }
    BOOL IsEstablished() const { return m_bState == L3_ESTABLISHED; }

protected:
    // What the device instance supplies. Payloads are in the layouts of the
    // record builders: trace (type, flag, length, clock, data) or
    // measurement protocol (type, flag, length, data); n is the payload's
    // length.
    virtual BOOL OnReceiveTrace(BYTE* p, DWORD n) = 0;
    virtual BOOL OnReceiveMeasProt(BYTE* p, DWORD n) = 0;
    virtual BOOL OnTimeReference(BYTE* p, DWORD n) = 0;
    virtual BOOL OnSourceMap(BYTE* p, DWORD n) = 0;
    virtual BOOL SetBaud(DWORD dwBaud) = 0;
    virtual void ClearSourceMap() = 0;

    // Records of the host that reached layer 2's queue or were dropped on
    // the way there: with the count of records the host handed in, it tells
    // whether a record of the host is still between the host and layer 2.
    std::atomic<DWORD> m_dwHostRecordsPassed{0};

private:
    static BOOL OnPrimitiveProc(void* pContext, PROT_PRIMITIVE* p, void* pArg);
    BOOL OnPrimitive(PROT_PRIMITIVE* p);
    void OnDataIndication(PROT_PRIMITIVE* p);
    void RestartFallback();
    void Notice(LPCWSTR pszFormat, DWORD dwValue = 0);

    BYTE m_bState;
    DWORD m_dwPendingBaud;
    BYTE m_bPendingRow;
};
