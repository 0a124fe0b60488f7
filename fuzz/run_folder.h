// Folders of the run's own for the files a target's readers write, made once
// and removed with their content when the run ends.
//
// RunFolder: in memory (/dev/shm) where the machine has it, else in TMPDIR
// or /tmp; it becomes TMPDIR for the code under test. In memory a reader that
// syncs what it writes (a repaired trace file, a recording) waits for no
// disk, and a file written and removed per input costs no disk blocks.
// DiskRunFolder: in TMPDIR as the process found it, or /tmp, for the inputs
// that are to meet a disk's file system and its limits.
//
//   const std::string& folder = RunFolder("qtf_fuzz");
#pragma once

#include "for_the_run.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace run_folder {

// TMPDIR as the process found it, or /tmp.
inline const std::string& StartTemp() {
    static const std::string* const temp = MakeForTheRun([] {
        const char* tmp = getenv("TMPDIR");
        return new std::string(tmp && tmp[0] == '/' ? tmp : "/tmp");
    });
    return *temp;
}

// A new folder <base>/<name>_XXXXXX; never destroyed, as the removal at exit
// still reads it.
inline const std::string* Make(const std::string& base, const char* name) {
    return MakeForTheRun([&] {
        std::string pattern = base + "/" + name + "_XXXXXX";
        if (!mkdtemp(pattern.data())) abort();
        return new std::string(pattern);
    });
}

inline void Remove(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace run_folder

inline const std::string& RunFolder(const char* name) {
    static const std::string* const folder = [name] {
        const std::string& temp = run_folder::StartTemp();
        const std::string* made =
            run_folder::Make(access("/dev/shm", W_OK | X_OK) == 0 ? std::string("/dev/shm") : temp, name);
        setenv("TMPDIR", made->c_str(), 1);
        std::atexit([] { run_folder::Remove(RunFolder(nullptr)); });
        return made;
    }();
    return *folder;
}

inline const std::string& DiskRunFolder(const char* name) {
    static const std::string* const folder = [name] {
        const std::string* made = run_folder::Make(run_folder::StartTemp(), name);
        std::atexit([] { run_folder::Remove(DiskRunFolder(nullptr)); });
        return made;
    }();
    return *folder;
}
