// The serial block framing of a port: CSerialProt holds the receiver state
// and reports receive errors; CNewSerialProt joins the receiver to X.75
// layer 2, cuts blocks out of the received bytes, wraps every outgoing
// frame into a 0x40 block and reports the link status.
//
// A block: 0x0F, type, sequence, length (big-endian, payload + 2), payload,
// checksum, 0x10. Types: 0x40 an X.75 frame, 0x81 a trace record, 0x80 and
// 0x82 a measurement-protocol record.
#pragma once

#include "serialthread.h"
#include "x75l2.h"

#define BLOCK_START 0x0F
#define BLOCK_END 0x10
#define BLOCK_X75 0x40
#define BLOCK_MEASPROT 0x80
#define BLOCK_TRACE 0x81
#define BLOCK_MEASPROT2 0x82
#define BLOCK_HEADER 5
// The largest length field a block may carry (payload + 2).
#define BLOCK_MAX_LENGTH 1999

// Receive errors.
#define RXERR_TYPE 2      // unknown block type
#define RXERR_LENGTH 3    // length 0, 1, or 2000 and more
#define RXERR_END 4       // last byte of the body is not 0x10
#define RXERR_CHECKSUM 5  // checksum wrong
#define RXERR_SHORT 6     // a record block too short for its record header
#define RXERR_NO_BUFFER 7 // no primitive free for a received frame

// Link status values of the STRACE_LINK_STATUS record.
#define LINK_STATUS_UP 1
#define LINK_STATUS_DOWN 2
#define LINK_STATUS_DIRECT 3

// Log category of receive errors.
#define SERLOG_RECEIVE 16

class CSerialProt : public CSerialThread {
public:
    CSerialProt();

    // Bytes the receiver wants next (5 for a header, the length field for a
    // body).
    DWORD GetExpected() const { return m_dwExpected; }

protected:
    // Back to waiting for a header, with the error's text (category 16).
    virtual void OnReceiveError(DWORD dwCode);
    virtual BOOL OnReceiveTrace(BYTE* p, DWORD n) = 0;
    virtual BOOL OnReceiveMeasProt(BYTE* p, DWORD n) = 0;

    int m_nState;       // -1 or 0 header, 1 body 0x81, 2 body 0x80, 3 body 0x82, 4 body 0x40
    DWORD m_dwExpected; // 5, or the length field of the current block
    BYTE m_bSum;        // running sum of the current block
};

class CNewSerialProt : public CSerialProt, public CX75_L2_Prot {
public:
    CNewSerialProt();
    ~CNewSerialProt() override;

    // Parses the chunk (exactly GetExpected() bytes) and returns how many
    // bytes to consume. Frames are posted to layer 2 without dispatching.
    DWORD ParseInput(BYTE* pChunk, DWORD dwCount);
    // Sends a STRACE_LINK_STATUS record through OnReceiveTrace when the
    // status changed (or when forced): 1 link up, 2 X.75 blocks but no
    // link, 3 direct blocks.
    void ReportLinkState(BOOL bX75Mode, BOOL bForce);
    // The port failed (a read or write error, the other end gone): the
    // tester cannot be reached any more. Layer 2 learns that layer 1 is
    // down and releases the link; the host gets link status 2 unless that
    // was the last status it got. Called with the port lock held.
    void OnPortLost();
    // Tells the host, once, that the port is lost: a link status record of
    // the port's kind (LINK_STATUS_KIND_PORT, LINK_PORT_LOST).
    void ReportPortLost();
    // Tells the host that the tester stopped answering (LINK_TESTER_SILENT)
    // or answers again (LINK_TESTER_BACK): a link status of the port's kind.
    void ReportTesterSilent(BOOL bSilent);
    // The block sender, registered as layer queue 1.
    static BOOL LayerOneProc(void* pContext, PROT_PRIMITIVE* p, void* pArg);

    // One lock for the port and its protocol stack. The records and texts
    // of the device go to the host's callbacks with it held, so that they
    // keep their order: it ranks before every lock the host takes in a
    // callback, and a host never calls into the device while it holds one
    // of those (the main program's record intake lock among them).
    void Lock() override { CSerialThread::Lock(); }
    void Unlock() override { CSerialThread::Unlock(); }

protected:
    // Both bases ask for the two record builders; the device instance
    // supplies them.
    BOOL OnReceiveTrace(BYTE* p, DWORD n) override { return FALSE; }
    BOOL OnReceiveMeasProt(BYTE* p, DWORD n) override = 0;

private:
    void SendBlock(const BYTE* pFrame, DWORD dwLen);
    void SendLinkStatus(DWORD dwStatus);
    void SendStatusRecord(DWORD dwKind, DWORD dwValue);

    BYTE m_bSendSeq;
    DWORD m_dwLastStatus; // 0: none reported yet
};
