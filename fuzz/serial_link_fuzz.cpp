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
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void WINAPI Check(DWORD_PTR, DWORD, const _STRACE* rec);

// Every input gets a device instance of its own, started as the library
// starts it. Starting one starts its timer thread and retiring it waits for
// that thread: scheduling latency that cost far more than the parse (about
// 500 inputs/s). Helper threads start instances ahead and retire used ones,
// so the input's thread only parses.
class InstanceSupply {
public:
    InstanceSupply() {
        for (int i = 0; i < kHelpers; ++i)
            helpers_.emplace_back([this] { Serve(); });
    }
    ~InstanceSupply() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : helpers_)
            t.join();
    }

    // A started instance (null when one could not be started).
    std::unique_ptr<CSerialWrapper> Take() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++wanted_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !ready_.empty(); });
        --wanted_;
        std::unique_ptr<CSerialWrapper> w = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return w;
    }
    void Retire(std::unique_ptr<CSerialWrapper> w) {
        std::lock_guard<std::mutex> lock(mutex_);
        retired_.push_back(std::move(w));
        changed_.notify_all();
    }

private:
    static constexpr int kHelpers = 6;
    static constexpr size_t kAhead = 8;

    static std::unique_ptr<CSerialWrapper> Start() {
        auto w = std::make_unique<CSerialWrapper>();
        w->Attach(0x01000311, 0, Check, Check);
        if (!w->StartStack()) return nullptr;
        return w;
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return stopping_ || !retired_.empty() || ready_.size() + starting_ < kAhead + wanted_;
            });
            if (stopping_) break;
            if (!retired_.empty()) {
                std::unique_ptr<CSerialWrapper> w = std::move(retired_.front());
                retired_.pop_front();
                lock.unlock();
                if (w) w->Exit();
                w.reset();
                lock.lock();
                continue;
            }
            ++starting_;
            lock.unlock();
            std::unique_ptr<CSerialWrapper> w = Start();
            lock.lock();
            --starting_;
            ready_.push_back(std::move(w));
            changed_.notify_all();
        }
        ready_.clear();
        retired_.clear();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<CSerialWrapper>> ready_, retired_;
    size_t starting_ = 0, wanted_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

std::atomic<unsigned> g_sink; // callbacks come from the timer threads too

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
    static InstanceSupply supply;
    std::unique_ptr<CSerialWrapper> instance = supply.Take();
    if (!instance) return 0;
    CSerialWrapper& w = *instance;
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
    supply.Retire(std::move(instance));
    return 0;
}
