// COM ports on pseudo-terminals: the master end stands for a tester, the
// slave end is opened as COM7 through CreateFile.
#include "comm_fake_sysfs.h"

#include "win/comm.h"
#include "win/comm_map.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <random>
#include <csignal>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// An OVERLAPPED with its own manual-reset event.
struct Overlapped {
    OVERLAPPED ov{};
    // Manual reset keeps the event set after a wait has seen it, so a test can call Finish and
    // then still check the event with a zero time-out.
    Overlapped() { ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Overlapped() { CloseHandle(ov.hEvent); }
    OVERLAPPED* get() { return &ov; }
};

// Each test runs on a new pseudo-terminal registered as port 7. The fixture keeps its own
// descriptor on the slave end beside the port's handle, so the terminal outlives a port that is
// closed and opened again. Tests that need a hang-up must therefore give up slave_ as well as
// master_.
class ComPort : public ::testing::Test {
protected:
    // openpty picks a free pair and writes the slave's path into name, and that path is what port
    // 7 is mapped to. The last test calls this again in mid-test, after closing both ends, to get
    // a second terminal under the same port number.
    void SetUp() override {
        char name[256] = {};
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        pts_ = name;
        ASSERT_TRUE(qx::AddComPort(7, name, u"Tester simulator"));
    }
    // Port handles go first, while the terminal behind them still exists. A master_ of -1 means
    // that the test has already closed that end; closing it twice could hit a descriptor that was
    // reused meanwhile.
    void TearDown() override {
        for (HANDLE h : handles_)
            CloseHandle(h);
        if (master_ >= 0) close(master_);
        close(slave_);
    }

    HANDLE Open(DWORD flags = FILE_FLAG_OVERLAPPED, const char16_t* name = u"\\\\.\\COM7") {
        HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
        // Only a handle that opened is recorded for TearDown. After a refusal nothing else is
        // called, so the caller can read GetLastError straight away.
        if (h != INVALID_HANDLE_VALUE) handles_.push_back(h);
        return h;
    }
    void Close(HANDLE h) {
        // The handle leaves the list before it is closed, or TearDown would close it a second
        // time.
        handles_.erase(std::remove(handles_.begin(), handles_.end(), h), handles_.end());
        CloseHandle(h);
    }

    // Sends all of b even when the terminal takes only part of it in one call, and blocks while
    // the terminal's buffer is full. A fatal assertion in this and the other helpers leaves just
    // the helper: the test goes on, with the failure recorded.
    void MasterWrite(const Bytes& b) {
        size_t done = 0;
        while (done < b.size()) {
            ssize_t n = write(master_, b.data() + done, b.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ASSERT_GT(n, 0) << strerror(errno);
            done += size_t(n);
        }
    }
    void MasterWrite(const std::string& s) { MasterWrite(Bytes(s.begin(), s.end())); }
    // Reads n bytes from the master, giving up after a generous time.
    Bytes MasterRead(size_t n) {
        Bytes out;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            // Polling in slices of 100 ms lets the loop look at its deadline again when nothing
            // comes. Each read asks for no more than is still wanted, so later bytes stay for the
            // next call. At the deadline the result is shorter than n, and the caller's comparison
            // fails.
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            BYTE buf[65536];
            ssize_t r = read(master_, buf, std::min(sizeof buf, n - out.size()));
            if (r > 0) out.insert(out.end(), buf, buf + r);
        }
        return out;
    }
    // Waits until the port holds at least n received bytes.
    static DWORD WaitForInput(HANDLE h, DWORD n) {
        COMSTAT st{};
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Asks at least once, so st is filled whatever the clock says. ClearCommError counts bytes
        // without taking them, so they are still there for the read that follows. On a time-out
        // the last count is returned, which may be below n.
        do {
            DWORD errors = 0;
            EXPECT_TRUE(ClearCommError(h, &errors, &st));
            if (st.cbInQue >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return st.cbInQue;
    }
    static void SetTimeouts(HANDLE h, DWORD interval, DWORD multiplier, DWORD constant) {
        // The two zeros at the end are the write multiplier and constant: writes get no time
        // limit.
        COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(h, &t));
    }
    static void SetRate(HANDLE h, DWORD rate) {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        // The current state is read first, so that flow control and the special characters stay as
        // they are and just the rate and the 8N1 framing are replaced.
        ASSERT_TRUE(GetCommState(h, &dcb));
        dcb.BaudRate = rate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        ASSERT_TRUE(SetCommState(h, &dcb)) << GetLastError();
    }
    // Starts an overlapped read that must pend.
    static void StartRead(HANDLE h, BYTE* buf, DWORD n, Overlapped& ov) {
        DWORD got = 0;
        // The read goes on after this helper returns, so buf and ov belong to the caller and must
        // live until the read has ended. A read that finishes at once fails the assertion, so
        // there must not yet be enough input to satisfy it.
        ASSERT_FALSE(ReadFile(h, buf, n, &got, ov.get()));
        ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
    }
    // Blocks until the operation has ended and returns its byte count. Without ok a failed
    // operation fails the test; with ok the result is handed over, and GetLastError still holds
    // the reason for the caller to check.
    static DWORD Finish(HANDLE h, Overlapped& ov, BOOL* ok = nullptr) {
        DWORD n = 0;
        BOOL r = GetOverlappedResult(h, ov.get(), &n, TRUE);
        if (ok)
            *ok = r;
        else
            EXPECT_TRUE(r) << GetLastError();
        return n;
    }

    qxtest::FakeMachine machine_;
    int master_ = -1, slave_ = -1;
    std::string pts_;
    std::vector<HANDLE> handles_;
};

// Bytes that a cooked tty or software flow control would change.
const Bytes kAwkward = {0x00, 0x0F, 0x10, 0x11, 0x13, 0x0D, 0x0A, 0x03, 0x1A, 0x7F, 0xFF, 0x04};

TEST_F(ComPort, DataFlowsBothWaysAtStandardAndCustomRates) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    for (DWORD rate : {9600u, 19200u, 115200u, 250000u, 31250u}) {
        SCOPED_TRACE(rate);
        SetRate(h, rate);
        DCB back{};
        ASSERT_TRUE(GetCommState(h, &back));
        EXPECT_EQ(back.BaudRate, rate);
        EXPECT_EQ(back.ByteSize, 8);

        Bytes in(kAwkward.size());
        Overlapped rov;
        // The read is started before the peer writes and asks for exactly the twelve bytes of
        // kAwkward. A byte swallowed as a control character would leave it waiting, and a
        // translated one would show in the comparison.
        StartRead(h, in.data(), DWORD(in.size()), rov);
        MasterWrite(kAwkward);
        EXPECT_EQ(Finish(h, rov), kAwkward.size());
        EXPECT_EQ(in, kAwkward);

        Overlapped wov;
        DWORD written = 0;
        // A write may finish at once or pend, and both are accepted; in either case written ends
        // up as the full count.
        if (!WriteFile(h, kAwkward.data(), DWORD(kAwkward.size()), &written, wov.get())) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
            written = Finish(h, wov);
        }
        EXPECT_EQ(written, kAwkward.size());
        EXPECT_EQ(WaitForSingleObject(wov.ov.hEvent, 0), WAIT_OBJECT_0); // set also when done at once
        EXPECT_EQ(MasterRead(kAwkward.size()), kAwkward);
    }
}

TEST_F(ComPort, OpenIsExclusiveWithinAndAcrossProcesses) {
    HANDLE first = Open(0);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // The first handle is synchronous and this one is overlapped: the refusal does not depend on
    // the open mode.
    EXPECT_EQ(Open(FILE_FLAG_OVERLAPPED), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code alone, 0 for the expected refusal. _exit skips the
    // test framework and the fixture's TearDown, which belong to the parent.
    if (child == 0) {
        HANDLE h =
            CreateFileW(u"\\\\.\\COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        _exit(h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Close(first);
    EXPECT_NE(Open(), INVALID_HANDLE_VALUE);
}

// A program that is killed while it holds the port leaves it free, as on
// Windows; a port another program set to exclusive mode stays refused.
TEST_F(ComPort, KilledHolderLeavesThePortFreeButForeignExclusiveModeHolds) {
    // The child sends one byte through this pipe after its attempt to open the port. Without it
    // the parent could try the port before the child holds it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE h =
            CreateFileW(u"\\\\.\\COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        char held = h != INVALID_HANDLE_VALUE ? 1 : 0;
        if (write(ready[1], &held, 1) != 1) _exit(1);
        // The child sleeps here until SIGKILL ends it, so no code of its own gets to release the
        // port.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, the read below returns 0 instead of blocking
    // for ever if the child dies before it reports.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(Open(0), INVALID_HANDLE_VALUE); // held by the child
    kill(child, SIGKILL);
    // kill only sends the signal. Once waitpid has collected the child, its descriptors are
    // closed, and the port can fairly be expected to be free.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    HANDLE h = Open(0);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << "the dead holder's hold outlived it";
    if (h != INVALID_HANDLE_VALUE) Close(h);

    // The exclusive mode belongs to the terminal and not to this one descriptor, so setting it
    // through slave_ affects the port's own open. TIOCNXCL below lifts it again, and the last open
    // shows that the refusal left nothing behind.
    ASSERT_EQ(ioctl(slave_, TIOCEXCL), 0);
    EXPECT_EQ(Open(0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ASSERT_EQ(ioctl(slave_, TIOCNXCL), 0);
    EXPECT_NE(Open(0), INVALID_HANDLE_VALUE);
}

TEST_F(ComPort, UnknownPortsAndWrongHandles) {
    // In turn: a number that was not registered, no number, a letter for the number, a letter
    // after a registered number, and zero. They all give the same error as a missing file.
    for (const char16_t* name :
         {u"\\\\.\\COM8", u"\\\\.\\COM", u"\\\\.\\COMX", u"\\\\.\\COM7a", u"\\\\.\\COM0"}) {
        EXPECT_EQ(Open(0, name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    }
    DCB dcb{};
    EXPECT_FALSE(GetCommState(INVALID_HANDLE_VALUE, &dcb));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // The event is a valid handle but no port, so this checks the kind of handle and not just
    // whether it exists.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(SetCommMask(event, EV_RXCHAR));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(event);

    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(GetCommState(h, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WaitCommEvent(h, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetFileType(h), DWORD(FILE_TYPE_CHAR));
}

TEST_F(ComPort, RateChangesWhileAReadIsPending) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SetRate(h, 19200);
    BYTE buf[6] = {};
    Overlapped ov;
    StartRead(h, buf, 6, ov);
    // Changing the state twice must neither complete the read nor drop it.
    SetRate(h, 115200);
    SetRate(h, 250000);
    EXPECT_FALSE(HasOverlappedIoCompleted(&ov.ov));
    // With FALSE as its last argument GetOverlappedResult does not wait: it reports the read as
    // incomplete, and only the six bytes sent below finish it.
    DWORD n = 99;
    EXPECT_FALSE(GetOverlappedResult(h, ov.get(), &n, FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_INCOMPLETE));
    MasterWrite("abcdef");
    EXPECT_EQ(Finish(h, ov), 6u);
    EXPECT_EQ(std::string(buf, buf + 6), "abcdef");
    DCB dcb{};
    ASSERT_TRUE(GetCommState(h, &dcb));
    EXPECT_EQ(dcb.BaudRate, 250000u);
}

TEST_F(ComPort, CommStateKeepsWhatWasSetAndRefusesWhatWindowsRefuses) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DCB base{};
    ASSERT_TRUE(GetCommState(h, &base));
    EXPECT_EQ(base.DCBlength, sizeof(DCB));
    EXPECT_FALSE(base.fOutX); // a fresh port has no software flow control
    base.BaudRate = 38400;
    base.ByteSize = 8;
    base.Parity = NOPARITY;
    base.StopBits = ONESTOPBIT;
    // The two characters must differ for the xon/xoff row to be accepted. The last row copies 0x11
    // over 0x13, which makes them equal, and is refused.
    base.XonChar = 0x11;
    base.XoffChar = 0x13;
    ASSERT_TRUE(SetCommState(h, &base));

    // Each row changes a copy of base, which is 38400 baud, 8 data bits, no parity and one stop
    // bit. Some values are valid only together: 1.5 stop bits pass with 5 data bits and fail with
    // 8, while 2 stop bits pass with 8 and fail with 5.
    struct Change {
        const char* what;
        void (*apply)(DCB&);
        bool accepted;
    } changes[] = {
        {"7E1", [](DCB& d) { d.ByteSize = 7, d.Parity = EVENPARITY; }, true},
        {"8O2", [](DCB& d) { d.Parity = ODDPARITY, d.StopBits = TWOSTOPBITS; }, true},
        {"mark", [](DCB& d) { d.Parity = MARKPARITY; }, true},
        {"space", [](DCB& d) { d.Parity = SPACEPARITY; }, true},
        {"5 bits 1.5 stop", [](DCB& d) { d.ByteSize = 5, d.StopBits = ONE5STOPBITS; }, true},
        {"xon/xoff", [](DCB& d) { d.fOutX = d.fInX = 1; }, true},
        {"rts/cts", [](DCB& d) { d.fOutxCtsFlow = 1, d.fRtsControl = RTS_CONTROL_HANDSHAKE; }, true},
        {"abort, evtchar",
         [](DCB& d) { d.fAbortOnError = 1, d.EvtChar = '\n', d.fDtrControl = DTR_CONTROL_DISABLE; }, true},
        {"rate 0", [](DCB& d) { d.BaudRate = 0; }, false},
        {"4 bits", [](DCB& d) { d.ByteSize = 4; }, false},
        {"9 bits", [](DCB& d) { d.ByteSize = 9; }, false},
        {"parity 5", [](DCB& d) { d.Parity = 5; }, false},
        {"stop 3", [](DCB& d) { d.StopBits = 3; }, false},
        {"1.5 stop, 8 bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }, false},
        {"2 stop, 5 bits", [](DCB& d) { d.ByteSize = 5, d.StopBits = TWOSTOPBITS; }, false},
        {"xon == xoff", [](DCB& d) { d.fInX = 1, d.XoffChar = d.XonChar; }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Starting from base in each round keeps the changes from adding up, and gives a refused
        // row a known state to be compared with.
        ASSERT_TRUE(SetCommState(h, &base));
        DCB want = base;
        c.apply(want);
        EXPECT_EQ(SetCommState(h, &want), c.accepted ? TRUE : FALSE);
        if (!c.accepted) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        }
        DCB got{};
        ASSERT_TRUE(GetCommState(h, &got));
        // A refused change must leave the port wholly at base, with no field of the bad request
        // taken over. The comparison covers the whole structure, so an accepted DCB has to come
        // back byte for byte, flags included.
        const DCB& expect = c.accepted ? want : base;
        EXPECT_EQ(memcmp(&got, &expect, sizeof(DCB)), 0);
    }
}

TEST_F(ComPort, ReadTimeoutsFollowTheWindowsRules) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BYTE buf[16];

    // Interval MAXDWORD, no totals: at once with what is there, even nothing.
    SetTimeouts(h, MAXDWORD, 0, 0);
    Overlapped now;
    // 99 is a value the read cannot give here, so a count of 0 afterwards shows that it was really
    // written.
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(h, buf, 10, &got, now.get()));
    EXPECT_EQ(got, 0u);
    MasterWrite("ab");
    // This read mode does not wait, so the bytes have to be in the port first; otherwise the read
    // could return with 0 or 1 of them.
    ASSERT_EQ(WaitForInput(h, 2), 2u);
    EXPECT_TRUE(ReadFile(h, buf, 10, &got, now.get()));
    EXPECT_EQ(got, 2u);

    // All zero: waits for the whole count.
    SetTimeouts(h, 0, 0, 0);
    Overlapped whole;
    StartRead(h, buf, 6, whole);
    MasterWrite("abc");
    // Three of the six bytes are there, and without any time-out the read must go on waiting for
    // the rest.
    EXPECT_EQ(WaitForSingleObject(whole.ov.hEvent, 100), DWORD(WAIT_TIMEOUT));
    MasterWrite("def");
    EXPECT_EQ(Finish(h, whole), 6u);

    // A total time-out ends the read successfully with what came.
    SetTimeouts(h, 0, 0, 100);
    Overlapped total;
    // The limit is the multiplier times the count plus the constant, here 0 * 10 + 100 = 100 ms.
    // Three of ten bytes come in that time, and the read still counts as a success.
    StartRead(h, buf, 10, total);
    MasterWrite("xyz");
    EXPECT_EQ(Finish(h, total), 3u);

    // The interval counts from the first byte; no total here.
    SetTimeouts(h, 30, 0, 0);
    Overlapped interval;
    StartRead(h, buf, 10, interval);
    // After 100 ms without a byte the read still pends, although the interval is 30 ms. Once "12"
    // has come, 30 ms of silence end it with two of the ten bytes.
    EXPECT_EQ(WaitForSingleObject(interval.ov.hEvent, 100), DWORD(WAIT_TIMEOUT));
    MasterWrite("12");
    EXPECT_EQ(Finish(h, interval), 2u);

    // MAXDWORD, MAXDWORD, constant: returns with the first bytes.
    SetTimeouts(h, MAXDWORD, MAXDWORD, 8000);
    Overlapped first;
    // The 8000 ms limit just the wait for a first byte. One byte of ten is enough to end the read.
    StartRead(h, buf, 10, first);
    MasterWrite("q");
    EXPECT_EQ(Finish(h, first), 1u);
    EXPECT_EQ(buf[0], 'q');

    COMMTIMEOUTS bad{MAXDWORD, MAXDWORD, MAXDWORD, 0, 0};
    EXPECT_FALSE(SetCommTimeouts(h, &bad));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    COMMTIMEOUTS back{};
    // The refused time-outs must not replace the earlier ones, so the constant is still 8000.
    ASSERT_TRUE(GetCommTimeouts(h, &back));
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 8000u);
}

TEST_F(ComPort, WriteTimeoutEndsAWriteThePeerDoesNotTake) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Only the write constant is set, so a write of any size gets 200 ms in all.
    COMMTIMEOUTS t{0, 0, 0, 0, 200};
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    Bytes big(4 << 20, 'w'); // more than a pseudo-terminal buffers
    Overlapped ov;
    DWORD n = 0;
    if (!WriteFile(h, big.data(), DWORD(big.size()), &n, ov.get())) {
        ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
        n = Finish(h, ov);
    }
    // Nobody reads the master here, so the 4194304 bytes cannot all go out. The time-out ends the
    // write as a success with a partial count: more than nothing, less than everything.
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, big.size());
}

TEST_F(ComPort, WaitCommEventReportsLineEvents) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DCB dcb{};
    ASSERT_TRUE(GetCommState(h, &dcb));
    // EV_RXFLAG is reported when this character arrives, so the "hi\n" sent below raises it
    // together with EV_RXCHAR.
    dcb.EvtChar = '\n';
    ASSERT_TRUE(SetCommState(h, &dcb));
    DWORD mask = 0;
    EXPECT_FALSE(WaitCommEvent(h, &mask, nullptr)); // no mask set yet
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR | EV_RXFLAG | EV_BREAK | EV_ERR));
    DWORD back = 0;
    ASSERT_TRUE(GetCommMask(h, &back));
    EXPECT_EQ(back, DWORD(EV_RXCHAR | EV_RXFLAG | EV_BREAK | EV_ERR));

    // Received bytes wake a pending wait.
    Overlapped ov;
    ASSERT_FALSE(WaitCommEvent(h, &mask, ov.get()));
    ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
    // The refused second wait gets a mask and an OVERLAPPED of its own, so it cannot disturb those
    // of the first, which must still be pending afterwards.
    DWORD other = 0;
    Overlapped ov2;
    EXPECT_FALSE(WaitCommEvent(h, &other, ov2.get())); // one wait at a time
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WaitForSingleObject(ov.ov.hEvent, 50), DWORD(WAIT_TIMEOUT));
    MasterWrite("hi\n");
    ASSERT_EQ(WaitForSingleObject(ov.ov.hEvent, 10000), WAIT_OBJECT_0);
    // For a wait the byte count is the size of the event mask, not the number of bytes received.
    EXPECT_EQ(Finish(h, ov), sizeof(DWORD));
    EXPECT_EQ(mask, DWORD(EV_RXCHAR | EV_RXFLAG));

    // Bytes that come while no wait is pending are reported by the next wait at once.
    PurgeComm(h, PURGE_RXCLEAR);
    MasterWrite("x");
    // The purge took away the unread "hi\n", so the count is exactly 1. Waiting for it makes sure
    // that the byte has arrived before the next wait is issued.
    ASSERT_EQ(WaitForInput(h, 1), 1u);
    mask = 0;
    EXPECT_TRUE(WaitCommEvent(h, &mask, ov.get()));
    EXPECT_EQ(mask, DWORD(EV_RXCHAR));

    // SetCommMask completes a pending wait with no events.
    ASSERT_FALSE(WaitCommEvent(h, &mask, ov.get()));
    // The wait above pends although "x" is still unread: its event was used up when the wait
    // before reported it.
    ASSERT_TRUE(SetCommMask(h, EV_TXEMPTY));
    EXPECT_EQ(Finish(h, ov), sizeof(DWORD));
    EXPECT_EQ(mask, 0u);

    // The output drained.
    ASSERT_FALSE(WaitCommEvent(h, &mask, ov.get()));
    Overlapped wov;
    DWORD n = 0;
    // The result is not looked at, because Finish covers both a write that is done at once and one
    // that pends.
    WriteFile(h, "abc", 3, &n, wov.get());
    Finish(h, wov);
    EXPECT_EQ(MasterRead(3), Bytes({'a', 'b', 'c'}));
    ASSERT_EQ(WaitForSingleObject(ov.ov.hEvent, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(mask, DWORD(EV_TXEMPTY));
}

TEST_F(ComPort, SynchronousHandleBlocksUntilDone) {
    HANDLE h = Open(0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    // The reader thread stores the events here. Both this and got are looked at only after join,
    // when the thread has finished with them.
    std::atomic<DWORD> eventSeen{0};
    std::string got;
    std::thread reader([&] {
        DWORD mask = 0;
        if (WaitCommEvent(h, &mask, nullptr)) eventSeen = mask;
        char buf[5] = {};
        DWORD n = 0;
        if (ReadFile(h, buf, 5, &n, nullptr)) got.assign(buf, n);
    });
    // Gives the reader time to block in WaitCommEvent before any byte comes. The outcome does not
    // hang on it, since an event that came earlier is reported by the next wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MasterWrite("hel");
    // The five bytes come in two pieces, so the synchronous read has to gather both before it
    // returns.
    MasterWrite("lo");
    reader.join();
    EXPECT_EQ(eventSeen.load(), DWORD(EV_RXCHAR));
    EXPECT_EQ(got, "hello");

    // An OVERLAPPED given on a synchronous handle is completed too.
    Overlapped ov;
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "ok", 2, &n, ov.get()));
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(WaitForSingleObject(ov.ov.hEvent, 0), WAIT_OBJECT_0);
    // The flush has to return although the master has not yet read the two bytes.
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_EQ(MasterRead(2), Bytes({'o', 'k'}));
}

TEST_F(ComPort, PurgeClearsAndAborts) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    MasterWrite("12345");
    ASSERT_EQ(WaitForInput(h, 5), 5u);
    DWORD errors = 99;
    COMSTAT st{};
    ASSERT_TRUE(ClearCommError(h, &errors, &st));
    EXPECT_EQ(errors, 0u); // a pseudo-terminal reports no line errors
    EXPECT_EQ(st.cbInQue, 5u);
    EXPECT_EQ(st.cbOutQue, 0u);
    ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
    // Either output may be left out: here the error flags are not asked for, just the queue
    // counts.
    ASSERT_TRUE(ClearCommError(h, nullptr, &st));
    EXPECT_EQ(st.cbInQue, 0u);

    BYTE buf[4];
    Overlapped ov;
    StartRead(h, buf, 4, ov);
    // PURGE_RXABORT is the flag that ends the pending read. The input itself is not cleared in
    // this call.
    ASSERT_TRUE(PurgeComm(h, PURGE_RXABORT | PURGE_TXABORT | PURGE_TXCLEAR));
    BOOL ok = TRUE;
    Finish(h, ov, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));

    EXPECT_FALSE(PurgeComm(h, 0x10));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // What comes after a purge is read as usual.
    MasterWrite("new");
    DWORD n = 0;
    // The same OVERLAPPED is used again, which is allowed because the aborted read has ended.
    if (!ReadFile(h, buf, 3, &n, ov.get())) {
        ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
        n = Finish(h, ov);
    }
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(buf, buf + 3), "new");
}

TEST_F(ComPort, CancelAndCloseEndPendingOperations) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The peer never sends a break, so the wait for it stays pending until it is cancelled.
    ASSERT_TRUE(SetCommMask(h, EV_BREAK));
    BYTE buf[4];
    Overlapped read, wait;
    DWORD mask = 0;
    StartRead(h, buf, 4, read);
    ASSERT_FALSE(WaitCommEvent(h, &mask, wait.get()));
    // One call ends both the read and the event wait, and each reports the abort through its own
    // OVERLAPPED.
    ASSERT_TRUE(CancelIo(h));
    for (Overlapped* ov : {&read, &wait}) {
        BOOL ok = TRUE;
        Finish(h, *ov, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
    }

    StartRead(h, buf, 4, read);
    Close(h);
    // The handle is closed and can no longer be given to GetOverlappedResult, so the end is seen
    // through the event and the reason is taken from the low 16 bits of Internal.
    ASSERT_EQ(WaitForSingleObject(read.ov.hEvent, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(read.ov.Internal & 0xFFFF, ULONG_PTR(ERROR_OPERATION_ABORTED));
}

TEST_F(ComPort, EscapeFunctionsSucceedWithoutModemLines) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // A pseudo-terminal has no such lines to drive, yet the calls succeed, and the modem status
    // below reads 0 instead of failing.
    for (DWORD f : {SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK, SETXOFF, SETXON})
        EXPECT_TRUE(EscapeCommFunction(h, f)) << f;
    EXPECT_TRUE(SetCommBreak(h));
    EXPECT_TRUE(ClearCommBreak(h));
    DWORD status = 99;
    EXPECT_TRUE(GetCommModemStatus(h, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(EscapeCommFunction(h, 42));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    DCB dcb{};
    ASSERT_TRUE(GetCommState(h, &dcb));
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    ASSERT_TRUE(SetCommState(h, &dcb));
    // With handshake control the port drives RTS itself, so a program may not set it by hand. DTR
    // is not under handshake and can still be set.
    EXPECT_FALSE(EscapeCommFunction(h, SETRTS));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(EscapeCommFunction(h, SETDTR));
}

// The reader loop of the serial link: wait for EV_RXCHAR, read what the
// port holds. With a small input queue and a fast sender every byte must
// still arrive, in order.
TEST_F(ComPort, NoReceivedByteIsLost) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetupComm(h, 256, 256));
    ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
    Bytes sent(300000);
    // A fixed seed sends the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (BYTE& b : sent)
        b = BYTE(rng());
    // The sender needs its own thread: 300000 bytes are far more than the queues hold, so its
    // writes block until the loop below takes bytes out. It sends pieces of 1000, and std::min
    // cuts the last one at the end of the data.
    std::thread sender([&] {
        for (size_t i = 0; i < sent.size(); i += 1000)
            MasterWrite(Bytes(sent.begin() + i, sent.begin() + std::min(sent.size(), i + 1000)));
    });
    Bytes got;
    Overlapped wait, read;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (got.size() < sent.size() && std::chrono::steady_clock::now() < end) {
        DWORD mask = 0;
        if (!WaitCommEvent(h, &mask, wait.get())) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
            if (WaitForSingleObject(wait.ov.hEvent, 1000) != WAIT_OBJECT_0) {
                // The cancelled wait has to be finished before the next turn, because mask lives
                // only for this one and the port would otherwise still hold its address.
                CancelIo(h);
                Finish(h, wait, nullptr);
                continue;
            }
            Finish(h, wait);
        }
        COMSTAT st{};
        ASSERT_TRUE(ClearCommError(h, nullptr, &st));
        // Asking for no more than the port already holds lets the read be filled completely, which
        // the check of r against n relies on.
        DWORD n = std::min<DWORD>(st.cbInQue, 4096);
        // An event can come without bytes: those that arrive between an event and the read are
        // taken by that read, and their own event then wakes the next wait with the queue empty.
        if (!n) continue;
        Bytes buf(n);
        DWORD r = 0;
        if (!ReadFile(h, buf.data(), n, &r, read.get())) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
            r = Finish(h, read);
        }
        ASSERT_EQ(r, n);
        got.insert(got.end(), buf.begin(), buf.end());
    }
    sender.join();
    ASSERT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

TEST_F(ComPort, QueuedWritesCompleteInOrder) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    constexpr int kWrites = 40;
    constexpr size_t kSize = 8000;
    Bytes expected;
    std::vector<std::unique_ptr<Overlapped>> ovs;
    std::thread receiver;
    Bytes received;
    // 40 writes of 8000 bytes make 320000, more than the terminal buffers, so the master has to be
    // read while the writes are queued.
    receiver = std::thread([&] { received = MasterRead(kWrites * kSize); });
    for (int i = 0; i < kWrites; ++i) {
        // The letters repeat after 26 writes: 27 gives 'B' just as 1 does. The first byte carries
        // the write's number, so two swapped chunks would still show.
        Bytes chunk(kSize, BYTE('A' + i % 26));
        chunk[0] = BYTE(i);
        expected.insert(expected.end(), chunk.begin(), chunk.end());
        // Held by pointer, because a pending write keeps the address of its OVERLAPPED and the
        // vector moves its elements as it grows.
        ovs.push_back(std::make_unique<Overlapped>());
        DWORD n = 0;
        if (!WriteFile(h, chunk.data(), DWORD(kSize), &n, ovs.back()->get())) {
            ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
        }
        // chunk goes out of scope: the port keeps its own copy
    }
    for (auto& ov : ovs)
        EXPECT_EQ(Finish(h, *ov), kSize);
    receiver.join();
    EXPECT_TRUE(received == expected);
}

TEST_F(ComPort, PeerHangUpEndsPendingRead) {
    HANDLE h = Open();
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    BYTE buf[4];
    Overlapped ov;
    StartRead(h, buf, 4, ov);
    // The fixture's slave descriptor goes first, which leaves the port as the holder of that end.
    // Closing the master then hangs up the line under the pending read.
    close(slave_);
    slave_ = open("/dev/null", O_RDONLY); // keeps TearDown simple
    close(master_);
    master_ = -1;
    BOOL ok = TRUE;
    Finish(h, ov, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
}

} // namespace

namespace {

// The other end goes while the port waits for line events: the wait ends
// with the error as a read does, and a later wait fails at once, so that a
// program that only waits for events learns that its device went. Bytes
// that came before the end are still told first.
TEST_F(ComPort, PeerHangUpEndsTheLineEventWait) {
    const struct {
        const char* name;
        bool bytesFirst; // the peer writes before it goes
    } cases[] = {{"silent peer", false}, {"bytes, then the end", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves both ends closed, so the second maps port 7 to a new
        // pseudo-terminal.
        if (master_ < 0) SetUp();
        HANDLE h = Open();
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
        DWORD events = 0xFFFF;
        Overlapped ov;
        if (c.bytesFirst) {
            MasterWrite("ab");
            // The bytes' event comes first, with or without a wait pending.
            if (!WaitCommEvent(h, &events, ov.get())) ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
            // Finish serves both outcomes, since an operation that is done at once sets the event
            // as well.
            EXPECT_EQ(Finish(h, ov), DWORD(sizeof(DWORD)));
            EXPECT_EQ(events, DWORD(EV_RXCHAR));
            ResetEvent(ov.ov.hEvent);
        }
        // "ab" is still unread in the second case, but its event has been reported, so this wait
        // pends until the peer goes.
        ASSERT_FALSE(WaitCommEvent(h, &events, ov.get()));
        ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
        close(slave_);
        slave_ = open("/dev/null", O_RDONLY);
        close(master_);
        master_ = -1;
        BOOL ok = TRUE;
        Finish(h, ov, &ok);
        EXPECT_FALSE(ok) << "the wait ended by the end of the peer";
        EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
        // The hang-up is a lasting state and not a single event: the new wait fails directly and
        // never pends.
        EXPECT_FALSE(WaitCommEvent(h, &events, ov.get()));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED)) << "a gone port does not wait";
        if (c.bytesFirst) {
            // What arrived before the end can still be read.
            BYTE buf[4] = {};
            DWORD n = 0;
            // MAXDWORD with no totals makes the read return at once with what the port holds. Two
            // of the four bytes asked for are there, and it must not wait for more from a peer
            // that is gone.
            COMMTIMEOUTS t{MAXDWORD, 0, 0, 0, 0};
            ASSERT_TRUE(SetCommTimeouts(h, &t));
            ResetEvent(ov.ov.hEvent);
            if (!ReadFile(h, buf, 4, &n, ov.get())) n = Finish(h, ov);
            EXPECT_EQ(std::string(buf, buf + n), "ab");
        }
        // The port is exclusive, so this handle has to go before the next case can open COM7
        // again.
        Close(h);
        close(slave_);
        slave_ = -1; // the next case opens a pseudo-terminal of its own
    }
}

} // namespace
