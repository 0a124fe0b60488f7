// The main program's graph engine, headless, in a 1900 × 1000 window:
// - 86,400 samples in 19 series with one state row (the VDSL page's items);
// - a day of IPTV reports (86,400 samples in 2 series against their limits,
//   one state row), repainted as it is and with every bar rebuilt;
// - 1,000,000 samples in 5 series with 6 state rows, repainted as they are,
//   and after live bursts (60 records, each rescaling the time axis) against
//   the same with 100,000 samples;
// - the intake of one sample (append and rescale);
// - the million-sample graph printed on a PDF printer, and the file's size,
//   through the base control and through the three counter families'.
// Medians of repeated runs. Targets: every repaint under 16 ms, the burst
// repaint at most 1.5 × the one with 100,000, intake under 20 µs, the print
// under 3 s and its file under 10 MB.
#include "bench_args.h"
#include "graphctrl.h"
#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"

#include "gdi/gdi_qx.h"

#include "bench_timing.h"

#include <afxext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

double MedianMs(const std::function<void()>& f, int rounds = 11) {
    return bench::MedianMs(f, rounds);
}

class Host : public CWnd {
public:
    CGraphCtrl* ctrl = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) return 1;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        if (ctrl) ctrl->Draw(&dc);
        return 0;
    }
};

void Repaint(CWnd& w) {
    ::RedrawWindow(w.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

const __time64_t kT0 = 1790000000;

void AddSample(CGraphSeries& s, int i, std::mt19937& rng) {
    const __time64_t t = kT0 + i;
    const int64_t v = rng() % 1000;
    s.AddPoint((DWORD)t, (DWORD)(t >> 32), (DWORD)v, 0, i, i);
    s.m_nPoints = s.GetCount();
}

// A graph of n samples a series, every second one, and rows state rows.
void Fill(CGraphCtrl& ctrl, int series, int samples, int rows) {
    std::mt19937 rng(7);
    for (int k = 0; k < series; ++k) {
        auto* s = new CGraphSeries;
        s->m_nId = k;
        s->m_nBarKind = k % 3;
        s->SetScale(0, 1000, 5);
        s->m_nThreshold = 300;
        s->m_strTitle.Format(u"Series %d", k);
        for (int i = 0; i < samples; ++i)
            AddSample(*s, i, rng);
        ctrl.AddSeries(s);
    }
    for (int r = 0; r < rows; ++r) {
        auto* g = new CGraphSignal;
        g->m_nId = r;
        g->m_crColor = RGB(200, 0, 200);
        g->SetName(u"LOS");
        for (int i = 0; i < samples; i += 97)
            g->AddPoint((DWORD)(kT0 + i), 0, (i / 97) % 3, i);
        ctrl.AddSignal(g);
    }
    ctrl.m_nGraphCount = series;
    ctrl.m_nSignalCount = rows;
    ctrl.m_nTimeSpan = (unsigned)samples;
}

// The repaint after a live burst of 60 records: each adds one sample to
// every series and widens the time axis by a second.
double BurstMs(CGraphCtrl& ctrl, Host& host) {
    std::mt19937 rng(9);
    return MedianMs([&] {
        for (int r = 0; r < 60; ++r) {
            for (POSITION pos = ctrl.m_pSeriesList->GetHeadPosition(); pos;) {
                CGraphSeries& s = *ctrl.m_pSeriesList->GetNext(pos);
                AddSample(s, s.GetCount(), rng);
            }
            ++ctrl.m_nTimeSpan;
        }
        Repaint(host);
    });
}

// One A4 page of the graph on the PDF printer: its time and file size.
void PrintPdf(CGraphCtrl& ctrl, const char* what) {
    const char* path = "/tmp/graph_bench.pdf";
    auto p0 = std::chrono::steady_clock::now();
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path, 2100, 2970, false);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = u"bench";
    ::StartDocW(hdc, &doc);
    ::StartPage(hdc);
    CDC dc;
    dc.Attach(hdc);
    CPrintInfo info;
    info.m_nCurPage = 1;
    ctrl.SetPrintArea(-720, -15120, 720, 10800);
    ctrl.PrintPage(&dc, &info);
    dc.Detach();
    ::EndPage(hdc);
    ::EndDoc(hdc);
    ::DeleteDC(hdc);
    std::printf("  print of 1,000,000 samples (%s): %.0f ms, %.2f MB\n", what,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count(),
                (double)std::filesystem::file_size(path) / 1e6);
    std::filesystem::remove(path);
}

} // namespace

const char kUsage[] = "usage: graph_bench\n"
                      "The main program's graph engine repainting, taking samples and printing to PDF,\n"
                      "headless in a 1900 x 1000 window.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    setenv("QX_DISPLAY", "headless", 1);
    std::printf("graph engine, 1900 x 1000, medians\n");
    {
        Host host;
        CGraphCtrl ctrl;
        host.ctrl = &ctrl;
        host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, 1900, 1000, nullptr, nullptr);
        Fill(ctrl, 19, 86400, 1);
        std::printf("  86,400 samples, 19 series, 1 row: repaint %.2f ms (literal %.2f ms)\n",
                    MedianMs([&] { Repaint(host); }), [&] {
                        ctrl.m_bLiteralBars = true;
                        const double ms = MedianMs([&] { Repaint(host); }, 3);
                        ctrl.m_bLiteralBars = false;
                        return ms;
                    }());
        host.DestroyWindow();
    }
    {
        Host host;
        CGraphCtrlIpTv ctrl;
        host.ctrl = &ctrl;
        host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, 1900, 1000, nullptr, nullptr);
        Fill(ctrl, 2, 86400, 1);
        for (POSITION pos = ctrl.m_pSeriesList->GetHeadPosition(); pos;) {
            CGraphSeries& s = *ctrl.m_pSeriesList->GetNext(pos);
            s.m_nBarKind = 0;
            s.m_crColor = RGB(0, 255, 0);
        }
        // A span that changes every time rebuilds every bar.
        auto rebuilt = [&] {
            ctrl.m_nTimeSpan = ctrl.m_nTimeSpan == 86400 ? 86401 : 86400;
            Repaint(host);
        };
        const double kept = MedianMs([&] { Repaint(host); });
        const double built = MedianMs(rebuilt);
        ctrl.m_bLiteralBars = true;
        const double literal = MedianMs(rebuilt, 3);
        std::printf(
            "  IPTV, 86,400 samples, 2 series, 1 row: repaint %.2f ms, rebuilt %.2f ms (literal %.2f ms)\n",
            kept, built, literal);
        host.DestroyWindow();
    }
    double burst100k = 0;
    {
        Host host;
        CGraphCtrl ctrl;
        host.ctrl = &ctrl;
        host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, 1900, 1000, nullptr, nullptr);
        Fill(ctrl, 5, 100000, 6);
        burst100k = BurstMs(ctrl, host);
        std::printf("  100,000 samples, 5 series, 6 rows: repaint after a burst %.2f ms\n", burst100k);
        host.DestroyWindow();
    }
    {
        Host host;
        CGraphCtrl ctrl;
        host.ctrl = &ctrl;
        host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, 1900, 1000, nullptr, nullptr);
        Fill(ctrl, 5, 1000000, 6);
        std::printf("  1,000,000 samples, 5 series, 6 rows: repaint %.2f ms\n",
                    MedianMs([&] { Repaint(host); }));
        const double burst = BurstMs(ctrl, host);
        std::printf("  1,000,000 samples: repaint after a burst %.2f ms (%.2f x the 100,000 one)\n", burst,
                    burst / std::max(burst100k, 1e-9));
        std::mt19937 rng(3);
        CGraphSeries& first = *ctrl.m_pSeriesList->GetHead();
        const int n = 100000;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            AddSample(first, first.GetCount(), rng);
            ++ctrl.m_nTimeSpan;
        }
        std::printf("  intake: %.3f us a sample\n",
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                        n);
        if (getenv("GRAPH_BENCH_NO_PRINT")) return 0;
        PrintPdf(ctrl, "base control");
        // The counter families print the same samples with their own bars
        // and rows (one colour a series, alarm blocks).
        const std::pair<std::function<std::unique_ptr<CGraphCtrl>()>, const char*> families[] = {
            {[] { return std::make_unique<CGraphCtrlSR>(); }, "Sarnic"},
            {[] { return std::make_unique<CGraphCtrlL1>(); }, "S2M layer 1"},
            {[] { return std::make_unique<CGraphCtrlIpTv>(); }, "IPTV"}};
        for (const auto& [make, name] : families) {
            std::unique_ptr<CGraphCtrl> family = make();
            Fill(*family, 5, 1000000, 6);
            PrintPdf(*family, name);
        }
        host.DestroyWindow();
    }
    return 0;
}
