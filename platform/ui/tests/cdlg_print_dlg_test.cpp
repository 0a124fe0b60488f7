// The print dialog answered through the test kit: the flags a print panel
// passes, its hook, the range and copies, and a PDF written through the DC
// the dialog returns.
#include "cdlg_test_support.h"

#include "ui/cdlg_print.h"
#include "ui/shell_spawn.h"
#include "win/shown_path.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>

using namespace dlgtest;
using namespace cdlgtest;
namespace kit = qx::testkit;

namespace {

constexpr int kIdPdfFile = 0x0483;

struct PrintDialogTest : DialogTest {
    TempTree tree;
    std::string oldPath;
    void SetUp() override {
        DialogTest::SetUp();
        // CUPS has no printers here: the list holds "PDF file" only.
        tree.Folder("bin");
        std::ofstream(tree.path / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(tree.path / "bin" / "lpstat", fs::perms::owner_all);
        const char* p = getenv("PATH");
        oldPath = p ? p : "/usr/bin:/bin";
        setenv("PATH", ((tree.path / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        DialogTest::TearDown();
    }
};

struct HookSeen {
    LPARAM initParam = 0;
    std::vector<std::pair<int, int>> commands; // id, notification
};
HookSeen* gSeen = nullptr;

UINT_PTR CALLBACK PrintHook(HWND, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) gSeen->initParam = lp;
    if (msg == WM_COMMAND) gSeen->commands.emplace_back(LOWORD(wp), HIWORD(wp));
    return 0;
}

} // namespace

TEST_F(PrintDialogTest, PanelFlagsHookCopiesAndThePdfWritten) {
    HookSeen seen;
    gSeen = &seen;
    std::u16string pdf = tree.Win("job.pdf");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.nFromPage = 1;
    pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 0xFFFF;
    pd.nCopies = 1;
    pd.Flags = PD_NOPAGENUMS | PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_USEDEVMODECOPIES |
               PD_HIDEPRINTTOFILE;
    pd.lpfnPrintHook = PrintHook;
    pd.lpfnSetupHook = PrintHook;
    bool pagesEnabled = true, selectionEnabled = false;
    std::vector<std::u16string> printers;
    kit::OnNextModal([&](HWND dlg) {
        pagesEnabled = IsWindowEnabled(GetDlgItem(dlg, rad3));
        selectionEnabled = IsWindowEnabled(GetDlgItem(dlg, rad2));
        HWND combo = GetDlgItem(dlg, cmb4);
        int n = (int)SendMessageW(combo, 0x0146 /* CB_GETCOUNT */, 0, 0);
        for (int i = 0; i < n; ++i) {
            WCHAR buf[64];
            SendMessageW(combo, 0x0148 /* CB_GETLBTEXT */, i, (LPARAM)buf);
            printers.push_back(buf);
        }
        SetDlgItemTextW(dlg, kIdPdfFile, pdf.c_str());
        SetDlgItemTextW(dlg, edt3, u"2");
        kit::Click(GetDlgItem(dlg, rad2));
        kit::Click(GetDlgItem(dlg, rad1));
        kit::Click(GetDlgItem(dlg, rad2));
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    gSeen = nullptr;
    EXPECT_EQ(seen.initParam, (LPARAM)&pd);
    EXPECT_FALSE(pagesEnabled);
    EXPECT_TRUE(selectionEnabled);
    EXPECT_EQ(printers, (std::vector<std::u16string>{u"PDF file"}));
    std::vector<std::pair<int, int>> radios;
    for (auto& c : seen.commands)
        if (c.first == rad1 || c.first == rad2) radios.push_back(c);
    EXPECT_EQ(radios, (std::vector<std::pair<int, int>>{{rad2, 0}, {rad1, 0}, {rad2, 0}}));
    EXPECT_TRUE(pd.Flags & PD_SELECTION);
    EXPECT_EQ(pd.nCopies, 1) << "copies travel in DEVMODE";
    auto* dm = (DEVMODEW*)GlobalLock(pd.hDevMode);
    EXPECT_EQ(dm->dmCopies, 2);
    GlobalUnlock(pd.hDevMode);
    ASSERT_NE(pd.hDC, nullptr);

    DOCINFOW di{sizeof di, u"Results", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(pd.hDC, &di), 0);
    StartPage(pd.hDC);
    TextOutW(pd.hDC, 600, 600, u"RFC 2544 throughput", 19);
    EndPage(pd.hDC);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    DeleteDC(pd.hDC);
    int status;
    std::string text = qx::RunProgramOutput({"pdftotext", qx::LinuxPath(pdf.c_str()), "-"}, &status);
    EXPECT_NE(text.find("RFC 2544 throughput"), std::string::npos) << text;
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintDialogTest, PageRangeIsCheckedAndCancelIsNoError) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.nFromPage = 1;
    pd.nToPage = 1;
    pd.nMinPage = 1;
    pd.nMaxPage = 5;
    pd.nCopies = 3;
    pd.Flags = PD_NOSELECTION | PD_COLLATE;
    std::u16string pdf = tree.Win("range.pdf");
    bool selectionEnabled = true;
    kit::MessageBoxSeen range;
    kit::OnNextModal([&](HWND dlg) {
        selectionEnabled = IsWindowEnabled(GetDlgItem(dlg, rad2));
        SetDlgItemTextW(dlg, kIdPdfFile, pdf.c_str());
        kit::Click(GetDlgItem(dlg, rad3));
        SetDlgItemTextW(dlg, edt1, u"2");
        SetDlgItemTextW(dlg, edt2, u"9");
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    kit::AnswerMessageBox(IDOK, &range);
    kit::OnNextModal([&](HWND dlg) {
        SetDlgItemTextW(dlg, edt2, u"4");
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    EXPECT_FALSE(selectionEnabled);
    EXPECT_EQ(range.text, u"This value is not within the page range.\nEnter a number between 1 and 5.");
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 4);
    EXPECT_EQ(pd.nCopies, 3) << "without PD_USEDEVMODECOPIES the application makes the copies";
    EXPECT_TRUE(pd.Flags & PD_COLLATE);
    EXPECT_EQ(pd.hDC, nullptr);

    // The blocks of the first call choose the printer of the next; Cancel is no error.
    kit::AnswerDialog(IDCANCEL);
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// The file name field takes the usual editing keys from the keyboard: what
// the user types after them replaces or extends the text as they say.
TEST_F(PrintDialogTest, TheFileNameFieldTakesTheEditingKeys) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
    struct Case {
        const char* name;
        std::function<void()> keys; // pressed with the caret at the end of "old/name.pdf"
        const char16_t* typed;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"Ctrl+A selects all", [] { kit::PressKey('A', kit::kCtrl); }, u"new.pdf", u"new.pdf"},
        {"Home and Shift+End select the line", [] { kit::PressKey(VK_HOME); kit::PressKey(VK_END, kit::kShift); },
         u"b.pdf", u"b.pdf"},
        {"Ctrl+Left and Shift+Ctrl+Right select a word",
         [] { kit::PressKey(VK_LEFT, kit::kCtrl); kit::PressKey(VK_RIGHT, kit::kCtrl | kit::kShift); }, u"x",
         u"old/name.x"},
        {"Backspace deletes the last character", [] { kit::PressKey(VK_BACK); }, u"", u"old/name.pd"},
        {"Ctrl+A and Delete empty it", [] { kit::PressKey('A', kit::kCtrl); kit::PressKey(VK_DELETE); }, u"",
         u""},
        {"Ctrl+A, Ctrl+X and Ctrl+V put it back", [] {
             kit::PressKey('A', kit::kCtrl);
             kit::PressKey('X', kit::kCtrl);
             kit::PressKey('V', kit::kCtrl);
             kit::PressKey('V', kit::kCtrl);
         },
         u"", u"old/name.pdfold/name.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text;
        // The keys go to the dialog's own loop; the text is read once it handled them.
        kit::OnNextModal([&](HWND dlg) {
            HWND field = GetDlgItem(dlg, kIdPdfFile);
            SetWindowTextW(field, u"old/name.pdf");
            SetFocus(field);
            kit::PressKey(VK_END);
            c.keys();
            kit::TypeText(c.typed);
            PostMessageW(dlg, WM_NULL, 0, 0);
        });
        kit::OnNextModal([&](HWND dlg) {
            text = kit::Text(GetDlgItem(dlg, kIdPdfFile));
            kit::Click(GetDlgItem(dlg, IDCANCEL));
        });
        EXPECT_FALSE(PrintDlgW(&pd));
        EXPECT_EQ(text, c.expected);
    }
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

namespace cdlg_print_dlg_test {
namespace {

std::string Contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Prints one page into the DC the dialog gave and frees the dialog's blocks.
void PrintPage(PRINTDLGW& pd) {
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

} // namespace
} // namespace cdlg_print_dlg_test

// The PDF proposed is the document's title in the folder last printed to,
// shown with "/"; a file that exists is replaced only after Yes, and No
// keeps both the file and the dialog.
TEST_F(PrintDialogTest, PrintingToAFileProposesTheTitleAndAsksBeforeReplacing) {
    using namespace cdlg_print_dlg_test;
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC;

    // A first job into the folder, typed with "/".
    tree.Folder("out");
    kit::OnNextModal([&](HWND dlg) {
        SetDlgItemTextW(dlg, kIdPdfFile, qx::ShownPath(tree.Win("out/first.pdf")).c_str());
        kit::Click(GetDlgItem(dlg, IDOK));
    });
    {
        qx::PrintDocumentScope trace(u"Trace 12.qtf");
        ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    }
    PrintPage(pd);
    EXPECT_EQ(Contents(tree.path / "out" / "first.pdf").rfind("%PDF", 0), 0u);

    // The next document is proposed under its own title, in that folder.
    const fs::path old = tree.path / "out" / "Protocol 3.hmp.pdf";
    std::ofstream(old) << "the trace's PDF";
    struct Step {
        const char* what;
        int answer; // to the overwrite question; 0: Return pressed at once
        bool printed;
    } const steps[] = {{"Return keeps the file and the dialog", 0, false},
                       {"No keeps the file and the dialog", IDNO, false},
                       {"Yes replaces it", IDYES, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::u16string proposed;
        bool stayedOpen = false;
        kit::MessageBoxSeen question;
        kit::OnNextModal([&](HWND dlg) {
            proposed = kit::Text(GetDlgItem(dlg, kIdPdfFile));
            kit::Click(GetDlgItem(dlg, IDOK));
        });
        if (step.answer)
            kit::AnswerMessageBox(step.answer, &question);
        else
            kit::OnNextModal([&](HWND box) {
                question.seen = true;
                question.text = kit::Text(kit::Find(kit::Query{.id = 0xFFFF}, box));
                kit::PressKey(VK_RETURN);
            });
        if (!step.printed)
            kit::OnNextModal([&](HWND dlg) {
                stayedOpen = IsWindowVisible(dlg);
                kit::Click(GetDlgItem(dlg, IDCANCEL));
            });
        qx::PrintDocumentScope protocol(u"Protocol 3.hmp");
        EXPECT_EQ(PrintDlgW(&pd) != FALSE, step.printed);
        EXPECT_EQ(proposed, qx::ShownPath(qx::WinPath(old.string())));
        EXPECT_TRUE(question.seen);
        if (step.answer) {
            EXPECT_EQ(question.text, u"Protocol 3.hmp.pdf already exists.\nDo you want to replace it?");
            EXPECT_EQ(question.style & (MB_YESNO | MB_DEFBUTTON2), UINT(MB_YESNO | MB_DEFBUTTON2))
                << "No is the default";
        }
        if (step.printed) {
            PrintPage(pd);
            EXPECT_EQ(Contents(old).rfind("%PDF", 0), 0u);
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(Contents(old), "the trace's PDF");
        }
    }
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

namespace {

std::vector<std::u16string> ComboItems(HWND combo) {
    std::vector<std::u16string> items;
    const int n = (int)SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        WCHAR text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, (LPARAM)text);
        items.emplace_back(text);
    }
    return items;
}

} // namespace

// A CUPS that does not answer holds the window no longer than about a
// second: the dialog opens with the printers CUPS named before, takes the
// new ones when CUPS answers, and keeps the printer the user chose
// meanwhile.
TEST_F(PrintDialogTest, ACupsThatDoesNotAnswerHoldsTheWindowAboutASecond) {
    using Clock = std::chrono::steady_clock;
    const auto lpstat = [&](const std::string& before, const std::string& printers) {
        const fs::path file = tree.path / "bin" / "lpstat";
        std::ofstream(file) << "#!/bin/sh\n"
                            << before << "case \"$1\" in\n-p) printf '" << printers << "';;\n"
                            << "-d) echo 'system default destination: office';;\nesac\n";
        fs::permissions(file, fs::perms::owner_all);
    };
    lpstat("", "printer office is idle.  enabled since x\\nprinter lab is idle.  enabled since x\\n");
    bool fresh = false;
    ASSERT_EQ(qx::cdlg::KnownPrinters(std::chrono::seconds(10), &fresh).size(), 2u);
    ASSERT_TRUE(fresh);
    // From now on CUPS answers only once it is told to.
    const fs::path go = tree.path / "go";
    lpstat("while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done\n",
           "printer office is idle.  enabled since x\\nprinter lab is idle.  enabled since x\\n"
           "printer annex is idle.  enabled since x\\n");

    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = MakeFrame();
    pd.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
    Clock::duration tookToOpen{};
    std::vector<std::u16string> atOpen, later;
    std::u16string chosen, chosenBefore;
    const Clock::time_point start = Clock::now();
    kit::OnNextModal([&](HWND dlg) {
        tookToOpen = Clock::now() - start;
        HWND combo = GetDlgItem(dlg, cmb4);
        atOpen = ComboItems(combo);
        // The user chooses another printer before CUPS answers (the key goes
        // to the dialog's own loop; CUPS is let answer once it was handled).
        SetFocus(combo);
        kit::PressKey(VK_DOWN);
        PostMessageW(dlg, WM_NULL, 0, 0);
    });
    kit::OnNextModal([&](HWND dlg) {
        chosenBefore = kit::Text(GetDlgItem(dlg, cmb4));
        std::ofstream(go).close();
    });
    // Each turn of the dialog's loop looks again, until the list grew.
    std::function<void(HWND)> untilAnswered = [&](HWND dlg) {
        HWND combo = GetDlgItem(dlg, cmb4);
        if (ComboItems(combo).size() < 4) {
            kit::OnNextModal(untilAnswered);
            return;
        }
        later = ComboItems(combo);
        chosen = kit::Text(combo);
        kit::Click(GetDlgItem(dlg, IDCANCEL));
    };
    kit::OnNextModal(untilAnswered);
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_LT(tookToOpen, std::chrono::milliseconds(1000 + 2500));
    EXPECT_GE(tookToOpen, std::chrono::milliseconds(900)) << "CUPS was waited for, a second";
    EXPECT_EQ(atOpen, (std::vector<std::u16string>{u"office", u"lab", qx::kPdfPrinterName}));
    EXPECT_EQ(later, (std::vector<std::u16string>{u"office", u"lab", u"annex", qx::kPdfPrinterName}));
    EXPECT_EQ(chosenBefore, u"lab");
    EXPECT_EQ(chosen, u"lab") << "the printer chosen stays chosen when the list refills";
}
