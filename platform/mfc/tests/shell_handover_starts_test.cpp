// Starts of a program as separate processes: a start with a file while the
// program runs hands the file over and ends, whatever the program makes of
// it; starts at the same moment leave one program, which opens every file
// once; a program removes only its own socket file. A start is this test
// program run again with the case's variable set.
#include "shell_handover_support.h"
#include "testkit/testkit.h"
#include "ui/dlg_modal.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell_handover_starts_test {

using namespace mfctest;
using namespace shell_handover_support;

constexpr const char* kStartVariable = "QX_HANDOVER_START"; // "<app>\n<file>"
constexpr const char* kGoVariable = "QX_HANDOVER_GO";       // the descriptor to wait on
constexpr const char* kMark = "@@ ";                        // lines of the start's report

// A program's main(): AfxWinMain with the arguments (separated by tabs) on
// the command line. It reports "started" when its start-up ran, and "ended"
// with its exit code.
void RunMain(const CString& name, const std::string& arguments) {
    class CStartingApp : public CRecordingApp {
    public:
        using CRecordingApp::CRecordingApp;
        BOOL InitInstance() override {
            printf("%sstarted\n", kMark);
            return FALSE;
        }
    } app(name);
    if (AfxGetApp() != &app) printf("%snot the program's application\n", kMark);
    std::vector<std::string> args{"prog"};
    for (size_t at = 0;;) {
        const size_t tab = arguments.find('\t', at);
        args.push_back(arguments.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    printf("%sended %d\n", kMark, AfxWinMain(int(args.size()), argv.data()));
    fflush(stdout);
}

// One start as the program's main() runs it: the command line with one
// file, the shell open requests taken. It reports "handed" when it handed
// the file over and ended, else "program" and, once its standard input
// ends, each file it opened.
void RunStart(const std::string& startLine) {
    const size_t nl = startLine.find('\n');
    const CString name(qx::FromUtf8(startLine.substr(0, nl)).c_str());
    std::string file = startLine.substr(nl + 1);
    if (file.rfind("main:", 0) == 0) return RunMain(name, file.substr(5));
    // All starts of a case begin together: when the descriptor closes.
    if (const char* go = getenv(kGoVariable)) {
        char c;
        while (read(atoi(go), &c, 1) > 0) {
        }
    }
    // As the program's start-up: the shell's requests first, the main
    // window later.
    CRecordingApp app(name);
    app.EnableShellOpen();
    CWnd main;
    main.CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
    app.m_pMainWnd = &main;
    std::vector<std::string> args{"prog", file};
    std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
    qx::SetCommandLineArguments(2, argv.data());
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    if (!app.ProcessShellCommand(info)) {
        printf("%shanded\n", kMark);
    } else {
        printf("%sprogram\n", kMark);
        fflush(stdout);
        for (;;) {
            Pump();
            pollfd in{0, POLLIN, 0};
            char c;
            if (poll(&in, 1, 5) > 0 && read(0, &c, 1) <= 0) break;
        }
        Pump();
        // Handed-over paths come with the layer's separator.
        for (std::string opened : app.opened) {
            std::replace(opened.begin(), opened.end(), '\\', '/');
            printf("%sopened %s\n", kMark, opened.c_str());
        }
    }
    fflush(stdout);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// A start running in a process of its own.
struct Start {
    pid_t pid = -1;
    int in = -1;  // its standard input (closing it ends a program)
    int out = -1; // its standard output
    std::string output;
    bool ended = false;
    int status = -1;

    // The lines of its report, without the mark.
    std::vector<std::string> Report() const {
        std::vector<std::string> lines;
        size_t at = 0;
        while ((at = output.find(kMark, at)) != std::string::npos) {
            at += strlen(kMark);
            size_t end = output.find('\n', at);
            lines.push_back(output.substr(at, end - at));
        }
        return lines;
    }
};

// Starts this test program again as one start of the program name with the
// file; it waits for goFd to close first when goFd is not -1.
Start Launch(const char* testName, const CString& name, const std::string& file, int goFd) {
    int in[2], out[2];
    Start s;
    if (pipe2(in, O_CLOEXEC) != 0) return s;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return s;
    }
    const std::string startLine = Narrow(name) + "\n" + file;
    const std::string filter = std::string("--gtest_filter=ShellHandOverStarts.") + testName;
    s.pid = fork();
    if (s.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        setenv(kStartVariable, startLine.c_str(), 1);
        if (goFd >= 0) {
            fcntl(goFd, F_SETFD, 0); // kept across exec
            setenv(kGoVariable, std::to_string(goFd).c_str(), 1);
        }
        execl("/proc/self/exe", "start", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    s.in = in[1];
    s.out = out[0];
    return s;
}

// Reads what the starts write and notes which ended, until `until` holds
// or 60 seconds pass; the running program of the test (if any) is not
// pumped meanwhile.
void Watch(std::vector<Start>& starts, const std::function<bool()>& until) {
    const DWORD begin = GetTickCount();
    while (!until() && GetTickCount() - begin < 60000) {
        std::vector<pollfd> fds;
        for (Start& s : starts)
            if (s.out >= 0) fds.push_back({s.out, POLLIN, 0});
        if (!fds.empty())
            poll(fds.data(), fds.size(), 10);
        else
            usleep(10000);
        for (Start& s : starts) {
            while (s.out >= 0) {
                char buf[512];
                const ssize_t n = read(s.out, buf, sizeof buf);
                if (n > 0) {
                    s.output.append(buf, (size_t)n);
                } else if (n == 0) {
                    close(s.out);
                    s.out = -1;
                } else if (errno != EINTR) {
                    break; // nothing more for now
                }
            }
            if (!s.ended && waitpid(s.pid, &s.status, WNOHANG) == s.pid) s.ended = true;
        }
    }
}

// Ends whatever still runs.
void Finish(std::vector<Start>& starts) {
    for (Start& s : starts) {
        if (s.in >= 0) close(s.in);
        s.in = -1;
    }
    Watch(starts,
          [&] { return std::all_of(starts.begin(), starts.end(), [](const Start& s) { return s.ended; }); });
    for (Start& s : starts) {
        if (!s.ended && s.pid > 0) {
            kill(s.pid, SIGKILL);
            waitpid(s.pid, &s.status, 0);
        }
        if (s.out >= 0) close(s.out);
    }
}

// One start of the program name with the file, to its end (a start that
// became a program ends at once): its report, and all it wrote in output.
std::vector<std::string> RunOneStart(const char* testName, const CString& name, const std::string& file,
                                     std::string* output = nullptr) {
    std::vector<Start> starts{Launch(testName, name, file, -1)};
    if (starts[0].pid <= 0) return {"not started"};
    close(starts[0].in);
    starts[0].in = -1;
    Watch(starts, [&] { return starts[0].ended; });
    Finish(starts);
    if (output) *output = starts[0].output;
    return starts[0].Report();
}

TEST(ShellHandOverStarts, TenStartsAtOnceLeaveOneProgramThatOpensEveryFile) {
    if (const char* startLine = getenv(kStartVariable)) return RunStart(startLine);
    // Each round a race of its own: a name bound but not yet listening, a
    // program at its end, a socket file taken over.
    for (int round = 0; round < 6; ++round) {
        const RuntimeFolder::Kind kind = round % 2 ? RuntimeFolder::None : RuntimeFolder::Private;
        SCOPED_TRACE((kind == RuntimeFolder::Private ? "a socket file, round " : "an abstract name, round ") +
                     std::to_string(round));
        RuntimeFolder runtime(kind);
        const CString name = UniqueAppName();
        int go[2];
        ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
        std::vector<Start> starts;
        std::vector<std::string> files;
        for (int i = 0; i < 10; ++i) {
            files.push_back("/tmp/start " + std::to_string(i) + ".qtf");
            starts.push_back(
                Launch("TenStartsAtOnceLeaveOneProgramThatOpensEveryFile", name, files.back(), go[0]));
            ASSERT_GT(starts.back().pid, 0);
        }
        close(go[0]);
        close(go[1]); // all begin
        // Nine hand over and end; the program goes on until its input ends.
        auto endedCount = [&] {
            return std::count_if(starts.begin(), starts.end(), [](const Start& s) { return s.ended; });
        };
        Watch(starts, [&] { return endedCount() >= 9; });
        Finish(starts);

        int programs = 0, handed = 0;
        std::map<std::string, int> opened;
        for (const Start& s : starts) {
            EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.output;
            for (const std::string& line : s.Report()) {
                if (line == "program") ++programs;
                if (line == "handed") ++handed;
                if (line.rfind("opened ", 0) == 0) ++opened[line.substr(7)];
            }
        }
        EXPECT_EQ(programs, 1);
        EXPECT_EQ(handed, 9);
        for (const std::string& file : files)
            EXPECT_EQ(opened[file], 1) << file;
        EXPECT_EQ(opened.size(), files.size());
    }
}

// A program whose open fails and says so.
class CRefusingApp : public CRecordingApp {
public:
    using CRecordingApp::CRecordingApp;
    CDocument* OpenDocumentFile(LPCTSTR name) override {
        CRecordingApp::OpenDocumentFile(name);
        AfxMessageBox(u"Not a trace file.");
        return nullptr;
    }
};

TEST(ShellHandOverStarts, AStartHandsOverAFileTheProgramCannotOpenAndEnds) {
    if (const char* startLine = getenv(kStartVariable)) return RunStart(startLine);
    for (RuntimeFolder::Kind kind : {RuntimeFolder::Private, RuntimeFolder::None}) {
        SCOPED_TRACE(kind == RuntimeFolder::Private ? "a socket file" : "an abstract name");
        RuntimeFolder runtime(kind);
        RecordBoxes boxes;
        RunningProgramOf<CRefusingApp> program;
        // The start ends before the program has even looked at the file.
        std::string output;
        EXPECT_EQ(RunOneStart("AStartHandsOverAFileTheProgramCannotOpenAndEnds", program.app.m_pszAppName,
                              "/tmp/empty.qtf", &output),
                  std::vector<std::string>{"handed"})
            << output;
        // The program tries the file and shows its message: once, in one program.
        Pump();
        EXPECT_EQ(program.app.opened, std::vector<std::string>{"\\tmp\\empty.qtf"});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Narrow(Boxes()[0].text), "Not a trace file.");
    }
}

// A file handed over while a dialog of the program is up and the user works
// in another window (the shell that started it): the box about the file is
// owned by the dialog in front of the main window, and Return answers it.
const qx::DialogTemplate kOptionsDialog{.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        .cx = 160,
                                        .cy = 60,
                                        .caption = u"Répertoires standards"};
INT_PTR CALLBACK OptionsProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) EndDialog(h, LOWORD(wp));
    return m == WM_INITDIALOG;
}

TEST(ShellHandOverStarts, TheBoxAboutAFileHandedOverDuringADialogIsOwnedByTheDialog) {
    if (const char* startLine = getenv(kStartVariable)) return RunStart(startLine);
    RuntimeFolder runtime(RuntimeFolder::Private);
    RunningProgramOf<CRefusingApp> program;
    CWnd shell;
    shell.CreateEx(0, AFX_WND, u"shell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100, nullptr, nullptr);
    HWND dialog = nullptr, owner = nullptr;
    std::vector<std::string> started;
    std::string output;
    bool dialogEnabled = true;
    qx::testkit::OnNextModal([&](HWND modal) {
        dialog = modal;
        ::SetActiveWindow(shell.m_hWnd);
        started = RunOneStart("TheBoxAboutAFileHandedOverDuringADialogIsOwnedByTheDialog", program.app.m_pszAppName,
                              "/tmp/empty.qtf", &output);
        qx::testkit::OnNextModal([&](HWND box) {
            owner = ::GetWindow(box, GW_OWNER);
            dialogEnabled = ::IsWindowEnabled(dialog);
            qx::testkit::PressKey(VK_RETURN);
            qx::testkit::OnNextModal([](HWND) { qx::ui::CancelInnermostModal(); });
        });
        ::PostMessageW(modal, WM_NULL, 0, 0);
    });
    ::DialogBoxIndirectParamW(nullptr, &kOptionsDialog, program.main.m_hWnd, OptionsProc, 0);
    EXPECT_EQ(started, std::vector<std::string>{"handed"}) << output;
    EXPECT_EQ(program.app.opened, std::vector<std::string>{"\\tmp\\empty.qtf"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(owner, dialog) << "the box is not owned by the dialog in front of the main window";
    EXPECT_FALSE(dialogEnabled) << "the dialog took input under the box";
    for (const std::string& p : qx::testkit::TakeProblems())
        ADD_FAILURE() << p;
    shell.DestroyWindow();
}

// Started through AfxWinMain, a start whose file the running program takes
// ends before its own start-up: no window of it ever shows.
TEST(ShellHandOverStarts, AStartEndsBeforeItsStartUpWhenTheProgramTakesItsFile) {
    if (const char* startLine = getenv(kStartVariable)) return RunStart(startLine);
    RuntimeFolder runtime(RuntimeFolder::Private);
    const CString name = UniqueAppName();
    const char* test = "AStartEndsBeforeItsStartUpWhenTheProgramTakesItsFile";
    // Nobody runs: the start starts up.
    EXPECT_EQ(RunOneStart(test, name, "main:/tmp/alone.qtf"), (std::vector<std::string>{"started", "ended 0"}));
    RunningProgram program(name);
    EXPECT_EQ(RunOneStart(test, name, "main:/tmp/handed early.qtf"), std::vector<std::string>{"ended 0"});
    // A line with the program's own switches is read by the program's own
    // parser in its start-up, not handed over before it.
    EXPECT_EQ(RunOneStart(test, name, "main:-wt:1\t1\t/tmp/own switches.qtf"),
              (std::vector<std::string>{"started", "ended 0"}));
    Pump();
    EXPECT_EQ(program.app.opened, std::vector<std::string>{"\\tmp\\handed early.qtf"});
}

TEST(ShellHandOverStarts, AProgramRemovesOnlyItsOwnSocketFileAtTheEnd) {
    if (const char* startLine = getenv(kStartVariable)) return RunStart(startLine);
    RuntimeFolder runtime(RuntimeFolder::Private);
    const CString name = UniqueAppName();
    auto first = std::make_unique<CRecordingApp>(name);
    first->EnableShellOpen();
    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(getenv("XDG_RUNTIME_DIR")))
        if (entry.is_socket()) file = entry.path().string();
    ASSERT_FALSE(file.empty());
    // The file went (removed by hand), and a second program took the name.
    ASSERT_EQ(unlink(file.c_str()), 0);
    RunningProgram second(name);
    ASSERT_TRUE(std::filesystem::is_socket(file));

    first.reset();
    EXPECT_TRUE(std::filesystem::is_socket(file)) << "the first program removed the second's socket file";
    // And the second program still takes a start's file.
    std::string output;
    EXPECT_EQ(RunOneStart("AProgramRemovesOnlyItsOwnSocketFileAtTheEnd", name, "/tmp/to the second.qtf", &output),
              std::vector<std::string>{"handed"})
        << output;
    Pump();
    EXPECT_EQ(second.app.opened, std::vector<std::string>{"\\tmp\\to the second.qtf"});
}

} // namespace shell_handover_starts_test
