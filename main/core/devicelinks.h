// The main frame's view of its testers' links: whose link is up, as the
// link status records say, and which serial testers went away with their
// port. A tester that went away is opened anew by the next connection,
// since the link library's instance of its old port never hears from it
// again.
#pragma once

#include "strace.h"

#include <map>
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

class CDeviceLinks {
public:
    // A link status record of the device, on any thread: TRUE when it says
    // that a link that was up is down (kind 1, value 2 after value 1).
    BOOL OnLinkStatus(DEVICE_ID id, const _STRACE* rec);
    void MarkLost(DEVICE_ID id);
    BOOL IsLost(DEVICE_ID id);
    // The device was opened anew.
    void ClearLost(DEVICE_ID id);
    BOOL AnyLost();

private:
    std::mutex m_lock;
    // Keyed by DeviceKey: the same device whatever byte 2 of its id says.
    std::map<DWORD, bool> m_up;
    std::set<DWORD> m_lost;
};

// Whether the serial port with that COM number lost the device behind it:
// the port is missing, or it opens though this program's link should hold
// it. A port that another holder keeps (this program's link) is there.
BOOL IsComPortGone(DWORD com);
