// Per-tone pages: a protocol with the four VDSL per-tone records (4096 tones,
// the SNR record with three curves) and the line-qualification records. For
// each page: create, fill and first paint (median target 50 ms); a click on
// the overview, a zoom button and a Ctrl+Right step, each with both graphs
// repainted (16 ms). Last, the tone-table columns of 32 per-tone records of
// 4096 tones against plain writes of the same bytes (at least half the
// rate). The G.fast and noise pages the same way, and the tone table of
// eight pairs of eight G.fast and noise records.
#include "bench_args.h"
#include "../results/vdsl/gfasttonepages.h"
#include "bench_timing.h"
#include "csvline.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "mpcsvexport.h"
#include "scope_data.h"
#include "scopepage.h"
#include "tdr_data.h"
#include "tdrpage.h"
#include "tonepages.h"
#include "tonetable.h"
#include "tone_records.h"

#include <afxwin.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Runs behind each page median; the slower table and CSV exports use 5.
constexpr int kRounds = 15;

// A type-215 scope: four traces of 4096 level samples.
bench::Bytes Scope215() {
    // 10 + 39 + 4 * 8192 = 32,817 bytes: each trace is 4096 samples of two bytes, and the first
    // begins at offset 49.
    bench::Bytes b = bench::ToneBody(10 + 39 + 4 * 8192, 13, 9);
    b[2] = 1;
    // Offset 48, the last byte of the 39-byte block ahead of the traces.
    b[10 + 38] = 7;
    bench::PutW(b, 10 + 25 + 10, 10); // y divisor
    return b;
}

// A type-216 TDR: Cur and Ref of 4096 16-bit samples.
bench::Bytes Tdr216() {
    // 8224 is 32 + 8192: 32 bytes ahead of the first curve's 4096 two-byte samples. The byte set
    // below, at 56 + 31, is the last of those 32.
    bench::Bytes b = bench::ToneBody(56 + 8224 + 8192, 59, 11);
    b[56 + 31] = 4;
    return b;
}

// One record for each of the first eight pages main opens. The type numbers here must match those
// passed to BenchPage, since Make looks its record up by type.
std::vector<bench::Bytes> Records() {
    // 24,634 = 58 + 3 * 8192, room for three curves of 4096 two-byte values after 58 bytes;
    // offsets 56 and 57, set below, are the last two before the curves.
    bench::Bytes snr = bench::ToneBody(24634, 2, 3);
    snr[56] = 3; // minimum and maximum
    snr[57] = 1;
    snr[4] = 2;
    bench::Bytes lqSnr = bench::ToneBody(8253, 8250, 5);
    lqSnr[26] = 0;
    bench::PutW(lqSnr, 13, 0);
    bench::PutW(lqSnr, 17, 6000);
    bench::PutW(lqSnr, 23, 100);
    bench::Bytes bits = bench::ToneBody(2082, 0, 1);
    bits[2081] = 0;
    bench::Bytes qln = bench::ToneBody(4130, 0, 2);
    qln[4129] = 0;
    bench::Bytes hlog = bench::ToneBody(8226, 0, 4);
    hlog[8225] = 0;
    bench::Bytes lqBits = bench::ToneBody(2109, 2106, 6);
    lqBits[26] = 0;
    return {bench::Record(101, bits),       bench::Record(431, snr),     bench::Record(148, qln),
            bench::Record(149, hlog),       bench::Record(182, lqBits),  bench::Record(181, lqSnr),
            bench::Record(215, Scope215()), bench::Record(216, Tdr216())};
}

// The record and the container are set before Create, so that the page has its data when its
// window is made. The caller owns the result and must destroy the window and then delete the page.
template <class Page> CToneGraphPage* Make(CWnd& parent, CHmp5& container, WORD type) {
    auto* page = new Page(&parent);
    page->m_pRecord = reinterpret_cast<tagMpRecord*>(container.FindRecord(type, 0));
    page->SetContainer(&container);
    page->Create(page->m_nTemplateId, &parent);
    page->ShowWindow(SW_SHOW);
    // No message loop runs here, so the first paint has to be forced: UpdateWindow sends WM_PAINT
    // at once, for the page and then for each graph.
    page->UpdateWindow();
    page->Overview().UpdateWindow();
    page->Zoom().UpdateWindow();
    return page;
}

// Paints before returning, which puts the painting inside the measured time. A graph with nothing
// invalid gets no WM_PAINT and adds next to nothing.
void RepaintBoth(CToneGraphPage* page) {
    page->Overview().UpdateWindow();
    page->Zoom().UpdateWindow();
}

// Creation is timed on a new page each round. The click, zoom and step rounds then share one page,
// so each starts from the cursor and zoom the previous one left; reordering them changes what is
// measured.
template <class Page> void BenchPage(const char* name, CWnd& parent, CHmp5& container, WORD type) {
    const double create = bench::MedianMs(
        [&] {
            CToneGraphPage* p = Make<Page>(parent, container, type);
            // Destroying and deleting the page is part of the timed round, so the creation figure
            // includes it.
            p->DestroyWindow();
            delete p;
        },
        kRounds);
    CToneGraphPage* page = Make<Page>(parent, container, type);
    CRect rect;
    page->Overview().GetWindowRect(&rect);
    // The mouse messages below go to the page, not to the graph, so the position must be in the
    // page's client coordinates.
    page->ScreenToClient(&rect);
    int x = page->Overview().m_nPlotLeft + 20;
    const double click = bench::MedianMs(
        [&] {
            // Moves 7 pixels before each click, so that no two clicks in a row hit the same spot:
            // plot left + 27, + 34, + 41 and so on. Within 60 pixels of the right edge it starts
            // over at + 20.
            x = x >= rect.right - 60 ? page->Overview().m_nPlotLeft + 20 : x + 7;
            page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, rect.CenterPoint().y));
            page->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, rect.CenterPoint().y));
            RepaintBoth(page);
        },
        kRounds);
    int button = 0;
    const double zoom = bench::MedianMs(
        [&] {
            // Sends what a real button press would send its parent. Even rounds press the right
            // button and odd rounds the left, so the view is not driven one way for all rounds.
            page->SendMessage(
                WM_COMMAND, MAKEWPARAM((button++ % 2) ? IDC_TONE_ZOOM_LEFT : IDC_TONE_ZOOM_RIGHT, BN_CLICKED),
                0);
            RepaintBoth(page);
        },
        kRounds);
    const double step = bench::MedianMs(
        [&] {
            // Calls the step directly; the handling of the key itself is not measured.
            page->StepCursorRight();
            RepaintBoth(page);
        },
        kRounds);
    // All four medians must be strictly below their limits for "ok". SLOW is only printed; the
    // exit status stays 0.
    std::printf("%-16s create+fill+paint %7.2f ms  click %6.2f ms  zoom %6.2f ms  Ctrl+Right %6.2f ms  %s\n",
                name, create, click, zoom, step,
                (create < 50 && click < 16 && zoom < 16 && step < 16) ? "ok" : "SLOW");
    page->DestroyWindow();
    delete page;
}

// The tone table's columns made and written to a file as an export writes
// them, against plain writes of as many bytes.
void BenchToneTable(const char* what, const std::vector<std::pair<bench::Bytes, TonePage>>& records) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "linequal_bench.bin";
    // The time covers building the table, adding every record's columns, writing the text and
    // closing the file.
    const double export_ = bench::MedianMs(
        [&] {
            CMpToneTable table(4096);
            for (const auto& [r, page] : records)
                AppendRecordToneColumns(page, table, r.data(), 6);
            // CREATE_ALWAYS empties the file each round, so the size read afterwards is that of
            // one export, not of five.
            HANDLE file = CreateFileW(path.u16string().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) return;
            table.WriteText(
                [file](const char16_t* text, size_t length) { return WriteUtf16Le(file, text, length); });
            CloseHandle(file);
        },
        5);
    const size_t bytes = std::filesystem::file_size(path);
    const double plain = bench::PlainWritesMs(path, bytes);
    std::filesystem::remove(path);
    // The ratio of the times is the share of the plain rate reached: plain 10 ms against 16 ms
    // gives 0.62, ok; against 25 ms it gives 0.40, SLOW.
    std::printf("tone table of %s: %zu bytes in %.2f ms, plain writes %.2f ms: %.2f of their rate %s\n", what,
                bytes, export_, plain, plain / export_, plain / export_ >= 0.5 ? "ok" : "SLOW");
}

// The CSV export of a protocol of eight scope and TDR records against plain
// writes of as many bytes.
void BenchTraceExport() {
    // Four rounds of one scope and one TDR record make the eight records, alternating in the
    // stream.
    bench::Bytes stream;
    for (int i = 0; i < 4; ++i)
        for (const bench::Bytes& r : {bench::Record(215, Scope215()), bench::Record(216, Tdr216())})
            stream.insert(stream.end(), r.begin(), r.end());
    CHmp5 container;
    container.AddReceivedV6(stream.data(), int(stream.size()));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "linequal_bench.csv";
    const CString file(path.u16string().c_str());
    const double export_ = bench::MedianMs([&] { MpExportProtocolCsvFile(file, &container, {}, {}); }, 5);
    const size_t bytes = std::filesystem::file_size(path);
    const double plain = bench::PlainWritesMs(path, bytes);
    // Removed only now, because the plain writes are given the same path.
    std::filesystem::remove(path);
    std::printf(
        "scope and TDR CSV of 8 records: %zu bytes in %.2f ms, plain writes %.2f ms: %.2f of their rate %s\n",
        bytes, export_, plain, plain / export_, plain / export_ >= 0.5 ? "ok" : "SLOW");
}

} // namespace

const char kUsage[] = "usage: linequal_pages_bench\n"
                      "The per-tone pages of VDSL, line qualification, G.fast and noise created, filled,\n"
                      "painted, zoomed and stepped, and their tone tables against plain writes, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    bench::HostWindow parent;
    // All records are joined into one byte stream and handed to the container in a single call, so
    // every page below finds its record in the same protocol.
    bench::Bytes stream;
    for (const bench::Bytes& r : Records())
        stream.insert(stream.end(), r.begin(), r.end());
    for (const auto& r : bench::GfastRecords(0))
        stream.insert(stream.end(), r.first.begin(), r.first.end());
    CHmp5 container;
    container.AddReceivedV6(stream.data(), int(stream.size()));
    // The class and the type number belong together: Make casts whatever record it finds, and
    // nothing checks that it suits the page.
    BenchPage<CVdslGraph>("VDSL bits", parent, container, 101);
    BenchPage<CVdslSnrGraph>("VDSL SNR x3", parent, container, 431);
    BenchPage<CVdslQlnGraph>("VDSL QLN", parent, container, 148);
    BenchPage<CVdslHlogGraph>("VDSL HLOG", parent, container, 149);
    BenchPage<CLQMasterBpT>("LQ bits", parent, container, 182);
    BenchPage<CLQMasterSNR>("LQ SNR", parent, container, 181);
    BenchPage<CLineScope>("scope 215 x4", parent, container, 215);
    BenchPage<CTDRGraph>("TDR 216 x2", parent, container, 216);
    BenchPage<CGfastBptGraph>("G.fast bits x3", parent, container, 494);
    BenchPage<CGfastSnrGraph>("G.fast SNR x3", parent, container, 495);
    BenchPage<CGfastQlnGraph>("G.fast QLN", parent, container, 496);
    BenchPage<CGfastHlogGraph>("G.fast HLOG", parent, container, 497);
    BenchPage<CVdslNoiseGraph>("noise x3", parent, container, 479);
    std::vector<std::pair<bench::Bytes, TonePage>> vdsl;
    for (int i = 0; i < 32; ++i) {
        bench::Bytes snr = bench::ToneBody(24634, 2, UINT(i));
        snr[57] = 1;
        // Even records get type 132 and odd ones 431, so both types pass through the same column
        // code, 16 times each.
        vdsl.emplace_back(bench::Record(i % 2 ? 431 : 132, snr), TonePage::VdslSnr);
    }
    BenchToneTable("32 x 4096 tones", vdsl);
    std::vector<std::pair<bench::Bytes, TonePage>> gfast;
    // Each pair passes a different number, 0, 10, up to 70, to GfastRecords. The records are moved
    // out of the temporary list rather than copied.
    for (UINT pair = 0; pair < 8; ++pair)
        for (auto& r : bench::GfastRecords(pair * 10))
            gfast.push_back(std::move(r));
    BenchToneTable("8 pairs of G.fast/noise records, 4096 tones", gfast);
    BenchTraceExport();
    return 0;
}
