// The main frame's view of its testers' links: which devices this program
// opened and holds, and which a trace waits for because their port went
// away or could not be opened. The link library says itself when a port is
// lost (a link status record of the port's kind); a device that went away
// is opened anew by the next connection.
#pragma once

#include "strace.h"

#include <mutex>
#include <set>

// The fields of a link status record (STRACE_LINK_STATUS) that its data
// holds: u32 kind at data byte 1, u32 value at byte 5, u32 baud rate at
// byte 9 (the card link's status carries no baud rate).
struct LinkStatusFields {
    DWORD nFields = 0; // how many of kind, value and baud rate the record holds
    DWORD dwKind = 0;
    DWORD dwValue = 0;
    DWORD dwBaud = 0;
};
LinkStatusFields ReadLinkStatus(const _STRACE* rec);
// Whether the record is the link's word that the device's port went away.
BOOL IsPortLostStatus(const _STRACE* rec);

// Keyed by DeviceKey: the same device whatever byte 2 of its id says.
class CDeviceLinks {
public:
    // The device was opened (TRUE), or it was closed, its open failed or
    // its port went away (FALSE).
    void SetOpen(DEVICE_ID id, BOOL bOpen);
    BOOL IsOpen(DEVICE_ID id);
    // A trace wants the device but it is not open: its port went away or
    // could not be opened. Opening it clears the mark.
    void MarkLost(DEVICE_ID id);
    BOOL IsLost(DEVICE_ID id);
    BOOL AnyLost();

private:
    std::mutex m_lock;
    std::set<DWORD> m_open;
    std::set<DWORD> m_lost;
};
