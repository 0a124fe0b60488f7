// The result evaluation rows of the classic ADSL records.
#include "result_pages.h"

#include "evaluation_data.h"

#include <gtest/gtest.h>

namespace evaluation_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;

struct Expected {
    const char16_t *label, *tester;
    const char16_t* down; // threshold text, null: no verdict
    bool downOk;
    const char16_t* up;
    bool upOk;
};

void ExpectRows(const std::vector<AdslEvaluationRow>& rows, const std::vector<Expected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Expected& e = expected[i];
        EXPECT_EQ(rows[i].label, CString(e.label));
        EXPECT_EQ(rows[i].testerLabel, CString(e.tester));
        EXPECT_EQ(rows[i].down.shown, e.down != nullptr);
        EXPECT_EQ(rows[i].up.shown, e.up != nullptr);
        if (e.down) {
            EXPECT_EQ(rows[i].down.threshold, CString(e.down));
            EXPECT_EQ(rows[i].down.ok, e.downOk);
        }
        if (e.up) {
            EXPECT_EQ(rows[i].up.threshold, CString(e.up));
            EXPECT_EQ(rows[i].up.ok, e.upOk);
        }
    }
}

// A type-63 record whose rated values are all "none".
Bytes Record63() {
    Bytes data(426, 0);
    for (size_t set : {size_t(382), size_t(404)})
        for (size_t w = 0; w < 11; ++w)
            PutLittleW(data, set + 2 * w, (w >= 1 && w <= 3) ? 0x7FFF : 0xFFFF);
    return data;
}

constexpr size_t kDown63 = 30 + 52, kUp63 = 30 + 74, kRatedDown63 = 382, kRatedUp63 = 404;

TEST(AdslEvaluation, LineFigureRows) {
    Bytes data = Record63();
    PutLittleW(data, kRatedDown63 + 0, 80); // relative capacity, at most
    PutLittleW(data, kDown63 + 0, 90);
    PutLittleW(data, kRatedDown63 + 2, 60); // SNR margin 6.0 dB, at least
    PutLittleW(data, kDown63 + 2, WORD(-10));
    PutLittleW(data, kRatedUp63 + 2, 60);
    PutLittleW(data, kUp63 + 2, 60);
    PutLittleW(data, kRatedUp63 + 6, 400); // attenuation, at most
    PutLittleW(data, kUp63 + 6, 399);
    PutLittleW(data, kRatedDown63 + 8, 500); // ATM fast: measured 0, row out
    PutLittleW(data, kRatedDown63 + 10, 800); // ATM interleaved, one-sided
    PutLittleW(data, kDown63 + 10, 1000);
    ExpectRows(BuildAdslEvaluation(IsdnBytes{data.data(), data.size()}, 63),
               {
                   {u"Relative capacity:", u"Rel.capacity", u"80 %", false, nullptr, false},
                   // -1.0 dB measured against 6.0 dB fails; equality passes.
                   {u"SNR margin:", u"SNR margin", u"6.0 dB", false, u"6.0 dB", true},
                   {u"Attenuation:", u"Attenuation", nullptr, false, u"40.0 dB", true},
                   {u"ATM interleaved bitrate:", u"ATM", u"800 kbit/s", true, nullptr, false},
               });
}

TEST(AdslEvaluation, NoRatedValuesAndShortRecords) {
    const Bytes none = Record63();
    EXPECT_TRUE(BuildAdslEvaluation(IsdnBytes{none.data(), none.size()}, 63).empty());
    // Types without rated values, and a flagged type word.
    EXPECT_TRUE(BuildAdslEvaluation(IsdnBytes{none.data(), none.size()}, 29).empty());
    EXPECT_TRUE(BuildAdslEvaluation(IsdnBytes{none.data(), none.size()}, 0x8000 | 63).empty());

    // Cut inside the downstream rated set: only the fields it holds count.
    Bytes data = Record63();
    PutLittleW(data, kRatedDown63 + 2, 30);
    PutLittleW(data, kDown63 + 2, 35);
    PutLittleW(data, kRatedDown63 + 6, 300);
    data.resize(kRatedDown63 + 5);
    ExpectRows(BuildAdslEvaluation(IsdnBytes{data.data(), data.size()}, 63),
               {{u"SNR margin:", u"SNR margin", u"3.0 dB", true, nullptr, false}});
}

// Line value sets of 76 (19 bytes, no relative capacity) and 87 (21 bytes).
TEST(AdslEvaluation, LineValueRows) {
    struct Case {
        WORD type;
        size_t size, setLength, ratedDown;
        BYTE latencyUp;
        std::vector<Expected> rows;
    } cases[] = {
        {76, 457, 19, 419, 0,
         {{u"ATM interleaved bitrate:", u"ATM (int.)", u"4294967294 kbit/s", true, nullptr, false},
          {u"Output power:", u"Outp. power", u"-2.0 dBm", true, nullptr, false},
          {u"SATN:", u"SATN", nullptr, false, u"10.0 dB", false}}},
        {87, 466, 21, 424, 1,
         {{u"ATM fast bitrate:", u"ATM (fast)", u"4294967294 kbit/s", true, nullptr, false},
          {u"Relative capacity:", u"Rel.capacity", u"50 %", true, nullptr, false},
          {u"Output power:", u"Outp. power", u"-2.0 dBm", true, nullptr, false},
          {u"SATN:", u"SATN", nullptr, false, u"10.0 dB", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes data(c.size, 0);
        const size_t ratedUp = c.ratedDown + c.setLength, down = 29 + 96, up = down + c.setLength;
        for (size_t set : {c.ratedDown, ratedUp}) {
            for (size_t at : {size_t(0), size_t(2), size_t(4), size_t(13)})
                PutLittleW(data, set + at, 0x7FFF);
            PutLittleD(data, set + 6, 0xFFFFFFFF);
            PutLittleW(data, set + 11, 0xFFFF);
            PutLittleD(data, set + 15, 0xFFFFFFFF);
            if (c.setLength == 21) PutLittleW(data, set + 19, 0xFFFF);
        }
        PutLittleD(data, c.ratedDown + 6, 0xFFFFFFFE); // unsigned 32-bit rate
        PutLittleD(data, down + 6, 0xFFFFFFFF);
        PutLittleW(data, c.ratedDown + 2, WORD(-20)); // -2.0 dBm against 0.5 dBm
        PutLittleW(data, down + 2, 5);
        PutLittleW(data, ratedUp + 13, 100); // SATN at least 10.0 dB
        PutLittleW(data, up + 13, 50);
        if (c.setLength == 21) {
            PutLittleW(data, c.ratedDown + 19, 50);
            PutLittleW(data, down + 19, 50);
        }
        data[up + 10] = c.latencyUp;
        ExpectRows(BuildAdslEvaluation(IsdnBytes{data.data(), data.size()}, c.type), c.rows);
    }
}

} // namespace
} // namespace evaluation_test

namespace evaluation_test {
namespace {

// 114 and 129: one row, the rated rates (up first) against the result
// block's ATM bit rates (far end first).
TEST(AdslEvaluation, AtmBitrateOfTheResultBlockTypes) {
    struct Case {
        WORD type;
        size_t size, block, rated;
    } cases[] = {{114, 216, 40, 208}, {129, 220, 44, 212}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes data(c.size, 0);
        PutLittleD(data, c.rated, 0xFFFFFFFF);     // up: no rated value
        PutLittleD(data, c.rated + 4, 8000);       // down: at least 8000
        PutLittleD(data, c.block + 10 + 14, 100);  // far end
        PutLittleD(data, c.block + 10 + 24 + 14, 7999); // near end
        ExpectRows(BuildAdslEvaluation(IsdnBytes{data.data(), data.size()}, c.type),
                   {{u"ATM bitrate:", u"ATM bitrate", u"8000 kbit/s", false, nullptr, false}});
        PutLittleD(data, c.rated, 100);
        PutLittleD(data, c.block + 10 + 24 + 14, 8000);
        ExpectRows(BuildAdslEvaluation(IsdnBytes{data.data(), data.size()}, c.type),
                   {{u"ATM bitrate:", u"ATM bitrate", u"8000 kbit/s", true, u"100 kbit/s", true}});
    }
}

} // namespace
} // namespace evaluation_test
