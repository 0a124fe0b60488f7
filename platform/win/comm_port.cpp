// The COM port object: its worker thread, the input queue and the queues of
// pending operations. See comm_port.h.
#include "win/comm_port.h"

#include "win/comm_map.h"
#include "win/comm_tty.h"
#include "win/files.h"
#include "win/system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qx {

namespace {

BOOL Refuse() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

using Clock = std::chrono::steady_clock;

constexpr DWORD kDefaultInQueue = 4096;
constexpr DWORD kMaxQueue = 16u << 20;
// Longer totals than this (about three years) count as no time-out.
constexpr uint64_t kLongestTimeout = 100000000000ull;
// How often an output queue that has not drained yet is looked at again.
constexpr int kTxEmptyPollMs = 10;
constexpr DWORD kAllEvents = 0x1FFF;
// A read or write on a tty whose other end has gone (pseudo-terminal
// master closed, adapter unplugged).
constexpr DWORD kGoneError = ERROR_DEVICE_NOT_CONNECTED;

enum class OpKind { Read, Write, Wait };
enum class ReadMode { Count, Immediate, FirstByte };

struct Op {
    OpKind kind = OpKind::Read;
    OVERLAPPED* ov = nullptr;
    bool async = false; // completes through ov alone; nobody waits for it
    bool done = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;

    BYTE* buffer = nullptr;     // read
    std::vector<BYTE> data;     // write (a copy: the caller may free its bytes at once)
    DWORD count = 0;            // bytes asked for
    DWORD moved = 0;            // bytes transferred so far
    DWORD* eventMask = nullptr; // line-event wait

    COMMTIMEOUTS timeouts{}; // as they were when the operation was issued
    bool started = false;    // timers run from when it reaches the head of its queue
    ReadMode mode = ReadMode::Count;
    bool hasDeadline = false;
    Clock::time_point deadline;
    DWORD interval = 0;
    Clock::time_point lastByte;
};
using OpPtr = std::shared_ptr<Op>;

Clock::time_point After(Clock::time_point now, uint64_t ms) {
    return now + std::chrono::milliseconds(int64_t(ms));
}

} // namespace

struct CommPort::State {
    std::string path;
    int fd = -1;
    int wake = -1; // eventfd that interrupts the worker's poll
    bool overlapped = false;
    std::thread worker;

    std::mutex m;
    std::condition_variable cv; // synchronous operations and Flush wait here
    bool stopping = false;
    bool gone = false;
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
    DWORD inCapacity = kDefaultInQueue;
    DWORD outSize = 0;
    std::deque<BYTE> input;
    std::deque<OpPtr> reads, writes;
    OpPtr wait;
    DWORD mask = 0;
    DWORD history = 0; // masked events seen while no wait was pending
    DWORD errors = 0;  // CE_ flags not yet reported
    bool errorHold = false;
    bool countsKnown = false; // the driver keeps error counters
    tty::ErrorCounts counts;
    bool txPending = false;
    bool rx80 = false;
    bool toldNoLines = false;

    // Everything below runs with m held.
    void Finish(const OpPtr& op, DWORD error, DWORD bytes) {
        op->done = true;
        op->error = error;
        op->bytes = bytes;
        if (op->async) CompleteOverlapped(op->ov, error, bytes);
        cv.notify_all();
    }

    void AbortQueue(std::deque<OpPtr>& q) {
        while (!q.empty()) {
            OpPtr op = q.front();
            q.pop_front();
            Finish(op, ERROR_OPERATION_ABORTED, op->moved);
        }
    }

    // Ends the pending line-event wait with no events.
    void EndWait(DWORD error, DWORD bytes) {
        OpPtr op = std::move(wait);
        *op->eventMask = 0;
        Finish(op, error, bytes);
    }

    void AbortWait() {
        if (wait) EndWait(ERROR_OPERATION_ABORTED, 0);
    }

    // Masked events complete the pending wait, or are kept for the next one.
    void Raise(DWORD events) {
        events &= mask;
        if (!events) return;
        if (wait) {
            OpPtr op = std::move(wait);
            *op->eventMask = events | history;
            history = 0;
            Finish(op, ERROR_SUCCESS, sizeof(DWORD));
        } else {
            history |= events;
        }
    }

    // Turns increases of the driver's error counters into CE_ flags and
    // line events. Drivers without counters (pseudo-terminals) are not asked.
    void CheckErrors() {
        tty::ErrorCounts c;
        if (!countsKnown || !tty::ReadErrorCounts(fd, &c)) return;
        DWORD ce = 0;
        if (c.frame != counts.frame) ce |= CE_FRAME;
        if (c.overrun != counts.overrun) ce |= CE_OVERRUN;
        if (c.parity != counts.parity) ce |= CE_RXPARITY;
        if (c.brk != counts.brk) ce |= CE_BREAK;
        if (c.bufferOverrun != counts.bufferOverrun) ce |= CE_RXOVER;
        counts = c;
        if (!ce) return;
        errors |= ce;
        DWORD events = 0;
        if (ce & (CE_FRAME | CE_OVERRUN | CE_RXPARITY)) events |= EV_ERR;
        if (ce & CE_BREAK) events |= EV_BREAK;
        Raise(events);
        if (dcb.fAbortOnError) {
            errorHold = true;
            AbortQueue(reads);
            AbortQueue(writes);
        }
    }

    // Moves what the tty holds into the input queue, as far as it has room.
    bool DrainInput() {
        if (gone) return false;
        bool got = false;
        DWORD events = 0;
        BYTE chunk[4096];
        while (input.size() < inCapacity) {
            size_t room = std::min<size_t>(sizeof chunk, inCapacity - input.size());
            ssize_t n = ::read(fd, chunk, room);
            if (n > 0) {
                for (ssize_t i = 0; i < n; ++i) {
                    BYTE b = chunk[i];
                    if (dcb.fNull && b == 0) continue;
                    if (b == BYTE(dcb.EvtChar)) events |= EV_RXFLAG;
                    input.push_back(b);
                    events |= EV_RXCHAR;
                }
                got = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) break;
            gone = true; // end of file or EIO: the other end has hung up
            break;
        }
        if (got) {
            CheckErrors();
            if (!rx80 && input.size() >= size_t(inCapacity) * 4 / 5) {
                rx80 = true;
                events |= EV_RX80FULL;
            }
            Raise(events);
        }
        return got;
    }

    void StartRead(Op& op, Clock::time_point now) {
        op.started = true;
        const COMMTIMEOUTS& t = op.timeouts;
        if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
            t.ReadTotalTimeoutConstant == 0) {
            op.mode = ReadMode::Immediate;
            return;
        }
        if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
            t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD) {
            op.mode = ReadMode::FirstByte;
            op.hasDeadline = true;
            op.deadline = After(now, t.ReadTotalTimeoutConstant);
            return;
        }
        uint64_t total = uint64_t(t.ReadTotalTimeoutMultiplier) * op.count + t.ReadTotalTimeoutConstant;
        if (total && total <= kLongestTimeout) {
            op.hasDeadline = true;
            op.deadline = After(now, total);
        }
        op.interval = t.ReadIntervalTimeout == MAXDWORD ? 0 : t.ReadIntervalTimeout;
    }

    void StartWrite(Op& op, Clock::time_point now) {
        op.started = true;
        const COMMTIMEOUTS& t = op.timeouts;
        uint64_t total = uint64_t(t.WriteTotalTimeoutMultiplier) * op.count + t.WriteTotalTimeoutConstant;
        if (total && total <= kLongestTimeout) {
            op.hasDeadline = true;
            op.deadline = After(now, total);
        }
    }

    // Hands queued input to the reads in order and ends those that are
    // complete or timed out.
    bool ServeReads(Clock::time_point now) {
        bool progress = false;
        while (!reads.empty()) {
            OpPtr op = reads.front();
            if (!op->started) StartRead(*op, now);
            DWORD n = DWORD(std::min<size_t>(op->count - op->moved, input.size()));
            if (n) {
                std::copy_n(input.begin(), n, op->buffer + op->moved);
                input.erase(input.begin(), input.begin() + n);
                op->moved += n;
                op->lastByte = now;
                progress = true;
            }
            bool finished =
                op->moved == op->count || op->mode == ReadMode::Immediate ||
                (op->mode == ReadMode::FirstByte && op->moved > 0) ||
                (op->hasDeadline && now >= op->deadline) ||
                (op->interval && op->moved && now - op->lastByte >= std::chrono::milliseconds(op->interval));
            DWORD error = ERROR_SUCCESS;
            if (!finished && gone) {
                finished = true;
                if (!op->moved) error = kGoneError;
            }
            if (!finished) break;
            reads.pop_front();
            Finish(op, error, op->moved);
            progress = true;
        }
        if (progress && input.size() < size_t(inCapacity) * 4 / 5) rx80 = false;
        return progress;
    }

    // Writes the pending writes in order, as far as the tty takes them.
    void ServeWrites(Clock::time_point now) {
        while (!writes.empty()) {
            OpPtr op = writes.front();
            if (!op->started) StartWrite(*op, now);
            DWORD error = ERROR_SUCCESS;
            bool finished = false;
            while (!gone && op->moved < op->count) {
                ssize_t n = ::write(fd, op->data.data() + op->moved, op->count - op->moved);
                if (n > 0) {
                    op->moved += DWORD(n);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && errno == EAGAIN) break;
                if (n < 0 && errno != EIO) {
                    error = Win32ErrorFromErrno(errno);
                    finished = true;
                } else {
                    gone = true;
                }
                break;
            }
            if (gone && op->moved < op->count) {
                error = kGoneError;
                finished = true;
            }
            if (op->moved == op->count) {
                finished = true;
                txPending = true;
            }
            if (!finished && op->hasDeadline && now >= op->deadline) finished = true;
            if (!finished) break;
            writes.pop_front();
            Finish(op, error, op->moved);
        }
    }

    // EV_TXEMPTY once the tty has sent the last written byte; looked at only
    // while someone asks for the event.
    void CheckTxEmpty() {
        if (!txPending || !writes.empty() || !(mask & EV_TXEMPTY)) return;
        if (gone || tty::OutputQueue(fd) == 0) {
            txPending = false;
            Raise(EV_TXEMPTY);
        }
    }

    // Brings everything up to date: input, reads, writes, events.
    void Pump() {
        Clock::time_point now = Clock::now();
        for (;;) {
            bool progress = DrainInput();
            progress |= ServeReads(now);
            if (!progress) break;
        }
        ServeWrites(now);
        CheckTxEmpty();
        // The other end has gone: a pending line-event wait ends with the
        // error, as a pending read does, so that a port waiting for events
        // learns it.
        if (gone && wait) EndWait(kGoneError, 0);
    }

    // Milliseconds until the next time-out the worker has to notice; -1: none.
    int NextTimeoutMs(Clock::time_point now) const {
        bool any = false;
        Clock::time_point next{};
        auto consider = [&](Clock::time_point t) {
            if (!any || t < next) next = t;
            any = true;
        };
        if (!reads.empty() && reads.front()->started) {
            const Op& op = *reads.front();
            if (op.hasDeadline) consider(op.deadline);
            if (op.interval && op.moved) consider(op.lastByte + std::chrono::milliseconds(op.interval));
        }
        if (!writes.empty() && writes.front()->started && writes.front()->hasDeadline)
            consider(writes.front()->deadline);
        if (txPending && writes.empty() && !gone && (mask & EV_TXEMPTY))
            consider(now + std::chrono::milliseconds(kTxEmptyPollMs));
        if (!any) return -1;
        auto ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        return int(std::clamp<int64_t>(ms, 0, INT_MAX));
    }

    void Wake() {
        uint64_t one = 1;
        ssize_t r = ::write(wake, &one, sizeof one);
        (void)r;
    }

    void Run() {
        std::unique_lock<std::mutex> lk(m);
        while (!stopping) {
            Pump();
            pollfd fds[2] = {{wake, POLLIN, 0}, {-1, 0, 0}};
            short events = 0;
            if (!gone && input.size() < inCapacity) events |= POLLIN;
            if (!gone && !writes.empty()) events |= POLLOUT;
            // Left out while it has nothing to wait for, so that a hang-up
            // cannot make poll return over and over.
            if (events) fds[1] = {fd, events, 0};
            int timeout = NextTimeoutMs(Clock::now());
            lk.unlock();
            ::poll(fds, 2, timeout);
            if (fds[0].revents & POLLIN) {
                uint64_t v;
                ssize_t r = ::read(wake, &v, sizeof v);
                (void)r;
            }
            lk.lock();
        }
    }

    // Waits for op (synchronous) or reports how it stands (overlapped).
    BOOL Complete(std::unique_lock<std::mutex>& lk, const OpPtr& op, DWORD* done, OVERLAPPED* ov) {
        Wake();
        if (op->async) {
            if (!op->done) {
                SetLastError(ERROR_IO_PENDING);
                return FALSE;
            }
        } else {
            cv.wait(lk, [&] { return op->done; });
        }
        if (done) *done = op->bytes;
        lk.unlock();
        if (!op->async && ov) CompleteOverlapped(ov, op->error, op->bytes);
        if (op->error != ERROR_SUCCESS) {
            SetLastError(op->error);
            return FALSE;
        }
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }

    OpPtr NewOp(OpKind kind, OVERLAPPED* ov) {
        auto op = std::make_shared<Op>();
        op->kind = kind;
        op->ov = ov;
        op->async = overlapped && ov;
        op->timeouts = timeouts;
        if (op->async) StartOverlapped(ov);
        return op;
    }
};

CommPort::CommPort(std::unique_ptr<State> state) : s_(std::move(state)) {}

std::shared_ptr<CommPort> CommPort::Open(const std::string& path, DWORD flags) {
    DWORD error = ERROR_SUCCESS;
    int fd = tty::OpenExclusive(path.c_str(), &error);
    if (fd < 0) {
        SetLastError(error);
        return nullptr;
    }
    auto st = std::make_unique<State>();
    st->path = path;
    st->fd = fd;
    st->overlapped = (flags & FILE_FLAG_OVERLAPPED) != 0;
    if (!tty::ReadDcb(fd, &st->dcb)) {
        st->dcb.DCBlength = sizeof(DCB);
        st->dcb.BaudRate = CBR_9600;
        st->dcb.fBinary = 1;
        st->dcb.ByteSize = 8;
    }
    st->countsKnown = tty::ReadErrorCounts(fd, &st->counts);
    st->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (st->wake < 0) {
        DWORD e = Win32ErrorFromErrno(errno);
        tty::CloseExclusive(fd);
        SetLastError(e);
        return nullptr;
    }
    std::shared_ptr<CommPort> port(new CommPort(std::move(st)));
    try {
        State* s = port->s_.get();
        s->worker = std::thread([s] { s->Run(); });
    } catch (const std::exception&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr; // the destructor closes the tty
    }
    return port;
}

CommPort::~CommPort() {
    {
        std::lock_guard<std::mutex> g(s_->m);
        s_->stopping = true;
        // Closing the port ends what is still pending, as on Windows.
        s_->AbortQueue(s_->reads);
        s_->AbortQueue(s_->writes);
        s_->AbortWait();
    }
    s_->Wake();
    if (s_->worker.joinable()) s_->worker.join();
    tty::CloseExclusive(s_->fd);
    close(s_->wake);
}

const std::string& CommPort::Path() const {
    return s_->path;
}

BOOL CommPort::Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lk(s_->m);
    if (s_->errorHold) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return FALSE;
    }
    OpPtr op = s_->NewOp(OpKind::Read, ov);
    op->buffer = static_cast<BYTE*>(buffer);
    op->count = count;
    s_->reads.push_back(op);
    s_->Pump();
    return s_->Complete(lk, op, done, ov);
}

BOOL CommPort::Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lk(s_->m);
    if (s_->errorHold) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return FALSE;
    }
    OpPtr op = s_->NewOp(OpKind::Write, ov);
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    op->data.assign(bytes, bytes + count);
    op->count = count;
    s_->writes.push_back(op);
    s_->Pump();
    return s_->Complete(lk, op, done, ov);
}

BOOL CommPort::Flush() {
    {
        std::unique_lock<std::mutex> lk(s_->m);
        s_->cv.wait(lk, [&] { return s_->writes.empty() || s_->gone; });
        if (s_->gone) return TRUE;
    }
    tty::DrainOutput(s_->fd);
    return TRUE;
}

BOOL CommPort::Cancel() {
    std::lock_guard<std::mutex> g(s_->m);
    s_->AbortQueue(s_->reads);
    s_->AbortQueue(s_->writes);
    s_->AbortWait();
    return TRUE;
}

BOOL CommPort::GetState(DCB* dcb) {
    std::lock_guard<std::mutex> g(s_->m);
    *dcb = s_->dcb;
    return TRUE;
}

BOOL CommPort::SetState(const DCB& dcb) {
    bool bad = dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
               dcb.StopBits > TWOSTOPBITS || (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize != 5) ||
               (dcb.StopBits == TWOSTOPBITS && dcb.ByteSize == 5) ||
               ((dcb.fOutX || dcb.fInX) && dcb.XonChar == dcb.XoffChar);
    if (bad) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(s_->m);
    DWORD error = tty::ApplyDcb(s_->fd, dcb);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    // The lines follow the control modes; a tty without them (a
    // pseudo-terminal) ignores this.
    tty::SetDtr(s_->fd, dcb.fDtrControl != DTR_CONTROL_DISABLE);
    if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) tty::SetRts(s_->fd, dcb.fRtsControl != RTS_CONTROL_DISABLE);
    s_->dcb = dcb;
    return TRUE;
}

BOOL CommPort::GetTimeouts(COMMTIMEOUTS* timeouts) {
    std::lock_guard<std::mutex> g(s_->m);
    *timeouts = s_->timeouts;
    return TRUE;
}

BOOL CommPort::SetTimeouts(const COMMTIMEOUTS& t) {
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
        t.ReadTotalTimeoutConstant == MAXDWORD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(s_->m);
    s_->timeouts = t;
    return TRUE;
}

BOOL CommPort::Setup(DWORD inQueue, DWORD outQueue) {
    if (inQueue > kMaxQueue || outQueue > kMaxQueue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(s_->m);
    if (inQueue) s_->inCapacity = inQueue;
    s_->outSize = outQueue;
    s_->Wake();
    return TRUE;
}

BOOL CommPort::Purge(DWORD flags) {
    if (flags & ~DWORD(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(s_->m);
    if (flags & PURGE_TXABORT) s_->AbortQueue(s_->writes);
    if (flags & PURGE_RXABORT) s_->AbortQueue(s_->reads);
    if (flags & PURGE_RXCLEAR) {
        s_->input.clear();
        s_->rx80 = false;
    }
    tty::Discard(s_->fd, flags & PURGE_RXCLEAR, flags & PURGE_TXCLEAR);
    s_->Wake();
    return TRUE;
}

BOOL CommPort::ClearError(DWORD* errors, COMSTAT* stat) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->Pump();
    if (!s_->gone) s_->CheckErrors();
    if (errors) *errors = s_->errors;
    s_->errors = 0;
    s_->errorHold = false;
    if (stat) {
        *stat = COMSTAT{};
        stat->cbInQue = DWORD(s_->input.size()) + (s_->gone ? 0 : tty::InputQueue(s_->fd));
        DWORD unsent = 0;
        for (const OpPtr& op : s_->writes)
            unsent += op->count - op->moved;
        stat->cbOutQue = unsent + (s_->gone ? 0 : tty::OutputQueue(s_->fd));
    }
    return TRUE;
}

BOOL CommPort::Escape(DWORD function) {
    std::lock_guard<std::mutex> g(s_->m);
    int fd = s_->fd;
    // The tty calls fail on a tty without modem lines or break (a
    // pseudo-terminal); the call then succeeds without effect, and the debug
    // output says so once per port.
    bool done = true;
    switch (function) {
    case SETDTR:
    case CLRDTR:
        if (s_->dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) return Refuse();
        done = tty::SetDtr(fd, function == SETDTR);
        break;
    case SETRTS:
    case CLRRTS:
        if (s_->dcb.fRtsControl == RTS_CONTROL_HANDSHAKE || s_->dcb.fRtsControl == RTS_CONTROL_TOGGLE)
            return Refuse();
        done = tty::SetRts(fd, function == SETRTS);
        break;
    case SETBREAK:
    case CLRBREAK:
        done = tty::SetBreak(fd, function == SETBREAK);
        break;
    case SETXOFF:
    case SETXON:
        done = tty::SuspendOutput(fd, function == SETXOFF);
        break;
    default:
        return Refuse();
    }
    if (!done && !s_->toldNoLines) {
        s_->toldNoLines = true;
        OutputDebugStringA(("[i] CommPort::Escape " + s_->path +
                            " has no modem lines or break: EscapeCommFunction has no effect.\n")
                               .c_str());
    }
    return TRUE;
}

BOOL CommPort::GetModemStatus(DWORD* status) {
    std::lock_guard<std::mutex> g(s_->m);
    *status = s_->gone ? 0 : tty::ModemStatus(s_->fd);
    return TRUE;
}

BOOL CommPort::SetMask(DWORD mask) {
    if (mask & ~kAllEvents) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(s_->m);
    s_->Pump(); // what has arrived so far happened before the new mask
    s_->mask = mask;
    s_->history = 0;
    if (s_->wait) s_->EndWait(ERROR_SUCCESS, sizeof(DWORD));
    s_->Wake();
    return TRUE;
}

BOOL CommPort::GetMask(DWORD* mask) {
    std::lock_guard<std::mutex> g(s_->m);
    *mask = s_->mask;
    return TRUE;
}

BOOL CommPort::WaitEvent(DWORD* eventMask, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lk(s_->m);
    if (s_->mask == 0 || s_->wait) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    s_->Pump();
    // Events seen before the other end went are told first.
    if (s_->gone && !(s_->history & s_->mask)) {
        SetLastError(kGoneError);
        return FALSE;
    }
    OpPtr op = s_->NewOp(OpKind::Wait, ov);
    op->eventMask = eventMask;
    s_->wait = op;
    if (DWORD events = s_->history & s_->mask) {
        s_->history = 0;
        s_->Raise(events);
    }
    return s_->Complete(lk, op, nullptr, ov);
}

namespace {

// CreateFile of "\\.\COMn": the tty that the COM map gives COMn.
std::shared_ptr<IoObject> OpenComDevice(const char16_t* name, DWORD, DWORD, DWORD, DWORD flags) {
    DWORD number = 0;
    const char16_t* p = name + 3; // behind "COM"
    for (; *p >= u'0' && *p <= u'9' && number < 100000; ++p)
        number = number * 10 + DWORD(*p - u'0');
    if (p == name + 3 || *p || number == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::string path = ComPortPath(number);
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return CommPort::Open(path, flags);
}

struct ComOpenerRegistration {
    ComOpenerRegistration() { RegisterDeviceOpener(u"COM", OpenComDevice); }
} comOpenerRegistration;

} // namespace

} // namespace qx
