// The input of a fuzz target as a file, for readers that take a file name:
// written to "qx_<name>_<pid><extension>" in the temporary folder (or the
// folder given) and removed again when the object ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class FuzzInputFile {
public:
    FuzzInputFile(const char* name, const char* extension, const uint8_t* data, size_t size,
                  const std::string& folder = qx::TempFolder())
        : path_(folder + "/qx_" + name + "_" + std::to_string(getpid()) + extension) {
        // Written straight, without a stdio buffer made and freed per input.
        const int out = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = write(out, data + done, size - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        close(out);
        if (done == size) wide_ = qx::WinPath(path_);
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
