// Every tone a per-tone record holds, at tone counts around and past the
// 4,096 values of its areas and group sizes 1, 2 and 4, in each family that
// shares the tone pages (line qualification, VDSL, G.fast): the last tone is
// drawn on screen in its value's row, read by the cursor after ">|", a click
// and Ctrl+Right, printed, and written on its line of the CSV tone table.
// A type that carries no group size, or fewer values, shows what it holds.
#include "vdsl_host.h"

#include "../../graphs/tests/tone_axis_reading.h"
#include "../../linequal/linequalresource.h"
#include "../../linequal/tests/linequal_host.h"
#include "gfasttonepages.h"
#include "graph_palette.h"
#include "graph_scaling.h"
#include "mpresource.h"

#include <testkit/drawrecorder.h>
#include <testkit/testkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace recordtones_test {
namespace {

namespace ax = tone_axis_reading;
namespace gp = graph_palette;
namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

enum class Band { LqTone, VdslRange, GfastRange };

// Where a type keeps what the test writes (body offsets).
struct TypeCase {
    const char* name;
    WORD type;
    bool pair;       // shown in the "Line Pair1" container
    size_t countAt;  // u16 tone count
    int groupAt;     // -1: no group size
    size_t valuesAt; // current values
    int width;       // bytes per value; 0: two values a byte
    size_t size;     // body size
    UINT areaValues; // values the area holds
    Band band;
    // Three areas (minimum, current, maximum) in the tone table: their
    // offsets from the current one.
    int minimumFrom, maximumFrom;
    UINT other, last; // raw values: every group, the last group
    int valueId;
    const char16_t* lastText; // the value readout of the last tone
    const char16_t* csvText;  // the last tone's field(s) in the tone table
    MpCsvExportFn csv;
};

// clang-format off
const TypeCase kTypes[] = {
    {"LqBits182", 182, false, 2106, -1, 57, 0, 2109, 4096, Band::LqTone, 0, 0, 3, 15, IDC_TONE_BITS,
     u"15", u"15", CLQMasterBpT::ExportCsv},
    {"VdslBits428", 428, true, 2, 56, 57, 0, 2105, 4096, Band::VdslRange, 0, 0, 3, 15, IDC_TONE_BITS,
     u" --- /  15  / ---", u"15", CVdslGraph::ExportCsv},
    {"VdslHlog433", 433, true, 2, 56, 57, 2, 8249, 4096, Band::VdslRange, 0, 0, 500, 0, IDC_TONE_HLOG,
     u"6.0 dB", u"6,0", CVdslHlogGraph::ExportCsv},
    {"GfastSnr437", 437, true, 2, 10, 11, 2, 12299, 2048, Band::GfastRange, 4096, 8192, 1000, 6000, IDC_TONE_VALUE,
     u" --- / 60.0 / --- dB", u"60,00;60,00;60,00", CGfastSnrGraph::ExportCsv},
    {"GfastQln496", 496, true, 2, 10, 11, 1, 4107, 4096, Band::GfastRange, 0, 0, 200, 0, IDC_TONE_QLN,
     u"-23.0 dBm/Hz", u"-23,0", CGfastQlnGraph::ExportCsv},
};
// clang-format on

void PutValue(Bytes& b, size_t area, int width, UINT k, UINT v) {
    if (width == 0)
        b[area + k / 2] = BYTE((b[area + k / 2] & ((k & 1) ? 0x0F : 0xF0)) | ((v & 0x0F) << ((k & 1) * 4)));
    else if (width == 1)
        b[area + k] = BYTE(v);
    else
        PutLittleW(b, area + 2 * k, WORD(v));
}

// The record: `count` tones in groups of `group`; every value `other`, the
// last group's `last` and coloured as band 1 (downstream, blue) from its
// first tone on, the tones before it outside any band (or, on line
// qualification, upstream green).
Bytes Body(const TypeCase& c, UINT count, UINT group, UINT lastGroup) {
    Bytes b(c.size, 0);
    PutLittleW(b, c.countAt, WORD(count));
    if (c.groupAt >= 0) b[size_t(c.groupAt)] = BYTE(group);
    const UINT lastFirst = lastGroup * group;
    for (UINT k = 0; k < c.areaValues; ++k)
        for (const int from : {0, c.minimumFrom, c.maximumFrom})
            PutValue(b, size_t(int(c.valuesAt) + from), c.width, k, k == lastGroup ? c.last : c.other);
    switch (c.band) {
    case Band::LqTone: // one band entry: attribute 1 from the last group on
        b[26] = 1;
        PutLittleW(b, 27, WORD(lastFirst));
        b[29] = 1;
        break;
    case Band::VdslRange: // one range entry
        b[4] = 1;
        PutLittleW(b, 5, WORD(lastFirst));
        PutLittleW(b, 7, WORD(std::min<UINT>(count, 0xFFFF)));
        b[9] = 1;
        break;
    case Band::GfastRange:
        PutLittleW(b, 4, WORD(lastFirst));
        PutLittleW(b, 6, WORD(std::min<UINT>(count, 0xFFFF)));
        b[8] = 1;
        break;
    }
    return b;
}

CString Khz(UINT tone, double perTone) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", double(tone) * perTone);
    return CString(text);
}

struct Act : lqtest::TonePages {
    using TonePages::ClickOverviewNear;
    using TonePages::ClickZoomTone;
    using TonePages::PressButton;
};

// The rightmost x a pen of the colour reaches among the calls (of one DC,
// or of any), and the highest (smallest) y there; INT_MIN when none.
struct Reach {
    int right = INT_MIN, top = INT_MAX;
};
Reach ReachOf(const std::vector<tk::DrawCall>& calls, HDC dc, COLORREF colour) {
    Reach r;
    for (const tk::DrawCall& c : calls) {
        if ((dc && c.dc != dc) || c.pen.lopnColor != colour || c.pen.lopnStyle == PS_NULL) continue;
        if (c.op != tk::DrawOp::LineTo && c.op != tk::DrawOp::Polyline && c.op != tk::DrawOp::PolyPolyline)
            continue;
        for (const POINT& p : c.points) {
            if (p.x > r.right) r = {int(p.x), int(p.y)};
            if (p.x == r.right) r.top = std::min<int>(r.top, p.y);
        }
    }
    return r;
}

class RecordTones : public vdsltest::VdslPages, public ::testing::WithParamInterface<TypeCase> {
protected:
    CToneGraphPage* Show(const TypeCase& c, const Bytes& body) {
        if (!OpenProtocol(6, {Rec(6, c.type, body)})) return nullptr;
        CMDlgView* shown = nullptr;
        if (!c.pair) {
            shown = SelectInGroup(u"Line Result", c.type);
        } else if (CXdslTabContainer* pair = SelectContainer(u"Line Pair1")) {
            container = pair;
            shown = pair->m_pActivePage;
        }
        auto* page = dynamic_cast<CToneGraphPage*>(shown);
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }
    // Ctrl+Left (-1) or Ctrl+Right (+1) as the user presses it over the
    // page's container.
    void CtrlArrow(int direction) {
        tk::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
        if (container)
            container->m_wndTabs.SetFocus();
        else
            view->SetFocus();
        tk::PressKey(direction < 0 ? VK_LEFT : VK_RIGHT, tk::kCtrl);
        tk::SetPreTranslate(nullptr);
    }
    // The tone table of the record's export, on a table longer than any
    // record.
    std::vector<std::u16string> ToneLines(const TypeCase& c) {
        CMpToneTable table(9000);
        int n = 9000;
        auto* record = reinterpret_cast<tagMpRecord*>(doc->m_pContainer->FindRecord(c.type, 0));
        EXPECT_NE(record, nullptr);
        if (record) c.csv(MpCsvTarget{nullptr, &table}, record, doc->m_pContainer, &n);
        return viewerhost::CsvLines(table.GetText());
    }
    CXdslTabContainer* container = nullptr;
};

TEST_P(RecordTones, TheLastToneIsDrawnReadPrintedAndExported) {
    const TypeCase& c = GetParam();
    for (const UINT count : {32u, 4095u, 4096u, 4097u, 8192u}) {
        for (const UINT group : {1u, 2u, 4u}) {
            if (c.groupAt < 0 && group != 1) continue;
            const UINT tones = std::min(count, c.areaValues * group);
            const UINT lastTone = tones - 1;
            const UINT lastGroup = lastTone / group;
            const std::string where = std::string(c.name) + ", " + std::to_string(count) +
                                      " tones in groups of " + std::to_string(group);
            SCOPED_TRACE(where);
            CToneGraphPage* page = Show(c, Body(c, count, group, lastGroup));
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->GetData().tones, tones);
            const double perTone = page->GetData().kHzPerTone;
            // The tones before the last group: upstream on line
            // qualification, outside any band elsewhere.
            const COLORREF otherColour = c.band == Band::LqTone ? gp::kGreen : gp::kGrey;

            // On screen: in the overview and, after ">|", in the zoom graph
            // the last tone's column is drawn in the band's colour, right of
            // every other tone and, its value being the highest, above them.
            CADSLGraphic& overview = page->Overview();
            const int overviewX = PointX(overview.m_nPlotLeft, overview.m_fXStep, lastTone,
                                         FirstPointPosition(overview.m_nToneNumbering));
            Act::PressButton(page, IDC_TONE_ZOOM_TO_END);
            CZoomGraph& zoom = page->Zoom();
            ASSERT_EQ(zoom.m_nZoomLast, lastTone);
            ASSERT_GE(lastTone, zoom.m_nZoomFirst);
            const int zoomX = PointX(zoom.m_nPlotLeft, zoom.m_fXStep, lastTone - zoom.m_nZoomFirst,
                                     FirstPointPosition(zoom.m_nToneNumbering));
            for (CWnd* graph : {static_cast<CWnd*>(&overview), static_cast<CWnd*>(&zoom)}) {
                const bool isOverview = graph == &overview;
                graph->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                const auto calls = tk::RecordPaint(graph->m_hWnd);
                ASSERT_FALSE(calls.empty());
                const Reach blue = ReachOf(calls, calls.front().dc, gp::kBlue);
                const int x = isOverview ? overviewX : zoomX;
                EXPECT_NEAR(blue.right, x, 2)
                    << (isOverview ? "overview" : "zoom") << ": the last tone's column";
                if (lastGroup > 0) {
                    const Reach other = ReachOf(calls, calls.front().dc, otherColour);
                    EXPECT_LT(other.right, blue.right) << "tones drawn past the last";
                    EXPECT_LT(blue.top, other.top) << "the last value drawn below the others";
                }
            }

            // The cursor: a click on the last tone of the window, a step
            // right that stays, a step left and back.
            Act::ClickZoomTone(page, lastTone);
            ASSERT_EQ(page->GetCursorTone(), lastTone);
            EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(lastTone));
            EXPECT_EQ(PageText(page, IDC_TONE_KHZ), Khz(lastTone, perTone));
            EXPECT_EQ(PageText(page, c.valueId), CString(c.lastText));
            CtrlArrow(+1);
            EXPECT_EQ(page->GetCursorTone(), lastTone) << "no tone past the last";
            CtrlArrow(-1);
            CtrlArrow(+1);
            EXPECT_EQ(PageText(page, IDC_TONE_TONE), ToneNumberText(lastTone));
            EXPECT_EQ(PageText(page, c.valueId), CString(c.lastText));
            // A click on the overview's last column centres the window at
            // the end.
            Act::PressButton(page, IDC_TONE_ZOOM_TO_START);
            Act::ClickOverviewNear(page, lastTone);
            EXPECT_EQ(zoom.m_nZoomLast, lastTone);

            // The CSV: the last tone's line holds its value, the next none.
            const std::vector<std::u16string> lines = ToneLines(c);
            ASSERT_GT(lines.size(), size_t(tones) + 1);
            const std::u16string number = std::u16string(ToneNumberText(tones).GetString()) + u";";
            EXPECT_EQ(lines[tones], number + c.csvText + u";");
            const std::u16string after = std::u16string(ToneNumberText(tones + 1).GetString()) + u";";
            EXPECT_EQ(lines[tones + 1].substr(0, after.size()), after);
            EXPECT_EQ(lines[tones + 1].find_first_not_of(u';', after.size()), std::u16string::npos)
                << "a value past the last tone: "
                << std::string(lines[tones + 1].begin(), lines[tones + 1].end());

            // On paper: the overview prints the last tone's column in its
            // colour, right of every other tone and above them.
            viewerhost::PdfPrinter printer(tmp);
            std::vector<tk::DrawCall> printed;
            {
                tk::DrawRecorder recorder;
                view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
                recorder.Stop();
                printed = recorder.Calls();
            }
            ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
            const Reach blue = ReachOf(printed, nullptr, gp::kBlue);
            ASSERT_NE(blue.right, INT_MIN) << "the last tone is not printed";
            if (lastGroup > 0) {
                const Reach other = ReachOf(printed, nullptr, otherColour);
                ASSERT_NE(other.right, INT_MIN);
                EXPECT_LT(other.right, blue.right) << "printed tones past the last";
                EXPECT_LT(blue.top, other.top) << "the last value printed below the others";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, RecordTones, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

} // namespace
} // namespace recordtones_test
