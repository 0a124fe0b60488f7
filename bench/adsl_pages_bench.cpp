// The ADSL per-tone pages: the DMT analyse page of three 4096-point curves
// and the combined graphs page of 512 tones created, filled and painted
// (median target 50 ms); on the DMT page a zoom button, a Ctrl+Right step
// and a check-box toggle, on the graphs page a Ctrl+Right step, each with
// its graphs repainted (16 ms). Last, the CSV export of a protocol with ten
// 512-tone per-tone records against plain writes of the same bytes (at
// least half the rate).
#include "bench_args.h"
#include "adslresource.h"
#include "bench_timing.h"
#include "page_bench_records.h"
#include "commonlayout.h"
#include "dmtscopepage.h"
#include "graphspage.h"
#include "hmp5.h"
#include "linequalresource.h"
#include "mpcsvexport.h"

#include <afxwin.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace bench {
namespace {

constexpr int kRounds = 15;
// The export of 76 KB takes about a millisecond: more rounds steady its
// median and that of the plain writes.
constexpr int kCsvRounds = 41;

// A type-159 capture: 4096 points, three curves of 4096 levels between
// -20 and -120 dB.
Bytes Dmt159() {
    Bytes b(10 + 3 * 8194, 0);
    PutW(b, 8, 4096);
    for (size_t k = 0; k < 3; ++k) {
        const size_t at = 10 + k * 8194;
        PutW(b, at, 4096);
        for (size_t i = 0; i < 4096; ++i)
            PutW(b, at + 2 + 2 * i, WORD(-128 * int(20 + 30 * k + (i * 7 + k) % 70)));
    }
    return b;
}

// The line-result group's combined block of 512 tones (detected mode 13):
// bits at 4, SNR values in 1/100 dB at 260.
Bytes GraphsBlock() {
    Bytes b(1284, 0);
    b[0] = 1;
    b[2] = 13;
    for (size_t i = 0; i < 256; ++i)
        b[4 + i] = BYTE(((i % 15) << 4) | (i % 11));
    for (size_t i = 0; i < 512; ++i)
        PutW(b, 260 + 2 * i, WORD(100 * (i % 60)));
    return b;
}

// A synchronised common record of type 406 announcing 512 tones.
Bytes Common406() {
    const AdslCommonLayout* layout = FindAdslCommonLayout(406);
    Bytes b(layout ? layout->length : 0, 0);
    if (layout) {
        b[layout->statusOffset] = 1;
        b[layout->statusOffset + 14] = 13;
    }
    return b;
}

// Ten 512-tone per-tone records: two each of SNR margin, HLOG, QLN, bits
// curves and SNR curves.
std::vector<Bytes> PerToneRecords() {
    std::vector<Bytes> records;
    for (int copy = 0; copy < 2; ++copy) {
        Bytes snr(3 + 1024, 0), hlog(4 + 1024, 0), qln(4 + 512, 0), bits(5 + 3 * 256, 0),
            curves(4 + 3 * 1024, 0);
        snr[1] = hlog[1] = qln[1] = 1;
        hlog[0] = 1;
        bits[2] = curves[2] = 13;
        bits[4] = curves[3] = 3;
        for (size_t i = 0; i < 512; ++i) {
            PutW(snr, 3 + 2 * i, WORD(17 * i + copy));
            PutW(hlog, 4 + 2 * i, WORD(i % 1000));
            qln[4 + i] = BYTE(i % 250);
            for (size_t c = 0; c < 3; ++c)
                PutW(curves, 4 + 1024 * c + 2 * i, WORD(100 * (i % 50) + c));
        }
        for (size_t i = 0; i < 3 * 256; ++i)
            bits[5 + i] = BYTE(0x21 + i % 13);
        for (const auto& [type, body] :
             {std::pair<WORD, const Bytes&>{121, snr}, {147, hlog}, {150, qln}, {517, bits}, {518, curves}})
            records.push_back(Record(type, body));
    }
    return records;
}

template <class Page> Page* Open(CWnd& parent, CHmp5& container, tagMpRecord* record) {
    auto* page = new Page(&parent);
    page->m_pRecord = record;
    page->SetContainer(&container);
    page->Create(page->m_nTemplateId, &parent);
    page->ShowWindow(SW_SHOW);
    page->UpdateWindow();
    return page;
}

void Repaint(CWnd& a, CWnd& b) {
    a.UpdateWindow();
    b.UpdateWindow();
}

const char* Verdict(bool ok) {
    return ok ? "ok" : "SLOW";
}

void BenchDmt(CWnd& parent, CHmp5& container) {
    auto* record = reinterpret_cast<tagMpRecord*>(container.FindRecord(159, 0));
    const double create = bench::MedianMs(
        [&] {
            CDmtScope* p = Open<CDmtScope>(parent, container, record);
            Repaint(p->m_wndOverview, p->m_wndZoom);
            p->DestroyWindow();
            delete p;
        },
        kRounds);
    CDmtScope* page = Open<CDmtScope>(parent, container, record);
    Repaint(page->m_wndOverview, page->m_wndZoom);
    int button = 0;
    const int points = int(page->m_wndOverview.m_aLines[0].GetSize());
    const double zoom = bench::MedianMs(
        [&] {
            page->SendMessage(
                WM_COMMAND, MAKEWPARAM((button++ % 2) ? IDC_TONE_ZOOM_LEFT : IDC_TONE_ZOOM_RIGHT, BN_CLICKED),
                0);
            Repaint(page->m_wndOverview, page->m_wndZoom);
        },
        kRounds);
    const double step = bench::MedianMs(
        [&] {
            page->StepCursorRight();
            Repaint(page->m_wndOverview, page->m_wndZoom);
        },
        kRounds);
    const HWND box = page->GetDlgItem(IDC_DMT_SHOW_PEAK)->GetSafeHwnd();
    const double toggle = bench::MedianMs(
        [&] {
            ::SendMessage(box, BM_CLICK, 0, 0);
            Repaint(page->m_wndOverview, page->m_wndZoom);
        },
        kRounds);
    std::printf("DMT 3 x %d      create+fill+paint %7.2f ms  zoom %6.2f ms  Ctrl+Right %6.2f ms  check box "
                "%6.2f ms  %s\n",
                points, create, zoom, step, toggle,
                Verdict(create < 50 && zoom < 16 && step < 16 && toggle < 16));
    page->DestroyWindow();
    delete page;
}

void BenchGraphs(CWnd& parent, CHmp5& container) {
    const Bytes original = GraphsBlock();
    Bytes block = original;
    auto* record = reinterpret_cast<tagMpRecord*>(block.data());
    const double create = bench::MedianMs(
        [&] {
            block = original;
            CGraphs* p = Open<CGraphs>(parent, container, record);
            Repaint(p->m_BitsGraph, p->m_SnrGraph);
            p->DestroyWindow();
            delete p;
        },
        kRounds);
    block = original;
    CGraphs* page = Open<CGraphs>(parent, container, record);
    Repaint(page->m_BitsGraph, page->m_SnrGraph);
    const double step = bench::MedianMs(
        [&] {
            page->StepCursorRight();
            Repaint(page->m_BitsGraph, page->m_SnrGraph);
        },
        kRounds);
    std::printf(
        "graphs 512 tones  create+fill+paint %7.2f ms  Ctrl+Right %6.2f ms  %s (%d bits, %d SNR points)\n",
        create, step, Verdict(create < 50 && step < 16), int(page->m_BitsGraph.m_aSeries[0].GetSize()),
        int(page->m_SnrGraph.m_aSeries[0].GetSize()));
    page->DestroyWindow();
    delete page;
}

void BenchCsv() {
    Bytes stream = Record(406, Common406());
    for (const Bytes& r : PerToneRecords())
        stream.insert(stream.end(), r.begin(), r.end());
    CHmp5 container;
    container.AddReceivedV6(stream.data(), int(stream.size()));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "adsl_pages_bench.csv";
    const CString name(path.u16string().c_str());
    BOOL ok = TRUE;
    const double export_ = bench::MedianMs(
        [&] { ok &= MpExportProtocolCsvFile(name, &container, MpCsvHeader{}, {}); }, kCsvRounds);
    const size_t bytes = std::filesystem::file_size(path);
    const double plain = PlainWritesMs(path, bytes, kCsvRounds);
    std::filesystem::remove(path);
    std::printf(
        "CSV of ten 512-tone records: %zu bytes in %.2f ms, plain writes %.2f ms: %.2f of their rate %s%s\n",
        bytes, export_, plain, plain / export_, Verdict(plain / export_ >= 0.5), ok ? "" : " (write failed)");
}

} // namespace
} // namespace bench

const char kUsage[] = "usage: adsl_pages_bench\n"
                      "The ADSL per-tone pages created, filled, painted, zoomed and stepped, and their CSV\n"
                      "export against plain writes, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    using namespace bench;
    HostWindow parent;
    const Bytes stream = Record(159, Dmt159());
    CHmp5 container;
    container.AddReceivedV6(stream.data(), int(stream.size()));
    BenchDmt(parent, container);
    BenchGraphs(parent, container);
    BenchCsv();
    return 0;
}
