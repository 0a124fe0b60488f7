// The texts of every result graph stand clear on screen: every page of every
// family (each record type of each family with a body of a pattern, and the
// fuzz targets' seeds) is shown tab by tab, group page by group page, and
// each graph widget that shows is painted and read back. Every text lies
// whole inside its widget's client area, no text (nor the probe icon, whose
// word is drawn in it) overlaps another, and no caption or unit stands over
// a pixel of a drawn curve or bar.
#include "result_pages.h"

#include "family_protocols.h"

#include "adslgraphic.h"
#include "bargraph.h"
#include "cabletestgraph.h"
#include "graph_resources.h"
#include "graphicline.h"
#include "pointlinegraph.h"
#include "poetestgraph.h"
#include "xdslgraphs.h"
#include "xdslgraphslegend.h"
#include "zoomgraph.h"
#include "zoomgraphline.h"

#include "testkit/drawrecorder.h"
#include "win/codepage.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace screen_graph_texts_test {
namespace {

using namespace viewerhost;
using family_protocols::Families;
using family_protocols::SeedFamily;
using family_protocols::ForEveryTypeRecord;
using family_protocols::SeedRecords;
using qx::gdi::DrawCall;
using qx::gdi::DrawOp;

// The graph widgets among the window's descendants that show, with the
// captions and units each draws.
struct ShownGraph {
    CWnd* widget;
    std::set<std::u16string> captions;
};

void Add(std::set<std::u16string>& to, const CString& text) {
    if (!text.IsEmpty()) to.insert(std::u16string(text.GetString()));
}

// The captions and units of a graph widget; null for another window.
bool GraphCaptions(CWnd* w, std::set<std::u16string>& out) {
    if (auto* g = dynamic_cast<CZoomGraphLine*>(w)) {
        Add(out, g->m_strUnit), Add(out, g->m_strCaption);
        Add(out, GraphUnitText(g->m_axisX.nUnit)), Add(out, GraphUnitText(g->m_axisY.nUnit));
    } else if (auto* g = dynamic_cast<CZoomGraph*>(w)) {
        Add(out, g->m_strUnit), Add(out, g->m_strCaption);
    } else if (auto* g = dynamic_cast<CADSLGraphic*>(w)) {
        Add(out, g->m_strUnit), Add(out, g->m_strCaption);
    } else if (auto* g = dynamic_cast<CGraphicLine*>(w)) {
        Add(out, g->m_strCaption);
        Add(out, GraphUnitText(g->m_axisX.nUnit)), Add(out, GraphUnitText(g->m_axisY.nUnit));
    } else if (auto* g = dynamic_cast<CBarGraph*>(w)) {
        Add(out, g->m_strTitle), Add(out, g->m_strXUnit), Add(out, g->m_strYUnit);
    } else if (auto* g = dynamic_cast<CPointLineGraph*>(w)) {
        Add(out, g->m_strTitle), Add(out, g->m_strXUnit), Add(out, g->m_strYUnit);
    } else if (auto* g = dynamic_cast<CXdslGraphs*>(w)) {
        Add(out, g->m_strTitle);
    } else if (auto* g = dynamic_cast<CXdslGraphsLegend*>(w)) {
        Add(out, g->m_strTitle);
    } else if (!dynamic_cast<CCableTestGraph*>(w) && !dynamic_cast<CPoeTestGraph*>(w)) {
        return false;
    }
    return true;
}

void VisibleGraphs(HWND parent, std::vector<ShownGraph>& out) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        CWnd* w = CWnd::FromHandlePermanent(child);
        ShownGraph g{w, {}};
        if (w && GraphCaptions(w, g.captions))
            out.push_back(std::move(g));
        else
            VisibleGraphs(child, out);
    }
}

struct Box {
    std::u16string text; // u"(icon)" for an icon
    CRect rect;
};

// The calls made on the widget's own DC (not those that paint an icon's
// image into a memory DC on the way): the DC most calls draw on.
std::vector<DrawCall> OnWidget(const std::vector<DrawCall>& calls) {
    std::map<HDC, int> count;
    for (const DrawCall& c : calls) ++count[c.dc];
    HDC most = nullptr;
    for (const auto& [dc, n] : count)
        if (!most || n > count[most]) most = dc;
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.dc == most) out.push_back(c);
    return out;
}

// Where each text call put its text, measured with the call's font, and
// where each icon stands.
std::vector<Box> TextBoxes(const std::vector<DrawCall>& calls) {
    std::vector<Box> out;
    HDC dc = ::CreateCompatibleDC(nullptr);
    for (const DrawCall& c : calls) {
        if (c.op == DrawOp::Icon && c.points.size() >= 2) {
            const int w = c.points[1].x ? c.points[1].x : 32, h = c.points[1].y ? c.points[1].y : 32;
            out.push_back(Box{u"(icon)", CRect(c.points[0].x, c.points[0].y, c.points[0].x + w, c.points[0].y + h)});
            continue;
        }
        if ((c.op != DrawOp::Text && c.op != DrawOp::TextInRect) || c.points.empty()) continue;
        if (c.text.find_first_not_of(u' ') == std::u16string::npos) continue;
        HFONT font = ::CreateFontIndirectW(&c.font);
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, c.text.c_str(), (int)c.text.size(), &size);
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc, &tm);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        int left = c.points[0].x, top = c.points[0].y;
        if (c.op == DrawOp::TextInRect) {
            const POINT end = c.points.size() > 1 ? c.points[1] : c.points[0];
            if (c.flags & DT_RIGHT)
                left = end.x - size.cx;
            else if (c.flags & DT_CENTER)
                left = (left + end.x - size.cx) / 2;
            if (c.flags & DT_BOTTOM)
                top = end.y - size.cy;
            else if (c.flags & DT_VCENTER)
                top = (top + end.y - size.cy) / 2;
        } else {
            if ((c.textAlign & TA_CENTER) == TA_CENTER)
                left -= size.cx / 2;
            else if (c.textAlign & TA_RIGHT)
                left -= size.cx;
            if ((c.textAlign & TA_BASELINE) == TA_BASELINE)
                top -= tm.tmAscent;
            else if (c.textAlign & TA_BOTTOM)
                top -= size.cy;
        }
        // The ink of a line of text lies within its cell less the internal
        // leading above and the descent's last row below. A text drawn again
        // in its place (over the curves) is one text.
        const Box box{c.text, CRect(left, top + tm.tmInternalLeading, left + size.cx, top + size.cy - 1)};
        if (std::none_of(out.begin(), out.end(),
                         [&](const Box& o) { return o.text == box.text && o.rect == box.rect; }))
            out.push_back(box);
    }
    ::DeleteDC(dc);
    return out;
}

// The colours of the curves and bars: the pens of the lines drawn in a
// colour (black, greys and white draw axes, grid lines and frames).
std::set<COLORREF> CurveColours(const std::vector<DrawCall>& calls) {
    std::set<COLORREF> out;
    for (const DrawCall& c : calls) {
        if (c.op != DrawOp::LineTo && c.op != DrawOp::Polyline && c.op != DrawOp::PolyPolyline) continue;
        if (c.pen.lopnStyle == PS_NULL) continue;
        const COLORREF v = c.pen.lopnColor;
        const int hi = std::max({GetRValue(v), GetGValue(v), GetBValue(v)}),
                  lo = std::min({GetRValue(v), GetGValue(v), GetBValue(v)});
        if (hi - lo >= 64) out.insert(v);
    }
    return out;
}

// The faults of one shown graph, one line each.
std::vector<std::string> GraphFaults(const ShownGraph& g) {
    std::vector<std::string> faults;
    const HWND hwnd = g.widget->GetSafeHwnd();
    const std::vector<DrawCall> calls = OnWidget(qx::testkit::RecordPaint(hwnd));
    const std::vector<Box> boxes = TextBoxes(calls);
    const std::string name = g.widget->GetRuntimeClass()->m_lpszClassName;
    CRect client;
    ::GetClientRect(hwnd, &client);
    for (const Box& b : boxes) {
        if (b.text == u"(icon)") continue;
        CRect inside;
        inside.IntersectRect(&b.rect, &client);
        if (inside != b.rect)
            faults.push_back(name + ": \"" + qx::ToUtf8(b.text) + "\" at (" + std::to_string(b.rect.left) + ", " +
                             std::to_string(b.rect.top) + ")-(" + std::to_string(b.rect.right) + ", " +
                             std::to_string(b.rect.bottom) + ") leaves the widget's " +
                             std::to_string(client.Width()) + "x" + std::to_string(client.Height()) +
                             " client area");
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            CRect both;
            if (both.IntersectRect(&boxes[i].rect, &boxes[j].rect))
                faults.push_back(name + ": \"" + qx::ToUtf8(boxes[i].text) + "\" and \"" + qx::ToUtf8(boxes[j].text) +
                                 "\" overlap");
        }
    const std::set<COLORREF> colours = CurveColours(calls);
    if (colours.empty()) return faults;
    ::UpdateWindow(hwnd);
    const qx::testkit::PixelImage image(hwnd);
    if (!image.Loaded()) {
        faults.push_back(name + ": does not render");
        return faults;
    }
    for (const Box& b : boxes) {
        if (!g.captions.count(b.text)) continue;
        int over = 0;
        for (int y = std::max<int>(0, b.rect.top); y < std::min<int>(image.Height(), b.rect.bottom); ++y)
            for (int x = std::max<int>(0, b.rect.left); x < std::min<int>(image.Width(), b.rect.right); ++x)
                over += colours.count(image.At(x, y)) ? 1 : 0;
        if (over > 0)
            faults.push_back(name + ": \"" + qx::ToUtf8(b.text) + "\" stands over " + std::to_string(over) +
                             " pixels of a curve");
    }
    return faults;
}

class ScreenGraphTexts : public ResultPages {
protected:
    void CheckProtocol(int version, const std::vector<Bytes>& records, const std::string& where) {
        ForEveryShownPage(version, records, where, [this](CMDlgView* page, const std::string& at) {
            std::vector<ShownGraph> graphs;
            VisibleGraphs(page->GetSafeHwnd(), graphs);
            for (const ShownGraph& g : graphs) {
                ++graphsSeen;
                for (const std::string& fault : GraphFaults(g))
                    if (reported.insert(fault).second) ADD_FAILURE() << at << ": " << fault;
            }
        });
    }
    int graphsSeen = 0;
    std::set<std::string> reported; // each fault once per test, at its first place
};

// The families whose pages show graphs; the seeds of the media family hold
// none of its graph pages' records.
std::vector<size_t> GraphFamilies(bool seeds) {
    static const char* const kWithGraphs[] = {"adsl", "copper", "ethernet", "ipservice", "linequal", "vdsl"};
    std::vector<size_t> out;
    for (size_t i = 0; i < Families().size(); ++i) {
        const std::string folder = Families()[i].folder;
        const std::string name = folder.substr(0, folder.find('_'));
        for (const char* with : kWithGraphs)
            if (name == with) out.push_back(i);
        if (!seeds && name == "media") out.push_back(i);
    }
    return out;
}

std::string FamilyName(size_t i) {
    const std::string folder = Families()[i].folder;
    return folder.substr(0, folder.find('_'));
}

// Each family's record types.
class GraphTextsOfTypes : public ScreenGraphTexts, public testing::WithParamInterface<size_t> {};

TEST_P(GraphTextsOfTypes, EveryGraphsTextsStandClear) {
    const SeedFamily& family = Families()[GetParam()];
    ForEveryTypeRecord(family, [&](int version, const std::vector<Bytes>& records, const std::string& where) {
        CheckProtocol(version, records, where);
    });
    EXPECT_GT(graphsSeen, 0) << family.folder << ": no record type shows a graph";
}

INSTANTIATE_TEST_SUITE_P(Families, GraphTextsOfTypes, testing::ValuesIn(GraphFamilies(false)),
                         [](const testing::TestParamInfo<size_t>& info) { return FamilyName(info.param); });

// Each family's seeds: the graphs with the data the testers send.
class GraphTextsOfSeeds : public ScreenGraphTexts, public testing::WithParamInterface<size_t> {};

TEST_P(GraphTextsOfSeeds, EveryGraphsTextsStandClear) {
    const SeedFamily& family = Families()[GetParam()];
    for (const auto& [version, records] : SeedRecords(family))
        CheckProtocol(version, records, std::string(family.folder) + " version " + std::to_string(version));
    EXPECT_GT(graphsSeen, 0) << family.folder << ": no seed shows a graph";
}

INSTANTIATE_TEST_SUITE_P(Families, GraphTextsOfSeeds, testing::ValuesIn(GraphFamilies(true)),
                         [](const testing::TestParamInfo<size_t>& info) { return FamilyName(info.param); });

} // namespace
} // namespace screen_graph_texts_test
