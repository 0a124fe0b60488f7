// The command line, the shell's file types in the registry store, and a
// second start of the program handing its file to the running one.
#include "mfccore_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace mfctest;

namespace {

using CShellApp = CRecordingApp;

// The result points into the strings of args. The vector must outlive every use of the pointers,
// and its strings must not change meanwhile.
std::vector<char*> Argv(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // The null entry ends the array as in main's argv. Callers pass args.size() as the count,
    // which leaves it out.
    argv.push_back(nullptr);
    return argv;
}

TEST(CommandLine, ParsesShellCommandsAsTheShellPassesThem) {
    struct Case {
        std::vector<std::string> args;
        int command;
        const char* file;
        const char* printer;
        BOOL splash;
    } cases[] = {
        {{"prog"}, CCommandLineInfo::FileNew, "", "", TRUE},
        {{"prog", "trace 1.qtf"}, CCommandLineInfo::FileOpen, "trace 1.qtf", "", TRUE},
        {{"prog", "/p", "a.qtf"}, CCommandLineInfo::FilePrint, "a.qtf", "", TRUE},
        // A Linux path is a file, not a flag.
        {{"prog", "/tmp/a.qtf"}, CCommandLineInfo::FileOpen, "/tmp/a.qtf", "", TRUE},
        {{"prog", "/tmp"}, CCommandLineInfo::FileOpen, "/tmp", "", TRUE},
        {{"prog", "-pt", "a.qtf", "Office", "drv", "port"},
         CCommandLineInfo::FilePrintTo,
         "a.qtf",
         "Office",
         TRUE},
        {{"prog", "/dde"}, CCommandLineInfo::FileDDE, "", "", TRUE},
        {{"prog", "/Embedding"}, CCommandLineInfo::FileNew, "", "", FALSE},
        {{"prog", "/unregister"}, CCommandLineInfo::AppUnregister, "", "", TRUE},
    };
    // The cases are not const because Argv needs writable strings.
    for (Case& c : cases) {
        auto argv = Argv(c.args);
        CShellApp app(u"CmdLineTest");
        // The arguments must be set before ParseCommandLine, which takes no arguments of its own
        // beyond info. argv stays alive until the parse is done.
        qx::SetCommandLineArguments((int)c.args.size(), argv.data());
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ((int)info.m_nShellCommand, c.command) << c.args.back();
        EXPECT_EQ(Narrow(info.m_strFileName), c.file);
        EXPECT_EQ(Narrow(info.m_strPrinterName), c.printer);
        EXPECT_EQ(info.m_bShowSplash, c.splash) << c.args.back();
    }
}

// A program's own command line class: it knows the switches "WT:<n>" and "RC".
class CProgramCommandLine : public CCommandLineInfo {
public:
    std::vector<std::string> flags, files;
    // Notes each parameter and then lets the base class handle it. Without the base call the shell
    // command and the file name would stay at their defaults. Flags arrive without their leading
    // sign, so "/WT:213" is noted as "WT:213", while a path keeps its slash.
    void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) override {
        (bFlag ? flags : files).push_back(Narrow(pszParam));
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
};

TEST(CommandLine, SwitchesReachTheProgramAsFlagsAndPathsStayFiles) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> flags, files;
        int command;
    } cases[] = {
        {{"prog", "/WT:213"}, {"WT:213"}, {}, CCommandLineInfo::FileNew},
        {{"prog", "/RC", "-WT:7"}, {"RC", "WT:7"}, {}, CCommandLineInfo::FileNew},
        {{"prog", "/WT:213", "/home/u/x.qtf"}, {"WT:213"}, {"/home/u/x.qtf"}, CCommandLineInfo::FileOpen},
        {{"prog", "/tmp", "/RC"}, {"RC"}, {"/tmp"}, CCommandLineInfo::FileOpen},
    };
    // "/tmp" and "/RC" have the same form yet must land in different lists, so a leading slash
    // alone does not make a flag.
    for (Case& c : cases) {
        auto argv = Argv(c.args);
        CShellApp app(u"CmdLineTest");
        qx::SetCommandLineArguments((int)c.args.size(), argv.data());
        CProgramCommandLine info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.flags, c.flags) << c.args[1];
        EXPECT_EQ(info.files, c.files) << c.args[1];
        EXPECT_EQ((int)info.m_nShellCommand, c.command) << c.args[1];
        // A switch is never opened as a document.
        app.ProcessShellCommand(info);
        // The result of ProcessShellCommand is not checked, because the cases without a file run
        // FileNew, which fails here for want of a main window. What counts is that opened holds
        // the paths and no switch.
        EXPECT_EQ(app.opened, c.files) << c.args[1];
    }
}

TEST(CommandLine, ProcessShellCommandOpensTheFileOrRunsFileNew) {
    CShellApp app(u"CmdLineTest");
    // The fields are filled by hand, so this test does not depend on the parser.
    CCommandLineInfo open;
    open.m_nShellCommand = CCommandLineInfo::FileOpen;
    open.m_strFileName = u"x.qtf";
    EXPECT_TRUE(app.ProcessShellCommand(open));
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], "x.qtf");
    // FileNew without a main window afterwards fails the start.
    CCommandLineInfo fileNew;
    // A fresh CCommandLineInfo stands for FileNew, so nothing needs to be set.
    EXPECT_FALSE(app.ProcessShellCommand(fileNew));
}

TEST(CommandLine, ShellFileTypesAreRegisteredInTheClassesRoot) {
    // Declared before app, so the store is in place before any type is registered and is still
    // there when app goes.
    TempRegistry reg;
    CShellApp app(u"CmdLineTest");
    // One extension is given with its dot and the next without. Both must be found under the
    // dotted key.
    app.AddShellFileType(u".qtf", u"Quorix.Trace", u"Trace file");
    app.AddShellFileType(u"hmp", u"Quorix.Protocol", u"Measurement protocol");
    // TRUE also asks for the print commands, which the printto check below relies on.
    app.RegisterShellFileTypes(TRUE);

    auto value = [](const char16_t* key) {
        HKEY h = nullptr;
        CString out = u"<none>";
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) == ERROR_SUCCESS) {
            WCHAR buf[512] = {};
            // Two bytes are held back so that the last character of the zeroed buffer stays 0 and
            // the text ends even if the stored value has no terminator.
            DWORD size = sizeof(buf) - 2, type = 0;
            if (RegQueryValueExW(h, nullptr, nullptr, &type, (LPBYTE)buf, &size) == ERROR_SUCCESS) out = buf;
            RegCloseKey(h);
        }
        return Narrow(out);
    };
    EXPECT_EQ(value(u".qtf"), "Quorix.Trace");
    EXPECT_EQ(value(u".hmp"), "Quorix.Protocol");
    EXPECT_EQ(value(u"Quorix.Trace"), "Trace file");
    std::string open = value(u"Quorix.Trace\\shell\\open\\command");
    // The pattern is the closing quote of the program path, a blank and the quoted file. The
    // quotes keep a path with blanks in one argument.
    EXPECT_NE(open.find("\" \"%1\""), std::string::npos) << open;
    EXPECT_NE(value(u"Quorix.Trace\\shell\\printto\\command").find("/pt \"%1\" \"%2\" \"%3\" \"%4\""),
              std::string::npos);

    // An extension that another program owns is left to it.
    HKEY h = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, u".txt", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
    // The size is in bytes and includes the terminator: (10 + 1) characters of 2 bytes make 22.
    RegSetValueExW(h, nullptr, 0, REG_SZ, (const BYTE*)u"Other.Text", 22);
    RegCloseKey(h);
    app.AddShellFileType(u".txt", u"Quorix.Text", u"Text");
    app.RegisterShellFileTypes();
    EXPECT_EQ(value(u".txt"), "Other.Text");

    // Removes the program's own types. ".txt" was added to the list too, but its key names another
    // owner and must survive.
    app.UnregisterShellFileTypes();
    EXPECT_EQ(value(u".qtf"), "<none>");
    EXPECT_EQ(value(u"Quorix.Trace"), "<none>");
    EXPECT_EQ(value(u".txt"), "Other.Text");
}

// A second start hands its file over only within the same display and
// folders; a start elsewhere opens the file itself.
TEST(CommandLine, ASecondStartHandsItsFileToTheRunningProgramOfItsOwnSession) {
    struct Case {
        const char* variable; // changed in the second start, or null
        const char* value;
        bool handedOver;
    } cases[] = {
        {nullptr, nullptr, true},
        {"DISPLAY", ":97", false},
        {"WAYLAND_DISPLAY", "wayland-9", false},
        {"HOME", "/tmp/another home", false},
        {"XDG_RUNTIME_DIR", "/tmp/another runtime", false},
    };
    for (const Case& c : cases) {
        CString name;
        // The process id keeps test runs side by side from meeting each other. The name is built
        // before the fork so that both processes use the same one.
        name.Format(u"ShellOpenTest%d", (int)getpid());
        CShellApp app(name);
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr));
        app.m_pMainWnd = &main;
        // Called before the fork, so the running program is ready for requests when the second
        // start looks for it.
        app.EnableShellOpen();

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The second start: same program, a file on its command line.
            if (c.variable) setenv(c.variable, c.value, 1);
            // Made after the environment has changed, so this application sees the other session
            // from its beginning. The change stays in the child process.
            CShellApp second(name);
            second.EnableShellOpen();
            std::vector<std::string> args{"prog", "/tmp/handed over.qtf"};
            auto argv = Argv(args);
            qx::SetCommandLineArguments(2, argv.data());
            CCommandLineInfo info;
            second.ParseCommandLine(info);
            // FALSE tells the program to end, which is the answer wanted after a handover.
            BOOL goOn = second.ProcessShellCommand(info);
            // Handed over: it ends without opening anything itself; else it
            // opens the file and goes on.
            const bool handed = !goOn && second.opened.empty();
            const bool own = goOn && second.opened.size() == 1;
            // _exit leaves without running destructors or exit handlers copied from the parent.
            // The verdict travels as the exit code, since a failed expectation in the child would
            // not reach the parent's test run.
            _exit((c.handedOver ? handed : own) ? 0 : 1);
        }
        // The running program handles a request in its message loop.
        int status = -1;
        DWORD start = GetTickCount();
        // The unsigned difference stays right even when the tick count wraps. After ten seconds
        // without an end, status is still -1, which is no normal exit, and the assertion below
        // fails.
        while (GetTickCount() - start < 10000) {
            Pump();
            // WNOHANG keeps the loop turning. A blocking wait would stop the message handling that
            // the child's request depends on.
            pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) break;
            Sleep(5);
        }
        // Once more after the child's end, for a request that arrived during the last sleep.
        Pump();
        const char* what = c.variable ? c.variable : "same session";
        ASSERT_TRUE(WIFEXITED(status)) << what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << what;
        ASSERT_EQ(app.opened.size(), c.handedOver ? 1u : 0u) << what;
        // A handed-over path arrives with backslashes, unlike one opened straight from the command
        // line.
        if (c.handedOver) EXPECT_EQ(app.opened[0], "\\tmp\\handed over.qtf");
        // Cleared before the window goes, because MFC takes the end of the window named by
        // m_pMainWnd as the end of the program, and further cases still have to run.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
}

// A file handed over while the program is still starting (a start-up
// dialog runs its loop before the main window is there) waits, and is
// opened once the main window is up.
TEST(CommandLine, AFileHandedOverBeforeTheMainWindowWaitsForIt) {
    CString name;
    name.Format(u"ShellOpenEarly%d", (int)getpid());
    CShellApp app(name);
    app.EnableShellOpen();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CShellApp second(name);
        second.EnableShellOpen();
        std::vector<std::string> args{"prog", "/tmp/early.qtf"};
        auto argv = Argv(args);
        qx::SetCommandLineArguments(2, argv.data());
        CCommandLineInfo info;
        second.ParseCommandLine(info);
        // The child counts the handover as done although the running program has not opened the
        // file yet.
        _exit(!second.ProcessShellCommand(info) && second.opened.empty() ? 0 : 1);
    }
    int status = -1;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        Pump();
        // Idle work is called by hand, since Pump alone is not the application's own run loop. A
        // waiting file could be opened from either place, so both are driven.
        app.OnIdle(0);
        if (waitpid(child, &status, WNOHANG) == child) break;
        Sleep(5);
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the second start handed its file over";
    // One more round after the child has gone gives the program a full chance to open the file too
    // early.
    Pump();
    app.OnIdle(0);
    EXPECT_TRUE(app.opened.empty()) << "opened before the program had its main window";

    CWnd main;
    ASSERT_TRUE(
        main.CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    app.m_pMainWnd = &main;
    Pump();
    app.OnIdle(0);
    // Exactly one entry: the file waited, was not lost, and was not opened twice by the message
    // and idle steps.
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], "\\tmp\\early.qtf");
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(CommandLine, ShellCommandsOfTheDdeForm) {
    CShellApp app(u"DdeTest");
    // Writable arrays are used because OnDDECommand takes a non-const string.
    WCHAR open[] = u"[open(\"C:\\a b.qtf\")]";
    EXPECT_TRUE(app.OnDDECommand(open));
    // Refused for want of the square brackets, while the next one has them but names an unknown
    // command. Neither may add to opened.
    WCHAR bad[] = u"open(\"x\")";
    EXPECT_FALSE(app.OnDDECommand(bad));
    WCHAR unknown[] = u"[close(\"x\")]";
    EXPECT_FALSE(app.OnDDECommand(unknown));
    ASSERT_EQ(app.opened.size(), 1u);
    EXPECT_EQ(app.opened[0], "C:\\a b.qtf");
}

} // namespace
