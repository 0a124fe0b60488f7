// The families' start searches and loads on trace files that offer their
// file for block reading: the same measurement as read record by record,
// found by walking back a buffer at a time, with no record read one by one
// but the current one.
#include "graph_family_fixture.h"
#include "graph_family_records.h"

#include "graphviewadsl.h"
#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"
#include "graphrecordwalk.h"

#include <functional>

namespace graphwalk_test {
namespace {

using namespace graphtest;
namespace rec = graphrecords;

// What a start loaded: the samples' records and the measurement's times.
struct Loaded {
    std::vector<int> records;
    __time64_t start = 0, end = 0;
    bool operator==(const Loaded&) const = default;
};

template <typename View> Loaded LoadedBy(const View& view) {
    Loaded out;
    for (const auto& s : view.Samples())
        out.records.push_back(s.record);
    out.start = view.MeasurementStart();
    out.end = view.MeasurementEnd();
    return out;
}

// A family's part of a trace: the record that starts its measurement (or
// a result that does not) and a result a given time into it.
struct Family {
    const char* name;
    int flag; // the selection flag of one of its items
    std::function<_STRACE(int seconds, bool start)> make;
    std::function<Loaded(CGraphWnd&)> loaded;
    // Without a start record the earliest report met starts the
    // measurement; otherwise the current record alone.
    bool earliestWithoutStart;
    // The measurement ends at the newest line record (S2M).
    bool endsAtLineRecord;
};

// A trace file written without syncs, read record by record (counted) or
// offered for block reading.
class FileTrace : public CGraphTraceSource {
public:
    FileTrace() {
        path_ = std::filesystem::temp_directory_path() / ("graphwalk_" + std::to_string(::getpid()) + ".qtf");
        _STraceDevice dev{};
        dev.dwDevId = rec::kDevice;
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        file_.SetParams(-1, 0, -1);
        const std::string narrow = path_.string();
        opened = file_.Open(std::u16string(narrow.begin(), narrow.end()).c_str(), devs, &n, FALSE, FALSE, FALSE);
    }
    ~FileTrace() override {
        file_.Close();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    void Append(_STRACE r) { EXPECT_TRUE(file_.AppendRecord(&r)); }
    BOOL ReadRecord(UINT n, _STRACE* buf, UINT size) override {
        ++reads;
        return n != unreadable && file_.ReadRecord(n, buf, size);
    }
    UINT GetRecordCount() override { return file_.GetRecordCount(); }
    BOOL IsLive() override { return FALSE; }
    CString GetTitle() override { return u"walk"; }
    CTraceFile* BulkFile() override { return bulk ? &file_ : nullptr; }

    bool opened = false, bulk = false;
    int reads = 0;
    UINT unreadable = UINT_MAX; // read one by one, this record fails

private:
    std::filesystem::path path_;
    CTraceFile file_;
};

class WalkBack : public FamilyGraph {
protected:
    CGraphCtrl& Ctrl() override { return *bar.m_wndGraph.GetFamily(CGraphWnd::kSarnic)->Ctrl(); }
};

// A trace of D-channel frames with a measurement in it: 40 records before
// its first record (a start, or a result when the start is missing), then
// a result after every 20 frames of 300 bytes; a tail of records, and the
// graph started from the last result, so that the start search walks back
// over more than a buffer (to record 0 when the start is missing) and the
// S2M end-time look walks the tail.
TEST_F(WalkBack, EveryFamilyFindsWhatReadingOneByOneFinds) {
    const Family families[] = {
        {"Sarnic",
         0,
         [](int s, bool start) {
             return start ? rec::Sarnic(sarnic::kStartInfo, s, 0) : rec::Sarnic(sarnic::kResultInfo, s, s - 40, s);
         },
         [](CGraphWnd& w) { return LoadedBy(*static_cast<CGraphViewSR*>(w.GetFamily(CGraphWnd::kSarnic))); },
         false,
         false},
        {"S2M",
         5,
         [](int s, bool start) { return rec::L1(s, start ? 0 : s - 39, (DWORD)s); },
         [](CGraphWnd& w) { return LoadedBy(*static_cast<CGraphViewL1*>(w.GetFamily(CGraphWnd::kL1))); },
         true,
         true},
        {"xDSL",
         19,
         [](int s, bool start) { return rec::Xdsl(start ? xdsl::kStart : xdsl::kResult, s, (DWORD)s); },
         [](CGraphWnd& w) { return LoadedBy(*static_cast<CGraphViewADSL*>(w.GetFamily(CGraphWnd::kXdsl))); },
         false,
         false},
        {"IPTV",
         9,
         [](int s, bool start) { return rec::IpTv(start ? iptv::kStart : iptv::kResult, s, s - 40, 50, 20); },
         [](CGraphWnd& w) { return LoadedBy(*static_cast<CGraphViewIpTv*>(w.GetFamily(CGraphWnd::kIpTv))); },
         true,
         false},
    };
    constexpr int kResults = 60, kEvery = 20, kTail = 400;
    for (const Family& f : families) {
        for (const bool withStart : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (withStart ? ", its start in the trace" : ", no start"));
            Loaded got[2];
            int reads[2] = {};
            for (const bool bulk : {false, true}) {
                bar.m_wndGraph.Clear();
                std::memset(&bar.m_Selection, 0, sizeof bar.m_Selection);
                Select({f.flag});
                FileTrace t;
                ASSERT_TRUE(t.opened);
                int n = 0;
                for (; n < 40; ++n)
                    t.Append(rec::Dch(n));
                t.Append(f.make(n++, withStart));
                int last = 0;
                for (int i = 0; i < kResults; ++i) {
                    for (int k = 0; k < kEvery; ++k, ++n)
                        t.Append(rec::Dch(n, 300));
                    last = n;
                    t.Append(f.make(n++, false));
                }
                // The tail: a D-channel frame (a line record, which ends
                // the S2M measurement), then records of no line.
                const int frame = n;
                for (int k = 0; k < kTail; ++k, ++n) {
                    _STRACE r = rec::Dch(n);
                    if (k > 0) r.bType = 0x10;
                    t.Append(r);
                }
                t.bulk = bulk;
                t.reads = 0;
                ASSERT_EQ(bar.m_wndGraph.StartGraph(last, &t, &bar, &table, &decode), 2);
                got[bulk] = f.loaded(bar.m_wndGraph);
                reads[bulk] = t.reads;
                if (f.endsAtLineRecord) {
                    EXPECT_EQ(got[bulk].end - got[bulk].start, frame - 40) << "the tail's line record";
                }
                const bool whole = withStart || f.earliestWithoutStart;
                ASSERT_FALSE(got[bulk].records.empty());
                EXPECT_EQ(got[bulk].records.size(), whole ? size_t(kResults + 1) : 1u);
                EXPECT_EQ(got[bulk].records.front(), whole ? 40 : last);
            }
            EXPECT_EQ(got[true], got[false]);
            EXPECT_GT(reads[false], kResults * kEvery) << "one by one, the walk reads every record";
            // The current record, and the one past the end where the load
            // stops.
            EXPECT_LE(reads[true], 2) << "in blocks, no record of the walks is read alone";
        }
    }
}

// Applying the selection: the scan, the start search and the load of the
// trace as it stood at the start all read the file in blocks.
TEST_F(WalkBack, ApplyingTheSelectionReadsTheFileInBlocks) {
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "in blocks" : "one by one");
        bar.m_wndGraph.Clear();
        FileTrace t;
        ASSERT_TRUE(t.opened);
        int n = 0;
        for (; n < 40; ++n)
            t.Append(rec::Dch(n, 300));
        t.Append(rec::IpTv(iptv::kStart, n++, 0, 50, 20));
        for (int i = 1; i <= 60; ++i) {
            for (int k = 0; k < 20; ++k, ++n)
                t.Append(rec::Dch(n, 300));
            t.Append(rec::IpTv(iptv::kResult, n, n - 40));
            ++n;
        }
        t.bulk = bulk;
        t.reads = 0;
        std::memset(&bar.m_Selection, 0, sizeof bar.m_Selection);
        Select({10});
        ASSERT_EQ(bar.ApplySelection(&t, &table, &decode), 2);
        auto& view = *static_cast<CGraphViewIpTv*>(bar.m_wndGraph.GetFamily(CGraphWnd::kIpTv));
        EXPECT_EQ(view.Samples().size(), 61u);
        if (bulk) {
            EXPECT_LE(t.reads, 2) << "the start record alone";
        } else {
            EXPECT_GT(t.reads, n);
        }
    }
}

} // namespace
} // namespace graphwalk_test
