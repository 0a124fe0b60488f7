// Arbitrary bytes into the serial block receiver and, through it, X.75
// layer 2, the link manager and the record builders of a device instance
// without a port. Every record that reaches a callback must fit its length.
//
// The first input byte chooses the form of the rest: with its high bit
// clear the rest is the raw line, cut into reads of 1 + (byte & 0x3F)
// bytes; with it set the rest is a list of frames (a length byte, then the
// frame), each wrapped into a valid 0x40 block, so that the frames reach
// layer 2 past the checksum.
#include "serialwrapper.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::atomic<unsigned> g_sink; // keeps the sum below from being optimised away

void WINAPI Check(DWORD_PTR, DWORD, const _STRACE* rec) {
    if (!rec || rec->wLen > STRACE_MAX_DATA) abort();
    unsigned sum = 0;
    for (unsigned i = 0; i < rec->wLen; ++i)
        sum += rec->abData[i]; // the sanitizer sees every byte
    g_sink.store(sum, std::memory_order_relaxed);
}

std::vector<BYTE> Block(const BYTE* frame, size_t n, BYTE seq) {
    std::vector<BYTE> b = {0x0F, 0x40, seq, BYTE((n + 2) >> 8), BYTE(n + 2)};
    BYTE sum = BYTE(0x40 + seq + b[3] + b[4]);
    for (size_t i = 0; i < n; ++i) {
        b.push_back(frame[i]);
        sum = BYTE(sum + frame[i]);
    }
    b.push_back(BYTE(0x100 - sum));
    b.push_back(0x10);
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Every input gets a device instance of its own, started as the library
    // starts it but without the timer thread: starting and ending a thread
    // per input cost far more than the parse, and timers could not expire
    // within an input anyway. The run stays on this thread, deterministic.
    CSerialWrapper w;
    w.Attach(0x01000311, 0, Check, Check);
    if (!w.StartStack(FALSE)) return 0;
    std::vector<BYTE> line;
    if (data[0] & 0x80) {
        BYTE seq = 0;
        for (size_t i = 1; i < size;) {
            size_t want = data[i++];
            size_t n = std::min(want, size - i);
            std::vector<BYTE> b = Block(data + i, n, seq++);
            line.insert(line.end(), b.begin(), b.end());
            i += n;
        }
    } else {
        line.assign(data + 1, data + size);
    }
    size_t step = 1 + (data[0] & 0x3F);
    std::vector<BYTE> pending;
    for (size_t pos = 0; pos < line.size(); pos += step) {
        size_t n = std::min(step, line.size() - pos);
        pending.insert(pending.end(), line.begin() + std::ptrdiff_t(pos),
                       line.begin() + std::ptrdiff_t(pos + n));
        DWORD used = w.ParseReceived(pending.data(), DWORD(pending.size()));
        if (used > pending.size()) abort();
        pending.erase(pending.begin(), pending.begin() + used);
        if (pending.size() > 2000) abort(); // the receiver never waits for more than one block
    }
    return 0;
}
