// A protocol stack of one port without the port: layer 2 and the link
// manager run as in the library, the frames layer 2 sends are collected
// instead of written, and what the link manager hands the device instance is
// recorded. Frames from the peer are fed in as layer 1 would post them.
#pragma once

#include "x75l2.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <condition_variable>
#include <mutex>
#include <vector>

using Bytes = std::vector<BYTE>;

class CStackHarness : public CX75_L2_Prot {
public:
    CStackHarness() = default;
    ~CStackHarness() override { Stop(); }

    bool Start() {
        if (!Init()) return false;
        RegisterLayer(LAYER_SERIAL, this, LayerOneProc, nullptr);
        m_bStarted = true;
        return true;
    }
    void Stop() {
        if (m_bStarted) Exit();
        m_bStarted = false;
    }

    // Layer 2 parameters as the link manager sends them, with any values.
    void SendParams(BYTE row, BYTE k, BYTE t1, BYTE t3, BYTE limit = 80) {
        Guard g(*this);
        PROT_PRIMITIVE* p = AllocPrimitive();
        p->bCode = PRIM_L2_PARAM;
        p->bSender = PRIM_FROM_L3;
        const BYTE d[] = {0, 0, 0, 0, 0, 1, LAYER_MANAGER, LAYER_SERIAL, limit, row, 0, k, t1, t3};
        memcpy(p->abData, d, sizeof d);
        p->wLen = sizeof d;
        SendPrimitive(LAYER_X75, p);
    }
    // A frame from the peer, as the block receiver posts it.
    void Receive(const Bytes& frame) {
        Guard g(*this);
        PROT_PRIMITIVE* p = AllocPrimitive();
        ASSERT_NE_PTR(p);
        p->bCode = PRIM_PDATA_I;
        p->bSender = PRIM_FROM_L1;
        p->wLen = WORD(frame.size());
        std::copy(frame.begin(), frame.end(), p->abData);
        PostPrimitive(LAYER_X75, p);
        Dispatch();
    }
    // A timer expiry delivered at once, as the timer thread does it.
    // Like the timer thread, it fires only a timer that runs.
    void Expire(DWORD id, DWORD queue) {
        Guard g(*this);
        if (StopTimer(id, queue)) OnTimer(id, queue, 0);
    }
    // Holds the port lock: the timer thread waits meanwhile.
    std::unique_lock<std::recursive_mutex> HoldLock() {
        return std::unique_lock<std::recursive_mutex>(m_lock);
    }
    // A record from the host, as SndSignal queues it.
    bool SendRecord(BYTE type, const Bytes& data) {
        Guard g(*this);
        PROT_PRIMITIVE* p = AllocPrimitive();
        if (!p) return false;
        p->bCode = type;
        p->bSender = PRIM_FROM_HOST;
        p->wLen = WORD(data.size());
        memset(p->abData, 0, 4);
        std::copy(data.begin(), data.end(), p->abData + 4);
        SendPrimitive(LAYER_MANAGER, p);
        return true;
    }
    void Post(BYTE queue, BYTE code, BYTE sender) {
        Guard g(*this);
        PROT_PRIMITIVE* p = AllocPrimitive();
        p->bCode = code;
        p->bSender = sender;
        p->wLen = 0;
        SendPrimitive(queue, p);
    }

    // Frames layer 2 sent, oldest first; waits until at least n were sent.
    bool WaitFrames(size_t n, int ms = 5000) {
        std::unique_lock<std::mutex> lk(m_obs);
        return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_frames.size() >= n; });
    }
    std::vector<Bytes> Frames() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_frames;
    }
    std::vector<Bytes> TakeFrames() {
        std::lock_guard<std::mutex> g(m_obs);
        return std::exchange(m_frames, {});
    }
    std::vector<Bytes> Traces() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_traces;
    }
    std::vector<Bytes> MeasProts() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_measProts;
    }
    std::vector<DWORD> Bauds() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_bauds;
    }
    int TimeRefs() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_timeRefs;
    }
    int SourceMapClears() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_clears;
    }
    X75_LINK Link() {
        Guard g(*this);
        X75_LINK copy;
        const X75_LINK& l = GetLink();
        copy.bState = l.bState;
        copy.VS = l.VS;
        copy.VR = l.VR;
        copy.VA = l.VA;
        copy.k = l.k;
        copy.bT1 = l.bT1;
        copy.bT3 = l.bT3;
        copy.wAckDelay = l.wAckDelay;
        copy.RC = l.RC;
        copy.bRejectExc = l.bRejectExc;
        copy.bT1Running = l.bT1Running;
        copy.bT3Running = l.bT3Running;
        return copy;
    }
    BYTE ManagerState() {
        Guard g(*this);
        return GetLinkState();
    }

    // How often layer 2 told that the tester went silent, and that it
    // answers again.
    int SilentTold() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_silent;
    }
    int AnswersTold() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_answers;
    }

    bool m_bSourceMapResult = false;

protected:
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

    BOOL OnReceiveTrace(BYTE* p, DWORD n) override { return Record(m_traces, p, n); }
    BOOL OnReceiveMeasProt(BYTE* p, DWORD n) override { return Record(m_measProts, p, n); }
    BOOL OnTimeReference(BYTE*, DWORD) override {
        std::lock_guard<std::mutex> g(m_obs);
        ++m_timeRefs;
        return TRUE;
    }
    BOOL OnSourceMap(BYTE*, DWORD) override { return m_bSourceMapResult; }
    BOOL SetBaud(DWORD baud) override {
        std::lock_guard<std::mutex> g(m_obs);
        m_bauds.push_back(baud);
        return TRUE;
    }
    void OnPeerSilent() override {
        std::lock_guard<std::mutex> g(m_obs);
        ++m_silent;
    }
    void OnPeerAnswers() override {
        std::lock_guard<std::mutex> g(m_obs);
        ++m_answers;
    }
    void ClearSourceMap() override {
        std::lock_guard<std::mutex> g(m_obs);
        ++m_clears;
    }

private:
    struct Guard {
        explicit Guard(CStackHarness& h) : h_(h) { h_.Lock(); }
        ~Guard() { h_.Unlock(); }
        CStackHarness& h_;
    };
    static void ASSERT_NE_PTR(PROT_PRIMITIVE* p) {
        if (!p) throw std::runtime_error("pool exhausted");
    }
    BOOL Record(std::vector<Bytes>& into, BYTE* p, DWORD n) {
        std::lock_guard<std::mutex> g(m_obs);
        into.emplace_back(p, p + n);
        m_cv.notify_all();
        return TRUE;
    }
    static BOOL LayerOneProc(void* ctx, PROT_PRIMITIVE* p, void*) {
        auto* self = static_cast<CStackHarness*>(ctx);
        if (p->bCode == PRIM_PDATA_R) {
            std::lock_guard<std::mutex> g(self->m_obs);
            self->m_frames.emplace_back(p->abData, p->abData + p->wLen);
            self->m_cv.notify_all();
        }
        self->FreePrimitive(p);
        return TRUE;
    }

    std::recursive_mutex m_lock;
    std::mutex m_obs;
    std::condition_variable m_cv;
    std::vector<Bytes> m_frames, m_traces, m_measProts;
    std::vector<DWORD> m_bauds;
    int m_timeRefs = 0;
    int m_clears = 0;
    int m_silent = 0, m_answers = 0;
    bool m_bStarted = false;
};

// Frames as the tester (address 3 is its own) builds them. Commands from the
// tester carry address 1, its responses address 3.
namespace frames {
inline Bytes U(BYTE addr, BYTE ctl, bool pf) {
    return {addr, BYTE(ctl | (pf ? X75_PF_U : 0))};
}
inline Bytes S(BYTE addr, BYTE ctl, BYTE nr, bool pf) {
    return {addr, ctl, BYTE((nr << 1) | (pf ? 1 : 0))};
}
// An I-frame carrying a trace payload: type, flag, length, clock, data.
inline Bytes I(BYTE ns, BYTE nr, bool p, BYTE type, const Bytes& data = {}) {
    Bytes f = {1, BYTE(ns << 1), BYTE((nr << 1) | (p ? 1 : 0)), type, 0};
    WORD len = WORD(data.size() + 4);
    f.push_back(BYTE(len));
    f.push_back(BYTE(len >> 8));
    f.insert(f.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    f.insert(f.end(), data.begin(), data.end());
    return f;
}
} // namespace frames
