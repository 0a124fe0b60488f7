// The modem state trace page on the "Trace" tab and on an older protocol's
// "Text" tab, and its CSV, in a fixed time zone.
#include "vdsl_host.h"

#include "../adsl/adsltrace_data.h"
#include "../adsl/adsltracepage.h"
#include "../adsl/adsltraceresource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

namespace adsltrace_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::CsvSectionLines;
using viewerhost::GridTexts;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

// One trace entry, six bytes in the body: the tick, then kind and code. Ticks count 10 ms, so 100
// make a second and 8640000 a day.
struct Entry {
    DWORD tick;
    BYTE kind, code;
};

// The fields of a trace body, with defaults that the tests override. refTick and date name the
// same moment, so an entry's time is the date plus (tick - refTick) * 10 ms: tick 1500 gives 30
// April 23:59:05.
struct Trace {
    size_t capacity = 80;
    DWORD refTick = 1000;
    BYTE date[5] = {24, 4, 30, 23, 59}; // year byte, month, day, hour, minute
    // A total above stored brings up the attention line; ring is the index of the oldest entry
    // once the buffer is full.
    WORD total = 0, stored = 0, ring = 0;
    // Must not hold more than capacity entries, since TraceBody sizes the buffer by capacity;
    // unused places stay zero.
    std::vector<Entry> entries; // stored from entry 0 on
    // Goes with the 0x8000 flag in the record type, which has the body converted at intake.
    bool bigEndian = false;
};

// The trace layout from byte 0 (a type-74 body).
Bytes TraceBody(const Trace& t) {
    auto w = [&t](Bytes& b, size_t at, WORD v) { t.bigEndian ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto d = [&t](Bytes& b, size_t at, DWORD v) { t.bigEndian ? PutBigD(b, at, v) : PutLittleD(b, at, v); };
    // A 16-byte header and six bytes per entry: 496 bytes for 80 entries, 256 for 40.
    Bytes b(16 + 6 * t.capacity, 0);
    // Byte 0 stays zero; the tick takes bytes 1 to 4 and the date follows at 5.
    d(b, 1, t.refTick);
    for (size_t i = 0; i < 5; ++i)
        b[5 + i] = t.date[i];
    w(b, 10, t.total);
    w(b, 12, t.stored);
    w(b, 14, t.ring);
    for (size_t i = 0; i < t.entries.size(); ++i) {
        // Entry 1, for example, has its tick at 22, its kind at 26 and its code at 27.
        d(b, 16 + 6 * i, t.entries[i].tick);
        b[20 + 6 * i] = t.entries[i].kind;
        b[21 + 6 * i] = t.entries[i].code;
    }
    return b;
}

// Entries numbered by their code, a second apart.
std::vector<Entry> Numbered(size_t count) {
    // Entry 39 gets tick 4900, which is 39 seconds after the default refTick.
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back({DWORD(1000 + 100 * i), 7, BYTE(i)});
    return entries;
}

class AdslTracePage : public vdsltest::VdslPages {
protected:
    // Lives as long as the fixture, so the expected times do not depend on the machine's zone.
    vdsltest::UtcTimeZone utc;
    // Null when the selected page is of another class; the callers assert on it before use.
    CADSLTrace* TextPage(const std::u16string& tab = u"Text") {
        return dynamic_cast<CADSLTrace*>(SelectPage(u"Trace", tab));
    }
};

// A buffer that is not full is shown in stored order, not sorted by time. Kind 1 reads U->N and
// kind 2 N->U, while kinds 3 and 4 show no direction.
TEST_F(AdslTracePage, EntriesWithTheirTimesDirectionsAndColours) {
    Trace t;
    t.total = 5;
    t.stored = 4;
    // Against refTick 1000, 9000 ticks are 90 s and turn 23:59:00 into 00:00:30 on 1 May; 8640000
    // are one day, 500 are 5 s, and the last entry falls on the reference itself. Code 200 is the
    // 0xC8 of the unknown signal.
    t.entries = {{1000 + 9000, 3, 8}, {1000 + 8640000, 1, 4}, {1500, 2, 200}, {1000, 4, 15}};
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 74, TraceBody(t))}), nullptr);
        CADSLTrace* page = TextPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID)),
                  (std::vector<Lines>{{u"Time:", u"Direction:", u"Info:"},
                                      {u"01.05.2024  00:00:30:000", u"", u"Wait for activating"},
                                      {u"01.05.2024  23:59:00:000", u"U->N", u"Close"},
                                      {u"30.04.2024  23:59:05:000", u"N->U", u"Unknown signal [0xC8]"},
                                      {u"30.04.2024  23:59:00:000", u"", u"Protocol error"}}));
        CSpreadSheet* grid = PageGrid(page, IDC_ADSL_TRACE_GRID);
        // Row 2 is the U->N entry, row 3 the one with the unknown code.
        EXPECT_EQ(grid->GetItemFgColour(2, 0), RGB(0, 0, 255));
        EXPECT_EQ(grid->GetItemFgColour(3, 2), RGB(255, 0, 0));
        // 5 entries in total stand against 4 stored; the text names the capacity of 80, not the
        // stored count.
        EXPECT_TRUE(PageVisible(page, IDC_ADSL_TRACE_ATTENTION));
        EXPECT_EQ(page->m_strAttention, CString(u"Attention: Only the last 80 entries are displayed!"));
    }
}

// A full buffer is read as a ring: with index 30 the rows run over entries 30 to 79 and then 0 to
// 29. Index 80, one past the last entry, reads like 0.
TEST_F(AdslTracePage, FullRingsStartAtTheOldestEntry) {
    struct Case {
        WORD ring;
        BYTE first, last; // codes of the first and the last row
    };
    for (const Case& c : {Case{30, 30, 29}, Case{0, 0, 79}, Case{80, 0, 79}}) {
        SCOPED_TRACE(c.ring);
        Trace t;
        t.total = t.stored = 80;
        t.ring = c.ring;
        t.entries = Numbered(80);
        // Codes from 32 up become 0, so entries 29 and 30 keep their own codes and entry 79 gets
        // 0.
        for (Entry& e : t.entries)
            e.kind = 3, e.code = e.code < 32 ? e.code : 0;
        ASSERT_NE(OpenProtocol(6, {Rec(6, 74, TraceBody(t))}), nullptr);
        CADSLTrace* page = TextPage();
        ASSERT_NE(page, nullptr);
        const auto rows = GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID));
        ASSERT_EQ(rows.size(), 81u);
        // c.first and c.last pick the entry; its code after the change above gives the expected
        // text.
        EXPECT_EQ(rows[1][2], std::u16string(CString(AdslTraceInfo(3, t.entries[c.first].code)).GetString()));
        EXPECT_EQ(rows[80][2], std::u16string(CString(AdslTraceInfo(3, t.entries[c.last].code)).GetString()));
        // total equals stored, so the attention line stays hidden.
        EXPECT_FALSE(PageVisible(page, IDC_ADSL_TRACE_ATTENTION));
    }
}

// The stored count is cut to what the body holds: 200 claimed, 80 shown, 81 rows with the header.
TEST_F(AdslTracePage, CountsAboveTheCapacityAndRingIndexesPastIt) {
    Trace t;
    t.total = 300;
    t.stored = 200; // rows: the 80 the body holds
    t.entries = Numbered(80);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 74, TraceBody(t))}), nullptr);
    CADSLTrace* page = TextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID)).size(), 81u);

    // An index of 80 is still accepted, 81 is not: the grid keeps its header alone and the CSV has
    // no text for the section.
    t.ring = 81;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 74, TraceBody(t))}), nullptr);
    // Looked up again, since the pointer above belongs to the protocol opened before.
    page = TextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID)).size(), 1u);
    EXPECT_TRUE(CsvSection(ExportCsv(), u"Text").empty());
}

// Flagged records are converted at intake on the body the page and the CSV
// read, where the container version puts it.
TEST_F(AdslTracePage, Type36OfFortyAndFlaggedRecordsConvertedAtIntake) {
    Trace t;
    t.capacity = 40;
    t.total = 57;
    t.stored = 40;
    t.entries = Numbered(40);
    t.bigEndian = true;
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 36, TraceBody(t))}), nullptr);
        CADSLTrace* page = TextPage();
        ASSERT_NE(page, nullptr);
        const auto rows = GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID));
        ASSERT_EQ(rows.size(), 41u);
        // Row 40 is entry 39, 39 s after the reference; ticks left in big-endian order would give
        // another time.
        EXPECT_EQ(rows[40][0], u"30.04.2024  23:59:39:000");
        // 57 in total stand against 40 stored, and the limit named is that of the 40-entry body.
        EXPECT_EQ(page->m_strAttention, CString(u"Attention: Only the last 40 entries are displayed!"));
    }
}

// Export and page must agree on the same body, though the CSV prints two year digits and the grid
// four. Kind 3 has no direction, which leaves an empty field between two semicolons.
TEST_F(AdslTracePage, FlaggedType74ExportsAsItShowsInBothVersions) {
    Trace t;
    t.date[0] = 23;
    t.total = t.stored = 2;
    t.entries = {{1000 + 9000, 1, 4}, {1000 + 100, 3, 32}};
    t.bigEndian = true;
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 74, TraceBody(t))}), nullptr);
        EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Text")),
                  (Lines{u"Text;", u";Time:;Direction:;Info:;", u";01.05.23  00:00:30:000;U->N;Close;",
                         u";30.04.23  23:59:01:000;;Showtime;"}));
        CADSLTrace* page = TextPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID))[1],
                  (Lines{u"01.05.2023  00:00:30:000", u"U->N", u"Close"}));
    }
}

TEST_F(AdslTracePage, PairTraceReadsFromTheSecondByteAndExportsUnderItsTitle) {
    Trace t;
    t.stored = t.total = 1;
    t.entries = {{1000 + 9000, 1, 3}};
    // The leading byte is the pair counted from 0, so 2 makes the tab "Text Pair 3", and the whole
    // trace layout moves up by one byte.
    Bytes body{2};
    const Bytes trace = TraceBody(t);
    body.insert(body.end(), trace.begin(), trace.end());
    ASSERT_NE(OpenProtocol(6, {Rec(6, 348, body)}), nullptr);
    CADSLTrace* page = TextPage(u"Text Pair 3");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID))[1],
              (Lines{u"01.05.2024  00:00:30:000", u"U->N", u"Open"}));
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Text Pair 3")),
              (Lines{u"Text Pair 3;", u";Time:;Direction:;Info:;", u";01.05.24  00:00:30:000;U->N;Open;"}));
}

// The time of one entry: each record's own reference tick, its date or,
// without one, the date of the dated trace record before it; the calendar
// where the reference is a date, single carries where it is none.
TEST_F(AdslTracePage, EventTimesByTheReferenceDate) {
    struct Dated {
        std::array<BYTE, 5> date; // year byte, month, day, hour, minute
        DWORD elapsed;            // ticks after the reference
    };
    // 30 April plus 40 days is 9 June; 31 January 2023 plus 30 days is 2 March, as February has 28
    // days; 720000 ticks are two hours, enough to reach 29 February 2024. Month 13 rolls over to
    // January of the next year. Day 0 at 23:59 plus 90 s carries to day 1. A dated record that
    // comes after an undated one does not lend it its date.
    struct Case {
        const char* name;
        std::vector<Dated> records; // type 74, in container order
        // Counts from 0 among the records, so 1 means the second one.
        int shown;                  // the record whose time is read
        // Without a date both forms print the same: 8640000 + 360000 + 150 ticks are one day, one
        // hour and 1.5 s, shown as 01.00.00 01:00:01:500.
        std::u16string csv, grid;
    } cases[] = {
        {"90 seconds past 30 April 23:59",
         {{{23, 4, 30, 23, 59}, 9000}},
         0,
         u"01.05.23  00:00:30:000",
         u"01.05.2023  00:00:30:000"},
        {"40 days later",
         {{{24, 4, 30, 23, 59}, 40 * 8640000}},
         0,
         u"09.06.24  23:59:00:000",
         u"09.06.2024  23:59:00:000"},
        {"no date: the previous record's",
         {{{24, 2, 28, 23, 0}, 0}, {{0, 0, 0, 0, 0}, 150}},
         1,
         u"28.02.24  23:00:01:500",
         u"28.02.2024  23:00:01:500"},
        {"no date and none before: the time still counts",
         {{{0, 0, 0, 0, 0}, 8640000 + 360000 + 150}, {{24, 2, 28, 23, 0}, 0}},
         0,
         u"01.00.00  01:00:01:500",
         u"01.00.00  01:00:01:500"},
        {"month 13: January of the next year",
         {{{23, 13, 5, 10, 0}, 3000}},
         0,
         u"05.01.24  10:00:30:000",
         u"05.01.2024  10:00:30:000"},
        {"month 13 past the year's end",
         {{{23, 13, 31, 23, 59}, 9000}},
         0,
         u"01.02.24  00:00:30:000",
         u"01.02.2024  00:00:30:000"},
        {"the leap day stays",
         {{{24, 2, 28, 23, 0}, 720000}},
         0,
         u"29.02.24  01:00:00:000",
         u"29.02.2024  01:00:00:000"},
        {"30 days past 31 January",
         {{{23, 1, 31, 12, 0}, 30 * 8640000}},
         0,
         u"02.03.23  12:00:00:000",
         u"02.03.2023  12:00:00:000"},
        {"day 0: single carries",
         {{{23, 5, 0, 23, 59}, 9000}},
         0,
         u"01.05.23  00:00:30:000",
         u"01.05.2023  00:00:30:000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records;
        for (const Dated& d : c.records) {
            Trace t;
            std::copy(d.date.begin(), d.date.end(), t.date);
            t.total = t.stored = 1;
            // The single entry is placed relative to the reference tick, so elapsed is its whole
            // distance from the date.
            t.entries = {{t.refTick + d.elapsed, 1, 4}};
            records.push_back(Rec(6, 74, TraceBody(t)));
        }
        ASSERT_NE(OpenProtocol(6, records), nullptr);
        EXPECT_EQ(CsvSectionLines(ExportCsv(), u"Text", c.shown),
                  (Lines{u"Text;", u";Time:;Direction:;Info:;", u";" + c.csv + u";U->N;Close;"}));
        CADSLTrace* page = dynamic_cast<CADSLTrace*>(SelectPage(u"Trace", u"Text", c.shown));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID))[1][0], c.grid);
    }
}

TEST_F(AdslTracePage, OlderProtocolShowsItsTrace) {
    Trace t;
    t.capacity = 40;
    t.total = t.stored = 1;
    t.entries = {{1000, 2, 36}};
    // The block is given the body from byte 1 on, without the unused byte 0. The entry's tick
    // equals refTick, so the time shown is the date itself.
    const Bytes body = TraceBody(t);
    ASSERT_NE(OpenFile(viewerhost::OldBlockProtocolFile(
                  {viewerhost::OldBlock(36, 256, Bytes(body.begin() + 1, body.end()))})),
              nullptr);
    // The older protocol is taken in as a container of its blocks.
    CADSLTrace* page = TextPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_TRACE_GRID)),
              (std::vector<Lines>{{u"Time:", u"Direction:", u"Info:"},
                                  {u"30.04.2024  23:59:00:000", u"N->U", u"Connection opened"}}));
}

} // namespace
} // namespace adsltrace_test
