#include "serlayer3.h"

#include "strace.h"

#include "mfc/cstring.h"

#include <cstring>

const SBaudEntry g_BaudTable[BAUD_TABLE_ROWS] = {
    {50, 1, 10, 100, 57600}, {50, 1, 10, 100, 38400}, {50, 2, 10, 100, 28800}, {50, 2, 10, 100, 19200},
    {50, 2, 10, 250, 9600},  {50, 1, 10, 75, 115200}, {50, 1, 10, 50, 230400}, {50, 1, 10, 40, 460800},
};

// Where a received I-frame's record starts in the primitive: behind the
// address and the two control bytes.
#define IFRAME_HEADER 3

CSerLayer3::CSerLayer3() : m_bState(L3_INITIAL), m_dwPendingBaud(0), m_bPendingRow(0) {}

CSerLayer3::~CSerLayer3() {
    CPollTrread::Stop();
}

BOOL CSerLayer3::Init(BOOL bTimerThread) {
    if (!CWin32Protos::Init(bTimerThread)) return FALSE;
    RegisterLayer(LAYER_MANAGER, this, OnPrimitiveProc, &m_bState);
    return TRUE;
}

void CSerLayer3::Exit() {
    CWin32Protos::Exit();
}

void CSerLayer3::SendParameters(BYTE bRow) {
    if (bRow >= BAUD_TABLE_ROWS) return;
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) return;
    const SBaudEntry& e = g_BaudTable[bRow];
    p->bCode = PRIM_L2_PARAM;
    p->bSender = PRIM_FROM_L3;
    const BYTE abParams[] = {0, 0, 0, 0, 0, 1, LAYER_MANAGER, LAYER_SERIAL, 80, bRow, 0, e.k, e.bT1, e.bT3};
    memcpy(p->abData, abParams, sizeof abParams);
    p->wLen = sizeof abParams;
    SendPrimitive(LAYER_X75, p);
}

BOOL CSerLayer3::OnPrimitiveProc(void* pContext, PROT_PRIMITIVE* p, void*) {
    return static_cast<CSerLayer3*>(pContext)->OnPrimitive(p);
}

void CSerLayer3::Notice(LPCWSTR pszFormat, DWORD dwValue) {
    CString text;
    text.Format(pszFormat, dwValue);
    OnTraceText(32, text);
}

void CSerLayer3::RestartFallback() {
    StopTimer(TIMER_FALLBACK, LAYER_MANAGER);
    StartTimer(TIMER_FALLBACK, 1, 's', LAYER_MANAGER);
}

BOOL CSerLayer3::OnPrimitive(PROT_PRIMITIVE* p) {
    BOOL bKept = FALSE;
    // Host records (sender 0) and notices of layer 2 share the code byte;
    // the sender tells them apart, so a record type that equals a notice code
    // is never taken for the notice, nor a notice sent as a record.
    const bool bFromHost = p->bSender == PRIM_FROM_HOST;
    const bool bFromL2 = p->bSender == PRIM_FROM_L2;
    switch (m_bState) {
    case L3_INITIAL:
    case L3_RELEASED:
        if (p->bCode == PRIM_EXPIRY && p->bSender == PRIM_FROM_TIMER) {
            DWORD dwId = 0;
            memcpy(&dwId, p->abData + 4, 4);
            if (dwId == TIMER_FALLBACK) {
                Notice(u"Change baudrate to %u !", g_BaudTable[BAUD_DEFAULT_ROW].dwBaud);
                SendParameters(BAUD_DEFAULT_ROW);
                SetBaud(g_BaudTable[BAUD_DEFAULT_ROW].dwBaud);
            }
        } else if (bFromL2 && p->bCode == PRIM_ESTABL_I) {
            Notice(u"Serial connection established!");
            m_bState = L3_ESTABLISHED;
            StopTimer(TIMER_FALLBACK, LAYER_MANAGER);
        } else if (bFromL2 && p->bCode == PRIM_DDATA_I) {
            // A record the tester sent while the link was set up again:
            // layer 2 passes only those in sequence.
            OnDataIndication(p);
        }
        break;
    case L3_ESTABLISHED:
        if (bFromHost) {
            // A record to send: the type moves to the first byte of the
            // I-frame's information field and layer 2 sends it.
            if (p->wLen + 4u > PROT_DATA_SIZE) break;
            p->abData[IFRAME_HEADER] = p->bCode;
            p->wLen = WORD(p->wLen + 4);
            p->bCode = PRIM_DDATA_R;
            p->bSender = PRIM_FROM_L3;
            PostPrimitive(LAYER_X75, p);
            bKept = TRUE;
        } else if (bFromL2 && p->bCode == PRIM_RELEAS_I) {
            Notice(u"Serial connection released!");
            m_bState = L3_RELEASED;
            RestartFallback();
            ClearSourceMap();
        } else if (bFromL2 && p->bCode == PRIM_RELEAS_C) {
            // The release this side asked for (the port is closing): the
            // link is down, and no fall-back is wanted.
            m_bState = L3_RELEASED;
            StopTimer(TIMER_FALLBACK, LAYER_MANAGER);
            ClearSourceMap();
        } else if (bFromL2 && p->bCode == PRIM_DDATA_I) {
            OnDataIndication(p);
        }
        // Other notices (busy, ready, a new establishment after a link
        // reset) change nothing here.
        break;
    case L3_RATE_CHANGE:
        if (bFromL2 && p->bCode == PRIM_DDATA_I) {
            // A record that came with the request or behind it, before the
            // release: delivered before the rate changes.
            OnDataIndication(p);
        } else if (bFromL2 && (p->bCode == PRIM_RELEAS_I || p->bCode == PRIM_RELEAS_C)) {
            m_bState = L3_RELEASED;
            Notice(u"Serial connection released!");
            Notice(u"Change baudrate to %u !", m_dwPendingBaud);
            SendParameters(m_bPendingRow);
            SetBaud(m_dwPendingBaud);
            RestartFallback();
        }
        break;
    default:
        break;
    }
    // A host record that is not passed on is dropped here.
    if (bFromHost && !bKept) ++m_dwHostRecordsPassed;
    if (!bKept) FreePrimitive(p);
    return bKept;
}

void CSerLayer3::OnDataIndication(PROT_PRIMITIVE* p) {
    if (p->wLen <= IFRAME_HEADER) return; // no record type: nothing to route
    DWORD n = p->wLen - IFRAME_HEADER;
    BYTE* pay = p->abData + IFRAME_HEADER;
    switch (pay[0]) {
    case STRACE_BAUD_CHANGE: {
        // The row is data byte 1 of a trace payload; a request too short to
        // name one, or naming a row the table does not have, is ignored.
        if (n < 10 || pay[9] >= BAUD_TABLE_ROWS) return;
        PROT_PRIMITIVE* r = AllocPrimitive();
        if (!r) return; // no release can be asked for: the rate stays
        m_bPendingRow = pay[9];
        m_dwPendingBaud = g_BaudTable[m_bPendingRow].dwBaud;
        m_bState = L3_RATE_CHANGE;
        r->bCode = PRIM_RELEAS_R;
        r->bSender = PRIM_FROM_L3;
        r->wLen = 0;
        SendPrimitive(LAYER_X75, r);
        return;
    }
    case STRACE_TIME_REF:
        OnTimeReference(pay, n);
        return;
    case STRACE_SRC_MAP:
        if (!OnSourceMap(pay, n)) OnReceiveTrace(pay, n);
        return;
    case STRACE_REMOTE_CMD:
    case STRACE_MEASPROT:
        OnReceiveMeasProt(pay, n);
        return;
    default:
        OnReceiveTrace(pay, n);
        return;
    }
}
#undef IFRAME_HEADER
