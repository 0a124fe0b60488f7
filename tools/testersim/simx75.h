// The tester's end of the X.75 link (its own address is 3): it establishes
// the link, sends records in numbered I-frames within its window,
// acknowledges and rejects what the PC sends, answers enquiries and follows
// the PC's release. Faults can be switched on to exercise the PC's recovery.
// Its own state machine: it shares nothing with the PC's.
#pragma once

#include "simblock.h"

#include <chrono>
#include <deque>
#include <functional>
#include <string>

namespace testersim {

using Clock = std::chrono::steady_clock;

enum class FrameKind { I, RR, RNR, REJ, SABME, DISC, DM, UA, FRMR, Other };
const char* KindName(FrameKind kind);

// What a frame is, seen from the tester: command is true for a frame that
// carries the tester's address 3 when the PC sends it (or the PC's address 1
// when the tester sends it).
struct FrameInfo {
    FrameKind kind = FrameKind::Other;
    uint8_t address = 0;
    bool pf = false;
    int ns = -1;
    int nr = -1;
};
FrameInfo DescribeFrame(const Bytes& frame);

enum class LinkState { Down, Connecting, Up, Disconnecting };

struct LinkOptions {
    int k = 50;      // window
    int t1Ms = 1500; // the tester's own T1
    int n2 = 3;      // enquiries before it sets the link up again
    // An idle link that heard nothing of the PC for this long is polled
    // (RR with P): a PC that went away, or started anew and waits for the
    // link, is noticed and the link set up again. 0: never.
    int idlePollMs = 0;
};

class TesterLink {
public:
    static constexpr uint8_t kPc = 1;     // the PC's address
    static constexpr uint8_t kTester = 3; // the tester's address

    using Options = LinkOptions;

    explicit TesterLink(Options options = Options());

    // Where frames go, and what comes out of the link.
    std::function<void(const Bytes& frame)> sendFrame;
    std::function<void(const Bytes& info)> onRecord; // information field of an I-frame of the PC
    std::function<void()> onDisconnected;            // the PC released the link (DISC)

    void Connect();
    void Disconnect();
    // Queues the information field of one I-frame.
    void Queue(const Bytes& info);
    void Receive(const Bytes& frame);
    // Runs the tester's T1; call it now and then.
    void Tick(Clock::time_point now);

    LinkState State() const { return state_; }
    // How often the link came up.
    size_t Establishments() const { return ups_; }
    size_t Outstanding() const { return outstanding_.size(); }
    size_t Queued() const { return queue_.size(); }
    uint8_t VR() const { return vr_; }
    uint8_t VS() const { return vs_; }

    // Faults.
    bool mute = false; // every frame from the PC is ignored
    bool ack = true;   // received I-frames are acknowledged with RR
    int dropNext = 0;  // the next I-frames are numbered but not written

private:
    void Send(const Bytes& f) {
        if (sendFrame) sendFrame(f);
    }
    void SendS(uint8_t ctl, uint8_t addr, bool pf);
    void SendU(uint8_t ctl, uint8_t addr, bool pf);
    void Acknowledge(int nr);
    void GoBack(int nr);
    void Pump();
    void Reset();
    void StartT1() {
        t1Due_ = Clock::now() + std::chrono::milliseconds(options_.t1Ms);
        t1Running_ = true;
    }

    Options options_;
    LinkState state_ = LinkState::Down;
    uint8_t vs_ = 0, vr_ = 0, va_ = 0;
    bool rejectSent_ = false;
    bool peerBusy_ = false;
    bool polling_ = false;
    int retries_ = 0;
    bool t1Running_ = false;
    Clock::time_point t1Due_;
    Clock::time_point lastHeard_ = Clock::now();
    size_t ups_ = 0;
    std::deque<Bytes> queue_;
    std::deque<Bytes> outstanding_; // sent from va_ on, oldest first
};

} // namespace testersim
