// qxsamples <folder>: writes the sample files of an installation into the
// folder "Quorix(Plovex)" below <folder> (the build runs it on the folder of
// the main program).
#include "samplefiles.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
const char kUsage[] = "usage: qxsamples <folder of the main program>\n"
                      "Writes the installation's sample files into <folder>/Quorix(Plovex).\n";
}

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An option is never taken for the folder: "./--x" names one so called.
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "qxsamples: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string why;
    if (!samples::WriteSampleFiles(std::string(argv[1]) + "/" + samples::kProductFolder, &why)) {
        std::fprintf(stderr, "qxsamples: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
