// The G.fast per-tone pages and the VDSL noise page inside the line pair
// container: layouts of every type, bands, readouts, clicks on the bars,
// Ctrl+arrow steps through the container and the tone-table columns, in
// protocols of both versions.
#include "vdsl_host.h"

#include "../../linequal/tests/linequal_host.h"
#include "gfasttonepages.h"
#include "../../linequal/linequalresource.h"

#include <testkit/testkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace gfasttonepages_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// Where a type keeps its fields (body offsets).
struct Layout {
    // Taken without the 0x8000 flag; a test that wants a flagged record adds the bit only when it
    // builds the record.
    WORD type;
    size_t flagsAt; // 0: none
    size_t groupAt;
    size_t currentAt;
    // Also decides how the size of the current area is worked out: up to the minimum area, or up
    // to the end of the body when there is none.
    size_t minimumAt; // 0: none
    size_t maximumAt;
    size_t size;
    int width; // bytes per value; 0: two values a byte
};

// The value areas follow each other without gaps in the order current, minimum, maximum. Type 436
// has 1035 - 11 = 1024 bytes per area, 2048 values of half a byte; type 437 has 4096 bytes, 2048
// words.
const Layout kLayouts[] = {
    {436, 9, 10, 11, 1035, 2059, 3083, 0},   {494, 10, 11, 12, 2060, 4108, 6156, 0},
    {437, 9, 10, 11, 4107, 8203, 12299, 2},  {487, 9, 10, 11, 2059, 4107, 6155, 1},
    {495, 10, 11, 12, 4108, 8204, 12300, 1}, {438, 0, 9, 10, 0, 0, 4106, 1},
    {496, 0, 10, 11, 0, 0, 4107, 1},         {439, 0, 9, 10, 0, 0, 8202, 2},
    {497, 0, 10, 11, 0, 0, 8203, 2},         {479, 56, 57, 58, 4154, 8250, 12346, 1},
};

const Layout& LayoutOf(WORD type) {
    for (const Layout& l : kLayouts)
        if (l.type == type) return l;
    // An unlisted type gets the first layout instead of an error, so callers must pass a type from
    // the table.
    return kLayouts[0];
}

void PutValue(Bytes& b, const Layout& l, size_t area, UINT k, UINT v) {
    // Even indexes use the low half of the byte and odd ones the high half; the other half is
    // kept. Index 3 with value 5 sets byte area + 1 to 0x50 plus its old low half. Values above 15
    // lose their upper bits.
    if (l.width == 0)
        b[area + k / 2] = BYTE((b[area + k / 2] & ((k & 1) ? 0x0F : 0xF0)) | ((v & 0x0F) << ((k & 1) * 4)));
    else if (l.width == 1)
        b[area + k] = BYTE(v);
    else
        PutLittleW(b, area + 2 * k, WORD(v));
}

// The defaults describe a downstream record of the first pair with a tone count of 0, groups of
// one tone and all three curves. Flag bit 0 stands for the minimum curve and bit 1 for the maximum
// curve.
struct Fields {
    WORD tones = 0;
    BYTE group = 1;
    BYTE flags = 3;
    WORD bandFirst = 0, bandEnd = 0; // G.fast band
    BYTE bandAttribute = 0;
    BYTE pair = 0;
    BYTE up = 0;
    // The argument is the index of a stored value, not a tone: in groups of 4, tones 0 to 3 share
    // index 0. An unset function leaves its area at zero.
    std::function<UINT(UINT)> current, minimum, maximum; // per value index
};

// A record body of a G.fast type or of the noise type (479, whose band count
// and descriptors the test writes itself).
Bytes Body(WORD type, const Fields& s) {
    const Layout& l = LayoutOf(type);
    Bytes b(l.size, 0);
    b[0] = s.pair;
    b[1] = s.up;
    PutLittleW(b, 2, s.tones);
    // In the noise type these bytes belong to the band count and the descriptors, so the band
    // fields of Fields have no effect there.
    if (type != 479) {
        PutLittleW(b, 4, s.bandFirst);
        PutLittleW(b, 6, s.bandEnd);
        b[8] = s.bandAttribute;
    }
    if (l.flagsAt) b[l.flagsAt] = s.flags;
    b[l.groupAt] = s.group;
    // The number of values that one area can hold: (1035 - 11) * 2 = 2048 for type 436, (4107 -
    // 11) / 2 = 2048 for 437 and (4106 - 10) / 1 = 4096 for 438.
    const UINT entries = l.width == 0  ? UINT(l.minimumAt - l.currentAt) * 2
                         : l.minimumAt ? UINT(l.minimumAt - l.currentAt) / UINT(l.width)
                                       : UINT(l.size - l.currentAt) / UINT(l.width);
    // Fills the areas to their end whatever the tone count and group say, so a read beyond the
    // announced tones meets known values.
    for (UINT k = 0; k < entries; ++k) {
        if (s.current) PutValue(b, l, l.currentAt, k, s.current(k));
        if (s.minimum && l.minimumAt) PutValue(b, l, l.minimumAt, k, s.minimum(k));
        if (s.maximum && l.maximumAt) PutValue(b, l, l.maximumAt, k, s.maximum(k));
    }
    return b;
}

// Gives the user's actions of the frame's test host to these tests.
struct Act : lqtest::TonePages {
    using TonePages::ClickOverviewNear;
    using TonePages::ClickPage;
    using TonePages::ClickZoomTone;
    using TonePages::PressButton;
};

// Checks on every call that both graphs start their window at the same tone, then returns the zoom
// graph's first and last tone.
std::pair<UINT, UINT> Window(CToneGraphPage* page) {
    EXPECT_EQ(page->Zoom().m_nZoomFirst, page->Overview().m_nZoomFirst);
    return {page->Zoom().m_nZoomFirst, page->Zoom().m_nZoomLast};
}

class GfastPages : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    // Virtual so that the fixture for version 6 can give a fixed number. GetParam() may only be
    // called in a parameterised test, which a TEST_F isn't.
    virtual int Version() const { return GetParam(); }
    // One record in pair 1; its page through "Line Result", "Line Pair1" and
    // the sub-tab, painted as the user sees it.
    CToneGraphPage* Show(WORD type, const Bytes& body, const std::u16string& tab) {
        if (!OpenProtocol(Version(), {Rec(Version(), type, body)})) return nullptr;
        // Kept for CtrlArrow, which needs the container of the protocol opened last. Show
        // therefore has to come before any step.
        container = SelectContainer(u"Line Pair1");
        return Painted(SelectSubTab(container, tab));
    }
    CXdslTabContainer* container = nullptr;
    static CToneGraphPage* Painted(CMDlgView* shown) {
        auto* page = dynamic_cast<CToneGraphPage*>(shown);
        // A null or foreign view comes out of the cast as null and is passed on unpainted, so one
        // check in the test covers a failed selection as well.
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }
    // Ctrl+Left (-1) or Ctrl+Right (+1) with the container's tabs focused.
    void CtrlArrow(int direction) {
        // The key has to pass through the application's PreTranslateMessage for the shortcut to be
        // seen. The hook captures this fixture and is removed again before the function returns.
        qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
        // The focus is on the tab control and not on the page, so the step has to find its way
        // through the container.
        container->m_wndTabs.SetFocus();
        qx::testkit::PressKey(direction < 0 ? VK_LEFT : VK_RIGHT, qx::testkit::kCtrl);
        qx::testkit::SetPreTranslate(nullptr);
    }
    // The tone-table columns of the records, on a table of n lines.
    std::u16string Columns(int lines, MpCsvExportFn csv, WORD type, const Bytes& body) {
        // Calls a page's export function directly, without creating the page. The checks are
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_NE(OpenProtocol(Version(), {Rec(Version(), type, body)}), nullptr);
        CMpToneTable table(lines);
        int n = lines;
        auto* record = reinterpret_cast<tagMpRecord*>(doc->m_pContainer->FindRecord(type, 0));
        EXPECT_NE(record, nullptr);
        EXPECT_TRUE(csv(MpCsvTarget{nullptr, &table}, record, doc->m_pContainer, &n));
        return table.GetText();
    }
};

// A version-6 protocol: the container reads the pair and the direction from
// record bytes 6 and 7, which a version-5 record holds its tone count in.
class GfastPagesV6 : public GfastPages {
protected:
    // Replaces the call of GetParam(), which these plain TEST_F tests couldn't make.
    int Version() const override { return 6; }
};

TEST_F(GfastPagesV6, PairsAndDirectionsGetTheirPagesAndTabs) {
    Fields up;
    up.up = 1;
    Fields second;
    second.pair = 1;
    // The records are deliberately not in tab order: the noise record comes fourth but its tab
    // first. The single record with pair byte 1 must stay out of the first pair's tabs.
    ASSERT_NE(
        OpenProtocol(Version(), {Rec(Version(), 436, Body(436, up)), Rec(Version(), 494, Body(494, {})),
                                 Rec(Version(), 437, Body(437, second)), Rec(Version(), 479, Body(479, {})),
                                 Rec(Version(), 438, Body(438, up)), Rec(Version(), 497, Body(497, {}))}),
        nullptr);
    CXdslTabContainer* first = SelectContainer(u"Line Pair1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vdsltest::TabTitles(first->m_wndTabs),
              (std::vector<std::u16string>{u"Noise/Tone", u"Bits/Tone Up", u"Bits/Tone Down", u"QLN/Tone Up",
                                           u"HLOG/Tone Down"}));
    struct Shown {
        const char16_t* tab;
        const CRuntimeClass* cls;
        UINT tones;
    };
    // Two bit records with a count of 0 show that the default belongs to the type: 2048 tones for
    // 436 and 4096 for 494.
    for (const Shown s : {Shown{u"Bits/Tone Up", RUNTIME_CLASS(CGfastBptGraph), 2048},
                          Shown{u"Bits/Tone Down", RUNTIME_CLASS(CGfastBptGraph), 4096},
                          Shown{u"Noise/Tone", RUNTIME_CLASS(CVdslNoiseGraph), 4096},
                          Shown{u"QLN/Tone Up", RUNTIME_CLASS(CGfastQlnGraph), 4096},
                          Shown{u"HLOG/Tone Down", RUNTIME_CLASS(CGfastHlogGraph), 4096}}) {
        // Narrows each character on its own, which is enough because the tab titles are plain
        // ASCII.
        SCOPED_TRACE(std::string(s.tab, s.tab + std::char_traits<char16_t>::length(s.tab)));
        CToneGraphPage* page = Painted(SelectSubTab(first, s.tab));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsKindOf(s.cls));
        EXPECT_EQ(page->GetData().tones, s.tones) << "a count of 0 takes the type's default";
    }
    // The pair byte counts from 0, so the record with 1 appears under "Line Pair2".
    CToneGraphPage* snr = Painted(SelectPage(u"Line Pair2", u"SNR/Tone Down"));
    ASSERT_NE(snr, nullptr);
    EXPECT_TRUE(snr->IsKindOf(RUNTIME_CLASS(CGfastSnrGraph)));
    EXPECT_EQ(snr->GetData().tones, 2048u);
    EXPECT_EQ(snr->Zoom().m_strUnit, CString(u"dB"));
}

// A page of each kind: a click on the overview's bar of tone 20, a click on
// the bar of tone N - 5 of the zoom graph, steps past the
// end, then "|<", "<", ">" and a step back.
struct ClickCase {
    const char* name;
    WORD type;
    std::u16string tab;
    int valueId;
    // The noise page has the 4.3125 kHz grid, the G.fast pages 51.75 kHz, so the frequency readout
    // differs for the same tone.
    double kHzPerTone;
    UINT minimum, current, maximum; // raw, every tone
    const char16_t* value;
};

std::vector<ClickCase> ClickCases() {
    // Scales behind the expected texts: type 437 counts hundredths of a dB, the one-byte SNR types
    // give raw / 2 - 32, QLN and noise -23 - raw / 2, HLOG 6 - raw / 10. Raw 5 is thus -25.5 as
    // QLN and 5.5 as HLOG. Bits are shown as they are.
    return {
        {"Bits", 494, u"Bits/Tone Down", IDC_TONE_BITS, 51.75, 4, 5, 6, u" 4  /  5  /  6"},
        {"Snr16", 437, u"SNR/Tone Down", IDC_TONE_VALUE, 51.75, 400, 500, 600, u"4.0 / 5.0 / 6.0 dB"},
        {"Snr8", 495, u"SNR/Tone Down", IDC_TONE_VALUE, 51.75, 64, 65, 66, u"0.0 / 0.5 / 1.0 dB"},
        {"Qln", 496, u"QLN/Tone Down", IDC_TONE_QLN, 51.75, 0, 5, 0, u"-25.5 dBm/Hz"},
        {"Hlog", 439, u"HLOG/Tone Down", IDC_TONE_HLOG, 51.75, 0, 5, 0, u"5.5 dB"},
        {"Noise", 479, u"Noise/Tone", IDC_TONE_VALUE, 4.3125, 4, 5, 6, u"-25.0 / -25.5 / -26.0 dBm/Hz"},
    };
}

// Tone 20 at 51.75 kHz gives "1035.0000". The tone number is multiplied as it stands, so tone 0 is
// at 0 kHz.
CString Khz(UINT tone, double perTone) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(tone) * perTone);
    return CString(text);
}

// The readout lines of the SNR page lie inside the page and inside the part
// of the container that shows it, each high enough for its text.
TEST_P(GfastPages, TheSnrReadoutsLieWithinThePage) {
    Fields s;
    s.bandEnd = 4096;
    s.current = [&](UINT) { return 400; };
    CToneGraphPage* page = Show(437, Body(437, s), u"SNR/Tone Down");
    ASSERT_NE(page, nullptr);
    // The readouts are filled by a click, so without one there would be no text to measure.
    Act::ClickOverviewNear(page, 20);
    ASSERT_FALSE(PageText(page, IDC_TONE_VALUE).IsEmpty());
    CRect client, shown;
    page->GetClientRect(&client);
    // The container's client area is taken through screen coordinates into those of the page, so
    // that both limits and the controls share one origin.
    container->GetClientRect(&shown);
    container->ClientToScreen(&shown);
    page->ScreenToClient(&shown);
    for (int id : {IDC_TONE_TONE, IDC_TONE_KHZ, IDC_TONE_VALUE, IDC_TONE_MIN_CUR_MAX, IDC_TONE_FRAME}) {
        SCOPED_TRACE(id);
        CWnd* control = page->GetDlgItem(id);
        ASSERT_NE(control, nullptr);
        CRect r;
        control->GetWindowRect(&r);
        page->ScreenToClient(&r);
        EXPECT_GE(r.top, client.top);
        EXPECT_LE(r.bottom, client.bottom);
        EXPECT_LE(r.bottom, shown.bottom);
        CString text;
        control->GetWindowText(text);
        // The frame holds no readout and an empty control has no text to fit. Their position has
        // been checked above, only the text size is left out.
        if (id == IDC_TONE_FRAME || text.IsEmpty()) continue;
        CClientDC dc(control);
        CFont* font = control->GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        const CSize extent = dc.GetTextExtent(text);
        if (old) dc.SelectObject(old);
        EXPECT_LE(extent.cy, r.Height());
        EXPECT_LE(extent.cx, r.Width());
    }
}

TEST_P(GfastPages, ClicksStepsAndReadoutsOfEveryPage) {
    for (const ClickCase& c : ClickCases()) {
        SCOPED_TRACE(c.name);
        Fields s;
        // An end of 4096 covers every tone of all types in the list, also the 2048 of type 437.
        s.bandEnd = 4096;
        s.current = [&](UINT) { return c.current; };
        s.minimum = [&](UINT) { return c.minimum; };
        s.maximum = [&](UINT) { return c.maximum; };
        CToneGraphPage* page = Show(c.type, Body(c.type, s), c.tab);
        ASSERT_NE(page, nullptr);
        const UINT n = page->GetData().tones;
        ASSERT_EQ(n, c.type == 437 ? 2048u : 4096u);

        // One overview pixel stands for several tones, so the tone that was really hit is used for
        // the expected readouts.
        const UINT t = Act::ClickOverviewNear(page, 20);
        EXPECT_EQ(page->GetCursorTone(), t);
        EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(t));
        EXPECT_EQ(PageText(page, IDC_TONE_KHZ), Khz(t, c.kHzPerTone));
        EXPECT_EQ(PageText(page, c.valueId), CString(c.value));

        Act::PressButton(page, IDC_TONE_ZOOM_TO_END);
        // For 2048 tones this is 1791 to 2047. The tone n - 5 clicked next is in view only because
        // of this jump.
        EXPECT_EQ(Window(page), std::make_pair(n - 257, n - 1));
        Act::ClickZoomTone(page, n - 5);
        ASSERT_EQ(page->GetCursorTone(), n - 5);
        EXPECT_EQ(PageText(page, IDC_TONE_KHZ), Khz(n - 5, c.kHzPerTone));
        // Four steps lead from n - 5 to n - 1. The fifth must leave the cursor there and not run
        // past the curve or wrap to 0.
        for (int i = 0; i < 5; ++i)
            CtrlArrow(+1);
        EXPECT_EQ(page->GetCursorTone(), n - 1) << "the last tone stops the steps";
        EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(n - 1));

        // Tone 10, "|<", "<", ">", then a step back: the window returns.
        Act::PressButton(page, IDC_TONE_ZOOM_TO_START);
        Act::ClickZoomTone(page, 10);
        Act::PressButton(page, IDC_TONE_ZOOM_LEFT);
        // The window already stands at the start, so "<" must leave it at 0 to 255.
        EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
        Act::PressButton(page, IDC_TONE_ZOOM_RIGHT);
        // ">" moves the window by 64 tones. The cursor stays on tone 10, which is now outside the
        // view.
        EXPECT_EQ(Window(page), std::make_pair(64u, 319u));
        // The step from 10 to 9 happens outside the window 64 to 319, so the window has to come
        // back to show it.
        CtrlArrow(-1);
        EXPECT_EQ(page->GetCursorTone(), 9u);
        EXPECT_EQ(Window(page), std::make_pair(0u, 255u)) << "the window follows the cursor";
    }
}

TEST_F(GfastPagesV6, EdgeRecordsOfTheGfastTypes) {
    // 494 with tone count and group 0: 4096 tones, one per entry.
    Fields bits;
    // A group size of 0 must count as 1; taken literally it would leave no way to find a tone's
    // value.
    bits.group = 0;
    bits.bandEnd = 4096;
    bits.current = [](UINT k) { return k % 16; };
    CToneGraphPage* page = Show(494, Body(494, bits), u"Bits/Tone Down");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetData().tones, 4096u);
    // With both flags set the curves are in the order minimum, current, maximum, so index 1 is the
    // current one.
    const ToneCurve& current = page->GetData().curves.at(1);
    ASSERT_EQ(current.points.size(), 4096u);
    // Tone 4095 is the high half of the last byte (4095 % 16 = 15), and tone 17 a high half with
    // value 1. Swapped halves would show up here.
    EXPECT_EQ(current.points[4095].nValue, 15u);
    EXPECT_EQ(current.points[17].nValue, 1u);

    // 437 with 65535 at tone 100.
    Fields snr;
    snr.bandEnd = 2048;
    // 65535 marks a tone without a value in the two-byte SNR type. The neighbours hold 1234, that
    // is 12.34 dB.
    snr.current = [](UINT k) { return k == 100 ? 65535u : 1234u; };
    snr.minimum = snr.maximum = [](UINT) { return 1000u; };
    page = Show(437, Body(437, snr), u"SNR/Tone Down");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().curves.at(1).points.at(100).nValue, kGraphNoValue);
    EXPECT_EQ(page->GetData().curves.at(1).points.at(100).nAttribute, DWORD(kGraphAttrNoData));
    Act::ClickZoomTone(page, 100);
    ASSERT_EQ(page->GetCursorTone(), 100u);
    // A missing current value blanks the whole readout, although minimum and maximum hold 1000 at
    // this tone.
    EXPECT_EQ(PageText(page, IDC_TONE_VALUE), CString(u" --- / --- / --- dB"));
    Act::ClickZoomTone(page, 140); // far enough not to make a double click
    EXPECT_EQ(PageText(page, IDC_TONE_VALUE), CString(u"10.0 / 12.3 / 10.0 dB"));

    // 487 with raw 60 (-2 dB): plotted at 0 in the band's colour, read as 0.0.
    Fields low;
    low.bandEnd = 2048;
    low.bandAttribute = 1;
    // Without flags only the current curve exists, so it moves to index 0 and the other two
    // readouts show dashes.
    low.flags = 0;
    low.current = [](UINT) { return 60u; };
    page = Show(487, Body(487, low), u"SNR/Tone Down");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetData().curves.size(), 1u);
    // 60 / 2 - 32 = -2 lies below the axis and is drawn at 0. The tone still counts as measured,
    // so it keeps the downstream attribute and not the one for missing data.
    EXPECT_EQ(page->GetData().curves[0].points.at(7).nValue, 0u);
    EXPECT_EQ(page->GetData().curves[0].points.at(7).nAttribute, DWORD(kGraphAttrDownstream));
    Act::ClickZoomTone(page, 7);
    EXPECT_EQ(PageText(page, IDC_TONE_VALUE), CString(u" --- / 0.0 / --- dB"));

    // A band from 200 to 1800 over 3000 tones in groups of 4.
    Fields band;
    band.tones = 3000;
    band.group = 4;
    band.bandFirst = 200;
    // The end is exclusive: tone 1799 belongs to the band, 1800 doesn't. The tones checked below
    // stand on both sides of each edge.
    band.bandEnd = 1800;
    band.bandAttribute = 1;
    band.current = [](UINT k) { return 1 + k % 100; };
    page = Show(438, Body(438, band), u"QLN/Tone Down");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetData().tones, 3000u);
    const ToneCurve& qln = page->GetData().curves.at(0);
    ASSERT_EQ(qln.points.size(), 3000u);
    for (UINT t : {0u, 199u, 200u, 1799u, 1800u, 2999u}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(qln.points[t].nAttribute,
                  DWORD(t >= 200 && t < 1800 ? kGraphAttrDownstream : kGraphAttrNoData));
        // Four tones share a value: tone 1799 uses index 449, raw 50, and is drawn at (255 - 50) /
        // 2 = 102. The value is the same inside and outside the band; only the attribute tells
        // them apart.
        EXPECT_EQ(qln.points[t].nValue, DWORD((255 - (1 + (t / 4) % 100)) / 2));
    }
    // A newly opened page has no cursor yet, so its readout is empty.
    EXPECT_EQ(PageText(page, IDC_TONE_QLN), CString());
}

TEST_F(GfastPagesV6, HostileCountsStayInsideTheValueArea) {
    // 437 holds 2048 values an area: a count of 65535 in groups of 1 shows
    // 2048 tones and reads no minimum values as current ones.
    Fields s;
    s.tones = 65535;
    s.current = [](UINT) { return 500u; };
    s.minimum = [](UINT) { return 9u; };
    CToneGraphPage* page = Show(437, Body(437, s), u"SNR/Tone Down");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().tones, 2048u);
    for (const ToneCurve& c : page->GetData().curves)
        EXPECT_EQ(c.points.size(), 2048u);
    // 500 hundredths are drawn as 5. The minimum area begins right after the last current value
    // and holds 9, which would be drawn as 0.
    EXPECT_EQ(page->GetData().curves.at(1).points.back().nValue, 5u);

    // A short record: only the values it holds.
    Bytes cut = Body(496, s);
    // The values of type 496 start at byte 11 and take one byte each, so 1000 remain. The
    // announced count of 65535 gives way to what is really there.
    cut.resize(11 + 1000);
    page = Show(496, cut, u"QLN/Tone Down");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().tones, 1000u);

    // A record still flagged as in tester byte order: an empty page.
    Fields plain;
    plain.current = [](UINT) { return 5u; };
    // Only the record's type carries the flag; the body is a valid one of type 494. The page must
    // still open under its tab, just without tones.
    page = Show(0x8000 | 494, Body(494, plain), u"Bits/Tone Down");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().tones, 0u);
    EXPECT_FALSE(page->Overview().HasData());
}

TEST_F(GfastPagesV6, NoiseBandsSpacingAndCurves) {
    struct Case {
        const char* name;
        BYTE bandCount;
        // Bands are half open: the end tone is the first one outside.
        std::vector<std::array<WORD, 3>> descriptors; // first, end, attribute
        BYTE spacing;
        BYTE flags;
        // Two marks per band, one at each edge; the record without usable descriptors gets a
        // single mark.
        size_t marks;
        std::vector<std::pair<UINT, DWORD>> attributes; // tone, attribute of the current curve
        const char16_t* kHz20;
        const char16_t* value;
    };
    std::vector<std::array<WORD, 3>> ten;
    // Ten bands of 50 tones with gaps of 50, alternating between the two directions: 0 to 49 up,
    // 100 to 149 down and so on.
    for (WORD i = 0; i < 10; ++i)
        ten.push_back({WORD(100 * i), WORD(100 * i + 50), WORD(i % 2)});
    const Case cases[] = {
        {"NoDescriptors", 3, {}, 0, 3, 1, {{0, 1}, {3999, 1}}, u"86.2500", u"-25.0 / -25.5 / -26.0 dBm/Hz"},
        {"TwoBands",
         2,
         {{100, 200, 0}, {300, 400, 1}},
         7,
         0,
         4,
         {{99, 4}, {100, 0}, {250, 4}, {320, 1}, {3000, 4}},
         u"172.5000",
         u" --- / -25.5 / --- dBm/Hz"},
        {"CountOf200",
         200,
         ten,
         7,
         1,
         20,
         {{0, 0}, {60, 4}, {100, 1}, {920, 1}, {960, 4}, {3000, 4}},
         u"172.5000",
         u"-25.0 / -25.5 / --- dBm/Hz"},
    };
    // A count of 3 with empty descriptors falls back to one attribute over all tones. A count of
    // 200 is held to the ten descriptors that fit, which gives the 20 marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields s;
        s.flags = c.flags;
        // 255 means "no value" in this one-byte type and must not be drawn as a level.
        s.current = [](UINT k) { return k == 4000 ? 255u : 5u; };
        s.minimum = [](UINT) { return 4u; };
        s.maximum = [](UINT) { return 6u; };
        Bytes b = Body(479, s);
        b[4] = c.bandCount;
        // A descriptor takes five bytes: first tone, end tone and one attribute byte. Ten of them
        // fill bytes 5 to 54, right up to the spacing byte at 55.
        for (size_t i = 0; i < c.descriptors.size(); ++i) {
            PutLittleW(b, 5 + 5 * i, c.descriptors[i][0]);
            PutLittleW(b, 7 + 5 * i, c.descriptors[i][1]);
            b[9 + 5 * i] = BYTE(c.descriptors[i][2]);
        }
        // Spacing 0 keeps 4.3125 kHz per tone and 7 doubles it, so tone 20 reads 86.25 or 172.5
        // kHz.
        b[55] = c.spacing;
        CToneGraphPage* page = Show(479, b, u"Noise/Tone");
        ASSERT_NE(page, nullptr);
        const ToneGraphData& d = page->GetData();
        EXPECT_EQ(d.bands.Items().size(), c.marks);
        // The current curve is always present; each of the two flag bits adds one more.
        EXPECT_EQ(d.curves.size(), size_t(1 + (c.flags & 1) + ((c.flags >> 1) & 1)));
        // Looked up by its series number, because its index depends on whether the minimum curve
        // stands before it.
        const ToneCurve& current =
            *std::find_if(d.curves.begin(), d.curves.end(), [](const ToneCurve& k) { return k.series == 1; });
        EXPECT_EQ(current.points.at(4000).nValue, kGraphNoValue);
        for (const auto& [tone, attribute] : c.attributes)
            EXPECT_EQ(current.points.at(tone).nAttribute, attribute) << tone;
        Act::ClickZoomTone(page, 20);
        ASSERT_EQ(page->GetCursorTone(), 20u);
        EXPECT_EQ(PageText(page, IDC_TONE_KHZ), CString(c.kHz20));
        // In the second case tone 20 lies outside both bands, yet its value is read out. Bands
        // change the colouring and not the readout.
        EXPECT_EQ(PageText(page, IDC_TONE_VALUE), CString(c.value));
    }
}

TEST_P(GfastPages, ToneTableColumns) {
    Fields bits;
    bits.group = 2;
    bits.flags = 0; // the columns are written whatever the flags say
    bits.current = [](UINT k) { return k; };
    bits.minimum = [](UINT) { return 4u; };
    bits.maximum = [](UINT) { return 6u; };
    EXPECT_EQ(Columns(3, CGfastBptGraph::ExportCsv, 494, Body(494, bits)),
              u"Ton;Bits - Min;Bits - Cur;Bits - Max;\n1;4;0;6;\n2;4;0;6;\n3;4;1;6;\n");

    Fields snr;
    // The table keeps two decimals with a comma: 2551 becomes 25,51, where the page would round to
    // one decimal. 65535 becomes a dash for that column only; minimum and maximum stay.
    snr.current = [](UINT k) { return k == 1 ? 65535u : 2551u; };
    snr.minimum = snr.maximum = [](UINT) { return 5u; };
    EXPECT_EQ(Columns(2, CGfastSnrGraph::ExportCsv, 437, Body(437, snr)),
              u"Ton;SNR - Min;SNR - Cur;SNR - Max;\n1;0,05;25,51;0,05;\n2;0,05;-;0,05;\n");
    Fields snr8;
    // Raw 60 is written as -2,00 here, whereas the page's readout stops at 0.0. Raw 255 is the
    // missing value.
    snr8.current = [](UINT k) { return k == 0 ? 60u : 255u; };
    snr8.minimum = [](UINT) { return 64u; };
    snr8.maximum = [](UINT) { return 63u; };
    EXPECT_EQ(Columns(2, CGfastSnrGraph::ExportCsv, 487, Body(487, snr8)),
              u"Ton;SNR - Min;SNR - Cur;SNR - Max;\n1;0,00;-2,00;-0,50;\n2;0,00;-;-0,50;\n");

    Fields one;
    // One set of values serves both types. In one-byte QLN, 255 means no value and 1023 is cut to
    // 255 as well. In two-byte HLOG, 255 is a real value, 6 - 25,5 = -19,5, and 1023 the missing
    // one.
    one.current = [](UINT k) { return k == 0 ? 5u : k == 1 ? 255u : 1023u; };
    EXPECT_EQ(Columns(3, CGfastQlnGraph::ExportCsv, 438, Body(438, one)),
              u"Ton;QLN/Tone;\n1;-25,5;\n2;-;\n3;-;\n");
    EXPECT_EQ(Columns(3, CGfastHlogGraph::ExportCsv, 497, Body(497, one)),
              u"Ton;HLOG/Tone;\n1;5,5;\n2;-19,5;\n3;-;\n");

    Fields noise;
    // The noise columns, too, are written without regard to the flags.
    noise.flags = 0;
    noise.current = [](UINT k) { return k == 0 ? 5u : 255u; };
    noise.minimum = [](UINT) { return 4u; };
    noise.maximum = [](UINT) { return 6u; };
    EXPECT_EQ(Columns(2, CVdslNoiseGraph::ExportCsv, 479, Body(479, noise)),
              u"Ton;Noise - Min;Noise - Cur;Noise - Max;\n1;-25,00;-25,50;-26,00;\n2;-25,00;-;-26,00;\n");

    // Every line keeps the columns' width; a hostile count reads only the
    // values the area holds.
    Fields hostile;
    hostile.tones = 65535;
    const std::vector<std::u16string> lines =
        viewerhost::CsvLines(Columns(2050, CGfastSnrGraph::ExportCsv, 487, Body(487, hostile)));
    ASSERT_GE(lines.size(), 2051u);
    EXPECT_EQ(lines[2048], u"2048;-32,00;-32,00;-32,00;");
    EXPECT_EQ(lines[2049], u"2049;;;;");

    // Flagged or foreign records add nothing.
    EXPECT_EQ(Columns(1, CGfastBptGraph::ExportCsv, 0x8000 | 436, Body(436, bits)), u"Ton;\n1;\n");
    // Type 437 is an SNR record given to the export of the bits page. That export must refuse it
    // by its type and add no column heading either.
    EXPECT_EQ(Columns(1, CGfastBptGraph::ExportCsv, 437, Body(437, bits)), u"Ton;\n1;\n");
}

TEST_P(GfastPages, TheContainersExportWritesThePagesColumns) {
    // A pair result of profile 0 makes a table of 2048 tones; the QLN
    // record of two tones fills two lines and leaves its field empty on
    // the others.
    Bytes result(514, 0);
    Fields s;
    s.tones = 2;
    s.current = [](UINT) { return 5u; };
    ASSERT_NE(OpenProtocol(Version(), {Rec(Version(), 587, result), Rec(Version(), 438, Body(438, s))}),
              nullptr);
    const std::u16string csv = ExportCsv();
    // The search includes the line break before "Ton;", so only a line that begins with it counts.
    // The + 1 below then skips the break itself.
    const size_t table = csv.find(u"\nTon;");
    ASSERT_NE(table, std::u16string::npos);
    const std::vector<std::u16string> lines = viewerhost::CsvLines(csv.substr(table + 1));
    // One heading and 2048 tones; the check is fatal because the last line is indexed below.
    ASSERT_GE(lines.size(), 2049u);
    EXPECT_EQ(lines[0], u"Ton;QLN/Tone;");
    EXPECT_EQ(lines[2], u"2;-25,5;");
    EXPECT_EQ(lines[3], u"3;;");
    EXPECT_EQ(lines[2048], u"2048;;");
}

// Runs each TEST_P for both protocol versions. The tests on GfastPagesV6 are separate and run
// once.
INSTANTIATE_TEST_SUITE_P(Versions, GfastPages, ::testing::Values(5, 6));

} // namespace
} // namespace gfasttonepages_test
