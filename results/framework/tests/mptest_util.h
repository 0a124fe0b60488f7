// Helpers of the framework tests: temporary folders, files and little byte
// builders.
#pragma once

#include "afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace mptest {

using Bytes = std::vector<BYTE>;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mpfw-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}
inline void PutW(Bytes& b, WORD v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}
inline void PutD(Bytes& b, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}
inline WORD GetW(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}

// A version-5 record: length, type, body.
inline Bytes RecV5(WORD type, const Bytes& body) {
    Bytes r;
    PutW(r, WORD(4 + body.size()));
    PutW(r, type);
    Append(r, body);
    return r;
}
// A version-6 record: length, type, line, body.
inline Bytes RecV6(WORD type, WORD line, const Bytes& body) {
    Bytes r;
    PutW(r, WORD(6 + body.size()));
    PutW(r, type);
    PutW(r, line);
    Append(r, body);
    return r;
}

// A whole .hmp file as the container writes it: header with the type name,
// body head with the record list at 25, then the records.
inline Bytes HmpFile(const char* typeName, const std::vector<Bytes>& records) {
    Bytes f;
    PutW(f, 42);
    PutD(f, 0x00030000);
    Bytes type(36, 0);
    for (size_t i = 0; typeName[i] && i < 35; ++i)
        type[i] = BYTE(typeName[i]);
    Append(f, type);
    Bytes body(25, 0);
    body[9] = 25;
    PutW(body, WORD(records.size()));
    for (auto& r : records)
        Append(body, r);
    PutD(f, DWORD(body.size()));
    Append(f, body);
    return f;
}

inline Bytes Seq(size_t n, BYTE start = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = BYTE(start + i);
    return b;
}

} // namespace mptest
