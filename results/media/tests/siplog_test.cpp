// The SIP message log: message texts, entry times against the reference
// date, the ring order and its limits, row colours and the CSV lines.
#include "media_host.h"
#include "mediarows.h"

#include "voip/siplog_data.h"

namespace mediatest {
namespace siplog_test {

// Not zero, so code that forgot to add the offset would read the four zero bytes before the block
// and take the log for absent.
constexpr size_t kAt = 4; // the log's place in the test bodies

// An entry takes 7 bytes in the body without padding: code at 0, direction at 2, tick at 3. The
// struct may be padded, so LogBody writes it field by field.
struct Entry {
    WORD code;
    BYTE direction;
    DWORD tick;
};

// A body holding a log block at kAt: present, wrapped, fill, reference tick
// and date, the entries given from index 0 on.
Bytes LogBody(BYTE present, BYTE wrapped, BYTE fill, DWORD refTick, std::array<BYTE, 5> date,
              const std::vector<Entry>& entries, size_t size = kAt + kSipLogBlockSize) {
    // Zero-filled, so an entry that is not given still reads as code 0, direction 0, tick 0; the
    // wrapped CSV case counts on 100 such entries. Entries that are given must fit into size.
    Bytes b(size);
    b[kAt] = present;
    b[kAt + 1] = wrapped;
    b[kAt + 2] = fill;
    PutLittleD(b, kAt + 3, refTick);
    std::copy(date.begin(), date.end(), b.begin() + kAt + 7);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The header takes 12 bytes, so entry 0 starts at 4 + 12 = 16 and entry 1 at 23.
        const size_t at = kAt + 12 + 7 * i;
        PutLittleW(b, at, entries[i].code);
        b[at + 2] = entries[i].direction;
        PutLittleD(b, at + 3, entries[i].tick);
    }
    return b;
}

// Runs the screen rows and the CSV writer over the same kind of body, once for each protocol
// version that GetParam() gives.
class SipLog : public MediaPages {
protected:
    // The block of a body, as a page reads it from its record.
    const CMpRecordReader& Reader(const Bytes& body) {
        // The reader points into this member, so the record has to outlive the call; the next call
        // replaces both.
        record = viewerhost::Rec(GetParam(), 136, body);
        reader = CMpRecordReader(record.data(), BYTE(GetParam()));
        return reader;
    }
    std::u16string Csv(const Bytes& body, SipLogReference& ref) {
        const std::filesystem::path path = tmp / "siplog.csv";
        // The share mode is 0, so the handle must be closed before the file is read back.
        // CREATE_ALWAYS empties it, which lets one test export several times.
        HANDLE file = CreateFileW(path.u16string().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(WriteCsvSipLog(file, Reader(body), kAt, ref));
        CloseHandle(file);
        const Bytes bytes = viewerhost::ReadFile(path);
        // The export is UTF-16 with the low byte first, and is put together by hand from byte
        // pairs.
        std::u16string text(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return text;
    }
    // Row 0 of the grid is the heading, so entry n of the display stands in row n + 1. The caller
    // keeps ref, since a later block may need its date.
    IsdnGrid Rows(const Bytes& body, SipLogReference& ref, CString& attention) {
        IsdnGrid grid = MediaGrid({CString(u"Time:"), CString(u"Direction:"), CString(u"Info:")});
        AddSipLogRows(grid, Reader(body), kAt, ref, 2, attention);
        return grid;
    }
    Bytes record;
    CMpRecordReader reader{nullptr, 5};
};

TEST(SipLogTexts, MessagesAndResponses) {
    // Codes 10000 to 10011 give a plain message name; 10012, one past them, already takes the
    // response form with its number.
    const struct {
        WORD code;
        const char16_t* text;
    } cases[] = {
        {10000, u"SIP unknown"},
        {10007, u"SIP register"},
        {10011, u"SIP notify"},
        {10012, u"Response: 10012  [!!! Unknown value !!!]"},
        {407, u"Response: 407  [Proxy authentification required]"},
        {606, u"Response: 606  [Not acceptable]"},
        {199, u"Response: 199  [!!! Unknown value !!!]"},
        {100, u"Response: 100  [Trying]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(GetSipMessageText(c.code).GetString()), c.text) << c.code;
}

TEST(SipLogTexts, TimesAgainstTheReference) {
    // A tick is 10 ms. 7000 - 1000 = 6000 ticks make 60 s, which carries 23:59 into the next day
    // and month; 123456 ticks are 1234.56 s, or 20 min 34.560 s. 850 - 1000 = -150 ticks are -1500
    // ms, split into -01 and -500. Over the wrap, 0xFF - 0xFFFFFF00 is 0x1FF, 511 ticks or 5.110
    // s.
    const struct {
        std::array<int, 5> date; // year, month, day, hour, minute
        DWORD refTick, tick;
        const char16_t* text;
    } cases[] = {
        {{24, 4, 30, 23, 59}, 1000, 7000, u"01.05.24  00:00:00:000"},
        {{24, 2, 28, 10, 0}, 0, 8640000, u"01.03.24  10:00:00:000"},
        {{24, 12, 31, 23, 59}, 5, 6005, u"01.01.25  00:00:00:000"},
        {{24, 6, 1, 8, 0}, 0, 123456, u"01.06.24  08:20:34:560"},
        // Before the reference: negative parts, printed as they come.
        {{24, 4, 30, 23, 59}, 1000, 850, u"30.04.24  23:59:-01:-500"},
        // Across the tick counter's wrap, without overflow.
        {{24, 6, 1, 8, 0}, 0xFFFFFF00u, 0x000000FFu, u"01.06.24  08:00:05:110"},
        {{24, 6, 1, 8, 0}, 0x80000000u, 0x7FFFFFFFu, u"01.06.24  08:00:00:-010"},
    };
    for (const auto& c : cases) {
        SipLogReference ref;
        ref.tick = c.refTick;
        ref.year = c.date[0], ref.month = c.date[1], ref.day = c.date[2], ref.hour = c.date[3],
        ref.minute = c.date[4];
        EXPECT_EQ(std::u16string(FormatSipLogTime(ref, c.tick).GetString()), c.text) << c.tick;
    }
}

TEST_P(SipLog, RingOrderLimitsAndColours) {
    std::vector<Entry> hundred;
    // Entry i lies i seconds after tick 0. Codes repeat after 12 entries and directions after 3,
    // so a wrong starting index shows in the text and the time.
    for (WORD i = 0; i < 100; ++i)
        hundred.push_back({WORD(10000 + i % 12), BYTE(i % 3), DWORD(100 * i)});
    // Without wrap, fill is the number of entries; with wrap, it is the index of the oldest one,
    // and 100 means index 0. Above 100 the block is refused either way. The row counts include the
    // heading.
    const struct {
        BYTE present, wrapped, fill;
        size_t rows;
        size_t firstIndex; // entry shown first
        const char16_t* state;
        bool attention;
    } cases[] = {
        {1, 0, 0, 1, 0, nullptr, false},
        {1, 1, 37, 101, 37, nullptr, true},
        {1, 1, 100, 101, 0, nullptr, true},
        {1, 1, 101, 2, 0, u"Log data error", false},
        {1, 0, 120, 2, 0, u"Log data error", false},
        {0, 0, 5, 2, 0, u"No log data available", false},
        {1, 0, 3, 4, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fill));
        SipLogReference ref;
        // Starts with text in it, to prove that AddSipLogRows empties the string when there is
        // nothing to announce.
        CString attention(u"left over");
        const IsdnGrid grid =
            Rows(LogBody(c.present, c.wrapped, c.fill, 0, {24, 6, 1, 8, 0}, hundred), ref, attention);
        // Fatal on a mismatch, because the checks below index the rows.
        ASSERT_EQ(grid.rows.size(), c.rows);
        EXPECT_EQ(attention.IsEmpty(), !c.attention);
        if (c.state) {
            EXPECT_EQ(std::u16string(grid.rows[1][2].text.GetString()), c.state);
            continue;
        }
        if (c.rows < 2) continue;
        EXPECT_EQ(grid.rows[1][2].text, GetSipMessageText(hundred[c.firstIndex].code));
        EXPECT_EQ(grid.rows[1][0].text, FormatSipLogTime(ref, hundred[c.firstIndex].tick));
        if (c.wrapped) {
            // Entry 0 follows the last slot of the ring. For fill 37, entries 37 to 99 take rows 1
            // to 63, so entry 0 stands in row 64.
            EXPECT_EQ(grid.rows[(100 - c.fill % 100) % 100 + 1][2].text, GetSipMessageText(hundred[0].code));
        }
    }
    // Directions 0, 1, 2: red, blue, and an empty cell in the default colours.
    SipLogReference ref;
    CString attention;
    const IsdnGrid grid = Rows(LogBody(1, 0, 3, 0, {24, 6, 1, 8, 0}, hundred), ref, attention);
    const COLORREF colours[] = {kIsdnRed, kIsdnBlue, CLR_DEFAULT};
    const char16_t* directions[] = {u"N->U", u"U->N", u""};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::u16string(grid.rows[i + 1][1].text.GetString()), directions[i]);
        EXPECT_EQ(grid.rows[i + 1][0].textColor, colours[i]);
        EXPECT_EQ(grid.rows[i + 1][1].textColor, colours[i]);
        // The colour marks the time and direction cells; the message cell keeps the default.
        EXPECT_EQ(grid.rows[i + 1][2].textColor, CLR_DEFAULT);
    }
}

// A block with zero date bytes takes the date of the block read before it;
// the CSV keeps an empty direction's field.
TEST_P(SipLog, ReferenceCarriedOverAndCsv) {
    SipLogReference ref;
    CString attention;
    Rows(LogBody(1, 0, 1, 0, {24, 4, 30, 23, 59}, {{10001, 1, 6000}}), ref, attention);
    // The new tick counts although the date is kept: 200 - 100 is 1 s after 23:59, and 6100 - 100
    // is 60 s, which is midnight.
    const Bytes second = LogBody(1, 0, 2, 100, {0, 0, 0, 0, 0}, {{407, 2, 200}, {10005, 0, 6100}});
    EXPECT_EQ(Csv(second, ref),
              u";30.04.24  23:59:01:000;;Response: 407  [Proxy authentification required];\n"
              u";01.05.24  00:00:00:000;N->U;SIP bye;\n");
    EXPECT_EQ(ref.tick, 100u);
    EXPECT_EQ(Csv(LogBody(1, 0, 101, 0, {}, {}), ref), u";Log data error;\n");
    EXPECT_EQ(Csv(LogBody(0, 1, 7, 0, {}, {}), ref), u";No log data available;\n");
    // A log that is present but empty writes nothing at all, unlike the two error states above.
    EXPECT_EQ(Csv(LogBody(1, 0, 0, 0, {}, {}), ref), u"");
    const std::u16string wrapped = Csv(LogBody(1, 1, 99, 0, {24, 1, 1, 0, 0}, {}), ref);
    EXPECT_EQ(wrapped.substr(0, wrapped.find(u'\n')),
              u";Attention: Only the last 100 entries are displayed!;");
    EXPECT_EQ(CsvLines(wrapped).size(), 101u); // the attention line and 100 entries
}

// Entries not wholly in the body are left out.
TEST_P(SipLog, ShortBodyBoundsTheEntries) {
    SipLogReference ref;
    CString attention;
    // Room for three whole entries and 4 of the 7 bytes of a fourth, while fill claims 50.
    const Bytes body = LogBody(1, 0, 50, 0, {24, 6, 1, 8, 0}, {}, kAt + 12 + 7 * 3 + 4);
    EXPECT_EQ(Rows(body, ref, attention).rows.size(), 1u + 3u);
}

INSTANTIATE_TEST_SUITE_P(Versions, SipLog, ::testing::Values(5, 6));

} // namespace siplog_test
} // namespace mediatest
