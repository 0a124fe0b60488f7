// The curves, readouts and scales the per-tone records decode to: band walks,
// curve masks, group sizes, the value encodings with their gaps and the axis
// blocks of line qualification.
#include "linequal_host.h"

#include "tonerecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tonecurves_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// The record (version 6) and its decoding for the page.
struct Decoded {
    // Kept next to the result so that a test can look at the record's bytes again after decoding.
    Bytes record;
    ToneGraphData data;
};
Decoded Decode(TonePage page, WORD type, const Bytes& body) {
    // The record goes into its final place first, because the reader below works on a pointer to
    // its bytes.
    Decoded d{Rec(6, type, body), {}};
    d.data = DecodeToneRecord(page, CMpRecordReader(d.record.data(), 6), type);
    return d;
}

// Finds a curve by its series number, not by its place in the list, since a record may give series
// 1 alone. The pointer leads into d, which must outlive it; null means that no curve has that
// series.
const ToneCurve* Series(const ToneGraphData& d, BYTE series) {
    for (const ToneCurve& c : d.curves)
        if (c.series == series) return &c;
    return nullptr;
}

// One entry per point in point order, so the index is the tone.
std::vector<DWORD> Attributes(const ToneCurve& c) {
    std::vector<DWORD> a;
    for (const tagGraphPoint& p : c.points)
        a.push_back(p.nAttribute);
    return a;
}

std::vector<DWORD> Values(const ToneCurve& c) {
    std::vector<DWORD> v;
    for (const tagGraphPoint& p : c.points)
        v.push_back(p.nValue);
    return v;
}

// A body of type 428, 429 or 432 style (tone count at 2, one range entry).
Bytes RangeBody(size_t size, UINT tones, WORD first, WORD last, BYTE attribute) {
    Bytes b(size, 0);
    PutLittleW(b, 2, WORD(tones));
    // Says how many range entries are in use. Tests that want no range set this byte back to 0.
    b[4] = 1;
    PutLittleW(b, 5, first);
    PutLittleW(b, 7, last);
    b[9] = attribute;
    return b;
}

TEST(ToneBands, InsertTonePairKeepsTheListSortedAndDropsATieWithTheSmallest) {
    ToneBandList bands;
    for (auto [tone, attribute] :
         {std::pair{100u, 1u}, {50u, 2u}, {200u, 3u}, {150u, 4u}, {50u, 5u}, {200u, 6u}})
        bands.InsertTonePair(tone, attribute);
    std::vector<std::pair<UINT, UINT>> got;
    for (const ToneBand& b : bands.Items())
        got.push_back({b.tone, b.attribute});
    // A new entry goes in front of one with the same tone, so {200, 6} stands before {200, 3}. The
    // exception is a tie with the smallest tone: {50, 5} is dropped and {50, 2} stays.
    EXPECT_EQ(got, (std::vector<std::pair<UINT, UINT>>{{50, 2}, {100, 1}, {150, 4}, {200, 6}, {200, 3}}));
}

TEST(ToneCurves, RangeColoursItsTonesAndNoDataFollowsIt) {
    const Decoded d = Decode(TonePage::VdslBits, 428, RangeBody(2105, 300, 100, 200, 2));
    ASSERT_EQ(d.data.tones, 300u);
    const ToneCurve* current = Series(d.data, 1);
    ASSERT_NE(current, nullptr) << "type 428 draws its curve on series 1";
    const std::vector<DWORD> a = Attributes(*current);
    ASSERT_EQ(a.size(), 300u);
    // The range runs from 100 up to but not including 200: tones 99 and 200 both count as without
    // data.
    EXPECT_EQ(a[99], kGraphAttrNoData);
    EXPECT_EQ(a[100], 2u);
    EXPECT_EQ(a[199], 2u);
    EXPECT_EQ(a[200], kGraphAttrNoData);
    EXPECT_EQ(a[299], kGraphAttrNoData);
}

TEST(ToneCurves, CurveMaskChoosesSeriesAndReadout) {
    // The minimum and maximum bytes are filled in for both masks. With mask 0 they must have no
    // effect, which shows as one curve and dashes in the readout.
    for (BYTE mask : {BYTE(0), BYTE(3)}) {
        SCOPED_TRACE(int(mask));
        Bytes b = RangeBody(6202, 10, 0, 0, 0);
        b[4] = 0;
        b[56] = mask;
        // Each curve has 2048 bytes, two tones to a byte, so current, minimum and maximum start at
        // 58, 2106 and 4154, and the body ends at 6202.
        b[58] = 0x05;   // current: 5 on tone 0
        b[2106] = 0x01; // minimum 1
        b[4154] = 0x09; // maximum 9
        const Decoded d = Decode(TonePage::VdslBits, 429, b);
        EXPECT_EQ(d.data.seriesCount, mask == 3 ? 3u : 1u);
        EXPECT_EQ(d.data.curves.size(), mask == 3 ? 3u : 1u);
        EXPECT_EQ(ToneValueText(d.data, 0),
                  mask == 3 ? CString(u" 1  /  5  /  9") : CString(u" --- /  5  / ---"));
        if (mask == 3) {
            EXPECT_EQ(Attributes(*Series(d.data, 0))[0], kGraphAttrMagenta);
            EXPECT_EQ(Attributes(*Series(d.data, 2))[0], kGraphAttrLightBlue);
            EXPECT_TRUE(d.data.series2Line);
        }
    }
}

TEST(ToneCurves, GroupsCoverExactlyTheTonesWithTheLastGroupCut) {
    // Type 429, group 2, five tones: values 1, 2, 3 on tones 0-1, 2-3, 4.
    Bytes bits = RangeBody(6202, 5, 0, 0, 0);
    bits[4] = 0;
    bits[57] = 2;
    // The low nibble comes first: 0x21 holds 1 for the first group and 2 for the second, and 0x03
    // gives the third group its 3.
    bits[58] = 0x21;
    bits[59] = 0x03;
    const Decoded d2 = Decode(TonePage::VdslBits, 429, bits);
    // The third group would cover tones 4 and 5, but the record has five tones, so its value
    // appears once.
    EXPECT_EQ(Values(*Series(d2.data, 1)), (std::vector<DWORD>{1, 1, 2, 2, 3}));
    EXPECT_EQ(d2.data.current.size(), 5u);

    // Type 432 (QLN), group 4, seven tones: raw 0 and 254.
    Bytes qln = RangeBody(4153, 7, 0, 0, 0);
    qln[4] = 0;
    // Type 432 has its group size in byte 56, where type 429 has the curve mask; 429 keeps the
    // group size in byte 57.
    qln[56] = 4;
    qln[57] = 0;
    qln[58] = 254;
    const Decoded d4 = Decode(TonePage::VdslQln, 432, qln);
    // Raw 0 is -23 dBm/Hz, 127 above the bottom of -150, and raw 254 is the bottom itself. The
    // second group of four is cut to tones 4 to 6.
    EXPECT_EQ(Values(*Series(d4.data, 0)), (std::vector<DWORD>{127, 127, 127, 127, 0, 0, 0}));

    // Group size 1 with fewer than 4096 tones: one point per tone, no more.
    Bytes one = RangeBody(2105, 7, 0, 0, 0);
    one[4] = 0;
    EXPECT_EQ(Decode(TonePage::VdslBits, 428, one).data.curves[0].points.size(), 7u);
}

TEST(ToneCurves, EncodingsPlotReadAndMarkGaps) {
    struct Case {
        const char* what;
        TonePage page;
        WORD type;
        // area is where the value of tone 0 lies in the body, and wide says whether raw is stored
        // there as a word or a byte.
        size_t size, area;
        bool wide;
        UINT raw;
        // The height in the graph is a whole number above the bottom of the scale, while the
        // readout keeps a decimal. Both come from the same raw value.
        DWORD plotted;
        const char16_t* readout;
    };
    // The 8-bit SNR is raw / 2 - 32, so 100 gives 18.0 and 60 would give -2, which is raised to 0;
    // the 16-bit form is raw / 100. QLN is -23 - raw / 2, and HLOG is 6 - raw / 10, so 1022 reads
    // -96.2 dB and is plotted at 3 above -100. The codes 255 and 1023 mark gaps.
    const Case cases[] = {
        {"snr8 clamp", TonePage::VdslSnr, 486, 12346, 58, false, 60, 0, u"0.0"},
        {"snr8", TonePage::VdslSnr, 486, 12346, 58, false, 100, 18, u"18.0"},
        {"snr8 none", TonePage::VdslSnr, 486, 12346, 58, false, 255, kGraphNoValue, u" --- /"},
        {"snr16", TonePage::VdslSnr, 431, 24634, 58, true, 2551, 25, u"25.5"},
        {"qln top", TonePage::VdslQln, 148, 4130, 3, false, 0, 127, u"-23.0 dBm/Hz"},
        {"qln bottom", TonePage::VdslQln, 148, 4130, 3, false, 254, 0, u"-150.0 dBm/Hz"},
        {"qln gap", TonePage::VdslQln, 148, 4130, 3, false, 255, kGraphNoValue, u"--- dBm/Hz"},
        {"hlog top", TonePage::VdslHlog, 149, 8226, 3, true, 0, 105, u"6.0 dB"},
        {"hlog low", TonePage::VdslHlog, 149, 8226, 3, true, 1022, 3, u"-96.2 dB"},
        {"hlog gap", TonePage::VdslHlog, 149, 8226, 3, true, 1023, kGraphNoValue, u"--- dB"},
        {"hlog below the axis", TonePage::VdslHlog, 149, 8226, 3, true, 1060, 0, u"-100.0 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b(c.size, 0);
        // Types 148 and 149 start with the tone count; the line-pair types have it at offset 2.
        const size_t countAt = (c.type == 148 || c.type == 149) ? 0 : 2;
        PutLittleW(b, countAt, 8);
        if (c.type == 431 || c.type == 486) b[56] = 1; // mask: minimum present
        if (c.wide)
            PutLittleW(b, c.area, WORD(c.raw));
        else
            b[c.area] = BYTE(c.raw);
        const Decoded d = Decode(c.page, c.type, b);
        ASSERT_TRUE(d.data.filled);
        // The SNR page has its current curve on series 1, the other two pages here on series 0.
        const ToneCurve& curve = *Series(d.data, c.page == TonePage::VdslSnr ? 1 : 0);
        EXPECT_EQ(curve.points[0].nValue, c.plotted);
        // A gap has to be marked twice, by the value that is not drawn and by the attribute for no
        // data.
        if (c.plotted == kGraphNoValue) {
            EXPECT_EQ(curve.points[0].nAttribute, kGraphAttrNoData);
        }
        // The text is searched rather than compared, since some readouts hold more than the
        // current value.
        EXPECT_NE(ToneValueText(d.data, 0).Find(c.readout), -1)
            << CStringA(ToneValueText(d.data, 0)).GetString();
    }
}

TEST(ToneCurves, EmptyBandEntriesOfSnrRecordsColourEveryToneDownstream) {
    Bytes b(8226, 0);
    PutLittleW(b, 0, 50);
    const Decoded d = Decode(TonePage::VdslSnr, 132, b);
    // The band entries lie behind the samples, from 8195 on, with their count in byte 8225. Here
    // all of them are zero.
    for (DWORD a : Attributes(d.data.curves[0]))
        ASSERT_EQ(a, kGraphAttrDownstream);
    b[8225] = 1; // one entry used, tone 20 attribute 0
    PutLittleW(b, 8195, 20);
    b[8197] = 0;
    b[8198] = 5; // a second, unused entry makes the entries non-empty
    const std::vector<DWORD> a = Attributes(Decode(TonePage::VdslSnr, 132, b).data.curves[0]);
    // Once the entries hold anything, the band walk applies: tones below the first band's 20 have
    // no data, and from 20 on the band's own attribute counts, even when it is 0.
    EXPECT_EQ(a[19], kGraphAttrNoData);
    EXPECT_EQ(a[20], 0u);
}

TEST(LqCurves, SnrScaleFromTheAxisWithNegativeBoundsAndDivisorZero) {
    // 0x8004 is the word for no value; 2550 stands for 25.5 dB.
    Bytes b = lqtest::LqWordBody(10, false, [](UINT t) { return t == 1 ? WORD(0x8004) : WORD(2550); });
    // The bounds are divided by 100: 6000 gives the 60 at the top, and -500 would give -5.
    lqtest::PutAxis(b, 13, -500, 6000, 10, 100, 13);
    Decoded d = Decode(TonePage::LqSnr, 181, b);
    EXPECT_EQ(d.data.yMin, 0u) << "a negative minimum counts as 0";
    EXPECT_EQ(d.data.yMax, 60u);
    EXPECT_EQ(d.data.curves[0].points[0].nValue, 25u);
    EXPECT_EQ(ToneValueText(d.data, 0), CString(u"25.5 dB"));
    EXPECT_EQ(d.data.curves[0].points[1].nValue, 0u) << "no value sits at the bottom";
    EXPECT_EQ(ToneValueText(d.data, 1), CString(u"--- dB"));

    lqtest::PutAxis(b, 13, 0, 60, 10, 0, 13);
    d = Decode(TonePage::LqSnr, 181, b);
    EXPECT_EQ(d.data.yMax, 60u) << "divisor 0 counts as 1";
    // Bytes 23 and 24 of the body are the divisor, behind a record header of 6 bytes. They are
    // still 0, so the decoder replaced the divisor in its calculation and not in the record.
    EXPECT_EQ(viewerhost::Bytes(d.record.begin() + 6 + 23, d.record.begin() + 6 + 25), (Bytes{0, 0}));
}

TEST(LqCurves, LineValuesAboveTheAxisMinimumAndTheFrequencyFromTheXAxis) {
    Bytes b =
        lqtest::LqWordBody(4096, true, [](UINT t) { return t == 1 ? WORD(0x8004) : WORD(SHORT(-14050)); });
    // 17664 kHz over 4096 tones is 4.3125 kHz a tone.
    lqtest::PutAxis(b, 0, 0, 17664, 1000, 1, 0);
    lqtest::PutAxis(b, 13, -150, -20, 10, 1, 12);
    const Decoded d = Decode(TonePage::LqQln, 188, b);
    EXPECT_FLOAT_EQ(d.data.kHzPerTone, 4.3125f);
    EXPECT_EQ(d.data.span, 130u);
    EXPECT_EQ(d.data.frequencyLabel, CString(u"kHz:"));
    // -140.5 lies 9.5 above the minimum of -150 and is cut to 9.
    EXPECT_EQ(d.data.curves[0].points[0].nValue, 9u);
    EXPECT_EQ(ToneValueText(d.data, 0), CString(u"-140.5 dBm/Hz"));
    // On this page a missing value is a real gap, whereas the SNR page above puts it at the bottom
    // of the graph.
    EXPECT_EQ(d.data.curves[0].points[1].nValue, kGraphNoValue);
    EXPECT_EQ(ToneValueText(d.data, 1), CString(u"--- dBm/Hz"));

    // x divisor 0 keeps the default spacing; a y maximum below the minimum
    // is an axis that runs down: -140.5 lies 150 units above its bottom 10.
    lqtest::PutAxis(b, 0, 0, 17664, 1000, 0, 8);
    lqtest::PutAxis(b, 13, 10, -20, 10, 1, 13);
    const Decoded odd = Decode(TonePage::LqHlog, 189, b);
    EXPECT_FLOAT_EQ(odd.data.kHzPerTone, 4.3125f);
    EXPECT_EQ(odd.data.span, 30u);
    EXPECT_EQ(odd.data.curves[0].points[0].nValue, 150u);
    EXPECT_EQ(odd.data.frequencyLabel, CString(u"kHz:"));
}

TEST(LqCurves, LineSymmetryDividesByTheAxisDivisorAndIsAllDownstream) {
    Bytes b(8223, 0);
    PutLittleW(b, 8221, 3);
    lqtest::PutAxis(b, 13, 0, 100, 10, 10, 13);
    for (UINT t = 0; t < 3; ++t)
        PutLittleW(b, 26 + 2 * t, 455);
    const Decoded d = Decode(TonePage::LqLcl, 184, b);
    // This type divides by the axis divisor: 455 / 10 = 45.5. The other word records above read
    // their samples in hundredths whatever the divisor is.
    EXPECT_EQ(ToneValueText(d.data, 2), CString(u"45.5 dB"));
    EXPECT_EQ(Attributes(d.data.curves[0]), (std::vector<DWORD>{1, 1, 1}));
}

TEST(LqCurves, BitsPerToneNibblesBandsAndSpacing) {
    Bytes b = lqtest::LqBitsBody(182, 4);
    // The low nibble is tone 0, so 0x3A gives 10 and then 3.
    b[57] = 0x3A;
    // One band is in use, starting at tone 1 with attribute 5. It holds up to the last tone, and
    // tone 0 before it gets attribute 0.
    b[26] = 1;
    PutLittleW(b, 27, 1);
    b[29] = 5;
    // Code 7 behind the 2048 bytes of bits selects the 8.625 kHz spacing.
    b[2105] = 7;
    const Decoded d = Decode(TonePage::LqBits, 182, b);
    EXPECT_EQ(Values(d.data.curves[0]), (std::vector<DWORD>{10, 3, 0, 0}));
    EXPECT_EQ(Attributes(d.data.curves[0]), (std::vector<DWORD>{0, 5, 5, 5}));
    EXPECT_EQ(ToneValueText(d.data, 0), CString(u"10"));
    EXPECT_FLOAT_EQ(d.data.kHzPerTone, 8.625f);
    b[2105] = 5; // type 182 needs code 7
    EXPECT_FLOAT_EQ(Decode(TonePage::LqBits, 182, b).data.kHzPerTone, 4.3125f);
}

TEST(ToneCurves, ToneCountsAreClampedToTheRecord) {
    Bytes b(1000, 0); // a type-101 record cut short: 997 bytes of bits
    PutLittleW(b, 0, 4096);
    const Decoded d = Decode(TonePage::VdslBits, 101, b);
    // Two tones share a byte, so 997 bytes hold 1994 of the 4096 tones that the count claims.
    EXPECT_EQ(d.data.tones, 1994u);
    EXPECT_EQ(Decode(TonePage::VdslBits, 101 | 0x8000, b).data.tones, 0u) << "a flagged record is not read";
    EXPECT_EQ(Decode(TonePage::VdslSnr, 101, b).data.tones, 0u) << "another page's type";
}

// The pages as the view and the line-pair container make them.
class TonePagesOpened : public lqtest::TonePages {};

TEST_F(TonePagesOpened, AFlaggedBitsRecordIsConvertedOnceAndOthersStayEmpty) {
    Bytes body(2082, 0);
    body[0] = 0x00;
    body[1] = 0x10; // 16 tones, big-endian
    // The entries start at 3 + 2048, three bytes each with the tone in big-endian order, and byte
    // 2081 says how many are used.
    body[2051] = 0; // first band entry: tone 5
    body[2052] = 5;
    body[2053] = 2;
    body[2081] = 1;
    CToneGraphPage* page = ShowTonePage(5, 0x8000 | 101, body);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetData().tones, 16u);
    ASSERT_EQ(page->GetData().bands.Items().size(), 1u);
    EXPECT_EQ(page->GetData().bands.Items()[0].tone, 5u);
    // The conversion changes the stored record itself. Clearing the flag is what keeps it from
    // being swapped a second time.
    EXPECT_EQ(WORD(page->m_pRecord->wType), 101) << "the flag is cleared"; // a copy: records are packed
    EXPECT_EQ(page->Overview().m_aSeries[0].GetSize(), 16);

    Bytes snr(8226, 0);
    snr[1] = 0x10;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 0x8000 | 132, snr)}), nullptr);
    // The search uses the flagged type, so it finds the record only while the flag is still set.
    EXPECT_EQ(doc->m_pContainer->FindRecord(0x8000 | 132, 0) != nullptr, true) << "132 keeps its flag";
}

TEST_F(TonePagesOpened, PairTypesAreMadeByTheClassCreatorsByName) {
    Bytes bits(6202, 0);
    PutLittleW(bits, 2, 20);
    // Mask 3 gives all three curves; the 1 set for type 486 below adds just the minimum to the
    // current one, which makes two.
    bits[56] = 3;
    Bytes snr8(12346, 0);
    PutLittleW(snr8, 2, 20);
    snr8[56] = 1;
    snr8[58] = 100;
    Bytes bits519(6180, 0);
    PutLittleW(bits519, 1, 30);
    // Code 7 in this byte makes the spacing 8.625 kHz, as the last row of the table expects.
    bits519[34] = 7;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 429, bits), Rec(6, 486, snr8), Rec(6, 519, bits519)}), nullptr);
    struct Made {
        const char* creator;
        WORD type;
        UINT series;
        UINT tones;
        float kHz;
    };
    for (const Made& m : {Made{"CVdslGraph", 429, 3, 20, 4.3125f}, Made{"CVdslSnrGraph", 486, 2, 20, 4.3125f},
                          Made{"CVdslGraph", 519, 1, 30, 8.625f}}) {
        SCOPED_TRACE(m.type);
        MpCreatePageFn create = MpFindCreator(m.creator);
        ASSERT_NE(create, nullptr);
        auto* record = reinterpret_cast<tagMpRecord*>(doc->m_pContainer->FindRecord(m.type, 0));
        ASSERT_NE(record, nullptr);
        // The creator takes a pointer to the record inside the document's container, so the
        // document has to stay open as long as the page is used.
        auto* page = dynamic_cast<CToneGraphPage*>(create(view, record, doc->m_pContainer, nullptr));
        ASSERT_NE(page, nullptr);
        page->SetContainer(doc->m_pContainer);
        ASSERT_TRUE(page->Create(page->m_nTemplateId, view));
        EXPECT_EQ(page->GetData().seriesCount, m.series);
        EXPECT_EQ(page->Overview().m_nTones, m.tones);
        EXPECT_FLOAT_EQ(page->GetData().kHzPerTone, m.kHz);
        EXPECT_EQ(page->Zoom().m_nSeriesCount, m.series);
        // The test made this page itself, so it also ends it: first the window, then the object.
        page->DestroyWindow();
        delete page;
    }
}

} // namespace
} // namespace tonecurves_test

namespace tonecurves_test {
namespace {

// The CSV sections format their numbers without Format; the digits must be
// those Format gives, ties and signs included.
TEST(ToneTexts, FixedTextGivesTheDigitsOfFormat) {
    for (int decimals : {0, 1, 2, 3}) {
        const char16_t* format = decimals == 0   ? u"%.0f"
                                 : decimals == 1 ? u"%.1f"
                                 : decimals == 2 ? u"%.2f"
                                                 : u"%.3f";
        // Odd multiples of 1/16 are exact ties at three decimals, such as 5 / 16 = 0.3125. The
        // values with 0.0005 added come close to a tie but mostly cannot be stored exactly, so
        // they fall to one side of it.
        for (int k = -5000; k <= 5000; k += 7)
            for (double v : {k / 16.0, k / 10.0, k * 4.3125, k / 1000.0 + 0.0005, double(k * 0.1f)}) {
                CString expected;
                expected.Format(format, v);
                ASSERT_EQ(FixedText(v, decimals, false), expected) << v << " " << decimals;
            }
    }
    // Values of every size and sign, floats among them, as the records give.
    std::mt19937_64 random(12345);
    // Drawing the exponent instead of the value spreads the sizes evenly from 1e-8 to 1e12. The
    // generator has a fixed seed, so a failing value comes up again on the next run.
    std::uniform_real_distribution<double> exponent(-8.0, 12.0);
    for (int i = 0; i < 200000; ++i) {
        double v = std::pow(10.0, exponent(random)) * (random() % 2 ? -1.0 : 1.0);
        // Every second value goes through float, whose rounding leaves other digits behind than a
        // double has.
        if (i % 2) v = double(float(v));
        const int decimals = int(random() % 4);
        CString expected;
        expected.Format(decimals == 0 ? u"%.0f" : decimals == 1 ? u"%.1f" : decimals == 2 ? u"%.2f" : u"%.3f", v);
        ASSERT_EQ(FixedText(v, decimals, false), expected) << v << " " << decimals;
    }
    // 142.3125 is stored exactly, so this is a true tie, and it goes up; rounding to even would
    // give 142,312. The last argument selects the decimal comma.
    EXPECT_EQ(FixedText(142.3125, 3, true), CString(u"142,313"));
    // A negative number keeps its sign even when all its digits round to 0.
    EXPECT_EQ(FixedText(-0.0004, 3, false), CString(u"-0.000"));
    // The carry runs through all the nines and adds a digit in front.
    EXPECT_EQ(FixedText(999.9996, 3, false), CString(u"1000.000"));
}

} // namespace
} // namespace tonecurves_test
