/*
 * Plays the tester's half of a remote-operation session and builds the records it sends. With the
 * hook installed, PC records reach Answer, which notes keys, modes and the remote state and
 * returns the replies; the Send methods push records out unasked. Those notes are read from other
 * threads while the hook may be adding to them, so the mutex covers both sides.
 */
#include "simremote.h"
#include "simrecords.h"

#include <algorithm>

namespace testersim {

namespace {

constexpr uint8_t kRemoteCommand = 0xFD;

} // namespace

// Structure version 3 gets the newer layout and every other value the older one. Offset 18 holds
// the country in one and the build in the other, and the older layout keeps only the low byte of
// the type code: 300 would go out as 44.
Bytes MakeIdentity(const SimIdentity& id) {
    Bytes b(76, 0);
    Put16At(b, 0, id.structVersion);
    Put32At(b, 2, id.serial);
    Put16At(b, 12, id.fwMajor);
    Put16At(b, 14, id.fwMinor);
    if (id.structVersion == 3) {
        Put16At(b, 16, id.fwBuild);
        Put16At(b, 18, id.country);
        Put16At(b, 29, id.typeCode);
    } else {
        Put16At(b, 18, id.fwBuild);
        Put16At(b, 20, id.country);
        b[33] = uint8_t(id.typeCode);
    }
    return b;
}

// The kind byte counts towards the first block, so that block takes one body byte less. With
// blocks of 1024, a body of 2500 bytes goes out as 1023, 1024 and 453; an empty body still gives
// one record holding just the kind.
std::vector<SimRecord> SplitOldProtocol(uint8_t kind, const Bytes& body, size_t blockSize) {
    std::vector<SimRecord> out;
    size_t first = std::min(body.size(), blockSize - 1);
    Bytes head = {kind};
    head.insert(head.end(), body.begin(), body.begin() + first);
    out.push_back(SimRecord{kProtocolFirst, head, true});
    for (size_t at = first; at < body.size(); at += blockSize) {
        size_t n = std::min(blockSize, body.size() - at);
        out.push_back(SimRecord{kProtocolNext, Bytes(body.begin() + at, body.begin() + at + n), true});
    }
    return out;
}

std::vector<SimRecord> SplitKind5Protocol(const Bytes& stream, size_t firstSize, size_t blockSize) {
    // The first block: the head, the first part of the stream, two trailing
    // bytes; the rest of the stream follows in blocks of its own.
    size_t first = std::min(stream.size(), firstSize);
    Bytes head = {5, 0, 0, 0};
    head.insert(head.end(), stream.begin(), stream.begin() + first);
    head.push_back(0);
    head.push_back(0);
    std::vector<SimRecord> out{SimRecord{kProtocolFirst, head, true}};
    for (size_t at = first; at < stream.size(); at += blockSize) {
        size_t n = std::min(blockSize, stream.size() - at);
        out.push_back(SimRecord{kProtocolNext, Bytes(stream.begin() + at, stream.begin() + at + n), true});
    }
    return out;
}

RemoteTester::~RemoteTester() {
    // The hook captures this object, so it must be gone before the object is.
    if (answering_) sim_.SetPcRecordHook(nullptr);
}

void RemoteTester::AnswerOnItsOwn(bool on) {
    answering_ = on;
    if (on)
        sim_.SetPcRecordHook([this](const PcRecord& rec) { return Answer(rec); });
    else
        sim_.SetPcRecordHook(nullptr);
}

std::vector<SimRecord> RemoteTester::Answer(const PcRecord& rec) {
    std::vector<SimRecord> out;
    // Anything else gets an empty answer and leaves the notes untouched.
    if (rec.type != kRemoteCommand || rec.data.size() < 2 || rec.data[0] != 0) return out;
    std::lock_guard<std::mutex> g(m_);
    switch (rec.data[1]) {
    case 0x86: {
        uint8_t mode = rec.data.size() >= 4 ? rec.data[3] : 0;
        modes_.push_back(mode);
        // The start answer goes out for any version, but remote operation counts as on only with
        // version 4. For {0, 0x86, 1, 2} the default reply is {0, 6, 4, 2}.
        remoteOn_ = version == 4;
        uint8_t value = startValue < 0 ? mode : uint8_t(startValue);
        out.push_back(SimRecord{kRemoteAnswer, {0, 6, version, value}, false});
        break;
    }
    case 0x87:
        remoteOn_ = false;
        out.push_back(SimRecord{kRemoteAnswer, {0, 7}, false});
        break;
    case 5:
        if (rec.data.size() >= 3) keys_.push_back(rec.data[2]);
        break;
    default:
        break;
    }
    return out;
}

void RemoteTester::SendIdentity() {
    sim_.Send(SimRecord{0xF2, MakeIdentity(identity), false});
}

void RemoteTester::SendAnswer(uint8_t code, const Bytes& payload) {
    Bytes data = {0, code};
    data.insert(data.end(), payload.begin(), payload.end());
    sim_.Send(SimRecord{kRemoteAnswer, data, false});
}

void RemoteTester::SendAck(uint8_t code, uint8_t sequence, uint8_t status, const Bytes& data) {
    Bytes payload = {0, 0, sequence, status};
    payload.insert(payload.end(), data.begin(), data.end());
    SendAnswer(code, payload);
}

void RemoteTester::SendRecords(const std::vector<SimRecord>& records) {
    for (const SimRecord& r : records)
        sim_.Send(r);
}

std::vector<uint8_t> RemoteTester::Keys() {
    std::lock_guard<std::mutex> g(m_);
    return keys_;
}

bool RemoteTester::RemoteOn() {
    std::lock_guard<std::mutex> g(m_);
    return remoteOn_;
}

std::vector<uint8_t> RemoteTester::RemoteOnModes() {
    std::lock_guard<std::mutex> g(m_);
    return modes_;
}

} // namespace testersim
