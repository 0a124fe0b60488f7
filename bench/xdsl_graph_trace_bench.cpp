// The xDSL graph trace page, headless: a type-472 record of ten series of
// 960 samples; the page created and initialised (its graphs filled) with
// its first paint, and a zoom click with its repaint, each the median of
// repeated runs. Aims: the page under 50 ms, a zoom click under 16 ms; the
// exit code is 1 when one is missed.
#include "bench_args.h"
#include "graphtracepage.h"
#include "hmp5.h"
#include "mprecord.h"

#include "bench_timing.h"

#include <afxwin.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 21;

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp(u"XdslGraphTraceBench") {}
};

class Host : public CWnd {};

// Version-6 record: line type, pair, time base 3, 10:00:00 on 15.03.2024,
// ten series of every kind, all 960 samples valid.
std::vector<BYTE> TraceRecord() {
    std::vector<BYTE> r = {0, 0, 0xD8, 0x01, 0, 0, 0, 0, 3, 10, 0, 0, 24, 3, 15, 10, 0xC0, 0x03};
    for (BYTE k = 1; k <= 10; ++k) {
        r.push_back(k);
        for (int i = 0; i < 960; ++i)
            r.push_back(BYTE((i * 37 + k * 11) % 251));
    }
    MpPutWord(r.data(), WORD(r.size()));
    return r;
}

void Paint(CXDSLGraphTrace& page) {
    page.UpdateWindow();
    for (CXdslGraphs& g : page.m_aGraph)
        if (g.IsWindowVisible()) {
            g.InvalidateRect(nullptr, TRUE);
            g.UpdateWindow();
        }
}

} // namespace

const char kUsage[] = "usage: xdsl_graph_trace_bench\n"
                      "The xDSL graph trace page created, painted and zoomed, headless; status 1 when an\n"
                      "aim is missed.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    CBenchApp app;
    app.InitApplication();
    Host parent;
    parent.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    std::vector<BYTE> record = TraceRecord();
    CHmp5 container;
    container.SetVersion(6);

    std::vector<double> open;
    for (int i = 0; i < kRounds; ++i) {
        const auto t0 = bench::Clock::now();
        CXDSLGraphTrace page(&parent);
        page.m_pRecord = reinterpret_cast<tagMpRecord*>(record.data());
        page.SetContainer(&container);
        page.Create(page.m_nTemplateId, &parent);
        page.ShowWindow(SW_SHOW);
        Paint(page);
        open.push_back(bench::Ms(bench::Clock::now() - t0));
    }
    const double openMs = bench::Median(open);

    CXDSLGraphTrace page(&parent);
    page.m_pRecord = reinterpret_cast<tagMpRecord*>(record.data());
    page.SetContainer(&container);
    page.Create(page.m_nTemplateId, &parent);
    page.ShowWindow(SW_SHOW);
    Paint(page);
    const int x = (page.m_rcFirstGraph.left + page.m_rcFirstGraph.right) / 2;
    int click = 0;
    const double zoomMs = bench::MedianMs(
        [&] {
            // In four levels, then out again: every click changes the view.
            const UINT message = (click++ % 8) < 4 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            page.SendMessage(message, 0, MAKELPARAM(x, page.m_rcFirstGraph.top + 4));
            Paint(page);
        },
        kRounds * 2);
    std::printf("graph trace page, 10 x 960 samples: opened and painted %.2f ms (aim < 50 ms)\n", openMs);
    std::printf("zoom click and repaint: %.2f ms (aim < 16 ms)\n", zoomMs);
    page.DestroyWindow();
    parent.DestroyWindow();
    return openMs < 50.0 && zoomMs < 16.0 ? 0 : 1;
}
