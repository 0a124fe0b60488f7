/*
 * Runs the tester's end of an X.75 link with frame numbers modulo 128. Receive decodes a frame
 * with DescribeFrame, answers it and hands in-sequence payloads to onRecord. Outgoing payloads
 * wait in queue_, get a number in Pump and stay in outstanding_ until Acknowledge frees them or
 * GoBack returns them to the queue. Tick has to be called regularly, since repeats and polls after
 * a T1 timeout start there.
 */
#include "simx75.h"

namespace testersim {

namespace {
enum : uint8_t {
    kSABME = 0x6F,
    kDISC = 0x43,
    kDM = 0x0F,
    kUA = 0x63,
    kFRMR = 0x87,
    kRR = 0x01,
    kRNR = 0x05,
    kREJ = 0x09,
    kPF = 0x10,
};
// Wraps a sequence number to 0..127, negative differences included: M(1 - 126) is 3.
inline uint8_t M(int v) {
    return uint8_t(v & 0x7F);
}
} // namespace

const char* KindName(FrameKind kind) {
    switch (kind) {
    case FrameKind::I:
        return "I";
    case FrameKind::RR:
        return "RR";
    case FrameKind::RNR:
        return "RNR";
    case FrameKind::REJ:
        return "REJ";
    case FrameKind::SABME:
        return "SABME";
    case FrameKind::DISC:
        return "DISC";
    case FrameKind::DM:
        return "DM";
    case FrameKind::UA:
        return "UA";
    case FrameKind::FRMR:
        return "FRMR";
    default:
        return "?";
    }
}

FrameInfo DescribeFrame(const Bytes& f) {
    FrameInfo fi;
    if (f.size() < 2) return fi;
    fi.address = f[0];
    uint8_t c = f[1];
    if (!(c & 1)) {
        // Three bytes is the minimum, with an empty payload allowed; Receive relies on it when it
        // cuts off the header.
        if (f.size() < 3) return fi;
        fi.kind = FrameKind::I;
        fi.ns = c >> 1;
        fi.nr = f[2] >> 1;
        fi.pf = f[2] & 1;
        return fi;
    }
    if ((c & 3) == 1) {
        if (f.size() != 3) return fi;
        static const FrameKind s[4] = {FrameKind::RR, FrameKind::RNR, FrameKind::REJ, FrameKind::Other};
        // Bits 2 and 3 select the kind: 0x01 gives index 0 (RR), 0x05 index 1 (RNR), 0x09 index 2
        // (REJ).
        fi.kind = s[(c >> 2) & 3];
        fi.nr = f[2] >> 1;
        fi.pf = f[2] & 1;
        return fi;
    }
    if (f.size() != 2) return fi;
    fi.pf = (c & kPF) != 0;
    switch (c & ~kPF) {
    case kSABME:
        fi.kind = FrameKind::SABME;
        break;
    case kDISC:
        fi.kind = FrameKind::DISC;
        break;
    case kDM:
        fi.kind = FrameKind::DM;
        break;
    case kUA:
        fi.kind = FrameKind::UA;
        break;
    case kFRMR:
        fi.kind = FrameKind::FRMR;
        break;
    default:
        break;
    }
    return fi;
}

TesterLink::TesterLink(Options options) : options_(options) {}

// The third byte carries vr_, the next number expected, so RR, too, confirms everything before it:
// vr_ 5 with pf set gives 0x0B.
void TesterLink::SendS(uint8_t ctl, uint8_t addr, bool pf) {
    Send({addr, ctl, uint8_t((vr_ << 1) | (pf ? 1 : 0))});
}

void TesterLink::SendU(uint8_t ctl, uint8_t addr, bool pf) {
    Send({addr, uint8_t(ctl | (pf ? kPF : 0))});
}

// Leaves state_ to the caller and keeps queue_, so payloads not yet numbered go out once the link
// is up again.
void TesterLink::Reset() {
    vs_ = vr_ = va_ = 0;
    rejectSent_ = peerBusy_ = polling_ = false;
    retries_ = 0;
    t1Running_ = false;
    // Frames the PC may not have seen are lost with the old numbering.
    outstanding_.clear();
}

void TesterLink::Connect() {
    state_ = LinkState::Connecting;
    retries_ = 0;
    SendU(kSABME, kPc, true);
    StartT1();
}

void TesterLink::Disconnect() {
    state_ = LinkState::Disconnecting;
    retries_ = 0;
    SendU(kDISC, kPc, true);
    StartT1();
}

void TesterLink::Queue(const Bytes& info) {
    queue_.push_back(info);
    Pump();
}

void TesterLink::Pump() {
    if (state_ != LinkState::Up) return;
    // Sending stops while the PC is busy, a poll is unanswered or k frames are unacknowledged. k
    // must stay below 128, or a full window would look like an empty one.
    while (!peerBusy_ && !polling_ && outstanding_.size() < size_t(options_.k) && !queue_.empty()) {
        Bytes info = std::move(queue_.front());
        queue_.pop_front();
        Bytes f = {kPc, uint8_t(vs_ << 1), uint8_t(vr_ << 1)};
        f.insert(f.end(), info.begin(), info.end());
        if (dropNext > 0)
            --dropNext; // numbered, never written: the PC sees a gap
        else
            Send(f);
        // A dropped frame is kept as well, so a REJ or the poll after T1 can bring it back.
        outstanding_.push_back(std::move(info));
        vs_ = M(vs_ + 1);
        if (!t1Running_) StartT1();
    }
}

void TesterLink::Acknowledge(int nr) {
    // Counts the newly confirmed frames across the wrap: va_ 126 and nr 1 free three, 126, 127 and
    // 0. An outdated nr just below va_ gives 127 and normally fails the next check.
    int n = M(nr - va_);
    if (n > int(outstanding_.size())) return; // not a number this side sent
    for (int i = 0; i < n; ++i)
        outstanding_.pop_front();
    va_ = M(nr);
    if (outstanding_.empty()) {
        t1Running_ = false;
        retries_ = 0;
    } else if (n > 0) {
        // Partial progress gives the remaining frames a full T1 period; a repeated nr (n of 0)
        // leaves the running timer alone.
        StartT1();
    }
}

void TesterLink::GoBack(int nr) {
    // Everything from nr on goes again, in order.
    for (auto it = outstanding_.rbegin(); it != outstanding_.rend(); ++it)
        queue_.push_front(*it);
    outstanding_.clear();
    vs_ = M(nr);
    t1Running_ = false;
    Pump();
}

void TesterLink::Receive(const Bytes& f) {
    // Returns before lastHeard_ is updated, so a muted PC also counts as silent for the idle poll
    // in Tick.
    if (mute) return;
    lastHeard_ = Clock::now();
    FrameInfo fi = DescribeFrame(f);
    bool toMe = fi.address == kTester; // a command of the PC
    switch (fi.kind) {
    case FrameKind::SABME:
        if (!toMe) return;
        SendU(kUA, kTester, fi.pf);
        Reset();
        state_ = LinkState::Up;
        ++ups_;
        Pump();
        return;
    case FrameKind::DISC: {
        SendU(kUA, kTester, fi.pf);
        bool wasUp = state_ != LinkState::Down;
        Reset();
        state_ = LinkState::Down;
        // Called after the state is Down; a repeated DISC still gets its UA but no second call.
        if (wasUp && onDisconnected) onDisconnected();
        return;
    }
    case FrameKind::UA:
        if (state_ == LinkState::Connecting) {
            Reset();
            state_ = LinkState::Up;
            ++ups_;
            Pump();
        } else if (state_ == LinkState::Disconnecting) {
            Reset();
            state_ = LinkState::Down;
        }
        return;
    case FrameKind::DM:
        if (state_ != LinkState::Down) {
            Reset();
            state_ = LinkState::Down;
        }
        return;
    case FrameKind::I: {
        if (state_ != LinkState::Up) return;
        Acknowledge(fi.nr);
        if (fi.ns == vr_) {
            // Advanced before onRecord, so an I-frame queued from the callback already confirms
            // this record.
            vr_ = M(vr_ + 1);
            rejectSent_ = false;
            if (onRecord) onRecord(Bytes(f.begin() + 3, f.end()));
            if (fi.pf || ack) SendS(kRR, kTester, fi.pf);
        } else if (!rejectSent_) {
            // One REJ per gap: with vr_ 5, frame 7 triggers REJ 5 and frame 8 gets no reply unless
            // it polls. The flag clears when frame 5 arrives.
            rejectSent_ = true;
            SendS(kREJ, kTester, fi.pf);
        } else if (fi.pf) {
            SendS(kRR, kTester, true);
        }
        Pump();
        return;
    }
    case FrameKind::RR:
    case FrameKind::RNR:
    case FrameKind::REJ: {
        if (state_ != LinkState::Up) return;
        if (toMe && fi.pf) SendS(kRR, kTester, true); // an enquiry of the PC
        peerBusy_ = fi.kind == FrameKind::RNR;
        Acknowledge(fi.nr);
        // Only a response with the final bit ends a poll; a command with that bit is the PC's own
        // enquiry.
        bool answer = !toMe && fi.pf && polling_;
        if (answer) polling_ = false;
        // The poll answer shows what arrived. After sending 5, 6 and 7, an answer with nr 6 frees
        // 5 and sends 6 and 7 again.
        if (fi.kind == FrameKind::REJ || answer)
            GoBack(fi.nr);
        else
            Pump();
        return;
    }
    default:
        return;
    }
}

void TesterLink::Tick(Clock::time_point now) {
    // Polls a quiet link. Starting T1 keeps this branch from firing on the next tick.
    if (state_ == LinkState::Up && !t1Running_ && outstanding_.empty() && options_.idlePollMs > 0 &&
        now - lastHeard_ >= std::chrono::milliseconds(options_.idlePollMs)) {
        polling_ = true;
        retries_ = 0;
        SendS(kRR, kPc, true);
        StartT1();
        return;
    }
    if (!t1Running_ || now < t1Due_) return;
    t1Running_ = false;
    switch (state_) {
    case LinkState::Connecting:
    case LinkState::Disconnecting:
        // With n2 of 3 the SABME or DISC goes out four times in all before the link is given up.
        if (++retries_ > options_.n2) {
            Reset();
            state_ = LinkState::Down;
            return;
        }
        SendU(state_ == LinkState::Connecting ? kSABME : kDISC, kPc, true);
        StartT1();
        return;
    case LinkState::Up:
        if (outstanding_.empty() && !polling_) return;
        if (++retries_ > options_.n2) {
            // Unanswered polls lead to a new link set-up instead of Down; the frames in
            // outstanding_ are discarded when Reset runs.
            Connect();
            return;
        }
        polling_ = true;
        SendS(kRR, kPc, true);
        StartT1();
        return;
    default:
        return;
    }
}

} // namespace testersim
