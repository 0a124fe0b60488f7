// Arbitrary bytes as a trace for the main program's graph families: records
// of the four graph types (and others) with any length, device, stamp and
// content. Each family is started at records the input picks, fed the
// records after it live, zoomed, shifted and clicked, painted and printed
// into memory DCs, and its samples exported to memory. Nothing may crash,
// read past a record or convert a float out of range.
#include "for_the_run.h"
#include "graphtbdlg.h"
#include "graphviewadsl.h"
#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"
#include "temporary_wrappers.h"

#include <afxext.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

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
    bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The trace: records held in memory, copied out as far as their length.
class MemoryTrace : public CGraphTraceSource {
public:
    BOOL ReadRecord(UINT n, _STRACE* buf, UINT bufSize) override {
        if (n >= records_.size() || !buf) return FALSE;
        const _STRACE& r = records_[n];
        const size_t size = STRACE_HEADER_SIZE + (size_t)r.wLen;
        if (bufSize < size) return FALSE;
        std::memcpy(buf, &r, size);
        return TRUE;
    }
    UINT GetRecordCount() override { return (UINT)visible_; }
    BOOL IsLive() override { return live_; }
    CString GetTitle() override { return u"fuzz"; }

    std::vector<_STRACE> records_;
    size_t visible_ = 0;
    BOOL live_ = FALSE;
};

void Build(MemoryTrace& trace, Bytes& in) {
    static const BYTE kTypes[] = {0xCC, 0xE7, 0xF1, 0xE5, 0x10, 0x50};
    const int count = in.Small(1, 120);
    int seconds = 0;
    for (int i = 0; i < count && !in.Done(); ++i) {
        _STRACE r{};
        r.dwDevId = in.U8() % 4 == 0 ? 0x01000200u : 0x01000100u;
        r.bType = kTypes[in.U8() % std::size(kTypes)];
        r.wLen = (WORD)(in.U8() % 4 == 0 ? in.Small(0, 90) : in.Small(8, 80));
        seconds += in.U8() % 8 == 0 ? in.Small(-4000, 90000) : in.Small(0, 2);
        SYSTEMTIME st{};
        st.wYear = (WORD)(in.U8() % 16 == 0 ? in.Small(1600, 3100) : 2026);
        st.wMonth = (WORD)(in.U8() % 16 == 0 ? in.Small(0, 15) : 6);
        st.wDay = 1;
        const int s = std::max(seconds, 0) % 86400;
        st.wHour = (WORD)(s / 3600);
        st.wMinute = (WORD)(s / 60 % 60);
        st.wSecond = (WORD)(s % 60);
        PackTraceTime(&r.stTime, st);
        for (int k = 0; k < r.wLen; ++k)
            r.abData[k] = in.U8() % 3 == 0 ? in.U8() : (BYTE)in.Small(0, 3);
        // Plausible versions now and then, so that the families load.
        if (r.wLen > 1 && in.U8() % 2) {
            if (r.bType == 0xCC) r.abData[1] = 2;
            if (r.bType == 0xE7 || r.bType == 0xE5) r.abData[0] = 1;
            if (r.bType == 0xE5 && r.wLen > 7) r.abData[6] = r.abData[7] = 0;
            if (r.bType == 0xF1 && r.wLen > 3) r.abData[3] = 1;
        }
        trace.records_.push_back(r);
    }
}

constexpr int kMaxPaintWidth = 1200, kMaxPaintHeight = 700;

// A memory DC and a bitmap as large as a paint may be, made once for the
// run; each paint is clipped to its own width and height. (A bitmap of the
// paint's size for each paint, up to 3 MB cleared anew seven times per
// input, took a third of the time.)
struct PaintTarget {
    HDC mem = nullptr;
    PaintTarget() {
        HDC screen = ::GetDC(nullptr);
        mem = ::CreateCompatibleDC(screen);
        ::SelectObject(mem, ::CreateCompatibleBitmap(screen, kMaxPaintWidth, kMaxPaintHeight));
        ::ReleaseDC(nullptr, screen);
    }
};

void Paint(CGraphCtrl& ctrl, int width, int height) {
    static PaintTarget& target = *MakeForTheRun([] { return new PaintTarget; });
    // Each paint finds the DC as it was made.
    const int saved = ::SaveDC(target.mem);
    ::IntersectClipRect(target.mem, 0, 0, width, height);
    CDC dc;
    dc.Attach(target.mem);
    ctrl.Draw(&dc);
    if (ctrl.m_nGraphCount <= 2 && ctrl.m_nSignalCount <= 2) {
        ctrl.SetPrintArea(-720, -15120, 720, 10800);
        ctrl.PrintPage(&dc, nullptr);
    }
    dc.Detach();
    ::RestoreDC(target.mem, saved);
}

void Exercise(CGraphFamilyView& view, MemoryTrace& trace, CGraphTbDlg& bar, Bytes& in) {
    const size_t all = trace.records_.size();
    trace.visible_ = (size_t)in.Small(1, (int)all);
    int kind = 0;
    _STRACE start{};
    const int n = in.Small(0, (int)trace.visible_ - 1);
    if (!trace.ReadRecord((UINT)n, &start, sizeof start)) return;
    CGraphStart s;
    s.pRecord = &start;
    s.nRecord = n;
    s.pDoc = &trace;
    s.pBar = &bar;
    s.pKind = &kind;
    s.bNewKind = in.U8() % 2;
    if (!view.Init(s)) return;
    CGraphCtrl& ctrl = *view.Ctrl();
    const int width = in.Small(0, kMaxPaintWidth), height = in.Small(0, kMaxPaintHeight);
    Paint(ctrl, width, height);
    // The rest of the trace arrives live.
    while (trace.visible_ < all) {
        ++trace.visible_;
        view.AddTraceRecord((int)trace.visible_ - 1, &trace, &bar);
        if (in.U8() % 16 == 0) view.ToggleAutoShift();
    }
    for (int i = 0; i < 6 && !in.Done(); ++i) {
        BOOL band = FALSE;
        POINT anchor{0, 0}, corner{0, 0};
        RECT dirty{};
        const CPoint a(in.Small(-20, 1220), in.Small(-20, 720)), b(in.Small(-20, 1220), in.Small(-20, 720));
        switch (in.U8() % 8) {
        case 0:
            view.ToggleZoomMode();
            break;
        case 1:
            view.OnLButtonDown(MK_LBUTTON, a, &band, &anchor, &corner);
            view.OnMouseMove(MK_LBUTTON, b, &dirty, &anchor, &corner);
            view.OnLButtonUp(0, b, &band, &anchor, &corner);
            break;
        case 2:
            view.OnRButtonUp(0, a);
            break;
        case 3:
            view.ShiftLeft();
            break;
        case 4:
            view.ShiftRight();
            break;
        case 5:
            view.ZoomReset();
            break;
        case 6:
            view.ToggleAutoShift();
            break;
        default: {
            const CTime t((__time64_t)1780000000 + in.Small(-100000, 100000));
            view.SetCursor(in.Small(0, 100), &t);
        }
        }
        Paint(ctrl, width, height);
    }
}

// The families' messages (a refused version) answered at once.
int AnswerOk(HWND, LPCWSTR, LPCWSTR, UINT) {
    return IDOK;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool headless = [] {
        setenv("QX_DISPLAY", "headless", 1);
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        qx::SetMessageBoxHandler(AnswerOk);
        return true;
    }();
    (void)headless;
    Bytes in(data, size);
    MemoryTrace trace;
    Build(trace, in);
    if (trace.records_.empty()) return 0;
    trace.live_ = in.U8() % 2;
    CGraphTbDlg bar;
    for (int& flag : bar.m_Selection.nFlag)
        flag = in.U8() % 4 != 0;
    switch (in.U8() % 4) {
    case 0: {
        CGraphViewSR view;
        Exercise(view, trace, bar, in);
        (void)view.SamplesCsv();
        break;
    }
    case 1: {
        CGraphViewADSL view;
        Exercise(view, trace, bar, in);
        (void)view.SamplesCsv();
        break;
    }
    case 2: {
        CGraphViewL1 view;
        Exercise(view, trace, bar, in);
        break;
    }
    default: {
        CGraphViewIpTv view;
        Exercise(view, trace, bar, in);
    }
    }
    DeleteTemporaryWrappers();
    return 0;
}
