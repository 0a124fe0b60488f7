// What the result-page benchmarks share: a window for the pages, version-6
// records built in memory and the time of plain file writes to compare an
// export with.
#pragma once

#include "bench_timing.h"

#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace bench {

using Bytes = std::vector<BYTE>;

inline void PutW(Bytes& b, size_t at, WORD v) {
    b.at(at) = BYTE(v);
    b.at(at + 1) = BYTE(v >> 8);
}

// A version-6 record of line 0.
inline Bytes Record(WORD type, const Bytes& body) {
    Bytes r(6, 0);
    PutW(r, 0, WORD(6 + body.size()));
    PutW(r, 2, type);
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// The median time of plain writes of as many bytes to the file, in
// 4096-byte pieces.
inline double PlainWritesMs(const std::filesystem::path& path, size_t bytes, int rounds = 5) {
    const std::vector<char> data(bytes, 'x');
    return MedianMs(
        [&] {
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) return;
            for (size_t at = 0; at < data.size(); at += 4096)
                std::fwrite(data.data() + at, 1, std::min<size_t>(4096, data.size() - at), f);
            std::fclose(f);
        },
        rounds);
}

// A visible top-level window for the pages to live in.
class HostWindow : public CWnd {
public:
    HostWindow() { CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0); }
};

} // namespace bench
