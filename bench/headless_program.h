// What the main program's benchmarks share: a private registry and
// documents folder, the headless display, the suite's libraries beside the
// benchmark, message boxes answered with OK, an installer address stored so
// that the start asks for none, and the median of the runs.
#pragma once

#include "bench_timing.h"
#include "installerdlg.h"
#include "regstorage.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace bench {

// Sets the environment up for the program's start-up, without a splash
// delay; the folder goes with the object.
class HeadlessProgram {
public:
    HeadlessProgram(const char* name, const char* argv0) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
        fs::create_directories(root_ / "reg");
        fs::create_directories(root_ / "docs");
        setenv("QX_REGISTRY_DIR", (root_ / "reg").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        setenv("QX_DISPLAY", "headless", 1);
        if (!getenv("QX_DLL_PATH")) setenv("QX_DLL_PATH", fs::absolute(argv0).parent_path().c_str(), 1);
        qx::SetMessageBoxHandler([](HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; });
        CRegStorage reg;
        reg.Open(FALSE);
        reg.WriteDword(u"StartUpDelay", 0);
        CString lines[kInstallerLines] = {u"Bench"};
        CAInstallerDlg::StoreLines(reg, lines);
    }
    ~HeadlessProgram() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

private:
    std::filesystem::path root_;
};

} // namespace bench
