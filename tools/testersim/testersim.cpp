/*
 * Plays the tester's end of a serial line, on a pseudo-terminal or a real port. A reader thread
 * cuts what arrives into blocks, logs the X.75 frames and hands them to link_, whose callbacks
 * send frames back out, store the PC's records and follow a rate change. Callers on other threads
 * queue records or faults under m_ and then sleep on cv_, which the reader notifies after each
 * pass. Timers and the delayed reconnection run in that thread too, so a port must be open before
 * the link can make progress. Every write ends in WriteBytes, whose own lock keeps blocks whole.
 */
#include "testersim.h"

#include "tracefile.h"

#include "win/codepage.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testersim {

namespace {
// The index is the row number and the order is not ascending: row 3 is 19200, row 5 is 115200.
const uint32_t kRowRates[8] = {57600, 38400, 28800, 19200, 9600, 115200, 230400, 460800};

// High byte first: a clock of 900 (0x384) becomes 00 00 03 84.
void PutBE32(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 24));
    b.push_back(uint8_t(v >> 16));
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void PutLE32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
// A trace payload: type, flag, length (data + 4), clock, data.
Bytes TracePayload(uint8_t type, uint8_t flag, const Bytes& data, uint32_t clock, bool bigEndianLength) {
    Bytes p = {type, flag};
    // The length covers the four clock bytes, so two data bytes give 6, written 06 00 in an
    // I-frame and 00 06 in a direct block. The field has 16 bits, which leaves room for 65531 data
    // bytes. The clock keeps its high byte first in both forms.
    size_t len = data.size() + 4;
    if (bigEndianLength) {
        p.push_back(uint8_t(len >> 8));
        p.push_back(uint8_t(len));
    } else {
        p.push_back(uint8_t(len));
        p.push_back(uint8_t(len >> 8));
    }
    PutBE32(p, clock);
    p.insert(p.end(), data.begin(), data.end());
    return p;
}
// Without a clock the length counts the data alone: three bytes give 03 00. The form for direct
// blocks has the length bytes the other way round and is built in SendDirectMeasProt.
Bytes MeasProtPayload(uint8_t type, uint8_t flag, const Bytes& data) {
    Bytes p = {type, flag, uint8_t(data.size()), uint8_t(data.size() >> 8)};
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

Bytes RecordPayload(const SimRecord& r) {
    return r.measProt ? MeasProtPayload(r.type, 0, r.data) : TracePayload(r.type, 0, r.data, kNoClock, false);
}
} // namespace

// From bit 0 up, w0 holds year (12 bits), month (4), day (5), hour (5) and minute (6); w1 holds
// second (6) and millisecond (10). 2024-01-01 00:00 gives w0 = 0x117E8, and 1 s 500 ms gives w1 =
// 0x7D01. The masks cut a value that is too large, so it cannot spill into its neighbour.
void SimTime::Pack(uint32_t* w0, uint32_t* w1) const {
    *w0 = uint32_t(year & 0xFFF) | uint32_t(month & 0xF) << 12 | uint32_t(day & 0x1F) << 16 |
          uint32_t(hour & 0x1F) << 21 | uint32_t(minute & 0x3F) << 26;
    *w1 = uint32_t(second & 0x3F) | uint32_t(ms & 0x3FF) << 6;
}

uint32_t TesterSim::RowRate(uint8_t row) {
    return row < 8 ? kRowRates[row] : 0;
}

TesterSim::TesterSim() : TesterSim(Options{}) {}

// The callbacks run inside calls to link_, when m_ is already held, so they must not lock it
// again: std::mutex is not recursive. They capture this, which is one reason the object must not
// be copied.
TesterSim::TesterSim(Options options) : options_(options), link_(options.link) {
    link_.sendFrame = [this](const Bytes& f) { SendFrameLocked(f); };
    link_.onRecord = [this](const Bytes& info) { OnRecordFromPc(info); };
    link_.onDisconnected = [this] {
        // -1 means that no rate change was asked for: the PC's release is then an ordinary one and
        // no reconnection is scheduled.
        if (pendingRow_ < 0) return;
        uint32_t rate = RowRate(uint8_t(pendingRow_));
        // Used up here, so that a later release is not taken for another rate change.
        pendingRow_ = -1;
        if (!options_.followRate) return;
        if (!isPty_) SetTtyBaud(fd_, rate);
        // Only notes the time. ReaderLoop makes the connection once the delay has passed, outside
        // this callback and without blocking the thread.
        reconnectDue_ = true;
        reconnectAt_ = Clock::now() + std::chrono::milliseconds(options_.rateFollowDelayMs);
    };
}

TesterSim::~TesterSim() {
    Close();
}

bool TesterSim::OpenPty() {
    Close();
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // The PC's end of a new pseudo-terminal cannot be opened until it is granted and unlocked.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        close(fd);
        return false;
    }
    char name[128];
    if (ptsname_r(fd, name, sizeof name) != 0) {
        close(fd);
        return false;
    }
    // Raw line on the PC's end until the PC opens it (no echo of what the
    // tester writes before that).
    struct termios t;
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    slaveFd_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Writes never block the simulator while the PC does not read.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fd_ = fd;
    isPty_ = true;
    device_ = path_ = name;
    // Until the link exists, PortPath() is the terminal's own name, and it stays so if the folder
    // or the link cannot be made. linkDir_ is set only when both exist, which RemovePortName
    // relies on.
    linkDir_.clear();
    char dir[] = "/tmp/testersim.XXXXXX";
    if (mkdtemp(dir)) {
        const std::string link = std::string(dir) + "/tty";
        if (symlink(name, link.c_str()) == 0) {
            linkDir_ = dir;
            path_ = link;
        } else {
            rmdir(dir);
        }
    }
    // Comes last because the reader uses fd_ and isPty_ without a lock.
    Start();
    return true;
}

bool TesterSim::OpenPort(const std::string& path, uint32_t baud) {
    Close();
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct termios t;
    if (tcgetattr(fd, &t) != 0) {
        close(fd);
        return false;
    }
    cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, so a missing carrier does not hang up the line;
    // CREAD enables receiving.
    t.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &t);
    // Must follow tcsetattr, because t still holds the port's earlier rate and would put it back.
    SetTtyBaud(fd, baud);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fd_ = fd;
    isPty_ = false;
    device_ = path_ = path;
    linkDir_.clear();
    Start();
    return true;
}

void TesterSim::Start() {
    // Close leaves stop_ set, and a reader started with it set would return at once.
    stop_ = false;
    reader_ = std::thread([this] { ReaderLoop(); });
}

void TesterSim::Close() {
    // Also ends a write that is waiting in WriteBytes, which could otherwise hold up the join. The
    // descriptors are closed after the join, so the reader cannot poll a closed or reused number.
    // Close must not run on the reader thread itself, for example from the record hook, as a
    // thread cannot join itself.
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
    if (slaveFd_ >= 0) close(slaveFd_);
    fd_ = slaveFd_ = -1;
    RemovePortName();
}

void TesterSim::RemovePortName() {
    // Only reads what OpenPty set: a stopping program may call it while its
    // main thread closes.
    if (linkDir_.empty()) return;
    // The link goes first, since rmdir removes only an empty folder.
    unlink((linkDir_ + "/tty").c_str());
    rmdir(linkDir_.c_str());
}

void TesterSim::ReaderLoop() {
    uint8_t buf[4096];
    for (;;) {
        if (stop_) return;
        if (paused_) {
            // A paused pass skips the notification too, so a waiting caller looks at its condition
            // again only when its time runs out.
            usleep(10000);
            continue;
        }
        struct pollfd p = {fd_, POLLIN, 0};
        // Polling and reading happen without m_, so callers can work while the line is quiet. The
        // 10 ms limit also sets how finely the timers run and how soon stop_ is seen.
        int r = poll(&p, 1, 10);
        ssize_t n = 0;
        if (r > 0 && (p.revents & POLLIN)) n = read(fd_, buf, sizeof buf);
        // After a hang-up poll returns at once, and without this sleep the loop would spin.
        if (r > 0 && n <= 0 && (p.revents & (POLLHUP | POLLERR))) usleep(10000);
        std::lock_guard<std::mutex> g(m_);
        if (n > 0) {
            std::vector<Block> got;
            blocks_.Feed(buf, size_t(n), got);
            for (Block& b : got) {
                if (b.type != kBlockX75) continue; // the PC sends only X.75 blocks
                // Logged before the link sees it, because Receive may answer at once and the
                // answer must stand after its cause in frames_.
                frames_.push_back(LoggedFrame{true, b.payload, DescribeFrame(b.payload), b.seq});
                link_.Receive(b.payload);
            }
        }
        link_.Tick(Clock::now());
        if (reconnectDue_ && Clock::now() >= reconnectAt_) {
            reconnectDue_ = false;
            link_.Connect();
        }
        // Notified on every pass, changed or not, so waiters also see changes that other threads
        // made without notifying.
        cv_.notify_all();
    }
}

namespace {
constexpr auto kStalledWrite = std::chrono::seconds(2);
} // namespace

void TesterSim::WriteBytes(const Bytes& bytes) {
    // SendRaw does not take m_, so this second lock keeps its bytes out of the middle of a block.
    // Where both are held, m_ is taken first; taking m_ in here could deadlock.
    std::lock_guard<std::mutex> g(writeLock_);
    size_t done = 0;
    Clock::time_point moved = Clock::now();
    while (done < bytes.size() && fd_ >= 0 && !stop_) {
        ssize_t w = write(fd_, bytes.data() + done, bytes.size() - done);
        if (w < 0 && (errno == EINTR || errno == EAGAIN)) {
            // A serial line sends whether or not anyone listens; a
            // pseudo-terminal that nobody reads fills up and would hold the
            // simulator (and its lock) for good. After a while without
            // progress the unread bytes are dropped, as on a line with
            // nobody at the other end; the link repeats what mattered.
            if (isPty_ && Clock::now() - moved > kStalledWrite) {
                tcflush(fd_, TCOFLUSH);
                moved = Clock::now();
            }
            usleep(1000);
            continue;
        }
        if (w <= 0) return;
        // A write may take only a part: if 100 of 300 bytes go, the next one starts at byte 100.
        // Any progress restarts the stall time.
        done += size_t(w);
        moved = Clock::now();
    }
}

void TesterSim::SendFrameLocked(const Bytes& frame) {
    // Runs with m_ held. The log takes seq_ before the next line advances it, so entry and block
    // carry the same number; after 255 comes 0.
    frames_.push_back(LoggedFrame{false, frame, DescribeFrame(frame), seq_});
    WriteBytes(MakeBlock(kBlockX75, seq_++, frame));
}

void TesterSim::OnRecordFromPc(const Bytes& info) {
    // An empty field has no type byte to read. Otherwise 50 01 02 is stored as type 0x50 with data
    // 01 02.
    if (info.empty()) return;
    records_.push_back(PcRecord{info[0], Bytes(info.begin() + 1, info.end())});
    if (!hook_) return;
    // The hook runs with m_ held: it must return its answers, as calling Send or another locking
    // method from it would deadlock.
    for (const SimRecord& r : hook_(records_.back()))
        link_.Queue(RecordPayload(r));
}

void TesterSim::SetPcRecordHook(PcRecordHook hook) {
    std::lock_guard<std::mutex> g(m_);
    hook_ = std::move(hook);
}

void TesterSim::Send(const SimRecord& record) {
    std::lock_guard<std::mutex> g(m_);
    link_.Queue(RecordPayload(record));
}

// pred runs with m_ held, so it reads members directly and must not call the locking getters. It
// is tested before the first sleep, and the result is its value at the end.
template <class Pred> bool TesterSim::WaitFor(int timeoutMs, Pred pred) {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), pred);
}

bool TesterSim::Connect(int timeoutMs) {
    {
        std::lock_guard<std::mutex> g(m_);
        link_.Connect();
    }
    return WaitLinkUp(timeoutMs);
}

bool TesterSim::OfferLink(int waitMs, const std::function<bool()>& stopped) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(waitMs);
    for (bool first = true;; first = false) {
        {
            std::lock_guard<std::mutex> g(m_);
            if (link_.State() == LinkState::Up) return true;
            // A new cycle once the last one gave up; a set-up at a new rate
            // that is due comes first.
            if (link_.State() == LinkState::Down && !reconnectDue_) {
                if (!first) DropUnreadLocked();
                link_.Connect();
            }
        }
        if (stopped && stopped()) return false;
        // Waiting in slices of 100 ms lets stopped() be asked, and a new cycle begun, several
        // times a second.
        int slice = 100;
        if (waitMs > 0) {
            const Clock::time_point now = Clock::now();
            if (now >= until) return State() == LinkState::Up;
            // The cast rounds down, so 0.4 ms left would become a wait of 0; adding 1 makes it 1
            // ms.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
            slice = int(std::min<long long>(slice, left));
        }
        if (WaitLinkUp(slice)) return true;
    }
}

std::string NoAnswerText(Clock::duration offered) {
    // Cut, not rounded: 12345 ms gives 123 tenths, shown as 12.3 s.
    const long long tenths = std::chrono::duration_cast<std::chrono::milliseconds>(offered).count() / 100;
    return "the PC did not answer; the link was offered for " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + " s";
}

void TesterSim::DropUnreadLocked() {
    // A whole cycle went unanswered, so nobody reads the port: on a
    // pseudo-terminal the offers would pile up until writes block, so what
    // is unread goes before the next one.
    if (isPty_ && fd_ >= 0) tcflush(fd_, TCOFLUSH);
}

bool TesterSim::Disconnect(int timeoutMs) {
    {
        std::lock_guard<std::mutex> g(m_);
        link_.Disconnect();
    }
    return WaitFor(timeoutMs, [&] { return link_.State() == LinkState::Down; });
}

bool TesterSim::WaitLinkUp(int timeoutMs) {
    return WaitFor(timeoutMs, [&] { return link_.State() == LinkState::Up; });
}

LinkState TesterSim::State() {
    std::lock_guard<std::mutex> g(m_);
    return link_.State();
}

size_t TesterSim::LinkUps() {
    std::lock_guard<std::mutex> g(m_);
    return link_.Establishments();
}

void TesterSim::SendRecord(uint8_t type, const Bytes& data, uint32_t clock, uint8_t flag) {
    std::lock_guard<std::mutex> g(m_);
    link_.Queue(TracePayload(type, flag, data, clock, false));
}

void TesterSim::SendMeasProt(uint8_t type, const Bytes& data, uint8_t flag) {
    std::lock_guard<std::mutex> g(m_);
    link_.Queue(MeasProtPayload(type, flag, data));
}

void TesterSim::SendTimeRef(const SimTime& t, uint32_t clock) {
    uint32_t w0, w1;
    t.Pack(&w0, &w1);
    Bytes data;
    // Each word goes low byte first, unlike the clock: 2024-01-01 00:00 is sent as E8 17 01 00 00
    // 00 00 00.
    PutLE32(data, w0);
    PutLE32(data, w1);
    SendRecord(0xF0, data, clock);
}

void TesterSim::SendPcTimeRef(uint32_t clock) {
    SendRecord(0xF0, Bytes(8, 0xFF), clock);
}

void TesterSim::SendSourceMap(const Bytes& map, uint8_t firstByte) {
    // The count is a single byte, so a map may have up to 255 bytes.
    Bytes data = {firstByte, uint8_t(map.size())};
    data.insert(data.end(), map.begin(), map.end());
    SendRecord(0xF6, data);
}

void TesterSim::RequestRate(uint8_t row) {
    {
        std::lock_guard<std::mutex> g(m_);
        // Set before the request is queued, since the PC's release may reach the reader thread
        // before SendRecord returns.
        pendingRow_ = row;
    }
    SendRecord(0x34, {0, row});
}

bool TesterSim::WaitAcknowledged(int timeoutMs) {
    // Both must be zero: an empty queue alone still leaves sent frames that the PC has not
    // acknowledged.
    return WaitFor(timeoutMs, [&] { return link_.Queued() == 0 && link_.Outstanding() == 0; });
}

void TesterSim::SendDirectTrace(uint8_t type, const Bytes& data, uint32_t clock, uint8_t flag) {
    // Direct blocks bypass the link, so they are neither held back by its window nor repeated.
    // They share seq_ with the X.75 blocks, hence the lock.
    std::lock_guard<std::mutex> g(m_);
    WriteBytes(MakeBlock(kBlockTrace, seq_++, TracePayload(type, flag, data, clock, true)));
}

void TesterSim::SendDirectMeasProt(uint8_t blockType, uint8_t type, const Bytes& data, uint8_t flag) {
    // High byte first here: 300 data bytes give 01 2C.
    Bytes p = {type, flag, uint8_t(data.size() >> 8), uint8_t(data.size())};
    p.insert(p.end(), data.begin(), data.end());
    std::lock_guard<std::mutex> g(m_);
    WriteBytes(MakeBlock(blockType, seq_++, p));
}

void TesterSim::SendFrame(const Bytes& frame) {
    std::lock_guard<std::mutex> g(m_);
    SendFrameLocked(frame);
}

void TesterSim::SendRaw(const Bytes& bytes) {
    WriteBytes(bytes);
}

uint8_t TesterSim::NextBlockSeq() {
    std::lock_guard<std::mutex> g(m_);
    return seq_;
}

std::vector<PcRecord> TesterSim::Records() {
    std::lock_guard<std::mutex> g(m_);
    return records_;
}

bool TesterSim::WaitRecords(size_t n, int timeoutMs) {
    // records_ is not cleared, so n counts from the start: to await a second record, ask for 2.
    return WaitFor(timeoutMs, [&] { return records_.size() >= n; });
}

std::vector<LoggedFrame> TesterSim::Frames() {
    std::lock_guard<std::mutex> g(m_);
    return frames_;
}

int TesterSim::CountFromPc(FrameKind kind) {
    std::lock_guard<std::mutex> g(m_);
    int n = 0;
    for (const LoggedFrame& f : frames_)
        if (f.fromPc && f.info.kind == kind) ++n;
    return n;
}

bool TesterSim::WaitFromPc(FrameKind kind, int count, int timeoutMs) {
    return WaitFor(timeoutMs, [&] {
        // Counts here because CountFromPc would lock m_ again. The count covers the whole log:
        // after three such frames, ask for 4 to await a new one.
        int n = 0;
        for (const LoggedFrame& f : frames_)
            if (f.fromPc && f.info.kind == kind) ++n;
        return n >= count;
    });
}

size_t TesterSim::DamagedBytes() {
    std::lock_guard<std::mutex> g(m_);
    return blocks_.DamagedBytes();
}

uint32_t TesterSim::PeerBaud() {
    return GetTtyBaud(fd_);
}

bool TesterSim::WaitPeerBaud(uint32_t baud, int timeoutMs) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        if (PeerBaud() == baud) return true;
        usleep(5000);
    }
    // A last look after the deadline, so that a timeout of 0 still tests the rate once.
    return PeerBaud() == baud;
}

void TesterSim::SetMute(bool mute) {
    std::lock_guard<std::mutex> g(m_);
    link_.mute = mute;
}

void TesterSim::SetPaused(bool paused) {
    paused_ = paused;
}

void TesterSim::SetAck(bool ack) {
    std::lock_guard<std::mutex> g(m_);
    link_.ack = ack;
}

void TesterSim::DropNextIFrames(int n) {
    std::lock_guard<std::mutex> g(m_);
    link_.dropNext = n;
}

// Returns when the records are queued, not when the PC has them; WaitAcknowledged tells that for
// I-frames. If a record cannot be read, those before it have already been passed on.
bool TesterSim::ReplayTraceFile(const std::string& path, bool direct, std::string* error) {
    WCHAR wpath[4096];
    int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wpath, 4096);
    if (n <= 0) {
        if (error) *error = "bad file name";
        return false;
    }
    CTraceFile file;
    if (!file.Open(wpath, nullptr, nullptr, TRUE, FALSE, FALSE)) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    DWORD count = file.GetRecordCount();
    std::vector<uint8_t> buf(STRACE_BUFFER_SIZE);
    bool haveBase = false;
    int64_t baseMs = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!file.ReadRecord(i, buf.data(), DWORD(buf.size()))) {
            if (error) *error = "cannot read record " + std::to_string(i + 1);
            return false;
        }
        const _STRACE* r = reinterpret_cast<const _STRACE*>(buf.data());
        if (r->bType == STRACE_LINK_STATUS) continue;
        Bytes data(r->abData, r->abData + r->wLen);
        uint32_t clock = kNoClock;
        if (!IsNoTraceTime(r->stTime) && IsTraceTimeValid(r->stTime)) {
            SYSTEMTIME st;
            UnpackTraceTime(r->stTime, &st);
            int64_t ms = ((int64_t(st.wHour) * 60 + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds +
                         int64_t(st.wDay) * 86400000;
            // The first record with a valid time sets the base, and its time reference is queued
            // ahead of it with clock 0. Direct replay sets no base, so its records carry kNoClock.
            if (!haveBase && !direct) {
                SimTime t{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
                SendTimeRef(t, 0);
                baseMs = ms;
                haveBase = true;
            }
            // The clock counts steps of 10 ms from the base: a record 1250 ms later gets 125. The
            // modulo keeps the result below 0xFFFFFFFF, which would read as kNoClock. A record
            // before the base goes without a clock.
            if (haveBase && ms >= baseMs) clock = uint32_t(((ms - baseMs) / 10) % 0xFFFFFFFFu);
        }
        if (direct)
            SendDirectTrace(r->bType, data, clock, r->bFlag);
        else if (r->bType == STRACE_REMOTE_CMD || r->bType == STRACE_MEASPROT)
            SendMeasProt(r->bType, data, r->bFlag);
        else
            SendRecord(r->bType, data, clock, r->bFlag);
    }
    return true;
}

} // namespace testersim
