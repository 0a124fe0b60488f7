/*
 * Plays the part of a tester that stores protocols: it lists, renames, deletes and sends them when
 * the PC asks, and builds the segments of an upload. A stored protocol is a whole file image; for
 * a transfer its records are read out, over-long ones are cut into numbered fragments, and the
 * pieces are packed into frames. The store takes PC records through a hook, keeps the list
 * requests and passes other records on. One mutex guards the protocols and requests while it
 * answers, and a set of faults can change or hold back the answers.
 */
#include "simprotocols.h"
#include "simrecords.h"

#include "structfile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testersim {

namespace {

constexpr uint8_t kAnswerType = 0xFC, kRequestType = 0xFD;
constexpr uint8_t kListGroup = 0x0A, kReplyGroup = 0x8A;
constexpr uint8_t kCmdList = 4, kCmdDownload = 5, kCmdDelete = 6, kCmdRename = 7;
constexpr uint8_t kReplyEntry = 2, kReplyDelete = 3, kReplyRename = 4, kReplyDownload = 5;
constexpr uint16_t kRefused = 0xFFFF;
// Record types of the container: block identity, fragment, and those the
// PC writes itself.
constexpr uint16_t kIdentityType = 15, kFragmentType = 107, kNotesType = 264, kCustomerType = 265,
                   kInstallerType = 266;
constexpr size_t kV5PartSize = 863;
constexpr size_t kFileHeader = 46, kListCountAt = 25;
// An older protocol file: four customer and four installer lines of 40
// bytes, then the protocol image, its layout in the first byte.
constexpr size_t kOlderAddresses = 320;

// Low byte first. Neither this nor Get32 checks the size, so callers make sure that the bytes are
// there.
uint16_t Get16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

// The length counts the header too, 4 bytes in version 5 and 6 in version 6, where a zero word
// follows the type. A 4-byte body thus gives 8 or 10 bytes.
Bytes MakeMpRecord(int version, uint16_t type, const Bytes& body) {
    Bytes r;
    Put16(r, uint16_t((version == 6 ? 6 : 4) + body.size()));
    Put16(r, type);
    if (version == 6) Put16(r, 0);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// Tells the version by the last two characters of the name at offset 6, then walks the record
// list. A false result can leave the records read before the bad one in *records, and *version
// set, so callers use them only after true.
bool ReadHmpRecords(const Bytes& image, std::vector<Bytes>* records, int* version) {
    records->clear();
    if (image.size() < kFileHeader + kListCountAt + 2 || Get16(image, 0) != CStructFile::kHeaderLength)
        return false;
    const std::string name(reinterpret_cast<const char*>(image.data() + 6),
                           strnlen((const char*)image.data() + 6, 36));
    if (name.size() < 2) return false;
    const std::string tail = name.substr(name.size() - 2);
    if (tail != "V5" && tail != "V6") return false;
    *version = tail == "V6" ? 6 : 5;
    // The offset at 55 counts from the end of the 46-byte file header: a value of 100 puts the
    // record count at 146. The size test above covers the bytes read here.
    const size_t list = kFileHeader + Get32(image, 55);
    if (list + 2 > image.size()) return false;
    const uint16_t count = Get16(image, list);
    size_t at = list + 2;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + 4 > image.size()) return false;
        const uint16_t len = Get16(image, at);
        if (len < 4 || at + len > image.size()) return false;
        records->emplace_back(image.begin() + long(at), image.begin() + long(at + len));
        at += len;
    }
    return true;
}

// This shape has no signature, so it is told by two bytes: the first differs from a block file's,
// and the one after the 320 address bytes is 2, 3 or 4. The size test comes before that byte is
// read.
bool HasOlderProtocolShape(const Bytes& image) {
    return !(image.size() > 6 && image[0] == CStructFile::kHeaderLength) && image.size() > kOlderAddresses &&
           image[kOlderAddresses] >= 2 && image[kOlderAddresses] <= 4;
}

bool StoredProtocol::FromHmp(const Bytes& image, const std::string& name, uint16_t number,
                             StoredProtocol* out) {
    std::vector<Bytes> records;
    int version = 0;
    if (!ReadHmpRecords(image, &records, &version) && !HasOlderProtocolShape(image)) return false;
    *out = StoredProtocol{};
    out->number = number;
    out->name = name;
    out->image = image;
    return true;
}

std::vector<SimRecord> CutProtocol(const Bytes& image, const ProtocolCut& cut) {
    std::vector<Bytes> records;
    int version = 0;
    std::vector<SimRecord> out;
    if (!ReadHmpRecords(image, &records, &version)) {
        if (!HasOlderProtocolShape(image)) return out;
        return SplitOldProtocol(image[kOlderAddresses],
                                Bytes(image.begin() + kOlderAddresses + 1, image.end()),
                                std::max<size_t>(cut.frameStream, 2));
    }
    const size_t partSize = version == 6 ? std::max<size_t>(cut.partSize, 1) : kV5PartSize;
    const size_t partHead = version == 6 ? 7 : 5;
    // The stream pieces: each record as it stands, or its fragments.
    std::vector<Bytes> pieces;
    for (const Bytes& r : records) {
        const uint16_t type = Get16(r, 2);
        if (type == kNotesType || type == kCustomerType || type == kInstallerType) continue;
        // The 10 is the larger of the two identity sizes, so a record passed whole fits a frame
        // with its identity in either version.
        if (r.size() + 10 <= cut.frameStream) {
            pieces.push_back(r);
            continue;
        }
        uint8_t part = 1;
        // The record is cut with its own header, so the parts joined in order give it back. In
        // version 5 a record of 2000 bytes makes parts of 863, 863 and 274, numbered from 1, and
        // the first fragment's length is 868.
        for (size_t at = 0; at < r.size(); at += partSize, ++part) {
            const size_t n = std::min(partSize, r.size() - at);
            Bytes frag;
            Put16(frag, uint16_t(partHead + n));
            Put16(frag, kFragmentType);
            if (version == 6) Put16(frag, 0);
            frag.push_back(part);
            frag.insert(frag.end(), r.begin() + long(at), r.begin() + long(at + n));
            pieces.push_back(frag);
        }
    }
    // Frames: a block identity, then as many pieces as fit.
    std::vector<Bytes> streams;
    const size_t identitySize = version == 6 ? 10 : 8;
    Bytes current;
    for (const Bytes& p : pieces) {
        // The test for an empty frame lets a piece that is too large by itself go out alone and
        // avoids a frame without pieces. The extra bytes at the start and end of the first frame
        // are not counted.
        if (!current.empty() && identitySize + current.size() + p.size() > cut.frameStream) {
            streams.push_back(current);
            current.clear();
        }
        current.insert(current.end(), p.begin(), p.end());
    }
    // Also reached with no pieces at all: the transfer is then one frame that holds its identity
    // and no records.
    streams.push_back(current);
    for (size_t i = 0; i < streams.size(); ++i) {
        const uint8_t more = i + 1 < streams.size() ? 1 : 0;
        Bytes data;
        if (i == 0) data = {uint8_t(version), 0, 0, 0};
        const Bytes identity = MakeMpRecord(version, kIdentityType, {15, cut.transferId, uint8_t(i), more});
        data.insert(data.end(), identity.begin(), identity.end());
        data.insert(data.end(), streams[i].begin(), streams[i].end());
        if (i == 0 && version == 5) data.insert(data.end(), {0, 0});
        out.push_back(SimRecord{i == 0 ? kProtocolFirst : kProtocolNext, data, true});
    }
    return out;
}

// ---- the store ----------------------------------------------------------------------------------

ProtocolStore::ProtocolStore(TesterSim& sim, RemoteTester* remote) : sim_(sim) {
    // The lambda keeps the pointer, so the remote tester must outlive the store.
    if (remote) others_ = [remote](const PcRecord& rec) { return remote->Answer(rec); };
}

ProtocolStore::~ProtocolStore() {
    if (answering_) sim_.SetPcRecordHook(nullptr);
}

void ProtocolStore::AnswerOnItsOwn(bool on) {
    answering_ = on;
    if (on)
        sim_.SetPcRecordHook([this](const PcRecord& rec) { return Answer(rec); });
    else
        sim_.SetPcRecordHook(nullptr);
}

// change runs with m_ held, and the mutex is not recursive: it may touch the fields but must not
// call methods that lock, such as Requests or Download.
void ProtocolStore::Update(const std::function<void(ProtocolStore&)>& change) {
    std::lock_guard<std::mutex> g(m_);
    change(*this);
}

std::vector<Bytes> ProtocolStore::Requests() {
    std::lock_guard<std::mutex> g(m_);
    return requests_;
}

bool ProtocolStore::WaitRequests(size_t n, int timeoutMs) {
    std::unique_lock<std::mutex> g(m_);
    // n is compared with all requests kept so far, not with those that arrive during the wait.
    return cv_.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= n; });
}

// The first match wins. Callers hold m_, and the pointer is good only until protocols changes.
StoredProtocol* ProtocolStore::Find(uint16_t number) {
    for (StoredProtocol& p : protocols)
        if (p.number == number) return &p;
    return nullptr;
}

SimRecord ProtocolStore::Reply(uint8_t seq, uint8_t kind, uint16_t result, uint8_t reason) const {
    Bytes d = {0, kReplyGroup, 0, 0, seq, kind};
    Put16(d, result);
    d.push_back(reason);
    return SimRecord{kAnswerType, d, false};
}

std::vector<SimRecord> ProtocolStore::ListReplies(uint8_t seq) {
    std::vector<SimRecord> out;
    const uint16_t count = uint16_t(faults.count >= 0 ? faults.count : int(protocols.size()));
    auto entry = [&](const StoredProtocol* p) {
        Bytes d = {0, kReplyGroup, 0, 0, seq, kReplyEntry, faults.layout};
        Put16(d, capacity);
        Put16(d, count);
        Put16(d, p ? p->number : 0);
        if (p) {
            const Bytes extra = p->extra.empty() ? Bytes(120, 0) : p->extra;
            std::string name = p->name;
            const int n = faults.nameLength >= 0 ? faults.nameLength : int(name.size());
            name.resize(size_t(std::clamp(n, 0, 255)), 'x');
            if (faults.layout == 1) {
                for (int i : {5, 4, 3, 2, 1})
                    d.push_back(p->stamp[i]);
            } else {
                d.insert(d.end(), p->stamp, p->stamp + 7);
            }
            Put16(d, p->attribute);
            d.push_back(p->extra.empty() ? 0 : 1);
            // A non-empty extra must hold at least 120 bytes, as exactly 120 are copied.
            d.insert(d.end(), extra.begin(), extra.begin() + 120);
            d.push_back(uint8_t(name.size()));
            d.insert(d.end(), name.begin(), name.end());
        }
        if (faults.cutEntries && d.size() > faults.cutEntries) d.resize(faults.cutEntries);
        out.push_back(SimRecord{kAnswerType, d, false});
    };
    // An empty store still answers, with a single entry of number 0 that has no protocol fields
    // and takes 13 bytes.
    if (protocols.empty()) entry(nullptr);
    for (const StoredProtocol& p : protocols)
        entry(&p);
    return out;
}

std::vector<SimRecord> ProtocolStore::Answer(const PcRecord& rec) {
    const bool listRequest = rec.type == kRequestType && rec.data.size() >= 6 && rec.data[1] == kListGroup;
    if (!listRequest) return others_ ? others_(rec) : std::vector<SimRecord>{};
    std::vector<SimRecord> out;
    std::lock_guard<std::mutex> g(m_);
    // Kept before any fault acts, so a silent store still shows what the PC asked. onRequest runs
    // with m_ held and must not call methods that lock it.
    requests_.push_back(rec.data);
    cv_.notify_all();
    if (onRequest) onRequest(rec.data);
    if (faults.silent) return out;
    if (faults.streamFirst >= 0) out = DownloadLocked(uint16_t(faults.streamFirst));
    const uint8_t seq = rec.data[4];
    const uint8_t command = rec.data[5];
    const uint16_t number = rec.data.size() >= 8 ? Get16(rec.data, 6) : 0;
    auto add = [&out](std::vector<SimRecord> more) { out.insert(out.end(), more.begin(), more.end()); };
    switch (command) {
    case kCmdList:
        add(ListReplies(seq));
        break;
    case kCmdDownload: {
        if (faults.refuseDownload >= 0 || !Find(number)) {
            out.push_back(Reply(seq, kReplyDownload, kRefused, uint8_t(std::max(faults.refuseDownload, 0))));
            break;
        }
        add(DownloadLocked(number));
        break;
    }
    case kCmdDelete: {
        const bool last = rec.data.size() >= 9 && rec.data[8] == 1;
        StoredProtocol* p = Find(number);
        if (faults.refuseDelete >= 0 || !p) {
            out.push_back(Reply(seq, kReplyDelete, kRefused, uint8_t(std::max(faults.refuseDelete, 0))));
        } else {
            protocols.erase(protocols.begin() + (p - protocols.data()));
            out.push_back(Reply(seq, kReplyDelete, 0, 0));
        }
        // The list follows the delete marked as last, refused or not: three deletes with the mark
        // on the third give three replies and one list.
        if (last) add(ListReplies(seq));
        break;
    }
    case kCmdRename: {
        StoredProtocol* p = Find(number);
        if (faults.refuseRename >= 0 || !p) {
            out.push_back(Reply(seq, kReplyRename, kRefused, uint8_t(std::max(faults.refuseRename, 0))));
        } else {
            const char* name = reinterpret_cast<const char*>(rec.data.data()) + 8;
            // The name ends at its first zero or with the record; a record of 8 bytes or fewer
            // gives an empty name.
            p->name.assign(name, strnlen(name, rec.data.size() > 8 ? rec.data.size() - 8 : 0));
            out.push_back(Reply(seq, kReplyRename, 0, 0));
        }
        add(ListReplies(seq));
        break;
    }
    default:
        break;
    }
    return out;
}

std::vector<SimRecord> ProtocolStore::Download(uint16_t number) {
    std::lock_guard<std::mutex> g(m_);
    return DownloadLocked(number);
}

// For callers that hold m_, as Answer does. Each download works on a copy of the cut settings with
// the next transfer id, so the frames of successive downloads can be told apart.
std::vector<SimRecord> ProtocolStore::DownloadLocked(uint16_t number) {
    const StoredProtocol* p = Find(number);
    if (!p) return {};
    ProtocolCut c = cut;
    c.transferId = ++transfer_;
    return CutProtocol(p->image, c);
}

bool ReadFileBytes(const std::string& path, Bytes* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// ---- uploads ------------------------------------------------------------------------------------

std::vector<SimRecord> UploadSegments(const Bytes& file, const UploadCut& cut) {
    // The segment layout: valid flag, total size, index, nominal size,
    // count, 255 data bytes, kind, target.
    constexpr size_t kValid = 7, kTotal = 8, kIndex = 12, kNominal = 16, kCount = 17, kData = 18, kKind = 273,
                     kTarget = 274, kSize = 275;
    std::vector<SimRecord> out;
    const size_t nominal = std::max<size_t>(cut.nominal, 1);
    // The index test sends one segment for an empty file. With a nominal size of 255, 600 bytes
    // make segments of 255, 255 and 90.
    for (size_t at = 0, index = 0; at < file.size() || index == 0; at += nominal, ++index) {
        const size_t n = std::min(nominal, file.size() - at);
        Bytes d(kSize, 0);
        d[kValid] = 1;
        Put32At(d, kTotal, uint32_t(file.size()));
        Put32At(d, kIndex, uint32_t(index));
        d[kNominal] = cut.nominal;
        d[kCount] = uint8_t(n);
        std::copy(file.begin() + long(at), file.begin() + long(at + n), d.begin() + kData);
        d[kKind] = cut.kind;
        d[kTarget] = cut.target;
        // A dropped segment still uses up its index, so the gap shows in the ones that follow.
        if (int(index) != cut.drop) out.push_back(SimRecord{0xE4, d, false});
        if (file.empty()) break;
    }
    return out;
}

} // namespace testersim
