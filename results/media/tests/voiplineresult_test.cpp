// The VoIP line result page: result, error and time rows, the registration
// blocks, the untimed log of the older types (converted once at intake) and
// the timed log of type 136, the attention line and the CSV lines.
#include "media_host.h"

#include "errortexts.h"
#include "mediaresource.h"
#include "viewer_host.h"

namespace mediatest {
namespace voiplineresult_test {

using Lines = std::vector<std::u16string>;
using viewerhost::PutBigW;

// One log entry takes three bytes in the record: the code as a big-endian word, then the direction
// byte. The tests see direction 1 shown as U->N, 0 as N->U and 2 as an empty cell.
struct Untimed {
    WORD code;
    BYTE direction;
};

// An untimed log at the offset: present, wrapped, fill, entries with
// big-endian codes.
void PutUntimedLog(Bytes& b, size_t at, BYTE present, BYTE wrapped, BYTE fill,
                   const std::vector<Untimed>& entries) {
    b[at] = present;
    b[at + 1] = wrapped;
    // The fill count is passed apart from the entries, so a test can claim more entries than it
    // writes. The caller must size the buffer for the entries, as nothing is checked here.
    b[at + 2] = fill;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entry i starts at + 3 + 3 * i. With the log at 3, entry 1 has its code in bytes 9 and 10
        // and its direction in byte 11; a hundred entries end at byte 305, right before the time
        // at 306 in type 78.
        PutBigW(b, at + 3 + 3 * i, entries[i].code);
        b[at + 5 + 3 * i] = entries[i].direction;
    }
}

std::u16string U16(const CString& s) {
    return s.GetString();
}

// Fixture for the line result page. The test parameter picks the format in which OldRecord wraps
// the older types, and the same value must go to OpenProtocol. Result, Log and AttentionShown read
// the page that the last ShowLine brought up, so call ShowLine first.
class LineResult : public MediaPages {
protected:
    bool ShowLine(WORD type, int nth = 0) { return MediaPages::Show(u"VoIP call", type, nth) != nullptr; }
    Rows Result() { return GridTexts(Grid(IDC_VOIP_LINE_RESULT_GRID)); }
    Rows Log() { return GridTexts(Grid(IDC_VOIP_LINE_LOG_GRID)); }
    // A missing page or control counts as not shown. IsWindowVisible also needs the parent windows
    // to be visible, so the page itself must be on show for this to be true.
    bool AttentionShown() const {
        CWnd* w = page ? page->GetDlgItem(IDC_VOIP_LINE_ATTENTION) : nullptr;
        return w && w->IsWindowVisible();
    }
    Bytes OldRecord(WORD type, const Bytes& data) { return OldAt4Record(GetParam(), type, data); }
};

TEST_P(LineResult, OlderTypesConvertedOnceWithTheirUntimedLog) {
    Bytes ok78(310), failed78(310), reg98(374);
    ok78[1] = 1;
    // The time is stored as seconds, minutes, then hours as a big-endian word: 7, 5 and 300 give
    // 300:05:07. 300 needs both bytes, so a wrong byte order would show as 11265 hours.
    ok78[306] = 7;
    ok78[307] = 5;
    PutBigW(ok78, 308, 300);
    PutUntimedLog(ok78, 3, 1, 0, 3, {{10007, 1}, {407, 0}, {200, 2}});
    failed78[2] = 0; // error code 0
    failed78[306] = 7;
    // A fill of 120 exceeds the 100 entries that fit between the log header and the time at 306.
    // The page must report a log data error instead of reading on into the time.
    PutUntimedLog(failed78, 3, 1, 0, 120, {});
    reg98[1] = 1;
    reg98[370] = 9;
    PutBigW(reg98, 372, 1);
    // Present flag 0 stands for a record without a log, which gets its own text, unlike the log
    // with the bad fill count above.
    PutUntimedLog(reg98, 3, 0, 0, 0, {});
    ASSERT_NE(OpenProtocol(GetParam(), {OldRecord(kFlagged | 78, ok78), OldRecord(kFlagged | 78, failed78),
                                        OldRecord(kFlagged | 98, reg98)}),
              nullptr);
    // The second pass shows the same record again. If showing it swapped the words in place, the
    // codes and the hours would come out changed this time.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(ShowLine(78, 0));
        EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"Result:", u"Ok"}, {u"Time:", u"300:05:07"}}));
        EXPECT_EQ(Log(), (Rows{{u"Direction:", u"Info:"},
                               {u"U->N", u"SIP register"},
                               {u"N->U", u"Response: 407  [Proxy authentification required]"},
                               {u"", u"Response: 200  [Ok]"}}));
        CSpreadSheet* log = Grid(IDC_VOIP_LINE_LOG_GRID);
        EXPECT_EQ(CellColour(log, 1, 0, false), RGB(0, 0, 255));
        EXPECT_EQ(CellColour(log, 1, 1, false), RGB(0, 0, 255));
        EXPECT_EQ(CellColour(log, 2, 0, false), RGB(255, 0, 0));
        // Direction 2 has no colour of its own here, so the test only rules out the blue of U->N
        // and the red of N->U.
        EXPECT_NE(CellColour(log, 3, 1, false), RGB(255, 0, 0));
        EXPECT_NE(CellColour(log, 3, 1, false), RGB(0, 0, 255));
        EXPECT_FALSE(AttentionShown());
    }
    ASSERT_TRUE(ShowLine(78, 1));
    // Error code 0 still gets its row once the result byte is 0. The text is fetched from CErrors,
    // so rewording it there does not break this test.
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"Result:", u"Not ok"},
                              {u"Error:", U16(CErrors().GetIpTestErrorText(0))},
                              {u"Time:", u"0:00:07"}}));
    EXPECT_EQ(Log(), (Rows{{u"Direction:", u"Info:"}, {u"", u"Log data error"}}));
    EXPECT_TRUE(AttentionShown());
    ASSERT_TRUE(ShowLine(98));
    // Type 98 shows its whole registration block even when it is all zero: status 0 reads Failed,
    // code 0 reads Unauthorized, and the addresses read 0.0.0.0.
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"Result:", u"Ok"},
                              {u"Time:", u"1:00:09"},
                              {u"SIP Register Status:", u"Failed"},
                              {u"SIP Status code:", u"Unauthorized"},
                              {u"SIP Registrar IP:", u"0.0.0.0"},
                              {u"SIP received Registrar IP:", u"0.0.0.0"},
                              {u"SIP Outbound Proxy IP:", u"0.0.0.0"},
                              {u"SIP URI:", u""}}));
    EXPECT_EQ(Log(), (Rows{{u"Direction:", u"Info:"}, {u"", u"No log data available"}}));
    // The older types export nothing.
    EXPECT_EQ(RecordCsvLines(ExportCsv()), Lines{});
}

TEST_P(LineResult, FlaggedTypesAndTheWrappedLog) {
    Bytes logOnly(376), nothing(376), wrapped(376);
    // Type 108 has a flag byte at 1, which moves the result to byte 2 and the log to byte 4. Flag
    // 0x10 alone brings up the log without result or time rows; 0x31 below shows those and the
    // registration rows too.
    logOnly[1] = 0x10;
    PutUntimedLog(logOnly, 4, 1, 0, 1, {{10001, 1}});
    // The same log goes into both records, so the flag byte alone decides whether its entry is
    // shown.
    nothing[1] = 0;
    PutUntimedLog(nothing, 4, 1, 0, 1, {{10001, 1}});
    wrapped[1] = 0x31;
    wrapped[2] = 1;
    std::vector<Untimed> hundred;
    // Codes 100 to 199 make each row recognisable, so the first and last rows prove that the
    // entries keep their stored order.
    for (WORD i = 0; i < 100; ++i)
        hundred.push_back({WORD(100 + i), 1});
    // A hundred entries from offset 4 end at byte 306, and the registration block starts at 307.
    // This checks the full log right up to its neighbour.
    PutUntimedLog(wrapped, 4, 1, 1, 100, hundred);
    wrapped[307] = 0x24; // registrar and URI
    // The address is stored with its last octet first: 1, 0, 168, 192 reads as 192.168.0.1.
    wrapped[307 + 3] = 1, wrapped[307 + 4] = 0, wrapped[307 + 5] = 168, wrapped[307 + 6] = 192;
    wrapped[307 + 15] = 'u';
    ASSERT_NE(
        OpenProtocol(GetParam(), {OldRecord(kFlagged | 108, logOnly), OldRecord(kFlagged | 108, nothing),
                                  OldRecord(kFlagged | 108, wrapped)}),
        nullptr);
    ASSERT_TRUE(ShowLine(108, 0));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Log(), (Rows{{u"Direction:", u"Info:"}, {u"U->N", u"SIP invite"}}));
    ASSERT_TRUE(ShowLine(108, 1));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"}, {u"", u"Nothing to display"}}));
    EXPECT_EQ(Log(), (Rows{{u"Direction:", u"Info:"}}));
    EXPECT_TRUE(AttentionShown());
    // The attention control is visible here but has no text, so visibility and text need separate
    // checks.
    EXPECT_EQ(Text(IDC_VOIP_LINE_ATTENTION), CString());
    ASSERT_TRUE(ShowLine(108, 2));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"Result:", u"Ok"},
                              {u"Time:", u"0:00:00"},
                              {u"SIP Registrar IP:", u"192.168.0.1"},
                              {u"SIP URI:", u"u"}}));
    const Rows log = Log();
    // The header row and 100 entries. This must be an ASSERT, because log[100] is read below.
    ASSERT_EQ(log.size(), 101u);
    EXPECT_EQ(log[1][1], u"Response: 100  [Trying]");
    EXPECT_EQ(log[100][1], u"Response: 199  [!!! Unknown value !!!]");
    EXPECT_TRUE(AttentionShown());
    EXPECT_EQ(Text(IDC_VOIP_LINE_ATTENTION), CString(u"Attention: Only the last 100 entries are displayed!"));
}

TEST_P(LineResult, TimedLogAndItsCsv) {
    Bytes failed(785), empty(785);
    failed[1] = 0x31;
    failed[2] = 0;
    failed[3] = 0;
    failed[781] = 5;
    // Log: present, one entry 10 s after the reference 1 June 24 08:00.
    failed[4] = 1;
    // The fill count again sits two bytes into the log, at 4 + 2.
    failed[6] = 1;
    std::array<BYTE, 5> date = {24, 6, 1, 8, 0};
    // The reference time is five bytes from log offset 7: year, month, day, hour, minute. The
    // first entry follows at log offset 12.
    std::copy(date.begin(), date.end(), failed.begin() + 4 + 7);
    PutLittleW(failed, 4 + 12, 10005);
    failed[4 + 14] = 2;
    // The entry's time counts hundredths of a second from the reference, so 1000 gives
    // 08:00:10:000. An entry takes seven bytes: code word, direction byte and this double word,
    // the words being little-endian. A hundred of them from byte 16 would end just before the
    // registration block at 716.
    PutLittleD(failed, 4 + 15, 1000);
    failed[716] = 0x01; // register state
    failed[717] = 4;
    empty[1] = 0x10;
    ASSERT_NE(Open({{136, failed}, {136, empty}}), nullptr);
    ASSERT_TRUE(ShowLine(136, 0));
    const std::u16string error = U16(CErrors().GetIpTestErrorText(0));
    EXPECT_EQ(Result(), (Rows{{u"Parameter", u"Value"},
                              {u"Result:", u"Not ok"},
                              {u"Error:", error},
                              {u"Time:", u"0:00:05"},
                              {u"SIP Register Status:", u"Registered"}}));
    EXPECT_EQ(Log(),
              (Rows{{u"Time:", u"Direction:", u"Info:"}, {u"01.06.24  08:00:10:000", u"", u"SIP bye"}}));
    EXPECT_FALSE(AttentionShown());
    ASSERT_TRUE(ShowLine(136, 1));
    EXPECT_EQ(Log(), (Rows{{u"Time:", u"Direction:", u"Info:"}, {u"", u"No log data available", u""}}));
    // The direction of the entry is empty but keeps its field, hence the two semicolons before SIP
    // bye. The second record adds only its missing-log line, as its flag 0x10 brings no result
    // rows.
    EXPECT_EQ(RecordCsvLines(ExportCsv()),
              (Lines{u";Result:;Not ok;", u";Error:;" + error + u";", u";Time:;0:00:05;",
                     u";SIP Register Status:;Registered;", u";01.06.24  08:00:10:000;;SIP bye;",
                     u";No log data available;"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, LineResult, ::testing::Values(5, 6));

} // namespace voiplineresult_test
} // namespace mediatest
