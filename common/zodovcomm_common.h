// The tester link's shared part: the record dispatcher that turns a tester's
// remote-operation records into numbered link events for the link's owner,
// its identity and remote state, and the commands it sends (type 0xFD
// records through QXSerial's SndSignal).
//
// Records come in on the serial link's reader thread; events are delivered on
// that thread, to the owner's callback or, without one, by SendMessage to the
// notify window. An event's payload points into the delivered record and is
// valid only during the delivery; its length says how far it may be read.
//
// The remote-on flag, the sequence number and the transfer state change on
// the reader thread and on the owner's thread: they are atomics. No lock is
// held while the link calls SndSignal or an owner.
#pragma once

#include "strace.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <mutex>

enum : DWORD {
    LINK_EV_ACK = 0,            // acknowledgement the transfer rules report
    LINK_EV_REMOTE = 1,         // remote state: dwState 0 off, 1 on, 2 unsupported version
    LINK_EV_UNSOLICITED = 2,    // acknowledgement with sequence number 0
    LINK_EV_PROTOCOL_FILE = 4,  // szPath: saved protocol file, or the failure text
    LINK_EV_TEXT_LINES = 6,     // display text lines
    LINK_EV_LEDS = 7,           // LED state
    LINK_EV_CURSORS = 8,        // cursor positions
    LINK_EV_IDENTITY = 9,       // tester identity (76 bytes)
    LINK_EV_MESSAGE = 10,       // tester message
    LINK_EV_CONFIG_PACKET = 11, // configuration data packet
    LINK_EV_MONO_BAND = 12,     // band of the monochrome picture
    LINK_EV_MONO_DONE = 13,     // monochrome picture complete (no payload)
    LINK_EV_COLOR_DATA = 14,    // colour display data
};

enum : BYTE {
    LINK_STATE_OFF = 0,
    LINK_STATE_ON = 1,
    LINK_STATE_UNSUPPORTED = 2,
};

#define LINK_IDENTITY_SIZE 76
#define LINK_REMOTE_PROTOCOL 4 // the remote protocol version the link speaks
#define LINK_TEXT_CHARS 257
#define LINK_PATH_CHARS 260

// One link event, copied whole by an owner that keeps it. Events 1 and 4 are
// zero-filled before they are set; the others carry the event number, the
// payload address and the payload length.
struct LINK_EVENT {
    DWORD dwEvent;
    union {
        struct {
            DWORD_PTR dwParam;             // payload address, or event 1's state
            BYTE bValue;                   // event 1: the value byte reported with remote-on
            WCHAR szText[LINK_TEXT_CHARS]; // event 1, state 2: the conflict text
        };
        WCHAR szPath[LINK_PATH_CHARS]; // event 4
    };
    // Bytes from the payload address to the end of the delivered record.
    DWORD dwPayloadLen;

    const BYTE* Payload() const { return reinterpret_cast<const BYTE*>(dwParam); }
};

typedef void (*LINK_EVENT_CALLBACK)(const LINK_EVENT* event, DWORD_PTR user);

class CZodovComm_Common {
public:
    // checkDevice: records of another device than the link's are ignored.
    CZodovComm_Common(DEVICE_ID devId, HWND hNotify, UINT nNotifyMsg, LINK_EVENT_CALLBACK callback, BYTE mode,
                      bool checkDevice);
    // Polymorphic, so that an owner handed the dispatcher can find the link
    // behind it.
    virtual ~CZodovComm_Common() = default;
    CZodovComm_Common(const CZodovComm_Common&) = delete;
    CZodovComm_Common& operator=(const CZodovComm_Common&) = delete;

    // The record dispatcher; TRUE when a part of it took the record.
    BOOL OnTraceRecord(DWORD devId, const _STRACE* rec);

    // Sends a command record of the type to the link's device; FALSE only
    // for more than 2048 data bytes. SndSignal's refusal (no open device, a
    // link that is down) is not reported in the result; taken, when given,
    // says whether the serial link took the record.
    BOOL SendRecord(BYTE type, const BYTE* data, WORD length, BOOL* taken = nullptr);
    void SendRemoteOnOff(BOOL on);
    // Changes the remote-on flag; reports event 1 when it changed.
    void SetRemoteState(BOOL on, BYTE value);
    // Delivers one event: FALSE when there is neither callback nor window.
    BOOL Notify(const LINK_EVENT* event);

    // What the link holds already, for an owner that registers after the
    // device opened: the last identity (FALSE when none came yet).
    BOOL GetIdentity(BYTE out[LINK_IDENTITY_SIZE]) const;
    BOOL IsRemoteOn() const { return m_bRemoteOn.load(); }
    BOOL IsLinkUp() const { return m_bLinkUp.load(); }
    // A record sent to the tester is not acknowledged by it yet (FALSE when
    // the serial link cannot tell).
    BOOL HasPendingRecords() const;
    DEVICE_ID GetDeviceId() const { return m_dwDevId; }

    // The configuration transfer's sequence number and state (7 idle, 6
    // waiting for an answer).
    std::atomic<BYTE> m_bSequence{0};
    std::atomic<DWORD> m_dwTransferState{7};

    // The event target; an owner may change it while records arrive (the
    // callback with its user value through SetEventCallback). Once
    // SetEventCallback returns, no call of the previous callback runs any
    // more, so its owner may free what the user value points to.
    void SetEventCallback(LINK_EVENT_CALLBACK callback, DWORD_PTR user);
    std::atomic<HWND> m_hNotify;
    std::atomic<UINT> m_nNotifyMsg;
    std::atomic<LINK_EVENT_CALLBACK> m_pfnCallback;
    std::atomic<DWORD_PTR> m_dwCallbackUser{0};
    // The event being reported by message: read by the notify window while
    // it handles the message.
    LINK_EVENT m_lastEvent{};

protected:
    // An identity came: it asks for remote operation again. Here the
    // request goes at once, on the thread that delivered the identity; a
    // link that is handed its records under a lock of its host sends it
    // later from its owner's thread instead.
    virtual void OnIdentityAsksRemote() { SendRemoteOnOff(TRUE); }
    BOOL OnControlReply(const _STRACE* rec, DWORD len);
    BOOL OnRemoteState(const _STRACE* rec, DWORD len);
    BOOL OnRemoteEvent(const _STRACE* rec, DWORD len);
    BOOL OnAcknowledge(const _STRACE* rec, DWORD len);
    // Reports an event whose payload starts at data[offset].
    void NotifyPayload(DWORD event, const _STRACE* rec, DWORD len, DWORD offset);

    DEVICE_ID m_dwDevId;
    std::atomic<BOOL> m_bLinkUp{FALSE};
    BYTE m_bMode;

private:
    const bool m_bCheckDevice;
    std::atomic<BOOL> m_bRemoteOn{FALSE};
    mutable std::mutex m_identityLock;
    // Held around each call of the callback and by SetEventCallback.
    std::recursive_mutex m_callbackLock;
    BYTE m_abIdentity[LINK_IDENTITY_SIZE] = {};
    bool m_bHaveIdentity = false;
};

// The data length of a record as far as it may be read.
inline DWORD LinkRecordLength(const _STRACE* rec) {
    return rec->wLen <= STRACE_MAX_DATA ? rec->wLen : STRACE_MAX_DATA;
}
