// Shared by the hand-over tests: a name of its own for every program, and
// the runtime folder a case runs with.
#pragma once

#include "mfccore_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace shell_handover_support {

// A name of its own for every program of the test.
inline CString UniqueAppName() {
    static int n = 0;
    CString name;
    name.Format(u"HandOverTest%d-%d", (int)getpid(), ++n);
    return name;
}

// XDG_RUNTIME_DIR for one case: a fresh private folder, a given folder, or
// none; the former value comes back at the end.
class RuntimeFolder {
public:
    enum Kind { None, Private, Shared };
    explicit RuntimeFolder(Kind kind) {
        if (const char* old = getenv("XDG_RUNTIME_DIR")) old_ = old;
        if (kind == Private) {
            char tmpl[] = "/tmp/qx-runtime-XXXXXX";
            private_ = mkdtemp(tmpl); // mode 0700
            setenv("XDG_RUNTIME_DIR", private_.c_str(), 1);
        } else if (kind == Shared) {
            setenv("XDG_RUNTIME_DIR", "/tmp", 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    ~RuntimeFolder() {
        if (old_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        std::error_code ec;
        if (!private_.empty()) std::filesystem::remove_all(private_, ec);
    }

private:
    std::string old_, private_;
};

// The program with a main window that takes the requests.
template <class App> struct RunningProgramOf {
    App app;
    CWnd main;
    explicit RunningProgramOf(const CString& name = UniqueAppName()) : app(name) {
        main.CreateEx(0, AFX_WND, u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr);
        app.m_pMainWnd = &main;
        app.EnableShellOpen();
    }
    ~RunningProgramOf() {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
};
using RunningProgram = RunningProgramOf<mfctest::CRecordingApp>;

} // namespace shell_handover_support
