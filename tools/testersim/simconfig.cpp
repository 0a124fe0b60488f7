/*
 * Turns configuration records into fixed-size packets and back, and plays the tester's part in
 * uploads and downloads. For an upload, Answer has the held records cut into packets, with tables
 * sent entry by entry. For a download it gathers packets until one carries the last flag, then
 * joins them, merges the result into the held records and reports what was refused. The held
 * records and the pending packets are shared state, which Answer uses under the mutex.
 */
#include "simconfig.h"

#include "hxcfgconfigwrap.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace testersim {

namespace {

uint16_t Word(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

// How the tester keeps each table: entries of n bytes; where a table travels
// in two parts, the id of each part.
struct Table {
    uint16_t id;
    size_t entry;
    int kind; // 0 three entries, 1 instance + 1, 2 instance / 10, 3 two parts, 4 entry records in pieces
    // Size of the rebuilt record with its 5-byte header, so table 167 has 5 + 10 * 55 = 555. With
    // 0 the record is as long as its entries.
    size_t stored;
    uint16_t first = 0, second = 0;
    int fixed = 0; // two parts with a fixed count
};
const Table kTables[] = {
    {146, 17, 0, 56},
    {147, 17, 0, 56},
    {150, 33, 0, 104},
    {168, 80, 0, 245},
    {169, 80, 0, 245},
    {170, 232, 0, 701},
    {167, 55, 1, 555},
    {213, 71, 1, 715},
    {176, 50, 1, 505},
    {251, 210, 2, 6305},
    {171, 291, 3, 1751, 171, 172, 6},
    {185, 291, 3, 0, 184, 185},
    {244, 292, 3, 0, 243, 244},
    {247, 292, 3, 0, 246, 247},
    {259, 298, 4, 0},
    {264, 308, 4, 0},
    {270, 308, 4, 0},
    {274, 323, 4, 0},
};
const Table* TableOf(uint16_t id) {
    for (const Table& t : kTables)
        if (t.id == id) return &t;
    return nullptr;
}
// Finds a table by either part. Id 171 is both a table and its own first part, as 185 is both a
// table and its own second part, so a receiver has to try this lookup before TableOf.
const Table* TableOfPart(uint16_t id) {
    for (const Table& t : kTables)
        if (t.kind == 3 && (t.first == id || t.second == id)) return &t;
    return nullptr;
}

Bytes Header(size_t length, uint16_t id, uint8_t instance) {
    return {uint8_t(length), uint8_t(length >> 8), uint8_t(id), uint8_t(id >> 8), instance};
}

// The packets one answer is made of.
class Cutter {
public:
    // Starting a packet here means packets_.back() is valid from the first Put on.
    explicit Cutter(uint8_t op) : op_(op) { Start(); }
    void Put(const Bytes& rec) {
        // A record is not split here: if it does not fit the rest of the packet, it opens the
        // next. It must itself fit into kConfigPacketData.
        if (used_ + rec.size() > kConfigPacketData) Start();
        std::copy(rec.begin(), rec.end(), packets_.back().begin() + 3 + used_);
        used_ += rec.size();
    }
    // Wraps a long record, header included, into pieces with id 215, numbered from 1 in the
    // instance byte. Each piece gets a packet to itself: a 303-byte record travels as 267 and 36
    // bytes.
    void PutLong(const Bytes& rec) {
        uint8_t number = 1;
        for (size_t at = 0; at < rec.size(); at += 267, ++number) {
            const size_t n = std::min<size_t>(267, rec.size() - at);
            Bytes piece = Header(n + 5, 215, number);
            piece.insert(piece.end(), rec.begin() + at, rec.begin() + at + n);
            Start();
            Put(piece);
        }
        Start();
    }
    std::vector<Bytes> Finish() {
        // The last flag goes on whatever packet is open, which after PutLong may be an empty one.
        // The packets are moved out, so the cutter is finished after this.
        packets_.back()[2] = 1;
        return std::move(packets_);
    }

private:
    void Start() {
        // An empty open packet is reused, so repeated starts leave no blank packets in the middle.
        if (!packets_.empty() && used_ == 0) return;
        Bytes packet(kConfigPacketSize, 0);
        packet[1] = op_;
        packets_.push_back(std::move(packet));
        used_ = 0;
    }
    uint8_t op_;
    size_t used_ = 0;
    std::vector<Bytes> packets_;
};

// Reads the entry count out of the instance byte: 9 means 10 entries for kind 1, and 50 means 5
// for kind 2. The count is capped by the whole entries present. The record must have at least its
// 5 header bytes.
int EntriesOf(const Table& t, const Bytes& rec) {
    const int inst = rec.size() >= 5 ? rec[4] : 0;
    int n = t.kind == 0 ? 3 : t.kind == 1 ? inst + 1 : t.kind == 2 ? inst / 10 : t.fixed ? t.fixed : inst;
    return std::min<int>(n, int((rec.size() - 5) / t.entry));
}

bool IsContainer(uint16_t id) {
    return id == 160 || id == 165 || id == 249 || id == 269;
}
// What names a block in the tester: its id and, for a container, its
// sub-block id.
std::pair<uint16_t, uint16_t> BlockName(const Bytes& rec) {
    const uint16_t id = Word(&rec[2]);
    return {id, IsContainer(id) && rec.size() >= 7 ? Word(&rec[5]) : uint16_t(0)};
}
// Whether a written record takes the place of a held one: a table by its
// id, any other block by its name and instance.
bool SamePlace(const Bytes& held, const Bytes& written) {
    if (held.size() < 5 || BlockName(held) != BlockName(written)) return false;
    // In a table the instance byte depends on the number of entries, so comparing it would make a
    // table of another length look like a different block.
    return TableOf(Word(&written[2])) || held[4] == written[4];
}

} // namespace

Bytes RefusalReport(const std::vector<uint16_t>& words, size_t accepted, size_t refused) {
    // {shown when 0, -, word count, 50 words, no more taken, accepted, refused}
    Bytes report(108, 0);
    report[0] = refused ? 0 : 1;
    const size_t n = std::min<size_t>(words.size(), 50);
    // The word list stops at 50, while the accepted and refused counts below still cover
    // everything.
    report[2] = uint8_t(n);
    for (size_t i = 0; i < n; ++i) {
        report[3 + 2 * i] = uint8_t(words[i]);
        report[4 + 2 * i] = uint8_t(words[i] >> 8);
    }
    report[104] = uint8_t(accepted);
    report[105] = uint8_t(accepted >> 8);
    report[106] = uint8_t(refused);
    report[107] = uint8_t(refused >> 8);
    return report;
}

Bytes MakeConfigRecord(uint16_t id, uint8_t instance, const Bytes& payload) {
    Bytes rec = Header(payload.size() + 5, id, instance);
    rec.insert(rec.end(), payload.begin(), payload.end());
    return rec;
}

// Cuts the records into the packets of one answer. Records under 5 bytes are left out; blocks that
// are no table go whole, or in pieces when too long for a packet.
std::vector<Bytes> CutUpload(const std::vector<Bytes>& records, uint8_t operation) {
    Cutter cut(operation);
    for (const Bytes& rec : records) {
        if (rec.size() < 5) continue;
        const Table* t = TableOf(Word(&rec[2]));
        if (!t) {
            if (rec.size() <= kConfigPacketData)
                cut.Put(rec);
            else
                cut.PutLong(rec);
            continue;
        }
        const int n = EntriesOf(*t, rec);
        for (int i = 0; i < n; ++i) {
            const uint8_t* e = rec.data() + 5 + size_t(i) * t->entry;
            // Gives a stretch of the entry a header of its own, with the entry's index from 0 as
            // instance.
            auto entry = [&](uint16_t id, size_t from, size_t count) {
                Bytes sub = Header(count + 5, id, uint8_t(i));
                sub.insert(sub.end(), e + from, e + from + count);
                return sub;
            };
            if (t->kind == 3) {
                // Both parts carry the same index; an entry of 291 bytes goes as 120 and 171.
                cut.Put(entry(t->first, 0, 120));
                cut.Put(entry(t->second, 120, t->entry - 120));
            } else if (t->kind == 4) {
                cut.PutLong(entry(t->id, 0, t->entry));
            } else {
                cut.Put(entry(t->id, 0, t->entry));
            }
        }
    }
    return cut.Finish();
}

ConfigJoin JoinDownload(const std::vector<Bytes>& packets) {
    ConfigJoin out;
    std::map<uint16_t, std::vector<Bytes>> entries; // table id -> entries in arrival order
    std::map<uint16_t, Bytes> firstParts;
    // The map sorts by id, so the order in which tables first arrived is kept apart for the
    // rebuilding below.
    std::vector<uint16_t> order;
    Bytes longRec;
    size_t longWanted = 0;

    auto addEntry = [&](uint16_t id, Bytes e) {
        if (!entries.count(id)) order.push_back(id);
        entries[id].push_back(std::move(e));
    };
    // A record put together from pieces is one entry if its table is of kind 4, and otherwise a
    // complete block.
    auto takeWhole = [&](const Bytes& rec) {
        const uint16_t id = Word(&rec[2]);
        if (const Table* t = TableOf(id); t && t->kind == 4)
            addEntry(id, Bytes(rec.begin() + 5, rec.end()));
        else
            out.records.push_back(rec);
    };
    for (const Bytes& packet : packets) {
        if (packet.size() < kConfigPacketSize) {
            out.damaged = true;
            continue;
        }
        // The closing packet holds no records; its 8 bytes are kept apart and it is not counted.
        if (packet[1] == 1) {
            out.closing.assign(packet.begin() + 3, packet.begin() + 11);
            continue;
        }
        ++out.packets;
        out.lastFlags += packet[2] ? 1 : 0;
        size_t at = 3;
        while (at + 2 <= packet.size()) {
            const size_t len = Word(&packet[at]);
            // Packets are filled up with zeros, so a zero length marks the end of the records.
            if (len == 0) break;
            // Without a usable length the next record cannot be found, so the rest of this packet
            // is dropped.
            if (len < 5 || at + len > packet.size()) {
                out.damaged = true;
                break;
            }
            Bytes rec(packet.begin() + at, packet.begin() + at + len);
            at += len;
            const uint16_t id = Word(&rec[2]);
            if (id == 215) {
                if (rec[4] == 1) {
                    longRec.clear();
                    // The first piece begins with the long record's own header, whose first word
                    // is the full length to wait for.
                    longWanted = Word(&rec[5]);
                }
                longRec.insert(longRec.end(), rec.begin() + 5, rec.end());
                if (longRec.size() >= longWanted) {
                    if (longRec.size() != longWanted)
                        out.damaged = true;
                    else
                        takeWhole(longRec);
                    longRec.clear();
                    longWanted = 0;
                }
                continue;
            }
            // Has to come before the TableOf lookup, which would take the first part of table 171
            // for a complete entry.
            if (const Table* t = TableOfPart(id)) {
                if (id == t->first) {
                    firstParts[t->id] = Bytes(rec.begin() + 5, rec.end());
                } else {
                    // Parts are paired by arrival: a second part completes the first part last
                    // held for its table.
                    Bytes e = firstParts[t->id];
                    e.insert(e.end(), rec.begin() + 5, rec.end());
                    // Table 171 is the one whose second part has a different id from the table;
                    // the others use the table's id there.
                    addEntry(id == 172 ? 171 : id, std::move(e));
                }
                continue;
            }
            if (const Table* t = TableOf(id); t && t->kind != 4) {
                addEntry(id, Bytes(rec.begin() + 5, rec.end()));
                continue;
            }
            out.records.push_back(std::move(rec));
        }
    }
    // Pieces left over mean that a long record was cut short.
    if (!longRec.empty()) out.damaged = true;
    // Tables rebuilt as the tester stores them.
    for (uint16_t id : order) {
        const Table& t = *TableOf(id);
        const std::vector<Bytes>& list = entries[id];
        const int n = int(list.size());
        Bytes payload;
        for (const Bytes& e : list)
            payload.insert(payload.end(), e.begin(), e.end());
        // The reverse of EntriesOf: three entries give 2 for kind 0, five give 50 for kind 2, and
        // the six of table 171 give 5.
        uint8_t inst = uint8_t(t.kind == 0   ? n - 1
                               : t.kind == 1 ? n - 1
                               : t.kind == 2 ? n * 10
                               : t.fixed     ? n - 1
                                             : n);
        // Tables of a set size are filled up with zeros: two entries of table 167 grow from 110 to
        // 550 bytes, the header coming on top.
        if (t.stored) payload.resize(t.stored - 5, 0);
        out.records.push_back(MakeConfigRecord(id, inst, payload));
    }
    return out;
}

} // namespace testersim

namespace testersim {

ConfigTester::~ConfigTester() {
    // The hook holds a pointer to this object, so it must be gone before the object is.
    if (answering_) sim_.SetPcRecordHook(nullptr);
}

// On failure the error text is set and the caller's records stay as they were.
bool LoadConfigFile(const std::string& path, std::vector<Bytes>* records, std::string* error) {
    CHxcfgConfigWrap file;
    if (file.LoadFile(path.c_str()) != 1) {
        *error = "cannot read the configuration file " + path;
        return false;
    }
    records->clear();
    // A record starts with its own length, header included, which gives the end of the copy.
    for (const BYTE* rec = file.NextRecord(nullptr); rec; rec = file.NextRecord(rec))
        records->emplace_back(rec, rec + Word(rec));
    return true;
}

// One short or rejected record makes this return false before anything is saved.
bool SaveConfigFile(const std::string& path, const std::vector<Bytes>& records) {
    CHxcfgConfigWrap file;
    for (const Bytes& rec : records)
        if (rec.size() < 5 || !file.AddRecords(rec.data(), 1)) return false;
    return file.Save(path.c_str()) != FALSE;
}

// Runs the change under the mutex, so it cannot fall into the middle of an answer. The mutex is
// not recursive: the change must not call Update, Downloaded, Operations or Sequences, or it would
// deadlock.
void ConfigTester::Update(const std::function<void(ConfigTester&)>& change) {
    std::lock_guard<std::mutex> g(m_);
    change(*this);
}

void ConfigTester::AnswerOnItsOwn(bool on) {
    answering_ = on;
    if (on)
        sim_.SetPcRecordHook([this](const PcRecord& rec) { return Answer(rec); });
    else
        sim_.SetPcRecordHook(nullptr);
}

std::vector<Bytes> ConfigTester::Downloaded() {
    std::lock_guard<std::mutex> g(m_);
    return downloaded_;
}
std::vector<uint8_t> ConfigTester::Operations() {
    std::lock_guard<std::mutex> g(m_);
    return ops_;
}
std::vector<uint8_t> ConfigTester::Sequences() {
    std::lock_guard<std::mutex> g(m_);
    return seqs_;
}

SimRecord ConfigTester::Ack(uint8_t sequence, uint8_t status, const Bytes& data) const {
    // A stale acknowledgement names the sequence before this one; for 0 that wraps to 255.
    Bytes d = {0, ackCode, 0, 0, uint8_t(staleAck ? sequence - 1 : sequence), status};
    d.insert(d.end(), data.begin(), data.end());
    return SimRecord{0xFC, d, false};
}

std::vector<SimRecord> ConfigTester::Answer(const PcRecord& rec) {
    // Whatever is not a full configuration packet goes to remote_, before the mutex is taken and
    // without being logged.
    if (rec.type != 0xFD || rec.data.size() < 4 + kConfigPacketSize || rec.data[0] != 0 || rec.data[1] != 12)
        return remote_.Answer(rec);
    const Bytes packet(rec.data.begin() + 4, rec.data.begin() + 4 + kConfigPacketSize);
    const uint8_t seq = packet[0], op = packet[1];
    std::lock_guard<std::mutex> g(m_);
    ops_.push_back(op);
    seqs_.push_back(seq);
    std::vector<SimRecord> out;
    switch (op) {
    case 4:
    case 8:
    case 12:
    case 15: {
        if (refuseUpload) {
            out.push_back(Ack(seq, 1, {1}));
            break;
        }
        out.push_back(Ack(seq, 0));
        // Operation 4 is answered with 7, 8 with 9, and both 12 and 15 with 14.
        const uint8_t answerOp = op == 4 ? 7 : op == 8 ? 9 : 14;
        int piecesSeen = 0;
        for (Bytes& p : CutUpload(records, answerOp)) {
            // Offset 5 is the id of the packet's first record and 7 its instance byte. Pieces open
            // their own packet, so looking there finds each one; the second gets number 0 in place
            // of 2.
            if (damagePiece && Word(&p[5]) == 215 && ++piecesSeen == 2) p[7] = 0;
            Bytes d = {0, 140, 0, 0};
            d.insert(d.end(), p.begin(), p.end());
            out.push_back(SimRecord{0xFC, d, false});
        }
        break;
    }
    case 10:
        // Packets of a download that never reached its last flag must not mix with the new one.
        pending_.clear();
        out.push_back(refuseDownload ? Ack(seq, 1, {1}) : Ack(seq, 0x82));
        break;
    case 5:
    case 13:
        downloaded_.push_back(packet);
        pending_.push_back(packet);
        if (!packet[2]) {
            if (pace) out.push_back(Ack(seq, 0x86));
            break;
        }
        // The last flag ends the download: the tester takes it over and
        // confirms it to this packet, which the PC's link waits for.
        {
            // The download is taken over even when no confirmation goes out, and a preset
            // refusalReport changes only what is reported, not what is stored.
            const Bytes report = TakeDownload();
            if (confirm) out.push_back(Ack(seq, 0x81, refusalReport ? *refusalReport : report));
        }
        break;
    case 1:
        // The closing packet follows the confirmed download unanswered.
        downloaded_.push_back(packet);
        break;
    default:
        break;
    }
    return out;
}

// Merges the pending packets into the held records and returns the report. The caller must hold
// the mutex, as Answer does.
Bytes ConfigTester::TakeDownload() {
    const ConfigJoin join = JoinDownload(pending_);
    pending_.clear();
    // Names are collected before the merge, and only blocks with a name already held are accepted.
    // With no named record held, everything is.
    std::set<std::pair<uint16_t, uint16_t>> known;
    for (const Bytes& rec : records)
        if (rec.size() >= 5) known.insert(BlockName(rec));
    std::vector<uint16_t> words;
    size_t accepted = 0, refused = 0;
    for (const Bytes& rec : join.records) {
        const auto name = BlockName(rec);
        if (!known.empty() && !known.count(name)) {
            ++refused;
            words.push_back(name.first);
            // A refused container adds two words, so one container and one plain block give 3
            // words but a refused count of 2.
            if (IsContainer(name.first)) words.push_back(name.second);
            continue;
        }
        ++accepted;
        auto held = std::find_if(records.begin(), records.end(),
                                 [&](const Bytes& h) { return SamePlace(h, rec); });
        // A block other than a profile that the tester holds once is a
        // setting: its byte at offset 4 is its value, not an instance.
        const auto named = [&](const Bytes& h) { return h.size() >= 5 && BlockName(h) == name; };
        if (held == records.end() && !IsContainer(name.first) &&
            std::count_if(records.begin(), records.end(), named) == 1)
            held = std::find_if(records.begin(), records.end(), named);
        // Replacing in place keeps the order of later uploads; a further instance of a known block
        // is appended.
        if (held != records.end())
            *held = rec;
        else
            records.push_back(rec);
    }
    return RefusalReport(words, accepted, refused);
}

} // namespace testersim
