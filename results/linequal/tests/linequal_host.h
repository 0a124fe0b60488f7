// Record bodies of the per-tone and line-qualification tests, and the
// user's actions on a two-graph page: clicks on a tone of either graph, the
// zoom buttons and Ctrl+arrow cursor steps through the view.
#pragma once

#include "../tonegraphpage.h"
#include "graph_scaling.h"
#include "mppagearea.h"
#include "result_pages.h"
#include "testkit/testkit.h"
#include "ui/render.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lqtest {

using viewerhost::Bytes;
using viewerhost::PutLittleW;

inline void PutLittleD(Bytes& b, size_t at, DWORD v) {
    viewerhost::PutLittleD(b, at, v);
}

// A 13-byte axis block at a body offset.
inline void PutAxis(Bytes& b, size_t at, LONG min, LONG max, WORD step, WORD divisor, BYTE unit) {
    PutLittleD(b, at, DWORD(min));
    PutLittleD(b, at + 4, DWORD(max));
    PutLittleW(b, at + 8, step);
    PutLittleW(b, at + 10, divisor);
    b.at(at + 12) = unit;
}

// A line-qualification bits body (types 182, 191): tones at 2106 (182) or
// 2107 (191), spacing code at 2105, bits value(t) in the area at 57.
inline Bytes LqBitsBody(WORD type, UINT tones, const std::function<BYTE(UINT)>& value = nullptr) {
    Bytes b(2109, 0);
    PutLittleW(b, type == 182 ? 2106 : 2107, WORD(tones));
    if (value)
        for (UINT t = 0; t < 4096; ++t)
            b[57 + t / 2] |= BYTE((value(t) & 0x0F) << ((t & 1) * 4));
    return b;
}

// A line-qualification body of 16-bit values at 57 (types 179, 180, 181 and
// their later forms): tones at 8250 (or 8251 for the later types).
inline Bytes LqWordBody(UINT tones, bool later, const std::function<WORD(UINT)>& value = nullptr) {
    Bytes b(8253, 0);
    PutLittleW(b, later ? 8251 : 8250, WORD(tones));
    if (value)
        for (UINT t = 0; t < 4096; ++t)
            PutLittleW(b, 57 + 2 * t, value(t));
    return b;
}

// A VDSL QLN body of type 148: tones at 0, values at 3.
inline Bytes Qln148Body(UINT tones, const std::function<BYTE(UINT)>& value = nullptr) {
    Bytes b(4130, 0);
    PutLittleW(b, 0, WORD(tones));
    if (value)
        for (UINT t = 0; t < 4096; ++t)
            b[3 + t] = value(t);
    return b;
}

// Whether the window's rendering holds the colour.
inline bool RendersColour(HWND window, COLORREF colour) {
    cairo_surface_t* image = qx::ui::RenderWindowToSurface(window);
    if (!image) return false;
    const uint32_t rgb =
        (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    bool found = false;
    for (int y = 0; y < height && !found; ++y)
        for (int x = 0; x < width && !found; ++x)
            found =
                (reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] & 0xFFFFFF) == rgb;
    cairo_surface_destroy(image);
    return found;
}

// The user's view of a two-graph page.
class TonePages : public viewerhost::ResultPages {
protected:
    // Opens a protocol of one record and shows its page in the line-result
    // group (the type the record has once taken in).
    CToneGraphPage* ShowTonePage(int version, WORD type, const Bytes& body) {
        if (!OpenProtocol(version, {viewerhost::Rec(version, type, body)})) return nullptr;
        auto* page = dynamic_cast<CToneGraphPage*>(SelectInGroup(u"Line Result", WORD(type & 0x7FFF)));
        // The user sees the page painted before clicking it (the line graph
        // lays its x axis out when it paints).
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }

    // Clicks the page at x (page client coordinates) halfway down a graph.
    static void ClickPage(CToneGraphPage* page, CWnd& graph, int x) {
        qx::testkit::ClickAt(page->GetSafeHwnd(), x, MpChildRect(graph, page).CenterPoint().y);
        qx::testkit::Pump();
    }
    // The left of a graph window in the page's client coordinates: the
    // graph draws in its own client area from there.
    static int GraphLeft(CToneGraphPage* page, CWnd& graph) { return MpChildRect(graph, page).left; }
    // The page x of the overview's bar of tone t, and of the zoom graph's.
    static int OverviewX(CToneGraphPage* page, UINT t) {
        const CADSLGraphic& o = page->Overview();
        return GraphLeft(page, page->Overview()) +
               PointX(o.m_nPlotLeft, o.m_fXStep, t, FirstPointPosition(o.m_nToneNumbering));
    }
    static int ZoomX(CToneGraphPage* page, UINT t) {
        const CZoomGraph& z = page->Zoom();
        return GraphLeft(page, page->Zoom()) + PointX(z.m_nPlotLeft, z.m_fXStep, LONGLONG(t) - z.m_nZoomFirst,
                                                      FirstPointPosition(z.m_nToneNumbering));
    }
    // Clicks the overview on the bar of tone t (a pixel column holds several
    // tones when there are more tones than pixels); the tone whose value
    // that column shows (the first of its highest).
    static UINT ClickOverviewNear(CToneGraphPage* page, UINT t) {
        CADSLGraphic& o = page->Overview();
        const int x = OverviewX(page, t);
        ClickPage(page, o, x);
        const long long first = PointAtX(x - GraphLeft(page, o), o.m_nPlotLeft, o.m_fXStep, o.m_nTones,
                                         o.m_nBarWidth, FirstPointPosition(o.m_nToneNumbering));
        auto* line = dynamic_cast<CGraphicLine*>(&o);
        const GraphSeries* series = line ? &line->m_aLines[0] : BarCursorSeries(o.m_aSeries);
        if (!series) return UINT(first);
        return UINT(ColumnPeakPoint(*series, first, [&](long long k) {
            return PointX(o.m_nPlotLeft, o.m_fXStep, k, FirstPointPosition(o.m_nToneNumbering));
        }));
    }
    // Clicks the zoom graph on the bar of tone t of its window.
    static void ClickZoomTone(CToneGraphPage* page, UINT t) { ClickPage(page, page->Zoom(), ZoomX(page, t)); }
    static void PressButton(CToneGraphPage* page, int id) {
        qx::testkit::Click(page->GetDlgItem(id)->GetSafeHwnd());
        qx::testkit::Pump();
    }
    // Ctrl+Left (-1) or Ctrl+Right (+1) through the view.
    void CtrlArrow(int direction) {
        qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
        view->SetFocus();
        qx::testkit::PressKey(direction < 0 ? VK_LEFT : VK_RIGHT, qx::testkit::kCtrl);
        qx::testkit::SetPreTranslate(nullptr);
    }

    // The lines of an export's section, from its title line up to the blank
    // line before the tone table (or the end).
    std::vector<std::u16string> SectionLines(const std::u16string& title) {
        std::vector<std::u16string> lines = viewerhost::CsvLines(viewerhost::CsvSection(ExportCsv(), title));
        lines.erase(std::find(lines.begin(), lines.end(), std::u16string()), lines.end());
        return lines;
    }

    // Both windows, which the page keeps equal.
    static std::pair<UINT, UINT> Window(CToneGraphPage* page) {
        EXPECT_EQ(page->Zoom().m_nZoomFirst, page->Overview().m_nZoomFirst);
        EXPECT_EQ(page->Zoom().m_nZoomLast, page->Overview().m_nZoomLast);
        return {page->Zoom().m_nZoomFirst, page->Zoom().m_nZoomLast};
    }
};

} // namespace lqtest
