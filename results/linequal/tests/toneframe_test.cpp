// The two-graph frame as a user meets it: clicks on both graphs, the zoom
// buttons and Ctrl+arrow steps, on a bar page and a line page of 4096 tones,
// a short record and a page without record.
#include "linequal_host.h"

#include "../../graphs/tests/value_axis_reading.h"
#include "tonegraphpage.h"

#include <testkit/drawrecorder.h>

#include "linequalresource.h"
#include "tonepages.h"

#include <gtest/gtest.h>

#include <climits>

namespace toneframe_test {
namespace {

using lqtest::LqBitsBody;
using lqtest::Qln148Body;
using viewerhost::Bytes;
namespace va = value_axis_reading;

// One page to run the shared tests on: the record's version, type and raw body, plus the control
// that shows the tone's value. The name becomes the suffix of the test's name, so it has to be
// unique and hold only letters, digits or underscores.
struct FrameCase {
    const char* name;
    int version;
    WORD type;
    Bytes body;
    int valueId;
};

// Builds three records of 4096 tones. The VDSL bits body is all zero except its leading tone
// count, while the other two repeat a pattern of values over the tones.
std::vector<FrameCase> Cases() {
    Bytes vdslBits(2082, 0);
    viewerhost::PutLittleW(vdslBits, 0, 4096);
    return {
        {"LqBitsBar", 6, 182, LqBitsBody(182, 4096, [](UINT t) { return BYTE(t % 16); }), IDC_TONE_BITS},
        {"VdslBitsBar", 5, 101, vdslBits, IDC_TONE_BITS},
        {"VdslQlnLine", 5, 148, Qln148Body(4096, [](UINT t) { return BYTE(t % 200); }), IDC_TONE_QLN},
    };
}

// Runs each parameterized test below once per entry of Cases(), with the page helpers coming from
// TonePages.
class ToneFrame : public lqtest::TonePages, public ::testing::WithParamInterface<FrameCase> {};

// Checks that a click on the overview selects a tone and centres a 256-tone window on it, from 128
// below to 127 above. The centre is held within 128 to 3968, so the window never leaves tones 0 to
// 4095.
TEST_P(ToneFrame, ClicksSelectTonesAndCentreTheWindow) {
    const FrameCase& c = GetParam();
    CToneGraphPage* page = ShowTonePage(c.version, c.type, c.body);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetData().tones, 4096u);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));

    // Left of the origin and past the last tone: nothing.
    ClickPage(page, page->Overview(), OverviewX(page, 0) - 3);
    // The readout stays empty only if both outside clicks were ignored, so this check has to come
    // before the first valid click.
    ClickPage(page, page->Overview(), OverviewX(page, 4095) + 2);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString());

    // The first column: the tone whose value it shows.
    const UINT start = ClickOverviewNear(page, 0);
    // Several tones can share one pixel column of the overview, so the selected tone need not be
    // 0. Comparing the columns instead of the tone numbers allows for that.
    EXPECT_EQ(OverviewX(page, start), OverviewX(page, 0));
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(start));
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));

    const UINT low = ClickOverviewNear(page, 40);
    // Below 128 the centring must be clamped: around tone 40 the window would otherwise start at
    // -88. The guard makes sure the click really tests that case.
    ASSERT_LT(low, 128u);
    EXPECT_EQ(page->GetCursorTone(), low);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(low));
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u)) << "centre raised to 128";

    const UINT high = ClickOverviewNear(page, 4090);
    // Above 3968 the upper clamp applies: 3968 - 128 gives 3840 and 3968 + 127 gives 4095.
    ASSERT_GT(high, 3968u);
    EXPECT_EQ(page->GetCursorTone(), high);
    EXPECT_EQ(Window(page), std::make_pair(3840u, 4095u)) << "centre lowered to 3968";

    // Far from both ends nothing is clamped. If the click lands on tone 2000, the window is 1872
    // to 2127.
    const UINT middle = ClickOverviewNear(page, 2000);
    EXPECT_EQ(Window(page), std::make_pair(middle - 128, middle + 127));

    // The zoom graph selects inside its window and does not move it.
    ClickZoomTone(page, middle - 88);
    EXPECT_EQ(page->GetCursorTone(), middle - 88);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(middle - 88));
    EXPECT_EQ(Window(page), std::make_pair(middle - 128, middle + 127));
    // Going left by a whole tone step and three more pixels leaves the column of the window's
    // first tone, so the click hits no tone and the cursor keeps its place.
    ClickPage(page, page->Zoom(), ZoomX(page, middle - 128) - 3 - int(page->Zoom().m_fXStep));
    EXPECT_EQ(page->GetCursorTone(), middle - 88);
    ClickZoomTone(page, middle + 130); // right of the window's last tone
    EXPECT_EQ(page->GetCursorTone(), middle - 88);

    // From the start of the record the readouts can be compared with fixed text: tone 40 at a
    // spacing of 4.3125 kHz is 172.5 kHz.
    PressButton(page, IDC_TONE_ZOOM_TO_START);
    ClickZoomTone(page, 40);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"40"));
    EXPECT_EQ(PageText(page, IDC_TONE_KHZ), CString(u"172.5000"));
    EXPECT_FALSE(PageText(page, c.valueId).IsEmpty());
}

// Checks single cursor steps: inside the window they move only the cursor, past its edge they
// centre the window on the new tone, and at tone 0 or 4095 they do nothing.
TEST_P(ToneFrame, CursorStepsFollowTheWindowAndStopAtTheEnds) {
    const FrameCase& c = GetParam();
    CToneGraphPage* page = ShowTonePage(c.version, c.type, c.body);
    ASSERT_NE(page, nullptr);
    // A step that changes nothing must not fill the readout either, which is why it is still empty
    // here although the cursor is at 0.
    CtrlArrow(-1); // cursor 0: nothing
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString());
    CtrlArrow(+1);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"1"));

    // The button moves the window by 64 tones, so tone 64 becomes its first tone and the next step
    // left has to leave the window.
    PressButton(page, IDC_TONE_ZOOM_RIGHT);
    ASSERT_EQ(Window(page), std::make_pair(64u, 319u));
    ClickZoomTone(page, 64);
    ASSERT_EQ(page->GetCursorTone(), 64u);
    CtrlArrow(-1);
    EXPECT_EQ(page->GetCursorTone(), 63u);
    // Tone 63 lies left of 64 to 319, so the window is centred anew. The centre 63 is raised to
    // 128, which gives 0 to 255.
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    CtrlArrow(-1);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"62"));

    // Stepping right past the window's end moves the window.
    ClickZoomTone(page, 255);
    ASSERT_EQ(page->GetCursorTone(), 255u);
    CtrlArrow(+1);
    EXPECT_EQ(page->GetCursorTone(), 256u);
    // Tone 256 as the new centre gives 256 - 128 = 128 and 256 + 127 = 383.
    EXPECT_EQ(Window(page), std::make_pair(128u, 383u));

    PressButton(page, IDC_TONE_ZOOM_TO_END);
    ClickZoomTone(page, 4095);
    ASSERT_EQ(page->GetCursorTone(), 4095u);
    // The last tone at 4.3125 kHz spacing: 4095 * 4.3125 = 17659.6875.
    EXPECT_EQ(PageText(page, IDC_TONE_KHZ), CString(u"17659.6875"));
    CtrlArrow(+1);
    EXPECT_EQ(page->GetCursorTone(), 4095u);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString(u"4095"));
}

// Checks the window each button leaves behind, and that buttons change neither the cursor nor the
// readouts. The overview's click window and the buttons act on the same range, so the steps build
// on each other and their order matters.
TEST_P(ToneFrame, ZoomButtonsMoveBothWindows) {
    const FrameCase& c = GetParam();
    CToneGraphPage* page = ShowTonePage(c.version, c.type, c.body);
    ASSERT_NE(page, nullptr);
    PressButton(page, IDC_TONE_ZOOM_TO_END);
    // The end button starts the window at 3839, one tone before the 3840 that a click near the end
    // gives. The steps of 64 that follow keep this width.
    EXPECT_EQ(Window(page), std::make_pair(3839u, 4095u));
    PressButton(page, IDC_TONE_ZOOM_LEFT);
    ASSERT_EQ(Window(page), std::make_pair(3775u, 4031u));
    PressButton(page, IDC_TONE_ZOOM_RIGHT);
    EXPECT_EQ(Window(page), std::make_pair(3839u, 4095u));
    PressButton(page, IDC_TONE_ZOOM_RIGHT);
    EXPECT_EQ(Window(page), std::make_pair(3839u, 4095u)) << "at the end: nothing";
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString()) << "buttons leave the readouts";

    // A start near tone 228 puts the window's left edge at about 100, less than a page of 256 from
    // tone 0. Paging left therefore has to stop at 0 instead of going below it.
    const UINT t = ClickOverviewNear(page, 228);
    ASSERT_EQ(Window(page), std::make_pair(t - 128, t + 127));
    PressButton(page, IDC_TONE_ZOOM_PAGE_LEFT);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    PressButton(page, IDC_TONE_ZOOM_PAGE_RIGHT);
    // A page is 256 tones, so paging right from 0 to 255 continues without overlap at 256.
    EXPECT_EQ(Window(page), std::make_pair(256u, 511u));
    PressButton(page, IDC_TONE_ZOOM_LEFT);
    EXPECT_EQ(Window(page), std::make_pair(192u, 447u));
    PressButton(page, IDC_TONE_ZOOM_TO_START);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    EXPECT_EQ(page->GetCursorTone(), t);
}

INSTANTIATE_TEST_SUITE_P(Pages, ToneFrame, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

class ToneFrameEdges : public lqtest::TonePages {};

// With 100 tones the window covers the whole record, 0 to 99. Clicks and buttons must leave it
// there instead of forcing a range of 256 tones, and the cursor must stop at 99.
TEST_F(ToneFrameEdges, FewerTonesThanAWindowKeepBothGraphsOnTheTones) {
    for (WORD type : {WORD(182), WORD(148)}) {
        SCOPED_TRACE(type);
        const Bytes body = type == 182 ? LqBitsBody(182, 100) : Qln148Body(100);
        CToneGraphPage* page = ShowTonePage(6, type, body);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Window(page), std::make_pair(0u, 99u));
        const UINT t = ClickOverviewNear(page, 50);
        EXPECT_EQ(page->GetCursorTone(), t);
        EXPECT_EQ(Window(page), std::make_pair(0u, 99u));
        PressButton(page, IDC_TONE_ZOOM_TO_END);
        EXPECT_EQ(Window(page), std::make_pair(0u, 99u));
        PressButton(page, IDC_TONE_ZOOM_TO_START);
        EXPECT_EQ(Window(page), std::make_pair(0u, 99u));
        ClickZoomTone(page, 99);
        ASSERT_EQ(page->GetCursorTone(), 99u);
        CtrlArrow(+1);
        EXPECT_EQ(page->GetCursorTone(), 99u);
    }
}

// The tone spacing comes from the record, not from a fixed 4.3125 kHz: 4095 * 8.625 = 35319.375.
TEST_F(ToneFrameEdges, WideSpacingReadsTheFrequencyOfTheLastTone) {
    Bytes body = LqBitsBody(191, 4096);
    body[2105] = 5; // type 191's code for 8.625 kHz
    CToneGraphPage* page = ShowTonePage(5, 191, body);
    ASSERT_NE(page, nullptr);
    PressButton(page, IDC_TONE_ZOOM_TO_END);
    ClickZoomTone(page, 4095);
    EXPECT_EQ(PageText(page, IDC_TONE_KHZ), CString(u"35319.3750"));
}

// Line-qualification records whose y axis spans the 32-bit values: the
// zoom graph's labels stand whole left of its axis, which moves for them,
// and a click still reads the tone under the pointer.
TEST_F(ToneFrameEdges, WideZoomLabelsMoveTheAxisAndClicksFollowIt) {
    // The limits are written into the record as 32-bit values at offsets 13 and 17. They range
    // from the full signed range to a 16-bit one, so the labels differ in width.
    const struct {
        WORD type;
        LONG min, max;
    } cases[] = {{179, INT_MIN, INT_MAX}, {181, 0, INT_MAX}, {180, -32768, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // 300 tones are more than one window holds, so the zoom graph shows a full 0 to 255 and
        // tone 255 can be clicked.
        Bytes body = lqtest::LqWordBody(300, false, [](UINT t) { return WORD(t); });
        viewerhost::PutLittleD(body, 13, DWORD(c.min));
        viewerhost::PutLittleD(body, 17, DWORD(c.max));
        viewerhost::PutLittleW(body, 23, 1); // divisor
        CToneGraphPage* page = ShowTonePage(6, c.type, body);
        ASSERT_NE(page, nullptr);
        CZoomGraph& zoom = page->Zoom();
        const va::ValueAxis axis = va::ReadValueAxis(qx::testkit::RecordPaint(zoom.m_hWnd));
        // Without this guard, a painting that yields no labels would leave the overlap check
        // nothing to compare.
        ASSERT_FALSE(axis.labels.empty());
        EXPECT_EQ(va::LabelsOverTheAxis(axis), "");
        EXPECT_EQ(axis.x, zoom.m_nPlotLeft - 1) << "the axis drawn where the clicks take it";
        // The first, an inner and the last tone of the window show an offset at either edge
        // between the drawn axis and the click positions.
        for (UINT t : {0u, 100u, 255u}) {
            ClickZoomTone(page, t);
            EXPECT_EQ(page->GetCursorTone(), t);
            EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(t));
        }
    }
}

// Creates the page directly on a protocol without records, so every handler runs while there is no
// tone data.
TEST_F(ToneFrameEdges, APageWithoutRecordIgnoresStepsClicksAndButtons) {
    ASSERT_NE(OpenProtocol(6, {}), nullptr);
    CLQMasterBpT* page = new CLQMasterBpT(view);
    ASSERT_TRUE(page->Create(IDD_TONE_BITS, view));
    page->StepCursorRight();
    page->StepCursorLeft();
    EXPECT_EQ(page->GetCursorTone(), 0u);
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString());
    PressButton(page, IDC_TONE_ZOOM_TO_END);
    ClickPage(page, page->Overview(), OverviewX(page, 0));
    EXPECT_EQ(PageText(page, IDC_TONE_TONE), CString());
    EXPECT_FALSE(page->Overview().HasData());
    // The test allocated the page itself, so it destroys the window first and then deletes the
    // object.
    page->DestroyWindow();
    delete page;
}

} // namespace
} // namespace toneframe_test
