// The PPP trace page through the test host: the ring read oldest first with
// its notice, clamped counts, a ring index out of range, the event times
// and their calendar carries, a record without a date after one with, the
// rate columns of the authentication entry, and the CSV lines.
#include "iptest_host.h"

#include "iptestresource.h"
#include "ppptrace_data.h"

namespace iptest::ppptrace_test {

constexpr int kGrid = IDC_PPPTRACE_GRID, kNotice = IDC_PPPTRACE_NOTICE;

struct Entry {
    DWORD tick;
    BYTE direction, signal;
};

// A trace body: start tick 1000, the date bytes given, the counts, the
// entries from slot 0; with rates the rate block behind the ring.
Bytes Trace(bool rates, const Bytes& date, WORD logged, WORD stored, WORD ring,
            const std::vector<Entry>& entries, WORD rateIndex = 0) {
    Bytes b(rates ? 505 : 495, 0);
    PutLittleD(b, 0, 1000);
    std::copy(date.begin(), date.end(), b.begin() + 4);
    PutLittleW(b, 9, logged);
    PutLittleW(b, 11, stored);
    PutLittleW(b, 13, ring);
    for (size_t i = 0; i < entries.size(); ++i) {
        PutLittleD(b, 15 + 6 * i, 1000 + entries[i].tick);
        b[19 + 6 * i] = entries[i].direction;
        b[20 + 6 * i] = entries[i].signal;
    }
    if (rates) {
        PutLittleW(b, 495, rateIndex);
        PutLittleD(b, 497, 1000);
        PutLittleD(b, 501, 16000);
    }
    return b;
}

// Entry i is i seconds after the start; odd ones received; signals count
// on from 0.
std::vector<Entry> Ring(int count) {
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({DWORD(100 * i), BYTE(i % 2), BYTE(i)});
    return entries;
}
const Bytes kDate = {21, 3, 5, 10, 15};

TEST(PppTraceTime, CarriesIntoTheCalendar) {
    const struct {
        PppStartTime start;
        DWORD ticks;
        const char16_t* text;
    } cases[] = {
        {{21, 3, 5, 10, 15}, 150, u"05.03.21  10:15:01:500"},
        {{99, 12, 31, 23, 59}, 6000, u"01.01.00  00:00:00:000"},
        {{24, 2, 28, 12, 0}, 8640000, u"29.02.24  12:00:00:000"},
        {{23, 2, 28, 12, 0}, 8640000, u"01.03.23  12:00:00:000"},
        {{21, 1, 25, 0, 0}, 40 * 8640000u, u"06.03.21  00:00:00:000"},
        {{}, 40 * 8640000u + 5 * 360000u + 7, u"40.00.00  05:00:00:070"},
        {{21, 4, 30, 23, 0}, 4294967295u, u"10.09.22  01:27:52:950"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U16(PppTraceTimeText(c.start, c.ticks)), c.text);
}

TEST_F(IpTestPages, PppTraceRingOldestFirst) {
    ASSERT_NE(OpenProtocol(5, {Rec(5, 280, Trace(false, kDate, 100, 80, 30, Ring(80)))}), nullptr);
    CMDlgView* page = SelectInGroup(u"VL 1", 280);
    ASSERT_NE(page, nullptr);
    CSpreadSheet* grid = PageGrid(page, kGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(PageVisible(page, kNotice));
    CString notice;
    page->GetDlgItemText(kNotice, notice);
    EXPECT_EQ(U16(notice), u"Attention: Only the last 80 entries are displayed!");
    const Cells texts = GridTexts(grid);
    ASSERT_EQ(texts.size(), 81u);
    EXPECT_EQ(texts[0], (std::vector<std::u16string>{u"Time:", u"Direction:", u"Info:"}));
    EXPECT_EQ(texts[1], (std::vector<std::u16string>{u"05.03.21  10:15:30:000", u"Tx",
                                                     u"IPCP config not acknowledge"}));
    EXPECT_EQ(texts[50],
              (std::vector<std::u16string>{u"05.03.21  10:16:19:000", u"Rx", u"Unknown trace signal"}));
    EXPECT_EQ(texts[51], (std::vector<std::u16string>{u"05.03.21  10:15:00:000", u"Tx", u"PPPoE running"}));
    EXPECT_EQ(texts[80],
              (std::vector<std::u16string>{u"05.03.21  10:15:29:000", u"Rx", u"IPCP config acknowledge"}));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid->GetItemFgColour(1, c), RGB(0, 0, 255));
        EXPECT_EQ(grid->GetItemFgColour(80, c), RGB(255, 0, 0));
    }
    const std::vector<std::u16string> csv = Section(ExportCsv(), u"PPP Trace");
    ASSERT_EQ(csv.size(), 82u);
    EXPECT_EQ(csv[1], u";Time:;Direction:;Info:;");
    EXPECT_EQ(csv[2], u";05.03.21  10:15:30:000;Tx;IPCP config not acknowledge;");
    EXPECT_EQ(csv[81], u";05.03.21  10:15:29:000;Rx;IPCP config acknowledge;");
}

// Stored counts and ring indexes: 12 of 12 without notice, 100 stored
// shows 80, a ring index of 81 shows and exports nothing, a short record
// shows the entries it holds.
TEST_P(IpTestVersions, PppTraceCounts) {
    const int version = GetParam();
    Bytes cut = Trace(false, kDate, 5, 5, 0, Ring(5));
    cut.resize(15 + 6 * 3 + 2);
    const struct {
        const char* name;
        Bytes body;
        size_t rows;
        bool notice;
        size_t csvLines;
    } cases[] = {
        {"12 of 12", Trace(false, kDate, 12, 12, 0, Ring(12)), 12, false, 14},
        {"100 stored", Trace(false, kDate, 100, 100, 0, Ring(80)), 80, false, 82},
        {"ring index 81", Trace(false, kDate, 100, 80, 81, Ring(80)), 0, false, 0},
        {"short record", cut, 3, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 142, c.body)}), nullptr);
        CMDlgView* page = SelectInGroup(u"Config", 142);
        ASSERT_NE(page, nullptr);
        const Cells rows = Rows(GridTexts(PageGrid(page, kGrid)));
        ASSERT_EQ(rows.size(), c.rows);
        if (c.rows) {
            EXPECT_EQ(rows.back()[0], U16(PppTraceTimeText({21, 3, 5, 10, 15}, DWORD(100 * (c.rows - 1)))));
        }
        CString notice;
        page->GetDlgItemText(kNotice, notice);
        EXPECT_EQ(PageVisible(page, kNotice) && !notice.IsEmpty(), c.notice);
        EXPECT_EQ(Section(ExportCsv(), u"PPP Trace").size(), c.csvLines);
    }
}

// A record without a date shows the zero date, whatever another trace
// opened before it held, on the page and in the CSV.
TEST_F(IpTestPages, PppTraceWithoutDateStandsAlone) {
    const std::vector<Entry> entries = {{150, 0, 6}};
    ASSERT_NE(OpenProtocol(6, {Rec(6, 280, Trace(false, kDate, 1, 1, 1, entries)),
                               Rec(6, 228, Trace(true, Bytes(5, 0), 1, 1, 1, entries))}),
              nullptr);
    ASSERT_NE(SelectInGroup(u"VL 1", 280), nullptr);
    CMDlgView* page = SelectInGroup(u"VL 1", 228);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(GridTexts(PageGrid(page, kGrid))), (Cells{{u"00.00.00  00:00:01:500", u"Tx", u"PADI"}}));
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(Section(csv, u"PPP Trace", 0).back(), u";05.03.21  10:15:01:500;Tx;PADI;");
    EXPECT_EQ(Section(csv, u"PPP Trace", 1).back(), u";00.00.00  00:00:01:500;Tx;PADI;");
}

// The rate columns come with the authentication entry the rate index
// names (PAP acknowledge or CHAP success), not with another signal.
// The rates decoded without a window: the authentication entry the rate
// index names carries them, a zero index leaves the rate columns out.
TEST(PppTraceDecode, RatesStandOnTheEntryTheIndexNames) {
    const std::vector<Entry> entries = {{0, 0, 21}, {10, 1, 22}, {20, 1, 26}};
    for (WORD index : {1, 2, 0}) {
        SCOPED_TRACE(index);
        const Bytes body = Trace(true, kDate, 3, 3, 0, entries, index);
        const PppTrace trace = DecodePppTrace(IpBytes{body.data(), body.size()}, 558);
        ASSERT_TRUE(trace.filled);
        EXPECT_EQ(trace.rateColumns, index != 0);
        ASSERT_EQ(trace.rows.size(), 3u);
        if (index == 0) continue;
        EXPECT_TRUE(trace.rows[index].rates);
        EXPECT_EQ(trace.rows[index].rateUp, CString(u"1000 kBit/s"));
        EXPECT_EQ(trace.rows[index].rateDown, CString(u"16000 kBit/s"));
        EXPECT_FALSE(trace.rows[0].rates);
    }
}

// The grid is read before the CSV export: the export pumps messages, and a
// page rebuild it lets through would free the grid under the test.
TEST_F(IpTestPages, PppTraceRates) {
    const std::vector<Entry> entries = {{0, 0, 21}, {10, 1, 22}, {20, 1, 26}};
    for (WORD index : {1, 2, 0}) {
        SCOPED_TRACE(index);
        ASSERT_NE(OpenProtocol(5, {Rec(5, 558, Trace(true, kDate, 3, 3, 0, entries, index))}), nullptr);
        CSpreadSheet* grid = PageGrid(SelectInGroup(u"VL 1", 558), kGrid);
        ASSERT_NE(grid, nullptr);
        const int columns = grid->GetColumnCount();
        const Cells texts = GridTexts(grid);
        const std::vector<std::u16string> csv = Section(ExportCsv(), u"PPP Trace");
        if (index == 0) {
            EXPECT_EQ(columns, 3);
            EXPECT_EQ(csv.size(), 5u);
            continue;
        }
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0], (std::vector<std::u16string>{u"Time:", u"Direction:", u"Info:", u"Data rate up:",
                                                         u"Data rate down:"}));
        EXPECT_EQ(texts[index + 1][3], u"1000 kBit/s");
        EXPECT_EQ(texts[index + 1][4], u"16000 kBit/s");
        EXPECT_EQ(texts[1][3], u"");
        ASSERT_EQ(csv.size(), 6u);
        EXPECT_EQ(csv[size_t(index) + 3], u";;;Data rate up:;1000 kBit/s;Data rate down:;16000 kBit/s;");
    }
}

} // namespace iptest::ppptrace_test
