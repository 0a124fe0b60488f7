// Graph widgets: screen paints of the per-tone overview (4 x 4,096 tones,
// three bands) against the same graph with 256 tones, the line graph of
// kind 2 with 4 x 4,096 points, a zoom step and a cursor step, and the print
// twins of the overview and the line graph on a PDF printer; the xDSL trace
// page's six time graphs of 960 samples repainted together and zoomed
// together, and the PoE widget with its 80-point texts. Medians of repeated
// runs; the screen targets are 16 ms each, the prints 250 ms.
#include "bench_args.h"
#include "adslgraphic.h"
#include "graphicline.h"
#include "poetestgraph.h"
#include "xdslgraphs.h"
#include "zoomgraph.h"

#include "gdi/gdi_qx.h"

#include "bench_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// An odd count, so the sorted times have one middle value.
constexpr int kRounds = 21;
const RECT kPlaceholder{10, 20, 587, 132}; // 577 pixels wide

// Gives the screen cases their default of 21 rounds; PrintMs asks for a single round, because it
// takes its own median over whole documents.
double MedianMs(const std::function<void()>& f, int rounds = kRounds) {
    return bench::MedianMs(f, rounds);
}

class Host : public CWnd {};

// RDW_UPDATENOW has the paint done before the call returns, so it falls inside the measured time.
// Invalidating alone would only leave a paint pending.
void Repaint(CWnd& w) {
    ::RedrawWindow(w.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Values cycle through 0 to 15, the range given to SetScale: tone 3 of series 1 gets (21 + 1) % 16
// = 6. As 7 and 16 share no factor, any 16 tones in a row show all 16 values.
void FillOverview(CADSLGraphic& g, UINT tones) {
    g.SetScale(0, 15, tones, &kPlaceholder, nullptr, 3, 4, 4.3125f);
    // The bands join without gap or overlap. With 4,096 tones they are 6 to 32, 33 to 2,048 and
    // 2,049 to 4,095; with 256 tones they end at 32, 128 and 255.
    g.SetBand(0, 6, 32, 10, 1, 1, 1, RGB(61, 156, 76));
    g.SetBand(1, 33, tones / 2, 15, 1, 1, 1, RGB(50, 50, 220));
    g.SetBand(2, tones / 2 + 1, tones - 1, 15, 1, 1, 0, RGB(50, 50, 220));
    for (BYTE s = 0; s < 4; ++s)
        for (UINT k = 0; k < tones; ++k)
            g.AddValue((k * 7 + s) % 16, k < tones / 2 ? 0 : 1, s);
}

// The twin's own time on a page of a PDF printer (the document's set-up
// and writing are not counted).
double PrintMs(const std::function<void(CDC*)>& print) {
    // Each of the five documents goes to this same path, and main removes the file at the end.
    const char* path = "/tmp/graph_widgets_bench.pdf";
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        HDC hdc = qx::gdi::CreatePdfPrinterDC(path, 2100, 2970, false);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = u"bench";
        ::StartDocW(hdc, &info);
        ::StartPage(hdc);
        CDC dc;
        dc.Attach(hdc);
        // Only the print callback is timed, once per document.
        t.push_back(MedianMs([&] { print(&dc); }, 1));
        // The CDC must let go of the handle here: its destructor deletes a DC it still holds, and
        // this one is still needed for EndPage and EndDoc and is deleted by hand below.
        dc.Detach();
        ::EndPage(hdc);
        ::EndDoc(hdc);
        ::DeleteDC(hdc);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The xDSL trace page: six stacked time graphs of 960 samples (sync state as
// bars in mode 1, counters as bars in mode 0, SNR and rates as lines).
struct TracePage {
    // Declared ahead of the graphs, so it is destructed after them.
    Host parent;
    CXdslGraphs graphs[6];
    CPoeTestGraph poe;

    TracePage() {
        parent.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 620, 920), nullptr, 0);
        const UINT modes[6] = {1, 0, 0, 2, 2, 2};
        for (int k = 0; k < 6; ++k) {
            // Strips 96 pixels high at a pitch of 100; the last ends at 596, above the PoE widget,
            // which starts at 610.
            CRect rc(0, k * 100, 600, k * 100 + 96);
            graphs[k].Create(u"STATIC", u"Graphic", WS_CHILD | WS_VISIBLE, rc, &parent, 10 + k);
            graphs[k].SetScale(0, 250, 960, &rc, nullptr, modes[k], k == 5);
            // Two days over 960 samples make 172,800 / 960 = 180 seconds a sample, the step the
            // zoom case in main relies on.
            graphs[k].SetTimeAxis(1700000000, 86400 * 2);
            // Values run from 0 to 259, so some pass the scale's top of 250 (sample 7 of graph 0
            // is 259). In mode 1 the second argument climbs from 0 to 5 in runs of 160 samples; in
            // the other modes it is k % 4, with a 4 at every 97th sample.
            for (UINT i = 0; i < 960; ++i)
                graphs[k].AddValue((i * 37 + k * 11) % 260,
                                   modes[k] == 1 ? i / 160 : (i % 97 == 0 ? 4 : k % 4));
        }
        const CRect area(0, 0, 600, 300);
        poe.Create(u"STATIC", u"Graphic", WS_CHILD | WS_VISIBLE, CRect(0, 610, 600, 910), &parent, 20);
        poe.SetArea(&area, 8);
        for (UINT w = 1; w <= 8; ++w)
            poe.SetWireState(w, (BYTE)(w % 4));
        poe.m_strVoltage = u"48.8";
        poe.m_strPower = u"12.4";
    }
    // Destroying the parent window takes the child windows with it while the graph and PoE objects
    // still exist, since members are destructed only after this body.
    ~TracePage() { parent.DestroyWindow(); }
    void RepaintGraphs() {
        for (CXdslGraphs& g : graphs)
            Repaint(g);
    }
};

} // namespace

const char kUsage[] = "usage: graph_widgets_bench\n"
                      "The result pages' graph widgets painted, zoomed, stepped and printed to PDF,\n"
                      "headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    Host parent;
    parent.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 620, 500), nullptr, 0);
    // Stacks the widgets at a pitch of 120 pixels, so four of them fill 480 of the parent's 500.
    auto child = [&](CWnd& w, int id, int top) {
        w.Create(u"STATIC", u"Graphic", WS_CHILD | WS_VISIBLE, CRect(0, top, 600, top + 120), &parent, id);
    };
    CADSLGraphic big, small;
    CGraphicLine line;
    CZoomGraph zoom;
    child(big, 1, 0);
    child(small, 2, 120);
    child(line, 3, 240);
    child(zoom, 4, 360);
    FillOverview(big, 4096);
    FillOverview(small, 256);
    RECT lineRect = kPlaceholder;
    // Both ranges span 127, so one step of the first matches one step of the second. The values
    // added below stay within 0 to 126.
    line.SetScale(0, 127, -150, -23, 4, &lineRect, nullptr);
    line.SetXAxis(4096, 2, 4.3125f);
    for (BYTE s = 0; s < 4; ++s)
        for (UINT k = 0; k < 4096; ++k)
            line.AddLineValue((k * 13 + s * 5) % 127, 1 + s % 2, s);
    zoom.SetScale(4096, 256, 0, 15, &kPlaceholder, 4, 4.3125f);
    for (BYTE s = 0; s < 4; ++s)
        for (UINT k = 0; k < 4096; ++k)
            zoom.AddValue((k * 7 + s) % 16, 1, s);

    const double overview = MedianMs([&] { Repaint(big); });
    const double overview256 = MedianMs([&] { Repaint(small); });
    const double lineMs = MedianMs([&] { Repaint(line); });
    // The full-width paint of big has to be measured before this, as no later call here zooms it
    // out again.
    big.ZoomToStart(256);
    zoom.ZoomToStart();
    const double zoomStep = MedianMs([&] {
        // When the scroll reports no further move, both graphs go back to the start so that later
        // rounds still have room to step.
        if (!zoom.ScrollRight(64)) {
            zoom.ZoomToStart();
            big.ZoomToStart(256);
        }
        big.ScrollRight(64);
        Repaint(zoom);
    });
    // Kept outside the lambda so that each round sets a different tone and the cursor really
    // moves.
    UINT tone = 1;
    const double cursor = MedianMs([&] { big.SetCursorTone(tone++); });
    const double printOverview = PrintMs([&](CDC* dc) {
        RECT rc{200, 200, 4600, 2400};
        big.Print(dc, &rc, 6.0, FALSE);
    });
    const double printLine = PrintMs([&](CDC* dc) {
        RECT rc{200, 200, 4600, 2400};
        line.Print(dc, &rc, 6.0, FALSE);
    });

    TracePage trace;
    const double traceMs = MedianMs([&] { trace.RepaintGraphs(); });
    UINT factor = 1;
    const double traceZoom = MedianMs([&] {
        // The first round already zooms to 2; the factor then doubles up to 64 and falls back to
        // 1, a cycle of seven steps.
        factor = factor >= 64 ? 1 : factor * 2;
        // A window centred in the 960 samples. At factor 4 it holds 240 samples from sample 360,
        // so the axis starts 360 * 180 = 64,800 seconds later and spans 43,200 seconds, again 180
        // a sample. All factors up to 64 divide 960 exactly (960 / 64 = 15), so axis and samples
        // stay in step.
        const UINT count = 960 / factor, first = (960 - count) / 2;
        for (CXdslGraphs& g : trace.graphs) {
            g.SetTimeAxis(1700000000 + first * 180, 86400 * 2 / factor);
            g.SetViewRange(first, count);
        }
        ::UpdateWindow(trace.parent.m_hWnd);
        // Each graph is a window with its own update region, so each needs its own call to get its
        // pending paint into the measured time.
        for (CXdslGraphs& g : trace.graphs)
            ::UpdateWindow(g.m_hWnd);
    });
    const double poeMs = MedianMs([&] { Repaint(trace.poe); });

    std::printf("overview 4 x 4096 tones, 3 bands   %8.2f ms (target < 16)\n", overview);
    // 16 times the tones may cost at most three times the paint.
    std::printf("overview 4 x 256 tones             %8.2f ms (4096 / 256: %.2f, target <= 3)\n", overview256,
                overview / overview256);
    std::printf("line graph kind 2, 4 x 4096        %8.2f ms (target < 16)\n", lineMs);
    std::printf("zoom step, both repainted          %8.2f ms (target < 16)\n", zoomStep);
    std::printf("cursor step                        %8.2f ms (target < 16)\n", cursor);
    std::printf("print overview                     %8.2f ms (target < 250)\n", printOverview);
    std::printf("print line graph                   %8.2f ms (target < 250)\n", printLine);
    std::printf("xDSL trace, 6 x 960 samples        %8.2f ms (target < 16)\n", traceMs);
    std::printf("xDSL trace zoom step, 6 graphs     %8.2f ms (target < 16)\n", traceZoom);
    std::printf("PoE widget, 80-pt texts            %8.2f ms (target < 16)\n", poeMs);
    std::remove("/tmp/graph_widgets_bench.pdf");
    parent.DestroyWindow();
    return 0;
}
