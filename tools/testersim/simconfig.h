// The configuration side of a simulated tester, written from the tester's
// point of view: it joins the packets of a download back into whole
// records, and cuts a configuration into the data packets it answers a
// request with (table blocks entry by entry, long records in pieces).
//
//   testersim::ConfigJoin join = testersim::JoinDownload(packets);
//   auto packets = testersim::CutUpload(records, 7);
#pragma once

#include "testersim.h"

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

} // namespace testersim
