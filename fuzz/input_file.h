// The input of a fuzz target as a file, for readers that take a file name:
// written to "qx_<name>_<pid><extension>" in the temporary folder and
// removed again when the object ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

class FuzzInputFile {
public:
    FuzzInputFile(const char* name, const char* extension, const uint8_t* data, size_t size)
        : path_(qx::TempFolder() + "/qx_" + name + "_" + std::to_string(getpid()) + extension) {
        FILE* out = std::fopen(path_.c_str(), "wb");
        if (!out) return;
        if (size) std::fwrite(data, 1, size, out);
        std::fclose(out);
        wide_ = qx::WinPath(path_);
    }
    ~FuzzInputFile() { unlink(path_.c_str()); }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // The file's name as the layer's calls take it; empty when it could not
    // be made.
    const std::u16string& WinPath() const { return wide_; }

private:
    std::string path_;
    std::u16string wide_;
};
