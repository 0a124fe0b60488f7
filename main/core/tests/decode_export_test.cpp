// The text export: header lines, the range rules with the options dialog,
// the text of each record equal to what the decode pane's control shows,
// and files that cannot be written.
#include "decode_fixture.h"
#include "decodeexport.h"
#include "decoderesource.h"
#include "exportsubdlg.h"
#include "sharedstrings.h"
#include "trace_files.h"

#include "testkit/testkit.h"
#include "ui/commdlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace decode_fixture;
namespace fs = std::filesystem;
namespace kit = qx::testkit;

namespace decode_export_test {
namespace {

// Checks the text export from its parts up to the whole: the header and the record list as plain
// functions, the options dialog with queued answers, then exports of a three-record trace file
// built anew for each test. Exported files are read in binary, so line ends and single bytes are
// compared as written. Expected record text comes from decoding the same record and streaming it
// into a rich edit control. Record lists count from 1, ReadRecord from 0. A dialog or message box
// needs its answer queued before it opens.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DecodeExport, HeaderLines) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 5;
    // The arguments 4, 2 and 17 become 4.02.000017, the second part filled to two digits and the
    // third to six. The day 7 has no leading zero, while month 03 and minute 05 do. The file name
    // arrives as UTF-16 and its é leaves as the single byte E9.
    EXPECT_EQ(DecodeExportHeader(4, 2, 17, t, u"trace é.qtf"),
              "This file was created from the following program:\r\n"
              "Quorix Version: 4.02.000017\r\n"
              "Date: 7.03.2026  9:05 \r\n"
              "Tracefile: trace \xe9.qtf \r\n" +
                  std::string(49, '-') + "\r\n\r\n\r\n\r\n");
}

TEST(DecodeExport, RangeRules) {
    struct Case {
        std::vector<DWORD> list;
        int first, last;
        DWORD count;
        std::vector<DWORD> expected;
    };
    // 0 to 0 means the whole trace even when a list is given, so in the second row {2, 5} gives
    // way to 1 to 6. In the last row 4 to 2 is not turned round; it yields no records.
    const Case cases[] = {
        {{}, 0, 0, 3, {1, 2, 3}}, // nothing given: the whole trace
        {{2, 5}, 0, 0, 6, {1, 2, 3, 4, 5, 6}},
        {{2, 5}, 2, 5, 6, {2, 5}},    // the list's own range keeps the list
        {{2, 5}, 2, 4, 6, {2, 3, 4}}, // another range replaces it
        {{}, -3, 2, 6, {1, 2}},       // clamped to the first record
        {{}, 5, 99, 6, {5, 6}},       // and to the record count
        {{}, 4, 2, 6, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeExportRecords(c.list, c.first, c.last, c.count), c.expected)
            << c.first << ".." << c.last;
}

// The options dialog answered by the kit.
class ExportSubDlgTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(kit::TakeProblems().empty()); }
};

TEST_F(ExportSubDlgTest, TypingANumberChoosesTheRange) {
    int first = 3, last = 9;
    bool rangeChecked = false;
    kit::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(kit::CheckState(GetDlgItem(dlg, IDC_EXPORT_MARKED)), BST_CHECKED);
        EXPECT_EQ(kit::Text(GetDlgItem(dlg, IDC_EXPORT_FIRST)), u"3");
        // Changing the number makes the dialog move its choice from the marked records to the
        // range, and that happens before SetDlgItemTextW returns, so the next line can check it.
        SetDlgItemTextW(dlg, IDC_EXPORT_LAST, u"12");
        rangeChecked = kit::CheckState(GetDlgItem(dlg, IDC_EXPORT_RANGE)) == BST_CHECKED &&
                       kit::CheckState(GetDlgItem(dlg, IDC_EXPORT_MARKED)) == BST_UNCHECKED;
        SetDlgItemTextW(dlg, IDC_EXPORT_FIRST, u"abc");
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    CExportSubDlg dlg;
    EXPECT_EQ(dlg.Run(first, last, TRUE), IDOK);
    EXPECT_TRUE(rangeChecked);
    EXPECT_EQ(first, 0) << "no number reads as 0";
    EXPECT_EQ(last, 12);
}

TEST_F(ExportSubDlgTest, CompleteChoiceGivesZeroAndMarkedKeeps) {
    for (BOOL marked : {FALSE, TRUE}) {
        int first = 3, last = 9;
        kit::OnNextModal([](HWND dlg) { PostMessageW(dlg, WM_COMMAND, IDOK, 0); });
        CExportSubDlg dlg;
        EXPECT_EQ(dlg.Run(first, last, marked), IDOK);
        // 0 to 0 is what DecodeExportRecords takes for the whole trace.
        EXPECT_EQ(first, marked ? 3 : 0);
        EXPECT_EQ(last, marked ? 9 : 0);
    }
}

class DecodeExportFile : public DecoderTest {
protected:
    void SetUp() override {
        DecoderTest::SetUp();
        m_dir = TempFolder("qxexport");
        ASSERT_FALSE(m_dir.empty());
        m_trace = m_dir / "three.qtf";
        // The display text holds braces, a backslash, bytes above 7F and a line end: characters
        // that have a meaning in RTF or need converting, so a missing escape would change the
        // text.
        const auto setup = SetupWithDisplay("}{\\ \x81\xe9\r\n");
        trace_files::Rec a{STRACE_DCH_TN, std::vector<BYTE>(setup.begin() + 20, setup.end())};
        trace_files::Rec b{STRACE_INFO_TEXT, {0x00, 'h', 'e', 'l', 'l', 'o'}};
        trace_files::Rec c{STRACE_DCH_NT, {0x00, 0x02, 0x01, 0x01}};
        a.devId = b.devId = c.devId = 0x01000100;
        ASSERT_TRUE(trace_files::Write(m_trace, {a, b, c}));
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        DecoderTest::TearDown();
    }
    // The same mask goes to the export and to the display request; with different masks the two
    // texts could not be expected to match.
    DecodeTextOptions Options() const {
        DecodeTextOptions o;
        o.mask = 0x10041C | DCAT_L2 | DCAT_L3 | DCAT_IE | DCAT_IE_HEX;
        return o;
    }

    // The export's file dialog changes it, to a folder that goes.
    qx::testkit::WorkingDirectoryKeeper m_cwd;
    fs::path m_dir, m_trace;
};

TEST_F(DecodeExportFile, EachRecordIsThePanesText) {
    FileSource source(m_trace);
    ASSERT_TRUE(source.IsOpen());
    const fs::path out = m_dir / "out.txt";
    // The list runs backwards: the export has to follow the order given, not the order in the
    // file.
    EXPECT_EQ(WriteDecodeExport(qx::FromUtf8(out.string()).c_str(), m_decoder, source, Options(), {3, 1}),
              UINT(IDS_EXPORT_DONE));
    const std::string text = ReadAll(out);
    const std::string marker = std::string(49, '-') + "\r\n\r\n\r\n\r\n";
    const size_t body = text.find(marker);
    ASSERT_NE(body, std::string::npos);
    EXPECT_NE(text.find("Tracefile: three.qtf \r\n"), std::string::npos);

    // What the pane's control holds for records 3 and 1, each followed by CR LF CR LF.
    std::string expected;
    for (DWORD n : {2u, 0u}) {
        alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
        ASSERT_TRUE(source.ReadRecord(n, raw, sizeof raw));
        const auto* rec = reinterpret_cast<const _STRACE*>(raw);
        DecodeDisplayRequest req;
        req.source = source.FindDevice(rec->dwDevId);
        req.record = rec;
        req.mask = Options().mask;
        ASSERT_EQ(DecodeForDisplay(m_decoder, req, m_buffer), 0);
        RichEdit re;
        StreamDecodeRtf(re.Handle(), m_buffer.m_pData, m_buffer.m_dwUsed);
        expected += re.Text() + "\r\n\r\n";
    }
    EXPECT_EQ(text.substr(body + marker.size()), expected);
    // The comparison above would also pass if both sides lost the special characters; this one
    // shows they are there.
    EXPECT_NE(expected.find("\"}{\\ "), std::string::npos) << "the display text as the decoder shows it";
}

TEST_F(DecodeExportFile, StopsAtTheFirstRecordThatCannotBeRead) {
    FileSource source(m_trace);
    const fs::path out = m_dir / "out.txt";
    // The trace has three records, so 7 cannot be read: record 2 is written, then the export stops
    // and 1 is not reached. It still reports IDS_EXPORT_DONE.
    EXPECT_EQ(WriteDecodeExport(qx::FromUtf8(out.string()).c_str(), m_decoder, source, Options(), {2, 7, 1}),
              UINT(IDS_EXPORT_DONE));
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("ZODOV-Trace-Informationstext"), std::string::npos);
    EXPECT_EQ(text.find("ISDN-D-Kanal"), std::string::npos) << "record 1 comes after the unreadable 7";
}

TEST_F(DecodeExportFile, TheUsersExportAsksForAFileAndTheRecordsThenReports) {
    FileSource source(m_trace);
    const fs::path out = m_dir / "chosen.txt";
    kit::MessageBoxSeen seen;
    bool optionsShown = false;
    kit::OnNextModal([&](HWND files) {
        SetDlgItemTextW(files, edt1, qx::FromUtf8(out.string()).c_str());
        // The options dialog opens after the file dialog, so its answer is queued from inside the
        // first; the message box's answer is queued in turn before OK is posted. The captured
        // locals stay valid because RunDecodeExport returns only after these windows are done.
        kit::OnNextModal([&](HWND options) {
            optionsShown = kit::Text(options) == u"Exportfunction";
            // Records 2 to 3 instead of the single marked one.
            SetDlgItemTextW(options, IDC_EXPORT_FIRST, u"2");
            SetDlgItemTextW(options, IDC_EXPORT_LAST, u"3");
            kit::AnswerMessageBox(IDOK, &seen);
            PostMessageW(options, WM_COMMAND, IDOK, 0);
        });
        kit::Click(GetDlgItem(files, IDOK));
    });
    const std::vector<DWORD> list = {1};
    EXPECT_TRUE(RunDecodeExport(nullptr, m_decoder, source, Options(), &list));
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(seen.text, u"Fichier cree sans erreur.");
    const std::string text = ReadAll(out);
    EXPECT_EQ(text.find("Nr.   : 1 "), std::string::npos);
    EXPECT_NE(text.find("Nr.   : 2 "), std::string::npos);
    EXPECT_NE(text.find("Nr.   : 3 "), std::string::npos);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

TEST_F(DecodeExportFile, UnwritableTargetsGiveTheOpenMessage) {
    FileSource source(m_trace);
    // A write-protected file (refused whoever the user is) and a folder that is a file.
    const fs::path locked = m_dir / "locked.txt";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the rights are taken away.
    std::ofstream(locked) << "old";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const fs::path notAFolder = m_trace / "out.txt";
    for (const fs::path& p : {locked, notAFolder}) {
        EXPECT_EQ(WriteDecodeExport(qx::FromUtf8(p.string()).c_str(), m_decoder, source, Options(), {1}),
                  UINT(IDS_FILE_NOT_WRITABLE))
            << p;
    }
    // The old text shows that the refused export did not truncate the file.
    EXPECT_EQ(ReadAll(locked), "old");
}

} // namespace
} // namespace decode_export_test
