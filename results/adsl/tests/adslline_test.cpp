// The ADSL line result page through the test host: a classic record read
// where its page reads it, converted at intake when it came big-endian.
#include "adsl_host.h"

#include "adslpage.h"
#include "adslresource.h"

#include <gtest/gtest.h>

namespace adslline_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutBigW;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A synchronised type-63 record, its fields in the byte order asked for:
// one rated value (downstream SNR margin 6.0 dB) against a measured -1.0 dB.
Bytes Record63(bool bigEndian, BYTE sync) {
    // Only the 16-bit fields depend on the byte order, so the single bytes below are stored
    // directly.
    auto put = [bigEndian](Bytes& b, size_t at, WORD v) { bigEndian ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    Bytes data(426, 0);
    data[1] = 13;  // configured mode
    data[2] = 1;   // target margin 6 dB
    data[3] = 255; // shutdown mode not present
    // A length byte followed by that many digits: the page is expected to show "123" as its own
    // number.
    data[4] = 3;
    data[5] = '1';
    data[6] = '2';
    data[7] = '3';
    data[30] = sync;
    // This is the cause, which the page shows as "Protocol error" when sync is 0. The following
    // bytes are the activation time of 5 seconds and then the showtime as seconds, minutes and a
    // 16-bit hour count: 11, 20 and 2 read as 2:20:11.
    data[31] = 15;
    data[32] = 5;
    data[33] = 11;
    data[34] = 20;
    put(data, 35, 2);
    data[37] = 13; // detected mode
    // Two reference sets of eleven words each: 382 + 22 = 404, and 404 + 22 = 426 ends the body.
    // These filler values leave a quantity unrated, so the one real limit written next is the only
    // one to produce an evaluation row.
    for (size_t set : {size_t(382), size_t(404)})
        for (size_t w = 0; w < 11; ++w)
            put(data, set + 2 * w, (w >= 1 && w <= 3) ? 0x7FFF : 0xFFFF);
    put(data, 382 + 2, 60);
    // The measured block starts 52 bytes after the sync byte, and the margin is its word 1, as in
    // the reference set. Values are signed tenths: -10 is -1.0 dB, which misses the limit of 60,
    // or 6.0 dB.
    put(data, 30 + 52 + 2, WORD(-10));
    return data;
}

class AdslLinePage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {};

// Opens the same values in both byte orders and expects identical texts, so a field that escapes
// the conversion at intake fails in the flagged pass.
TEST_P(AdslLinePage, ClassicRecordWithEvaluation) {
    const int version = GetParam();
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        const WORD type = bigEndian ? WORD(0x8000 | 63) : 63;
        ASSERT_NE(OpenProtocol(version, {RecordFrom4(version, type, Record63(bigEndian, 1))}), nullptr);
        auto* page = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", 63));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_strSync, CString(u"Ok"));
        EXPECT_EQ(page->m_strActivation, CString(u"5 Sec."));
        EXPECT_EQ(page->m_strShowtime, CString(u"2:20:11"));
        EXPECT_EQ(page->m_strOwnNumber, CString(u"123"));
        EXPECT_EQ(page->m_strTargetMargin, CString(u"6 dB"));
        EXPECT_EQ(page->m_strConfiguredMode, CString(u"ADSL ITU-T G.992.1 Annex A"));
        EXPECT_EQ(page->m_strDetectedMode, CString(u"ADSL2+ ITU-T G.992.5 Annex A"));
        // The shutdown byte 255 removes its label, while the target margin byte holds a real value
        // and keeps its own.
        EXPECT_FALSE(PageVisible(page, IDC_ADSL_SHUTDOWN_LABEL));
        EXPECT_TRUE(PageVisible(page, IDC_ADSL_TARGET_MARGIN_LABEL));
        EXPECT_FALSE(PageVisible(page, IDC_ADSL_CAUSE_LABEL));
        EXPECT_TRUE(PageVisible(page, IDC_ADSL_EVALUATION_GRID));
        CSpreadSheet* grid = PageGrid(page, IDC_ADSL_EVALUATION_GRID);
        ASSERT_NE(grid, nullptr);
        const auto rows = GridTexts(grid);
        // Two leading rows and the single rated value. More rows would mean that a filler
        // reference was taken for a limit.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"SNR margin:", u"SNR margin", u"6.0 dB", u"not OK", u"", u""}));
        EXPECT_EQ(grid->GetItemBkColour(2, 3), RGB(255, 0, 0));
        EXPECT_EQ(grid->GetItemFgColour(2, 3), RGB(255, 255, 255));
    }
}

// The reference and measured values are the same as in the synchronised case, so the sync byte
// alone must bring up the cause and hide the evaluation.
TEST_P(AdslLinePage, UnsynchronisedLineHidesTheEvaluation) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {RecordFrom4(version, 63, Record63(false, 0))}), nullptr);
    auto* page = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", 63));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_strSync, CString(u"Failed"));
    EXPECT_EQ(page->m_strCause, CString(u"Protocol error"));
    EXPECT_TRUE(PageVisible(page, IDC_ADSL_CAUSE));
    EXPECT_FALSE(PageVisible(page, IDC_ADSL_EVALUATION_GRID));
    EXPECT_FALSE(PageVisible(page, IDC_ADSL_EVALUATION_LABEL));
    EXPECT_FALSE(PageVisible(page, IDC_ADSL_DETECTED_MODE));
}

// 112 reads its body where the container version puts it.
TEST_P(AdslLinePage, NewerTypeThroughTheContainerBody) {
    const int version = GetParam();
    // Type 112 has its own offsets: configured mode at byte 0, sync at 29, activation time at 31,
    // showtime from 32 and detected mode at 36. The record is built by Rec, not RecordFrom4,
    // because this type's body does not start at record byte 4.
    Bytes data(478, 0);
    data[0] = 8;   // configured mode
    data[1] = 255; // no target margin
    data[2] = 1;
    data[29] = 1;
    data[31] = 4;
    data[32] = 1;
    data[33] = 2;
    PutBigW(data, 34, 3);
    data[36] = 19;
    // Each reference set is 21 bytes of mixed width, so 457 + 21 = 478 ends the body. Words and
    // double words get different filler values, and both leave their quantity unrated.
    for (size_t set : {size_t(436), size_t(457)}) {
        for (size_t at : {size_t(0), size_t(2), size_t(4), size_t(13)})
            PutBigW(data, set + at, 0x7FFF);
        viewerhost::PutBigD(data, set + 6, 0xFFFFFFFF);
        viewerhost::PutBigD(data, set + 15, 0xFFFFFFFF);
        PutBigW(data, set + 11, 0xFFFF);
        PutBigW(data, set + 19, 0xFFFF);
    }
    PutBigW(data, 436 + 11, 64); // interleave depth at most 64
    // The measured block begins at 29 + 108 = 137 and keeps the depth at offset 11, like the
    // reference set. Here the limit is a maximum, so 128 against 64 is not OK, whereas the SNR
    // margin fails by being too low.
    PutBigW(data, 29 + 108 + 11, 128);
    ASSERT_NE(OpenProtocol(version, {Rec(version, WORD(0x8000 | 112), data)}), nullptr);
    auto* page = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", 112));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_strConfiguredMode, CString(u"ADSL2+ ITU-T G.992.5 Annex A"));
    EXPECT_EQ(page->m_strShutdown, CString(u"Orderly"));
    EXPECT_FALSE(PageVisible(page, IDC_ADSL_TARGET_MARGIN_LABEL));
    EXPECT_EQ(page->m_strShowtime, CString(u"3:02:01"));
    EXPECT_EQ(page->m_strActivation, CString(u"4 Sec."));
    EXPECT_EQ(page->m_strDetectedMode, CString(u"ADSL2+ ITU-T G.992.5 Annex B"));
    const auto rows = GridTexts(PageGrid(page, IDC_ADSL_EVALUATION_GRID));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"Interleave depth:", u"Interl. depth", u"64", u"not OK", u"", u""}));
}

// Also covers the AdslLinePage tests defined further down, because gtest expands the suite when
// the tests are registered for the run, not at this point.
INSTANTIATE_TEST_SUITE_P(Versions, AdslLinePage, ::testing::Values(5, 6));

} // namespace
} // namespace adslline_test

namespace adslline_test {
namespace {

// Visibility and texts of records read at record byte 4, one type each.
TEST_P(AdslLinePage, LabelsHiddenByRecord) {
    const int version = GetParam();
    // The lists hidden and shown name the controls to check; a control in neither list is not
    // checked. The margin byte of type 41 is tried with 255, which hides the label, and with 3,
    // which shows the unknown-value text.
    struct Case {
        WORD type;
        size_t size;
        std::vector<std::pair<size_t, BYTE>> bytes;
        const char16_t *sync, *detected, *margin;
        std::vector<int> hidden, shown;
    } cases[] = {
        // 23 carries no detected mode: a synchronised line hides "detected:".
        {23, 197, {{28, 1}}, u"Ok", u"", u"-",
         {IDC_ADSL_CAUSE_LABEL, IDC_ADSL_CAUSE, IDC_ADSL_DETECTED_LABEL, IDC_ADSL_EVALUATION_GRID},
         {IDC_ADSL_TARGET_MARGIN_LABEL, IDC_ADSL_DETECTED_MODE}},
        {41, 298, {{2, 255}, {3, 3}, {30, 1}, {37, 10}}, u"Ok", u"Not specified", u"",
         {IDC_ADSL_TARGET_MARGIN_LABEL, IDC_ADSL_CAUSE_LABEL}, {IDC_ADSL_SHUTDOWN_LABEL, IDC_ADSL_DETECTED_LABEL}},
        {41, 298, {{2, 3}, {30, 1}, {37, 40}}, u"Ok", u"Not specified", u"!!! Unknown value !!!", {},
         {IDC_ADSL_TARGET_MARGIN_LABEL}},
        // 76 has no cause: "Failed" with an empty cause, the grid hidden.
        {76, 457, {{29, 0}, {30, 10}}, u"Failed", u"", u"Max dB",
         {IDC_ADSL_EVALUATION_GRID, IDC_ADSL_EVALUATION_LABEL, IDC_ADSL_DETECTED_LABEL, IDC_ADSL_DETECTED_MODE},
         {IDC_ADSL_CAUSE_LABEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Bytes not listed stay 0. The cause byte is among them, which is why an empty cause is
        // expected for each case.
        Bytes data(c.size, 0);
        for (auto [at, value] : c.bytes)
            data[at] = value;
        ASSERT_NE(OpenProtocol(version, {RecordFrom4(version, c.type, data)}), nullptr);
        auto* page = dynamic_cast<CADSL*>(SelectInGroup(u"Line Result", c.type));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_strSync, CString(c.sync));
        EXPECT_EQ(page->m_strDetectedMode, CString(c.detected));
        EXPECT_EQ(page->m_strTargetMargin, CString(c.margin));
        EXPECT_TRUE(page->m_strCause.IsEmpty());
        for (int id : c.hidden)
            EXPECT_FALSE(PageVisible(page, id)) << id;
        for (int id : c.shown)
            EXPECT_TRUE(PageVisible(page, id)) << id;
    }
}

} // namespace
} // namespace adslline_test
