// The measurement-protocol store of a simulated tester, as the tester sees
// it: it answers the PC's protocol-list requests (0xFD with data byte 1 =
// 0x0A) with its list (0xFC entries, layout 1 or 2), sends a protocol that
// the PC downloads as measurement-protocol records built from a .hmp file,
// deletes and renames protocols and answers each (0xFC), with a fresh list
// after the last deletion and after a rename. Faults: refusals with a
// reason, silence, entry layout 3, wrong counts, short entries, long names,
// a protocol sent while a request waits for its answer.
//
// Also the tester's file uploads: a file cut into 0xE4 segments.
//
//   testersim::ProtocolStore store(sim);
//   store.Add(testersim::StoredProtocol::FromHmp(image, "Test 1", 7));
//   store.AnswerOnItsOwn(true);
//   for (auto& r : testersim::UploadSegments(file, {.nominal = 255})) sim.Send(r);
#pragma once

#include "simremote.h"
#include "testersim.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testersim {

// One protocol in the tester.
struct StoredProtocol {
    uint16_t number = 0;
    uint8_t stamp[7] = {};
    uint16_t attribute = 0;
    Bytes extra; // 120 bytes sent when not empty
    std::string name;
    Bytes image; // the protocol as a .hmp file

    // A protocol from a .hmp image: a container, or an older protocol file
    // (the addresses, then an image of layout 2, 3 or 4); false when the
    // image is neither.
    static bool FromHmp(const Bytes& image, const std::string& name, uint16_t number, StoredProtocol* out);
};

// A container record: u16 length, u16 type, the u16 line field in version
// 6, the body.
Bytes MakeMpRecord(int version, uint16_t type, const Bytes& body);

// A protocol file's bytes; false when it cannot be read.
bool ReadFileBytes(const std::string& path, Bytes* bytes);

// The records of a .hmp container image (its version 5 or 6 in *version);
// false when it is none.
bool ReadHmpRecords(const Bytes& image, std::vector<Bytes>* records, int* version);

// How a protocol travels: the first 0xFD frame (sub-type, three bytes, then
// the stream; a version-5 frame ends with two more bytes), then 0xFE frames;
// every frame's stream begins with a block identity record, and a record
// longer than a part goes in fragment records.
struct ProtocolCut {
    size_t frameStream = 1000; // stream bytes per frame
    size_t partSize = 863;     // data bytes of a fragment (version 6; version 5 always 863)
    uint8_t transferId = 1;
};
// The measurement-protocol records of a protocol image. The records that
// the PC writes itself (notes, customer and installer addresses) are left
// out. An older protocol file travels as its image: a first 0xFD block whose
// sub-type is the layout, then 0xFE blocks of frameStream bytes.
std::vector<SimRecord> CutProtocol(const Bytes& image, const ProtocolCut& cut = {});
// Whether an image that holds no container (ReadHmpRecords refused it) is an
// older protocol file: no block file's header, the two address blocks (320
// bytes), then an image of layout 2, 3 or 4.
bool HasOlderProtocolShape(const Bytes& image);

struct ProtocolFaults {
    bool silent = false;     // answers nothing
    uint8_t layout = 2;      // entry layout: 1, 2, or any other (which the PC cannot read)
    int count = -1;          // the count the entries carry; -1: the real one
    size_t cutEntries = 0;   // entries cut to this many data bytes (0: whole)
    int nameLength = -1;     // name length byte of every entry (the name padded with 'x')
    int refuseDownload = -1; // reason of a refusal; -1 answers
    int refuseDelete = -1;
    int refuseRename = -1;
    int streamFirst = -1; // the protocol of this number is sent before any answer
};

// The tester's side of the protocol list. Records other than list requests
// go to the remote-operation tester when one is given, or to `others`.
class ProtocolStore {
public:
    explicit ProtocolStore(TesterSim& sim, RemoteTester* remote = nullptr);
    ProtocolStore(TesterSim& sim, PcRecordHook others) : sim_(sim), others_(std::move(others)) {}
    ~ProtocolStore();
    ProtocolStore(const ProtocolStore&) = delete;
    ProtocolStore& operator=(const ProtocolStore&) = delete;

    void AnswerOnItsOwn(bool on);
    // Changes the fields below while the store may be answering.
    void Update(const std::function<void(ProtocolStore&)>& change);

    uint16_t capacity = 50;
    std::vector<StoredProtocol> protocols;
    ProtocolFaults faults;
    ProtocolCut cut;
    // Told each protocol-list request before it is answered (reader thread).
    std::function<void(const Bytes& request)> onRequest;

    // The list requests the PC sent (their 142 data bytes), in order.
    std::vector<Bytes> Requests();
    // Waits until that many requests arrived.
    bool WaitRequests(size_t n, int timeoutMs);

    std::vector<SimRecord> Answer(const PcRecord& rec);
    // The records of a stored protocol as a download sends them (none when
    // the store has no such number).
    std::vector<SimRecord> Download(uint16_t number);
    // The list as entry replies (sequence byte seq).
    std::vector<SimRecord> ListReplies(uint8_t seq);

private:
    SimRecord Reply(uint8_t seq, uint8_t kind, uint16_t result, uint8_t reason) const;
    StoredProtocol* Find(uint16_t number);
    std::vector<SimRecord> DownloadLocked(uint16_t number);

    TesterSim& sim_;
    PcRecordHook others_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Bytes> requests_;
    uint8_t transfer_ = 0;
    bool answering_ = false;
};

// A file upload as 0xE4 segments.
struct UploadCut {
    uint8_t nominal = 255; // data bytes of every segment but the last
    uint8_t kind = 0;
    uint8_t target = 1;
    int drop = -1; // the segment of this index is left out
};
std::vector<SimRecord> UploadSegments(const Bytes& file, const UploadCut& cut = {});

} // namespace testersim
