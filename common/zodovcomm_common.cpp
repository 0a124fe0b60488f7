/*
 * Sorts a tester's trace records by type and answer code, turns them into link events, and builds
 * the command records that go back. OnTraceRecord is the entry; acknowledgements pass on through
 * OnRemoteEvent to OnAcknowledge, and events leave through Notify, to the callback if one is set,
 * otherwise to the window. The remote-on flag links the steps: OnRemoteState or SetRemoteState
 * changes it, and OnRemoteEvent takes nothing while it is off. The transfer state decides which
 * acknowledgements are reported.
 */
#include "zodovcomm_common.h"

#include "devlink.h"
#include "qxserialimport.h"

#include <cstdio>
#include <cstring>

namespace {

// Answer codes of the tester's remote-operation records (data[1]).
enum : BYTE {
    ANS_TEXT_LINES = 0,
    ANS_LEDS = 1,
    ANS_CURSORS = 2,
    ANS_REMOTE_STARTED = 6,
    ANS_REMOTE_STOPPED = 7,
    ANS_MONO_BAND = 16,
    ANS_MONO_DONE = 17,
    ANS_COLOR_DATA = 18,
    ANS_ACK = 136,
    ANS_ACK_CONFIG = 138,
    ANS_MESSAGE = 139,
    ANS_CONFIG_PACKET = 140,
};

// Status bytes of an acknowledgement.
enum : BYTE {
    ACK_TRANSFER_DONE = 0x82,
    ACK_PROGRESS = 0x84,
    ACK_REFUSED = 0x0E,
};

// The same 7 that m_dwTransferState starts with in the class.
constexpr DWORD kTransferIdle = 7;
constexpr DWORD kTransferWaiting = 6;

// Assembles the value byte by byte, so p needs no alignment: 34 12 00 00 gives 0x1234. The caller
// must have checked that four bytes are there.
DWORD ReadLe32(const BYTE* p) {
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

void CopyAscii(WCHAR* out, size_t room, const char* text) {
    size_t i = 0;
    // One unit stays free for the terminator, so room must be at least 1; a room of 257 takes up
    // to 256 characters. The BYTE cast keeps codes above 127 from being sign-extended.
    for (; text[i] && i + 1 < room; ++i)
        out[i] = WCHAR(BYTE(text[i]));
    out[i] = 0;
}

} // namespace

CZodovComm_Common::CZodovComm_Common(DEVICE_ID devId, HWND hNotify, UINT nNotifyMsg,
                                     LINK_EVENT_CALLBACK callback, BYTE mode, bool checkDevice)
    : m_hNotify(hNotify), m_nNotifyMsg(nNotifyMsg), m_pfnCallback(callback), m_dwDevId(devId), m_bMode(mode),
      m_bCheckDevice(checkDevice) {}

BOOL CZodovComm_Common::OnTraceRecord(DWORD devId, const _STRACE* rec) {
    if (!rec) return FALSE;
    // The device number inside the record decides, not the devId argument.
    if (m_bCheckDevice && !IsSameDevice(rec->dwDevId, m_dwDevId)) return FALSE;
    const DWORD len = LinkRecordLength(rec);
    switch (rec->bType) {
    case STRACE_LINK_STATUS:
        return OnControlReply(rec, len);
    case STRACE_NOTIFY:
        // These colour data need no remote-on flag, unlike ANS_COLOR_DATA. A record of exactly 2
        // bytes still gives an event, with payload length 0.
        if (len < 2) return FALSE;
        NotifyPayload(LINK_EV_COLOR_DATA, rec, len, 2);
        return TRUE;
    case STRACE_TRACE_INFO: {
        // The identity; a short one is zero-filled. Every identity asks for
        // remote mode again.
        BYTE identity[LINK_IDENTITY_SIZE] = {};
        memcpy(identity, rec->abData, len < LINK_IDENTITY_SIZE ? len : LINK_IDENTITY_SIZE);
        {
            // The lock ends before the calls below: it is not recursive, and an owner may call
            // GetIdentity while it handles the event.
            std::lock_guard<std::mutex> guard(m_identityLock);
            memcpy(m_abIdentity, identity, sizeof identity);
            m_bHaveIdentity = true;
        }
        OnIdentityAsksRemote();
        LINK_EVENT ev{};
        ev.dwEvent = LINK_EV_IDENTITY;
        // The payload is the zero-filled local copy, so all 76 bytes can be read even after a
        // short record, but only until Notify returns.
        ev.dwParam = reinterpret_cast<DWORD_PTR>(identity);
        ev.dwPayloadLen = LINK_IDENTITY_SIZE;
        Notify(&ev);
        return TRUE;
    }
    case STRACE_REMOTE:
        // The state answers go first, because a remote-started answer must be taken while the flag
        // is still off.
        return OnRemoteState(rec, len) || OnRemoteEvent(rec, len);
    default:
        return FALSE;
    }
}

BOOL CZodovComm_Common::OnControlReply(const _STRACE* rec, DWORD len) {
    // Two 32-bit fields follow the first byte: the kind at 1 and the value at 5, which ends at
    // byte 9.
    if (len < 9) return FALSE;
    if (ReadLe32(rec->abData + 1) == LINK_STATUS_KIND_PORT) {
        // A tester that stopped answering fails whatever waits on it: remote
        // operation ends as if the link went down, so that no request keeps
        // waiting and none goes on. Its return only marks the link up again;
        // remote operation comes back when the tester asks for it. The
        // record stays the host's to show.
        const DWORD value = ReadLe32(rec->abData + 5);
        if (value == LINK_TESTER_SILENT) {
            m_bLinkUp = FALSE;
            SetRemoteState(FALSE, 0);
        } else if (value == LINK_TESTER_BACK) {
            m_bLinkUp = TRUE;
        }
        return FALSE;
    }
    if (ReadLe32(rec->abData + 1) != LINK_STATUS_KIND_LINK) return FALSE;
    // The link state first: an owner that handles the remote-off event on
    // another thread reads it to learn whether the tester went.
    m_bLinkUp = ReadLe32(rec->abData + 5) == 1;
    // Remote operation is ended when the link comes up as well as when it goes down; an event
    // results only if it was on.
    SetRemoteState(FALSE, 0);
    return TRUE;
}

BOOL CZodovComm_Common::OnRemoteState(const _STRACE* rec, DWORD len) {
    if (len < 2) return FALSE;
    switch (rec->abData[1]) {
    case ANS_REMOTE_STARTED: {
        if (len < 4) return FALSE;
        const BYTE version = rec->abData[2];
        if (version == LINK_REMOTE_PROTOCOL) {
            SetRemoteState(TRUE, rec->abData[3]);
            return TRUE;
        }
        // The remote-on flag stays as it was. A tester with version 3 gives the text "supported
        // [4] detected [3]".
        LINK_EVENT ev{};
        ev.dwEvent = LINK_EV_REMOTE;
        ev.dwParam = LINK_STATE_UNSUPPORTED;
        char text[64];
        snprintf(text, sizeof text, "supported [%d] detected [%d]", LINK_REMOTE_PROTOCOL, int(version));
        CopyAscii(ev.szText, LINK_TEXT_CHARS, text);
        Notify(&ev);
        return TRUE;
    }
    case ANS_REMOTE_STOPPED:
        // With a callback the owner is not told: testers rely on the quiet
        // stop while an owner runs its own remote screen.
        if (m_pfnCallback.load())
            m_bRemoteOn = FALSE;
        else
            SetRemoteState(FALSE, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CZodovComm_Common::OnRemoteEvent(const _STRACE* rec, DWORD len) {
    // The answers that become an event with a payload behind their head.
    struct Answer {
        BYTE code;
        DWORD event;
        DWORD offset; // payload start; the record must hold it
    };
    static const Answer kAnswers[] = {
        {ANS_TEXT_LINES, LINK_EV_TEXT_LINES, 2},
        {ANS_LEDS, LINK_EV_LEDS, 2},
        {ANS_CURSORS, LINK_EV_CURSORS, 2},
        {ANS_MONO_BAND, LINK_EV_MONO_BAND, 2},
        {ANS_COLOR_DATA, LINK_EV_COLOR_DATA, 2},
        {ANS_MESSAGE, LINK_EV_MESSAGE, 4},
        {ANS_CONFIG_PACKET, LINK_EV_CONFIG_PACKET, 4},
    };
    if (len < 2 || !m_bRemoteOn) return FALSE;
    const BYTE code = rec->abData[1];
    for (const Answer& a : kAnswers) {
        if (a.code != code) continue;
        // Keeps the payload length from wrapping below zero: a message of 3 bytes is refused, one
        // of 4 has an empty payload.
        if (len < a.offset) return FALSE;
        NotifyPayload(a.event, rec, len, a.offset);
        return TRUE;
    }
    if (code == ANS_MONO_DONE) {
        LINK_EVENT ev{};
        ev.dwEvent = LINK_EV_MONO_DONE;
        Notify(&ev);
        return TRUE;
    }
    if (code == ANS_ACK || code == ANS_ACK_CONFIG) return OnAcknowledge(rec, len);
    return FALSE;
}

// Byte 4 holds the sequence number and byte 5 the status. The tests run from the special cases to
// the general one, so their order matters.
BOOL CZodovComm_Common::OnAcknowledge(const _STRACE* rec, DWORD len) {
    if (len < 6) return FALSE;
    const BYTE sequence = rec->abData[4];
    const BYTE status = rec->abData[5];
    if (sequence == 0) {
        NotifyPayload(LINK_EV_UNSOLICITED, rec, len, 4);
        return TRUE;
    }
    // An answer to another request is swallowed without an event or a state change; 0xFF passes
    // for whatever number is current.
    if (sequence != m_bSequence.load() && sequence != 0xFF) return TRUE;
    if (status == ACK_TRANSFER_DONE) {
        m_dwTransferState = kTransferIdle;
        NotifyPayload(LINK_EV_ACK, rec, len, 4);
        return TRUE;
    }
    // Neither status changes the transfer state. Progress counts only while a transfer is under
    // way; a refusal is reported even when idle.
    if ((status == ACK_PROGRESS && m_dwTransferState.load() != kTransferIdle) || status == ACK_REFUSED) {
        NotifyPayload(LINK_EV_ACK, rec, len, 4);
        return TRUE;
    }
    DWORD waiting = kTransferWaiting;
    // Any other status ends a transfer only from state 6 to 7. The exchange is one atomic step, so
    // an answer cannot overwrite a state the owner's thread has just set.
    if (!m_dwTransferState.compare_exchange_strong(waiting, kTransferIdle)) return FALSE;
    NotifyPayload(LINK_EV_ACK, rec, len, 4);
    return TRUE;
}

// The offset must not exceed len, which each caller checks first: len 10 and offset 4 leave 6
// payload bytes.
void CZodovComm_Common::NotifyPayload(DWORD event, const _STRACE* rec, DWORD len, DWORD offset) {
    LINK_EVENT ev{};
    ev.dwEvent = event;
    ev.dwParam = reinterpret_cast<DWORD_PTR>(rec->abData + offset);
    ev.dwPayloadLen = len - offset;
    Notify(&ev);
}

BOOL CZodovComm_Common::SendRecord(BYTE type, const BYTE* data, WORD length, BOOL* taken) {
    if (taken) *taken = FALSE;
    if (length > STRACE_MAX_DATA || (length && !data)) return FALSE;
    _STRACE rec;
    rec.dwDevId = m_dwDevId;
    rec.dwNr = 0xFFFFFFFFu;
    rec.stTime.dw[0] = rec.stTime.dw[1] = 0xFFFFFFFFu;
    rec.bType = type;
    rec.bFlag = 0;
    rec.wLen = length;
    if (length) memcpy(rec.abData, data, length);
    const QxSerialImport& dll = QxSerialImport::Get();
    // Without the SndSignal entry the record counts as not taken, yet the result is still TRUE;
    // only taken shows the difference.
    const BOOL sent = dll.SndSignal ? dll.SndSignal(&rec) : FALSE;
    if (taken) *taken = sent;
    return TRUE;
}

BOOL CZodovComm_Common::HasPendingRecords() const {
    const QxSerialImport& dll = QxSerialImport::Get();
    return dll.SignalsPending && m_dwDevId && dll.SignalsPending(m_dwDevId);
}

void CZodovComm_Common::SendRemoteOnOff(BOOL on) {
    // Off sends the three bytes 00 87 00; on sends 00 86 01 and the mode byte.
    BYTE data[4] = {0, 0x87, 0, 0};
    WORD length = 3;
    if (on) {
        data[1] = 0x86;
        data[2] = 1;
        data[3] = m_bMode;
        length = 4;
    }
    SendRecord(STRACE_REMOTE_CMD, data, length);
}

void CZodovComm_Common::SetRemoteState(BOOL on, BYTE value) {
    // Reduced to 0 or 1, so that the comparison with the stored flag holds for any nonzero
    // argument.
    on = on ? TRUE : FALSE;
    // The exchange returns the old state, so of two threads making the same change only one
    // reports it. A new value while already on is not reported.
    if (m_bRemoteOn.exchange(on) == on) return;
    LINK_EVENT ev{};
    ev.dwEvent = LINK_EV_REMOTE;
    ev.dwParam = on ? LINK_STATE_ON : LINK_STATE_OFF;
    ev.bValue = on ? value : 0;
    Notify(&ev);
}

void CZodovComm_Common::SetEventCallback(LINK_EVENT_CALLBACK callback, DWORD_PTR user) {
    // Waits for a callback running on another thread. The lock is recursive, so a callback may
    // also replace itself from within its own call.
    std::lock_guard<std::recursive_mutex> guard(m_callbackLock);
    // The user value first: a reader that sees the new callback sees its value.
    m_dwCallbackUser = user;
    m_pfnCallback = callback;
}

BOOL CZodovComm_Common::Notify(const LINK_EVENT* event) {
    {
        std::lock_guard<std::recursive_mutex> guard(m_callbackLock);
        if (LINK_EVENT_CALLBACK callback = m_pfnCallback.load()) {
            callback(event, m_dwCallbackUser.load());
            return TRUE;
        }
    }
    if (HWND hNotify = m_hNotify.load()) {
        // The message carries no parameters; the window reads the event here. SendMessageW returns
        // only after the window has handled it, so the payload stays valid that long.
        m_lastEvent = *event;
        SendMessageW(hNotify, m_nNotifyMsg.load(), 0, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CZodovComm_Common::GetIdentity(BYTE out[LINK_IDENTITY_SIZE]) const {
    // The lock keeps a new identity from mixing with the old one during the copy. Before the first
    // identity, out receives zeros.
    std::lock_guard<std::mutex> guard(m_identityLock);
    memcpy(out, m_abIdentity, LINK_IDENTITY_SIZE);
    return m_bHaveIdentity;
}
