// One tone per value on the G.fast SNR page (type 495), at every tone count
// a record may carry: the peak's bar reaches its value's row wherever it
// stands (first, middle or last tone), each axis label stands over the tone
// it names, a click there reads that tone and its frequency, and a click on
// the overview's bar selects the tone it shows, thinned or not.
#include "vdsl_host.h"

#include "../../graphs/tests/tone_axis_reading.h"
#include "../../linequal/tests/linequal_host.h"
#include "../../linequal/linequalresource.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <testkit/drawrecorder.h>
#include <testkit/testkit.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace toneagreement_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;
namespace ax = tone_axis_reading;
namespace gp = graph_palette;

constexpr float kKhzPerTone = 51.75f;
constexpr BYTE kPeakRaw = 188; // 62 dB
constexpr UINT kPeakDb = 62;

enum class Peak { First, Middle, Last };

// A type-495 body (pair 1, downstream, one band over all tones, current
// curve only): values 0 to 19 dB, the peak, and one missing tone beside it.
Bytes SnrBody(UINT tones, UINT peak, int missing) {
    Bytes b(12300, 0);
    PutLittleW(b, 2, WORD(tones));
    PutLittleW(b, 4, 0);
    PutLittleW(b, 6, WORD(tones));
    b[8] = 1;  // downstream colour
    b[10] = 0; // no minimum, no maximum
    b[11] = 1; // one tone per entry
    for (UINT k = 0; k < 4096; ++k)
        b[12 + k] = BYTE(64 + 2 * (k % 20));
    b[12 + peak] = kPeakRaw;
    if (missing >= 0) b[12 + missing] = 255;
    return b;
}

struct Act : lqtest::TonePages {
    using TonePages::ClickPage;
    using TonePages::GraphLeft;
};

class ToneAgreement : public vdsltest::VdslPages {
protected:
    CToneGraphPage* Show(const Bytes& body) {
        if (!OpenProtocol(6, {Rec(6, 495, body)})) return nullptr;
        CXdslTabContainer* container = SelectContainer(u"Line Pair1");
        auto* page = dynamic_cast<CToneGraphPage*>(SelectSubTab(container, u"SNR/Tone Down"));
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }

    static CString Khz(UINT tone) {
        CString s;
        s.Format(u"%.4f", double(float(tone) * kKhzPerTone));
        return s;
    }

    // Each label pair of a graph over points [first, first + count) names
    // the tone of the point drawn at its x and that tone's kHz; a click
    // there reads that tone (or, where a pixel column holds several tones,
    // one of them) and its frequency.
    void ExpectLabelsReadAsTheirTones(CToneGraphPage* page, CADSLGraphic* overview, CZoomGraph* zoom,
                                      const std::string& where) {
        CWnd& graph = overview ? static_cast<CWnd&>(*overview) : static_cast<CWnd&>(*zoom);
        const int left = overview ? overview->m_nPlotLeft : zoom->m_nPlotLeft;
        const float step = overview ? overview->m_fXStep : zoom->m_fXStep;
        const int barWidth = overview ? overview->m_nBarWidth : zoom->m_nBarWidth;
        const UINT first = overview ? 0 : zoom->m_nZoomFirst;
        const UINT count = overview ? overview->m_nTones : zoom->m_nZoomLast - zoom->m_nZoomFirst + 1;
        const int origin = FirstPointPosition(overview ? overview->m_nToneNumbering : zoom->m_nToneNumbering);
        const auto calls = qx::testkit::RecordPaint(graph.m_hWnd);
        const auto labels = ax::ToneLabels(calls, ax::AxisY(calls));
        ASSERT_FALSE(labels.empty()) << where;
        for (const ax::ToneLabel& l : labels) {
            const long long k = PointAtX(l.x, left, step, count, barWidth, origin);
            ASSERT_GE(k, 0) << where << ": label " << l.number << " stands over no bar";
            EXPECT_EQ(PointX(left, step, l.number - first, origin), l.x) << where << ": label " << l.number;
            EXPECT_EQ(l.khz, int(float(l.number) * kKhzPerTone + 0.5f)) << where << ": label " << l.number;

            Act::ClickPage(page, graph, Act::GraphLeft(page, graph) + l.x);
            const UINT t = page->GetCursorTone();
            // A column of several tones selects the one it shows.
            EXPECT_EQ(PointX(left, step, t - first, origin), l.x)
                << where << ": a click on label " << l.number;
            if (step >= 1.0f) {
                EXPECT_EQ(t, l.number) << where;
            }
            EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(t)) << where;
            EXPECT_EQ(PageText(page, IDC_TONE_KHZ), Khz(t)) << where;
            if (!overview) {
                EXPECT_EQ(zoom->m_nZoomFirst, first) << where << ": a zoom click moved the window";
            }
        }
    }
};

TEST_F(ToneAgreement, EveryToneCountShowsReadsAndSelectsEachToneWhereItStands) {
    for (UINT tones : {1u, 3u, 12u, 40u, 512u, 1000u, 4096u}) {
        for (Peak where : {Peak::First, Peak::Middle, Peak::Last}) {
            const UINT peak = where == Peak::First ? 0 : where == Peak::Middle ? tones / 2 : tones - 1;
            const int missing = tones == 1 ? -1 : int(peak == tones - 1 ? peak - 1 : peak + 1);
            const std::string name = std::to_string(tones) + " tones, peak at " + std::to_string(peak);
            SCOPED_TRACE(name);
            CToneGraphPage* page = Show(SnrBody(tones, peak, missing));
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->GetData().tones, tones);
            CADSLGraphic& overview = page->Overview();
            CZoomGraph& zoom = page->Zoom();

            // The overview's column of the peak reaches the peak's row,
            // however many tones share it.
            {
                overview.UpdateWindow();
                ax::Rendering image(overview.m_hWnd);
                ASSERT_TRUE(image.Loaded());
                const int x = PointX(overview.m_nPlotLeft, overview.m_fXStep, peak,
                                     FirstPointPosition(overview.m_nToneNumbering));
                const int row = overview.m_nPlotBottom - TruncCoord(kPeakDb * overview.m_dYScale);
                EXPECT_NEAR(image.TopOf(x, gp::kBlue, overview.m_nPlotBottom), row, 1)
                    << "overview column " << x;
            }
            ExpectLabelsReadAsTheirTones(page, &overview, nullptr, name + ", overview");

            // A click on the peak's column selects the peak and centres the
            // zoom window on it.
            Act::ClickPage(page, overview,
                           Act::GraphLeft(page, overview) +
                               PointX(overview.m_nPlotLeft, overview.m_fXStep, peak,
                                      FirstPointPosition(overview.m_nToneNumbering)));
            ASSERT_EQ(page->GetCursorTone(), peak);
            EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(peak));
            EXPECT_EQ(PageText(page, IDC_TONE_KHZ), Khz(peak));
            EXPECT_EQ(PageText(page, IDC_TONE_VALUE), CString(u" --- / 62.0 / --- dB"));
            ASSERT_LE(zoom.m_nZoomFirst, peak);
            ASSERT_GE(zoom.m_nZoomLast, peak);

            // In the zoom graph the cursor's bar reaches the peak's row, whole,
            // and the missing tone is a no-value line.
            zoom.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            {
                ax::Rendering image(zoom.m_hWnd);
                ASSERT_TRUE(image.Loaded());
                const int x = PointX(zoom.m_nPlotLeft, zoom.m_fXStep, peak - zoom.m_nZoomFirst,
                                     FirstPointPosition(zoom.m_nToneNumbering));
                const int row = zoom.m_nPlotBottom - TruncCoord(kPeakDb * zoom.m_dYScale);
                EXPECT_NEAR(image.TopOf(x, gp::kYellow, zoom.m_nPlotBottom), row, 1) << "zoom column " << x;
                // The bar's full width: as many yellow columns as its pen is wide.
                const int width = SeriesPenWidth(zoom.m_fXStep, true, 1.0);
                const auto columns = image.ColumnsIn(row + 2, gp::kYellow);
                EXPECT_GE((int)columns.size(), width) << "the cursor's bar cut";
                if (missing >= 0) {
                    const int mx = PointX(zoom.m_nPlotLeft, zoom.m_fXStep, UINT(missing) - zoom.m_nZoomFirst,
                                          FirstPointPosition(zoom.m_nToneNumbering));
                    EXPECT_EQ(image.At(mx, (zoom.m_nPlotTop + zoom.m_nPlotBottom) / 2), gp::kGrey)
                        << "missing tone " << missing;
                }
            }
            ExpectLabelsReadAsTheirTones(page, nullptr, &zoom, name + ", zoom");
        }
    }
}

} // namespace
} // namespace toneagreement_test
