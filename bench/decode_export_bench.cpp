// The decode pane's text export and the trace search on a trace of
// 1,000,000 mixed records, with the decoder bound by name as the main
// program binds it. Side by side in one run (medians of the rounds):
//   - decode: records/s of read + decode with the decode pane's mask;
//   - export: records/s of the text export of 100,000 records;
//   - FillTraceTable: rows/s of read + the table's cells for every row;
//   - cell search: rows/s of a search for an absent text through all rows;
//   - decoded search: rows/s of a search for an absent text in the decoded
//     texts (cells off) through the same number of rows as decode;
//   - the longest stretch between two yields of a search (the longest the
//     user interface would wait).
//
//   build/bin/decode_export_bench [records] [--rounds n]
#include "bench_args.h"
#include "bench_timing.h"
#include "decodeexport.h"
#include "recordsearchtarget.h"
#include "tablesearch.h"
#include "tracefile.h"

#include "win/codepage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Written into the trace's device entry and into each record, so that Source::FindDevice can match
// a record to its device.
constexpr DEVICE_ID kDevice = 0x01000100;
// The decode pane's default mask with the levels it implies.
constexpr DWORD kPaneMask = 0x1E061C;

// MakeRecord appends one entry behind five leading bytes. Entries are 7 to 28 bytes long, so these
// records carry 12 to 33 bytes of data.
const Bytes kLayer3[] = {
    {0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x6C,
     0x06, 0x01, 0x81, 0x31, 0x32, 0x33, 0x34, 0x70, 0x05, 0x81, 0x35, 0x36, 0x37, 0x38},
    {0x08, 0x01, 0x85, 0x02, 0x18, 0x01, 0x89},
    {0x08, 0x01, 0x85, 0x07, 0x29, 0x05, 0x18, 0x07, 0x0E, 0x0C, 0x1E},
    {0x08, 0x01, 0x05, 0x45, 0x08, 0x02, 0x80, 0x90},
    {0x08, 0x01, 0x85, 0x7B, 0x28, 0x08, 0x48, 0x65, 0x6C, 0x6C, 0x6F, 0x20, 0x7B, 0x5C},
};

// Mixed records: I frames with layer 3 messages, RR frames, info texts.
Bytes MakeRecord(std::mt19937& rnd, BYTE& type) {
    const unsigned kind = rnd() % 10;
    if (kind < 6) {
        type = (rnd() & 1) ? STRACE_DCH_TN : STRACE_DCH_NT;
        Bytes d = {0x00, 0x02, 0x01, BYTE((rnd() % 64) << 1), BYTE((rnd() % 64) << 1)};
        const Bytes& l3 = kLayer3[rnd() % (sizeof kLayer3 / sizeof kLayer3[0])];
        d.insert(d.end(), l3.begin(), l3.end());
        return d;
    }
    if (kind < 9) {
        type = (rnd() & 1) ? STRACE_DCH_TN : STRACE_DCH_NT;
        // Control octet 0x01 makes this an RR frame; only the receive number in the octet after it
        // varies.
        return {0x00, 0x02, 0x01, 0x01, BYTE((rnd() % 64) << 1)};
    }
    type = STRACE_INFO_TEXT;
    Bytes d = {0x00};
    const char* text = "link state changed: port 3 up";
    d.insert(d.end(), text, text + strlen(text));
    return d;
}

// Writes count records for a single device and gives up at the first failed append. A failed Close
// counts as a failure too.
bool WriteTrace(const std::filesystem::path& path, DWORD count) {
    CTraceFile file;
    _STraceDevice dev{};
    dev.dwDevId = kDevice;
    strcpy(dev.szName, "COM1");
    strcpy(dev.szLine, "Line 1");
    _STraceDevice* p = &dev;
    int n = 1;
    const std::u16string wide = qx::FromUtf8(path.string());
    if (!file.Open(wide.c_str(), &p, &n, FALSE, FALSE, FALSE)) return false;
    // The fixed seed yields the same records in every run, so rates of different runs compare.
    std::mt19937 rnd(11);
    // One record is reused throughout: the loop sets type, length and data, and other fields stay
    // zero. Bytes of a longer earlier record remain beyond wLen, so wLen alone tells how much data
    // is valid.
    _STRACE rec{};
    rec.dwDevId = kDevice;
    for (DWORD i = 0; i < count; ++i) {
        BYTE type = 0;
        const Bytes d = MakeRecord(rnd, type);
        rec.bType = type;
        rec.wLen = WORD(d.size());
        memcpy(rec.abData, d.data(), d.size());
        if (!file.AppendRecord(&rec)) return false;
    }
    return file.Close();
}

// Reads the finished trace back for all passes: the loops in main, the text export and the search
// target share this one object.
class Source : public CDecodeRecordSource {
public:
    explicit Source(const std::filesystem::path& path) {
        _STraceDevice* p[TRACEFILE_MAX_DEVICES];
        for (int i = 0; i < TRACEFILE_MAX_DEVICES; ++i)
            p[i] = &m_devices[i];
        // Goes in as the capacity of the pointer array; what Open leaves in it becomes m_count,
        // the bound of FindDevice's scan.
        int n = TRACEFILE_MAX_DEVICES;
        const std::u16string wide = qx::FromUtf8(path.string());
        m_open = m_file.Open(wide.c_str(), p, &n, TRUE, FALSE, FALSE);
        m_count = n;
    }
    bool IsOpen() const { return m_open; }
    DWORD RecordCount() override { return m_file.GetRecordCount(); }
    BOOL ReadRecord(DWORD n, void* b, DWORD s) override { return m_file.ReadRecord(n, b, s); }
    // The pointer leads into m_devices, so it is valid only while this Source lives. An id that
    // matches no entry gives nullptr.
    const _STraceDevice* FindDevice(DEVICE_ID id) override {
        for (int i = 0; i < m_count; ++i)
            if (IsSameDevice(m_devices[i].dwDevId, id)) return &m_devices[i];
        return nullptr;
    }
    CString Title() override { return u"bench.qtf"; }

private:
    CTraceFile m_file;
    _STraceDevice m_devices[TRACEFILE_MAX_DEVICES]{};
    int m_count = 0;
    bool m_open = false;
};

// Counts the calling thread alone; work done on other threads would not show. 2 s and 500,000,000
// ns give 2500 ms.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Times a single call; the medians come from main, which keeps one figure per round.
template <class F> double Seconds(F f) {
    const auto t0 = bench::Clock::now();
    f();
    return bench::Ms(bench::Clock::now() - t0) / 1000.0;
}

} // namespace

const char kUsage[] = "usage: decode_export_bench [records] [--rounds N]\n"
                      "The decode pane's text export and the trace search on a trace of RECORDS mixed\n"
                      "records (1,000,000; at least 1,000), medians of N rounds (3).\n";

int main(int argc, char** argv) {
    // Args ends the program itself on bad input. Past the next lines records is at least 1,000 and
    // rounds at least 1, so no median is taken of an empty list.
    const bench::Args args(argc, argv, kUsage, {{"--rounds", true}}, 1);
    const DWORD records = DWORD(args.PositionalNumber(0, 1000000, 1000, "records"));
    const int rounds = int(args.Number("--rounds", 3, 1));
    // Caps the decode, export and decoded-text passes: 5,000 records are all used, 1,000,000 are
    // cut to 100,000.
    const DWORD exported = std::min<DWORD>(records, 100000);
    // Set before the decoder is loaded: the directory of the running program, unless the
    // environment already names one.
    if (!getenv("QX_DLL_PATH")) {
        const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe").parent_path();
        setenv("QX_DLL_PATH", self.c_str(), 1);
    }
    CDecodeDLL decoder;
    if (!decoder.Load()) {
        fprintf(stderr, "QXDecode cannot be loaded\n");
        return 1;
    }
    // The process id keeps runs at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("decode_export_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path trace = dir / "bench.qtf";
    printf("writing %u records... ", records);
    // The text has no line end yet, so it is flushed to show while the trace is being written.
    fflush(stdout);
    printf("%.1f s\n", Seconds([&] { WriteTrace(trace, records); }));
    Source source(trace);
    if (!source.IsOpen()) {
        fprintf(stderr, "the trace cannot be opened\n");
        return 1;
    }
    // Never made visible; it exists to give the search target a window handle.
    HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DecodeTextOptions options;
    options.mask = kPaneMask;
    std::vector<DWORD> numbers(exported);
    // Export numbers start at 1, while ReadRecord is called with indexes from 0.
    for (DWORD i = 0; i < exported; ++i)
        numbers[i] = i + 1;

    std::vector<double> decodeRate, exportRate, fillRate, cellRate, decodedRate, cellStall, decodedStall,
        cellStallCpu, decodedStallCpu;
    for (int round = 0; round < rounds; ++round) {
        // Created and reserved outside the timed call, then reused for every record of the pass.
        CDecodeBuffer buffer;
        buffer.Reserve(4096);
        decodeRate.push_back(exported / Seconds([&] {
                                 alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
                                 for (DWORD i = 0; i < exported; ++i) {
                                     source.ReadRecord(i, raw, sizeof raw);
                                     const auto* rec = reinterpret_cast<const _STRACE*>(raw);
                                     DecodeDisplayRequest req;
                                     req.source = source.FindDevice(rec->dwDevId);
                                     req.record = rec;
                                     req.mask = kPaneMask;
                                     DecodeForDisplay(decoder, req, buffer);
                                 }
                             }));
        const std::u16string out = qx::FromUtf8((dir / "export.txt").string());
        exportRate.push_back(
            exported / Seconds([&] { WriteDecodeExport(out.c_str(), decoder, source, options, numbers); }));

        CRecordSearchTarget target(decoder, source, window);
        target.m_dwDecodeMask = kPaneMask;
        // Row 0 is not a record: the loop below starts at row 1 and reads record 0 for it, hence
        // rows - 1 in the rates.
        const int rows = target.RowCount();
        fillRate.push_back((rows - 1) / Seconds([&] {
                               alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
                               DWORD segment = 0;
                               tDecodeSettings settings{0, 0, &segment};
                               for (int r = 1; r < rows; ++r) {
                                   source.ReadRecord(DWORD(r - 1), raw, sizeof raw);
                                   // The callback drops each cell, so this pass costs reading and
                                   // cell making alone and serves as the base for the cell search.
                                   decoder.m_pfnFillTraceTable(
                                       nullptr, reinterpret_cast<const _STRACE*>(raw), nullptr,
                                       [](void*, DWORD, DWORD, DWORD, const char*) {}, &settings);
                               }
                           }));

        // A text found early would end the search and inflate its rate; one that does not occur
        // makes it go through its whole range.
        CSearchPattern absent;
        absent.Set(u"no such text anywhere", FALSE);
        // The longest stretch between yields, by the clock and by the
        // thread's CPU time (on a loaded machine the clock also counts the
        // time other programs had the processor).
        double longest = 0, longestCpu = 0;
        auto last = bench::Clock::now();
        double lastCpu = ThreadCpuMs();
        // Measures the time since the previous yield, keeps the maximum, then restarts both clocks
        // last, so that its own work stays out of the next stretch.
        auto yield = [&](int) {
            longest = std::max(longest, bench::Ms(bench::Clock::now() - last));
            longestCpu = std::max(longestCpu, ThreadCpuMs() - lastCpu);
            last = bench::Clock::now();
            lastCpu = ThreadCpuMs();
            return true;
        };
        TableSearchRequest cells;
        cells.pattern = &absent;
        cells.decoded = false;
        TraceSearchPosition pos;
        // Restarted right before the search, or the setup above would count as part of the first
        // stretch.
        last = bench::Clock::now();
        lastCpu = ThreadCpuMs();
        cellRate.push_back((rows - 1) / Seconds([&] { FindTextInTable(target, cells, pos, yield); }));
        cellStall.push_back(longest);
        cellStallCpu.push_back(longestCpu);
        // yield holds these by reference. Without the reset a 9 ms stretch of the cell search
        // would also be reported for a decoded search that needed only 4 ms.
        longest = longestCpu = 0;

        TableSearchRequest decoded;
        decoded.pattern = &absent;
        decoded.cells = false;
        // Limits the search to as many rows as the decode pass has records, so that their ratio
        // compares equal work.
        decoded.to = int(exported);
        // A position of its own, so this search does not depend on what the first one left in pos.
        TraceSearchPosition pos2;
        last = bench::Clock::now();
        lastCpu = ThreadCpuMs();
        decodedRate.push_back(exported / Seconds([&] { FindTextInTable(target, decoded, pos2, yield); }));
        decodedStall.push_back(longest);
        decodedStallCpu.push_back(longestCpu);
    }
    // Median takes the element at size / 2 after sorting: the middle one of three rounds, the
    // larger one of two.
    const double d = bench::Median(decodeRate), e = bench::Median(exportRate), f = bench::Median(fillRate),
                 c = bench::Median(cellRate), s = bench::Median(decodedRate);
    // Ratios are against the row marked 1.00 above them: 50,000 exported per second against
    // 200,000 decoded gives 0.25, just enough. The limits are only printed; the exit status does
    // not depend on them.
    printf("%-34s %12s %8s\n", "pass", "per second", "ratio");
    printf("%-34s %12.0f %8s\n", "decode (pane's mask)", d, "1.00");
    printf("%-34s %12.0f %8.2f  (need >= 0.25 x decode)\n", "export of 100,000 records", e, e / d);
    printf("%-34s %12.0f %8s\n", "FillTraceTable, all rows", f, "1.00");
    printf("%-34s %12.0f %8.2f  (need >= 0.5 x FillTraceTable)\n", "cell search, all rows", c, c / f);
    printf("%-34s %12.0f %8.2f  (need >= 0.5 x decode)\n", "decoded-text search", s, s / d);
    // Each round contributes its single longest stretch, and the median of those is shown.
    printf("%-34s %9.1f ms by clock, %.1f ms of CPU  (need < 16 ms)\n", "longest stretch, cell search",
           bench::Median(cellStall), bench::Median(cellStallCpu));
    printf("%-34s %9.1f ms by clock, %.1f ms of CPU  (need < 16 ms)\n", "longest stretch, decoded search",
           bench::Median(decodedStall), bench::Median(decodedStallCpu));
    DestroyWindow(window);
    // source still has the trace open here; on Linux an open file can be removed.
    std::filesystem::remove_all(dir);
    return 0;
}
