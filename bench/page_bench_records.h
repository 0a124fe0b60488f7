// What the result-page benchmarks share: a window for the pages and
// version-6 records built in memory.
#pragma once

#include "bench_timing.h"

#include <afxwin.h>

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

// A visible top-level window for the pages to live in.
class HostWindow : public CWnd {
public:
    HostWindow() { CreateEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0); }
};

} // namespace bench
