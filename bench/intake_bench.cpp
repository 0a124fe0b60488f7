// The record intake of the main program: records per second from the trace
// callback into one and into four recording documents, against appending
// to a trace file alone; and the longest time one record waits in the
// intake while a 1,000,000-record recording is saved and saved
// automatically.
#include "bench_args.h"
#include "headless_program.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include "testkit/testkit.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// The records, the documents' device list and the callback argument all carry this one id, so keep
// them the same when changing it.
constexpr DEVICE_ID kDevice = 0x01000511;
// Used for the lone append and for one document. Four documents get a quarter of the callbacks,
// 5,000, which again makes 20,000 appends.
constexpr int kRecords = 20000;

// The running number fills the first 4 of the 24 data bytes; the other 20 stay zero from the
// initializer.
_STRACE MakeRecord(DWORD i) {
    _STRACE rec{};
    rec.dwDevId = kDevice;
    rec.bType = STRACE_DCH_TN;
    rec.bFlag = 1;
    rec.wLen = 24;
    memcpy(rec.abData, &i, 4);
    return rec;
}

// The device entry is set before the temporary trace file is created, and the document joins the
// intake only once that file exists. Returns null when the document or its file cannot be made.
CTraceMDIDoc* NewRecording(CZodovMDIApp* app, CMainFrame* frame) {
    auto* doc = dynamic_cast<CTraceMDIDoc*>(app->GetTraceTemplate()->OpenDocumentFile(nullptr, FALSE));
    if (!doc) return nullptr;
    _STraceDevice desc{};
    desc.dwDevId = kDevice;
    strcpy(desc.szName, "COM5");
    doc->Devices().SetSize(1);
    doc->Devices().SetDevice(0, desc, doc);
    if (!doc->CreateTempTraceFile()) return nullptr;
    frame->JoinIntake(doc);
    doc->SetConnect(TRUE);
    return doc;
}

// Records per second through the trace callback.
double CallbackRate(CMainFrame* frame, int n) {
    auto t0 = bench::Clock::now();
    for (int i = 0; i < n; ++i) {
        // Built inside the timed loop, as in AppendRate, so both rates carry the same cost for
        // making a record.
        _STRACE rec = MakeRecord(DWORD(i));
        CMainFrame::TraceSignalProc((DWORD_PTR)frame, kDevice, &rec);
    }
    // Counts callbacks, not appends: 20,000 calls in 50 ms give 400,000 per second, however many
    // documents take each record.
    return n / (bench::Ms(bench::Clock::now() - t0) / 1000.0);
}

double AppendRate(const std::u16string& path, int n) {
    CTraceFile file;
    _STraceDevice desc{};
    desc.dwDevId = kDevice;
    _STraceDevice* p = &desc;
    int count = 1;
    if (!file.Open(path.c_str(), &p, &count, FALSE, TRUE, FALSE)) return 0;
    auto t0 = bench::Clock::now();
    for (int i = 0; i < n; ++i) {
        _STRACE rec = MakeRecord(DWORD(i));
        rec.bFlag = 255;
        file.AppendRecord(&rec);
    }
    // Taken before Close, so that closing the file does not count.
    const double rate = n / (bench::Ms(bench::Clock::now() - t0) / 1000.0);
    file.Close();
    ::DeleteFileW(path.c_str());
    return rate;
}

void CloseAll(CZodovMDIApp* app) {
    CDocTemplate* t = app->GetTraceTemplate();
    // The documents are collected first because closing one takes it out of the template's list,
    // which would upset a walk in progress.
    std::vector<CDocument*> docs;
    for (POSITION pos = t->GetFirstDocPosition(); pos;)
        docs.push_back(t->GetNextDoc(pos));
    for (CDocument* d : docs) {
        d->SetModifiedFlag(FALSE);
        d->OnCloseDocument();
    }
}

} // namespace

const char kUsage[] = "usage: intake_bench\n"
                      "The main program's record intake into one and four recording documents, and the\n"
                      "longest wait of a record while a recording is saved, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    // Must come before the application: start-up reads the environment set here. Declared first,
    // it is also destroyed last, so its folder outlives the application.
    bench::HeadlessProgram program("qx_intake_bench", argv[0]);
    auto app = std::make_unique<CZodovMDIApp>(u"ZodovMDIIntakeBench");
    char name[] = "ZodovMDI";
    char* args[] = {name};
    // Only a program name is passed on, so the benchmark's own arguments do not reach the
    // application.
    qx::SetCommandLineArguments(1, args);
    app->InitApplication();
    if (!app->InitInstance()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    qx::testkit::Pump();
    auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    app->m_dwAutoSaveFrameFlush = 25;

    WCHAR temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::u16string alonePath = std::u16string(temp) + u"intake_bench_alone.qtf";
    const double alone = AppendRate(alonePath, kRecords);

    NewRecording(app.get(), frame);
    const double one = CallbackRate(frame, kRecords);
    // Without this the first document would still be recording in the next run, making five.
    CloseAll(app.get());
    for (int i = 0; i < 4; ++i)
        NewRecording(app.get(), frame);
    const double four = CallbackRate(frame, kRecords / 4);
    CloseAll(app.get());

    std::printf("append alone: %.0f records/s\n", alone);
    std::printf("one document: %.0f records/s (%.2f of appending alone; aim: 0.8 or better)\n", one, one / alone);
    // Each callback appends once in each of the four documents: 50,000 callbacks are 200,000
    // appends.
    std::printf("four documents: %.0f records/s (%.0f record appends/s)\n", four, four * 4);

    // The longest wait of a record while a large recording is saved (the
    // recording flushed never, so that it fills quickly). Each call counts
    // for the phase in which it began.
    app->m_dwAutoSaveFrameFlush = 0;
    CTraceMDIDoc* doc = NewRecording(app.get(), frame);
    CallbackRate(frame, 1000000);
    // 0 before the save, 1 during it, 2 from the automatic save on, 3 to stop the feeder. The
    // value also indexes worst.
    std::atomic<int> phase{0};
    std::atomic<double> worst[3] = {0, 0, 0};
    std::thread feeder([&] {
        for (DWORD i = 0; phase < 3; ++i) {
            _STRACE rec = MakeRecord(i);
            // Read before the call, so a call that begins in the save and ends after it still
            // counts for the save.
            const int at = phase;
            auto t0 = bench::Clock::now();
            CMainFrame::TraceSignalProc((DWORD_PTR)frame, kDevice, &rec);
            const double ms = bench::Ms(bench::Clock::now() - t0);
            // The phase can become 3 between the loop's test and the read above; the bound keeps
            // that call out of the array. Only this thread writes worst, so a separate compare and
            // store is enough.
            if (at < 3 && ms > worst[at]) worst[at] = ms;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::u16string savedPath = std::u16string(temp) + u"intake_bench_saved.qtf";
    // Set before the save starts, so that the first record held up by it is already counted here.
    phase = 1;
    auto t0 = bench::Clock::now();
    doc->OnSaveDocument(savedPath.c_str());
    const double save = bench::Ms(bench::Clock::now() - t0);
    phase = 2;
    t0 = bench::Clock::now();
    doc->AutoSave();
    const double autoSave = bench::Ms(bench::Clock::now() - t0);
    // Leaves the feeder running a little longer, still in phase 2, so that a call held up by the
    // automatic save can finish and be counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    phase = 3;
    // Joined before the results are read and before the documents and the frame it calls into are
    // closed.
    feeder.join();
    std::printf("save of 1,000,000 records: %.0f ms, longest intake stall %.1f ms (aim: under 250 ms)\n", save,
                worst[1].load());
    std::printf("automatic save: %.0f ms, longest intake stall %.1f ms (aim: under 250 ms)\n", autoSave,
                worst[2].load());
    ::DeleteFileW(savedPath.c_str());
    CloseAll(app.get());
    frame->SendMessage(WM_CLOSE);
    app->ExitInstance();
    return 0;
}
