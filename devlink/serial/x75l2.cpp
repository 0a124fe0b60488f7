/*
 * Keeps a numbered, acknowledged link with the peer as a state machine that runs as the handler of
 * layer LAYER_X75. Requests from above, received frames and timer expiries arrive as primitives in
 * OnPrimitive, which passes them to the routine for the current state. Outgoing records wait in
 * send, go down as I-frames while a copy stays in retx, and leave retx when the peer's N(R) covers
 * them; in-sequence frames go up in the buffer they came in. State, counters and queues sit in
 * m_link, and SetParameters must supply the addresses and neighbouring layer numbers before frames
 * can flow.
 */
#include "x75l2.h"

#include <cstdlib>
#include <cstring>

namespace {
// A length in ms from the environment: 0 when unset or not a number from 1
// to one minute.
DWORD TimerLengthFromEnvironment(const char* name) {
    const char* v = getenv(name);
    if (!v || !*v) return 0;
    char* end = nullptr;
    unsigned long ms = strtoul(v, &end, 10);
    return *end == 0 && ms >= 1 && ms <= 60000 ? DWORD(ms) : 0;
}

// Masking also wraps negative differences: 2 - 126 is -124, which becomes 4, the distance from 126
// forward to 2.
inline BYTE Mod128(int v) {
    return BYTE(v & 0x7F);
}
// The number fills the upper seven bits: a third byte of 0x0B holds N(R) 5 with the P/F bit set.
inline BYTE NR(const BYTE* f) {
    return BYTE(f[2] >> 1);
}
inline BYTE NS(const BYTE* f) {
    return BYTE(f[1] >> 1);
}
// P/F bit of a frame of the given kind.
inline BYTE PFBit(const BYTE* f, X75_KIND kind) {
    if (kind == X75_I || kind == X75_RR || kind == X75_RNR || kind == X75_REJ) return BYTE(f[2] & 1);
    return BYTE((f[1] & X75_PF_U) ? 1 : 0);
}
} // namespace

CX75_L2_Prot::CX75_L2_Prot() {}

CX75_L2_Prot::~CX75_L2_Prot() {
    // Ends the timer thread while m_link still exists, because expiries are handled in this class;
    // waiting for the base destructor would be too late.
    CPollTrread::Stop();
}

BOOL CX75_L2_Prot::Init(BOOL bTimerThread) {
    if (!CSerLayer3::Init(bTimerThread)) return FALSE;
    Lock();
    RegisterLayer(LAYER_X75, this, OnPrimitiveProc, &m_link);
    ResetLink();
    SendParameters(BAUD_INITIAL_ROW);
    Unlock();
    return TRUE;
}

void CX75_L2_Prot::Exit() {
    Lock();
    if (IsPoolReady()) {
        FreeFifo(m_link.retx);
        FreeFifo(m_link.send);
        FreeFifo(m_link.work);
        FreeFifo(m_link.deferred);
    } else {
        // The pool is gone already: nothing of it may be touched.
        m_link.retx = m_link.send = m_link.work = m_link.deferred = PROT_FIFO();
    }
    Unlock();
    CSerLayer3::Exit();
}

// Separates frames to skip from frames that show the two ends out of step. A frame that is too
// short or has a foreign address is X75_IGNORE; an unknown control code or an overlong frame is
// X75_REESTABLISH. Any other result guarantees the bytes that NR, NS and PFBit read for that kind.
X75_KIND CX75_L2_Prot::ClassifyFrame(const BYTE* f, DWORD dwLen) {
    if (dwLen < 2) return X75_IGNORE;
    if (f[0] != 1 && f[0] != 3) return X75_IGNORE;
    BYTE c = f[1];
    if ((c & 1) == 0) {
        if (dwLen < 3) return X75_IGNORE;
        return dwLen >= X75_MAX_RX_FRAME ? X75_REESTABLISH : X75_I;
    }
    X75_KIND kind;
    if ((c & 3) == 3) {
        switch (c & ~X75_PF_U) {
        case X75_CTL_SABME:
            kind = X75_SABME;
            break;
        case X75_CTL_DISC:
            kind = X75_DISC;
            break;
        case X75_CTL_DM:
            kind = X75_DM;
            break;
        case X75_CTL_UA:
            kind = X75_UA;
            break;
        case X75_CTL_FRMR:
            kind = X75_FRMR;
            break;
        default:
            return X75_REESTABLISH;
        }
        return dwLen == 2 ? kind : X75_REESTABLISH;
    }
    switch ((c >> 2) & 3) {
    case 0:
        kind = X75_RR;
        break;
    case 1:
        kind = X75_RNR;
        break;
    case 2:
        kind = X75_REJ;
        break;
    default:
        return X75_REESTABLISH;
    }
    if (dwLen < 3) return X75_IGNORE;
    return dwLen == 3 ? kind : X75_REESTABLISH;
}

// ---- primitives --------------------------------------------------------------------------

BOOL CX75_L2_Prot::OnPrimitiveProc(void* pContext, PROT_PRIMITIVE* p, void*) {
    return static_cast<CX75_L2_Prot*>(pContext)->OnPrimitive(p);
}

// The state routines return TRUE when they queued or passed on the primitive; otherwise it is
// freed here, so they must not free it themselves. Dispatch does not run this layer from inside
// its own handler, which keeps bPrevState valid for the comparison at the end.
BOOL CX75_L2_Prot::OnPrimitive(PROT_PRIMITIVE* p) {
    m_link.bPrevState = m_link.bState;
    BOOL bKept = FALSE;
    if (p->bCode == PRIM_DDATA_R && p->bSender == PRIM_FROM_L3) ++m_dwHostRecordsPassed;
    switch (p->bCode) {
    case PRIM_EXPIRY:
        OnTimerExpiry(p);
        break;
    case PRIM_L2_RESET:
        ResetLink();
        break;
    case PRIM_L2_PARAM:
        SetParameters(p);
        break;
    case PRIM_PDATA_I:
        if (m_link.bPeerSilent && ClassifyFrame(p->abData, p->wLen) != X75_IGNORE) {
            m_link.bPeerSilent = FALSE;
            OnPeerAnswers();
        }
        bKept = HandleInState(p);
        break;
    default:
        bKept = HandleInState(p);
        break;
    }
    if (!bKept) FreePrimitive(p);
    if (m_link.bState != m_link.bPrevState) {
        // One pass over what was held back; a primitive deferred again goes
        // to the tail and waits for the next change.
        for (DWORD n = m_link.deferred.nCount; n > 0; --n) {
            PROT_PRIMITIVE* d = m_link.deferred.Take();
            if (!d) break;
            if (!HandleInState(d)) FreePrimitive(d);
        }
    }
    return TRUE;
}

BOOL CX75_L2_Prot::HandleInState(PROT_PRIMITIVE* p) {
    switch (m_link.bState) {
    case X75_ST_RELEASED:
        return OnStateReleased(p);
    case X75_ST_AWAIT_EST:
        return OnStateAwaitEstablish(p);
    case X75_ST_AWAIT_REL:
        return OnStateAwaitRelease(p);
    case X75_ST_ESTABLISHED:
    case X75_ST_TIMER_RECOVERY:
        return OnStateEstablished(p);
    default:
        return OnStateNone(p);
    }
}

BOOL CX75_L2_Prot::OnStateNone(PROT_PRIMITIVE* p) {
    if (p->bCode == PRIM_PACTIV_I) m_link.bL1Active = TRUE;
    if (p->bCode == PRIM_PDEACT_I) m_link.bL1Active = FALSE;
    return FALSE;
}

// Without a link, a release request is confirmed at once and data records fall to the default case
// and are dropped. A set-up needs the lower layer active; if it is not, activation is requested
// and bEstablishWaitsL1 makes the later PACTIV_I carry on.
BOOL CX75_L2_Prot::OnStateReleased(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    switch (p->bCode) {
    case PRIM_ESTABL_R:
        if (L.bL1Active) {
            EstablishLink();
        } else {
            SendDown(PRIM_PACTIV_R, 1);
            L.bEstablishWaitsL1 = TRUE;
        }
        return FALSE;
    case PRIM_RELEAS_R:
        SendUp(PRIM_RELEAS_C);
        return FALSE;
    case PRIM_PACTIV_I:
        L.bL1Active = TRUE;
        if (L.bEstablishWaitsL1) {
            StopT1();
            EstablishLink();
            L.bEstablishWaitsL1 = FALSE;
        }
        return FALSE;
    case PRIM_PDEACT_I:
        L.bL1Active = FALSE;
        if (L.bEstablishWaitsL1) {
            SendUp(PRIM_RELEAS_I);
            L.bEstablishWaitsL1 = FALSE;
        }
        return FALSE;
    case PRIM_PDATA_I:
        break;
    default:
        return FALSE;
    }
    const BYTE* f = p->abData;
    X75_KIND kind = ClassifyFrame(f, p->wLen);
    if (kind == X75_IGNORE || kind == X75_REESTABLISH) return FALSE;
    L.F = PFBit(f, kind);
    switch (kind) {
    case X75_SABME:
        // A command carries the receiver's address and a response the sender's, so only a SABME
        // with this side's own address is a set-up meant for it.
        if (f[0] != L.bOwnAddr) break;
        SendUFrame(X75_CTL_UA, L.bOwnAddr);
        ClearExceptions();
        EnterEstablished();
        SendUp(PRIM_ESTABL_I);
        break;
    case X75_UA:
        // The tester answers the set-up this side gave up on (it was
        // paused): the link is up, as the tester thinks it is.
        if (L.bSetupUnanswered && f[0] == L.bPeerAddr && L.F == 1) AcceptLateSetup();
        break;
    case X75_I:
        if (L.bSetupUnanswered) return KeepLateIFrame(p);
        break;
    case X75_DM:
        // A DM with F 0 answers no poll and is taken as a cue to set the link up. Clearing
        // bL3Initiated afterwards keeps the completion from sending an ESTABL_C that nobody asked
        // for.
        if (L.F == 0) {
            EstablishLink();
            L.bL3Initiated = FALSE;
        }
        break;
    case X75_DISC:
        SendUFrame(X75_CTL_DM, L.bOwnAddr);
        break;
    default:
        break;
    }
    return FALSE;
}

// Waits for the UA to this side's SABME. bL3Initiated decides what happens to data: during a
// set-up requested from above a record is dropped, during a re-establishment it is queued and sent
// once the link is up.
BOOL CX75_L2_Prot::OnStateAwaitEstablish(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    switch (p->bCode) {
    case PRIM_ESTABL_R:
        FreeSendQueues();
        L.bL3Initiated = TRUE;
        return FALSE;
    case PRIM_RELEAS_R:
        L.deferred.Append(p);
        return TRUE;
    case PRIM_DDATA_R: {
        BOOL bKept = FALSE;
        if (!L.bL3Initiated) {
            L.send.Append(p);
            bKept = TRUE;
            if (L.send.nCount >= L.bQueueLimit && !L.bBusyReported) {
                SendUp(PRIM_L2_BUSY);
                L.bBusyReported = TRUE;
            }
        }
        RestartRetry();
        return bKept;
    }
    case PRIM_PDEACT_I:
        L.bL1Active = FALSE;
        FreeSendQueues();
        StopT1();
        SendUp(PRIM_RELEAS_I);
        L.bState = X75_ST_RELEASED;
        return FALSE;
    case PRIM_PDATA_I:
        break;
    default:
        return FALSE;
    }
    const BYTE* f = p->abData;
    X75_KIND kind = ClassifyFrame(f, p->wLen);
    if (kind == X75_IGNORE || kind == X75_REESTABLISH) return FALSE;
    L.F = PFBit(f, kind);
    switch (kind) {
    case X75_SABME:
        if (f[0] != L.bOwnAddr) break;
        SendUFrame(X75_CTL_UA, L.bOwnAddr);
        // The tester set the link up itself: its frames count from 0 now,
        // and those that come before the answer to this side's set-up are
        // kept in sequence.
        L.VR = 0;
        break;
    case X75_DM:
        if (L.F == 1) {
            FreeSendQueues();
            StopT1();
            SendUp(PRIM_RELEAS_I);
            L.bState = X75_ST_RELEASED;
        }
        break;
    case X75_DISC:
        SendUFrame(X75_CTL_DM, L.bOwnAddr);
        break;
    case X75_I:
        return KeepLateIFrame(p);
    case X75_UA:
        if (L.F != 1) break;
        // A requested set-up is confirmed. After a re-establishment, VS differing from VA means
        // that some frames were never acknowledged, so ESTABL_I tells the upper layer; with
        // nothing outstanding the link comes back without a word.
        if (L.bL3Initiated) {
            SendUp(PRIM_ESTABL_C);
        } else if (L.VS != L.VA) {
            // Frames sent under the old numbering are gone with it; records
            // not sent yet go out under the new one.
            FreeFifo(L.retx);
            SendUp(PRIM_ESTABL_I);
        }
        EnterEstablished();
        break;
    default:
        break;
    }
    return FALSE;
}

// The DISC is out. A UA or DM with F 1 completes the release, as does loss of the lower layer, and
// RELEAS_C goes up. A DISC from the peer is answered but does not end the wait.
BOOL CX75_L2_Prot::OnStateAwaitRelease(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    if (p->bCode == PRIM_PDEACT_I) {
        L.bL1Active = FALSE;
        SendUp(PRIM_RELEAS_C);
        StopT1();
        L.bState = X75_ST_RELEASED;
        return FALSE;
    }
    if (p->bCode != PRIM_PDATA_I) return FALSE;
    const BYTE* f = p->abData;
    X75_KIND kind = ClassifyFrame(f, p->wLen);
    if (kind == X75_IGNORE || kind == X75_REESTABLISH) return FALSE;
    L.F = PFBit(f, kind);
    switch (kind) {
    case X75_SABME:
        if (f[0] == L.bOwnAddr) SendUFrame(X75_CTL_DM, L.bOwnAddr);
        break;
    case X75_DISC:
        SendUFrame(X75_CTL_UA, L.bOwnAddr);
        break;
    case X75_I:
        // Sent in sequence before the tester saw the release (records right
        // behind its rate-change request): its record goes up.
        return KeepLateIFrame(p);
    case X75_UA:
    case X75_DM:
        if (L.F == 1) {
            SendUp(PRIM_RELEAS_C);
            StopT1();
            L.bState = X75_ST_RELEASED;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

BOOL CX75_L2_Prot::OnStateEstablished(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    switch (p->bCode) {
    case PRIM_ESTABL_R:
        FreeSendQueues();
        EstablishLink();
        return FALSE;
    case PRIM_RELEAS_R:
        // Window full: with VA 125 and k 7 this is the case at VS 4. The request then waits in
        // deferred for a state change instead of discarding the open frames now.
        if (L.VS == Mod128(L.VA + L.k)) {
            L.deferred.Append(p);
            return TRUE;
        }
        FreeSendQueues();
        L.RC = 0;
        L.P = 1;
        SendUFrame(X75_CTL_DISC, L.bPeerAddr);
        StopT3();
        StopT1();
        StartT1();
        L.bState = X75_ST_AWAIT_REL;
        return FALSE;
    case PRIM_DDATA_R:
        L.send.Append(p);
        if (L.send.nCount >= L.bQueueLimit) {
            SendUp(PRIM_L2_BUSY);
            L.bBusyReported = TRUE;
        }
        TransmitIFrames();
        return TRUE;
    case PRIM_OWN_BUSY_SET:
        if (!L.bOwnBusy) {
            L.bOwnBusy = TRUE;
            L.F = 0;
            SendSFrame(X75_CTL_RNR, L.bOwnAddr);
        }
        return FALSE;
    case PRIM_OWN_BUSY_CLR:
        if (L.bOwnBusy) {
            L.bOwnBusy = FALSE;
            L.F = 0;
            SendSFrame(X75_CTL_RR, L.bOwnAddr);
        }
        return FALSE;
    case PRIM_PDEACT_I:
        L.bL1Active = FALSE;
        FreeSendQueues();
        SendUp(PRIM_RELEAS_I);
        StopT1();
        StopT3();
        L.bState = X75_ST_RELEASED;
        return FALSE;
    case PRIM_PDATA_I: {
        BOOL bKept = FALSE;
        OnFrameEstablished(p, ClassifyFrame(p->abData, p->wLen), bKept);
        return bKept;
    }
    default:
        return FALSE;
    }
}

// Serves both the established and the timer recovery state. bKept is set only on the I-frame
// paths, where the buffer may pass to the upper queue; other frames are left for OnPrimitive to
// free.
void CX75_L2_Prot::OnFrameEstablished(PROT_PRIMITIVE* p, X75_KIND kind, BOOL& bKept) {
    X75_LINK& L = m_link;
    const BYTE* f = p->abData;
    switch (kind) {
    case X75_IGNORE:
        return;
    case X75_REESTABLISH:
        SendUp(PRIM_ESTABL_I);
        ReEstablishLink();
        return;
    case X75_SABME:
        if (f[0] != L.bOwnAddr) return;
        L.F = PFBit(f, kind);
        SendUFrame(X75_CTL_UA, L.bOwnAddr);
        ClearExceptions();
        if (L.VS != L.VA) {
            FreeFifo(L.retx);
            SendUp(PRIM_ESTABL_I);
        }
        EnterEstablished();
        return;
    case X75_DISC:
        FreeSendQueues();
        L.F = PFBit(f, kind);
        SendUFrame(X75_CTL_UA, L.bOwnAddr);
        SendUp(PRIM_RELEAS_I);
        StopT1();
        StopT3();
        L.bState = X75_ST_RELEASED;
        return;
    case X75_DM:
        L.F = PFBit(f, kind);
        if (L.bState == X75_ST_ESTABLISHED && L.F == 1) return;
        ReEstablishLink();
        return;
    case X75_FRMR:
        ReEstablishLink();
        return;
    case X75_UA:
        return;
    case X75_RR:
    case X75_REJ:
    case X75_RNR:
        OnSupervisory(f, kind);
        return;
    case X75_I:
        break;
    }
    // An I-frame.
    if (f[0] != L.bOwnAddr) {
        SendUp(PRIM_ESTABL_I);
        ReEstablishLink();
        return;
    }
    BYTE nr = NR(f);
    L.bLastNR = nr;
    if (CheckNR(nr)) {
        // Must come before VA moves, since ReleaseAcked counts from the old VA.
        ReleaseAcked(nr);
        if (L.bState == X75_ST_ESTABLISHED && !L.bPeerBusy) {
            // With everything acknowledged nothing is left to time, so T1 gives way to T3. A
            // partial acknowledgement restarts T1 for the remaining frames, and a repeated N(R)
            // leaves it running, so duplicates cannot postpone recovery.
            if (nr == L.VS) {
                L.VA = nr;
                StopT1();
                StartT3();
            } else if (nr != L.VA) {
                L.VA = nr;
                StopT1();
                StartT1();
            }
        } else {
            L.VA = nr;
        }
        bKept = ReceiveIFrame(p);
    } else {
        // The data still goes up when it is in sequence; then the link is
        // set up again.
        bKept = ReceiveIFrame(p);
        ReEstablishLink();
    }
}

// VA moves only after AcknowledgeHandling has checked N(R) and released the copies. In timer
// recovery the answer that counts is a response with F 1: it matches the enquiry's P 1, so
// whatever is still unacknowledged is queued for resending and the state returns to established.
void CX75_L2_Prot::OnSupervisory(const BYTE* f, X75_KIND kind) {
    X75_LINK& L = m_link;
    if (kind == X75_RNR)
        L.bPeerBusy = TRUE;
    else
        L.bPeerBusy = FALSE;
    if (!AcknowledgeHandling(f)) {
        ReEstablishLink();
        return;
    }
    BYTE nr = NR(f);
    const bool bResponseF = f[0] == L.bPeerAddr && (f[2] & 1);
    if (kind == X75_RNR) {
        if (nr == L.VS) L.bSentSinceRetx = FALSE;
        L.VA = nr;
        // T1 runs on while the peer is busy, so that its expiry sends an enquiry and asks again
        // whether the peer can receive.
        if (L.bState == X75_ST_ESTABLISHED) {
            StopT3();
            StopT1();
            StartT1();
        } else if (bResponseF) {
            StopT3();
            StopT1();
            StartT1();
            InvokeRetransmission();
            L.bState = X75_ST_ESTABLISHED;
        }
        return;
    }
    if (L.bState == X75_ST_ESTABLISHED) {
        // REJ asks for everything from N(R) on: with VA 3, VS 7 and N(R) 5, the copies of 3 and 4
        // are released, while 5 and 6 are queued again and VS goes back to 5.
        if (kind == X75_REJ) {
            L.VA = nr;
            StopT1();
            StartT3();
            InvokeRetransmission();
        } else if (nr == L.VS) {
            L.VA = nr;
            StopT1();
            StartT3();
            L.bSentSinceRetx = FALSE;
        } else if (nr != L.VA) {
            L.VA = nr;
            StopT1();
            StartT1();
        }
        return;
    }
    // Timer recovery.
    if (nr == L.VS) L.bSentSinceRetx = FALSE;
    L.VA = nr;
    if (bResponseF) {
        StopT1();
        StartT3();
        InvokeRetransmission();
        L.bState = X75_ST_ESTABLISHED;
    }
}

// ---- procedures -----------------------------------------------------------------------------

void CX75_L2_Prot::ResetLink() {
    X75_LINK& L = m_link;
    FreeFifo(L.retx);
    FreeFifo(L.send);
    FreeFifo(L.work);
    FreeFifo(L.deferred);
    StopTimer(X75_TIMER_T1, LAYER_X75);
    StopTimer(X75_TIMER_T3, LAYER_X75);
    StopTimer(X75_TIMER_RETRY, LAYER_X75);
    StopTimer(X75_TIMER_ACK, LAYER_X75);
    // 0xFF is no layer index, so until SetParameters names the neighbours PostPrimitive frees
    // whatever is sent up or down.
    L.bLower = L.bUpper = 0xFF;
    L.bState = X75_ST_RELEASED;
    L.VS = L.VR = L.VA = 0;
    L.k = 7;
    L.RC = 0;
    L.bT1 = 1;
    L.bT3 = 10;
    L.wAckDelay = 1;
    L.bQueueLimit = 16;
    L.bL1Active = TRUE;
    L.bEstablishWaitsL1 = TRUE;
    L.bT1Running = L.bT3Running = FALSE;
    L.bPeerSilent = L.bSetupUnanswered = FALSE;
    ClearExceptions();
    L.bBusyReported = FALSE;
}

void CX75_L2_Prot::SetParameters(const PROT_PRIMITIVE* p) {
    // The parameters start at byte 5 and the last one read is d[8], byte 13, hence 14 bytes. A
    // short block, an unknown table row or an address other than 1 or 3 changes nothing.
    if (p->wLen < 14) return;
    X75_LINK& L = m_link;
    const BYTE* d = p->abData + 5;
    BYTE bRow = d[4];
    if (bRow >= BAUD_TABLE_ROWS || (d[0] != 1 && d[0] != 3)) return;
    L.bOwnAddr = d[0];
    L.bPeerAddr = (d[0] == 1) ? 3 : 1;
    L.bUpper = d[1];
    L.bLower = d[2];
    L.bQueueLimit = d[3];
    // Kept from 1 to 127: with numbers modulo 128, a window of 0 or 128 would make VS equal VA + k
    // with nothing outstanding, and no frame could be sent.
    L.k = d[6] ? BYTE(d[6] > 127 ? 127 : d[6]) : 1;
    L.bT1 = d[7];
    L.bT3 = d[8];
    L.wAckDelay = g_BaudTable[bRow].wAckDelay;
    L.bState = X75_ST_RELEASED;
}

// Valid from VA up to and including VS, counted round the wrap. With VA 126 and VS 2 four frames
// are open: N(R) 1 is 3 steps on and passes, N(R) 5 is 7 steps on and fails.
BOOL CX75_L2_Prot::CheckNR(BYTE nr) const {
    return Mod128(nr - m_link.VA) <= Mod128(m_link.VS - m_link.VA);
}

// Answers a poll first, even if N(R) then proves invalid, and returns FALSE for such an N(R). The
// acknowledged copies are released, but VA is left for the caller to move.
BOOL CX75_L2_Prot::AcknowledgeHandling(const BYTE* f) {
    X75_LINK& L = m_link;
    BYTE pf = BYTE(f[2] & 1);
    L.P = L.F = pf;
    if (f[0] == L.bOwnAddr && pf) {
        L.F = 1;
        SendSFrame(L.bOwnBusy ? X75_CTL_RNR : X75_CTL_RR, L.bOwnAddr);
        L.bAckPending = FALSE;
    }
    BYTE nr = NR(f);
    L.bLastNR = nr;
    if (!CheckNR(nr)) return FALSE;
    ReleaseAcked(nr);
    return TRUE;
}

// Accepts only the frame numbered VR, and returns TRUE once the upper queue owns its buffer. The
// header bytes stay in front of the data and wLen still counts them.
BOOL CX75_L2_Prot::ReceiveIFrame(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    const BYTE* f = p->abData;
    BYTE bP = BYTE(f[2] & 1);
    if (L.bOwnBusy) {
        if (bP) {
            L.F = 1;
            SendSFrame(X75_CTL_RNR, L.bOwnAddr);
            L.bAckPending = FALSE;
        }
        return FALSE;
    }
    if (NS(f) == L.VR) {
        L.bRejectExc = FALSE;
        // Advanced before any answer is sent, so that the answer's N(R) covers this frame.
        L.VR = Mod128(L.VR + 1);
        p->bCode = PRIM_DDATA_I;
        p->bSender = PRIM_FROM_L2;
        PostPrimitive(L.bUpper, p);
        Dispatch();
        if (!bP) {
            // The first unacknowledged frame starts the delay and later ones do not extend it, so
            // one RR can cover several. An I-frame sent meanwhile carries N(R) itself and clears
            // the flag.
            if (!L.bAckPending) {
                L.bAckPending = TRUE;
                StopTimer(X75_TIMER_ACK, LAYER_X75);
                StartTimer(X75_TIMER_ACK, L.wAckDelay, 'm', LAYER_X75);
            }
        } else {
            L.F = 1;
            L.bAckPending = FALSE;
            SendSFrame(X75_CTL_RR, L.bOwnAddr);
        }
        return TRUE;
    }
    // One REJ per gap: with VR 4, frame 5 brings a REJ asking for 4, and frame 6 brings nothing
    // unless it polls. The flag clears when frame 4 arrives.
    if (!L.bRejectExc) {
        L.F = bP;
        L.bRejectExc = TRUE;
        L.bAckPending = FALSE;
        SendSFrame(X75_CTL_REJ, L.bOwnAddr);
    } else if (bP) {
        L.F = 1;
        L.bAckPending = FALSE;
        SendSFrame(X75_CTL_RR, L.bOwnAddr);
    }
    return FALSE;
}

// Passes up an I-frame that arrives outside the established states if it is next in sequence and
// this side is not busy. No acknowledgement goes out; for other frames the FALSE result has them
// freed.
BOOL CX75_L2_Prot::KeepLateIFrame(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    const BYTE* f = p->abData;
    if (f[0] != L.bOwnAddr || NS(f) != L.VR || L.bOwnBusy) return FALSE;
    L.VR = Mod128(L.VR + 1);
    p->bCode = PRIM_DDATA_I;
    p->bSender = PRIM_FROM_L2;
    PostPrimitive(L.bUpper, p);
    Dispatch();
    return TRUE;
}

void CX75_L2_Prot::EnterEstablished() {
    X75_LINK& L = m_link;
    StopT1();
    StartT3();
    L.VR = L.VS = L.VA = 0;
    L.RC = 0;
    L.bSetupUnanswered = FALSE;
    if (!L.send.IsEmpty()) RestartRetry();
    L.bState = X75_ST_ESTABLISHED;
}

void CX75_L2_Prot::AcceptLateSetup() {
    ClearExceptions();
    m_link.bEstablishWaitsL1 = FALSE;
    EnterEstablished();
    // ESTABL_I rather than ESTABL_C, because the set-up attempt was already ended towards the
    // upper layer with RELEAS_I when its repeats ran out.
    SendUp(PRIM_ESTABL_I);
}

// Sends until the queue is empty, the window is full or the peer is busy. Only a new record and
// the retry timer call it; acknowledgements do not, so an exit that leaves records behind must arm
// the retry.
void CX75_L2_Prot::TransmitIFrames() {
    X75_LINK& L = m_link;
    if (L.bState != X75_ST_ESTABLISHED) {
        RestartRetry();
        return;
    }
    while (!L.bPeerBusy && L.VS != Mod128(L.VA + L.k)) {
        PROT_PRIMITIVE* p = L.send.Take();
        if (!p) {
            if (L.bBusyReported) {
                SendUp(PRIM_L2_READY);
                L.bBusyReported = FALSE;
            }
            return;
        }
        // The copy is made before SendIFrame writes the header and gives the buffer away, so it
        // keeps the record as it was queued.
        PROT_PRIMITIVE* copy = AllocPrimitive();
        if (!copy) {
            // No buffer for the copy that a retransmission needs: the frame
            // waits at the head of the queue for the next try.
            L.send.Prepend(p);
            RestartRetry();
            return;
        }
        copy->bCode = p->bCode;
        copy->bSender = p->bSender;
        copy->wLen = p->wLen;
        memcpy(copy->abData, p->abData, p->wLen);
        L.retx.Append(copy);
        L.P = 0;
        SendIFrame(p);
        L.VS = Mod128(L.VS + 1);
        L.bSentSinceRetx = TRUE;
        L.bAckPending = FALSE;
        // A running T1 is left alone so that it keeps timing the earlier frames. T3 is needed only
        // while nothing is outstanding.
        if (!L.bT1Running) {
            StopT3();
            StartT1();
        }
    }
    if (!L.send.IsEmpty()) RestartRetry();
}

void CX75_L2_Prot::EstablishLink() {
    X75_LINK& L = m_link;
    ClearExceptions();
    L.RC = 0;
    L.P = 1;
    SendUFrame(X75_CTL_SABME, L.bPeerAddr);
    StopT3();
    StopT1();
    StartT1();
    L.bL3Initiated = TRUE;
    L.bState = X75_ST_AWAIT_EST;
}

void CX75_L2_Prot::ReEstablishLink() {
    EstablishLink();
    m_link.bL3Initiated = FALSE;
}

// The count wraps: VA 126 and N(R) 1 free three copies, oldest first. The N(R) must have passed
// CheckNR.
void CX75_L2_Prot::ReleaseAcked(BYTE nr) {
    for (BYTE n = Mod128(nr - m_link.VA); n > 0; --n) {
        PROT_PRIMITIVE* p = m_link.retx.Take();
        if (!p) break;
        FreePrimitive(p);
    }
}

// Puts the unacknowledged copies back in front of the unsent records and turns VS back by their
// number, so they go out again under their old numbers. Nothing is sent here; the retry timer does
// that. It relies on ReleaseAcked having removed the acknowledged copies from retx.
void CX75_L2_Prot::InvokeRetransmission() {
    X75_LINK& L = m_link;
    if (L.VS == L.bLastNR) return;
    FreeFifo(L.work);
    DWORD count = 0;
    if (L.bSentSinceRetx) {
        L.bSentSinceRetx = FALSE;
        count = L.retx.nCount;
        L.work.AppendAll(L.retx);
        RestartRetry();
    }
    L.work.AppendAll(L.send);
    L.send.AppendAll(L.work);
    L.VS = Mod128(L.VS - int(count));
}

// A command with P 1 calls for an answer with F 1, and T1 limits the wait for it. The N(R) in the
// frame also settles a pending acknowledgement.
void CX75_L2_Prot::TransmitEnquiry() {
    X75_LINK& L = m_link;
    L.P = 1;
    SendSFrame(L.bOwnBusy ? X75_CTL_RNR : X75_CTL_RR, L.bPeerAddr);
    L.bAckPending = FALSE;
    StopT1();
    StartT1();
}

void CX75_L2_Prot::TellPeerSilent() {
    if (m_link.bPeerSilent) return;
    m_link.bPeerSilent = TRUE;
    OnPeerSilent();
}

void CX75_L2_Prot::ClearExceptions() {
    X75_LINK& L = m_link;
    L.bPeerBusy = L.bOwnBusy = L.bAckPending = L.bSentSinceRetx = L.bRejectExc = FALSE;
}

void CX75_L2_Prot::FreeFifo(PROT_FIFO& fifo) {
    while (PROT_PRIMITIVE* p = fifo.Take())
        FreePrimitive(p);
}

void CX75_L2_Prot::FreeSendQueues() {
    FreeFifo(m_link.retx);
    FreeFifo(m_link.send);
}

// ---- timers ---------------------------------------------------------------------------------

void CX75_L2_Prot::ReadTimerLengths() {
    m_dwT1Ms = TimerLengthFromEnvironment("QX_LINK_T1_MS");
    m_dwT3Ms = TimerLengthFromEnvironment("QX_LINK_T3_MS");
}

void CX75_L2_Prot::StartT1() {
    StopTimer(X75_TIMER_T1, LAYER_X75);
    if (m_dwT1Ms)
        StartTimer(X75_TIMER_T1, m_dwT1Ms, 'm', LAYER_X75);
    else
        StartTimer(X75_TIMER_T1, m_link.bT1, 's', LAYER_X75);
    m_link.bT1Running = TRUE;
}

void CX75_L2_Prot::StopT1() {
    StopTimer(X75_TIMER_T1, LAYER_X75);
    m_link.bT1Running = FALSE;
}

void CX75_L2_Prot::StartT3() {
    StopTimer(X75_TIMER_T3, LAYER_X75);
    if (m_dwT3Ms)
        StartTimer(X75_TIMER_T3, m_dwT3Ms, 'm', LAYER_X75);
    else
        StartTimer(X75_TIMER_T3, m_link.bT3, 's', LAYER_X75);
    m_link.bT3Running = TRUE;
}

void CX75_L2_Prot::StopT3() {
    StopTimer(X75_TIMER_T3, LAYER_X75);
    m_link.bT3Running = FALSE;
}

void CX75_L2_Prot::RestartRetry() {
    StopTimer(X75_TIMER_RETRY, LAYER_X75);
    StartTimer(X75_TIMER_RETRY, X75_RETRY_MS, 'm', LAYER_X75);
}

// The id sits at byte 4, where OnTimer puts it, and its second byte tells the timers apart. The T1
// flag has to be cleared on expiry, because TransmitIFrames reads it to decide whether T1 needs
// starting.
void CX75_L2_Prot::OnTimerExpiry(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    DWORD dwId = 0;
    memcpy(&dwId, p->abData + 4, 4);
    switch ((dwId >> 8) & 0xFF) {
    case X75_TIMER_T1 >> 8:
        L.bT1Running = FALSE;
        switch (L.bState) {
        case X75_ST_RELEASED:
            if (L.bEstablishWaitsL1) {
                SendUp(PRIM_RELEAS_I);
                L.bEstablishWaitsL1 = FALSE;
            }
            break;
        case X75_ST_AWAIT_EST:
            // RC counts repeats only, so the SABME goes out once plus X75_N2 times before the
            // set-up is given up.
            if (L.RC >= X75_N2) {
                // The tester left every set-up unanswered: records queued
                // meanwhile are dropped, and their requests learn it as a
                // silent tester (unless they were told so already).
                const bool dropped = !L.send.IsEmpty() || !L.retx.IsEmpty();
                FreeSendQueues();
                if (dropped) TellPeerSilent();
                SendUp(PRIM_RELEAS_I);
                L.bState = X75_ST_RELEASED;
                L.bSetupUnanswered = TRUE;
            } else {
                ++L.RC;
                L.P = 1;
                SendUFrame(X75_CTL_SABME, L.bPeerAddr);
                StartT1();
            }
            break;
        case X75_ST_AWAIT_REL:
            if (L.RC >= X75_N2) {
                SendUp(PRIM_RELEAS_C);
                L.bState = X75_ST_RELEASED;
            } else {
                ++L.RC;
                L.P = 1;
                SendUFrame(X75_CTL_DISC, L.bPeerAddr);
                StartT1();
            }
            break;
        case X75_ST_ESTABLISHED:
        case X75_ST_TIMER_RECOVERY:
            // An expiry in the established state begins a new count, and X75_N2 enquiries follow
            // before giving up. An enquiry started by T3 is not counted, so that path sends one
            // more.
            if (L.bState == X75_ST_ESTABLISHED) L.RC = 0;
            if (L.RC >= X75_N2) {
                if (!L.bPeerSilent) {
                    // Told as the failure of every request that waits on the
                    // tester: what it has not taken of them is dropped, so
                    // that none of it reaches the tester when it answers again.
                    FreeSendQueues();
                    TellPeerSilent();
                }
                ReEstablishLink();
            } else {
                TransmitEnquiry();
                L.bState = X75_ST_TIMER_RECOVERY;
                ++L.RC;
            }
            break;
        }
        break;
    case X75_TIMER_T3 >> 8:
        L.bT3Running = FALSE;
        if (L.bState == X75_ST_ESTABLISHED) {
            TransmitEnquiry();
            L.RC = 0;
            L.bState = X75_ST_TIMER_RECOVERY;
        }
        break;
    case X75_TIMER_RETRY >> 8:
        // Keeps ticking during a re-establishment so that queued records are tried once the link
        // is up; in timer recovery TransmitIFrames merely rearms it.
        if (L.bState == X75_ST_AWAIT_EST && !L.bL3Initiated) RestartRetry();
        if (L.bState == X75_ST_ESTABLISHED || L.bState == X75_ST_TIMER_RECOVERY) TransmitIFrames();
        break;
    case X75_TIMER_ACK >> 8:
        if ((L.bState == X75_ST_ESTABLISHED || L.bState == X75_ST_TIMER_RECOVERY) && L.bAckPending) {
            L.bAckPending = FALSE;
            L.F = 0;
            SendSFrame(X75_CTL_RR, L.bOwnAddr);
        }
        break;
    default:
        break;
    }
}

// ---- sending ----------------------------------------------------------------------------------

void CX75_L2_Prot::SendSFrame(BYTE bControl, BYTE bAddr) {
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) return;
    X75_LINK& L = m_link;
    p->bCode = PRIM_PDATA_R;
    p->bSender = PRIM_FROM_L2;
    p->abData[0] = bAddr;
    p->abData[1] = bControl;
    // Frames with the peer's address are commands and carry P, those with the own address are
    // responses and carry F. VR 5 with the bit set gives 0x0B.
    p->abData[2] = BYTE((L.VR << 1) | ((bAddr == L.bPeerAddr ? L.P : L.F) & 1));
    p->wLen = 3;
    SendPrimitive(L.bLower, p);
}

void CX75_L2_Prot::SendUFrame(BYTE bControl, BYTE bAddr) {
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) return;
    X75_LINK& L = m_link;
    p->bCode = PRIM_PDATA_R;
    p->bSender = PRIM_FROM_L2;
    p->abData[0] = bAddr;
    p->abData[1] = BYTE(bControl | (((bAddr == L.bPeerAddr ? L.P : L.F) & 1) ? X75_PF_U : 0));
    p->wLen = 2;
    SendPrimitive(L.bLower, p);
}

// Writes the header over the first three bytes of the record, so whoever builds a record must
// leave them free and count them in wLen. VS 5, VR 3 and P 0 give 0x0A and 0x06.
void CX75_L2_Prot::SendIFrame(PROT_PRIMITIVE* p) {
    X75_LINK& L = m_link;
    p->bCode = PRIM_PDATA_R;
    p->bSender = PRIM_FROM_L2;
    p->abData[0] = L.bPeerAddr;
    p->abData[1] = BYTE(L.VS << 1);
    p->abData[2] = BYTE((L.VR << 1) | (L.P & 1));
    SendPrimitive(L.bLower, p);
}

// Called from this layer's handler, the dispatch serves only lower layers, so a higher layer sees
// the indication after the handler returns, when the caller has already set the new state.
void CX75_L2_Prot::SendUp(BYTE bCode) {
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) return;
    p->bCode = bCode;
    p->bSender = PRIM_FROM_L2;
    p->wLen = 2;
    p->abData[0] = p->abData[1] = 0;
    SendPrimitive(m_link.bUpper, p);
}

void CX75_L2_Prot::SendDown(BYTE bCode, WORD wLen) {
    PROT_PRIMITIVE* p = AllocPrimitive();
    if (!p) return;
    p->bCode = bCode;
    p->bSender = PRIM_FROM_L2;
    p->wLen = wLen;
    // Cleared because a buffer from the pool still holds old data; wLen must not exceed the size
    // of abData.
    memset(p->abData, 0, wLen);
    SendPrimitive(m_link.bLower, p);
}
