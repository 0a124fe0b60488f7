// The report of blocks not taken: the lines of the tester's refusal report
// and of the converter's report, and both dialogs after a write through
// the simulator and after a conversion by the stand-in converter.
#include "config_records.h"
#include "confnotok.h"
#include "hxctrl_host.h"

using namespace xfertest;

namespace confnotok_test {
namespace {

// Lays out the report: the number of words at byte 2, up to 50 words from byte 3, the flag for
// further refusals at 103, then the accepted and refused counts at 104 and 106, low byte first. A
// count of -1 stands for the real number of words; another value lets a test state a number that
// differs from the list.
Bytes Refusal(std::vector<WORD> words, int count = -1, BYTE more = 0, WORD accepted = 0, WORD refused = 0) {
    Bytes report(CONFIG_REFUSAL_REPORT, 0);
    report[2] = BYTE(count < 0 ? int(words.size()) : count);
    // Word 49 fills bytes 101 and 102. One more would overwrite the flag at 103, so extra words
    // are left out.
    for (size_t i = 0; i < words.size() && i < 50; ++i) {
        report[3 + 2 * i] = BYTE(words[i]);
        report[4 + 2 * i] = BYTE(words[i] >> 8);
    }
    report[103] = more;
    report[104] = BYTE(accepted);
    report[105] = BYTE(accepted >> 8);
    report[106] = BYTE(refused);
    report[107] = BYTE(refused >> 8);
    return report;
}
// An entry of the converter's report, eight bytes like a map record. One made of zeros ends the
// list.
Bytes Entry(WORD id, BYTE instance, WORD sub = 0) {
    return Bytes{8, 0, BYTE(id), BYTE(id >> 8), instance, BYTE(sub), BYTE(sub >> 8), 0};
}
std::vector<std::u16string> Texts(const std::vector<CString>& lines) {
    std::vector<std::u16string> out;
    for (const CString& line : lines)
        out.emplace_back(static_cast<LPCWSTR>(line));
    return out;
}
bool Shown(HWND dialog, int id) {
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

struct RefusalCase {
    const char* name;
    Bytes report;
    std::vector<std::u16string> lines;
};
std::vector<WORD> Repeat(WORD word, size_t n) {
    return std::vector<WORD>(n, word);
}
// Puts the container id 0xa5 into the 50th and last slot, where the word that should name its
// sub-block would already be the flag and count bytes behind the list.
std::vector<WORD> EndingInContainer() {
    std::vector<WORD> words = Repeat(0x02, 49);
    words.push_back(0xa5);
    return words;
}
const std::u16string kUnknown = u"Estruct.descon.!!!";

// A container id such as 0xa5, 0xa0 or 0x10d takes the next word as its sub-block, so three words
// can give two lines. The same pair twice gives one line, while a plain id that repeats gives a
// line each time, as the 49 lines of the last case show. That case also claims 255 words: the walk
// must stop at 50, and the container without a sub-block adds no line.
const RefusalCase kRefusalCases[] = {
    {"BlockAndXdslSubBlock",
     Refusal({0x61, 0xa5, 0x02}),
     {u"[0x0061]   Protocolo", u"[0x00a5][0x0002]   Modo xDSL - XDSL profile"}},
    {"SubBlockOfTwoProfilesOnce",
     Refusal({0xa5, 0x02, 0xa5, 0x02}),
     {u"[0x00a5][0x0002]   Modo xDSL - XDSL profile"}},
    {"UnknownIds",
     Refusal({0x999, 0xa0, 0x77, 0x10d, 0x01}),
     {u"[0x0999]   " + kUnknown, u"[0x00a0][0x0077]   " + kUnknown + u" - VoIP profile",
      u"[0x010d][0x0001]   Comun - RFC2544 test"}},
    {"CountBelowTheWords", Refusal({0xc1, 0x02}, 1), {u"[0x00c1]   Idioma"}},
    {"NoSubBlockFromPastTheList", Refusal(EndingInContainer(), 255),
     std::vector<std::u16string>(49, u"[0x0002]   Nivel de error")},
};

class RefusalLines : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalLines, OneLinePerRefusedBlock) {
    EXPECT_EQ(Texts(RefusalReportLines(GetParam().report.data())), GetParam().lines);
}
INSTANTIATE_TEST_SUITE_P(Reports, RefusalLines, ::testing::ValuesIn(kRefusalCases), CaseName());

// Seven entries give two lines. 0x100 and 0x147 add none, unlike unknown ids in a refusal report;
// the two 0xf9 entries differ in instance only and share a line; and 0x02 stands behind the empty
// entry, so it is not reached.
TEST(ConversionLines, EntriesUpToTheFirstEmptyOne) {
    Bytes report;
    for (const Bytes& entry : {Entry(0x61, 0), Entry(0x100, 0), Entry(0xf9, 3, 0x0f), Entry(0xf9, 4, 0x0f),
                               Entry(0x147, 0), Bytes(8, 0), Entry(0x02, 0)})
        report.insert(report.end(), entry.begin(), entry.end());
    EXPECT_EQ(Texts(ConversionReportLines(report.data(), report.size() / 8)),
              (std::vector<std::u16string>{u"[0x0061]   Protocolo",
                                           u"[0x00f9][0x000f]   Nombre perfil - Virtual profile"}));
    // The count given bounds the walk as well.
    EXPECT_EQ(ConversionReportLines(report.data(), 1).size(), 1u);
}

// What the details dialog showed.
struct Details {
    std::vector<std::u16string> lines;
    std::u16string accepted, refused;
    bool moreShown = false, countsShown = false, convertedTextShown = false;
};

// Answers the notice with its details, then closes both; `after` runs
// once the notice is gone (answers for what comes next).
void ReadDetails(Details& seen, std::function<void()> after = nullptr) {
    // Dialogs are answered in the order they open: the notice, the details, then the notice again
    // once the details are closed. seen is held by reference and must outlive all three, whereas
    // after is copied because this function returns before any of them opens.
    qx::testkit::OnNextModal([&seen, after](HWND notice) {
        qx::testkit::OnNextModal([&seen](HWND details) {
            seen.lines = ListBoxTexts(GetDlgItem(details, IDC_NOTOK_LIST));
            seen.accepted = qx::testkit::Text(GetDlgItem(details, IDC_NOTOK_ACCEPTED));
            seen.refused = qx::testkit::Text(GetDlgItem(details, IDC_NOTOK_REFUSED));
            seen.moreShown = Shown(details, IDC_NOTOK_MORE_REFUSED);
            seen.countsShown = Shown(details, IDC_NOTOK_ACCEPTED) && Shown(details, IDC_NOTOK_REFUSED_LABEL);
            seen.convertedTextShown = Shown(details, IDC_NOTOK_CONVERTED_TEXT);
            PostMessageW(details, WM_COMMAND, IDOK, 0);
        });
        qx::testkit::OnNextModal([after](HWND again) {
            // Called before the closing IDOK is posted, so the answers it queues are ready when
            // the next dialog opens.
            if (after) after();
            PostMessageW(again, WM_COMMAND, IDOK, 0);
        });
        PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDC_NOTOK_DETAILS, BN_CLICKED), 0);
    });
}

class ReportDialogTest : public HostTest {
protected:
    // The transfer counts as over when the last operation the simulator has seen is the close.
    // Returns false if that does not happen within 8 seconds.
    bool WaitForClose() {
        return WaitFor(
            [&] {
                const auto ops = config.Operations();
                return !ops.empty() && ops.back() == CFG_OP_CLOSE;
            },
            8000);
    }
    std::u16string SaveFile(const std::vector<Bytes>& records) {
        CHxcfgConfigWrap file;
        Fill(file, records);
        EXPECT_TRUE(file.Save(File("w.hcn").c_str()));
        return File("w.hcn");
    }
};

TEST_F(ReportDialogTest, TheTestersRefusalShowsWithItsCounts) {
    // Set before the dialog opens: two refused blocks, the flag for further refusals, 7 accepted
    // and 2 refused. The counts are taken from the report as given and not worked out from the
    // list.
    config.refusalReport = Refusal({0x61, 0xa5, 0x02}, -1, 1, 7, 2);
    OpenDialog();
    TakeRemote();
    qx::testkit::AnswerDialog(IDOK); // every block
    Details seen;
    ReadDetails(seen);
    dlg.load()->WriteFile(SaveFile({Record(0x61, 0, 20), Record(255, 0, 12)}).c_str(), 1, FALSE);
    ASSERT_TRUE(WaitForClose());
    // The simulator's last operation says nothing about the dialogs, so the test also waits until
    // no answer is pending before it reads seen.
    EXPECT_TRUE(WaitFor([] { return qx::testkit::PendingAnswers() == 0; }));
    EXPECT_EQ(seen.lines, (std::vector<std::u16string>{u"[0x0061]   Protocolo",
                                                       u"[0x00a5][0x0002]   Modo xDSL - XDSL profile"}));
    EXPECT_EQ(seen.accepted, u"7");
    EXPECT_EQ(seen.refused, u"2");
    EXPECT_TRUE(seen.moreShown);
    EXPECT_TRUE(seen.countsShown);
    EXPECT_FALSE(seen.convertedTextShown);
}

TEST_F(ReportDialogTest, TheConvertersReportListsWhatWasSetToDefaults) {
    // Loaded here first, so the dialog gets the same module when it binds the converter and the
    // script set below is still in force. The handle is released after the transfer.
    HMODULE converter = ::LoadLibraryW(u"hcfg_conv.dll");
    ASSERT_NE(converter, nullptr);
    using Script = void(WINAPI*)(int needed, int result, const BYTE* report, DWORD bytes);
    auto script = reinterpret_cast<Script>(::GetProcAddress(converter, "StandIn_Script"));
    ASSERT_NE(script, nullptr);
    Bytes report = Entry(0x10d, 2, 3);
    const Bytes second = Entry(0x63, 0);
    report.insert(report.end(), second.begin(), second.end());
    // Reports that a conversion is needed and succeeds, and hands over two entries that the
    // details must list.
    script(1, 1, report.data(), DWORD(report.size()));
    config.records = {Record(0x63, 0, 30), Record(255, 0, 12)};
    OpenDialog();
    TakeRemote();
    qx::testkit::AnswerMessageBox(IDOK); // the file must be converted first
    Details seen;
    // After the report come the question about saving the converted configuration and the block
    // selection. Their answers wait until the notice is dealt with, since answers queued at once
    // would be mixed with those for the notice and its details.
    ReadDetails(seen, [] {
        qx::testkit::AnswerDialog(IDC_XFER_WITHOUT_SAVING);
        qx::testkit::AnswerDialog(IDOK); // every block
    });
    dlg.load()->WriteFile(SaveFile({Record(3, 0, 50), Record(255, 0, 12)}).c_str(), 1, FALSE);
    ASSERT_TRUE(WaitForClose());
    ::FreeLibrary(converter);
    EXPECT_EQ(seen.lines, (std::vector<std::u16string>{u"[0x010d][0x0003]   Latencia - RFC2544 test",
                                                       u"[0x0063]   Aceptar llamada"}));
    // A conversion has no accepted or refused counts, so those fields are hidden and the text
    // about converted blocks is shown instead.
    EXPECT_FALSE(seen.countsShown);
    EXPECT_FALSE(seen.moreShown);
    EXPECT_TRUE(seen.convertedTextShown);
}

} // namespace
} // namespace confnotok_test
