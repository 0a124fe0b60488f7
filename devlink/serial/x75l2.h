// X.75 layer 2 of a serial port (extended mode, modulo 128; the elements of
// procedure of LAPB with SABME, organised as a state machine with the states
// 4 to 8). It runs only inside the dispatcher of the layer queues, with the
// port's lock held.
#pragma once

#include "serlayer3.h"

// Frame kinds of a received frame.
enum X75_KIND {
    X75_IGNORE,
    X75_I,
    X75_SABME,
    X75_DISC,
    X75_DM,
    X75_UA,
    X75_FRMR,
    X75_RR,
    X75_RNR,
    X75_REJ,
    X75_REESTABLISH,
};

// Control field values (P/F bit clear).
#define X75_CTL_SABME 0x6F
#define X75_CTL_DISC 0x43
#define X75_CTL_DM 0x0F
#define X75_CTL_UA 0x63
#define X75_CTL_FRMR 0x87
#define X75_CTL_RR 0x01
#define X75_CTL_RNR 0x05
#define X75_CTL_REJ 0x09
#define X75_PF_U 0x10 // P/F bit of an unnumbered control byte

// A received I-frame of this length or longer gives re-establishment.
#define X75_MAX_RX_FRAME 2000

// Timers of layer 2 (the expiry is told by bits 8 to 15 of the id).
#define X75_TIMER_T1 0x21FF
#define X75_TIMER_T3 0x22FF
#define X75_TIMER_RETRY 0x24FF
#define X75_TIMER_ACK 0x25FF
#define X75_RETRY_MS 100
#define X75_N2 3

// Link states.
#define X75_ST_NONE 0
#define X75_ST_RELEASED 4
#define X75_ST_AWAIT_EST 5
#define X75_ST_AWAIT_REL 6
#define X75_ST_ESTABLISHED 7
#define X75_ST_TIMER_RECOVERY 8

struct X75_LINK {
    BYTE bLower = 0, bUpper = 0;
    BYTE bState = 0, bPrevState = 0;
    BYTE bOwnAddr = 0, bPeerAddr = 0;
    BYTE P = 0, F = 0;
    BYTE VR = 0, VS = 0, VA = 0, bLastNR = 0;
    BYTE k = 0, RC = 0;
    BYTE bT1 = 0, bT3 = 0; // s
    WORD wAckDelay = 0;    // ms
    BOOL bT1Running = FALSE, bT3Running = FALSE;
    BOOL bEstablishWaitsL1 = FALSE;
    BOOL bL1Active = FALSE;
    BOOL bL3Initiated = FALSE;
    // The tester left N2 enquiries of an established link unanswered (it
    // paused or hangs); cleared by the next frame it sends.
    BOOL bPeerSilent = FALSE;
    // Set-up commands went out and the link was given up before an answer
    // came: a late UA still brings the link up.
    BOOL bSetupUnanswered = FALSE;
    // The exception conditions.
    BOOL bPeerBusy = FALSE, bOwnBusy = FALSE, bAckPending = FALSE, bSentSinceRetx = FALSE, bRejectExc = FALSE;
    BOOL bBusyReported = FALSE;
    BYTE bQueueLimit = 0;
    PROT_FIFO retx;     // copies of sent, unacknowledged I-frames
    PROT_FIFO send;     // data requests waiting to go out
    PROT_FIFO work;     // used while retransmission is invoked
    PROT_FIFO deferred; // held back until the state changes
};

class CX75_L2_Prot : public CSerLayer3 {
public:
    CX75_L2_Prot();
    ~CX75_L2_Prot() override;

    // Starts the link manager and the framework, registers layer 2, resets
    // the link and gives it the parameters of the initial row.
    BOOL Init(BOOL bTimerThread = TRUE);
    // Frees every primitive layer 2 holds, then the framework.
    void Exit();

    // The kind of a received frame (frame bytes from the address on).
    static X75_KIND ClassifyFrame(const BYTE* pFrame, DWORD dwLen);

    const X75_LINK& GetLink() const { return m_link; }

    // Lengths of T1 and T3 in ms that replace those of the rate's row (0:
    // the row's), read from QX_LINK_T1_MS and QX_LINK_T3_MS when a device
    // opens; unset, the link keeps the row's lengths. They let a test run
    // a tester's long silence in a few seconds.
    void ReadTimerLengths();

protected:
    // The tester stopped answering an established link (told once), and it
    // answers again. Called inside the dispatcher, with the port's lock held.
    virtual void OnPeerSilent() {}
    virtual void OnPeerAnswers() {}
    // Whether set-up commands of this link went out unanswered (it is being
    // set up again, or gave the set-up up): the tester may still answer them.
    BOOL SetupUnanswered() const {
        return m_link.bState == X75_ST_AWAIT_EST || m_link.bSetupUnanswered;
    }
    // The number of the tester's next record on this link.
    BYTE NextReceived() const { return m_link.VR; }
    // The port's previous opening left set-up commands unanswered, expecting
    // the tester's record numbered vr next: the tester's records still sent
    // under the old set-up are taken in sequence from vr, and its late answer
    // brings this link up with fresh numbers.
    void AwaitLateSetupAnswer(BYTE vr) {
        m_link.bSetupUnanswered = TRUE;
        m_link.VR = BYTE(vr & 0x7F);
    }

private:
    static BOOL OnPrimitiveProc(void* pContext, PROT_PRIMITIVE* p, void* pArg);
    BOOL OnPrimitive(PROT_PRIMITIVE* p);
    BOOL HandleInState(PROT_PRIMITIVE* p);
    BOOL OnStateNone(PROT_PRIMITIVE* p);
    BOOL OnStateReleased(PROT_PRIMITIVE* p);
    BOOL OnStateAwaitEstablish(PROT_PRIMITIVE* p);
    BOOL OnStateAwaitRelease(PROT_PRIMITIVE* p);
    BOOL OnStateEstablished(PROT_PRIMITIVE* p);
    void OnFrameEstablished(PROT_PRIMITIVE* p, X75_KIND kind, BOOL& bKept);
    void OnSupervisory(const BYTE* f, X75_KIND kind);
    void OnTimerExpiry(PROT_PRIMITIVE* p);

    void ResetLink();
    void SetParameters(const PROT_PRIMITIVE* p);
    BOOL ReceiveIFrame(PROT_PRIMITIVE* p);
    // An I-frame that comes while the link is being set up again, was given
    // up or is being released: sent in sequence with the old numbering, the
    // tester's side forgets it at the set-up or release, so its record goes
    // up now.
    BOOL KeepLateIFrame(PROT_PRIMITIVE* p);
    // A late UA to this side's set-up: the link is up with fresh numbers.
    void AcceptLateSetup();
    // The link set up (again), whichever side set it up: timers, fresh
    // numbers, the retry count, and the records that wait to be sent go
    // out. Every set-up enters the established state here.
    void EnterEstablished();
    void TransmitIFrames();
    BOOL CheckNR(BYTE nr) const;
    // Returns whether N(R) was valid (acknowledged copies released then).
    BOOL AcknowledgeHandling(const BYTE* f);
    void EstablishLink();
    void ReEstablishLink();
    void ReleaseAcked(BYTE nr);
    void InvokeRetransmission();
    void TransmitEnquiry();
    // Tells the host once that the tester stopped answering; its next
    // frame tells that it answers again.
    void TellPeerSilent();
    void ClearExceptions();
    void FreeFifo(PROT_FIFO& fifo);
    void FreeSendQueues();

    void SendSFrame(BYTE bControl, BYTE bAddr);
    void SendUFrame(BYTE bControl, BYTE bAddr);
    void SendIFrame(PROT_PRIMITIVE* p);
    void SendUp(BYTE bCode);
    void SendDown(BYTE bCode, WORD wLen);

    void StartT1();
    void StopT1();
    void StartT3();
    void StopT3();
    void RestartRetry();

    X75_LINK m_link;
    DWORD m_dwT1Ms = 0, m_dwT3Ms = 0;
};
