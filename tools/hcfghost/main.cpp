// hcfghost <file.hcn>: opens a configuration file in the configuration
// editor library as the transfer library's Edit command does. On a desktop
// the editor shows through SDL2; saving or writing stores the file.
#include "hcfghost.h"

#include "display/display.h"
#include "structfile_io.h"
#include "win/codepage.h"
#include "win/paths.h"
#include "mfc/settings_told.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Why the file cannot be edited before the editor tries it: missing, a
// folder, or not readable; empty when it can be read.
std::string FileRefusal(const char* path) {
    struct stat st {};
    if (stat(path, &st) != 0) {
        if (errno == ENOENT) return std::string(path) + " does not exist";
        return std::string("cannot read ") + path + ": " + std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return std::string(path) + " is a folder, not a configuration file";
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot read ") + path + ": " + std::strerror(errno);
    close(fd);
    // A block file of another kind (a measurement protocol, a selection
    // map) names its kind in its header.
    std::string kind;
    if (qx::structfile::ReadFileType(qx::WinPath(path).c_str(), &kind) && kind != CHxcfgConfigWrap::kFileType)
        return std::string(path) + " is no configuration file: it is a \"" + kind + "\" file";
    return {};
}

// On the terminal, and in a message box where a display shows one (a user
// who started the program from a desktop sees no terminal).
void Tell(const std::string& text, bool onDisplay) {
    std::fprintf(stderr, "hcfghost: %s\n", text.c_str());
    if (onDisplay)
        MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(qx::FromUtf8(text).c_str()), u"hcfghost",
                    MB_OK | MB_ICONERROR);
}

const char kUsage[] = "usage: hcfghost <file.hcn>\n"
                      "Opens a configuration file in the configuration editor; saving in the editor\n"
                      "writes the file.\n";
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for the file: "./-x.hcn" names one so called.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "hcfghost: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool onDisplay = std::strcmp(qx::display::ChooseBackend(), "sdl") == 0;
    const std::string refused = FileRefusal(argv[1]);
    if (!refused.empty()) {
        Tell(refused, onDisplay);
        return 1;
    }
    CHcfgHost host;
    if (!host.m_Editor.Load()) {
        Tell("the editor library hcfg.so cannot be loaded", onDisplay);
        return 1;
    }
    const std::u16string path = qx::WinPath(argv[1]);
    const int edited = host.Edit(reinterpret_cast<LPCWSTR>(path.c_str()));
    // The editor's settings another program kept from the store are tried
    // once more; what is still not kept is told, as every program of the
    // suite does at its end.
    qx::EndProgramSettings();
    if (edited < 0) {
        Tell(std::string(argv[1]) + " is no configuration file", onDisplay);
        return 1;
    }
    return 0;
}
