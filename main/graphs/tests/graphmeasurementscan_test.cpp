// The measurement scan reads a trace in pieces on a few threads and settles
// what depends on record order between them afterwards: what it gives must
// be what a plain walk record by record gives with the same rules. Both run
// here over real trace files long enough to cross the pieces and batches,
// with rules of the test's own that put stops, steps back in time, passed
// over stretches and unreadable records where the pieces meet.
#include "graphmeasurementscan.h"
#include "lebytes.h"
#include "tracefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace graphmeasurementscan_test {
namespace {

constexpr BYTE kType = 0x70, kOtherType = 0x71;
constexpr DWORD kDevice = 0x01000100u;
constexpr WORD kDataBytes = 12;
constexpr __time64_t kBase = 1'800'000'000;
// The load's pieces from its first record: a small one, then full ones.
constexpr UINT kFirstPiece = 4096, kPiece = 32768;

// Record n of a trace, the same each time it is asked; variant makes a
// second trace differ from the first. Every 16th record is of another type
// (its bytes would belong to measurement 1), the 8th of 16 belongs to
// measurement 2 in a few stretches (so that whole pieces hold none of it)
// and to 3 elsewhere, the rest to measurement 1. The 4th of 16 is passed
// over; time is two seconds a record.
//   data: 0 measurement, 1 carries (bit 0), 2 GraphTake, 4 time, 8 value
void MakeRecord(UINT n, int variant, _STRACE& r) {
    r.dwDevId = kDevice;
    r.dwNr = 0;
    std::memset(&r.stTime, 0, sizeof r.stTime);
    r.bType = n % 16 == 15 ? kOtherType : kType;
    r.bFlag = 0;
    r.wLen = kDataBytes;
    BYTE* d = r.abData;
    const bool sparse = n < 2000 || (n >= 40000 && n < 41000) || n >= 75000;
    d[0] = n % 16 != 7 ? 1 : sparse ? 2 : 3;
    d[1] = (variant == 0 ? n % 7 : n % 5) == 0;
    d[2] = (BYTE)(n % 16 == 3 ? GraphTake::kPass : GraphTake::kTake);
    d[3] = 0;
    const DWORD time = 2 * n, value = 3 * n + 1 + (DWORD)variant * 1000000;
    for (int i = 0; i < 4; ++i) {
        d[4 + i] = (BYTE)(time >> (8 * i));
        d[8 + i] = (BYTE)(value >> (8 * i));
    }
}

struct Sample {
    int record;
    int x;
    __time64_t time;
    int value;
    int prev;    // the record of the entry taken before it, or -1
    int carried; // the value of the last entry before it that carries, or -1
    bool operator==(const Sample&) const = default;
};

// One measurement's records, with stops, openings and a step back in time
// put where a case wants them.
struct Rules {
    struct Entry {
        UINT record;
        GraphTake take;
        bool carries, opens;
        __time64_t time;
        DWORD value;
        bool operator==(const Entry&) const = default;
    };
    // Records [first, last] are taken so, whatever they say.
    struct Span {
        UINT first, last;
        GraphTake take;
    };
    // An entry may be this much earlier than the one before it.
    static constexpr __time64_t kSlack = 100;

    BYTE id = 1;
    std::vector<UINT> opensAt; // sorted
    std::vector<Span> spans;   // the first that holds a record decides
    UINT backAt = UINT_MAX;    // this record's time is backBy earlier
    __time64_t backBy = 0;
    __time64_t t0 = kBase; // the first sample's time

    bool Read(const _STRACE& r, UINT n, Entry* e) const {
        if (r.bType != kType || r.wLen < kDataBytes || r.abData[0] != id) return false;
        e->record = n;
        e->take = (GraphTake)r.abData[2];
        e->carries = (r.abData[1] & 1) != 0;
        e->opens = std::binary_search(opensAt.begin(), opensAt.end(), n);
        e->time = kBase + LeDword(r.abData + 4) - (n == backAt ? backBy : 0);
        e->value = LeDword(r.abData + 8);
        return true;
    }
    bool Opens(const Entry& e) const { return e.opens; }
    GraphTake Own(const Entry& e) const {
        for (const Span& s : spans)
            if (s.first <= e.record && e.record <= s.last) return s.take;
        return e.take;
    }
    bool Follows(const Entry& e, const Entry* previous) const {
        return e.time + kSlack >= (previous ? previous->time : t0);
    }
    bool Carries(const Entry& e) const { return e.carries; }
    void Make(const Entry& e, const Entry* previous, const Entry* carried, Sample* s) const {
        s->record = (int)e.record;
        s->time = e.time;
        s->x = (int)(e.time - t0);
        s->value = (int)e.value;
        s->prev = previous ? (int)previous->record : -1;
        s->carried = carried ? (int)carried->value : -1;
    }
    GraphRow RowOf(const Sample& s) const { return {s.time, s.x, s.record}; }
};

using Entry = Rules::Entry;
using Scan = CGraphMeasurementScan<Rules, Sample>;
using End = Scan::End;

// A trace file of MakeRecord's records. Offered for block reading or read
// one by one; its count may be told smaller than what can be read; records
// may fail when read one by one, or be damaged in the file itself.
class ScanTrace : public CGraphTraceSource {
public:
    ScanTrace(const std::string& name, UINT records, int variant) : written_(records), variant_(variant) {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() / ("mscan_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(serial++) + "_" + name + ".qtf");
        _STraceDevice dev{};
        dev.dwDevId = kDevice;
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        file_.SetParams(-1, 0, -1);
        opened_ = file_.Open(Wide().c_str(), devs, &n, FALSE, FALSE, FALSE);
        _STRACE r{};
        for (UINT i = 0; i < records && opened_; ++i) {
            MakeRecord(i, variant, r);
            opened_ = file_.AppendRecord(&r);
        }
    }
    ~ScanTrace() override {
        file_.Close();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool Opened() const { return opened_; }

    // Closes the file, gives each of these records the number of the one
    // before it on disk (so that neither a block reading nor ReadRecord
    // takes it) and opens the file again for reading.
    bool Damage(const std::vector<UINT>& records) {
        const UINT64 first = file_.GetHeader().qwFirst;
        if (!file_.Close()) return false;
        {
            std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
            for (UINT n : records) {
                // Every record is 20 + 12 bytes long.
                const std::streamoff at =
                    (std::streamoff)(first + (UINT64)n * (STRACE_HEADER_SIZE + kDataBytes) + 4);
                BYTE nr[4];
                f.seekg(at);
                f.read((char*)nr, 4);
                if (!f || LeDword(nr) != n) return false;
                const DWORD before = n - 1;
                for (int i = 0; i < 4; ++i)
                    nr[i] = (BYTE)(before >> (8 * i));
                f.seekp(at);
                f.write((const char*)nr, 4);
            }
            if (!f) return false;
        }
        _STraceDevice dev{};
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        if (!file_.Open(Wide().c_str(), devs, &n, TRUE, FALSE, FALSE)) return false;
        damaged_.insert(records.begin(), records.end());
        return true;
    }

    // What the trace holds: record n as written, false where it cannot be
    // read (the reference walks read this, not the file).
    bool Truth(UINT n, _STRACE& r) const {
        if (n >= written_ || damaged_.count(n) || unreadable.count(n)) return false;
        MakeRecord(n, variant_, r);
        return true;
    }
    UINT Count() const { return std::min(written_, countLimit); }

    BOOL ReadRecord(UINT n, _STRACE* buf, UINT size) override {
        return !unreadable.count(n) && file_.ReadRecord(n, buf, size);
    }
    UINT GetRecordCount() override { return std::min<UINT>(file_.GetRecordCount(), countLimit); }
    BOOL IsLive() override { return FALSE; }
    CString GetTitle() override { return u"scan"; }
    CTraceFile* BulkFile() override { return bulk ? &file_ : nullptr; }

    bool bulk = true;
    // The count the trace tells; records past it can still be read.
    UINT countLimit = UINT_MAX;
    // Records that ReadRecord refuses: set only where the trace is read
    // one by one (bulk false, or past the count).
    std::set<UINT> unreadable;

private:
    std::u16string Wide() const {
        const std::string narrow = path_.string();
        return std::u16string(narrow.begin(), narrow.end());
    }

    std::filesystem::path path_;
    CTraceFile file_;
    UINT written_;
    int variant_;
    bool opened_ = false;
    std::set<UINT> damaged_;
};

// ---- the plain walks ----

std::optional<Entry> PlainFindStart(const ScanTrace& t, UINT top, const Rules& rules, bool orLowest) {
    _STRACE r;
    Entry e;
    std::optional<Entry> lowest;
    for (UINT n = top + 1; n-- > 0;) {
        if (!t.Truth(n, r) || !rules.Read(r, n, &e)) continue;
        if (rules.Opens(e)) return e;
        lowest = e;
    }
    return orLowest ? lowest : std::nullopt;
}

struct Row {
    __time64_t time;
    int x, record;
    bool operator==(const Row&) const = default;
};

struct Result {
    std::vector<Sample> samples;
    std::vector<Row> rows; // the store's (the plain walk's are its samples')
    bool timeOrdered = true;
    int kind = End::kTraceEnd;
    UINT record = 0;
    int entry = -1; // the end's entry's record
    int last = -1;  // LastTaken's record
};

Result PlainLoad(const ScanTrace& t, UINT from, const Rules& rules, const std::vector<Sample>& head,
                 bool pastCount) {
    Result out;
    out.samples.reserve(head.size() + (from < t.Count() ? t.Count() - from : 0));
    out.samples = head;
    std::optional<Entry> prev, carried;
    _STRACE r;
    for (UINT n = from; pastCount || n < t.Count(); ++n) {
        if (!t.Truth(n, r)) {
            // Past the count the first record that cannot be read ends the trace.
            if (n < t.Count()) {
                out.kind = End::kUnreadable;
                out.record = n;
            }
            break;
        }
        Entry e;
        if (!rules.Read(r, n, &e)) continue;
        const GraphTake take = rules.Own(e);
        if (take == GraphTake::kPass) continue;
        if (take == GraphTake::kStopBefore || !rules.Follows(e, prev ? &*prev : nullptr)) {
            out.kind = End::kStopBefore;
            out.record = n;
            out.entry = (int)n;
            break;
        }
        Sample s;
        rules.Make(e, prev ? &*prev : nullptr, carried ? &*carried : nullptr, &s);
        if (!out.samples.empty() && s.time < out.samples.back().time) out.timeOrdered = false;
        out.samples.push_back(s);
        prev = e;
        if (rules.Carries(e)) carried = e;
        if (take == GraphTake::kTakeAndStop) {
            out.kind = End::kStopAfter;
            out.record = n;
            out.entry = (int)n;
            break;
        }
    }
    out.last = prev ? (int)prev->record : -1;
    return out;
}

Result ScanLoad(Scan& scan, ScanTrace& t, UINT from, const Rules& rules, const std::vector<Sample>& head,
                bool pastCount) {
    Result out;
    GraphSampleVector<Sample> samples(head.begin(), head.end());
    CGraphPointStore store;
    for (const Sample& s : head)
        store.AppendRow(s.time, s.x, s.record);
    const End end = scan.Load(t, from, rules, samples, store, out.timeOrdered, pastCount);
    out.kind = end.kind;
    out.record = end.record;
    out.entry = end.entry ? (int)end.entry->record : -1;
    out.last = scan.LastTaken() ? (int)scan.LastTaken()->record : -1;
    out.samples.assign(samples.begin(), samples.end());
    out.rows.resize(store.Rows());
    for (size_t i = 0; i < store.Rows(); ++i)
        out.rows[i] = {store.Time(i), store.X(i), store.Record(i)};
    return out;
}

std::string Show(const Sample& s) {
    std::ostringstream o;
    o << "{record " << s.record << ", time " << s.time << ", x " << s.x << ", value " << s.value << ", prev "
      << s.prev << ", carried " << s.carried << "}";
    return o.str();
}

// Where the scan's result differs from the plain walk's; empty when not.
std::string Diff(const Result& got, const Result& want) {
    std::ostringstream o;
    if (got.kind != want.kind || got.record != want.record || got.entry != want.entry)
        o << "end " << got.kind << " at " << got.record << " (entry " << got.entry << "), want " << want.kind
          << " at " << want.record << " (entry " << want.entry << "); ";
    if (got.last != want.last) o << "last taken " << got.last << ", want " << want.last << "; ";
    if (got.timeOrdered != want.timeOrdered)
        o << "time ordered " << got.timeOrdered << ", want " << want.timeOrdered << "; ";
    if (got.samples.size() != want.samples.size())
        o << got.samples.size() << " samples, want " << want.samples.size() << "; ";
    for (size_t i = 0; i < std::min(got.samples.size(), want.samples.size()); ++i)
        if (!(got.samples[i] == want.samples[i])) {
            o << "sample " << i << " " << Show(got.samples[i]) << ", want " << Show(want.samples[i]) << "; ";
            break;
        }
    size_t i = 0;
    for (; i < got.rows.size() && i < want.samples.size(); ++i) {
        const Sample& s = want.samples[i];
        if (!(got.rows[i] == Row{s.time, s.x, s.record})) break;
    }
    if (i < got.rows.size() || i < want.samples.size())
        o << "store rows differ from row " << i << " (" << got.rows.size() << " rows, want "
          << want.samples.size() << "); ";
    return o.str();
}

constexpr UINT kNoSearch = UINT_MAX, kAfterSearch = UINT_MAX;
constexpr int kAny = -1;

// A search (when top is given) and a load: from the record after the one
// found, else from from with the sample of record from - 1 (when it
// belongs) as the first.
struct Case {
    const char* what;
    UINT top = kNoSearch;
    std::vector<UINT> opensAt = {};
    bool orLowest = true;
    UINT from = kAfterSearch;
    std::vector<Rules::Span> spans = {};
    UINT backAt = UINT_MAX;
    __time64_t backBy = 0;
    BYTE id = 1;
    bool pastCount = false;
    // What the plain walk gives, so that the case shows what it says: the
    // record found (kNoSearch: none), how the load ends and where.
    UINT found = kNoSearch;
    int endKind = kAny;
    UINT endAt = 0;
    bool unordered = false; // a sample falls back in time
};

constexpr GraphTake kStop = GraphTake::kStopBefore, kTakeStop = GraphTake::kTakeAndStop,
                    kPass = GraphTake::kPass;
// A step back in time that no rule lets pass, and one within the slack.
constexpr __time64_t kFar = 10'000'000, kNear = 5;

// Runs the case on scan and compares it with the plain walks; after a
// search, a load by a new scan (no search before it) too.
void Check(Scan& scan, ScanTrace& t, const Case& c) {
    SCOPED_TRACE(c.what);
    Rules rules;
    rules.id = c.id;
    rules.opensAt = c.opensAt;
    rules.spans = c.spans;
    rules.backAt = c.backAt;
    rules.backBy = c.backBy;
    std::vector<Sample> head;
    Entry first{};
    bool haveFirst = false;
    UINT from = c.from;
    if (c.top != kNoSearch) {
        UINT start = 0;
        const bool found = scan.FindStart(t, c.top, rules, c.orLowest, &start, &first);
        const std::optional<Entry> want = PlainFindStart(t, c.top, rules, c.orLowest);
        ASSERT_EQ(want ? want->record : kNoSearch, c.found) << "the case's trace";
        ASSERT_EQ(found, want.has_value());
        if (!found) return;
        EXPECT_EQ(start, want->record);
        EXPECT_TRUE(first == *want) << "entry of record " << first.record;
        if (from == kAfterSearch) {
            haveFirst = true;
            from = start + 1;
        }
    }
    if (!haveFirst) {
        _STRACE r;
        haveFirst = t.Truth(from - 1, r) && rules.Read(r, from - 1, &first);
    }
    if (haveFirst) {
        rules.t0 = first.time;
        Sample s;
        rules.Make(first, nullptr, nullptr, &s);
        head.push_back(s);
    }
    const Result want = PlainLoad(t, from, rules, head, c.pastCount);
    if (c.endKind != kAny) {
        ASSERT_EQ(want.kind, c.endKind) << "the case's trace";
        ASSERT_EQ(want.record, c.endAt) << "the case's trace";
    }
    if (c.unordered) {
        ASSERT_FALSE(want.timeOrdered) << "the case's trace";
    }
    EXPECT_EQ(Diff(ScanLoad(scan, t, from, rules, head, c.pastCount), want), "");
    if (c.top != kNoSearch) {
        Scan fresh;
        EXPECT_EQ(Diff(ScanLoad(fresh, t, from, rules, head, c.pastCount), want), "")
            << "with no search before";
    }
}

// Two traces written once: 80,000 records (a load from record 1 crosses
// the small piece and three full ones, read on a few threads), and a
// shorter one that differs, with records damaged on disk.
class MeasurementScan : public testing::Test {
protected:
    static constexpr UINT kLong = 80000, kShort = 36000;
    static void SetUpTestSuite() {
        longTrace = new ScanTrace("long", kLong, 0);
        damagedTrace = new ScanTrace("damaged", kShort, 1);
        damagedOk = damagedTrace->Opened() && damagedTrace->Damage({1000, 5097, 30000});
    }
    static void TearDownTestSuite() {
        delete longTrace;
        delete damagedTrace;
        longTrace = damagedTrace = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(longTrace->Opened());
        ASSERT_TRUE(damagedOk);
        for (ScanTrace* t : {longTrace, damagedTrace}) {
            t->bulk = true;
            t->countLimit = UINT_MAX;
            t->unreadable.clear();
        }
    }
    static ScanTrace* longTrace;
    static ScanTrace* damagedTrace;
    static bool damagedOk;
};
ScanTrace* MeasurementScan::longTrace = nullptr;
ScanTrace* MeasurementScan::damagedTrace = nullptr;
bool MeasurementScan::damagedOk = false;

// Loads from record 1: the pieces meet at b1 (the small piece, the first
// batch, and a full one of the next), b2 and b3 (full ones).
constexpr UINT b1 = 1 + kFirstPiece, b2 = b1 + kPiece, b3 = b2 + kPiece;

TEST_F(MeasurementScan, LoadsWhatAPlainWalkLoads) {
    // clang-format off
    const Case cases[] = {
        {.what = "to the end", .from = 1, .endKind = End::kTraceEnd},
        {.what = "a stop before the last record of the small piece", .from = 1,
         .spans = {{b1 - 1, b1 - 1, kStop}}, .endKind = End::kStopBefore, .endAt = b1 - 1},
        {.what = "a stop before the first record of a piece", .from = 1, .spans = {{b1, b1, kStop}},
         .endKind = End::kStopBefore, .endAt = b1},
        {.what = "a stop before the second record of a piece", .from = 1, .spans = {{b1 + 1, b1 + 1, kStop}},
         .endKind = End::kStopBefore, .endAt = b1 + 1},
        {.what = "a stop after the last record of the small piece", .from = 1,
         .spans = {{b1 - 1, b1 - 1, kTakeStop}}, .endKind = End::kStopAfter, .endAt = b1 - 1},
        {.what = "a stop after the first record of a piece", .from = 1, .spans = {{b1, b1, kTakeStop}},
         .endKind = End::kStopAfter, .endAt = b1},
        {.what = "a stop after the second record of a piece", .from = 1,
         .spans = {{b1 + 1, b1 + 1, kTakeStop}}, .endKind = End::kStopAfter, .endAt = b1 + 1},
        {.what = "a stop before, where two full pieces meet", .from = 1, .spans = {{b2, b2, kStop}},
         .endKind = End::kStopBefore, .endAt = b2},
        {.what = "a stop after, the last record before two full pieces meet", .from = 1,
         .spans = {{b2 - 1, b2 - 1, kTakeStop}}, .endKind = End::kStopAfter, .endAt = b2 - 1},
        {.what = "a stop before, where the second and third full pieces meet", .from = 1,
         .spans = {{b3, b3, kStop}}, .endKind = End::kStopBefore, .endAt = b3},
        {.what = "two stops in one piece: the first", .from = 1,
         .spans = {{b2 + 10, b2 + 10, kStop}, {b2 + 5, b2 + 5, kTakeStop}}, .endKind = End::kStopAfter,
         .endAt = b2 + 5},
        {.what = "a stop at the load's first record", .from = 1, .spans = {{1, 1, kStop}},
         .endKind = End::kStopBefore, .endAt = 1},
        {.what = "a stop after the trace's last record of the measurement", .from = 1,
         .spans = {{kLong - 2, kLong - 2, kTakeStop}}, .endKind = End::kStopAfter, .endAt = kLong - 2},
        {.what = "a step back in time at a piece's first record", .from = 1, .backAt = b1, .backBy = kFar,
         .endKind = End::kStopBefore, .endAt = b1},
        {.what = "a step back in time at a piece's first record, taken", .from = 1, .backAt = b1,
         .backBy = kNear, .endKind = End::kTraceEnd, .unordered = true},
        {.what = "a step back in time inside a piece", .from = 1, .backAt = 5000, .backBy = kFar,
         .endKind = End::kStopBefore, .endAt = 5000},
        {.what = "a step back in time inside a piece, taken", .from = 1, .backAt = 5000, .backBy = kNear,
         .endKind = End::kTraceEnd, .unordered = true},
        {.what = "a step back in time where two full pieces meet, taken", .from = 1, .backAt = b2,
         .backBy = kNear, .endKind = End::kTraceEnd, .unordered = true},
        {.what = "a step back at the first taken record after passed-over ones", .from = 1,
         .spans = {{b2, b2 + 20, kPass}}, .backAt = b2 + 21, .backBy = kFar, .endKind = End::kStopBefore,
         .endAt = b2 + 21},
        {.what = "a step back at a record that stops after", .from = 1, .spans = {{b1, b1, kTakeStop}},
         .backAt = b1, .backBy = kFar, .endKind = End::kStopBefore, .endAt = b1},
        {.what = "records passed over at a piece's start", .from = 1, .spans = {{b1, b1 + 40, kPass}},
         .endKind = End::kTraceEnd},
        {.what = "whole pieces with nothing taken", .from = 1, .spans = {{b1, b1 + 2 * kPiece + 3, kPass}},
         .endKind = End::kTraceEnd},
        {.what = "a piece that takes none that carries", .from = 1, .spans = {{b1 + 3, b2 - 1, kPass}},
         .endKind = End::kTraceEnd},
        {.what = "whole pieces with nothing taken, then a step back", .from = 1,
         .spans = {{b1, b1 + 2 * kPiece + 3, kPass}}, .backAt = b1 + 2 * kPiece + 4, .backBy = kFar,
         .endKind = End::kStopBefore, .endAt = b1 + 2 * kPiece + 4},
        {.what = "whole pieces with nothing taken, then a stop", .from = 1,
         .spans = {{b3 + 2, b3 + 2, kTakeStop}, {b1, b3 + 1, kPass}}, .endKind = End::kStopAfter,
         .endAt = b3 + 2},
        {.what = "a measurement with stretches of none of its records", .from = 8, .id = 2,
         .endKind = End::kTraceEnd},
        {.what = "a measurement with none after its first", .from = 1, .id = 9, .endKind = End::kTraceEnd},
        {.what = "from the middle", .from = 50001,
         .spans = {{50001 + kFirstPiece, 50001 + kFirstPiece, kStop}}, .endKind = End::kStopBefore,
         .endAt = 50001 + kFirstPiece},
        {.what = "from the last record", .from = kLong - 1, .endKind = End::kTraceEnd},
        {.what = "from past the end", .from = kLong, .endKind = End::kTraceEnd},
    };
    // clang-format on
    for (const Case& c : cases) {
        Scan scan;
        Check(scan, *longTrace, c);
    }
}

// Searches from record 70,000: the small piece is [65905, 70001), the
// full ones below it. Each load after a search starts at the record after
// the one found, reusing what the search read, and a new scan's load from
// there is checked too.
TEST_F(MeasurementScan, FindsTheStartAPlainWalkFinds) {
    constexpr UINT top = 70000, low0 = top + 1 - kFirstPiece;
    // clang-format off
    const Case cases[] = {
        {.what = "an opening record in the small piece", .top = top, .opensAt = {69000}, .found = 69000,
         .endKind = End::kTraceEnd},
        {.what = "the start record opens", .top = top, .opensAt = {top}, .found = top,
         .endKind = End::kTraceEnd},
        {.what = "the small piece's lowest record opens", .top = top, .opensAt = {low0}, .found = low0,
         .endKind = End::kTraceEnd},
        {.what = "the record below the small piece opens", .top = top, .opensAt = {low0 - 1},
         .found = low0 - 1, .endKind = End::kTraceEnd},
        {.what = "an opening record far down", .top = top, .opensAt = {10}, .found = 10,
         .endKind = End::kTraceEnd},
        {.what = "the highest of three, two in one piece", .top = top, .opensAt = {10, 50000, 50500},
         .found = 50500, .endKind = End::kTraceEnd},
        {.what = "an opening record of another measurement is none", .top = top, .opensAt = {5000, 68999},
         .found = 5000, .endKind = End::kTraceEnd},
        {.what = "none opens: the lowest that belongs", .top = top, .found = 0, .endKind = End::kTraceEnd},
        {.what = "none opens: none found", .top = top, .orLowest = false},
        {.what = "no record belongs", .top = top, .id = 9},
        {.what = "a measurement with stretches of none of its records: its lowest", .top = top, .id = 2,
         .found = 7, .endKind = End::kTraceEnd},
        {.what = "a measurement with stretches of none of its records: its opening record", .top = top,
         .opensAt = {1991}, .id = 2, .found = 1991, .endKind = End::kTraceEnd},
        {.what = "from record 0", .top = 0, .found = 0, .endKind = End::kTraceEnd},
        {.what = "a stop in the piece the search read", .top = top, .opensAt = {69000},
         .spans = {{69500, 69500, kStop}}, .found = 69000, .endKind = End::kStopBefore, .endAt = 69500},
        {.what = "a stop at the first record the search did not read", .top = top, .opensAt = {69000},
         .spans = {{top + 1, top + 1, kTakeStop}}, .found = 69000, .endKind = End::kStopAfter,
         .endAt = top + 1},
        {.what = "a step back at the first record the search did not read", .top = top, .opensAt = {69000},
         .backAt = top + 1, .backBy = kFar, .found = 69000, .endKind = End::kStopBefore, .endAt = top + 1},
        {.what = "a step back in a piece the search read, taken", .top = top, .opensAt = {10}, .backAt = low0,
         .backBy = kNear, .found = 10, .endKind = End::kTraceEnd, .unordered = true},
        {.what = "records passed over across the search's pieces", .top = top, .opensAt = {10},
         .spans = {{20, top + 5, kPass}}, .found = 10, .endKind = End::kTraceEnd},
        {.what = "a load from elsewhere after a search", .top = top, .opensAt = {69000}, .from = 50001,
         .found = 69000, .endKind = End::kTraceEnd},
    };
    // clang-format on
    for (const Case& c : cases) {
        Scan scan;
        Check(scan, *longTrace, c);
    }
}

// A record that cannot be read: the search passes over it, the load ends
// before it. Read one by one (on one thread, the trace's first 6,000
// records), and from a file with records damaged on disk, in blocks.
TEST_F(MeasurementScan, UnreadableRecordsEndTheLoadAndNotTheSearch) {
    struct Unreadable {
        std::set<UINT> records;
        Case c;
    };
    // clang-format off
    const Unreadable oneByOne[] = {
        {{b1}, {.what = "at a piece's first record", .from = 1, .endKind = End::kUnreadable, .endAt = b1}},
        {{b1 - 1}, {.what = "at the small piece's last record", .from = 1, .endKind = End::kUnreadable,
                    .endAt = b1 - 1}},
        {{4500, 4800}, {.what = "two inside a piece", .from = 1, .endKind = End::kUnreadable, .endAt = 4500}},
        {{b1}, {.what = "after a stop", .from = 1, .spans = {{b1 - 3, b1 - 3, kStop}},
                .endKind = End::kStopBefore, .endAt = b1 - 3}},
        {{4500, 5000}, {.what = "above the opening record", .top = 5500, .opensAt = {1000}, .found = 1000,
                        .endKind = End::kUnreadable, .endAt = 4500}},
        {{5500}, {.what = "the start record", .top = 5500, .opensAt = {1000}, .found = 1000,
                  .endKind = End::kUnreadable, .endAt = 5500}},
        {{1000, 4500}, {.what = "below the opening record and above it", .top = 3000, .opensAt = {1500},
                        .found = 1500, .endKind = End::kUnreadable, .endAt = 4500}},
        {{1000}, {.what = "below the opening record", .top = 3000, .opensAt = {1500}, .found = 1500,
                  .endKind = End::kTraceEnd}},
        {{0}, {.what = "below the lowest that belongs", .top = 5500, .found = 1, .endKind = End::kTraceEnd}},
    };
    // clang-format on
    for (const Unreadable& u : oneByOne) {
        SCOPED_TRACE("one by one");
        longTrace->bulk = false;
        longTrace->countLimit = 6000;
        longTrace->unreadable = u.records;
        Scan scan;
        Check(scan, *longTrace, u.c);
    }

    // Damaged at 1000, 5097 (the first record of the second piece of a
    // load from 1001) and 30000.
    _STRACE r;
    ASSERT_FALSE(damagedTrace->ReadRecord(5097, &r, sizeof r));
    ASSERT_TRUE(damagedTrace->ReadRecord(5098, &r, sizeof r));
    // clang-format off
    const Case damaged[] = {
        {.what = "from the start", .from = 1, .endKind = End::kUnreadable, .endAt = 1000},
        {.what = "at a piece's first record", .from = 1001, .endKind = End::kUnreadable, .endAt = 5097},
        {.what = "from past the last", .from = 30001, .endKind = End::kTraceEnd},
        {.what = "above the opening record", .top = 3000, .opensAt = {500}, .found = 500,
         .endKind = End::kUnreadable, .endAt = 1000},
        {.what = "below the opening record in the small piece", .top = 3000, .opensAt = {1500}, .found = 1500,
         .endKind = End::kUnreadable, .endAt = 5097},
        {.what = "below the opening record in a full piece", .top = 9000, .opensAt = {2000}, .found = 2000,
         .endKind = End::kUnreadable, .endAt = 5097},
        {.what = "all passed over: the lowest that belongs", .top = 9000, .found = 0,
         .endKind = End::kUnreadable, .endAt = 1000},
    };
    // clang-format on
    for (const Case& c : damaged) {
        SCOPED_TRACE("damaged on disk");
        Scan scan;
        Check(scan, *damagedTrace, c);
    }
}

// A trace that tells 77,000 records and holds 80,000: those past the
// count are taken, one by one, only when the load asks for them.
TEST_F(MeasurementScan, RecordsPastTheCountOnlyWhenAskedFor) {
    struct Past {
        std::set<UINT> unreadable;
        Case c;
    };
    // clang-format off
    const Past cases[] = {
        {{}, {.what = "not asked", .from = 1, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked", .from = 1, .pastCount = true, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, a stop past the count", .from = 1, .spans = {{78000, 78000, kStop}},
              .pastCount = true, .endKind = End::kStopBefore, .endAt = 78000}},
        {{}, {.what = "asked, a step back past the count", .from = 1, .backAt = 77001, .backBy = kFar,
              .pastCount = true, .endKind = End::kStopBefore, .endAt = 77001}},
        {{78500}, {.what = "asked, an unreadable record past the count ends the trace", .from = 1,
                   .pastCount = true, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, from past the count", .from = 77005, .pastCount = true,
              .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, after a search", .top = 70000, .opensAt = {69000}, .pastCount = true,
              .found = 69000, .endKind = End::kTraceEnd}},
        {{}, {.what = "not asked, after a search from past the count", .top = 77500, .opensAt = {76000},
              .found = 76000, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, after a search from past the count", .top = 77500, .opensAt = {76000},
              .pastCount = true, .found = 76000, .endKind = End::kTraceEnd}},
        {{77200}, {.what = "asked, after a search from past the count over an unreadable record",
                   .top = 77500, .opensAt = {76000}, .pastCount = true, .found = 76000,
                   .endKind = End::kTraceEnd}},
        {{}, {.what = "not asked, after a search from past the count that found a record in a lower piece",
              .top = 77500, .opensAt = {72000}, .found = 72000, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, after a search from past the count that found a record in a lower piece",
              .top = 77500, .opensAt = {72000}, .pastCount = true, .found = 72000,
              .endKind = End::kTraceEnd}},
        {{}, {.what = "not asked, after a search that found a record past the count", .top = 77500,
              .opensAt = {77100}, .found = 77100, .endKind = End::kTraceEnd}},
        {{}, {.what = "asked, after a search that found a record past the count", .top = 77500,
              .opensAt = {77100}, .pastCount = true, .found = 77100, .endKind = End::kTraceEnd}},
    };
    // clang-format on
    for (const Past& p : cases) {
        longTrace->countLimit = 77000;
        longTrace->unreadable = p.unreadable;
        Scan scan;
        Check(scan, *longTrace, p.c);
    }
}

// One scan object for a run after another, on either trace: what a run
// leaves (pieces, their entries, what a search found) must not show in the
// next one's result.
TEST_F(MeasurementScan, OneScanServesRunAfterRun) {
    struct Run {
        ScanTrace* trace;
        UINT countLimit;
        Case c;
    };
    ScanTrace* const l = longTrace;
    ScanTrace* const d = damagedTrace;
    // clang-format off
    const Run runs[] = {
        {l, UINT_MAX, {.what = "a long search and load", .top = 79000, .opensAt = {10}, .found = 10,
                       .endKind = End::kTraceEnd}},
        {d, UINT_MAX, {.what = "then the shorter trace", .top = 35000, .opensAt = {34000}, .found = 34000,
                       .endKind = End::kTraceEnd}},
        {l, UINT_MAX, {.what = "a load alone", .from = 1, .spans = {{b2, b2, kStop}},
                       .endKind = End::kStopBefore, .endAt = b2}},
        {d, UINT_MAX, {.what = "a load alone on the shorter trace", .from = 30001,
                       .endKind = End::kTraceEnd}},
        {l, UINT_MAX, {.what = "a search that finds none", .top = 79000, .id = 9}},
        {d, UINT_MAX, {.what = "a load after it", .from = 5098, .endKind = End::kUnreadable, .endAt = 30000}},
        {l, 72001, {.what = "a search and a load past the count", .top = 72000, .opensAt = {71000},
                    .pastCount = true, .found = 71000, .endKind = End::kTraceEnd}},
        {l, 72001, {.what = "a search from a piece wholly past the count, and a load not past it",
                    .top = 79000, .opensAt = {60000}, .found = 60000, .endKind = End::kTraceEnd}},
        {l, 72001, {.what = "a search from a piece wholly past the count, and a load past it",
                    .top = 79000, .opensAt = {60000}, .pastCount = true, .found = 60000,
                    .endKind = End::kTraceEnd}},
        {l, 72001, {.what = "the same load again, not past the count", .from = 71001,
                    .endKind = End::kTraceEnd}},
        {l, 72001, {.what = "and past it again", .from = 71001, .pastCount = true,
                    .endKind = End::kTraceEnd}},
        {l, UINT_MAX, {.what = "a search and its load", .top = 70000, .opensAt = {69000},
                       .spans = {{69500, 69500, kStop}}, .found = 69000, .endKind = End::kStopBefore,
                       .endAt = 69500}},
        {l, UINT_MAX, {.what = "the same load again with other stops", .from = 69001,
                       .spans = {{75001, 75001, kTakeStop}}, .endKind = End::kStopAfter, .endAt = 75001}},
        {l, UINT_MAX, {.what = "the same load again, another measurement", .from = 69001, .id = 3,
                       .endKind = End::kTraceEnd}},
    };
    // clang-format on
    Scan scan;
    for (const Run& r : runs) {
        r.trace->countLimit = r.countLimit;
        Check(scan, *r.trace, r.c);
    }
}

// What a search read serves a load of the trace it read only: a load of
// another trace that tells as many records, from the record after the one
// found, reads that trace (the search's caller may have loaded nothing).
TEST_F(MeasurementScan, ASearchServesNoLoadOfAnotherTrace) {
    longTrace->countLimit = damagedTrace->Count();
    Rules rules;
    rules.opensAt = {34000};
    Scan scan;
    UINT start = 0;
    Entry first{};
    ASSERT_TRUE(scan.FindStart(*longTrace, 35000, rules, false, &start, &first));
    ASSERT_EQ(start, 34000u);
    _STRACE r;
    ASSERT_TRUE(damagedTrace->Truth(start, r) && rules.Read(r, start, &first));
    rules.t0 = first.time;
    Sample s;
    rules.Make(first, nullptr, nullptr, &s);
    const std::vector<Sample> head = {s};
    const Result want = PlainLoad(*damagedTrace, start + 1, rules, head, false);
    ASSERT_EQ(want.kind, End::kTraceEnd) << "the case's trace";
    EXPECT_EQ(Diff(ScanLoad(scan, *damagedTrace, start + 1, rules, head, false), want), "");
}

} // namespace
} // namespace graphmeasurementscan_test
