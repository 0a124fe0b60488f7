// The graph families on traces written by code, headless, the graph tool
// bar at 1400 x 520. For each family (Sarnic BERT, S2M layer 1, xDSL,
// IPTV) two traces of 1,000,000 records: a day of the family's records (one
// a second, 86,400) among D-channel records, and the family's records only.
// For each:
// - starting the graph: the tool bar's selection applied to the trace (the
//   scan for the first wanted record, the start search, the load and the
//   first paint), against one forward pass of the bulk reader over the same
//   file (aim: at most 3 times the pass, and under 1 s); and the graph
//   started from the family's last record, whose start search walks the
//   trace back to the measurement's first record (same aim);
// - zoom steps (a band around the middle, shifts, the reset; each rebuilt
//   and repainted): under 16 ms for the day, under 150 ms for the million;
// - live: bursts of 600 records (a second's worth) appended and taken one
//   by one (aim: under 20 us a record), the graph repainted after each
//   (aim: under 16 ms, the engine's bound);
// - the sample export (Sarnic and xDSL) of the trace's samples against
//   plain writes of the same bytes to a file with the same sync at the end
//   (aim, for a million samples: at least 0.5 times their rate; the day's
//   figure is shown, its save dialog and the replacement's syncs weighing
//   more against 8 to 12 MB).
// Medians of repeated runs; the exit code is 1 when a bound is missed.
// Options: [records] (default 1,000,000), [family name] to run one family.
#include "bench_args.h"
#include "graph_family_records.h"
#include "graphtbdlg.h"
#include "graphviewadsl.h"
#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"
#include "tracereader.h"

#include "bench_timing.h"
#include "testkit/testkit.h"

#include <afxext.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

double MsSince(bench::Clock::time_point t0) {
    return bench::Ms(bench::Clock::now() - t0);
}

std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// A trace document over a trace file being written.
class Trace : public CGraphTraceSource {
public:
    explicit Trace(const std::filesystem::path& path) : path_(path) {
        _STraceDevice dev{};
        dev.dwDevId = graphrecords::kDevice;
        _STraceDevice* devs[] = {&dev};
        int n = 1;
        file_.SetParams(-1, 0, -1); // never synced while written: the bench writes fast
        opened_ = file_.Open(Wide(path.string()).c_str(), devs, &n, FALSE, FALSE, FALSE);
    }
    ~Trace() override {
        file_.Close();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool Opened() const { return opened_; }
    bool Append(_STRACE r) { return file_.AppendRecord(&r) != FALSE; }
    BOOL ReadRecord(UINT n, _STRACE* buf, UINT size) override { return file_.ReadRecord(n, buf, size); }
    UINT GetRecordCount() override { return file_.GetRecordCount(); }
    BOOL IsLive() override { return live; }
    CString GetTitle() override { return u"bench"; }
    CTraceFile* BulkFile() override { return &file_; }
    CTraceFile& File() { return file_; }

    BOOL live = FALSE;

private:
    std::filesystem::path path_;
    CTraceFile file_;
    bool opened_ = false;
};

struct Table : CGraphTableTarget {
    void SetCurrentRow(int) override {}
    BOOL SelectRow(int, int) override { return TRUE; }
};
struct Decode : CGraphDecodeTarget {
    UINT GetShownRecord() override { return 0; }
    BOOL ShowRecord(UINT) override { return TRUE; }
};

struct Family {
    const char* name;
    CGraphWnd::Family family;
    std::vector<int> flags; // the items selected: every one the bar can show
    // The family's record stamped seconds into the day, elapsed seconds
    // into its measurement (0: the start).
    std::function<_STRACE(int seconds, int elapsed)> make;
    bool exports;
};

const Family kFamilies[] = {
    {"Sarnic",
     CGraphWnd::kSarnic,
     {0, 1, 2, 3, 4, 231, 232, 233, 234, 235, 236},
     [](int s, int e) {
         return e == 0 ? graphrecords::Sarnic(sarnic::kStartInfo, s, 0)
                       : graphrecords::Sarnic(sarnic::kResultInfo, s, e, (DWORD)(e % 97));
     },
     true},
    {"S2M",
     CGraphWnd::kL1,
     {5, 6, 7, 8, 237, 238, 239, 240, 241, 242},
     [](int s, int e) { return graphrecords::L1(s, e, (DWORD)(e * 3 + e % 7)); },
     false},
    {"xDSL",
     CGraphWnd::kXdsl,
     // Six series of the three bar kinds and the state row: all twelve
     // would not fit the bar's height and leave only the "too many" text.
     {19, 21, 23, 25, 28, 31, 244},
     [](int s, int e) {
         return graphrecords::Xdsl(e == 0 ? xdsl::kStart : xdsl::kResult, s, (DWORD)(e % 1000));
     },
     true},
    {"IPTV",
     CGraphWnd::kIpTv,
     {10, 12, 243},
     [](int s, int e) {
         return graphrecords::IpTv(e == 0 ? iptv::kStart : iptv::kResult, s, e, WORD(e == 0 ? 50 : e % 80),
                                   WORD(e == 0 ? 20 : e % 30));
     },
     false},
};

bool g_ok = true;

void Check(bool kept, const char* what) {
    if (!kept) {
        g_ok = false;
        std::printf("    MISSED: %s\n", what);
    }
}

// The tool bar in its frame, as the main frame hosts it.
class Bar {
public:
    Bar() {
        host.CreateEx(0, AFX_WND, u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1400, 520, nullptr, nullptr);
        bar.Create(CGraphTbDlg::IDD, &host);
        bar.ShowWindow(SW_SHOW);
        bar.MoveWindow(0, 0, 1400, 520);
        qx::testkit::Pump();
    }
    ~Bar() {
        bar.DestroyWindow();
        host.DestroyWindow();
    }
    void Select(const Family& f) {
        std::memset(&bar.m_Selection, 0, sizeof bar.m_Selection);
        for (int flag : f.flags)
            bar.m_Selection.nFlag[flag] = 1;
    }
    CGraphCtrl& Ctrl(const Family& f) { return *bar.m_wndGraph.GetFamily(f.family)->Ctrl(); }
    size_t Samples(const Family& f) {
        CGraphFamilyView* view = bar.m_wndGraph.GetFamily(f.family);
        switch (f.family) {
        case CGraphWnd::kSarnic:
            return static_cast<CGraphViewSR*>(view)->Samples().size();
        case CGraphWnd::kL1:
            return static_cast<CGraphViewL1*>(view)->Samples().size();
        case CGraphWnd::kXdsl:
            return static_cast<CGraphViewADSL*>(view)->Samples().size();
        default:
            return static_cast<CGraphViewIpTv*>(view)->Samples().size();
        }
    }

    CWnd host;
    CGraphTbDlg bar;
    Table table;
    Decode decode;
};

// Writes the trace: records records over a day, the family's spread evenly
// from record 1 on (86,400 of them, one a second, among D-channel records;
// or all of them), the first the measurement's start. Returns the last
// family record's number.
int Write(Trace& t, const Family& f, int records, bool dayOnly) {
    const int count = dayOnly ? std::min(86400, records - 1) : records - 1;
    t.Append(graphrecords::Dch(0));
    int last = 0;
    int k = 0; // family records written
    int second = 0;
    for (int n = 1; n < records; ++n) {
        // Family record k goes at record 1 + k * (records - 1) / count.
        if (k < count && (int64_t)(n - 1) >= (int64_t)k * (records - 1) / count) {
            second = (int)((int64_t)k * 86400 / count);
            t.Append(f.make(second, k == 0 ? 0 : std::max(second, 1)));
            last = n;
            ++k;
        } else {
            t.Append(graphrecords::Dch(second));
        }
    }
    return last;
}

// One forward pass of the bulk reader over the whole file.
double ForwardPassMs(CTraceFile& file) {
    return bench::MedianMs(
        [&] {
            CTraceBlockReader reader;
            reader.Open(file, CTraceBlockReader::Forward);
            unsigned sum = 0;
            while (const _STRACE* r = reader.Next())
                sum += r->bType;
            if (sum == 1) std::printf(" ");
        },
        3);
}

// The first series' plot band after a paint: its left edge, width and
// middle row.
struct Plot {
    int left, width, y;
};
Plot PlotOf(CGraphCtrl& ctrl) {
    if (!ctrl.m_pSeriesList->IsEmpty()) {
        CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
        return {s.m_nLeft, ctrl.m_nPlotWidth, s.m_nBottom - s.m_nPlotHeight / 2};
    }
    return {80, ctrl.m_nPlotWidth, 200};
}

void RunTrace(Bar& b, const Family& f, int records, bool dayOnly) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("graph_family_bench_" + std::to_string(::getpid()) + "_" + f.name + ".qtf");
    Trace t(path);
    if (!t.Opened()) {
        std::printf("  cannot write %s\n", path.c_str());
        g_ok = false;
        return;
    }
    auto w0 = bench::Clock::now();
    const int last = Write(t, f, records, dayOnly);
    const double written = MsSince(w0);
    const double pass = ForwardPassMs(t.File());
    std::printf("  %s, %s: %u records written in %.0f ms; one forward pass of the bulk reader %.1f ms\n",
                f.name, dayOnly ? "a day among D-channel records" : "family records only", t.GetRecordCount(),
                written, pass);
    const double zoomBound = dayOnly ? 16 : 150;

    // Starting the graph from the selection: scan, start search, load, paint.
    b.Select(f);
    const double applied = bench::MedianMs(
        [&] {
            b.bar.ReleaseActiveTrace();
            b.Select(f);
            b.bar.SetActiveTrace(&t, &b.table, &b.decode);
        },
        3);
    const size_t samples = b.Samples(f);
    std::printf("    start from the selection: %.1f ms (%.2f x the pass), %zu samples\n", applied,
                applied / std::max(pass, 1e-9), samples);
    Check(applied <= 3 * pass && applied < 1000, "start from the selection: 3 x the pass and 1 s");

    // From the family's last record: the start search walks back to the
    // measurement's first record.
    const double fromEnd = bench::MedianMs(
        [&] {
            b.bar.m_wndGraph.Clear();
            b.bar.m_wndGraph.StartGraph(last, &t, &b.bar, &b.table, &b.decode);
            b.bar.m_wndGraph.Invalidate(TRUE);
            b.bar.m_wndGraph.UpdateWindow();
        },
        3);
    std::printf("    start from the last record (%d): %.1f ms (%.2f x the pass), %zu samples\n", last, fromEnd,
                fromEnd / std::max(pass, 1e-9), b.Samples(f));
    Check(fromEnd <= 3 * pass && fromEnd < 1000, "start from the last record: 3 x the pass and 1 s");

    // Zoom steps.
    CGraphWnd& wnd = b.bar.m_wndGraph;
    if (!wnd.m_bZoomMode) wnd.ToggleZoomMode();
    wnd.UpdateWindow();
    const Plot plot = PlotOf(b.Ctrl(f));
    auto z0 = bench::Clock::now();
    qx::testkit::Drag(wnd.m_hWnd, {plot.left + plot.width * 45 / 100, plot.y - 20},
                      {plot.left + plot.width * 55 / 100, plot.y + 20});
    wnd.UpdateWindow();
    const double zoomIn = MsSince(z0);
    const double shift = bench::MedianMs(
        [&] {
            wnd.ShiftRight();
            wnd.UpdateWindow();
        },
        9);
    z0 = bench::Clock::now();
    wnd.ZoomReset();
    wnd.UpdateWindow();
    const double reset = MsSince(z0);
    std::printf("    zoom steps: band %.2f ms, shift %.2f ms, reset %.2f ms\n", zoomIn, shift, reset);
    Check(zoomIn < zoomBound && shift < zoomBound && reset < zoomBound, "zoom steps");
    wnd.ToggleZoomMode();

    // The sample export against plain writes of the same bytes.
    if (f.exports) {
        const std::filesystem::path csv = path.string() + ".csv";
        int exported = 0;
        const double exportMs = bench::MedianMs(
            [&] {
                qx::testkit::OnNextModal([&](HWND dlg) {
                    ::SetDlgItemTextW(dlg, edt1, Wide(csv.string()).c_str());
                    qx::testkit::Click(::GetDlgItem(dlg, IDOK));
                });
                exported = b.bar.ExportSamples();
            },
            3);
        std::ifstream in(csv, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::filesystem::path plain = path.string() + ".plain";
        const double plainMs = bench::MedianMs(
            [&] {
                HANDLE h = ::CreateFileW(Wide(plain.string()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
                for (size_t at = 0; at < bytes.size(); at += 1 << 16) {
                    DWORD put = 0;
                    ::WriteFile(h, bytes.data() + at, DWORD(std::min<size_t>(1 << 16, bytes.size() - at)), &put,
                                nullptr);
                }
                ::FlushFileBuffers(h);
                ::CloseHandle(h);
            },
            3);
        std::error_code ec;
        std::filesystem::remove(csv, ec);
        std::filesystem::remove(plain, ec);
        std::printf("    export of %zu samples (%.1f MB): %.0f ms, plain writes %.0f ms: %.2f x their rate%s\n",
                    samples, bytes.size() / 1e6, exportMs, plainMs, plainMs / std::max(exportMs, 1e-9),
                    exported == 1 ? "" : " (NOT WRITTEN)");
        Check(exported == 1 && (dayOnly || plainMs >= 0.5 * exportMs), "export at 0.5 x plain writes");
    }

    // Live: bursts of 600 records taken one by one, a repaint after each.
    t.live = TRUE;
    std::vector<double> intake, repaint;
    for (int burst = 0, second = 86400; burst < 10; ++burst, ++second) {
        const UINT first = t.GetRecordCount();
        for (int i = 0; i < 600; ++i)
            t.Append(f.make(second, second));
        auto i0 = bench::Clock::now();
        for (UINT n = first; n < first + 600; ++n)
            b.bar.OnTraceRecord((int)n, &t);
        intake.push_back(MsSince(i0) * 1000 / 600);
        auto p0 = bench::Clock::now();
        wnd.UpdateWindow();
        repaint.push_back(MsSince(p0));
    }
    const double intakeUs = bench::Median(intake), repaintMs = bench::Median(repaint);
    std::printf("    live, 600 records a burst: intake %.2f us a record, repaint %.2f ms (longest %.2f), %zu "
                "samples\n",
                intakeUs, repaintMs, *std::max_element(repaint.begin(), repaint.end()), b.Samples(f));
    Check(intakeUs < 20 && repaintMs < 16, "live intake and repaint");
    b.bar.ReleaseActiveTrace();
}

} // namespace

const char kUsage[] = "usage: graph_family_bench [records [family]]\n"
                      "The graph families (Sarnic BERT, S2M layer 1, xDSL, IPTV) on traces of RECORDS\n"
                      "records (1,000,000; at least 1,000), or only the family named, headless.\n";

int main(int argc, char** argv) {
    const bench::Args args(argc, argv, kUsage, {}, 2);
    const int records = int(args.PositionalNumber(0, 1000000, 1000, "records"));
    const std::string only = args.Positional(1, "");
    setenv("QX_DISPLAY", "headless", 1);
    qx::SetMessageBoxHandler([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
    std::printf("graph families, %d-record traces, headless, medians\n", records);
    {
        Bar b;
        for (const Family& f : kFamilies) {
            if (!only.empty() && only != f.name) continue;
            RunTrace(b, f, records, true);
            RunTrace(b, f, records, false);
        }
    }
    std::printf("%s\n", g_ok ? "all bounds kept" : "some bounds missed");
    return g_ok ? 0 : 1;
}
