// The remote-operation side of a simulated tester: its identity (record
// 0xF2), the answers to the PC's remote-on and remote-off commands, the keys
// the PC presses, acknowledgements and display answers (0xFC), and
// measurement protocols (0xFD first block, 0xFE following blocks).
//
//   testersim::RemoteTester tester(sim);
//   tester.AnswerOnItsOwn(true);   // remote-on {0,0x86,1,mode} -> 0xFC {0,6,version,value}
//   tester.SendIdentity();
//   tester.SendAck(136, seq, 0x82, {});
//   tester.Keys();                 // the key codes of {0,5,code}
#pragma once

#include "testersim.h"

#include <mutex>
#include <vector>

namespace testersim {

// The fields of the 76-byte identity the simulator sends; structure versions
// 0 to 2 use the older layout, 3 the newer one.
struct SimIdentity {
    uint16_t structVersion = 3;
    uint32_t serial = 123456;
    uint16_t fwMajor = 2, fwMinor = 33, fwBuild = 2;
    uint16_t country = 0;
    uint16_t typeCode = 13;
};
Bytes MakeIdentity(const SimIdentity& id);

// Data of an old-layout protocol split into its first block (kind byte
// first) and following blocks of at most blockSize bytes.
std::vector<SimRecord> SplitOldProtocol(uint8_t kind, const Bytes& body, size_t blockSize = 1024);
// A kind-5 protocol: a first block of a 4-byte head, firstSize bytes of the
// record stream and 2 trailing bytes, then the rest of the stream in
// following blocks of at most blockSize bytes.
std::vector<SimRecord> SplitKind5Protocol(const Bytes& stream, size_t firstSize, size_t blockSize = 1024);

class RemoteTester {
public:
    explicit RemoteTester(TesterSim& sim) : sim_(sim) {}
    ~RemoteTester();
    RemoteTester(const RemoteTester&) = delete;
    RemoteTester& operator=(const RemoteTester&) = delete;

    // Answer the PC's remote commands (and collect its keys) on its own;
    // off removes the simulator's hook.
    void AnswerOnItsOwn(bool on);

    SimIdentity identity;
    uint8_t version = 4; // remote protocol version in the start answer
    int startValue = -1; // value byte of the start answer; -1: the PC's mode

    void SendIdentity();
    // 0xFC {0, code, payload...}.
    void SendAnswer(uint8_t code, const Bytes& payload);
    // Acknowledgement {0, code, 0, 0, sequence, status, data...}.
    void SendAck(uint8_t code, uint8_t sequence, uint8_t status, const Bytes& data = {});
    void SendRecords(const std::vector<SimRecord>& records);

    std::vector<uint8_t> Keys();
    bool RemoteOn();
    // The mode bytes of the remote-on commands the PC sent.
    std::vector<uint8_t> RemoteOnModes();

    // The answers to one PC record (what AnswerOnItsOwn sends).
    std::vector<SimRecord> Answer(const PcRecord& rec);

private:
    TesterSim& sim_;
    std::mutex m_;
    std::vector<uint8_t> keys_;
    std::vector<uint8_t> modes_;
    bool remoteOn_ = false;
    bool answering_ = false; // this tester's hook is installed
};

} // namespace testersim
