// The tester link of the transfer library: the shared dispatcher on a
// device the host opened, plus sending configuration packets with their
// sequence numbers. Records reach it through the host (HxCtrl_Filter); it
// sends only from the dialog's thread.
#pragma once

#include "configpacket.h"

#include "zodovcomm_common.h"

#include <mutex>

class CZodovCommXfer : public CZodovComm_Common {
public:
    enum : DWORD { kTransferWaiting = 6, kTransferIdle = 7 };

    CZodovCommXfer(DEVICE_ID devId, BYTE mode);

    enum class SendResult {
        Taken,   // the serial link took the packet
        Refused, // refused for a passing reason (the link's buffers nearly
                 // full, the link being set up again, an answer awaited,
                 // the packet before not yet acknowledged): the same
                 // packet may go again shortly
        Gone,    // remote operation ended: the tester is gone
    };
    // Sends one packet with the next sequence number in place of its
    // marker. A packet not taken leaves the sequence number and the
    // transfer state as they were. A packet is refused while the tester
    // has not acknowledged the one before: one packet is on the line at a
    // time, so a tester that stops reading finds at most that one when it
    // reads again, never the rest of a transfer told failed meanwhile.
    SendResult SendConfigPacket(const ZODOV_CONFIG_TYPE& packet);
    // Advances the sequence number (1 to 254, then 1 again) and returns it.
    BYTE NextSequence();

protected:
    // The request for remote operation that an identity asks for goes from
    // the dialog's thread when it handles the identity's event: records
    // reach this link through HxCtrl_Filter under the host's record intake
    // lock, and nothing is sent through a device while that lock is held.
    void OnIdentityAsksRemote() override {}

private:
    // Orders the sequence number with the packet it goes out in, so that an
    // acknowledgement never sees a number whose packet was not sent yet.
    std::mutex m_stateLock;
};
