// The tty calls under a COM port. This file uses the kernel's termios2
// (custom rates) and so must not include the C library's <termios.h>.
#include "win/comm_tty.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qx::tty {

namespace {

// Translates between the settings of a Linux tty and their Win32 counterparts: the DCB, modem
// status bits and error codes. OpenExclusive gives the locked, raw, non-blocking descriptor that
// the other calls work on, and CloseExclusive ends it. ReadDcb and ApplyDcb are counterparts and
// must map each flag the same way. No settings are stored on this side; both ask the tty for its
// current ones first. The rate table serves lookups in both directions.
struct Speed {
    DWORD rate;
    unsigned code;
};

// The rates that have a termios constant; others go through BOTHER.
constexpr Speed kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

unsigned CodeForRate(DWORD rate) {
    for (const Speed& s : kSpeeds)
        if (s.rate == rate) return s.code;
    // 250000, for example, is not in the table; BOTHER tells the kernel to take the number from
    // c_ospeed, which ApplyDcb fills in.
    return BOTHER;
}

DWORD RateForCode(unsigned code) {
    for (const Speed& s : kSpeeds)
        if (s.code == code) return s.rate;
    return 0;
}

// Folds the errno values for a port in use and for a missing one into the two codes that
// CommPort::Open promises.
DWORD OpenError(int err) {
    switch (err) {
    case EBUSY:
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    default:
        return Win32ErrorFromErrno(err);
    }
}

bool ModemBits(int fd, bool on, int bits) {
    // These requests set or clear only the lines named in bits, so changing DTR leaves RTS alone
    // and the reverse.
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

} // namespace

int OpenExclusive(const char* path, DWORD* error) {
    // O_NONBLOCK keeps open from waiting for a carrier, and O_NOCTTY keeps the port from becoming
    // the controlling terminal. O_CLOEXEC matters for the lock too: a program started from here
    // would otherwise inherit the descriptor and keep the port held.
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = OpenError(errno);
        return -1;
    }
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) { // not a tty
        close(fd);
        *error = ERROR_FILE_NOT_FOUND;
        return -1;
    }
    // Someone else holds it: exclusive mode set by another program (root
    // opens it anyway), or the lock of another port object or process. The
    // hold itself is the lock only: it ends with the descriptor, also when
    // the process is killed, as a Windows handle does; an exclusive mode
    // would stay on the tty and shut everyone out after such a death.
    int exclusive = 0;
    // flock belongs to the open file description, so a second open within this same process is
    // refused as well. LOCK_NB makes it fail at once instead of waiting. A tty that does not
    // answer TIOCGEXCL is judged by the lock alone.
    if ((ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        *error = ERROR_ACCESS_DENIED;
        return -1;
    }
    // Raw bytes both ways, as a Windows port always is; software flow control
    // starts off as in a fresh Windows DCB. Rate and framing stay as they were.
    t.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IMAXBEL | IUCLC);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CREAD turns the receiver on; CLOCAL ignores the carrier line, so a cable without it still
    // works.
    t.c_cflag |= CREAD | CLOCAL;
    // With VMIN at 0 a read with nothing waiting would return 0, which looks like a hang-up; with
    // 1 the non-blocking descriptor reports EAGAIN instead.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ioctl(fd, TCSETS2, &t);
    *error = ERROR_SUCCESS;
    return fd;
}

void CloseExclusive(int fd) {
    if (fd < 0) return;
    close(fd);
}

bool ReadDcb(int fd, DCB* dcb) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    *dcb = DCB{};
    dcb->DCBlength = sizeof(DCB);
    unsigned code = t.c_cflag & CBAUD;
    // The numeric rate is preferred, as it also covers custom rates; the table serves only when
    // the tty reports 0.
    dcb->BaudRate = (code == BOTHER || t.c_ospeed) ? t.c_ospeed : RateForCode(code);
    dcb->fBinary = 1;
    dcb->fParity = (t.c_iflag & INPCK) ? 1 : 0;
    bool hardware = (t.c_cflag & CRTSCTS) != 0;
    dcb->fOutxCtsFlow = hardware;
    dcb->fDtrControl = DTR_CONTROL_ENABLE;
    dcb->fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb->fOutX = (t.c_iflag & IXON) ? 1 : 0;
    dcb->fInX = (t.c_iflag & IXOFF) ? 1 : 0;
    dcb->XonLim = 2048;
    dcb->XoffLim = 512;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        dcb->ByteSize = 5;
        break;
    case CS6:
        dcb->ByteSize = 6;
        break;
    case CS7:
        dcb->ByteSize = 7;
        break;
    default:
        dcb->ByteSize = 8;
        break;
    }
    // CMSPAR makes the parity bit constant, and PARODD then selects mark instead of space.
    if (!(t.c_cflag & PARENB))
        dcb->Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        dcb->Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        dcb->Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    // One flag stands for both longer stop settings and the byte size decides which, so ByteSize
    // must be filled in before this.
    if (t.c_cflag & CSTOPB)
        dcb->StopBits = dcb->ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    else
        dcb->StopBits = ONESTOPBIT;
    dcb->XonChar = char(t.c_cc[VSTART]);
    dcb->XoffChar = char(t.c_cc[VSTOP]);
    return true;
}

DWORD ApplyDcb(int fd, const DCB& dcb) {
    struct termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) return Win32ErrorFromErrno(errno);
    // With the input field cleared to B0 the kernel uses the output rate for both directions.
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT)); // the input rate follows the output rate
    t.c_cflag |= CodeForRate(dcb.BaudRate);
    t.c_ispeed = t.c_ospeed = dcb.BaudRate;

    static constexpr unsigned kSizes[] = {CS5, CS6, CS7, CS8};
    // Needs a ByteSize of 5 to 8: 8 picks index 3, CS8.
    t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[dcb.ByteSize - 5];
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (dcb.Parity) {
    case ODDPARITY:
        t.c_cflag |= PARENB | PARODD;
        break;
    case EVENPARITY:
        t.c_cflag |= PARENB;
        break;
    case MARKPARITY:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SPACEPARITY:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // 1.5 and 2 stop bits share CSTOPB; ReadDcb tells them apart again by the byte size.
    if (dcb.StopBits == ONESTOPBIT)
        t.c_cflag &= ~CSTOPB;
    else
        t.c_cflag |= CSTOPB;
    // CRTSCTS covers both directions at once, so asking for either one turns on both, and ReadDcb
    // then reports both.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CREAD | CLOCAL;

    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (dcb.fOutX) t.c_iflag |= IXON;
    if (dcb.fInX) t.c_iflag |= IXOFF;
    if (dcb.fParity) t.c_iflag |= INPCK;
    t.c_cc[VSTART] = static_cast<unsigned char>(dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<unsigned char>(dcb.XoffChar);

    // EINVAL means the tty refused the settings themselves, which a Windows caller expects as a
    // bad parameter.
    if (ioctl(fd, TCSETS2, &t) != 0)
        return errno == EINVAL ? ERROR_INVALID_PARAMETER : Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

bool SetDtr(int fd, bool on) {
    return ModemBits(fd, on, TIOCM_DTR);
}
bool SetRts(int fd, bool on) {
    return ModemBits(fd, on, TIOCM_RTS);
}
bool SetBreak(int fd, bool on) {
    return ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0;
}
bool SuspendOutput(int fd, bool suspend) {
    return ioctl(fd, TCXONC, suspend ? TCOOFF : TCOON) == 0;
}

DWORD ModemStatus(int fd) {
    int bits = 0;
    // A failed query gives 0, the same as all four lines being off.
    if (ioctl(fd, TIOCMGET, &bits) != 0) return 0;
    DWORD status = 0;
    if (bits & TIOCM_CTS) status |= MS_CTS_ON;
    if (bits & TIOCM_DSR) status |= MS_DSR_ON;
    if (bits & TIOCM_RNG) status |= MS_RING_ON;
    if (bits & TIOCM_CAR) status |= MS_RLSD_ON;
    return status;
}

DWORD InputQueue(int fd) {
    int n = 0;
    // A failed query counts as an empty queue, and the sign test keeps a negative number from
    // turning into a huge DWORD.
    return ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? DWORD(n) : 0;
}

DWORD OutputQueue(int fd) {
    int n = 0;
    return ioctl(fd, TIOCOUTQ, &n) == 0 && n > 0 ? DWORD(n) : 0;
}

void Discard(int fd, bool input, bool output) {
    if (input && output)
        ioctl(fd, TCFLSH, TCIOFLUSH);
    else if (input)
        ioctl(fd, TCFLSH, TCIFLUSH);
    else if (output)
        ioctl(fd, TCFLSH, TCOFLUSH);
}

bool DrainOutput(int fd) {
    // A nonzero argument makes TCSBRK wait until the output has been sent; 0 would send a break
    // instead. The call blocks for as long as that takes.
    return ioctl(fd, TCSBRK, 1) == 0;
}

bool ReadErrorCounts(int fd, ErrorCounts* counts) {
    struct serial_icounter_struct ic {};
    // Not every tty driver keeps these counters; on failure counts is left untouched. The values
    // are running totals, so new errors show as the difference between two readings.
    if (ioctl(fd, TIOCGICOUNT, &ic) != 0) return false;
    counts->frame = DWORD(ic.frame);
    counts->overrun = DWORD(ic.overrun);
    counts->parity = DWORD(ic.parity);
    counts->brk = DWORD(ic.brk);
    counts->bufferOverrun = DWORD(ic.buf_overrun);
    return true;
}

} // namespace qx::tty
