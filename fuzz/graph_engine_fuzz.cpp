// Arbitrary bytes as the content of the main program's graph engine:
// series of every kind with random scales, thresholds, label scales and
// samples (missing codes, extremes, out-of-order times), state rows with any
// state, counts that the lists may not hold, spans from 0 up, a cursor time
// anywhere and hit tests at any point. The graph is painted into a memory
// DC, literally and summed up per column, and printed into a memory DC in
// the twips mode. Nothing may crash or convert a float out of range.
#include "for_the_run.h"
#include "graphctrl.h"
#include "temporary_wrappers.h"

#include <afxext.h>

#include <cstdint>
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
    int64_t Value() {
        switch (U8() % 8) {
        case 0:
            return (int64_t)(int32_t)U32();
        case 1:
            return 0xFFFFFFFBLL + U8() % 5;
        case 2:
            return -32768 + U8() % 5;
        case 3:
            return (int64_t)((uint64_t)U32() << 32 | U32());
        default:
            return Small(-100, 2000);
        }
    }
    bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Fill(CGraphCtrl& ctrl, Bytes& in) {
    const __time64_t t0 = (__time64_t)(in.U8() % 4 == 0 ? (int32_t)in.U32() : 1780000000);
    const int series = in.Small(0, 4);
    for (int k = 0; k < series; ++k) {
        auto* s = new CGraphSeries;
        s->m_nId = k;
        s->m_nBarKind = in.Small(0, 3);
        s->SetScale((int)in.Value(), (int)in.Value(), in.Small(-2, 12));
        s->SetLabelScale((int)in.Value(), in.Small(0, 1000));
        s->m_nThreshold = in.U8() % 2 ? (int)in.Value() : 0;
        s->m_strTitle = u"Series";
        s->m_strYTitle = in.U8() % 2 ? u"Errors per second" : u"";
        const int n = in.Small(0, 300);
        int x = 0;
        for (int i = 0; i < n && !in.Done(); ++i) {
            x += in.U8() % 4 == 0 ? in.Small(-5, 5000) : in.Small(0, 2);
            const __time64_t t = t0 + x;
            const int64_t v = in.Value();
            s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x, i);
        }
        ctrl.AddSeries(s);
        if (in.U8() % 4 == 0) s->m_nPoints = in.Small(0, n);
    }
    const int signals = in.Small(0, 3);
    for (int k = 0; k < signals; ++k) {
        auto* g = new CGraphSignal;
        g->m_nId = k;
        g->m_nBarKind = in.Small(0, 2);
        g->m_crColor = in.U32() & 0xFFFFFF;
        g->SetName(u"LOS");
        const int n = in.Small(0, 100);
        int x = 0;
        for (int i = 0; i < n && !in.Done(); ++i) {
            x += in.Small(-2, 400);
            g->AddPoint((DWORD)(t0 + x), 0, in.U8(), x);
        }
        ctrl.AddSignal(g);
    }
    ctrl.m_nGraphCount = in.Small(0, 6);
    ctrl.m_nSignalCount = in.Small(0, signals);
    ctrl.m_nTimeSpan = in.U8() % 4 == 0 ? in.U32() : (unsigned)in.Small(0, 100000);
    ctrl.m_nValueFontSize = in.Small(1, 40);
    ctrl.m_nTimeFontSize = in.Small(1, 40);
    ctrl.SetGridLines(in.U8() % 2);
    ctrl.SetYAxisTitle(in.U8() % 3 ? u"Errors" : u"");
    ctrl.SetXAxisTitle(u"Time");
}

// A memory DC with a bitmap of the largest size an input asks for, made once
// for the run: each use draws inside a clip of the size it wants (as a
// bitmap of that size would give it), and the DC's state is restored after.
class Canvas {
public:
    Canvas(int width, int height) {
        HDC screen = ::GetDC(nullptr);
        dc_ = ::CreateCompatibleDC(screen);
        ::SelectObject(dc_, ::CreateCompatibleBitmap(screen, width, height));
        ::ReleaseDC(nullptr, screen);
    }
    template <class Draw> void Use(int width, int height, Draw draw) {
        // A bitmap of no width or height is the 1 x 1 stock one.
        if (width <= 0 || height <= 0) width = height = 1;
        const int saved = ::SaveDC(dc_);
        ::IntersectClipRect(dc_, 0, 0, width, height);
        CDC dc;
        dc.Attach(dc_);
        draw(&dc);
        dc.Detach();
        ::RestoreDC(dc_, saved);
    }

private:
    HDC dc_ = nullptr;
};

void Paint(CGraphCtrl& ctrl, int width, int height) {
    static Canvas& canvas = *MakeForTheRun([] { return new Canvas(1200, 900); });
    canvas.Use(width, height, [&](CDC* dc) {
        ctrl.Draw(dc);
        ctrl.m_bLiteralBars = true;
        ctrl.Draw(dc);
        ctrl.m_bLiteralBars = false;
    });
}

void Print(CGraphCtrl& ctrl) {
    static Canvas& canvas = *MakeForTheRun([] { return new Canvas(800, 1100); });
    canvas.Use(800, 1100, [&](CDC* dc) {
        ctrl.SetPrintArea(-720, -15120, 720, 10800);
        ctrl.PrintPage(dc, nullptr);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool headless = [] {
        setenv("QX_DISPLAY", "headless", 1);
        return true;
    }();
    (void)headless;
    Bytes in(data, size);
    CGraphCtrl ctrl;
    Fill(ctrl, in);
    const int width = in.Small(0, 1200), height = in.Small(0, 900);
    Paint(ctrl, width, height);
    ctrl.SetCursorTime(CTime((__time64_t)(int64_t)(int32_t)in.U32() + 1780000000));
    CTime t, from, to;
    int lo = 0, hi = 0;
    for (int i = 0; i < 4; ++i) {
        const int x1 = in.Small(-50, 1300), y1 = in.Small(-50, 1000), x2 = in.Small(-50, 1300),
                  y2 = in.Small(-50, 1000);
        ctrl.GetTimeAt(x1, y1, &t);
        ctrl.GetRangeAt(x1, y1, x2, y2, &lo, &hi, &from, &to);
    }
    // A page with enough room: the print code, not its message box.
    if (ctrl.m_nGraphCount <= 2 && ctrl.m_nSignalCount <= 2) Print(ctrl);
    DeleteTemporaryWrappers();
    return 0;
}
