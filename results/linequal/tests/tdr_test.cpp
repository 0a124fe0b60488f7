// TDR records: points and settings texts of the three header layouts, the
// page with its traces, boxes, legend and cursor, and the CSV lines.
#include "linequal_host.h"

#include "graph_palette.h"
#include "linequalresource.h"
#include "tdr_data.h"
#include "tdrpage.h"
#include "ui/render.h"

#include <cairo.h>

#include <gtest/gtest.h>

namespace tdr_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

// Where the block starts and its fields lie, by type.
struct Shape {
    // Unlike the scope table, these offsets all count from the start of the body. A 0 in flags or
    // ref marks a layout without that field.
    size_t header, count, x, y, flags, cur, ref, size;
};
Shape ShapeOf(WORD type) {
    switch (type) {
    case 164:
    case 176:
        // The samples start at 15 + 31 = 46, right behind the 13 bytes of the y axis at 33, and
        // have room for 960 bytes.
        return {15, 18, 20, 33, 0, 46, 0, 15 + 31 + 960};
    case 186:
        return {36, 39, 41, 54, 0, 67, 0, 36 + 31 + 960};
    case 198:
        return {56, 59, 61, 74, 0, 87, 0, 56 + 31 + 960};
    case 413:
        // The flags byte moves Cur on by one to 88, and Ref follows the 960 bytes of Cur: 88 + 960
        // = 56 + 992.
        return {56, 59, 61, 74, 87, 88, 56 + 992, 56 + 992 + 960};
    case 216:
        return {56, 59, 61, 74, 87, 88, 56 + 8224, 56 + 8224 + 8192};
    case 194:
        // In this layout the count opens the block, where the layouts above have three bytes
        // before it. The part ahead of the samples is therefore 28 bytes long instead of 31.
        return {38, 38, 40, 53, 0, 66, 0, 38 + 28 + 8192};
    case 199:
        return {58, 58, 60, 73, 0, 86, 0, 58 + 28 + 8192};
    default:
        return {58, 58, 60, 73, 86, 87, 58 + 8221, 58 + 8221 + 8192}; // 414
    }
}

// A TDR body: samples as given (bytes or words), x axis 0 .. xMax.
Bytes Body(WORD type, const std::vector<int>& samples, LONG xMax = 1000, WORD divisor = 10, BYTE unit = 14,
           LONG yMin = -100, LONG yMax = 156) {
    const Shape s = ShapeOf(type);
    Bytes b(s.size, 0);
    // The count says how many samples were asked for, not how many fit; the clamping tests depend
    // on the two differing.
    PutLittleW(b, s.count, WORD(samples.size()));
    lqtest::PutAxis(b, s.x, 0, xMax, 100, divisor, unit);
    lqtest::PutAxis(b, s.y, yMin, yMax, 50, 1, 13);
    // These types hold 16-bit samples, so their 8192 bytes make 4096 samples; the others hold one
    // byte a sample.
    const bool wide = type == 216 || type == 194 || type == 199 || type == 414;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (wide) {
            if (s.cur + 2 * i + 1 < b.size()) PutLittleW(b, s.cur + 2 * i, WORD(samples[i]));
            // Ref is always Cur plus 1, so a test can tell from the value which area was read.
            if (s.ref && s.ref + 2 * i + 1 < b.size()) PutLittleW(b, s.ref + 2 * i, WORD(samples[i] + 1));
        } else {
            if (s.cur + i < b.size()) b[s.cur + i] = BYTE(samples[i]);
            if (s.ref && s.ref + i < b.size()) b[s.ref + i] = BYTE(samples[i] + 1);
        }
    }
    return b;
}

TdrRecord Decode(WORD type, const Bytes& body) {
    // The bytes must outlive this call because the reader only receives their address; the
    // following call replaces them.
    static Bytes record;
    record = Rec(6, type, body);
    return DecodeTdr(CMpRecordReader(record.data(), 6), type);
}

TEST(TdrRecords, PointsOfTheSampleForms) {
    EXPECT_EQ(Decode(176, Body(176, {0x80, 0x00, 0x7F})).cur, (std::vector<int>{0, 128, 255}));
    // The same bytes read two ways: type 176 takes them as signed and adds 128, so 0x80 is the
    // lowest point, while type 164 takes them as unsigned points.
    EXPECT_EQ(Decode(164, Body(164, {0x80, 0x00, 0x7F})).cur, (std::vector<int>{128, 0, 127}));
    // Words are placed relative to the y axis, here -100 to 156, a span of 256: 28 gives 128. A
    // value below the minimum is not clamped, so -150 gives -50.
    EXPECT_EQ(Decode(194, Body(194, {-100, 28, 156, -150})).cur, (std::vector<int>{0, 128, 256, -50}));
    // Both bounds are 40, so there is no span to divide by.
    EXPECT_EQ(Decode(194, Body(194, {5, 7}, 1000, 10, 14, 40, 40)).cur, (std::vector<int>{0, 0}))
        << "a flat axis gives 0";
    // The count word says 5000, but a block of 8192 bytes ends after 4096 words.
    EXPECT_EQ(Decode(216, Body(216, std::vector<int>(5000, 0))).count, 4096u);
    Bytes cut = Body(198, std::vector<int>(900, 1));
    // The count word still says 900 after the cut, so the decoder has to take the record's length
    // into account.
    cut.resize(ShapeOf(198).cur + 100);
    EXPECT_EQ(Decode(198, cut).count, 100u) << "cut to what the record holds";
    EXPECT_FALSE(Decode(0x8000 | 198, Body(198, {1})).filled);
}

TEST(TdrRecords, SettingsTextsOfTheThreeLayouts) {
    Bytes l1 = Body(176, {1});
    PutLittleW(l1, 7, 1234);
    // Byte 9 is the number of decimals in the pulse width: 1234 with 2 reads 12.34, printed with
    // three places, and with 0 it stays 1234.
    l1[9] = 2;
    PutLittleW(l1, 10, 12);
    PutLittleW(l1, 13, 670);
    // The gain is a code in this layout: 3 means 14 dB, and 7 has no text but a question mark.
    l1[4] = 7;
    TdrRecord t = Decode(176, l1);
    EXPECT_EQ(t.pulseWidth, CString(u"12.340 ns"));
    EXPECT_EQ(t.pulseValue, CString(u"12 V"));
    EXPECT_EQ(t.vopLabel, CString(u"VOP:"));
    EXPECT_EQ(t.vop, CString(u"0.670"));
    EXPECT_EQ(t.gain, CString(u"? dB"));
    l1[9] = 0;
    l1[4] = 3;
    t = Decode(176, l1);
    EXPECT_EQ(t.pulseWidth, CString(u"1234 ns"));
    EXPECT_EQ(t.gain, CString(u"14 dB"));

    Bytes l2 = Body(198, {1});
    // The second layout keeps the factor in hundredths of a percent, 6700 for 67.0 %, where the
    // first has thousandths, 670 for 0.670.
    PutLittleW(l2, 13, 6700);
    EXPECT_EQ(Decode(198, l2).vop, CString(u"67.0 %"));
    l2[15] = 1;
    t = Decode(198, l2);
    EXPECT_EQ(t.vopLabel, CString(u"V/2:"));
    // Half of 0.67 times the speed of light: 0.67 * 299.79 / 2 = 100.4 m/µs.
    EXPECT_EQ(t.vop, CString(u"100.4 m/\u00b5s"));

    Bytes l3 = Body(414, {1});
    PutLittleW(l3, 5, 1500);
    l3[7] = BYTE(-6);
    l3[8] = 3;
    PutLittleW(l3, 12, 100);
    l3[14] = 8;
    l3[3] = 40;
    t = Decode(414, l3);
    EXPECT_EQ(t.pulseWidth, CString(u"1.500 \u00b5s"));
    EXPECT_EQ(t.pulseValue, CString(u"100 Ohm"));
    // Here the gain byte is the value in dB itself, not a code.
    EXPECT_EQ(t.gain, CString(u"40 dB"));
    EXPECT_EQ(t.average, CString(u"Average build over 8 value/s"));
    l3[7] = 0;
    EXPECT_EQ(Decode(414, l3).pulseWidth, CString(u"1.500 ??"));
}

TEST(TdrRecords, TheDisplayShowsTheBufferShareOfTheAxis) {
    const TdrRecord t = Decode(198, Body(198, std::vector<int>(300, 0), 1000, 1, 14));
    // 1000 * 300 / 512 is 585.9, cut to 585. The cursor text divides that reduced axis by the
    // count: 299 * 585 / 300 = 583.05, shown as 583.0.
    EXPECT_EQ(TdrDisplayXMax(t), 585u);
    EXPECT_EQ(TdrXText(t, 300 - 1), CString(u"583.0 m"));
    // The export uses the full axis, 150 * 1000 / 300; type 164 below keeps the full axis on the
    // display too.
    EXPECT_FLOAT_EQ(TdrCsvX(t, 150), 500.0f) << "the CSV keeps the axis";
    const TdrRecord raw = Decode(164, Body(164, std::vector<int>(300, 0), 1000, 1, 14));
    EXPECT_EQ(TdrDisplayXMax(raw), 1000u);
}

class TdrPage : public lqtest::TonePages {
protected:
    CTDRGraph* Show(WORD type, const Bytes& body) {
        // Null when no page of this class was made, which each test asserts against.
        return dynamic_cast<CTDRGraph*>(ShowTonePage(6, type, body));
    }
    Lines Csv() { return SectionLines(u"TDR"); }
};

TEST_F(TdrPage, LayoutTwoShowsPulseHeightAndOnlyTheCurTrace) {
    Bytes b = Body(413, std::vector<int>(900, 0x10));
    b[6] = 2;  // green probe
    b[56] = 1; // clip
    // This is the flags byte of type 413; with it at 0 the Ref box stays unchecked and its line
    // empty, although Body has filled the Ref area.
    b[87] = 0; // no Ref trace
    CTDRGraph* page = Show(413, b);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(PageVisible(page, IDC_TDR_PULSE_HEIGHT_LABEL));
    EXPECT_FALSE(PageVisible(page, IDC_TDR_IMPEDANCE_LABEL));
    EXPECT_EQ(PageText(page, IDC_TDR_VOP_LABEL), CString(u"VOP:"));
    EXPECT_EQ(PageText(page, IDC_TDR_AVERAGE), CString());
    EXPECT_EQ(page->TraceBox(0).GetCheck(), BST_CHECKED);
    EXPECT_EQ(page->TraceBox(1).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(page->m_wndOverview.m_aLines[0].GetSize(), 900);
    EXPECT_EQ(page->m_wndOverview.m_aLines[1].GetSize(), 0);
    // A signed byte plus 128: 0x10 + 0x80 = 0x90.
    EXPECT_EQ(page->m_wndOverview.m_aLines[0][0].nValue, 0x90u);
    EXPECT_EQ(page->m_wndOverview.m_nProbe, 2u);
    EXPECT_TRUE(page->m_wndOverview.m_bClip);

    // Clicks and steps over the 900 samples.
    const UINT t = ClickOverviewNear(page, 5);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    EXPECT_EQ(PageText(page, IDC_LQ_RECEIVE_X), TdrXText(page->GetRecord(), t));
    CtrlArrow(-1);
    EXPECT_EQ(page->GetCursorTone(), t - 1);
    // One step inside the window moves the cursor but does not scroll the 256 samples shown.
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));

    // The CSV writes the Ref area all the same.
    const Lines csv = Csv();
    ASSERT_EQ(csv.size(), 901u);
    // 144 is 0x10 + 128 and 145 the Ref sample, one higher. The 901 lines are the heading and 900
    // samples.
    EXPECT_EQ(csv[1], u";0,000;m;144;145;");
}

TEST_F(TdrPage, LayoutThreeShowsImpedanceAndBothTraces) {
    Bytes b = Body(414, {-100, 28, 156});
    // Bit 4 of the flags switches the Ref trace on.
    b[ShapeOf(414).flags] = 4;
    b[14] = 3;
    CTDRGraph* page = Show(414, b);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(PageVisible(page, IDC_TDR_PULSE_HEIGHT_LABEL));
    EXPECT_TRUE(PageVisible(page, IDC_TDR_IMPEDANCE_LABEL));
    EXPECT_EQ(PageText(page, IDC_TDR_AVERAGE), CString(u"Average build over 3 value/s"));
    EXPECT_EQ(page->TraceBox(1).GetCheck(), BST_CHECKED);
    EXPECT_EQ(page->m_wndOverview.m_aLines[1].GetSize(), 3);
    EXPECT_EQ(page->m_wndOverview.m_aLines[1][0].nAttribute, DWORD(kGraphAttrOrange));

    // Unchecking Cur hides its line on both graphs.
    ASSERT_TRUE(qx::testkit::Click(page->TraceBox(0).GetSafeHwnd()));
    qx::testkit::Pump();
    EXPECT_EQ(page->TraceBox(0).GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(page->m_wndOverview.m_bShowLine[0]);
    EXPECT_FALSE(page->m_wndZoom.m_bShowLine[0]);
    EXPECT_TRUE(page->m_wndZoom.m_bShowLine[1]);

    // The legend lines in the traces' colours.
    cairo_surface_t* image = qx::ui::RenderWindowToSurface(page->GetSafeHwnd());
    ASSERT_NE(image, nullptr);
    auto has = [&](COLORREF c) {
        // A COLORREF has red in its lowest byte, a cairo pixel has it in bits 16 to 23, so the
        // colour is rebuilt before the comparison; the mask drops the pixel's top byte.
        const uint32_t rgb = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        // The stride is in bytes and may exceed the width of a row, so rows are found by byte
        // offset before the pixels are indexed.
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(image); ++x)
                if ((reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) +
                                                       size_t(y) * stride)[x] &
                     0xFFFFFF) == rgb)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(graph_palette::kBlue));
    EXPECT_TRUE(has(graph_palette::kOrange));
    // The surface belongs to the test. The two colour checks are EXPECT, so a failure still
    // reaches this release.
    cairo_surface_destroy(image);
}

TEST_F(TdrPage, AFlatAxisIsShownFromMinusThreeToThree) {
    // Both y bounds are 7. The page then makes up a scale of its own, and its step of 3 takes the
    // place of the 50 that Body writes.
    CTDRGraph* page = Show(198, Body(198, {1, 2, 3}, 1000, 10, 14, 7, 7));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_wndOverview.m_nLabelMin, -3);
    EXPECT_EQ(page->m_wndOverview.m_nLabelMax, 3);
    EXPECT_EQ(int(page->m_wndOverview.m_axisY.nStep), 3); // a copy: the field is packed
    EXPECT_TRUE(page->m_wndOverview.m_bZeroAtBottom);
}

TEST_F(TdrPage, CsvLinesOfTheTraces) {
    ASSERT_NE(OpenProtocol(5, {Rec(5, 176, Body(176, {0x80, 0x90, 0x00, 0x7F})),
                               Rec(5, 164, Body(164, {0x80, 0x90, 0x00, 0x7F}))}),
              nullptr);
    const std::u16string csv = ExportCsv();
    // The axis ends at 1000 / 10 = 100 m, so four samples lie 25 m apart. The byte 0x90 exports as
    // 16 from type 176 and as 144 from type 164.
    EXPECT_NE(csv.find(u"\nTDR;\n;0,000;m;0;\n;25,000;m;16;\n;50,000;m;128;\n;75,000;m;255;\n"),
              std::u16string::npos);
    EXPECT_NE(csv.find(u"\nTDR;\n;0,000;m;128;\n;25,000;m;144;\n;50,000;m;0;\n;75,000;m;127;\n"),
              std::u16string::npos);

    ASSERT_NE(OpenProtocol(6, {Rec(6, 216, Body(216, std::vector<int>(2000, 28), 2000, 1, 0))}), nullptr);
    const Lines lines = Csv();
    ASSERT_EQ(lines.size(), 2001u);
    // 2000 samples over 2000 make a step of 1. The values are 28 and 29 above the minimum of -100,
    // that is 128 and 129.
    EXPECT_EQ(lines[2], u";1,000; ;128;129;") << "unit 0 is a blank";
}

} // namespace
} // namespace tdr_test
