// The decode window (stepping, buttons at the ends, the trace window's
// protocol, records it cannot show) and the manual hex input (valid and
// invalid texts, the records built, OK only for a valid text and a direction).
#include "decode_fixture.h"
#include "decodedlg.h"
#include "decoderesource.h"
#include "manhexedit.h"
#include "trace_files.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

using namespace decode_fixture;
namespace fs = std::filesystem;
namespace kit = qx::testkit;

namespace decode_window_test {
namespace {

TEST(ManualInput, ValidAndInvalidTexts) {
    struct Case {
        const char16_t* text;
        bool valid;
        // What ParseOctets returns; for an invalid text that is nothing at all, not the octets
        // before the fault: "12 3" does not give 0x12.
        std::vector<BYTE> octets;
    };
    // The rule behind the table: an octet is exactly two hex digits of either case, and one blank,
    // comma or semicolon stands between octets. A single separator may follow the last octet, but
    // none may lead and none may be doubled.
    const Case cases[] = {
        {u"12 ab;C0,ff", true, {0x12, 0xAB, 0xC0, 0xFF}},
        {u"A1", true, {0xA1}},
        {u"0a,0B;0c ", true, {0x0A, 0x0B, 0x0C}},
        {u"00 ", true, {0x00}},
        {u"", false, {}},
        {u"1 2", false, {}},
        {u"123", false, {}},
        {u"1", false, {}},
        {u"12 3", false, {}},
        {u"12  34", false, {}},
        {u"g1", false, {}},
        {u"12-34", false, {}},
        {u" 12", false, {}},
        {u"12\t34", false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bool(CManHexEdit::IsValidText(c.text)), c.valid) << qx::ToUtf8(c.text);
        EXPECT_EQ(CManHexEdit::ParseOctets(c.text), c.octets) << qx::ToUtf8(c.text);
    }
    // A record holds byte 0 and 2047 octets.
    CString longest;
    for (size_t i = 0; i < CManHexEdit::kMaxOctets; ++i)
        longest += u"ab ";
    EXPECT_TRUE(CManHexEdit::IsValidText(longest));
    // The longest text ends in a blank, so adding "cd" keeps it well formed, and it is refused for
    // its number of octets alone.
    EXPECT_FALSE(CManHexEdit::IsValidText(longest + u"cd"));
}

TEST(ManualInput, RecordsBuilt) {
    CManHexEdit dlg;
    _STRACE rec;
    // Filled with a pattern first, so that the zeros checked below must have been written by
    // BuildRecord and cannot be left over from the stack.
    memset(&rec, 0xCC, sizeof rec);
    dlg.m_strText = u"A1";
    dlg.m_byDirection = STRACE_DCH_TN;
    // The result counts byte 0 as well: one octet gives 2, and the three octets further down give
    // 4.
    EXPECT_EQ(dlg.BuildRecord(&rec), 2);
    EXPECT_EQ(rec.bType, 0x50);
    EXPECT_EQ(rec.dwDevId, 0u);
    EXPECT_EQ(rec.dwNr, 0xFFFFFFFFu);
    EXPECT_EQ(rec.stTime.dw[0] | rec.stTime.dw[1], 0u);
    EXPECT_EQ(rec.bFlag, 0);
    EXPECT_EQ(rec.abData[0], 0x00);
    EXPECT_EQ(rec.abData[1], 0xA1);
    dlg.m_strText = u"0a,0B;0c ";
    dlg.m_byDirection = STRACE_DCH_NT;
    EXPECT_EQ(dlg.BuildRecord(&rec), 4);
    EXPECT_EQ(rec.bType, 0x60);
    EXPECT_EQ(std::vector<BYTE>(rec.abData, rec.abData + 4), (std::vector<BYTE>{0x00, 0x0A, 0x0B, 0x0C}));
    // The text and direction are still valid here, so the 0 comes from the missing record alone.
    EXPECT_EQ(dlg.BuildRecord(nullptr), 0);
}

TEST(ManualInput, OkNeedsAValidTextAndADirection) {
    std::vector<bool> okStates;
    // Has to be set before DoModal, which returns only once the dialog has been closed, and
    // closing it is this handler's job.
    kit::OnNextModal([&](HWND dlg) {
        HWND ok = GetDlgItem(dlg, IDOK);
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_MANUAL_TEXT));
        okStates.push_back(IsWindowEnabled(ok));
        SetDlgItemTextW(dlg, IDC_MANUAL_TEXT, u"08 01");
        okStates.push_back(IsWindowEnabled(ok));
        SendMessageW(GetDlgItem(dlg, IDC_MANUAL_UN), BM_CLICK, 0, 0);
        okStates.push_back(IsWindowEnabled(ok));
        SetDlgItemTextW(dlg, IDC_MANUAL_TEXT, u"");
        okStates.push_back(IsWindowEnabled(ok));
        SetDlgItemTextW(dlg, IDC_MANUAL_TEXT, u"08 01 05");
        okStates.push_back(IsWindowEnabled(ok));
        // Posted and not sent, so the dialog ends after the handler has returned and not in the
        // middle of it.
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    CManHexEdit dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // In order: nothing entered, a text without a direction, both, the text emptied, a text again.
    // The last state shows that the direction outlives the emptied text.
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, true, false, true}));
    _STRACE rec;
    EXPECT_EQ(dlg.BuildRecord(&rec), 4);
    EXPECT_EQ(rec.bType, STRACE_DCH_TN);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

class DecodeWindow : public DecoderTest {
protected:
    void SetUp() override {
        DecoderTest::SetUp();
        m_dir = TempFolder("qxdecwin");
    }
    void TearDown() override {
        // The locals of a test body, such as its FileSource, are destroyed before TearDown runs,
        // so they no longer use the folder when it is removed. The base class is torn down last,
        // the reverse of SetUp.
        fs::remove_all(m_dir);
        DecoderTest::TearDown();
    }
    // A trace of n SETUP frames "rec<i>" of the test device, with record
    // `foreign` (if any) from a device the trace does not know.
    fs::path Trace(int n, int foreign = -1) {
        std::vector<trace_files::Rec> recs;
        for (int i = 0; i < n; ++i) {
            const auto r = SetupWithDisplay("rec" + std::to_string(i));
            // SetupWithDisplay gives a whole record. Its first 20 bytes are dropped here, as Rec
            // takes the type and the device separately.
            recs.push_back({STRACE_DCH_TN, std::vector<BYTE>(r.begin() + 20, r.end()), 0,
                            i == foreign ? 0x02000700u : 0x01000100u});
        }
        // The name depends on n only, so a second trace of the same length within one test would
        // replace the first, whatever its foreign record.
        const fs::path p = m_dir / ("t" + std::to_string(n) + ".qtf");
        EXPECT_TRUE(trace_files::Write(p, recs));
        return p;
    }
    // A copy of what the dialog showed at one moment. The tests check it after Run has returned,
    // when the dialog's controls can no longer be asked.
    struct Seen {
        bool previous = false, next = false;
        std::string text;
    };
    static Seen Look(HWND dlg) {
        Seen s;
        s.previous = IsWindowEnabled(GetDlgItem(dlg, IDC_DECODE_PREVIOUS));
        s.next = IsWindowEnabled(GetDlgItem(dlg, IDC_DECODE_NEXT));
        s.text = qx::ToAnsi(kit::Text(GetDlgItem(dlg, IDC_DECODE_TEXT)));
        return s;
    }
    fs::path m_dir;
};

TEST_F(DecodeWindow, ButtonsAtTheEndsAndStepping) {
    FileSource source(Trace(3));
    std::vector<Seen> seen;
    kit::OnNextModal([&](HWND dlg) {
        seen.push_back(Look(dlg)); // second record
        // Sent and not posted, so the step is done by the time Look reads the buttons and the
        // text.
        SendMessageW(GetDlgItem(dlg, IDC_DECODE_PREVIOUS), BM_CLICK, 0, 0);
        seen.push_back(Look(dlg)); // first
        SendMessageW(GetDlgItem(dlg, IDC_DECODE_NEXT), BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(dlg, IDC_DECODE_NEXT), BM_CLICK, 0, 0);
        seen.push_back(Look(dlg)); // last
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    CDecodeDlg dlg(m_decoder, source);
    // Row 1 is the first record, so row 2 opens on "rec1". The third argument is one more than the
    // number of records: 4 for the three in this trace.
    EXPECT_EQ(dlg.Run(2, 1, 4, 0), IDOK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].previous);
    EXPECT_TRUE(seen[0].next);
    EXPECT_NE(seen[0].text.find("\"rec1\""), std::string::npos);
    EXPECT_FALSE(seen[1].previous);
    EXPECT_NE(seen[1].text.find("\"rec0\""), std::string::npos);
    EXPECT_FALSE(seen[2].next);
    EXPECT_TRUE(seen[2].previous);
    EXPECT_NE(seen[2].text.find("\"rec2\""), std::string::npos);
    // The fixed mask: layer 3 elements without the bit columns of layer 2.
    EXPECT_NE(seen[2].text.find("Display"), std::string::npos);
    EXPECT_EQ(seen[2].text.find("--- HEX-Daten ---"), std::string::npos);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

TEST_F(DecodeWindow, FirstAndLastRecordDisableAtOnce) {
    FileSource source(Trace(2));
    // With two records each row is at one end: row 1 has only a next record, row 2 only a previous
    // one. The states are read before any step, so they come from opening the window.
    for (int row : {1, 2}) {
        Seen s;
        kit::OnNextModal([&](HWND dlg) {
            s = Look(dlg);
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        CDecodeDlg dlg(m_decoder, source);
        dlg.Run(row, 1, 3, 0);
        EXPECT_EQ(s.previous, row != 1) << row;
        EXPECT_EQ(s.next, row != 2) << row;
    }
}

TEST_F(DecodeWindow, TheTraceWindowsProtocolIsUsed) {
    FileSource source(Trace(1));
    for (BYTE protocol : {BYTE(0), BYTE(1)}) {
        Seen s;
        // Set again in each round, because a handler serves only the next modal dialog.
        kit::OnNextModal([&](HWND dlg) {
            s = Look(dlg);
            PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        CDecodeDlg dlg(m_decoder, source);
        dlg.Run(1, 1, 2, protocol);
        EXPECT_NE(s.text.find(protocol ? "--- V5.1/V5.2 C channel ---" : "--- ISDN-D-Kanal ---"),
                  std::string::npos);
    }
}

TEST_F(DecodeWindow, AnUnknownDeviceKeepsThePreviousText) {
    // The middle record, number 1, comes from the device the trace does not know, so a single step
    // forward reaches it.
    FileSource source(Trace(3, 1));
    std::vector<Seen> seen;
    kit::OnNextModal([&](HWND dlg) {
        seen.push_back(Look(dlg));
        SendMessageW(GetDlgItem(dlg, IDC_DECODE_NEXT), BM_CLICK, 0, 0);
        seen.push_back(Look(dlg));
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    CDecodeDlg dlg(m_decoder, source);
    dlg.Run(1, 1, 4, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].text.find("\"rec0\""), std::string::npos);
    EXPECT_EQ(seen[1].text, seen[0].text);
    // Counted from 0, unlike the rows: after the step the record shown is still "rec0", which was
    // opened as row 1.
    EXPECT_EQ(dlg.ShownRecord(), 0);
}

} // namespace
} // namespace decode_window_test
