// A folder of the run's own for the files a target's readers write: made
// once, in memory (/dev/shm) where the machine has it, else in TMPDIR or
// /tmp; it becomes TMPDIR for the code under test and is removed with its
// content when the run ends. In memory a reader that syncs what it writes (a
// repaired trace file, a recording) waits for no disk, and a file written and
// removed per input costs no disk blocks.
//
//   const std::string& folder = RunFolder("qtf_fuzz");
#pragma once

#include "for_the_run.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& RunFolder(const char* name) {
    // Never destroyed: the removal at exit still reads it.
    static const std::string* const folder = MakeForTheRun([name] {
        const char* tmp = getenv("TMPDIR");
        const std::string base = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm"
                                 : tmp && tmp[0] == '/'                ? tmp
                                                                       : "/tmp";
        std::string pattern = base + "/" + name + "_XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        setenv("TMPDIR", pattern.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(RunFolder(nullptr), ec);
        });
        return new std::string(pattern);
    });
    return *folder;
}
