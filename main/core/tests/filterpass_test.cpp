// The background filter pass on real trace files: its verdicts equal the
// chain's record by record, for several settings, after a cancel midway,
// with the target window destroyed midway, while the file grows, on a
// damaged file and without a decoder.
#include "filter_fixture.h"
#include "filterpass.h"
#include "trace_files.h"

#include "testkit/testkit.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace filter_fixture;

namespace filterpass_test {
namespace {

namespace fs = std::filesystem;
namespace kit = qx::testkit;

constexpr UINT kVerdictMessage = WM_USER + 300;
constexpr DWORD kRecords = 20000;

// Record n of the mixed trace: frames both ways from three devices (one a
// byte-2 twin), texts, BERT records of each kind, layer-1 records; one
// second apart with varying milliseconds.
trace_files::Rec MixedRecord(DWORD n) {
    static const DEVICE_ID devices[] = {kDevA, kDevB, kDevA2};
    trace_files::Rec r;
    r.devId = devices[n % 3];
    const DWORD s = 10 * 3600 + n;
    r.time = Time(2024, 3, 5, int(s / 3600 % 24), int(s / 60 % 60), int(s % 60), int(n * 37 % 1000));
    switch (n % 7) {
    case 0:
    case 1:
        r.type = n % 2 ? 0x60 : 0x50;
        r.data = kSetupFrame;
        break;
    case 2:
        r.type = 0x50;
        r.data = kConnectFrame;
        break;
    case 3:
        r.type = 0x50;
        r.data = kTeiFrame;
        r.flag = BYTE(n % 5 == 0);
        break;
    case 4:
        r.type = 0x51;
        r.data = {'s', 'e', 't', 'u', 'p', ' ', 'l', 'o', 'g', 0};
        break;
    case 5:
        r.type = 0xCC;
        r.data = {2, 2, BYTE(n % 4)};
        break;
    default:
        r.type = n % 2 ? 0x66 : 0x67;
        break;
    }
    return r;
}

std::vector<trace_files::Rec> MixedRecords(DWORD count) {
    std::vector<trace_files::Rec> out;
    for (DWORD n = 0; n < count; ++n)
        out.push_back(MixedRecord(n));
    return out;
}

// The window the verdicts are posted to, pumped by this thread.
struct Receiver {
    CFilterPass* pass = nullptr;
    std::vector<BYTE> verdicts;
    bool done = false;
    DWORD chunks = 0;
    // Where the chunks began, in the order they came.
    std::vector<std::pair<DWORD, DWORD>> arrived;
    DWORD stale = 0;
    std::function<void()> onChunk;
};

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<Receiver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg != kVerdictMessage || !r) return DefWindowProcW(hwnd, msg, wParam, lParam);
    while (std::unique_ptr<CFilterVerdicts> chunk = r->pass->NextVerdicts()) {
        if (chunk->generation != r->pass->Generation()) {
            ++r->stale;
            continue;
        }
        ++r->chunks;
        r->arrived.emplace_back(chunk->first, DWORD(chunk->verdict.size()));
        for (size_t i = 0; i < chunk->verdict.size() && chunk->first + i < r->verdicts.size(); ++i)
            r->verdicts[chunk->first + i] = chunk->verdict[i];
        r->done = r->done || chunk->last;
        if (r->onChunk) r->onChunk();
    }
    return 0;
}

HWND MakeReceiverWindow(Receiver* r) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.lpszClassName = u"QxFilterPassReceiver";
    RegisterClassExW(&wc);
    HWND h = CreateWindowExW(0, u"QxFilterPassReceiver", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
    SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(r));
    return h;
}

class FilterPassTest : public FilterLibraries {
protected:
    void SetUp() override {
        FilterLibraries::SetUp();
        dir_ = fs::temp_directory_path() / ("qx_filterpass_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = dir_ / "t.qtf";
    }
    void TearDown() override {
        kit::DestroyThreadWindows();
        FilterLibraries::TearDown();
        fs::remove_all(dir_);
    }
    void OpenForRead(CTraceFile& file) { ASSERT_TRUE(trace_files::OpenForRead(path_, file)); }
    // The chain's synchronous verdicts: each record read alone and judged
    // by Pass, an unreadable one marked as such.
    std::vector<BYTE> Reference(CTraceFile& file, DWORD count) {
        std::vector<BYTE> out(count);
        std::vector<BYTE> buffer(STRACE_BUFFER_SIZE);
        if (Settings().textActive) chain_->PrepareTextSearch();
        for (DWORD n = 0; n < count; ++n) {
            const auto* rec = reinterpret_cast<const _STRACE*>(buffer.data());
            out[n] = !file.ReadRecord(n, buffer.data(), STRACE_BUFFER_SIZE) ? kVerdictUnreadable
                     : chain_->Pass(rec, window_.protocol)                  ? kVerdictShown
                                                                            : kVerdictHidden;
        }
        chain_->ReleaseTextSearch();
        return out;
    }
    CFilterSnapshot Snapshot() {
        CFilterSnapshot snap;
        chain_->TakeSnapshot(window_.protocol, snap);
        return snap;
    }
    // Runs a pass to its end and gives what the receiver applied.
    // Starts a pass that posts to a new receiver window; the window.
    HWND StartPass(CFilterPass& pass, CTraceFile& file, DWORD count, DWORD focus, Receiver& r) {
        r.pass = &pass;
        r.verdicts.assign(count, 0xEE);
        HWND target = MakeReceiverWindow(&r);
        EXPECT_TRUE(pass.Start(target, kVerdictMessage, Snapshot(), file, count, focus));
        return target;
    }
    std::vector<BYTE> RunPass(CFilterPass& pass, CTraceFile& file, DWORD count, DWORD focus, Receiver& r) {
        HWND target = StartPass(pass, file, count, focus, r);
        EXPECT_TRUE(kit::RunUntil([&] { return r.done; }, 60000));
        pass.Cancel();
        DestroyWindow(target);
        return r.verdicts;
    }

    // The rows around the focus come in the first chunk of the first
    // worker, among the first chunks to arrive.
    static void ExpectFocusFirst(const Receiver& r, DWORD focus, DWORD count) {
        const DWORD row = std::min(focus, count - 1);
        const size_t early = std::min<size_t>(r.arrived.size(), CFilterPass::kMaxWorkers);
        bool found = false;
        for (size_t i = 0; i < early; ++i)
            found = found || (r.arrived[i].first <= row && row < r.arrived[i].first + r.arrived[i].second &&
                              r.arrived[i].second <= CFilterPass::kFocusRecords);
        EXPECT_TRUE(found) << "focus " << focus;
    }

    // Settings of the cases, applied on top of the library's defaults.
    static void HostCriteria(FILTER_SETTINGS& s) {
        s.deviceActive = 1;
        s.sources[0] = {kDevA, {}, 1};
        s.sources[1] = {kDevB, {}, 0};
        s.otherActive = 1;
        s.userToNetPass = s.testerPass = s.sarnicStartPass = s.sarnicStopPass = 1;
    }
    static void ProtocolCriteria(FILTER_SETTINGS& s) {
        s.protocolActive = s.frameActive = s.layer2Active = s.sapiActive = s.layer1Active = 1;
        std::memset(s.sapiPass, 0, sizeof s.sapiPass);
        s.sapiPass[0] = 1;
        s.crcOkPass = 1;
        s.crcErrorPass = 0;
    }
    static void TextCriterion(FILTER_SETTINGS& s) {
        s.textActive = 1;
        const std::u16string text = u"SETUP";
        std::memcpy(s.text, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
        s.frameNoActive = 1;
        s.firstRecord = 100;
        s.lastRecord = kRecords - 1000;
    }
    static void TimeWindow(FILTER_SETTINGS& s) {
        s.timeActive = 1;
        s.timeFrom = Time(2024, 3, 5, 11, 0, 0, 999);
        s.timeTo = Time(2024, 3, 5, 13, 0, 0, 0);
    }
    void Apply(const std::function<void(FILTER_SETTINGS&)>& set) {
        std::memset(&Settings(), 0, sizeof(FILTER_SETTINGS));
        chain_->ResetFilter();
        Settings().filterActive = 1;
        set(Settings());
    }

    fs::path dir_, path_;
};

TEST_F(FilterPassTest, VerdictsEqualTheChainsForSeveralSettings) {
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kRecords)));
    CTraceFile file;
    OpenForRead(file);
    const struct {
        const char* name;
        std::function<void(FILTER_SETTINGS&)> set;
        DWORD focus;
        bool hides;
    } cases[] = {
        {"nothing", [](FILTER_SETTINGS&) {}, 0, false},
        {"host criteria", HostCriteria, 7777, true},
        {"protocol criteria", ProtocolCriteria, kRecords - 1, true},
        {"host and protocol", [](FILTER_SETTINGS& s) { HostCriteria(s), ProtocolCriteria(s); }, 10, true},
        {"text and range", TextCriterion, 15000, true},
        {"time window", TimeWindow, kRecords + 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.set);
        const std::vector<BYTE> reference = Reference(file, kRecords);
        EXPECT_EQ(JudgeAllRecords(Snapshot(), file, kRecords), reference);
        CFilterPass pass;
        Receiver r;
        EXPECT_EQ(RunPass(pass, file, kRecords, c.focus, r), reference);
        EXPECT_EQ(r.stale, 0u);
        ExpectFocusFirst(r, c.focus, kRecords);
        // Shown rows occur, and hidden ones wherever a criterion is on, so
        // the comparison says something.
        EXPECT_GT(std::count(reference.begin(), reference.end(), kVerdictShown), 0);
        EXPECT_EQ(std::count(reference.begin(), reference.end(), kVerdictHidden) > 0, c.hides);
    }
}

// A cancel midway stops the worker and drops its chunks; the next pass,
// with other settings, ends with exactly its own verdicts.
TEST_F(FilterPassTest, CancelMidwayThenAnotherPass) {
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kRecords)));
    CTraceFile file;
    OpenForRead(file);
    Apply(TextCriterion);
    CFilterPass pass;
    Receiver r;
    HWND target = StartPass(pass, file, kRecords, 5000, r);
    ASSERT_TRUE(kit::RunUntil([&] { return r.chunks > 0; }, 60000));
    pass.Cancel();
    EXPECT_FALSE(pass.Running());
    EXPECT_EQ(pass.NextVerdicts(), nullptr);
    const DWORD applied = r.chunks;
    kit::Pump();
    EXPECT_EQ(r.chunks, applied) << "a chunk arrived after the cancel";

    Apply(HostCriteria);
    const std::vector<BYTE> reference = Reference(file, kRecords);
    r.done = false;
    r.verdicts.assign(kRecords, 0xEE);
    ASSERT_TRUE(pass.Start(target, kVerdictMessage, Snapshot(), file, kRecords, 0));
    // Cancel and start again at once, several times: messages of the
    // cancelled passes meet the queue of the newest.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pass.Start(target, kVerdictMessage, Snapshot(), file, kRecords, DWORD(i * 9000)));
    ASSERT_TRUE(kit::RunUntil([&] { return r.done; }, 60000));
    EXPECT_EQ(r.verdicts, reference);
    pass.Cancel();
}

// Halted from another thread (the link's, before the file goes) while this
// thread keeps starting passes: once Halt returns no worker runs and none
// starts until Resume.
TEST_F(FilterPassTest, HaltFromAnotherThreadRefusesStartsUntilResumed) {
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kRecords)));
    CTraceFile file;
    OpenForRead(file);
    Apply(HostCriteria);
    const std::vector<BYTE> reference = Reference(file, kRecords);
    CFilterPass pass;
    Receiver r;
    HWND target = StartPass(pass, file, kRecords, 0, r);
    std::atomic<bool> halted{false};
    std::thread link([&] {
        pass.Halt();
        halted = true;
    });
    for (DWORD focus = 0; !halted; focus = (focus + 7000) % kRecords)
        pass.Start(target, kVerdictMessage, Snapshot(), file, kRecords, focus);
    link.join();
    EXPECT_FALSE(pass.Running());
    EXPECT_FALSE(pass.Start(target, kVerdictMessage, Snapshot(), file, kRecords, 0));
    EXPECT_FALSE(pass.Running());
    EXPECT_EQ(pass.NextVerdicts(), nullptr);

    pass.Resume();
    r.done = false;
    r.verdicts.assign(kRecords, 0xEE);
    ASSERT_TRUE(pass.Start(target, kVerdictMessage, Snapshot(), file, kRecords, 0));
    ASSERT_TRUE(kit::RunUntil([&] { return r.done; }, 60000));
    EXPECT_EQ(r.verdicts, reference);
    pass.Cancel();
}

// The target window goes away midway: the worker stops at its next chunk,
// Cancel joins at once, and nothing is left behind.
TEST_F(FilterPassTest, TargetWindowDestroyedMidway) {
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kRecords)));
    CTraceFile file;
    OpenForRead(file);
    Apply(TextCriterion);
    for (int when : {0, 1}) {
        SCOPED_TRACE(when ? "after the first chunk" : "before any chunk");
        CFilterPass pass;
        Receiver r;
        HWND target = StartPass(pass, file, kRecords, 0, r);
        if (when) {
            ASSERT_TRUE(kit::RunUntil([&] { return r.chunks > 0; }, 60000));
        }
        DestroyWindow(target);
        // Nothing is posted to this thread any more: wait without the loop.
        for (int ms = 0; pass.Running() && ms < 60000; ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(pass.Running());
        pass.Cancel();
        EXPECT_FALSE(r.done);
    }
}

// A pass over a file being recorded judges the records held at its start,
// while the intake appends more.
TEST_F(FilterPassTest, RecordsBelowTheCountAtStartWhileTheFileGrows) {
    constexpr DWORD kAtStart = 8000, kMore = 40000;
    CTraceFile writer;
    _STraceDevice dev = Device(kDevA, "COM1", "S0 1");
    _STraceDevice* devs[] = {&dev};
    int nDevs = 1;
    const std::u16string wide = qx::FromUtf8(path_.string());
    ASSERT_TRUE(writer.Open(wide.c_str(), devs, &nDevs, FALSE, FALSE, FALSE));
    auto append = [&](DWORD from, DWORD to) {
        for (DWORD n = from; n < to; ++n) {
            _STRACE rec = trace_files::MakeRecord(MixedRecord(n));
            if (!writer.AppendRecord(&rec)) return false;
        }
        return true;
    };
    ASSERT_TRUE(append(0, kAtStart));
    Apply([](FILTER_SETTINGS& s) { HostCriteria(s), ProtocolCriteria(s); });
    const std::vector<BYTE> reference = Reference(writer, kAtStart);
    std::atomic<bool> appended{false};
    std::thread intake([&] { appended = append(kAtStart, kAtStart + kMore); });
    CFilterPass pass;
    Receiver r;
    EXPECT_EQ(RunPass(pass, writer, kAtStart, 4000, r), reference);
    intake.join();
    EXPECT_TRUE(appended);
    EXPECT_TRUE(writer.Close());
}

// A damaged record: the reader refuses it, the pass reads on record by
// record, the damaged one keeps its row (unreadable) and the rest are
// judged as the chain judges them. Without a decoder only the host
// criteria count.
TEST_F(FilterPassTest, DamagedRecordAndNoDecoder) {
    constexpr DWORD kDamaged = 5000;
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kRecords)));
    {
        UINT64 at = TRACEFILE_HEADER_SIZE + TRACEFILE_DEVICE_SIZE;
        for (DWORD n = 0; n < kDamaged; ++n)
            at += STRACE_HEADER_SIZE + MixedRecord(n).data.size();
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at + 4)); // its number
        const BYTE wrong[4] = {7, 0, 0, 0};
        f.write(reinterpret_cast<const char*>(wrong), 4);
    }
    CTraceFile file;
    OpenForRead(file);
    Apply([](FILTER_SETTINGS& s) { HostCriteria(s), ProtocolCriteria(s); });
    const std::vector<BYTE> reference = Reference(file, kRecords);
    ASSERT_EQ(reference[kDamaged], kVerdictUnreadable);
    EXPECT_EQ(JudgeAllRecords(Snapshot(), file, kRecords), reference);
    CFilterPass pass;
    Receiver r;
    EXPECT_EQ(RunPass(pass, file, kRecords, kDamaged + 10, r), reference);

    CFilterSnapshot noDecoder = Snapshot();
    noDecoder.pDecoder = nullptr;
    Settings().protocolActive = 0;
    EXPECT_EQ(JudgeAllRecords(noDecoder, file, kRecords), Reference(file, kRecords));
}

// A table large enough to be shared among workers: every record judged
// once, as the chain judges it, and one last chunk, after all others.
TEST_F(FilterPassTest, SharedAmongWorkersEqualsTheChain) {
    constexpr DWORD kLarge = 80000;
    ASSERT_TRUE(trace_files::Write(path_, MixedRecords(kLarge)));
    CTraceFile file;
    OpenForRead(file);
    Apply([](FILTER_SETTINGS& s) { HostCriteria(s), ProtocolCriteria(s); });
    const std::vector<BYTE> reference = Reference(file, kLarge);
    for (DWORD focus : {0u, 50000u, kLarge - 5}) {
        SCOPED_TRACE(focus);
        CFilterPass pass;
        Receiver r;
        DWORD lastAt = 0;
        r.onChunk = [&] {
            if (r.done && !lastAt) lastAt = r.chunks;
        };
        EXPECT_EQ(RunPass(pass, file, kLarge, focus, r), reference);
        EXPECT_EQ(lastAt, r.chunks) << "chunks came after the last";
        DWORD covered = 0;
        for (const auto& [first, size] : r.arrived)
            covered += size;
        EXPECT_EQ(covered, kLarge);
        ExpectFocusFirst(r, focus, kLarge);
    }
}

} // namespace
} // namespace filterpass_test
