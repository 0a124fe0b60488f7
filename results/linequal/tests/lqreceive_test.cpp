// The line-qualification receive page: curves, readouts, clicks and steps
// over its 512 tones, a record of the wrong length, and its CSV lines.
#include "linequal_host.h"

#include "linequalresource.h"
#include "lqreceivepage.h"

#include <gtest/gtest.h>

namespace lqreceive_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A receive body of the given size: x axis min .. min + 2208 kHz, y axis 0 ..
// 600 in tenths (divisor 10), attenuation raw 123 (tone 34: -50), SNR
// margin raw 60, rate 12000.
Bytes Body(size_t size, BYTE allTones, LONG xMin = 0) {
    Bytes b(size, 0);
    // The axis blocks lie back to back: x at 2 and, 13 bytes on, y at 15.
    lqtest::PutAxis(b, 2, xMin, xMin + 2208, 100, 1, 8);
    lqtest::PutAxis(b, 15, 0, 600, 100, 10, 13);
    // Two tables of 512 words follow one another: attenuation from 2076 and SNR margin from 3100,
    // which is 2076 + 2 * 512. Both count tenths of a dB, so raw 123 reads 12.3 dB and raw 60
    // reads 6.0 dB. Tone 34 differs so that one value is negative and lies below the y axis
    // minimum of 0.
    for (size_t i = 0; i < 512; ++i) {
        PutLittleW(b, 2076 + 2 * i, i == 34 ? WORD(SHORT(-50)) : WORD(123));
        PutLittleW(b, 3100 + 2 * i, 60);
    }
    // With 0 the tests expect no value at tones 0, 5 and 32 and the first checked one at tone 33,
    // although the tables are filled throughout; with 1 even tone 0 has its value. The rate behind
    // this byte ends at 4385, so a body needs at least that size.
    b[4380] = allTones;
    lqtest::PutLittleD(b, 4381, 12000);
    return b;
}

class LqReceivePage : public lqtest::TonePages {
protected:
    // Null when the protocol does not open or the page selected for type 166 is of another class,
    // so callers assert on it first.
    CLQReceive* Show(int version, const Bytes& body) {
        return dynamic_cast<CLQReceive*>(ShowTonePage(version, 166, body));
    }
};

TEST_F(LqReceivePage, TonesWithoutValueAndTheReadouts) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        // The accepted body length depends on the version: 4387 bytes for version 5 and 4385 for
        // version 6.
        CLQReceive* page = Show(version, Body(version == 5 ? 4387 : 4385, 0));
        ASSERT_NE(page, nullptr);
        const CGraphicLine& overview = static_cast<CToneLinePage*>(page)->m_wndOverview;
        ASSERT_EQ(overview.m_aLines[0].GetSize(), 512);
        EXPECT_EQ(overview.m_aLines[0][32].nValue, kGraphNoValue);
        EXPECT_EQ(overview.m_aLines[0][33].nValue, 123u);
        EXPECT_EQ(overview.m_aLines[0][34].nValue, 0u) << "below the y minimum: the base line";
        EXPECT_EQ(overview.m_aLines[1][33].nValue, 60u);
        EXPECT_EQ(overview.m_aLines[1][33].nAttribute, 1u);
        EXPECT_EQ(PageText(page, IDC_LQ_RECEIVE_RATE), CString(u"12000 kbit/s"));

        page->ShowToneValues(100);
        EXPECT_EQ(page->m_strX, CString(u"431.250 kHz"));
        EXPECT_EQ(page->m_strAttenuation, CString(u"12.3 dB"));
        EXPECT_EQ(page->m_strSnrMargin, CString(u"6.0 dB"));
        // The curve holds tone 34 at the base line, but the readout keeps the true value: raw -50
        // gives -5.0 dB.
        page->ShowToneValues(34);
        EXPECT_EQ(page->m_strAttenuation, CString(u"-5.0 dB"));
        page->ShowToneValues(5);
        EXPECT_EQ(page->m_strAttenuation, CString(u"--- dB"));
    }
    // An x minimum of 100 would give 531.250 kHz at tone 100 if it were added; the expected
    // readout is 100 * 4.3125 = 431.250 kHz.
    CLQReceive* page = Show(5, Body(4387, 1, 100));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<CToneLinePage*>(page)->m_wndOverview.m_aLines[0][0].nValue, 123u);
    page->ShowToneValues(100);
    EXPECT_EQ(page->m_strX, CString(u"431.250 kHz")) << "the x minimum is not added";
}

TEST_F(LqReceivePage, ClicksAndStepsOverTheTones) {
    CLQReceive* page = Show(5, Body(4387, 1));
    ASSERT_NE(page, nullptr);
    // The clicked pixel column may cover several tones, so the checks use the tone the helper
    // returns rather than 40 itself.
    const UINT low = ClickOverviewNear(page, 40);
    EXPECT_EQ(page->GetCursorTone(), low);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    EXPECT_FALSE(PageText(page, IDC_LQ_RECEIVE_X).IsEmpty());
    const UINT high = ClickOverviewNear(page, 470);
    // A 256-tone window centred on a tone above 384 would run past 511, so this guard makes sure
    // the click tests the window held at the upper end.
    ASSERT_GT(high, 384u);
    EXPECT_EQ(Window(page), std::make_pair(256u, 511u));
    ClickZoomTone(page, 511);
    ASSERT_EQ(page->GetCursorTone(), 511u);
    CtrlArrow(+1);
    EXPECT_EQ(page->GetCursorTone(), 511u);
    ClickPage(page, page->Zoom(), ZoomX(page, page->Zoom().m_nZoomFirst) - 3 - int(page->Zoom().m_fXStep));
    EXPECT_EQ(page->GetCursorTone(), 511u) << "left of the zoom origin: nothing";

    // From 0..255 one press to the right moves the window by 64 tones. That puts tone 64 on its
    // left edge, so the next step left has to leave the window and bring 0..255 back.
    PressButton(page, IDC_TONE_ZOOM_TO_START);
    PressButton(page, IDC_TONE_ZOOM_RIGHT);
    ASSERT_EQ(Window(page), std::make_pair(64u, 319u));
    ClickZoomTone(page, 64);
    CtrlArrow(-1);
    EXPECT_EQ(page->GetCursorTone(), 63u);
    EXPECT_EQ(Window(page), std::make_pair(0u, 255u));
    EXPECT_EQ(PageText(page, IDC_LQ_RECEIVE_X), CString(u"271.688 kHz"));
}

TEST_F(LqReceivePage, ARecordOfAnotherLengthShowsNothingButIsExported) {
    CLQReceive* page = Show(6, Body(4387, 0)); // length 4393
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<CToneLinePage*>(page)->m_wndOverview.m_aLines[0].GetSize(), 0);
    // Without tones, a step in either direction must leave the cursor at 0 and the readouts empty.
    CtrlArrow(+1);
    CtrlArrow(-1);
    EXPECT_EQ(page->GetCursorTone(), 0u);
    EXPECT_EQ(PageText(page, IDC_LQ_RECEIVE_X), CString());
    EXPECT_EQ(PageText(page, IDC_LQ_RECEIVE_RATE), CString());

    const std::vector<std::u16string> csv = SectionLines(u"Line Quali.");
    // A title line and a header line come before the tones, so tone t stands at csv[2 + t]. The
    // export writes decimal commas where the page writes points.
    ASSERT_EQ(csv.size(), 2u + 512u);
    EXPECT_EQ(csv[1], u";;;Attenuation:; ;SNR margin:;");
    EXPECT_EQ(csv[2], u";0,000;kHz;---;dB;---;dB;");
    EXPECT_EQ(csv[2 + 33], u";142,313;kHz;12,3;dB;6,0;dB;");
    EXPECT_EQ(csv[2 + 100], u";431,250;kHz;12,3;dB;6,0;dB;");
    EXPECT_EQ(csv[2 + 34], u";146,625;kHz;-5,0;dB;6,0;dB;");
}

} // namespace
} // namespace lqreceive_test
