// hcfghost <file.hcn>: opens a configuration file in the configuration
// editor library as the transfer library's Edit command does. On a desktop
// the editor shows through SDL2; saving or writing stores the file.
#include "hcfghost.h"

#include "display/display.h"
#include "win/paths.h"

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
    return {};
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hcfghost <file.hcn>\n");
        return 2;
    }
    const std::string refused = FileRefusal(argv[1]);
    if (!refused.empty()) {
        std::fprintf(stderr, "hcfghost: %s\n", refused.c_str());
        return 1;
    }
    qx::display::ChooseBackend();
    CHcfgHost host;
    if (!host.m_Editor.Load()) {
        std::fprintf(stderr, "hcfghost: the editor library hcfg.so cannot be loaded\n");
        return 1;
    }
    const std::u16string path = qx::WinPath(argv[1]);
    if (host.Edit(reinterpret_cast<LPCWSTR>(path.c_str())) < 0) {
        std::fprintf(stderr, "hcfghost: %s is no configuration file\n", argv[1]);
        return 1;
    }
    return 0;
}
