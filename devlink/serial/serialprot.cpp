#include "serialprot.h"

#include "devlink.h"

#include "strace.h"

#include <cstring>

CSerialProt::CSerialProt() : m_nState(0), m_dwExpected(BLOCK_HEADER), m_bSum(0) {}

void CSerialProt::OnReceiveError(DWORD dwCode) {
    m_nState = -1;
    m_dwExpected = BLOCK_HEADER;
    Log(SERLOG_RECEIVE, "CSerialProt::OnReceiveError()[error code %u]\n", dwCode);
}

CNewSerialProt::CNewSerialProt() : m_bSendSeq(0), m_dwLastStatus(0) {}

CNewSerialProt::~CNewSerialProt() {
    CPollTrread::Stop();
}

DWORD CNewSerialProt::ParseInput(BYTE* c, DWORD dwCount) {
    if (!c || dwCount < m_dwExpected) return 0;
    if (m_nState <= 0) {
        if (c[0] != BLOCK_START) return 1; // noise before a block: one byte at a time
        int state;
        switch (c[1]) {
        case BLOCK_X75:
            state = 4;
            break;
        case BLOCK_TRACE:
            state = 1;
            break;
        case BLOCK_MEASPROT:
            state = 2;
            break;
        case BLOCK_MEASPROT2:
            state = 3;
            break;
        default:
            OnReceiveError(RXERR_TYPE);
            return BLOCK_HEADER;
        }
        DWORD len = (DWORD(c[3]) << 8) | c[4];
        // A length of 1 has no room for the checksum: no block could be
        // read from it.
        if (len < 2 || len > BLOCK_MAX_LENGTH) {
            OnReceiveError(RXERR_LENGTH);
            return BLOCK_HEADER;
        }
        m_nState = state;
        m_dwExpected = len;
        m_bSum = BYTE(c[1] + c[2] + c[3] + c[4]);
        if (state == 4) ReportLinkState(TRUE, FALSE);
        return BLOCK_HEADER;
    }

    DWORD len = m_dwExpected;
    if (c[len - 1] != BLOCK_END) {
        OnReceiveError(RXERR_END);
        return 0;
    }
    BYTE sum = m_bSum;
    for (DWORD i = 0; i + 1 < len; ++i)
        sum = BYTE(sum + c[i]);
    if (sum != 0) {
        OnReceiveError(RXERR_CHECKSUM);
        return 0;
    }
    DWORD n = len - 2; // payload without checksum and end byte
    int state = m_nState;
    m_nState = 0;
    m_dwExpected = BLOCK_HEADER;
    if (state == 4) {
        PROT_PRIMITIVE* p = AllocPrimitive();
        if (!p) {
            // The frames posted so far hold the buffers: handle them now.
            Dispatch();
            p = AllocPrimitive();
        }
        if (!p) {
            OnReceiveError(RXERR_NO_BUFFER);
            return len;
        }
        p->bCode = PRIM_PDATA_I;
        p->bSender = PRIM_FROM_L1;
        p->wLen = WORD(n);
        memcpy(p->abData, c, n);
        PostPrimitive(LAYER_X75, p);
        ReportLinkState(TRUE, FALSE);
        return len;
    }
    // A record block must hold its record header: type, flag, length and,
    // for a trace record, the clock.
    if (n < (state == 1 ? 8u : 4u)) {
        OnReceiveError(RXERR_SHORT);
        return len;
    }
    // Frames of this read that wait for dispatch go first, so that records
    // reach the host in the order they came.
    Dispatch();
    BYTE t = c[2]; // the length field travels big-endian
    c[2] = c[3];
    c[3] = t;
    if (state == 1)
        OnReceiveTrace(c, n);
    else
        OnReceiveMeasProt(c, n);
    ReportLinkState(FALSE, FALSE);
    return len;
}

void CNewSerialProt::ReportLinkState(BOOL bX75Mode, BOOL bForce) {
    DWORD status = !bX75Mode ? LINK_STATUS_DIRECT : IsEstablished() ? LINK_STATUS_UP : LINK_STATUS_DOWN;
    if (!bForce && status == m_dwLastStatus) return;
    SendLinkStatus(status);
}

void CNewSerialProt::OnPortLost() {
    if (PROT_PRIMITIVE* p = AllocPrimitive()) {
        p->bCode = PRIM_PDEACT_I;
        p->bSender = PRIM_FROM_L1;
        p->wLen = 0;
        SendPrimitive(LAYER_X75, p);
    }
    // Said at once: inside a dispatch (a write from layer 1) the release
    // reaches the link manager only when that dispatch goes on.
    if (m_dwLastStatus != LINK_STATUS_DOWN) SendLinkStatus(LINK_STATUS_DOWN);
}

void CNewSerialProt::ReportPortLost() {
    SendStatusRecord(LINK_STATUS_KIND_PORT, LINK_PORT_LOST);
}

void CNewSerialProt::ReportTesterSilent(BOOL bSilent) {
    SendStatusRecord(LINK_STATUS_KIND_PORT, bSilent ? LINK_TESTER_SILENT : LINK_TESTER_BACK);
}

void CNewSerialProt::SendLinkStatus(DWORD dwStatus) {
    m_dwLastStatus = dwStatus;
    SendStatusRecord(LINK_STATUS_KIND_LINK, dwStatus);
}

void CNewSerialProt::SendStatusRecord(DWORD dwKind, DWORD dwValue) {
    BYTE p[21] = {STRACE_LINK_STATUS, 0xFF, 17, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    DWORD baud = GetBaud();
    memcpy(p + 9, &dwKind, 4);
    memcpy(p + 13, &dwValue, 4);
    memcpy(p + 17, &baud, 4);
    OnReceiveTrace(p, sizeof p);
}

void CNewSerialProt::SendBlock(const BYTE* pFrame, DWORD dwLen) {
    BYTE block[PROT_DATA_SIZE + 7];
    DWORD len = dwLen + 2;
    block[0] = BLOCK_START;
    block[1] = BLOCK_X75;
    block[2] = m_bSendSeq++;
    block[3] = BYTE(len >> 8);
    block[4] = BYTE(len);
    memcpy(block + 5, pFrame, dwLen);
    BYTE sum = BYTE(block[1] + block[2] + block[3] + block[4]);
    for (DWORD i = 0; i < dwLen; ++i)
        sum = BYTE(sum + pFrame[i]);
    block[5 + dwLen] = BYTE(0x100 - sum);
    block[6 + dwLen] = BLOCK_END;
    Write(block, dwLen + 7);
}

BOOL CNewSerialProt::LayerOneProc(void* pContext, PROT_PRIMITIVE* p, void*) {
    auto* self = static_cast<CNewSerialProt*>(pContext);
    if (p->bCode == PRIM_PDATA_R && p->wLen <= PROT_DATA_SIZE) self->SendBlock(p->abData, p->wLen);
    self->FreePrimitive(p);
    return TRUE;
}
