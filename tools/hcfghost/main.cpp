// hcfghost <file.hcn>: opens a configuration file in the configuration
// editor library as the transfer library's Edit command does. On a desktop
// the editor shows through SDL2; saving or writing stores the file.
#include "hcfghost.h"

#include "display/display.h"
#include "win/paths.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hcfghost <file.hcn>\n");
        return 2;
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
