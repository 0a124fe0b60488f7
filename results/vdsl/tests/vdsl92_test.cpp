// The single VDSL page (type 92) through the test host, from records in
// host order and from flagged big-endian ones converted at intake.
#include "vdsl_host.h"

#include "vdsl92page.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

namespace vdsl92_test {
namespace {

using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// RangeEdges fills these members by position, so their order matters even though it differs from
// the order in the body. Swapping snr and loop, for instance, would still compile but move the
// test values to the wrong rows.
struct Direction {
    WORD snr[5], loop[5];
    DWORD power, rate, previous, delay, inp;
};

// The defaults describe a synchronised line in showtime, so a test only changes the fields it is
// about. The three showtime fields together read as 123:04:05, and the near-end count of
// 0xFFFFFFFF reads as a dash in the CRC row.
struct Record92 {
    BYTE sync = 1;
    DWORD state = 0x0801;
    WORD open = 42;
    BYTE showSeconds = 5, showMinutes = 4;
    WORD showHours = 123;
    Direction down{}, up{};
    DWORD farEnd[3] = {1, 2, 3}, nearEnd[3] = {4, 0xFFFFFFFF, 6};
};

// Lays the record out as 12 header bytes, two direction blocks of 58 bytes and six counters: 12 +
// 2 * 58 = 128, and 128 + 6 * 4 = 152. Only words and double words go through w and d, because
// single bytes are the same in either order.
Bytes Body(const Record92& r, bool bigEndian) {
    auto w = [&](Bytes& b, size_t at, WORD v) { bigEndian ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto d = [&](Bytes& b, size_t at, DWORD v) { bigEndian ? PutBigD(b, at, v) : PutLittleD(b, at, v); };
    Bytes b(152, 0);
    b[0] = r.sync;
    d(b, 2, r.state);
    w(b, 6, r.open);
    b[8] = r.showSeconds;
    b[9] = r.showMinutes;
    w(b, 10, r.showHours);
    for (const auto& [at, dir] : {std::pair<size_t, const Direction*>{12, &r.down}, {70, &r.up}}) {
        d(b, at + 0, dir->rate);
        d(b, at + 4, dir->previous);
        d(b, at + 8, dir->delay);
        d(b, at + 12, dir->inp);
        for (size_t i = 0; i < 5; ++i) {
            w(b, at + 16 + 2 * i, dir->loop[i]);
            // These five words belong to no expected row. With a pattern instead of zeros, a page
            // that read them in place of the neighbouring loop or SNR words would not match the
            // expected grid.
            w(b, at + 26 + 2 * i, 0xAAAA);
            w(b, at + 36 + 2 * i, dir->snr[i]);
        }
        d(b, at + 54, dir->power);
    }
    // All far-end counters come before the near-end ones, while the grid pairs them by row: the
    // far FEC count at 128 stands beside the near one at 140.
    for (size_t i = 0; i < 3; ++i) {
        d(b, 128 + 4 * i, r.farEnd[i]);
        d(b, 140 + 4 * i, r.nearEnd[i]);
    }
    return b;
}

// Puts values on a limit next to the first value past it, so that an off-by-one in a range check
// changes a row.
Record92 RangeEdges() {
    Record92 r;
    // SNR margins and attenuations are in tenths of a dB: -640 and 630 still read as -64.0 and
    // 63.0 dB, while -641 and 631 read as dashes. Attenuation does the same between 1270 and 1271.
    r.down = {
        {WORD(-640), WORD(-641), 630, 631, 0}, {1270, 1271, 0, 0, 5}, DWORD(-310), 52000000, 7000, 800, 3};
    // Here an output power of 311 and an impulse noise protection of 0xFFFFFFFF give dashes, while
    // the zeros must read as real values such as 0.0 dB.
    r.up = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 311, 1000, 0, 25, 0xFFFFFFFF};
    return r;
}

class Vdsl92Page : public vdsltest::VdslPages, public ::testing::WithParamInterface<int> {
protected:
    // Null when the protocol does not open or the selected page is not a CVdsl, so callers assert
    // on the result before they touch its grids.
    CVdsl* Open(const Bytes& record) {
        if (!OpenProtocol(GetParam(), {record})) return nullptr;
        return dynamic_cast<CVdsl*>(SelectInGroup(u"Line Result", 92));
    }
};

TEST_P(Vdsl92Page, RangesStatesAndTimesFromEitherByteOrder) {
    const int version = GetParam();
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        // Bit 0x8000 of the type marks a big-endian body, so flag and body order must change
        // together. The page is still looked up as type 92.
        CVdsl* page =
            Open(Rec(version, bigEndian ? WORD(0x8000 | 92) : WORD(92), Body(RangeEdges(), bigEndian)));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_gridState), (Rows{{u"Parameter", u"Value"},
                                                       {u"Synchronisation:", u"Ok"},
                                                       {u"Modem state:", u"Showtime"},
                                                       {u"Open time:", u"42 Sec."},
                                                       {u"Showtime:", u"123:04:05"}}));
        // Units follow the size of the value: 1000 stays 1000 Bit/s, 7000 becomes 7.00 kbit/s and
        // 52000000 becomes 52.00 Mbit/s. Delays are in hundredths of a millisecond, so 25 reads
        // 0.25 ms.
        EXPECT_EQ(GridTexts(&page->m_gridDirections),
                  (Rows{{u"Parameter", u"Down", u"Up"},
                        {u"SNR margin band 1:", u"-64.0 dB", u"0.0 dB"},
                        {u"SNR margin band 2:", u"-", u"0.0 dB"},
                        {u"SNR margin band 3:", u"63.0 dB", u"0.0 dB"},
                        {u"SNR margin band 4:", u"-", u"0.0 dB"},
                        {u"SNR margin band 5:", u"0.0 dB", u"0.0 dB"},
                        {u"Loop attenuation band 1:", u"127.0 dB", u"0.0 dB"},
                        {u"Loop attenuation band 2:", u"-", u"0.0 dB"},
                        {u"Loop attenuation band 3:", u"0.0 dB", u"0.0 dB"},
                        {u"Loop attenuation band 4:", u"0.0 dB", u"0.0 dB"},
                        {u"Loop attenuation band 5:", u"0.5 dB", u"0.0 dB"},
                        {u"Output power:", u"-31.0 dBm", u"-"},
                        {u"Net Data Rate:", u"52.00 Mbit/s", u"1000 Bit/s"},
                        {u"Previous bitrate:", u"7.00 kbit/s", u"0 Bit/s"},
                        {u"Interleave delay:", u"8.00 ms", u"0.25 ms"},
                        {u"Impulse noise protection:", u"3", u"-"}}));
        EXPECT_EQ(GridTexts(&page->m_gridCounters), (Rows{{u"Parameter", u"Far", u"Near"},
                                                          {u"FEC:", u"1", u"4"},
                                                          {u"CRC:", u"2", u"-"},
                                                          {u"HEC:", u"3", u"6"}}));
    }
}

TEST_P(Vdsl92Page, SynchronisationAndModemStates) {
    const int version = GetParam();
    struct Case {
        BYTE sync;
        DWORD state;
        size_t stateRows, directionRows;
        std::u16string sync_text, state_text;
    };
    // Only sync 0 reduces the page to headings and the synchronisation row. Sync 2 also reads Fail
    // but keeps all rows, and a state without a text of its own gets the unknown marker.
    const Case cases[] = {{0, 0x0801, 2, 1, u"Fail", u""},
                          {2, 0x0860, 5, 16, u"Fail", u"Orderly shutdown"},
                          {1, 0x0802, 5, 16, u"Ok", u"!!! Unknown value !!!"},
                          {1, 0x01000102, 5, 16, u"Ok", u"Self test complete"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Record92 r = RangeEdges();
        r.sync = c.sync;
        r.state = c.state;
        CVdsl* page = Open(Rec(version, 92, Body(r, false)));
        ASSERT_NE(page, nullptr);
        const Rows state = GridTexts(&page->m_gridState);
        ASSERT_EQ(state.size(), c.stateRows);
        EXPECT_EQ(state[1][1], c.sync_text);
        // With sync 0 there is no row 2 to read.
        if (c.stateRows > 2) {
            EXPECT_EQ(state[2][1], c.state_text);
        }
        EXPECT_EQ(GridTexts(&page->m_gridDirections).size(), c.directionRows);
        EXPECT_EQ(GridTexts(&page->m_gridCounters).size(), c.directionRows == 1 ? 1u : 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, Vdsl92Page, ::testing::Values(5, 6));

} // namespace
} // namespace vdsl92_test
