// What the tests of the built library share: QXSerial.dll loaded by name and
// bound by name, the recorder behind its two callbacks, and a fixture that
// puts a tester simulator on a pseudo-terminal under a COM number of its own.
#pragma once

#include "devlink.h"
#include "testersim.h"

#include "win/comm_map.h"
#include "win/modules.h"
#include "win/system.h"
#include "win/threads.h"
#include "win/time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <vector>

using testersim::Bytes;

// The library's exports, bound by name.
struct SerialDll {
    HMODULE module = nullptr;
    PFN_Version Version = nullptr;
    PFN_GetDevices GetDevices = nullptr;
    PFN_GetDevName GetDevName = nullptr;
    PFN_GetNameOfClass GetNameOfClass = nullptr;
    PFN_GetBitmap GetBitmap = nullptr;
    PFN_CreateDevice CreateDevice = nullptr;
    PFN_CloseDevice CloseDevice = nullptr;
    PFN_EnableTracing EnableTracing = nullptr;
    PFN_ProcessDevData ProcessDevData = nullptr;
    PFN_QxDllInit QxDllInit = nullptr;
    PFN_GetSavedSignal GetSavedSignal = nullptr;
    PFN_SndSignal SndSignal = nullptr;
    PFN_SignalsPending SignalsPending = nullptr;

    // Loaded once for the test program.
    static SerialDll& Get();
};

// One record as a callback saw it.
struct SeenRecord {
    DWORD devIdArg = 0;
    DWORD_PTR ctx = 0;
    DWORD threadId = 0;
    _STRACE head{};
    Bytes data;
    bool measProt = false;

    BYTE Type() const { return head.bType; }
    std::string Text() const { return std::string(data.begin(), data.end()).c_str(); }
    DWORD StatusKind() const {
        return data.size() >= 5 ? DWORD(data[1] | data[2] << 8 | data[3] << 16 | data[4] << 24) : 0;
    }
    DWORD LinkStatus() const {
        return data.size() >= 9 ? DWORD(data[5] | data[6] << 8 | data[7] << 16 | data[8] << 24) : 0;
    }
    DWORD LinkBaud() const {
        return data.size() >= 13 ? DWORD(data[9] | data[10] << 8 | data[11] << 16 | data[12] << 24) : 0;
    }
};

class Recorder {
public:
    static void WINAPI OnTrace(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
        reinterpret_cast<Recorder*>(ctx)->Add(ctx, devId, rec, false);
    }
    static void WINAPI OnMeasProt(DWORD_PTR ctx, DWORD devId, const _STRACE* rec) {
        reinterpret_cast<Recorder*>(ctx)->Add(ctx, devId, rec, true);
    }
    DWORD_PTR Ctx() { return reinterpret_cast<DWORD_PTR>(this); }

    std::vector<SeenRecord> All() {
        std::lock_guard<std::mutex> g(m_);
        return seen_;
    }
    // Records other than link status and info texts, in order.
    std::vector<SeenRecord> Data() {
        std::vector<SeenRecord> out;
        for (const SeenRecord& r : All())
            if (r.Type() != STRACE_LINK_STATUS && r.Type() != STRACE_INFO_TEXT) out.push_back(r);
        return out;
    }
    std::vector<SeenRecord> OfType(BYTE type) {
        std::vector<SeenRecord> out;
        for (const SeenRecord& r : All())
            if (r.Type() == type) out.push_back(r);
        return out;
    }
    // The link layer's statuses (kind 1), in order.
    std::vector<DWORD> Statuses() {
        std::vector<DWORD> out;
        for (const SeenRecord& r : OfType(STRACE_LINK_STATUS))
            if (r.StatusKind() == LINK_STATUS_KIND_LINK) out.push_back(r.LinkStatus());
        return out;
    }
    // How many times the port was told lost (status kind 2, value 2).
    size_t PortLosses() {
        size_t n = 0;
        for (const SeenRecord& r : OfType(STRACE_LINK_STATUS))
            n += r.StatusKind() == LINK_STATUS_KIND_PORT && r.LinkStatus() == LINK_PORT_LOST;
        return n;
    }
    bool HasText(const std::string& text) {
        for (const SeenRecord& r : OfType(STRACE_INFO_TEXT))
            if (r.Text() == text) return true;
        return false;
    }
    // Waits until pred() holds; pred may call the other members.
    template <class Pred> bool WaitUntil(Pred pred, int ms = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> lk(m_);
        for (;;) {
            uint64_t seen = generation_;
            lk.unlock();
            bool ok = pred();
            lk.lock();
            if (ok) return true;
            // Wait only when nothing arrived while pred ran.
            while (seen == generation_)
                if (cv_.wait_until(lk, deadline) == std::cv_status::timeout && seen == generation_)
                    return false;
        }
    }
    bool WaitData(size_t n, int ms = 5000) {
        return WaitUntil([&] { return Data().size() >= n; }, ms);
    }
    bool WaitStatus(DWORD status, int ms = 5000) {
        return WaitUntil(
            [&] {
                std::vector<DWORD> s = Statuses();
                return !s.empty() && s.back() == status;
            },
            ms);
    }
    bool WaitText(const std::string& text, int ms = 5000) {
        return WaitUntil([&] { return HasText(text); }, ms);
    }
    size_t Count() {
        std::lock_guard<std::mutex> g(m_);
        return seen_.size();
    }

private:
    void Add(DWORD_PTR ctx, DWORD devId, const _STRACE* rec, bool measProt) {
        SeenRecord r;
        r.devIdArg = devId;
        r.ctx = ctx;
        r.threadId = GetCurrentThreadId();
        memcpy(&r.head, rec, STRACE_HEADER_SIZE);
        r.data.assign(rec->abData, rec->abData + rec->wLen);
        r.measProt = measProt;
        std::lock_guard<std::mutex> g(m_);
        seen_.push_back(std::move(r));
        ++generation_;
        cv_.notify_all();
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<SeenRecord> seen_;
    uint64_t generation_ = 0;
};

// A simulator on a pseudo-terminal registered as COM<com> ("Zodov Test Port
// (COMn)"), the library's exports, and a recorder.
class LinkTest : public ::testing::Test {
protected:
    explicit LinkTest(testersim::SimOptions options = {}) : sim(options) {}
    void SetUp() override;
    void TearDown() override;

    // CreateDevice with the recorder; the command line is set first.
    bool Open(const char16_t* commandLine = u"ZodovMDI.exe");
    // Open, then the tester sets up the link and sends one record, after
    // which the link status is 1.
    void OpenAndConnect(const char16_t* commandLine = u"ZodovMDI.exe");
    BOOL Send(BYTE type, const Bytes& data);
    // Another recorder for CreateDevice; it lives until after TearDown has
    // closed the device, whichever way the test ends.
    Recorder& AnotherRecorder() { return others_.emplace_back(); }

    SerialDll& dll = SerialDll::Get();
    testersim::TesterSim sim;
    Recorder rec;
    DWORD com = 0;
    DWORD devId = 0;

private:
    std::list<Recorder> others_;
};

// A record built as the PC builds one for sending.
std::vector<BYTE> MakeSendRecord(DWORD devId, BYTE type, const Bytes& data);

// The private folder of the link's log files.
std::string LogFolder();
