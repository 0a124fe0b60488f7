// The tester link of the transfer library: the shared dispatcher on a
// device the host opened, plus sending configuration packets with their
// sequence numbers. Records reach it through the host (HxCtrl_Filter).
#pragma once

#include "configpacket.h"

#include "zodovcomm_common.h"

#include <mutex>

class CZodovCommXfer : public CZodovComm_Common {
public:
    enum : DWORD { kTransferWaiting = 6, kTransferIdle = 7 };

    CZodovCommXfer(DEVICE_ID devId, BYTE mode);

    // Sends one packet with the next sequence number in place of its
    // marker. 1 when the serial link took it; 0 when remote operation is
    // off, the transfer state is neither idle nor waiting, or the serial
    // link refused it (its tester gone, its link down).
    BOOL SendConfigPacket(const ZODOV_CONFIG_TYPE& packet);
    // Advances the sequence number (1 to 254, then 1 again) and returns it.
    BYTE NextSequence();

private:
    // Orders the sequence number with the packet it goes out in, so that an
    // acknowledgement never sees a number whose packet was not sent yet.
    std::mutex m_stateLock;
};
