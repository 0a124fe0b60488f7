// Finding and loading one measurement's records in pieces of the trace that
// a few threads read at once, each through a cursor of its own on the trace
// file; what depends on the order of the records (a stop, the time order,
// values carried from one sample to the next) is settled between the
// pieces afterwards, so the result is the one a walk record by record
// gives.
//
// A family describes its measurement with Rules:
//   struct Entry { UINT record; ... };           what a record of it holds
//   bool Read(const _STRACE&, UINT n, Entry*) const;   the record belongs
//   bool Opens(const Entry&) const;              it starts the measurement
//   GraphTake Own(const Entry&) const;           taken, passed over, or a stop
//   bool Follows(const Entry&, const Entry* previous) const;
//       may come after the previous taken entry (null: the first sample)
//   bool Carries(const Entry&) const;            later samples carry its values
//   void Make(const Entry&, const Entry* previous, const Entry* carried,
//             Sample*) const;                    the entry's sample
//   GraphRow RowOf(const Sample&) const;         the sample's row in the store
// Read runs on several threads at once, and so do Own, Follows and Make.
// Entries seen by a search serve the load that follows it, so the rules of
// both must read records alike.
#pragma once

#include "graphmemory.h"
#include "graphpointstore.h"
#include "graphrecordwalk.h"
#include "graphtasks.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum class GraphTake { kTake, kPass, kStopBefore, kTakeAndStop };

struct GraphRow {
    __time64_t time;
    int x;
    int record;
};

template <class Rules, class Sample> class CGraphMeasurementScan {
public:
    using Entry = typename Rules::Entry;

    // How a load ended.
    struct End {
        enum Kind {
            kTraceEnd,   // every record was read
            kStopBefore, // at entry, which is not taken
            kStopAfter,  // at entry, the last taken
            kUnreadable  // at record, which could not be read
        } kind = kTraceEnd;
        UINT record = 0;
        const Entry* entry = nullptr; // valid until the next search or load
    };

    // The record that opens the measurement, searched from record top back
    // to record 0: the highest one that Opens, else (orLowest) the lowest
    // one that belongs; records that cannot be read are passed over. False
    // when there is none. The entries read above the one found stay for the
    // next load, when it starts at the record after it.
    bool FindStart(CGraphTraceSource& source, UINT top, const Rules& rules, bool orLowest, UINT* pStart,
                   Entry* pEntry) {
        Reset(source);
        UINT low = top + 1; // the records [low, top] are read
        const Entry* lowest = nullptr;
        size_t lowestPiece = 0;
        for (size_t batch = 0; low > 0; ++batch) {
            // The batch's pieces, from the highest down.
            const size_t first = m_used;
            for (size_t k = 0, n = PiecesIn(batch); k < n && low > 0; ++k) {
                const UINT size = PieceRecords(batch);
                const UINT from = low > size ? low - size : 0;
                NewPiece(from, low);
                low = from;
            }
            ScanPieces(first, m_used, rules, false);
            for (size_t i = first; i < m_used; ++i) {
                const auto& entries = At(i).entries;
                if (const size_t e = At(i).opens; e != kNone) {
                    // Found: the pieces below it are of no use.
                    *pStart = entries[e].record;
                    *pEntry = entries[e];
                    Keep(i, e + 1);
                    return true;
                }
                if (!entries.empty()) {
                    lowest = &entries.front();
                    lowestPiece = i;
                }
            }
        }
        if (!lowest || !orLowest) {
            m_used = 0;
            return false;
        }
        *pStart = lowest->record;
        *pEntry = *lowest;
        Keep(lowestPiece, 1);
        return true;
    }

    // The measurement's samples from record from on, appended to samples
    // (which hold its first) and to the store's rows. pastCount: records
    // beyond the count the source had at the start are read too, until
    // one cannot be. timeOrdered turns false when a sample is earlier than
    // the one before it.
    End Load(CGraphTraceSource& source, UINT from, const Rules& rules, GraphSampleVector<Sample>& samples,
             CGraphPointStore& store, bool& timeOrdered, bool pastCount) {
        // Only a load of the trace the search read, as long as it is.
        const size_t kept = m_found && m_source == &source && m_file == source.BulkFile() &&
                                    m_bulkEnd == source.GetRecordCount()
                                ? KeptBelowCount(KeptFrom(from))
                                : 0;
        // What a search left serves one load.
        m_found = false;
        if (kept == 0) Reset(source);
        m_used = kept;
        m_prev = m_carried = nullptr;
        End end;
        // The pieces the search left, then batches of new ones.
        size_t begin = 0;
        UINT next = kept ? At(kept - 1).end : from;
        bool done = false;
        for (size_t batch = 0; !done; ++batch) {
            const size_t first = m_used;
            if (batch > 0 || kept == 0) {
                if (next >= m_bulkEnd) break;
                for (size_t k = 0, n = PiecesIn(batch); k < n && next < m_bulkEnd; ++k) {
                    const UINT to = (UINT)std::min<uint64_t>((uint64_t)next + PieceRecords(batch), m_bulkEnd);
                    NewPiece(next, to);
                    next = to;
                }
                ScanPieces(first, m_used, rules, true);
            }
            done = Take(begin, m_used, rules, samples, store, timeOrdered, end);
            begin = m_used;
        }
        if (!done && pastCount) {
            // Records the source gained since: one by one on this thread,
            // up to the first that cannot be read, which ends the trace.
            const size_t tail = m_used;
            NewPiece(std::max(next, m_bulkEnd), UINT_MAX);
            ScanPieces(tail, m_used, rules, true);
            if (Take(tail, m_used, rules, samples, store, timeOrdered, end) && end.kind == End::kUnreadable)
                end = End{};
        }
        return end;
    }

    // The last entry the load took (until the next search or load); null
    // when it took none.
    const Entry* LastTaken() const { return m_prev; }

private:
    static constexpr size_t kNone = SIZE_MAX;
    struct Piece {
        UINT first = 0, end = 0;                                 // records [first, end)
        UINT unreadable = UINT_MAX;                              // the first record that could not be read
        size_t opens = kNone;                                    // a search's: its last entry that Opens
        bool settled = false;                                    // what the load takes of it is known
        std::vector<Entry, GraphMemoryAllocator<Entry>> entries; // the records that belong, in order
        size_t begin = 0;                                        // entries before it are not the load's
        // What the load takes: entries [firstTaken, cut) less those passed
        // over, taken of them, the last one and the last that carries.
        size_t firstTaken = 0, cut = 0, taken = 0;
        const Entry *last = nullptr, *lastCarried = nullptr;
        bool ends = false; // the load ends in this piece, as ending says
        End ending;
        // Where its samples go, the entries taken before it and whether
        // its samples fall back in time.
        size_t offset = 0;
        const Entry *prevIn = nullptr, *carriedIn = nullptr;
        bool unordered = false;
    };

    // Pieces of a batch: a small first one, so that a measurement near the
    // start record costs little, then many full ones, so that a long one
    // takes few batches.
    static size_t PiecesIn(size_t batch) { return batch == 0 ? 1 : batch == 1 ? 32 : 64; }
    static UINT PieceRecords(size_t batch) { return batch == 0 ? 4096 : 32768; }

    void Reset(CGraphTraceSource& source) {
        m_source = &source;
        m_bulkEnd = source.GetRecordCount();
        m_file = source.BulkFile();
        m_threaded = m_file != nullptr;
        m_used = 0;
        m_found = false;
        // Entries of the pieces before are about to be overwritten.
        m_prev = m_carried = nullptr;
    }

    Piece& NewPiece(UINT first, UINT end) {
        // Slots [0, m_used) are in use: the next one is free.
        if (m_used == m_pool.size()) m_pool.emplace_back();
        m_order.resize(m_used + 1);
        m_order[m_used] = m_used;
        Piece& p = m_pool[m_used++];
        p.first = first;
        p.end = end;
        p.unreadable = UINT_MAX;
        p.opens = kNone;
        p.settled = false;
        p.begin = 0;
        p.entries.clear();
        return p;
    }

    // The i-th piece in record order.
    Piece& At(size_t i) { return m_pool[m_order[i]]; }
    const Piece& At(size_t i) const { return m_pool[m_order[i]]; }

    // Keeps the search's pieces from piece i (the entry found before its
    // entry begin) up, in record order, for a load from the record after
    // the one found. A piece that read on past an unreadable record below
    // the one found does not tell the first above it: none are kept then.
    void Keep(size_t i, size_t begin) {
        Piece& p = At(i);
        if (p.unreadable < p.entries[begin - 1].record) {
            m_used = 0;
            return;
        }
        p.begin = begin;
        m_used = i + 1;
        // The search made its pieces from the top down.
        std::reverse(m_order.begin(), m_order.begin() + (ptrdiff_t)m_used);
        m_found = true;
    }

    // How many of the pieces a search left serve a load from record from.
    size_t KeptFrom(UINT from) const {
        if (m_used == 0) return 0;
        const Piece& low = At(0);
        if (low.begin == 0 || low.begin > low.entries.size()) return 0;
        // The load starts right after the entry found.
        const UINT found = low.entries[low.begin - 1].record;
        return found + 1 == from ? m_used : 0;
    }

    // The kept pieces cut at the count (those past it left empty, in their
    // slots): records past it are read after all the others (when at all)
    // and there the first that cannot be read ends the trace. None when
    // the entry found lies past it.
    size_t KeptBelowCount(size_t kept) {
        if (kept == 0 || At(0).entries[At(0).begin - 1].record >= m_bulkEnd) return 0;
        for (size_t i = 0; i < kept; ++i) {
            Piece& p = At(i);
            if (p.end <= m_bulkEnd) continue;
            p.first = std::min(p.first, m_bulkEnd);
            p.end = m_bulkEnd;
            if (p.unreadable >= m_bulkEnd) p.unreadable = UINT_MAX;
            p.entries.erase(std::lower_bound(p.entries.begin(), p.entries.end(), m_bulkEnd,
                                             [](const Entry& e, UINT r) { return e.record < r; }),
                            p.entries.end());
        }
        return kept;
    }

    // Reads the pieces [first, end) on a few threads; a load's (loading)
    // stop at their first unreadable record and are settled at once.
    void ScanPieces(size_t first, size_t end, const Rules& rules, bool loading) {
        int64_t records = 0;
        bool threaded = m_threaded;
        for (size_t i = first; i < end; ++i) {
            records += (int64_t)At(i).end - At(i).first;
            // Records past the count are read through the source itself.
            if (At(i).end > m_bulkEnd) threaded = false;
        }
        const unsigned threads = threaded ? GraphThreadsFor(records, end - first) : 1;
        while (m_readers.size() < threads)
            m_readers.push_back(std::make_unique<CGraphPieceReader>());
        RunGraphTasksOn(end - first, threads, [&](size_t k, unsigned worker) {
            Piece& p = At(first + k);
            CGraphPieceReader& reader = *m_readers[worker];
            reader.Start(*m_source, m_file, p.first, m_bulkEnd);
            Entry e;
            for (UINT n = p.first; n < p.end; ++n) {
                const _STRACE* record = reader.Read(n);
                if (!record) {
                    if (p.unreadable == UINT_MAX) p.unreadable = n;
                    if (loading) break;
                    continue;
                }
                if (!rules.Read(*record, n, &e)) continue;
                if (!loading && rules.Opens(e)) p.opens = p.entries.size();
                p.entries.push_back(e);
            }
            if (loading) Settle(p, rules);
        });
        for (const auto& reader : m_readers)
            reader->Close();
    }

    // What piece p takes, as far as its own entries tell.
    static void Settle(Piece& p, const Rules& rules) {
        p.settled = true;
        p.taken = 0;
        p.last = p.lastCarried = nullptr;
        p.ends = false;
        p.ending = End{};
        size_t limit = p.entries.size();
        if (p.unreadable != UINT_MAX)
            limit = (size_t)(std::lower_bound(p.entries.begin(), p.entries.end(), p.unreadable,
                                              [](const Entry& e, UINT n) { return e.record < n; }) -
                             p.entries.begin());
        p.firstTaken = p.cut = limit;
        for (size_t i = std::min(p.begin, limit); i < limit; ++i) {
            const Entry& e = p.entries[i];
            const GraphTake take = rules.Own(e);
            if (take == GraphTake::kPass) continue;
            if (p.firstTaken == limit) p.firstTaken = i;
            if (take == GraphTake::kStopBefore || (p.last && !rules.Follows(e, p.last))) {
                p.cut = i;
                p.ends = true;
                p.ending = {End::kStopBefore, e.record, &e};
                return;
            }
            ++p.taken;
            p.last = &e;
            if (rules.Carries(e)) p.lastCarried = &e;
            if (take == GraphTake::kTakeAndStop) {
                p.cut = i + 1;
                p.ends = true;
                p.ending = {End::kStopAfter, e.record, &e};
                return;
            }
        }
        if (p.unreadable != UINT_MAX) {
            p.ends = true;
            p.ending = {End::kUnreadable, p.unreadable, nullptr};
        }
    }

    // Takes the pieces [first, end) in order after the samples so far;
    // true when the load ends in them.
    bool Take(size_t first, size_t end, const Rules& rules, GraphSampleVector<Sample>& samples,
              CGraphPointStore& store, bool& timeOrdered, End& result) {
        // The pieces a search read are settled now that the rules know the
        // measurement's start.
        RunGraphTasks(end - first, m_threaded ? GraphThreadsFor(Entries(first, end), end - first) : 1,
                      [&](size_t k) {
                          if (!At(first + k).settled) Settle(At(first + k), rules);
                      });
        // Between the pieces: the first entry each takes must follow the
        // last one taken before it.
        size_t total = samples.size(), last = first;
        bool ends = false;
        for (size_t i = first; i < end && !ends; ++i) {
            Piece& p = At(i);
            last = i + 1;
            p.offset = total;
            p.prevIn = m_prev;
            p.carriedIn = m_carried;
            if (p.taken > 0 && !rules.Follows(p.entries[p.firstTaken], m_prev)) {
                const Entry& e = p.entries[p.firstTaken];
                p.taken = 0;
                p.cut = p.firstTaken;
                p.ends = true;
                p.ending = {End::kStopBefore, e.record, &e};
            }
            if (p.taken > 0) {
                m_prev = p.last;
                if (p.lastCarried) m_carried = p.lastCarried;
            }
            total += p.taken;
            if (p.ends) {
                ends = true;
                result = p.ending;
            }
        }
        const size_t before = samples.size();
        if (total > before) {
            samples.resize(total);
            store.ResizeRows(total);
            RunGraphTasks(last - first,
                          m_threaded ? GraphThreadsFor((int64_t)(total - before), last - first) : 1,
                          [&](size_t k) { Write(At(first + k), rules, samples, store); });
            for (size_t i = first; i < last; ++i) {
                const Piece& p = At(i);
                if (!p.taken) continue;
                // Within a piece Write looked; here, where pieces meet.
                if (p.offset > 0 && samples[p.offset].time < samples[p.offset - 1].time) timeOrdered = false;
                if (p.unordered) timeOrdered = false;
            }
        }
        return ends;
    }

    static void Write(Piece& p, const Rules& rules, GraphSampleVector<Sample>& samples,
                      CGraphPointStore& store) {
        p.unordered = false;
        if (p.taken == 0) return;
        const Entry *prev = p.prevIn, *carried = p.carriedIn;
        size_t at = p.offset;
        for (size_t i = p.firstTaken; i < p.cut; ++i) {
            const Entry& e = p.entries[i];
            if (rules.Own(e) == GraphTake::kPass) continue;
            Sample& s = samples[at];
            rules.Make(e, prev, carried, &s);
            const GraphRow row = rules.RowOf(s);
            store.SetRow(at, row.time, row.x, row.record);
            if (at > p.offset && s.time < samples[at - 1].time) p.unordered = true;
            ++at;
            prev = &e;
            if (rules.Carries(e)) carried = &e;
        }
    }

    int64_t Entries(size_t first, size_t end) const {
        int64_t n = 0;
        for (size_t i = first; i < end; ++i)
            n += (int64_t)At(i).entries.size();
        return n;
    }

    CGraphTraceSource* m_source = nullptr;
    CTraceFile* m_file = nullptr;
    UINT m_bulkEnd = 0;
    bool m_threaded = false;
    // The pieces: slots [0, m_used) in use, in record order through
    // m_order (a search's from the top down until it ends); the others kept
    // with their entries' memory for the next search or load. Slots stay
    // in the order they were first taken in, so that a search or load
    // finds each one with the room its piece needs.
    std::vector<Piece> m_pool;
    std::vector<size_t> m_order;
    size_t m_used = 0;
    // The pieces in use are a search's, kept for the load that follows it.
    bool m_found = false;
    // A reader for each thread, kept with its buffers.
    std::vector<std::unique_ptr<CGraphPieceReader>> m_readers;
    // The last entry taken so far and the last that carries.
    const Entry *m_prev = nullptr, *m_carried = nullptr;
};
