// A temporary file that a fuzz target writes its CSV exports to: made once
// in /tmp, opened anew (emptied) for every input, removed at the end.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <unistd.h>

class FuzzOutputFile {
public:
    explicit FuzzOutputFile(const char* name) {
        std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
    }
    ~FuzzOutputFile() { std::remove(path_.c_str()); }
    FuzzOutputFile(const FuzzOutputFile&) = delete;
    FuzzOutputFile& operator=(const FuzzOutputFile&) = delete;

    HANDLE Open() const {
        return CreateFileW(CString(path_.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

private:
    std::string path_;
};
