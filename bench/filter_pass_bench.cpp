// Refiltering a whole trace: 1,000,000 mixed records in a .qtf written for
// the run, judged by the filter chain with the real decoder and filter
// libraries. Side by side, medians of several runs:
//   - the decoder's FillTraceTable and decode on the records in memory (the
//     rates the pass is measured against);
//   - the record-by-record path (ReadRecord and CFilterAll::Pass per record);
//   - the background pass (CFilterPass, verdicts posted to a window pumped
//     here) and its synchronous form (JudgeAllRecords);
// for host and protocol criteria, and for the text criterion.
//
//   filter_pass_bench [records] [--repeat N] [--only host|text]
#include "bench_args.h"
#include "bench_timing.h"
#include "decodetext.h"
#include "filterall.h"
#include "filterpass.h"
#include "tracereader.h"

#include "win/tstring.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
// Start is given this number and ReceiverProc tests for it, so both must use the same constant.
constexpr UINT kVerdictMessage = WM_USER + 300;
// Records are spread over all three devices, but the window lists only the first two and the host
// criteria name only those, so the trace also holds records from a device that neither mentions.
constexpr DEVICE_ID kDevices[] = {0x01000100, 0x01000200, 0x01020100};

// A D-channel frame: line byte, address, control, and for I frames a Q.931
// message with a few elements.
Bytes MakeFrame(std::mt19937& rnd) {
    static const BYTE kMessages[] = {0x05, 0x01, 0x02, 0x07, 0x0F, 0x45, 0x4D, 0x5A, 0x62, 0x6E, 0x7B};
    const int kind = int(rnd() % 10);
    if (kind == 0) return {0x00, 0xFC, 0xFF, 0x03, 0x0F, BYTE(rnd()), BYTE(rnd()), 0x01, 0xFF}; // TEI
    if (kind == 1) return {0x00, 0x02, 0x81, 0x01, BYTE(rnd() & 0xFE)};                         // RR
    Bytes f = {0x00,
               0x02,
               0x81,
               BYTE(rnd() & 0xFE),
               BYTE(rnd() & 0xFE),
               0x08,
               0x01,
               BYTE(rnd() & 0xFF),
               kMessages[rnd() % std::size(kMessages)]};
    const Bytes elements[] = {{0x04, 0x03, 0x80, 0x90, 0xA3},
                              {0x18, 0x01, 0x89},
                              {0x70, 0x04, 0x81, 0x31, 0x32, 0x33},
                              {0x08, 0x02, 0x80, 0x90},
                              {0x1E, 0x02, 0x81, 0x82}};
    for (const Bytes& e : elements)
        if (rnd() % 2) f.insert(f.end(), e.begin(), e.end());
    return f;
}

// Builds one record as a header followed directly by its data. Of 20 equally likely kinds, 16 are
// frames split evenly between two types, one is a text, one a 51-byte block, and two have no data
// at all.
Bytes MakeRecord(std::mt19937& rnd, DWORD n) {
    Bytes data;
    BYTE type;
    const int kind = int(rnd() % 20);
    if (kind < 16) {
        type = kind % 2 ? 0x60 : 0x50;
        data = MakeFrame(rnd);
    } else if (kind == 16) {
        type = 0x51;
        const char text[] = "Device COM1 is Enabled";
        // The size of the array counts the terminating zero, so the text is stored with it: 23
        // bytes.
        data.assign(text, text + sizeof text);
    } else if (kind == 17) {
        type = 0xCC;
        data.assign(51, 0);
        data[1] = 2;
        data[2] = BYTE(rnd() % 3);
    } else {
        type = kind == 18 ? 0x66 : 0x67;
    }
    // The vector starts zeroed, so header fields that are not set below are zero. With empty data
    // the record is just its header and the copy at the end does nothing.
    Bytes r(STRACE_HEADER_SIZE + data.size());
    auto* rec = reinterpret_cast<_STRACE*>(r.data());
    rec->dwDevId = kDevices[rnd() % 3];
    rec->dwNr = n;
    // Twenty records share each second of trace time. Record 999,999 falls in second 49,999, which
    // is packed as 13:53:19 on the starting day.
    const DWORD s = n / 20;
    rec->stTime.dw[0] = 2024 | 3 << 12 | (5 + s / 86400) << 16 | (s / 3600 % 24) << 21 | (s / 60 % 60) << 26;
    // Seconds take the low six bits and milliseconds start at bit 6. The milliseconds can step
    // back within a second: record 27 gets 999 and record 28 gets 36, both in second 1.
    rec->stTime.dw[1] = s % 60 | (n * 37 % 1000) << 6;
    rec->bType = type;
    // The length counts the data only, not the header.
    rec->wLen = WORD(data.size());
    std::copy(data.begin(), data.end(), r.begin() + STRACE_HEADER_SIZE);
    return r;
}

double Seconds(const std::function<void()>& f) {
    const auto t0 = bench::Clock::now();
    f();
    return bench::Ms(bench::Clock::now() - t0) / 1000;
}

// The trace window the chain reads: two devices and a decode pane.
class BenchWindow : public IFilterHost {
public:
    BYTE FilterProtocol() override { return 0; }
    const TraceDirEntry* FilterDirections(size_t* pCount) override {
        *pCount = directions.size();
        // The pointer leads into the member vector, so directions must not be resized while a
        // caller still uses it.
        return directions.data();
    }
    std::vector<_STraceDevice> FilterDevices() override { return devices; }
    BOOL FilterDecodePane(DWORD* pStoredMask, CDecodeDLL** ppDecoder) override {
        *pStoredMask = DCAT_TEXT | DCAT_L3;
        *ppDecoder = decoder;
        return TRUE;
    }
    std::vector<TraceDirEntry> directions = std::vector<TraceDirEntry>(64);
    std::vector<_STraceDevice> devices;
    CDecodeDLL* decoder = nullptr;
};

// What one background pass reports back, reached through the user data of the target window. The
// pump in main runs until done is set.
struct Receiver {
    CFilterPass* pass = nullptr;
    bool done = false;
    size_t shown = 0;
};

LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<Receiver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The user data is null before a pass is attached and after it is detached. A verdict message
    // arriving then goes to the default handler and does not touch a Receiver that is gone.
    if (msg != kVerdictMessage || !r) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // One message takes all the chunks that are ready, so a later message may find none, which
    // does no harm. Chunks whose generation is not the current one are dropped uncounted, and
    // their last flag is ignored too.
    while (auto chunk = r->pass->NextVerdicts()) {
        if (chunk->generation != r->pass->Generation()) continue;
        r->shown += size_t(std::count(chunk->verdict.begin(), chunk->verdict.end(), kVerdictShown));
        r->done = r->done || chunk->last;
    }
    return 0;
}

// Sets only what it needs and relies on main having zeroed the settings, so the text criterion
// stays off. Of the SAPI entries only index 0 passes.
void SetHostAndProtocolCriteria(FILTER_SETTINGS& s) {
    s.filterActive = 1;
    s.deviceActive = 1;
    s.sources[0] = {kDevices[0], {}, 1};
    s.sources[1] = {kDevices[1], {}, 1};
    s.otherActive = 1;
    s.userToNetPass = s.netToUserPass = s.testerPass = 1;
    s.sarnicStartPass = s.sarnicResultPass = 1;
    s.protocolActive = s.frameActive = s.layer2Active = s.sapiActive = 1;
    std::memset(s.sapiPass, 0, sizeof s.sapiPass);
    s.sapiPass[0] = 1;
    s.layer3Active = s.basicCallActive = s.messagesActive = 1;
    for (FILTER_MESSAGES& m : s.messages)
        m.active = 1;
}

void SetTextCriterion(FILTER_SETTINGS& s) {
    s.filterActive = 1;
    s.textActive = 1;
    const std::u16string text = u"Called party";
    // The extra character copies the terminating zero as well: 12 characters and the zero make 13.
    std::memcpy(s.text, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
}

} // namespace

const char kUsage[] = "usage: filter_pass_bench [records] [--repeat N] [--only host|text]\n"
                      "Refiltering a whole trace of RECORDS mixed records (1,000,000) with the real\n"
                      "decoder and filter libraries, medians of N runs (5).\n";

int main(int argc, char** argv) {
    const bench::Args args(argc, argv, kUsage, {{"--repeat", true}, {"--only", true}}, 1);
    const DWORD count = DWORD(args.PositionalNumber(0, 1000000, 1, "records"));
    const int repeat = int(args.Number("--repeat", 5, 1));
    const std::string onlyText = args.Value("--only", "");
    // Any other word would match neither kind in the loop below and the run would measure no
    // filter, so it is refused before the trace is built.
    if (!onlyText.empty() && onlyText != "host" && onlyText != "text")
        args.Refuse("--only takes host or text, not " + onlyText);
    const char* only = onlyText.c_str();
    setenv("QX_DISPLAY", "headless", 0);

    // The trace, in memory and in a file.
    std::mt19937 rnd(27);
    std::vector<Bytes> records;
    records.reserve(count);
    for (DWORD n = 0; n < count; ++n)
        records.push_back(MakeRecord(rnd, n));
    // The process id in the name keeps two runs at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("filter_pass_bench_" + std::to_string(getpid()) + ".qtf");
    const std::u16string wide = qx::FromUtf8(path.string());
    std::vector<_STraceDevice> devices(3);
    // These point into devices, which must therefore not grow or move once they are filled in.
    std::vector<_STraceDevice*> devicePtrs;
    for (int i = 0; i < 3; ++i) {
        devices[i].dwDevId = kDevices[i];
        std::snprintf(devices[i].szName, sizeof devices[i].szName, "COM%d", i + 1);
        std::strcpy(devices[i].szLine, "S0");
        devicePtrs.push_back(&devices[i]);
    }
    {
        // The block ends the writer's life before the same file is opened for reading. The result
        // of Close is checked too, so a trace that could not be finished is not measured.
        CTraceFile out;
        out.SetParams(-1, 0, -1);
        int n = 3;
        if (!out.Open(wide.c_str(), devicePtrs.data(), &n, FALSE, FALSE, FALSE)) return 1;
        for (Bytes& r : records)
            if (!out.AppendRecord(reinterpret_cast<_STRACE*>(r.data()))) return 1;
        if (!out.Close()) return 1;
    }
    CTraceFile file;
    int nDevices = 3;
    if (!file.Open(wide.c_str(), devicePtrs.data(), &nDevices, TRUE, FALSE, FALSE)) return 1;

    // Declared before window and chain, so it is destroyed after both of them.
    CDecodeDLL decoder;
    if (!decoder.Load()) {
        std::fprintf(stderr, "QXDecode not found\n");
        return 1;
    }
    BenchWindow window;
    window.decoder = &decoder;
    window.devices = {devices[0], devices[1]};
    CFilterAll chain;
    chain.SetHost(&window);

    // Base rates on the records in memory.
    std::vector<double> fill, decode;
    // The settings hold a pointer to this variable, and both base measurements share it.
    DWORD segment = 0;
    tDecodeSettings settings{0, 0, &segment};
    CDecodeBuffer buffer;
    buffer.Reserve(16384);
    for (int k = 0; k < repeat; ++k) {
        // The callback does nothing, so the figure holds the decoder's own work without the cost
        // of storing the fields.
        fill.push_back(Seconds([&] {
            for (const Bytes& r : records)
                decoder.m_pfnFillTraceTable(
                    nullptr, reinterpret_cast<const _STRACE*>(r.data()), nullptr,
                    [](void*, DWORD, DWORD, DWORD, const char*) {}, &settings);
        }));
        decode.push_back(Seconds([&] {
            for (const Bytes& r : records)
                decoder.DecodeToBuffer(&devices[0], reinterpret_cast<const _STRACE*>(r.data()),
                                       kSearchDecodeMask, buffer, nullptr, 0, FALSE, &settings);
        }));
    }
    // Records per second from the median time. These two rates are the bases for the ratios
    // printed at the end.
    const double fillRate = count / bench::Median(fill), decodeRate = count / bench::Median(decode);
    std::printf("%u records, median of %d runs\n", count, repeat);
    std::printf("%-44s %10.0f records/s\n", "FillTraceTable (in memory)", fillRate);
    std::printf("%-44s %10.0f records/s\n", "decode, search mask (in memory)", decodeRate);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.lpszClassName = u"FilterPassBench";
    RegisterClassExW(&wc);
    // The window is never shown. It exists so that the pass has somewhere to post its verdict
    // messages.
    HWND target = CreateWindowExW(0, u"FilterPassBench", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);

    // Each kind is compared with the decoder call named in its own row: the host criteria with
    // FillTraceTable, the text criterion with the full decode.
    const struct {
        const char* key;
        const char* name;
        void (*set)(FILTER_SETTINGS&);
        double base;
        const char* baseName;
    } kinds[] = {
        {"host", "host and protocol criteria", SetHostAndProtocolCriteria, fillRate, "FillTraceTable"},
        {"text", "text criterion", SetTextCriterion, decodeRate, "decode"},
    };
    for (const auto& kind : kinds) {
        if (*only && std::strcmp(only, kind.key) != 0) continue;
        // Clearing everything keeps the criteria of the first kind from staying active in the
        // second.
        std::memset(&chain.Settings(), 0, sizeof(FILTER_SETTINGS));
        chain.ResetFilter();
        kind.set(chain.Settings());
        CFilterSnapshot snapshot;
        // Taken after the criteria are set. The synchronous and background forms judge by this
        // snapshot, while the record-by-record path asks the chain itself.
        chain.TakeSnapshot(0, snapshot);
        std::vector<double> perRecord, sync, pass;
        size_t shownSync = 0, shownPass = 0;
        for (int k = 0; k < repeat; ++k) {
            perRecord.push_back(Seconds([&] {
                std::vector<BYTE> one(STRACE_BUFFER_SIZE);
                // The text search is prepared once for the whole loop, not per record, and its
                // cost is part of the time. The verdicts of Pass are not counted here, so this
                // path takes no part in the comparison of totals below.
                if (chain.IsTextActive()) chain.PrepareTextSearch();
                for (DWORD n = 0; n < count; ++n)
                    if (file.ReadRecord(n, one.data(), STRACE_BUFFER_SIZE))
                        chain.Pass(reinterpret_cast<const _STRACE*>(one.data()), 0);
                chain.ReleaseTextSearch();
            }));
            sync.push_back(Seconds([&] {
                const std::vector<BYTE> v = JudgeAllRecords(snapshot, file, count);
                shownSync = size_t(std::count(v.begin(), v.end(), kVerdictShown));
            }));
            pass.push_back(Seconds([&] {
                CFilterPass p;
                Receiver r;
                r.pass = &p;
                // The receiver is attached before Start, so that the first message already finds
                // it.
                SetWindowLongPtrW(target, GWLP_USERDATA, LONG_PTR(&r));
                p.Start(target, kVerdictMessage, snapshot, file, count, count / 2);
                MSG msg;
                // GetMessageW blocks until something arrives, and DispatchMessageW then calls
                // ReceiverProc. The loop also ends on a quit message or an error, when the result
                // is zero or negative.
                while (!r.done && GetMessageW(&msg, nullptr, 0, 0) > 0)
                    DispatchMessageW(&msg);
                shownPass = r.shown;
                // Detached before r and p go out of scope, because the window outlives both and
                // would keep a dangling pointer.
                SetWindowLongPtrW(target, GWLP_USERDATA, 0);
            }));
        }
        // Compares the totals of the last run of each form. Equal totals do not show that the same
        // records passed.
        std::printf("\n%s (%zu of %u shown%s)\n", kind.name, shownSync, count,
                    shownSync == shownPass ? "" : ", PASS DIFFERS");
        const struct {
            const char* name;
            double seconds;
        } rows[] = {{"ReadRecord + Pass per record", bench::Median(perRecord)},
                    {"JudgeAllRecords (synchronous)", bench::Median(sync)},
                    {"CFilterPass (worker, posted chunks)", bench::Median(pass)}};
        for (const auto& row : rows)
            std::printf("  %-42s %10.0f records/s  %5.2fx %s\n", row.name, count / row.seconds,
                        count / row.seconds / kind.base, kind.baseName);
    }
    DestroyWindow(target);
    // Closed before the removal, since some systems refuse to delete an open file.
    file.Close();
    std::filesystem::remove(path);
    return 0;
}
