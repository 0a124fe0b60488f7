// qxsamples <folder>: writes the sample files of an installation into the
// folder "Quorix(Plovex)" below <folder> (the build runs it on the folder of
// the main program).
#include "samplefiles.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qxsamples <folder of the main program>\n");
        return 2;
    }
    std::string why;
    if (!samples::WriteSampleFiles(std::string(argv[1]) + "/" + samples::kProductFolder, &why)) {
        std::fprintf(stderr, "qxsamples: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
