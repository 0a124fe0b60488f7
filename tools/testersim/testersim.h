// The tester simulator: the tester's side of the serial link on the other
// end of a pseudo-terminal (or on a real port). It answers and makes the
// X.75 link set-up, sends trace records in I-frames and in direct 0x81
// blocks, measurement-protocol blocks (0x80, 0x82), time references, source
// maps and rate changes, injects line faults, and records everything the PC
// sends. A reader thread of its own handles what arrives.
//
//   testersim::TesterSim sim;
//   sim.OpenPty();                      // sim.PortPath(): the end the PC opens
//   ...the PC opens the port...
//   sim.Connect();                      // SABME, UA
//   sim.SendRecord(0x50, {0x01, 0x02}, /*clock*/ 900);
//   sim.WaitRecords(1, 3000);           // a record the PC sent (SndSignal)
#pragma once

#include "simx75.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testersim {

constexpr uint32_t kNoClock = 0xFFFFFFFFu;

// A record the PC sent in an I-frame: its type byte and its data.
struct PcRecord {
    uint8_t type = 0;
    Bytes data;
};

// A record the tester sends: a trace record (no clock) or, measProt, a
// remote-operation or measurement-protocol record (0xFD, 0xFE).
struct SimRecord {
    uint8_t type = 0;
    Bytes data;
    bool measProt = false;
};

// Told each record the PC sends, on the simulator's reader thread; the
// records it returns are queued at once, in order.
using PcRecordHook = std::function<std::vector<SimRecord>(const PcRecord&)>;

// A frame on the link, in either direction.
struct LoggedFrame {
    bool fromPc = false;
    Bytes bytes;
    FrameInfo info;
    uint8_t blockSeq = 0; // sequence number of the PC's block
};

// A time as the tester packs it into a time reference.
struct SimTime {
    int year = 2024, month = 1, day = 1, hour = 0, minute = 0, second = 0, ms = 0;
    void Pack(uint32_t* w0, uint32_t* w1) const;
};

struct SimOptions {
    LinkOptions link;
    bool followRate = true;      // after a rate change, set up the link again at the new rate
    int rateFollowDelayMs = 200; // pause between the PC's release and the new SABME
};

class TesterSim {
public:
    using Options = SimOptions;

    TesterSim();
    explicit TesterSim(Options options);
    ~TesterSim();
    TesterSim(const TesterSim&) = delete;
    TesterSim& operator=(const TesterSim&) = delete;

    // A new pseudo-terminal; PortPath() is the end the PC opens: a name of
    // this simulator's own that leads to the terminal and goes with Close.
    // Terminal numbers come back for the next terminal of any process, so
    // a port registered by the terminal's own name would, once this one
    // closed, lead whoever opens it anew (a program waiting for its tester
    // to return) into another simulator's line.
    bool OpenPty();
    // A real port (or any tty) at the rate.
    bool OpenPort(const std::string& path, uint32_t baud);
    const std::string& PortPath() const { return path_; }
    // The terminal's own name (/dev/pts/N); PortPath() for a real port.
    const std::string& DevicePath() const { return device_; }
    // Takes away the name PortPath() gave a pseudo-terminal (Close does it
    // too), for a program that ends without closing.
    void RemovePortName();
    void Close();

    // ---- the link
    // SABME and wait for the PC's UA.
    bool Connect(int timeoutMs = 3000);
    // Offers the link as a tester does: SABME and its N2 repeats, cycle
    // after cycle, until the PC answers (true), waitMs runs out (0: no
    // limit) or stopped() says so. A PC that opens its port late still
    // finds the link offered.
    bool OfferLink(int waitMs, const std::function<bool()>& stopped = {});
    // DISC and wait for the answer.
    bool Disconnect(int timeoutMs = 3000);
    bool WaitLinkUp(int timeoutMs);
    LinkState State();
    // How often the link came up since the simulator started.
    size_t LinkUps();

    // ---- records in I-frames (queued within the window)
    // Trace record: type, flag, length, the tester's clock (kNoClock: none), data.
    void SendRecord(uint8_t type, const Bytes& data, uint32_t clock = kNoClock, uint8_t flag = 0);
    // Remote-operation or measurement-protocol record (0xFD, 0xFE): no clock.
    void SendMeasProt(uint8_t type, const Bytes& data, uint8_t flag = 0);
    void SendTimeRef(const SimTime& t, uint32_t clock);
    // A time reference that asks the PC to use its own time.
    void SendPcTimeRef(uint32_t clock);
    void SendSourceMap(const Bytes& map, uint8_t firstByte = 0);
    // Asks for the rate of a row of the per-baud table; the PC releases the
    // link, and (followRate) the tester sets it up again.
    void RequestRate(uint8_t row);
    // Waits until every queued I-frame was sent and acknowledged.
    bool WaitAcknowledged(int timeoutMs);

    // Queues a record as SendRecord or SendMeasProt does.
    void Send(const SimRecord& record);
    // Answers the PC's records (the remote-operation tester, simremote.h);
    // an empty hook answers nothing.
    void SetPcRecordHook(PcRecordHook hook);

    // ---- blocks and raw bytes
    void SendDirectTrace(uint8_t type, const Bytes& data, uint32_t clock = kNoClock, uint8_t flag = 0);
    // blockType 0x80 or 0x82.
    void SendDirectMeasProt(uint8_t blockType, uint8_t type, const Bytes& data, uint8_t flag = 0);
    // Any frame in a 0x40 block (outside the link's numbering).
    void SendFrame(const Bytes& frame);
    void SendRaw(const Bytes& bytes);
    // The next block sequence number the tester uses.
    uint8_t NextBlockSeq();

    // ---- what the PC sent
    std::vector<PcRecord> Records();
    bool WaitRecords(size_t n, int timeoutMs);
    std::vector<LoggedFrame> Frames();
    int CountFromPc(FrameKind kind);
    bool WaitFromPc(FrameKind kind, int count, int timeoutMs);
    // Bytes from the PC that formed no valid block.
    size_t DamagedBytes();
    // The rate the PC's end of the line is set to (0 when unknown).
    uint32_t PeerBaud();
    bool WaitPeerBaud(uint32_t baud, int timeoutMs);

    // ---- faults
    void SetMute(bool mute);
    // A paused tester reads nothing and its timers stand still, as one whose
    // program is stopped: what the PC sends waits in the line and is read
    // when it goes on.
    void SetPaused(bool paused);
    void SetAck(bool ack);
    void DropNextIFrames(int n);

    // ---- replay
    // Sends the records of a trace file (.qtf, UTF-8 path) in their order:
    // first a time reference with the first record's time, then each record
    // with a clock that keeps the records' spacing (in I-frames), or each
    // record in a direct block. Link status records are left out.
    bool ReplayTraceFile(const std::string& path, bool direct, std::string* error = nullptr);

    // The rate of a row of the per-baud table (0 for a row it has not).
    static uint32_t RowRate(uint8_t row);

private:
    void Start();
    void ReaderLoop();
    void DropUnreadLocked();
    void WriteBytes(const Bytes& bytes);
    void SendFrameLocked(const Bytes& frame);
    void OnRecordFromPc(const Bytes& info);
    template <class Pred> bool WaitFor(int timeoutMs, Pred pred);

    Options options_;
    int fd_ = -1;
    int slaveFd_ = -1; // held open so that the master never sees a hang-up
    bool isPty_ = false;
    std::string path_;
    std::string device_;
    std::string linkDir_; // holds the name PortPath() gives a pseudo-terminal
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};

    std::mutex writeLock_;
    std::mutex m_; // everything below
    std::condition_variable cv_;
    TesterLink link_;
    BlockReader blocks_;
    uint8_t seq_ = 0;
    std::vector<PcRecord> records_;
    PcRecordHook hook_;
    std::vector<LoggedFrame> frames_;
    int pendingRow_ = -1;
    bool reconnectDue_ = false;
    Clock::time_point reconnectAt_;
};

// What a tester that gave up offering the link says: how long it offered it.
std::string NoAnswerText(Clock::duration offered);

// Rate of a tty (the slave's for a pty master), custom rates included; 0
// when it cannot be read. Sets a rate; false when it cannot.
uint32_t GetTtyBaud(int fd);
bool SetTtyBaud(int fd, uint32_t baud);

} // namespace testersim
