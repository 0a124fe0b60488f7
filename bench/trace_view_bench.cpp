// The trace table view with a 1,000,000-record trace, headless at
// 1280 x 1024: open to the first painted screen; a one-line scroll, a page
// down and a jump to the end, each with its repaint; a 100-record live burst
// on the full table; the longest user-interface stall while the whole
// table is filtered on the worker, and that pass's rate against the
// decoder's FillTraceTable on the same records; memory per record. Medians
// of several runs.
#include "bench_args.h"
#include "childfrm.h"
#include "filterall.h"
#include "headless_program.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "zodovmdi.h"

#include "testkit/testkit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kRecords = 1000000;
constexpr DEVICE_ID kDevice = 0x01000100;
constexpr int kRuns = 5;

const std::vector<BYTE> kSetup = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x05, 0x05, 0xA1, 0x04, 0x03,
                                  0x80, 0x90, 0xA3, 0x18, 0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33};
const std::vector<BYTE> kConnect = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x85, 0x07};

// The record depends on the index alone, in a cycle of six. The file, the live burst and the
// decoder loop therefore get the same mix without a stored copy.
_STRACE Mixed(DWORD i) {
    _STRACE rec{};
    rec.dwDevId = kDevice;
    rec.bFlag = 1;
    // The length follows from the data. Empty data skips the copy, since an empty vector may have
    // a null data pointer.
    auto put = [&](BYTE type, const std::vector<BYTE>& data) {
        rec.bType = type;
        rec.wLen = WORD(data.size());
        if (!data.empty()) std::memcpy(rec.abData, data.data(), data.size());
    };
    switch (i % 6) {
    case 0:
        put(STRACE_DCH_TN, kSetup);
        break;
    case 1:
        put(STRACE_DCH_NT, kConnect);
        break;
    case 2:
        put(STRACE_INFO_TEXT, {'t', 'e', 'x', 't', 0});
        break;
    case 3:
        put(STRACE_L1_ON, {});
        break;
    case 4:
        put(STRACE_DCH_NT, kSetup);
        break;
    default:
        put(STRACE_BERT, {0, 0, 1, 0, 0, 0});
        break;
    }
    return rec;
}

// Returns false on the first failed append, and also when Close fails, so a true result means that
// the file was completed.
bool WriteTrace(const std::u16string& path) {
    CTraceFile file;
    _STraceDevice d{};
    d.dwDevId = kDevice;
    std::strcpy(d.szName, "COM1");
    std::strcpy(d.szLine, "Line 1");
    _STraceDevice* p = &d;
    int n = 1;
    if (!file.Open(path.c_str(), &p, &n, FALSE, FALSE, FALSE)) return false;
    for (DWORD i = 0; i < kRecords; ++i) {
        _STRACE rec = Mixed(i);
        if (!file.AppendRecord(&rec)) return false;
    }
    return file.Close() != FALSE;
}

// The first two fields of statm are the total and the resident size in pages. With 4096-byte
// pages, 25,600 resident pages give 102,400 KiB. If the file cannot be read the result is 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Null when no child window is active or when the active one is of another class; the open loop
// treats that as a failed open.
CTraceMDIView* TableOf(CMainFrame* frame) {
    auto* child = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    return child ? child->SplitView().TableView() : nullptr;
}

// Paints what is invalid now; the time of the paint.
double PaintNow(HWND hwnd) {
    // UpdateWindow paints before it returns, but does nothing when no part of the window is
    // invalid.
    const auto t0 = bench::Clock::now();
    ::UpdateWindow(hwnd);
    return bench::Ms(bench::Clock::now() - t0);
}

// Both calls finish before they return, so the time holds the handling of the scroll and the
// repaint it causes.
double TimeScroll(CTraceMDIView* view, WPARAM code) {
    HWND grid = view->GetGrid()->m_hWnd;
    const auto t0 = bench::Clock::now();
    ::SendMessageW(grid, WM_VSCROLL, code, 0);
    ::UpdateWindow(grid);
    return bench::Ms(bench::Clock::now() - t0);
}

// Handles one message at a time while the pass runs; the longest.
double LongestStall(CTraceMDIView* view, double* total) {
    double longest = 0;
    const auto start = bench::Clock::now();
    MSG msg;
    // Gives up after 120 s, so a pass that does not end cannot hang the run; the total is then
    // about that limit, not the length of a pass.
    while (view->IsFiltering() && bench::Ms(bench::Clock::now() - start) < 120000) {
        // An empty queue means the interface is free, so this wait counts in the total but not as
        // a stall.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::Sleep(1);
            continue;
        }
        // Started once a message is in hand, so it measures how long that message would keep the
        // next one waiting.
        const auto t0 = bench::Clock::now();
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        longest = std::max(longest, bench::Ms(bench::Clock::now() - t0));
    }
    *total = bench::Ms(bench::Clock::now() - start);
    return longest;
}

// Drops the cells, so the decoder's rate includes no storing of text.
void NoCells(void*, DWORD, DWORD, DWORD, const char*) {}

} // namespace

const char kUsage[] =
    "usage: trace_view_bench\n"
    "The trace table view with a 1,000,000-record trace opened, scrolled, fed and filtered,\n"
    "headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    // Declared before the application object and therefore destroyed after it.
    bench::HeadlessProgram program("qx_trace_view_bench", argv[0]);
    WCHAR temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends the folder with a backslash, so the name can follow directly.
    const std::u16string path = std::u16string(temp) + u"trace_view_bench.qtf";
    std::printf("writing %u records...\n", kRecords);
    if (!WriteTrace(path)) {
        std::fprintf(stderr, "cannot write the trace\n");
        return 1;
    }
    auto app = std::make_unique<CZodovMDIApp>(u"ZodovMDITraceViewBench");
    char name[] = "ZodovMDI";
    char* args[] = {name};
    // Passes the program name alone, so the arguments of the benchmark do not reach the
    // application.
    qx::SetCommandLineArguments(1, args);
    app->InitApplication();
    if (!app->InitInstance()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    qx::testkit::Pump();
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    // A fixed size keeps the painted area, and with it the paint times, comparable between runs.
    frame->MoveWindow(0, 0, 1280, 1024);
    qx::testkit::Pump();

    // ---- open to the first painted screen ----
    std::vector<double> opens;
    long before = 0, after = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Memory is taken around the first open alone: later opens can reuse what the closed
        // documents gave back and would show too little growth.
        if (run == 0) before = ResidentKiB();
        const auto t0 = bench::Clock::now();
        CDocument* doc = app->GetTraceTemplate()->OpenDocumentFile(path.c_str());
        CTraceMDIView* view = doc ? TableOf(frame) : nullptr;
        if (!view) {
            std::fprintf(stderr, "cannot open the trace\n");
            return 1;
        }
        // Maximizing is part of the timed span, since it sets how much of the grid the first
        // screen has to paint.
        if (CWnd* child = frame->MDIGetActive()) child->ShowWindow(SW_MAXIMIZE);
        ::UpdateWindow(frame->m_hWnd);
        // Called for the paint; its own time is ignored because the span from t0 includes it.
        PaintNow(view->GetGrid()->m_hWnd);
        opens.push_back(bench::Ms(bench::Clock::now() - t0));
        if (run == 0) after = ResidentKiB();
        // The document of the last run stays open, as the scrolling, burst and filter parts below
        // work on it.
        if (run + 1 < kRuns) {
            doc->OnCloseDocument();
            qx::testkit::Pump();
        }
    }
    CTraceMDIView* view = TableOf(frame);
    auto* doc = view->GetDocument();
    std::printf("rows: %d, grid %dx%d\n", view->GetRowCount(), view->GetGrid()->GetColumnCount(),
                view->GetGrid()->GetRowCount());
    std::printf("open to first screen: %.1f ms median (aim: under 100 ms)\n", bench::Median(opens));
    // KiB become bytes before the division: a growth of 50,000 KiB over 1,000,000 records is 51.2
    // bytes per record.
    std::printf("memory with the table open: %.1f bytes per record (resident growth of the first open)\n",
                double(after - before) * 1024.0 / kRecords);

    // ---- scrolling ----
    std::vector<double> line, page, end;
    // Each pass starts from a different place, with the position in the high word: i = 3 asks for
    // 3000. The jump is painted before the clock starts, so the line scroll pays for its own
    // repaint alone. The page down then starts from where the line scroll ended.
    for (int i = 0; i < 41; ++i) {
        ::SendMessageW(view->GetGrid()->m_hWnd, WM_VSCROLL, SB_TOP, 0);
        ::SendMessageW(view->GetGrid()->m_hWnd, WM_VSCROLL, SB_THUMBPOSITION | ((i * 1000) << 16), 0);
        ::UpdateWindow(view->GetGrid()->m_hWnd);
        line.push_back(TimeScroll(view, SB_LINEDOWN));
        page.push_back(TimeScroll(view, SB_PAGEDOWN));
    }
    // Going back to the top and painting it first makes each timed jump cross the whole table.
    for (int i = 0; i < 11; ++i) {
        ::SendMessageW(view->GetGrid()->m_hWnd, WM_VSCROLL, SB_TOP, 0);
        ::UpdateWindow(view->GetGrid()->m_hWnd);
        end.push_back(TimeScroll(view, SB_BOTTOM));
    }
    std::printf(
        "one-line scroll: %.2f ms, page down: %.2f ms, jump to end: %.2f ms (medians; aim: under 16 ms)\n",
        bench::Median(line), bench::Median(page), bench::Median(end));

    // ---- a live burst of 100 records on the full table ----
    std::vector<double> bursts;
    { CSingleLock lock(&doc->TraceFile().GetLock(), TRUE); }
    for (int run = 0; run < kRuns; ++run) {
        for (DWORD i = 0; i < 100; ++i) {
            _STRACE rec = Mixed(i);
            // The file gets the record before the view is told of it, the order in which live data
            // can be looked up.
            doc->TraceFile().AppendRecord(&rec);
            view->OnNewRecord(&rec);
        }
        // Started after the loop, so the figure covers showing the burst and not appending or
        // announcing the 100 records.
        const auto t0 = bench::Clock::now();
        view->Repaint(TRUE);
        ::UpdateWindow(view->GetGrid()->m_hWnd);
        bursts.push_back(bench::Ms(bench::Clock::now() - t0));
        // The repaint has just been done by hand; stopping the timer keeps a late one out of the
        // measurements that follow.
        view->KillTimer(CTraceMDIView::kRepaintTimer);
    }
    std::printf("100-record live burst: %.2f ms median (aim: under 16 ms)\n", bench::Median(bursts));

    // ---- the whole table filtered on the worker ----
    std::vector<double> stalls, passes;
    // The fixed rows are headings, not records, and would distort the rate.
    const DWORD rows = DWORD(view->GetRowCount() - view->GetFixedRowCount());
    for (int run = 0; run < 3; ++run) {
        // A reference into the view's own filter, so the values are in place when Refilter runs.
        FILTER_SETTINGS& s = view->Filter().Settings();
        s.otherActive = 1;
        s.userToNetPass = s.netToUserPass = 1;
        s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 1;
        // Alternates 0, 1, 0, so each pass after the first has settings that differ from the one
        // before.
        s.testerPass = run & 1;
        view->SetFilterMode(0);
        view->Refilter();
        double total = 0;
        // The clock for the total starts inside this call, after Refilter has returned, so the
        // time spent in Refilter itself is in neither figure.
        stalls.push_back(LongestStall(view, &total));
        passes.push_back(total);
    }
    // Milliseconds become seconds first: 1,000,000 rows in 500 ms are 2,000,000 records/s.
    const double passRate = rows / (bench::Median(passes) / 1000.0);
    std::printf(
        "refilter (types): %.0f ms median for %u rows, %.0f records/s; longest stall %.2f ms median (aim: "
        "under 16 ms)\n",
        bench::Median(passes), rows, passRate, bench::Median(stalls));

    // FillTraceTable on the same records, for the ratio.
    CDecodeDLL* decoder = app->GetDecoder();
    // A fifth of the records is enough, as the mix repeats every six and the result is a rate.
    const DWORD sample = 200000;
    std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
    DWORD segment = 0;
    const tDecodeSettings settings{0, 0, &segment};
    const auto f0 = bench::Clock::now();
    // Each record is built inside the timed loop, so the cost of Mixed counts in the decoder's
    // time.
    for (DWORD i = 0; i < sample; ++i) {
        _STRACE rec = Mixed(i);
        decoder->m_pfnFillTraceTable(nullptr, &rec, nullptr, NoCells, &settings);
    }
    const double fillRate = sample / (bench::Ms(bench::Clock::now() - f0) / 1000.0);
    std::printf("FillTraceTable: %.0f records/s; refilter at %.2fx of it (aim: 1.0x or better)\n", fillRate,
                passRate / fillRate);

    // The document is closed and its messages are handled before the application ends and the
    // trace file is deleted.
    doc->OnCloseDocument();
    qx::testkit::Pump();
    app->ExitInstance();
    ::DeleteFileW(path.c_str());
    return 0;
}
