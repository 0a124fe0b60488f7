// A name declined in the save dialogs (a No to the replace question, a
// refusal, a hook's refusal) leaves the focus in the name box with its text
// selected, so that the next name typed replaces it; a PDF name typed
// without ".pdf" gets it, the replace question names that file, and a PDF
// that cannot be written is told with its path and the reason.
#include "cdlg_test_support.h"
#include "testkit/modal_audit.h"

#include "testkit/small_disk.h"
#include "ui/cdlg_print.h"

#include <cstdlib>
#include <functional>
#include <iterator>

using namespace dlgtest;
using namespace cdlgtest;
namespace kit = qx::testkit;

namespace cdlg_declined_name_test {
namespace {

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the focus is and what of the box's text is selected.
struct FocusSeen {
    bool inBox = false;
    bool allSelected = false;
    void Take(HWND dlg, int box) {
        HWND edit = GetDlgItem(dlg, box);
        inBox = GetFocus() == edit;
        DWORD from = 0, to = 0;
        SendMessageW(edit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        allSelected = from == 0 && to == (DWORD)GetWindowTextLengthW(edit) && to > 0;
    }
};

// A hook that refuses the first name, with or without asking the user first.
struct Refusal {
    bool asks = false;
    int left = 1;
};
Refusal* gRefusal = nullptr;

UINT_PTR CALLBACK RefusingHook(HWND child, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_NOTIFY || !gRefusal || ((OFNOTIFYW*)lp)->hdr.code != CDN_FILEOK) return 0;
    if (gRefusal->left <= 0) return TRUE;
    --gRefusal->left;
    if (gRefusal->asks) MessageBoxW(GetParent(child), u"Replace it?", u"Save", MB_YESNO);
    SetWindowLongPtrW(child, DWLP_MSGRESULT, 1);
    return TRUE;
}

// Prints one page into the DC the print dialog gave.
void PrintOnePage(PRINTDLGW& pd) {
    DOCINFOW di{sizeof di, u"Trace", nullptr, nullptr, 0};
    ASSERT_NE(pd.hDC, nullptr);
    ASSERT_GT(StartDocW(pd.hDC, &di), 0);
    StartPage(pd.hDC);
    TextOutW(pd.hDC, 600, 600, u"page", 4);
    EndPage(pd.hDC);
    EXPECT_GT(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
}

constexpr int kIdPdfFile = 0x0483;

} // namespace
} // namespace cdlg_declined_name_test

namespace {

struct DeclinedNameTest : DialogTest {
    TempTree tree;
    WCHAR file[1024] = {};
    OPENFILENAMEW ofn{};
    std::u16string folder;
    std::string oldPath;
    void SetUp() override {
        DialogTest::SetUp();
        // CUPS has no printers here: the print dialog offers "PDF file" only.
        tree.Folder("bin");
        std::ofstream(tree.path / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(tree.path / "bin" / "lpstat", fs::perms::owner_all);
        const char* p = getenv("PATH");
        oldPath = p ? p : "/usr/bin:/bin";
        setenv("PATH", ((tree.path / "bin").string() + ":" + oldPath).c_str(), 1);
        tree.File("kept.hmp", "kept");
        folder = tree.Win();
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = MakeFrame();
        ofn.lpstrFilter = u"Hmp Files (*.hmp)\0*.hmp\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = 1024;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.lpstrDefExt = u"hmp";
        ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        DialogTest::TearDown();
    }
};

} // namespace

// Each way a name is declined, twice in a row: after each the focus is in
// the name box with the name selected, and the name typed next (keys, as a
// user types) is the one returned.
TEST_F(DeclinedNameTest, AfterEveryDeclinedNameTheNextTypedNameIsTaken) {
    using namespace cdlg_declined_name_test;
    const struct {
        const char* what;
        std::u16string declined;
        int answer;         // to the dialog's box (0: none)
        Refusal refusal;    // the hook's
    } cases[] = {
        {"No to the replace question", u"kept", IDNO, {false, 0}},
        {"a folder that does not exist", u"nofolder\\x", IDOK, {false, 0}},
        {"the hook refuses", u"fresh", 0, {false, 2}},
        {"the hook asks and the user says No", u"fresh", 0, {true, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Refusal refusal = c.refusal;
        gRefusal = &refusal;
        ofn.Flags &= ~OFN_ENABLEHOOK;
        ofn.lpfnHook = nullptr;
        if (refusal.left) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = RefusingHook;
        }
        file[0] = 0;
        FocusSeen after[2];
        // Each answer registers what comes after it, so that the boxes it
        // opens take their answers first.
        std::function<void(HWND, int)> decline = [&](HWND dlg, int round) {
            if (round > 0) after[round - 1].Take(dlg, edt1);
            if (round == 2) {
                kit::TypeText(u"typed\n");
                return;
            }
            // The second time the declined name, still there, is offered again.
            if (round == 0) SetDlgItemTextW(dlg, edt1, c.declined.c_str());
            if (c.answer) kit::AnswerMessageBox(c.answer);
            if (refusal.asks) kit::AnswerMessageBox(IDNO);
            kit::OnNextModal([&, round](HWND again) { decline(again, round + 1); });
            kit::Click(GetDlgItem(dlg, IDOK));
        };
        kit::OnNextModal([&](HWND dlg) { decline(dlg, 0); });
        ASSERT_TRUE(GetSaveFileNameW(&ofn)) << CommDlgExtendedError();
        gRefusal = nullptr;
        for (const FocusSeen& f : after) {
            EXPECT_TRUE(f.inBox) << "the focus is in the name box";
            EXPECT_TRUE(f.allSelected) << "the declined name is selected";
        }
        EXPECT_EQ(std::u16string(file), folder + u"\\typed.hmp");
        EXPECT_EQ(Contents(tree.path / "kept.hmp"), "kept");
        EXPECT_EQ(kit::PendingAnswers(), 0u);
    }
}

// The PDF file printed to: ".pdf" is added to a name typed without it (in
// any case it is typed with it, the name stays); the replace question names
// the file written, and after No the name typed next is taken.
TEST_F(DeclinedNameTest, APdfNameGetsItsExtensionAndTheQuestionNamesIt) {
    using namespace cdlg_declined_name_test;
    tree.File("report.pdf", "old report");
    tree.File("day.one", "not a pdf");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC;
    const struct {
        std::string typed, written;
    } cases[] = {{"plain", "plain.pdf"}, {"Upper.PDF", "Upper.PDF"}, {"day.one", "day.one.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::OnNextModal([&](HWND dlg) {
            SetDlgItemTextW(dlg, kIdPdfFile, tree.Win(c.typed).c_str());
            kit::Click(GetDlgItem(dlg, IDOK));
        });
        ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
        PrintOnePage(pd);
        EXPECT_EQ(Contents(tree.path / c.written).rfind("%PDF", 0), 0u);
    }
    EXPECT_EQ(Contents(tree.path / "day.one"), "not a pdf");

    // "report" is written as report.pdf, which exists: asked about it; No,
    // then the name typed over the selected one is printed to.
    kit::MessageBoxSeen question;
    FocusSeen after;
    kit::OnNextModal([&](HWND dlg) {
        SetDlgItemTextW(dlg, kIdPdfFile, tree.Win("report").c_str());
        kit::AnswerMessageBox(IDNO, &question);
        kit::OnNextModal([&](HWND again) {
            after.Take(again, kIdPdfFile);
            kit::TypeText(qx::WinPath((tree.path / "second").string()));
            kit::Click(GetDlgItem(again, IDOK));
        });
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    PrintOnePage(pd);
    EXPECT_EQ(question.text, u"report.pdf already exists.\nDo you want to replace it?");
    EXPECT_TRUE(after.inBox);
    EXPECT_TRUE(after.allSelected);
    EXPECT_EQ(Contents(tree.path / "report.pdf"), "old report");
    EXPECT_EQ(Contents(tree.path / "second.pdf").rfind("%PDF", 0), 0u);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// Printing to a PDF file on a full disk: the box names the file and the
// reason, and the PDF that was there keeps every byte.
TEST_F(DeclinedNameTest, APdfOntoAFullDiskIsToldAndTheOldFileStays) {
    using namespace cdlg_declined_name_test;
    qx::testkit::SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const fs::path old = fs::path(disk.Path()) / "report.pdf";
    std::ofstream(old, std::ios::binary) << "old report";
    ASSERT_TRUE(disk.Fill());
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC;
    kit::OnNextModal([&](HWND dlg) {
        SetDlgItemTextW(dlg, kIdPdfFile, qx::WinPath((fs::path(disk.Path()) / "report").string()).c_str());
        kit::AnswerMessageBox(IDYES); // replace it
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    kit::MessageBoxSeen told;
    kit::AnswerMessageBox(IDOK, &told);
    DOCINFOW di{sizeof di, u"Trace", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(pd.hDC, &di), 0);
    StartPage(pd.hDC);
    TextOutW(pd.hDC, 600, 600, u"page", 4);
    EndPage(pd.hDC);
    EXPECT_LE(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    EXPECT_TRUE(told.seen);
    EXPECT_NE(told.text.find(qx::FromUtf8(old.string())), std::u16string::npos) << qx::ToUtf8(told.text);
    EXPECT_NE(told.text.find(u"There is not enough space on the disk."), std::u16string::npos)
        << qx::ToUtf8(told.text);
    EXPECT_EQ(Contents(old), "old report");
    EXPECT_EQ(kit::PendingAnswers(), 0u);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// The name the dialog proposes is selected when it opens: a name typed
// replaces it rather than joining it, with a hook's child panel or without.
TEST_F(DeclinedNameTest, TheProposedNameIsReplacedByTheNameTyped) {
    using namespace cdlg_declined_name_test;
    for (bool hook : {false, true}) {
        SCOPED_TRACE(hook ? "with a hook" : "without a hook");
        Refusal none{false, 0};
        gRefusal = &none;
        if (hook) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = RefusingHook;
        }
        std::char_traits<char16_t>::copy(file, u"proposed", 9);
        FocusSeen opened;
        kit::OnNextModal([&](HWND dlg) {
            opened.Take(dlg, edt1);
            kit::TypeText(u"typed\n");
        });
        ASSERT_TRUE(GetSaveFileNameW(&ofn)) << CommDlgExtendedError();
        gRefusal = nullptr;
        EXPECT_TRUE(opened.inBox);
        EXPECT_TRUE(opened.allSelected);
        EXPECT_EQ(std::u16string(file), folder + u"\\typed.hmp");
    }
}
