// Per-tone records of the benchmarks: bodies of a repeating value pattern
// that claim 4096 tones, and the G.fast and noise records of 4096 tones with
// three curves where the type has them.
#pragma once

#include "page_bench_records.h"
#include "tonerecords.h"

#include <afxwin.h>

#include <utility>
#include <vector>

namespace bench {

// A body of the size filled with a pattern of values below 200, with a
// count of 4096 at countAt.
inline Bytes ToneBody(size_t size, size_t countAt, UINT seed) {
    Bytes b(size, 0);
    for (size_t i = 0; i < size; ++i)
        b[i] = BYTE((i * 7 + seed) % 200);
    PutW(b, countAt, 4096);
    return b;
}

// The G.fast bits, SNR, QLN and HLOG records and a noise record, each of
// 4096 tones: (record, page). The pair and direction bytes (record bytes 6
// and 7) hold the pattern; callers set them where the container reads them.
inline std::vector<std::pair<Bytes, TonePage>> GfastRecords(UINT seed) {
    Bytes bits = ToneBody(6156, 2, seed), snr = ToneBody(12300, 2, seed + 1),
          qln = ToneBody(4107, 2, seed + 2);
    Bytes hlog = ToneBody(8203, 2, seed + 3), noise = ToneBody(12346, 2, seed + 4);
    bits[10] = snr[10] = noise[56] = 3;
    bits[11] = snr[11] = qln[10] = hlog[10] = noise[57] = 1;
    return {{Record(494, bits), TonePage::GfastBits},
            {Record(495, snr), TonePage::GfastSnr},
            {Record(496, qln), TonePage::GfastQln},
            {Record(497, hlog), TonePage::GfastHlog},
            {Record(479, noise), TonePage::VdslNoise}};
}

} // namespace bench
