// The remote program's display repaint: from the last event of a picture
// (band events and "picture complete", or colour blocks up to the last one)
// through the conversion to the painted control, for the LED family's
// display at scale 8 and the colour display. Each is compared with a plain
// StretchBlt of a prepared bitmap of the same size. Medians of repeated
// runs; the target is under 16 ms per repaint and within twice the plain
// stretch.
#include "bench_args.h"
#include "displaycontrols.h"
#include "remoteinfo.h"

#include "bench_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 31;

double MedianMs(const std::function<void()>& f) {
    return bench::MedianMs(f, kRounds);
}

void Repaint(HWND h) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL Apply(CRemoteInfo& info, DWORD number, const std::vector<BYTE>& payload) {
    LINK_EVENT ev = {};
    ev.dwEvent = number;
    ev.dwParam = reinterpret_cast<DWORD_PTR>(payload.data());
    ev.dwPayloadLen = DWORD(payload.size());
    return info.ApplyEvent(ev);
}

// A plain stretch of a bitmap of the given size and depth over the size
// times scale, as the reference.
double PlainStretchMs(HWND h, int width, int height, int scale, bool mono) {
    HDC screen = GetDC(h);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP picture =
        mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(mem, picture);
    const double ms = MedianMs([&] {
        StretchBlt(screen, 0, 0, width * scale, height * scale, mem, 0, 0, width, height, SRCCOPY);
        GdiFlush();
    });
    SelectObject(mem, old);
    DeleteObject(picture);
    DeleteDC(mem);
    ReleaseDC(h, screen);
    return ms;
}

void Report(const char* what, double ms, double plain) {
    std::printf("%-34s %8.3f ms   plain stretch %8.3f ms   ratio %5.2f   %s\n", what, ms, plain, ms / plain,
                ms < 16.0 && ms <= 2 * plain ? "ok" : "OVER TARGET");
}

} // namespace

const char kUsage[] = "usage: remote_display_bench\n"
                      "The remote program's display repaint for the LED family and the colour display,\n"
                      "against a plain StretchBlt, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    HWND parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    CWnd* host = CWnd::FromHandle(parent);

    // LED family: 8 bands, then picture complete, then the repaint's
    // conversion and paint at scale 8.
    auto led = std::make_unique<CZodovBmpDisplay>();
    led->m_params = kLedFamilyDisplay;
    led->m_nScale = 8;
    led->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1024, 512), host);
    CRemoteInfo ledInfo;
    ledInfo.Init(6, 21, 8);
    ledInfo.SetDisplayParams(kLedFamilyDisplay);
    std::vector<BYTE> band(129);
    int round = 0;
    const double ledMs = MedianMs([&] {
        for (int b = 0; b < 8; ++b) {
            band[0] = BYTE(b);
            std::memset(band.data() + 1, round * 37 + b, 128);
            Apply(ledInfo, LINK_EV_MONO_BAND, band);
        }
        Apply(ledInfo, LINK_EV_MONO_DONE, {});
        if (ledInfo.TakeChanged() && ledInfo.m_bPictureReady) {
            ledInfo.m_bPictureReady = FALSE;
            led->BuildPicture(ledInfo.m_bands);
            Repaint(led->GetSafeHwnd());
        }
        ++round;
    });
    Report("LED display 128 x 64 at scale 8", ledMs, PlainStretchMs(led->GetSafeHwnd(), 128, 64, 8, true));

    // Colour family: a rectangle transfer of the whole screen in 38 blocks
    // of 1010 bytes, then the conversion and paint.
    auto colour = std::make_unique<CZodovBmpColorDisplay>();
    colour->m_params = kColorFamilyDisplay;
    colour->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 240), host);
    CRemoteInfo colourInfo;
    colourInfo.SetDisplayParams(kColorFamilyDisplay);
    std::vector<BYTE> header = {1, 13, 0, 2, 0, 0, 0, 0, 64, 1, 240, 0, 0, 1, 38, 0, 0};
    Apply(colourInfo, LINK_EV_COLOR_DATA, header);
    const double colourMs = MedianMs([&] {
        for (int b = 0; b < 38; ++b) {
            std::vector<BYTE> block = {2, BYTE(1012 & 0xFF), BYTE(1012 >> 8), 2, BYTE(b), 0};
            block.resize(6 + 1010, BYTE(round * 17 + b));
            Apply(colourInfo, LINK_EV_COLOR_DATA, block);
        }
        if (colourInfo.TakeChanged() && colourInfo.m_bColorComplete) {
            colourInfo.m_bColorComplete = FALSE;
            colour->BuildPicture(colourInfo.m_colorImage, colourInfo.m_palette);
            Repaint(colour->GetSafeHwnd());
        }
        ++round;
    });
    Report("colour display 320 x 240", colourMs, PlainStretchMs(colour->GetSafeHwnd(), 320, 240, 1, false));

    led.reset();
    colour.reset();
    DestroyWindow(parent);
    return 0;
}
