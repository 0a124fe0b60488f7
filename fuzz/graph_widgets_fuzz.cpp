// Arbitrary bytes as the set-up of the graph widgets: layout rectangles,
// points, attributes, bands, axis blocks, flags, windows and print scales;
// pin and wire counts, lanes, states, texts, bars, colour codes, modes,
// view ranges and 64-bit times far in the past or future. Each widget is
// laid out, painted in its window and printed into a memory DC and onto a
// page of a PDF printer. Nothing may crash, convert a float out of range or
// loop past the label caps.
#include "adslgraphic.h"
#include "bargraph.h"
#include "cabletestgraph.h"
#include "graphicline.h"
#include "pointlinegraph.h"
#include "poetestgraph.h"
#include "xdslgraphs.h"
#include "xdslgraphslegend.h"
#include "zoomgraph.h"
#include "zoomgraphline.h"

#include "for_the_run.h"

#include "gdi/gdi_qx.h"
#include "temporary_wrappers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | U8();
        return v;
    }
    int Small(int lo, int hi) { return lo + (int)(U32() % (uint32_t)(hi - lo + 1)); }
    // Mostly ordinary values, sometimes extreme ones.
    uint32_t Value() {
        switch (U8() % 4) {
        case 0:
            return 0xFFFFFFFF;
        case 1:
            return U32();
        default:
            return U8();
        }
    }
    RECT Rect() {
        int l = Small(-50, 700), t = Small(-50, 400);
        return RECT{l, t, l + Small(-20, 900), t + Small(-20, 400)};
    }
    tagScopeAxis Axis() {
        tagScopeAxis a;
        uint8_t raw[sizeof a];
        for (uint8_t& b : raw)
            b = U8();
        std::memcpy(&a, raw, sizeof a);
        return a;
    }
    double Scale() {
        switch (U8() % 6) {
        case 0:
            return 0.0;
        case 1:
            return -1.0;
        case 2:
            return 1e300;
        default:
            return 0.5 + U8() / 16.0;
        }
    }
    static constexpr double kLargestOrdinaryScale = 0.5 + 255 / 16.0;
    bool More() const { return at_ < size_; }
    int64_t Time() {
        switch (U8() % 4) {
        case 0:
            return INT64_MIN;
        case 1:
            return INT64_MAX;
        case 2:
            return (int64_t)((uint64_t)U32() << 32 | U32());
        default:
            return INT64_C(1700000000) + (int32_t)U32();
        }
    }
    double Real() {
        switch (U8() % 5) {
        case 0:
            return 1e300;
        case 1:
            return -1e300;
        case 2:
            return std::nan("");
        default:
            return (int32_t)U32() / 65536.0;
        }
    }
    CString Text() {
        CString t;
        for (int i = 0, n = Small(0, 40); i < n; ++i)
            t += (TCHAR)(U8() % 95 + 32);
        return t;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The tone counts stay the input's (up to 5,000), but a series longer than
// a plot is wide only draws more columns of several tones each, which a few
// hundred points already reach on the plots the layouts give: more would
// repeat the same drawing for every point, three or four times per input.
constexpr int kMaxSeriesPoints = 640;
int Points(int asked) {
    return std::min(asked, kMaxSeriesPoints);
}
// The point-line graph draws a segment and a circle per point, each as large
// as the input likes: a few dozen points reach every case of the drawing.
constexpr int kMaxJoinedPoints = 16;

class Host : public CWnd {};

// A window for the widget to paint in, a memory DC and a PDF printer (its
// documents go to /dev/null) to print into: made once for the run, each
// input's widget a child of its own that is destroyed with it.
struct Stage {
    Host parent;
    HDC printer = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    Stage() {
        parent.CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 500), nullptr, 0);
        HDC screen = ::GetDC(nullptr);
        memory = ::CreateCompatibleDC(screen);
        // Small: a shape costs the pixels of its box inside the bitmap, and
        // the printed shapes reach past any size (the edges clip them alike).
        bitmap = ::CreateCompatibleBitmap(screen, 400, 400);
        ::SelectObject(memory, bitmap);
        ::ReleaseDC(nullptr, screen);
        printer = qx::gdi::CreatePdfPrinterDC("/dev/null", 2100, 2970, false);
    }
    // Each input finds both DCs as they were made: their state is restored
    // after each use.
    template <class F> static void Use(HDC hdc, F print) {
        const int saved = ::SaveDC(hdc);
        CDC dc;
        dc.Attach(hdc);
        print(&dc);
        dc.Detach();
        ::RestoreDC(hdc, saved);
    }
    template <class F> void OnMemory(F print) { Use(memory, print); }
    // Each input prints a document of one page: a document keeps what its
    // pages need until it ends, so pages of one long document made nearly
    // every input hold on to more blocks than it freed, and libFuzzer
    // checked the whole heap for leaks after each of them.
    template <class F> void OnPrinter(F print) {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = u"fuzz";
        ::StartDocW(printer, &info);
        ::StartPage(printer);
        Use(printer, print);
        ::EndPage(printer);
        ::EndDoc(printer);
    }
    void Show(CWnd& w) {
        // The harness is broken when the window is missing: nothing would paint.
        if (!w.Create(u"STATIC", u"Graphic", WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 480), &parent, 100))
            abort();
        Repaint(w);
    }
    static void Repaint(CWnd& w) {
        ::RedrawWindow(w.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // Runs the calls that move a widget's view with its drawing held off,
    // as a page does while it sets a widget up, and paints the widget once
    // after: each call repaints at once otherwise, and the states between
    // are painted as last states by other inputs.
    template <class F> static void MoveView(CWnd& w, F calls) {
        w.SetRedraw(FALSE);
        calls();
        w.SetRedraw(TRUE);
        Repaint(w);
    }
};

void Overview(Bytes& in, Stage& stage) {
    CADSLGraphic g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetScale(in.Small(0, 20), in.Small(0, 200), in.Small(0, 5000), &rc, nullptr, in.Small(-1, 6), 1,
               in.Small(0, 100) / 8.0f);
    for (int i = 0, n = in.Small(0, 16); i < n; ++i)
        g.SetBand(in.Small(0, 17), in.Small(0, 5000), in.Small(0, 5000), in.Small(0, 30), in.Small(0, 20),
                  in.U8() & 1, in.U8() & 1, in.U32());
    for (int s = 0; s < 4; ++s) {
        g.m_bBars[s] = in.Small(0, 2);
        g.m_bShow[s] = in.U8() & 1;
        for (int k = 0, n = Points(in.Small(0, 5000)); k < n && in.More(); ++k)
            g.AddValue(in.Value(), in.Small(0, 12), s);
    }
    g.m_bZoomMark = in.U8() & 1;
    for (int i = 0; i < 4; ++i)
        g.m_rcLegend[i] = in.Rect();
    Stage::MoveView(g, [&] {
        g.SetZoomRange(in.U32(), in.U32());
        g.ScrollRight(in.Small(0, 300));
        g.ZoomToEnd(in.Small(0, 300));
        g.SetCursorTone(in.U32() % 6000);
    });
    RECT pr = in.Rect();
    stage.OnMemory([&](CDC* dc) {
        g.Print(dc, &pr, in.Scale(), FALSE);
        g.Print(dc, &pr, in.Scale(), TRUE);
    });
    stage.OnPrinter([&](CDC* p) { g.Print(p, &pr, in.Scale(), FALSE); });
    g.DestroyWindow();
}

void Line(Bytes& in, Stage& stage) {
    CGraphicLine g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetScale((int)in.U32(), (int)in.U32(), (int)in.U32(), 0, in.Small(0, 5), &rc, nullptr);
    g.SetXAxis(in.Small(0, 5000), in.Small(-2, 13), in.Small(0, 100) / 8.0f);
    g.m_axisX = in.Axis();
    g.m_axisY = in.Axis();
    g.m_nYLabelStep = in.U8() % 2 ? in.U32() : g.m_axisY.nStep;
    g.m_bScopeYLabels = in.U8() & 1;
    g.m_bZeroAtBottom = in.U8() & 1;
    g.m_bGapLines = in.U8() & 1;
    g.m_bValuesInUnits = in.U8() & 1;
    g.m_bClip = in.U8() & 1;
    g.m_bRi = in.U8() & 1;
    g.m_nProbe = in.U8() % 4;
    g.m_bRangeLabels = in.U8() & 1;
    g.m_bZoomMark = in.U8() & 1;
    for (int i = 0, n = in.Small(0, 5); i < n; ++i)
        g.AddRangeLabel(CString(u"ch"), (int)in.U32(), (int)in.U32());
    for (int s = 0; s < 4; ++s) {
        g.m_bLineBars[s] = in.Small(0, 2);
        for (int k = 0, n = Points(in.Small(0, 5000)); k < n && in.More(); ++k)
            g.AddLineValue(in.Value(), in.Small(0, 12), s);
    }
    Stage::MoveView(g, [&] { g.SetCursorTone(in.U32() % 6000); });
    RECT pr = in.Rect();
    stage.OnMemory([&](CDC* dc) { g.Print(dc, &pr, in.Scale(), FALSE); });
    stage.OnPrinter([&](CDC* p) { g.Print(p, &pr, in.Scale(), FALSE); });
    g.DestroyWindow();
}

void Zoom(Bytes& in, Stage& stage, bool line) {
    CZoomGraphLine zl;
    CZoomGraph z;
    CZoomGraph& g = line ? zl : z;
    stage.Show(g);
    RECT rc = in.Rect();
    const UINT points = in.Small(0, 5000), width = in.Small(0, 300);
    if (line) {
        zl.SetScale(in.Small(0, 300), in.Value(), (int)in.U32(), 0, in.Small(0, 6), &rc);
        zl.SetXAxis(points, width, in.Small(0, 8), in.Small(0, 100) / 8.0f);
        zl.m_axisX = in.Axis();
        zl.m_axisY = in.Axis();
        zl.m_bScopeYLabels = in.U8() & 1;
        zl.m_bZeroAtBottom = in.U8() & 1;
        zl.m_bGapLines = in.U8() & 1;
        zl.m_bValuesInUnits = in.U8() & 1;
        zl.m_bLegend = in.U8() & 1;
        for (int s = 0; s < 4; ++s) {
            zl.m_bLineBars[s] = in.Small(0, 2);
            zl.m_bShowLine[s] = in.U8() & 1;
            for (int k = 0, n = Points(in.Small(0, 5000)); k < n && in.More(); ++k)
                zl.AddLineValue(in.Value(), in.Small(0, 12), s);
        }
    } else {
        z.SetScale(points, width, 0, in.Value(), &rc, 1, in.Small(0, 100) / 8.0f);
        for (int s = 0; s < 4; ++s) {
            z.m_bBars[s] = in.Small(0, 2);
            for (int k = 0, n = Points(in.Small(0, 5000)); k < n && in.More(); ++k)
                z.AddValue(in.Value(), in.Small(0, 12), s);
        }
    }
    for (RECT& r : g.m_rcLegend)
        r = in.Rect();
    Stage::MoveView(g, [&] {
        g.SetZoomRange(in.U32() % 6000, in.U32() % 6000);
        g.ScrollRight(in.Small(0, 300));
        g.ScrollLeft(in.Small(0, 300));
        g.ZoomToEnd();
        if (line)
            zl.SetCursorTone(in.U32() % 6000);
        else
            z.SetCursorTone(in.U32() % 6000);
    });
    RECT pr = in.Rect();
    const UINT first = in.U32() % 6000, last = in.U32() % 6000;
    stage.OnMemory([&](CDC* dc) {
        if (line)
            zl.Print(dc, &pr, first, last, in.Scale(), FALSE);
        else
            z.Print(dc, &pr, first, last, in.Scale(), FALSE);
    });
    const double scale = in.Scale();
    stage.OnPrinter([&](CDC* p) {
        if (line)
            zl.Print(p, &pr, first, last, scale, FALSE);
        else
            z.Print(p, &pr, first, last, scale, FALSE);
    });
    g.DestroyWindow();
}

// Paints the widget, prints it into the memory DC and onto the printer (at
// most at pageScale there), and measures it.
template <class W> void PaintAndPrint(Bytes& in, Stage& stage, W& w, double pageScale = HUGE_VAL) {
    Stage::Repaint(w);
    RECT pr = in.Rect();
    pr.right *= 6;
    pr.bottom *= 6;
    stage.OnMemory([&](CDC* dc) { w.Print(dc, &pr, in.Scale(), FALSE); });
    const double scale = std::min(in.Scale(), pageScale);
    stage.OnPrinter([&](CDC* p) {
        w.Print(p, &pr, scale, FALSE);
        w.Print(p, &pr, scale, TRUE);
    });
    w.DestroyWindow();
}

void Cable(Bytes& in, Stage& stage) {
    CCableTestGraph g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetArea(&rc, in.Value());
    // Each wire and fault is drawn alike, with circles as large as the print
    // scale makes them (two polygons of 20,000 points each at the clamped
    // scale): eight entries place a marker on each lane of both sides, more
    // only repeat them.
    for (int i = 0, n = std::min(in.Small(0, 40), 8); i < n && in.More(); ++i) {
        if (in.U8() & 1)
            g.AddWire(in.Value(), in.Value());
        else
            g.AddFault(in.Small(0, 6), in.Value(), in.Value(), in.U8() & 1);
    }
    g.m_strFarLabel = in.Text();
    g.m_strDate = in.Text();
    if (in.U8() & 1) g.SetErrorText(in.Text());
    // A marker's circles grow with the print scale; at the clamped scale each
    // is two polygons of 20,000 points, and a page of them kept the PDF
    // writer formatting and compressing for seconds. The memory DC prints
    // the map at every scale, the page up to the largest ordinary one.
    PaintAndPrint(in, stage, g, Bytes::kLargestOrdinaryScale);
}

void Poe(Bytes& in, Stage& stage) {
    CPoeTestGraph g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetArea(&rc, in.Value());
    for (int i = 0, n = in.Small(0, 12); i < n; ++i)
        g.SetWireState(in.Small(0, 10), in.U8());
    g.m_strClass = in.Text();
    g.m_strVoltage = in.Text();
    if (in.U8() & 1) g.SetErrorText(in.Text());
    PaintAndPrint(in, stage, g);
}

void Bar(Bytes& in, Stage& stage) {
    CBarGraph g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetScale((float)in.Real(), (float)in.Real(), in.Value(), &rc, nullptr);
    g.EnableSecondValue(in.U8() & 1);
    g.m_strTitle = in.Text();
    for (int i = 0, n = in.Small(0, 300); i < n && in.More(); ++i)
        g.AddBar(in.Real(), in.Value(), in.U8(), in.Value(), in.Real());
    PaintAndPrint(in, stage, g);
}

void PointLine(Bytes& in, Stage& stage) {
    CPointLineGraph g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetScale(in.Value(), in.Value(), in.Value(), &rc, nullptr);
    g.m_nXDivisor = in.Value();
    for (int i = 0, n = std::min(in.Small(0, 300), kMaxJoinedPoints); i < n && in.More(); ++i)
        g.AddValue(in.Value(), in.Value());
    PaintAndPrint(in, stage, g);
}

void TimeGraph(Bytes& in, Stage& stage) {
    CXdslGraphs g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetScale(in.Value(), in.Value(), in.Small(0, 3000), &rc, nullptr, in.Small(0, 5), in.U8() & 1);
    g.SetTimeAxis(in.Time(), in.Time());
    for (int i = 0, n = in.Small(0, 3000); i < n && in.More(); ++i)
        g.AddValue(in.Value(), in.Small(0, 9));
    if (in.U8() & 1) g.SetViewRange(in.Value(), in.Value());
    PaintAndPrint(in, stage, g);
}

void Legend(Bytes& in, Stage& stage) {
    CXdslGraphsLegend g;
    stage.Show(g);
    RECT rc = in.Rect();
    g.SetArea(&rc, nullptr);
    g.m_strTitle = in.Text();
    for (int i = 0, n = in.Small(0, 60); i < n && in.More(); ++i)
        g.AddEntry(in.Value() % 12, in.Text());
    PaintAndPrint(in, stage, g);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage& stage = *MakeForTheRun([] { return new Stage; });
    Bytes in(data, size);
    switch (in.U8() % 10) {
    case 0:
        Overview(in, stage);
        break;
    case 1:
        Line(in, stage);
        break;
    case 2:
        Zoom(in, stage, false);
        break;
    case 3:
        Zoom(in, stage, true);
        break;
    case 4:
        Cable(in, stage);
        break;
    case 5:
        Poe(in, stage);
        break;
    case 6:
        Bar(in, stage);
        break;
    case 7:
        PointLine(in, stage);
        break;
    case 8:
        TimeGraph(in, stage);
        break;
    default:
        Legend(in, stage);
        break;
    }
    DeleteTemporaryWrappers();
    return 0;
}
