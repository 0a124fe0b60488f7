#include "zodovcommxfer.h"

#include <cstring>

CZodovCommXfer::CZodovCommXfer(DEVICE_ID devId, BYTE mode)
    : CZodovComm_Common(devId, nullptr, 0, nullptr, mode, /*checkDevice*/ false) {}

BYTE CZodovCommXfer::NextSequence() {
    BYTE next = BYTE(m_bSequence.load() + 1);
    if (next == 0 || next == 0xFF) next = 1;
    m_bSequence = next;
    return next;
}

namespace {

// Whether the tester answers the operation with an acknowledgement that the
// link waits for.
bool AwaitsAnswer(const ZODOV_CONFIG_TYPE& packet) {
    switch (packet.bOperation) {
    case CFG_OP_SEND_CURRENT:
    case CFG_OP_DOWNLOAD:
    case CFG_OP_SEND_FACTORY:
    case CFG_OP_PREPARE:
    case CFG_OP_SEND_BACKUP:
    case CFG_OP_DOWNLOAD_BACKUP:
    case CFG_OP_SEND_MAXIMUM:
        return true;
    case CFG_OP_CLOSE:
        return packet.bLast != 0;
    default:
        return false;
    }
}

} // namespace

CZodovCommXfer::SendResult CZodovCommXfer::SendConfigPacket(const ZODOV_CONFIG_TYPE& packet) {
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (!IsRemoteOn()) return SendResult::Gone;
    if (HasPendingRecords()) return SendResult::Refused;
    const DWORD state = m_dwTransferState.load();
    if (state != kTransferIdle && state != kTransferWaiting) return SendResult::Refused;
    const BYTE sequence = m_bSequence.load();
    BYTE data[4 + CONFIG_PACKET_SIZE];
    data[0] = 0;
    data[1] = CONFIG_PACKET_COMMAND;
    PutConfigWord(data + 2, CONFIG_PACKET_SIZE);
    memcpy(data + 4, &packet, CONFIG_PACKET_SIZE);
    data[4] = NextSequence();
    // The link waits before the packet leaves: the tester may answer on the
    // reader thread before SendRecord returns, and an answer that finds the
    // link idle is dropped.
    if (AwaitsAnswer(packet)) m_dwTransferState = kTransferWaiting;
    BOOL taken = FALSE;
    if (!SendRecord(STRACE_REMOTE_CMD, data, sizeof data, &taken) || !taken) {
        m_dwTransferState = state;
        m_bSequence = sequence;
        return IsRemoteOn() ? SendResult::Refused : SendResult::Gone;
    }
    return SendResult::Taken;
}
