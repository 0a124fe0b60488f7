// Line scope records: the sample kinds and their values, the page with its
// traces, boxes and readouts, and the CSV lines.
#include "linequal_host.h"

#include "linequalresource.h"
#include "scope_data.h"
#include "scopepage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scope_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

// Offsets count from the start of the block, whose own place in the body is header; only size is a
// length of the whole body. A 0 in flags, max, min or ref says that the layout has no such field,
// and Body tests for it before writing.
struct Shape {
    size_t header, x, y, flags, cur, block, max, min, ref, size;
    bool wide; // 16-bit samples in linear mode
};
Shape ShapeOf(WORD type) {
    switch (type) {
    case 154:
    case 175:
        // An axis block takes 13 bytes, so y is x + 13 and the samples follow at y + 13: 6, 19,
        // 32. In the layouts with a flags byte that byte comes first, which puts it at 38 and the
        // samples at 39.
        return {9, 6, 19, 0, 32, 0, 0, 0, 0, 9 + 32 + 4096, false};
    case 185:
        return {9, 8, 21, 0, 34, 0, 0, 0, 0, 9 + 34 + 4096, false};
    case 205:
        return {9, 12, 25, 0, 38, 0, 0, 0, 0, 9 + 38 + 4096, false};
    case 215:
        return {10, 12, 25, 38, 39, 8192, 39 + 8192, 39 + 16384, 39 + 24576, 10 + 39 + 32768, true};
    case 394:
    case 411:
        return {10, 12, 25, 38, 39, 4096, 39 + 4096, 39 + 8192, 39 + 12288, 10 + 39 + 16384, false};
    case 320:
        return {10, 12, 25, 0, 38, 0, 0, 0, 0, 10 + 38 + 8192, true};
    default:
        // The trace offsets are 39 plus 0, 8192, 16384 and 24576, the same as for type 215; the
        // header is one byte longer.
        return {11, 12, 25, 38, 39, 8192, 8231, 16423, 24615, 11 + 24615 + 8192, true}; // 395, 412
    }
}

// A scope body: x axis 0 .. 1000 kHz (divisor 1), y axis as given, the Cur
// samples as given and trace k (Max 1, Min 2, Ref 3) the same plus k.
Bytes Body(WORD type, BYTE levelMode, BYTE flags, const std::vector<int>& cur, LONG yMin = 0, LONG yMax = 256,
           WORD divisor = 1, BYTE yUnit = 5) {
    // The sample count is written as given, even when the samples do not fit. In a layout with
    // several traces a long Cur list runs into the next block, which the next trace then
    // overwrites from its start, as areas are filled in rising order.
    const Shape s = ShapeOf(type);
    Bytes b(s.size, 0);
    b[2] = levelMode;
    PutLittleW(b, s.header + 3, WORD(cur.size()));
    lqtest::PutAxis(b, s.header + s.x, 0, 1000, 100, 1, 8);
    lqtest::PutAxis(b, s.header + s.y, yMin, yMax, 50, divisor, yUnit);
    if (s.flags) b[s.header + s.flags] = flags;
    // Level mode makes the samples 16 bits wide in every type, also in those whose linear samples
    // are bytes.
    const bool wide = s.wide || levelMode != 0;
    const size_t areas[] = {s.cur, s.max, s.min, s.ref};
    for (size_t k = 0; k < 4; ++k) {
        // Cur is k = 0 and is written in every layout; the other traces are skipped where their
        // offset is 0.
        if (k && !areas[k]) continue;
        for (size_t i = 0; i < cur.size(); ++i) {
            const size_t at = s.header + areas[k] + (wide ? 2 * i : i);
            // This stops at the end of the body, not at the end of a block.
            if (at + (wide ? 2 : 1) > b.size()) break;
            if (wide)
                PutLittleW(b, at, WORD(cur[i] + int(k)));
            else
                b[at] = BYTE(cur[i] + int(k));
        }
    }
    return b;
}

ScopeRecord Decode(WORD type, const Bytes& body) {
    static Bytes record;
    // The reader gets a bare pointer into these bytes. Being static they stay valid after the
    // return, until the next call replaces them.
    record = Rec(5, type, body);
    return DecodeScope(CMpRecordReader(record.data(), 5), type);
}

TEST(ScopeRecords, SampleKindsAndTheirValues) {
    EXPECT_FLOAT_EQ(Decode(154, Body(154, 0, 0, {0})).values[kScopeCur][0], 0.0f) << "at the axis minimum";
    EXPECT_FLOAT_EQ(Decode(175, Body(175, 0, 0, {0})).values[kScopeCur][0], 128.0f)
        << "the middle of the span";
    // A byte of type 175 is signed around the middle, so 0 becomes point 128 of 256; type 154
    // takes the byte as it is and starts at the axis minimum.
    EXPECT_EQ(Decode(175, Body(175, 0, 0, {0})).points[kScopeCur][0], 128);

    // A level sample of 0 is the lowest shown value whatever the gains.
    Bytes level = Body(394, 1, 0, {0, 1000}, -1000, 0, 10);
    // The 255 is the gain exponent named in the message below. The y axis runs from -1000 to 0
    // with divisor 10, so the lowest shown value is -100.0.
    level[3] = 255;
    level[6] = 3;
    const ScopeRecord l = Decode(394, level);
    EXPECT_FLOAT_EQ(l.values[kScopeCur][0], -100.0f);
    EXPECT_TRUE(std::isfinite(l.values[kScopeCur][1])) << "gain exponent 255";
    EXPECT_EQ(l.points[kScopeCur][0], 0);

    // Gain code 4 ignores the gain step and the input offset; converter kind
    // 3 ignores the exponent.
    EXPECT_FLOAT_EQ(ScopeLevel(1000, 4, 0, 3, 2, -100.0f), ScopeLevel(1000, 2, 0, 3, 0, -100.0f));
    // The fifth argument is the input kind: kind 2 adds 14.5 to the level under gain code 2, while
    // code 4 above leaves it out.
    EXPECT_FLOAT_EQ(ScopeLevel(1000, 2, 0, 3, 2, -100.0f) - ScopeLevel(1000, 2, 0, 3, 0, -100.0f), 14.5f);
    EXPECT_FLOAT_EQ(ScopeLevel(1000, 2, 200, 3, 0, -100.0f), ScopeLevel(1000, 2, 0, 3, 0, -100.0f));
    EXPECT_FLOAT_EQ(ScopeLevel(1000, 1, 0, 3, 0, -100.0f) - ScopeLevel(1000, 2, 0, 3, 0, -100.0f), 20.0f);

    // 16-bit level samples share the 4096-byte blocks of type 394.
    EXPECT_EQ(Decode(394, Body(394, 1, 1, std::vector<int>(3000, 5))).Count(), 2048u);
    // Linear samples of type 394 take one byte, so all 3000 fit the block; at two bytes each 4096
    // / 2 = 2048 fit.
    EXPECT_EQ(Decode(394, Body(394, 0, 1, std::vector<int>(3000, 5))).Count(), 3000u);
    const ScopeRecord thousand = Decode(175, Body(175, 0, 0, std::vector<int>(1000, 1)));
    // x is index * span / count, here 999 * 1000 / 1000, so the last sample lies one step short of
    // the axis maximum.
    EXPECT_FLOAT_EQ(ScopeX(thousand, 999), 999.0f);

    // 14-bit linear samples are shifted by 8192; axis units keep theirs.
    const ScopeRecord fourteen = Decode(320, Body(320, 0, 0, {-8192, 8191}, -100, 100));
    EXPECT_EQ(fourteen.points[kScopeCur], (std::vector<int>{0, 16383}));
    EXPECT_TRUE(fourteen.fixedSpan);
    // Type 412 in level mode holds axis units: 50 stays 50, but a 0 again stands for the axis
    // minimum, -100.
    EXPECT_EQ(Decode(412, Body(412, 1, 0, {0, 50}, -100, 100, 1)).values[kScopeCur],
              (std::vector<float>{-100, 50}));
    // The bit 0x8000 in the type makes the decoder leave the record unfilled.
    EXPECT_FALSE(Decode(0x8000 | 175, Body(175, 0, 0, {1})).filled);
}

class ScopePage : public lqtest::TonePages {
protected:
    // A page of another class, or none, comes back as null, so callers assert the result before
    // they use it.
    CLineScope* Show(WORD type, const Bytes& body) {
        return dynamic_cast<CLineScope*>(ShowTonePage(6, type, body));
    }
    Lines Csv() { return SectionLines(u"Line Scope"); }
};

TEST_F(ScopePage, TracesBoxesAndReadoutsByTheFlags) {
    struct Case {
        WORD type;
        BYTE flags;
        bool cur, max, min, ref;
    };
    // The flag bits differ by type: 1 shows Min alone in type 411 but Max and Min in 394, 2 shows
    // Max in 412, and 4 adds Ref, so 5 gives Min and Ref. Type 175 has no flags byte and shows Cur
    // alone.
    for (const Case& c : {Case{175, 0, true, false, false, false}, Case{411, 5, true, false, true, true},
                          Case{412, 2, true, true, false, false}, Case{394, 1, true, true, true, false}}) {
        SCOPED_TRACE(c.type);
        CLineScope* page = Show(c.type, Body(c.type, 0, c.flags, std::vector<int>(300, 10), -100, 100));
        ASSERT_NE(page, nullptr);
        const bool present[] = {c.cur, c.max, c.min, c.ref};
        const BYTE series[] = {1, 0, 2, 3};
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(page->TraceBox(k).GetCheck(), present[k] ? BST_CHECKED : BST_UNCHECKED) << k;
            EXPECT_EQ(page->m_wndOverview.m_aLines[series[k]].GetSize(), present[k] ? 300 : 0) << k;
        }
        ClickZoomTone(page, 3);
        ASSERT_EQ(page->GetCursorTone(), 3u);
        // Sample 3 of 300 over 1000 kHz lies at 3 * 1000 / 300 = 10 kHz.
        EXPECT_EQ(page->m_strX, CString(u"10.000 kHz"));
        EXPECT_EQ(page->m_strMax == CString(u"---"), !c.max);
        EXPECT_EQ(page->m_strMin == CString(u"---"), !c.min);
        EXPECT_EQ(page->m_strRef == CString(u"---"), !c.ref);
        EXPECT_NE(page->m_strCur, CString(u"---"));
    }
    CLineScope* page = Show(175, Body(175, 0, 0, {1, 2, 3}));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(qx::testkit::Click(page->TraceBox(0).GetSafeHwnd()));
    qx::testkit::Pump();
    EXPECT_FALSE(page->m_wndOverview.m_bShowLine[1]);
    EXPECT_FALSE(page->m_wndZoom.m_bShowLine[1]);
}

TEST_F(ScopePage, ShortRecordsStepsAndTexts) {
    Bytes b = Body(205, 0, 0, std::vector<int>(100, 1));
    b[9 + 9] = 2;                              // input kind 2
    b[9 + 10] = 1;                             // symmetry shown
    b[9 + 11] = 1;                             // asymmetric
    // The total power is a signed 32-bit number of tenths: -123 reads as -12.3 dBm.
    lqtest::PutLittleD(b, 9 + 5, DWORD(-123)); // total power
    CLineScope* page = Show(205, b);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PageText(page, IDC_SCOPE_SYMMETRY), CString(u"Asymmetric"));
    EXPECT_EQ(PageText(page, IDC_SCOPE_TOTAL_POWER), CString(u"-12.3 dBm"));
    EXPECT_EQ(page->m_wndOverview.m_nProbe, 2u);
    ClickOverviewNear(page, 50);
    // With 100 samples the zoom window covers the whole record, and steps beyond either end leave
    // the cursor where it is.
    EXPECT_EQ(Window(page), std::make_pair(0u, 99u));
    ClickZoomTone(page, 99);
    CtrlArrow(+1);
    EXPECT_EQ(page->GetCursorTone(), 99u);
    ClickZoomTone(page, 0);
    CtrlArrow(-1);
    EXPECT_EQ(page->GetCursorTone(), 0u);
}

TEST_F(ScopePage, CsvLinesByLayoutAndFlags) {
    const Bytes two = Body(175, 0, 0, {0, 127});
    ASSERT_NE(OpenProtocol(5, {Rec(5, 175, two)}), nullptr);
    // Two samples over 1000 kHz lie 500 kHz apart. Type 175 adds 128 to each byte, so 0 and 127
    // give 128 and 255; type 154 below writes them unchanged.
    EXPECT_EQ(Csv(), (Lines{u"Line Scope;", u";0,000;kHz;128,00;V;", u";500,000;kHz;255,00;V;"}));
    ASSERT_NE(OpenProtocol(5, {Rec(5, 154, Body(154, 0, 0, {0, 127}))}), nullptr);
    EXPECT_EQ(Csv(), (Lines{u"Line Scope;", u";0,000;kHz;0,00;V;", u";500,000;kHz;127,00;V;"}));

    ASSERT_NE(OpenProtocol(6, {Rec(6, 394, Body(394, 0, 0, {0, 1}))}), nullptr);
    EXPECT_EQ(Csv().size(), 3u) << "no column captions, Cur only";
    ASSERT_NE(OpenProtocol(6, {Rec(6, 394, Body(394, 0, 1, {0, 1}))}), nullptr);
    Lines csv = Csv();
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[1], u";;;Cur.; ;Max.; ;Min.;");
    // Body stores Max and Min as Cur plus 1 and plus 2, so the three columns of the first line
    // read 128, 129 and 130.
    EXPECT_EQ(csv[2], u";0,000;kHz;128,00;V;129,00;V;130,00;V;");

    ASSERT_NE(OpenProtocol(6, {Rec(6, 412, Body(412, 1, 4, {5, 6}, -100, 100))}), nullptr);
    csv = Csv();
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[1], u";;;Cur.; ;Ref.; ;");
    // Ref is trace 3, so 5 becomes 8. These samples are axis units and get no offset of 128.
    EXPECT_EQ(csv[2], u";0,000;kHz;5,00;V;8,00;V;");
    ASSERT_NE(OpenProtocol(6, {Rec(6, 411, Body(411, 0, 1, {0}))}), nullptr);
    EXPECT_EQ(Csv()[1], u";;;Cur.; ;Min.; ;");
    ASSERT_NE(OpenProtocol(6, {Rec(6, 320, Body(320, 0, 0, {0, 1, 2}))}), nullptr);
    // The section heading and three samples make four lines; this layout writes no caption line.
    EXPECT_EQ(Csv().size(), 4u);
}

} // namespace
} // namespace scope_test
