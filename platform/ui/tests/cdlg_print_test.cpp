// Printing: the CUPS printer list, PrintDlg's defaults and errors, and jobs
// written to a PDF file or handed to lp, read back with poppler's tools.
#include "ui/cdlg_print.h"
#include "ui/shell_spawn.h"

#include "windows.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace qx::cdlg;

namespace {

// Sets an environment variable for the life of the object and puts the earlier state back at the
// end. `had` tells a variable that was unset from one that was set to an empty text, since `old`
// is empty in both cases.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const std::string& v) : name(n) {
        const char* o = getenv(n);
        had = o != nullptr;
        // The text is copied before setenv, because the pointer getenv gave may no longer be valid
        // once the variable changes.
        if (o) old = o;
        setenv(n, v.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A temporary folder with a bin/ of stand-in programs put first on PATH.
struct PrintFixture : ::testing::Test {
    fs::path dir;
    // Held by pointer because they are made in SetUp, after the folder exists, and must be undone
    // in TearDown at a chosen moment rather than with the fixture's destruction.
    std::unique_ptr<ScopedEnv> path, docs, printer, lpdest;
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/qx_print_XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directory(dir / "bin");
        fs::create_directory(dir / "docs");
        const char* old = getenv("PATH");
        // With bin/ in front, a script written there is found before the system's lpstat or lp.
        // The old PATH stays behind it, since the tests still need the real pdfinfo, pdftotext and
        // sleep.
        path = std::make_unique<ScopedEnv>("PATH", (dir / "bin").string() + ":" + (old ? old : "/usr/bin:/bin"));
        docs = std::make_unique<ScopedEnv>("XDG_DOCUMENTS_DIR", (dir / "docs").string());
        // The user names no printer: the default is CUPS's.
        printer = std::make_unique<ScopedEnv>("PRINTER", "");
        lpdest = std::make_unique<ScopedEnv>("LPDEST", "");
        // ScopedEnv can set a value but not remove one. It is used above to save the user's value,
        // and the variable is then removed outright; the reset in TearDown brings back what was
        // there before SetUp.
        unsetenv("PRINTER");
        unsetenv("LPDEST");
    }
    void TearDown() override {
        // The environment goes back before the folder is deleted, so PATH does not name a folder
        // that is gone.
        path.reset();
        docs.reset();
        printer.reset();
        lpdest.reset();
        fs::remove_all(dir);
    }
    // Writes an executable shell script into bin/, replacing one of the same name, so a test can
    // change what a program answers halfway through. The stream is a temporary: it is closed at
    // the end of its statement, before the script can be run.
    void Script(const char* name, const std::string& body) {
        std::ofstream(dir / "bin" / name) << "#!/bin/sh\n" << body;
        fs::permissions(dir / "bin" / name, fs::perms::owner_all);
    }
    // lpstat answering -p, -a and -d with the given texts.
    void FakeLpstat(const std::string& p, const std::string& a, const std::string& d) {
        // The texts are arguments of printf '%s', so percent signs and backslashes in them come
        // out unchanged. They stand in single quotes in the script, so they must not hold a single
        // quote themselves. An option other than these three prints nothing and still succeeds.
        Script("lpstat", "case \"$1\" in\n-p) printf '%s' '" + p + "';;\n-a) printf '%s' '" + a +
                             "';;\n-d) printf '%s' '" + d + "';;\nesac\n");
    }
};

// The exit status is dropped: a tool that fails shows up in the tests as output without the
// expected text.
std::string RunTool(const std::vector<std::string>& argv) {
    int status;
    return qx::RunProgramOutput(argv, &status);
}

// Reads the number after "Pages:", which is 6 characters long; atoi skips the blanks and stops at
// the line's end, so "Pages:   2" gives 2. Without such a line, as for a missing or broken PDF,
// the result is -1, which equals no expected count.
int PageCount(const fs::path& pdf) {
    std::string info = RunTool({"pdfinfo", pdf.string()});
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Two pages, each with a line of text.
void PrintTwoPages(HDC dc, LPCWSTR output = nullptr) {
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = u"Trace";
    di.lpszOutput = output;
    // A failed ASSERT in this helper returns from the helper alone; the calling test goes on to
    // its own checks of the file.
    ASSERT_GT(StartDocW(dc, &di), 0);
    for (const char16_t* text : {u"Record 1 SETUP", u"Record 2 CONNECT"}) {
        ASSERT_GT(StartPage(dc), 0);
        // At the 600 dots per inch the default-printer test checks for, x = 600 puts the text one
        // inch in from the left of the drawing area.
        TextOutW(dc, 600, 600, text, (int)std::char_traits<char16_t>::length(text));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
}

// Returns the device name or the output name of a DEVNAMES block. The offsets count characters
// from the start of the block, not bytes, so the pointer is cast to char16_t before the offset is
// added. `h` must be a valid block, as nothing is checked here; the text is copied before the
// block is unlocked.
std::u16string DevName(HGLOBAL h, bool device) {
    auto* dn = (const DEVNAMES*)GlobalLock(h);
    std::u16string s = (const char16_t*)dn + (device ? dn->wDeviceOffset : dn->wOutputOffset);
    GlobalUnlock(h);
    return s;
}

// Looks every 10 ms for up to 10 seconds, because lp runs as a program of its own and may finish
// after the printing calls have returned. The last look after the loop decides the result, so a
// file that appears right at the deadline still counts.
bool WaitForFile(const fs::path& p) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(p) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
}

} // namespace

TEST(PrintRules, LpstatOutputs) {
    const char* p = "printer office is idle.  enabled since Mon 01 Jan 2026\n"
                    "printer old_laser disabled since Tue 02 Jan 2026 -\n"
                    "\treason unknown\n"
                    "printer Lab-2 now printing Lab-2-17.  enabled since Wed\n"
                    "garbage line\n";
    // old_laser is dropped as disabled, and the indented reason and the garbage line name no
    // printer. A printer busy with a job still counts, so Lab-2 stays, in the order of the output.
    EXPECT_EQ(ParseLpstatPrinters(p), (std::vector<std::u16string>{u"office", u"Lab-2"}));
    const char* a = "office accepting requests since Mon 01 Jan 2026\n"
                    "Lab-2 not accepting requests since Wed -\n"
                    "\tRejecting Jobs\n"
                    "x accepting requests\n";
    // "not accepting" must not pass for "accepting": Lab-2 is left out although the word occurs in
    // its line.
    EXPECT_EQ(ParseLpstatAccepting(a), (std::vector<std::u16string>{u"office", u"x"}));
    EXPECT_EQ(ParseLpstatDefault("system default destination: office\n"), u"office");
    EXPECT_EQ(ParseLpstatDefault("no system default destination\n"), u"");
    EXPECT_TRUE(ParseLpstatPrinters("").empty());
}

// A printer has to pass both lists. "off" is disabled in the -p answer and "lab" is refused in the
// -a answer, which leaves "office" alone, marked as the default by the -d answer.
TEST_F(PrintFixture, PrinterListFromCups) {
    FakeLpstat("printer office is idle.  enabled since x\nprinter lab is idle.  enabled since x\n"
               "printer off disabled since x\n",
               "office accepting requests since x\nlab not accepting requests since x\n",
               "system default destination: office\n");
    auto printers = qx::ListPrinters();
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, u"office");
    EXPECT_TRUE(printers[0].isDefault);

    Script("lpstat", "exit 1\n"); // CUPS not running
    EXPECT_TRUE(qx::ListPrinters().empty());
}

TEST_F(PrintFixture, DefaultPrinterWithoutCupsWritesAPdfFile) {
    // An lpstat that fails at once is an answer: there are no printers, and the PDF file takes
    // their place. One that never answers leads to an error instead, as
    // DirectPrintingWithoutCupsAnswerHasNoPrinter shows.
    Script("lpstat", "exit 1\n");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(DevName(pd.hDevNames, true), qx::kPdfPrinterName);
    fs::path pdf = dir / "docs" / "print.pdf";
    EXPECT_EQ(DevName(pd.hDevNames, false), qx::WinPath(pdf.string()));
    auto* dm = (DEVMODEW*)GlobalLock(pd.hDevMode);
    EXPECT_EQ(std::u16string(dm->dmDeviceName), qx::kPdfPrinterName);
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    GlobalUnlock(pd.hDevMode);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 600);

    PrintTwoPages(pd.hDC);
    DeleteDC(pd.hDC);
    EXPECT_EQ(PageCount(pdf), 2);
    std::string text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(text.find("Record 1 SETUP"), std::string::npos) << text;
    EXPECT_NE(text.find("Record 2 CONNECT"), std::string::npos) << text;
    // pdftotext ends each page with a form feed, so text before the first one is on page 1.
    EXPECT_LT(text.find("Record 1"), text.find("\f")) << "page 1 holds the first record";

    // The record's blocks name the printer for the next call; a damaged
    // DEVNAMES (offsets past its end) is ignored.
    PrintTarget t;
    EXPECT_TRUE(ReadDevBlocks(pd.hDevMode, pd.hDevNames, &t));
    EXPECT_EQ(t.output, qx::WinPath(pdf.string()));
    auto* dn = (DEVNAMES*)GlobalLock(pd.hDevNames);
    dn->wDeviceOffset = 5000;
    GlobalUnlock(pd.hDevNames);
    // One bad offset is enough for a refusal, even though the DEVMODE is intact. Just the contents
    // were changed, so both handles are still freed as usual below.
    EXPECT_FALSE(ReadDevBlocks(pd.hDevMode, pd.hDevNames, &t));
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// Printing without the dialog into the PDF file printer never replaces a
// file: each job takes the first free name when its file is written, so a
// file made while the job ran is passed over too, and where it went is told.
TEST_F(PrintFixture, DirectPrintingIntoAPdfFileReplacesNone) {
    namespace kit = qx::testkit;
    Script("lpstat", "exit 1\n");
    const fs::path docs = dir / "docs";
    std::ofstream(docs / "print.pdf") << "the user's earlier print";
    struct Job {
        const char* madeMeanwhile; // a file another program writes while the job runs
        // The files stay from one round to the next. Round one finds print.pdf taken and writes
        // "print (2).pdf"; round two finds both of these and the newly made "print (3).pdf", and
        // so writes "print (4).pdf".
        const char* written;
    } const jobs[] = {{nullptr, "print (2).pdf"}, {"print (3).pdf", "print (4).pdf"}};
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.written);
        PRINTDLGW pd{};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
        // The record names plain print.pdf in both rounds, although that file exists: the free
        // name is not chosen until the job is written.
        EXPECT_EQ(DevName(pd.hDevNames, false), qx::WinPath((docs / "print.pdf").string()));
        if (job.madeMeanwhile) std::ofstream(docs / job.madeMeanwhile) << "made meanwhile";
        kit::MessageBoxSeen told;
        // The answer is queued before printing starts, because the box telling where the file went
        // comes up during the calls below.
        kit::AnswerMessageBox(IDOK, &told);
        PrintTwoPages(pd.hDC);
        DeleteDC(pd.hDC);
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        const fs::path pdf = docs / job.written;
        EXPECT_EQ(PageCount(pdf), 2);
        EXPECT_TRUE(told.seen);
        EXPECT_NE(told.text.find(qx::FromUtf8(pdf.string())), std::u16string::npos) << qx::ToUtf8(told.text);
        if (job.madeMeanwhile) {
            std::ifstream in(docs / job.madeMeanwhile);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "made meanwhile");
        }
    }
    std::ifstream in(docs / "print.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's earlier print");
    EXPECT_TRUE(kit::TakeProblems().empty());
}

// Printing without the dialog goes to the printer CUPS names, however late
// it answers: the windows keep answering meanwhile (the owner disabled, as
// under a modal window, and enabled again). A printer the user's settings
// name is taken without asking CUPS.
TEST_F(PrintFixture, DirectPrintingWaitsForCupsAndNeverBecomesAFile) {
    namespace kit = qx::testkit;
    const std::string office = "printer office is idle.  enabled since x\n";
    const std::string answer = "case \"$1\" in\n-p) printf '" + office +
                               "';;\n-a) echo 'office accepting requests since x';;\n"
                               "-d) echo 'system default destination: office';;\nesac\n";
    const fs::path go = dir / "go";
    HWND owner = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Late: CUPS answers once a timer of the waiting thread has run, well
    // past the second the print dialog waits.
    struct Seen {
        HWND owner;
        fs::path go;
        bool ran = false, ownerEnabled = true;
    } seen{owner, go};
    // A lambda passed as a timer procedure cannot capture anything, so it reaches the test's local
    // state through this static pointer.
    static Seen* current;
    current = &seen;
    Script("lpstat", "while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done\n" + answer);
    // A timer without a window is delivered through this thread's message queue. The callback
    // therefore runs during PrintDlgW if that call handles messages while it waits, and lpstat
    // cannot answer until the callback has made the "go" file.
    UINT_PTR timer = SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        current->ran = true;
        // Read in the middle of the wait, when the owner should be disabled; the check after
        // PrintDlgW shows it enabled again.
        current->ownerEnabled = IsWindowEnabled(current->owner);
        std::ofstream(current->go).close();
    });
    ASSERT_NE(timer, 0u);
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    EXPECT_TRUE(seen.ran) << "the thread's messages were handled while CUPS was waited for";
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(DevName(pd.hDevNames, true), u"office");
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    // The user's setting: no CUPS is asked, however long it would take.
    fs::remove(go);
    {
        // Set for this block alone; at its end the variable is unset again, as SetUp left it.
        ScopedEnv printer("PRINTER", qx::ToUtf8(qx::kPdfPrinterName));
        PRINTDLGW mine{};
        mine.lStructSize = sizeof mine;
        mine.Flags = PD_RETURNDEFAULT;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(PrintDlgW(&mine)) << CommDlgExtendedError();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "CUPS was not asked";
        EXPECT_EQ(DevName(mine.hDevNames, true), qx::kPdfPrinterName);
        EXPECT_EQ(DevName(mine.hDevNames, false), qx::WinPath((dir / "docs" / "print.pdf").string()));
        GlobalFree(mine.hDevMode);
        GlobalFree(mine.hDevNames);
    }
    DestroyWindow(owner);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

// A CUPS that never answers: there is no default printer, and nothing is
// printed to a file in its place.
TEST_F(PrintFixture, DirectPrintingWithoutCupsAnswerHasNoPrinter) {
    // exec turns the script's shell into the sleep itself, so ending the lpstat process ends the
    // sleep too and leaves no child behind.
    Script("lpstat", "exec sleep 60\n");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_NODEFAULTPRN));
    // The wait has a fixed limit; the two extra seconds leave room for starting the program and
    // for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kDirectPrintWait + std::chrono::seconds(2));
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_EQ(pd.hDevNames, nullptr);
    EXPECT_TRUE(fs::is_empty(dir / "docs"));
}

TEST_F(PrintFixture, AFileThatCannotBeWrittenIsToldByNameAndLeftAsItWas) {
    namespace kit = qx::testkit;
    std::ofstream(dir / "kept.pdf") << "old contents";
    // Without write permission the file can still be read, so its contents can be compared at the
    // end.
    fs::permissions(dir / "kept.pdf", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir / "going");
    struct Case {
        const char* what;
        fs::path file;
        bool failsAtStart; // else when the document ends
    } const cases[] = {
        {"a folder that takes no file", "/proc/qx-print-nope.pdf", true},
        {"a folder that does not exist", dir / "missing" / "out.pdf", true},
        {"a folder's name", dir / "docs", true},
        {"a read-only file", dir / "kept.pdf", true},
        {"a folder removed while printing", dir / "going" / "out.pdf", false},
    };
    for (const Case& c : cases) {
        // The target is filled in by hand and PrintDlg is left out, so each path reaches the print
        // job exactly as the table has it.
        PrintTarget t;
        t.printer = qx::kPdfPrinterName;
        t.output = qx::FromUtf8(c.file.string());
        HDC dc = CreateTargetDC(t);
        // A DC is given even for a file that cannot be written; the failure comes from StartDocW
        // or EndDoc.
        ASSERT_NE(dc, nullptr) << c.what;
        kit::MessageBoxSeen seen;
        kit::AnswerMessageBox(IDOK, &seen);
        DOCINFOW di{sizeof di, u"Trace", nullptr, nullptr, 0};
        const int started = StartDocW(dc, &di);
        if (c.failsAtStart) {
            EXPECT_EQ(started, SP_ERROR) << c.what;
        } else {
            ASSERT_GT(started, 0) << c.what;
            StartPage(dc);
            TextOutW(dc, 600, 600, u"Record 1", 8);
            EndPage(dc);
            // The folder goes after StartDocW has accepted it and the page is drawn, so EndDoc is
            // the first call that can report the loss.
            fs::remove_all(c.file.parent_path());
            EXPECT_EQ(EndDoc(dc), SP_ERROR) << c.what;
        }
        DeleteDC(dc);
        EXPECT_TRUE(seen.seen) << c.what;
        EXPECT_EQ(seen.caption, u"Print") << c.what;
        EXPECT_NE(seen.text.find(qx::FromUtf8(c.file.string())), std::u16string::npos)
            << c.what << ": " << qx::ToUtf8(seen.text);
        EXPECT_TRUE(kit::TakeProblems().empty()) << c.what;
    }
    std::ifstream kept(dir / "kept.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old contents");
    EXPECT_FALSE(fs::exists("/proc/qx-print-nope.pdf"));
    // No document, whole or half, and no temporary file was left behind.
    std::vector<std::string> files;
    // Collects the regular files outside bin/, by path relative to the test's folder. Empty
    // folders do not count, so kept.pdf has to be the one entry.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().parent_path() != dir / "bin")
            files.push_back(fs::relative(entry.path(), dir).string());
    EXPECT_EQ(files, std::vector<std::string>{"kept.pdf"});
}

TEST_F(PrintFixture, RecordErrors) {
    Script("lpstat", "exit 1\n");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd - 4;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);

    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    // PD_RETURNDEFAULT demands that both handles are null on entry, so even a zeroed block is
    // refused. The failed call leaves the block with the caller, who frees it.
    pd.hDevNames = GlobalAlloc(GHND, 64);
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)PDERR_RETDEFFAILURE);
    GlobalFree(pd.hDevNames);
    // The same record is used again below; a freed handle left in it would make the last
    // PD_RETURNDEFAULT call fail as well.
    pd.hDevNames = nullptr;

    pd.Flags = PD_ENABLEPRINTHOOK; // no hook given
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_NOHOOK);

    pd.Flags = PD_RETURNDEFAULT;
    EXPECT_TRUE(PrintDlgW(&pd));
    // A call that succeeds also clears the error of the call before it, here CDERR_NOHOOK.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr) << "no DC unless asked for";
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

TEST_F(PrintFixture, CupsPrinterJobGoesToLp) {
    FakeLpstat("printer office is idle.  enabled since x\n", "office accepting requests since x\n",
               "system default destination: office\n");
    // lp records its arguments and keeps a copy of the file it was given.
    fs::path out = dir / "lp";
    fs::create_directory(out);
    // The loop leaves the last argument, the file to print, in `f`. The arguments are written
    // under another name and moved into place last, so once "args" exists it is complete, and the
    // job count and the copy of the PDF are there too.
    Script("lp", "echo job >> \"" + out.string() + "/count\"\nfor a; do f=\"$a\"; done\ncp \"$f\" \"" + out.string() + "/job.pdf\"\nprintf '%s\\n' \"$@\" > \"" +
                     out.string() + "/args.tmp\"\nmv \"" + out.string() + "/args.tmp\" \"" + out.string() +
                     "/args\"\n");
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlgW(&pd)) << CommDlgExtendedError();
    EXPECT_EQ(DevName(pd.hDevNames, true), u"office");
    auto* dn = (DEVNAMES*)GlobalLock(pd.hDevNames);
    EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
    GlobalUnlock(pd.hDevNames);
    PrintTwoPages(pd.hDC);
    DeleteDC(pd.hDC);
    ASSERT_TRUE(WaitForFile(out / "args"));
    std::ifstream argsFile(out / "args");
    std::vector<std::string> args;
    for (std::string l; std::getline(argsFile, l);) args.push_back(l);
    // Five fixed arguments and then the path of the spooled file, whose name is not known
    // beforehand. With one copy no collate option is passed.
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
              (std::vector<std::string>{"-d", "office", "-n", "1", "--"}));
    // The fake lp writes its arguments before it exits; the spooled file goes
    // once lp has finished with it.
    bool removed = false;
    // Up to 500 looks 10 ms apart, so about five seconds at most.
    for (int i = 0; i < 500 && !removed; ++i) {
        removed = !fs::exists(args[5]);
        if (!removed) Sleep(10);
    }
    EXPECT_TRUE(removed) << "the spooled file is removed once lp has it";
    // The copy made by the fake lp is read, since the spooled file itself is gone by now.
    EXPECT_EQ(PageCount(out / "job.pdf"), 2);
    EXPECT_NE(RunTool({"pdftotext", (out / "job.pdf").string(), "-"}).find("Record 2 CONNECT"), std::string::npos);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);

    // Copies and collation go to lp; an aborted job is not sent.
    fs::remove(out / "args");
    PrintTarget t;
    t.printer = u"office";
    t.copies = 3;
    t.collate = true;
    HDC dc = CreateTargetDC(t);
    ASSERT_NE(dc, nullptr);
    DOCINFOW di{sizeof di, u"Aborted", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &di), 0);
    StartPage(dc);
    // Ends the document with its page still open, in place of EndPage and EndDoc.
    AbortDoc(dc);
    DeleteDC(dc);
    dc = CreateTargetDC(t);
    PrintTwoPages(dc);
    DeleteDC(dc);
    ASSERT_TRUE(WaitForFile(out / "args"));
    std::ifstream again(out / "args");
    args.clear();
    for (std::string l; std::getline(again, l);) args.push_back(l);
    // Seven arguments are compared, leaving out the file path that follows them. The min keeps the
    // range inside a shorter list, which then fails the comparison instead of reading past its
    // end.
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + std::min<size_t>(args.size(), 7)),
              (std::vector<std::string>{"-d", "office", "-n", "3", "-o", "collate=true", "--"}));
    std::ifstream count(out / "count");
    int jobs = 0;
    for (std::string l; std::getline(count, l);) ++jobs;
    // The fake lp adds one line per call: one for the first job and one for the three collated
    // copies, which are a single call. A third line would be the aborted document.
    EXPECT_EQ(jobs, 2) << "the aborted document never reached lp";
}
