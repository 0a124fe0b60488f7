// The configuration side of a simulated tester, written from the tester's
// point of view: it joins the packets of a download back into whole
// records, and cuts a configuration into the data packets it answers a
// request with (table blocks entry by entry, long records in pieces).
//
//   testersim::ConfigJoin join = testersim::JoinDownload(packets);
//   auto packets = testersim::CutUpload(records, 7);
#pragma once

#include "testersim.h"

#include "simremote.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testersim {

constexpr size_t kConfigPacketSize = 275;
constexpr size_t kConfigPacketData = 272;

struct ConfigJoin {
    std::vector<Bytes> records; // joined, in the order they completed
    Bytes closing;              // the 8 bytes of the closing packet (empty: none)
    int packets = 0;            // data packets taken
    int lastFlags = 0;          // data packets with the last flag
    bool damaged = false;       // a record ran past its packet or a piece was lost
};

// Joins the 275-byte packets of a download (ops 5 and 13, closing op 1).
ConfigJoin JoinDownload(const std::vector<Bytes>& packets);

// The records of a configuration cut into 275-byte packets of the answer
// operation; sequence byte 0, last flag on the final packet.
std::vector<Bytes> CutUpload(const std::vector<Bytes>& records, uint8_t operation);

// A record {u16 5 + payload, u16 id, u8 instance, payload}.
Bytes MakeConfigRecord(uint16_t id, uint8_t instance, const Bytes& payload);

// The records of a configuration file (.hcn); false with a reason when it
// cannot be read.
bool LoadConfigFile(const std::string& path, std::vector<Bytes>* records, std::string* error);
// Writes records into a configuration file.
bool SaveConfigFile(const std::string& path, const std::vector<Bytes>& records);

// A tester that holds a configuration and answers the PC's configuration
// packets (command 12); other records go to the remote-operation tester.
//
//   testersim::ConfigTester config(sim, remote);
//   config.records = {...};
//   config.AnswerOnItsOwn(true);
// The report a tester sends with its final acknowledgement of a download
// (status 0x81): the blocks it refused, a container's as {container id,
// sub-block id}; a first byte of 0 asks the PC to show it.
Bytes RefusalReport(const std::vector<uint16_t>& words, size_t accepted, size_t refused);

class ConfigTester {
public:
    ConfigTester(TesterSim& sim, RemoteTester& remote) : sim_(sim), remote_(remote) {}
    ~ConfigTester();
    ConfigTester(const ConfigTester&) = delete;
    ConfigTester& operator=(const ConfigTester&) = delete;

    void AnswerOnItsOwn(bool on);
    bool IsAnswering() const { return answering_; }
    // Changes the fields below while the tester may be answering.
    void Update(const std::function<void(ConfigTester&)>& change);

    // Set before the PC asks.
    // The tester's configuration. A download ends at the data packet with
    // the last flag: the tester keeps the blocks it accepts (in place of
    // its blocks of the same id and instance, or added) and refuses those
    // whose id (a container's sub-block id) its configuration lacks; a
    // tester holding no configuration accepts every block.
    std::vector<Bytes> records;
    uint8_t ackCode = 136;       // 136 or 138
    bool pace = true;            // 0x86 after each data packet but the last
    bool confirm = true;         // the final acknowledgement (0x81) of a download
    bool refuseUpload = false;   // status 1 to a request
    bool refuseDownload = false; // status 1 to op 10
    bool staleAck = false;       // acknowledgements echo the sequence number before
    bool damagePiece = false;    // the second piece record of an upload gets piece number 0
    // Sent as it is with the final acknowledgement in place of the report
    // of the blocks refused.
    std::optional<Bytes> refusalReport;

    // What the PC sent: the data packets and closing packet of downloads,
    // and every packet's operation in order.
    std::vector<Bytes> Downloaded();
    std::vector<uint8_t> Operations();
    std::vector<uint8_t> Sequences();

    std::vector<SimRecord> Answer(const PcRecord& rec);

private:
    SimRecord Ack(uint8_t sequence, uint8_t status, const Bytes& data = {}) const;
    // Takes the joined download into the configuration; the refusal report.
    Bytes TakeDownload();

    TesterSim& sim_;
    RemoteTester& remote_;
    std::mutex m_;
    std::vector<Bytes> downloaded_;
    std::vector<Bytes> pending_; // data packets of the download under way
    std::vector<uint8_t> ops_, seqs_;
    bool answering_ = false;
};

} // namespace testersim
