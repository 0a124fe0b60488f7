// The tty under a COM port: exclusive open, raw mode, the DCB mapped to
// termios (custom rates through termios2), modem lines, queues and error
// counters. comm_tty.cpp is the one file that sees the kernel's termios2
// definitions, which clash with the C library's <termios.h>.
#pragma once
#pragma GCC visibility push(default)

#include "win/comm.h"

namespace qx::tty {

// Opens path for reading and writing without becoming its controlling
// terminal, non-blocking, and takes it exclusively with a lock that ends
// with the descriptor (also in a process that dies): a tty that another
// descriptor holds locked, or another program set to exclusive mode, fails
// with ERROR_ACCESS_DENIED. Sets raw mode. Returns the descriptor, or -1
// with *error set.
int OpenExclusive(const char* path, DWORD* error);
// Closes the descriptor, which ends the exclusive hold.
void CloseExclusive(int fd);

// The DCB that describes the tty's current settings.
bool ReadDcb(int fd, DCB* dcb);
// Applies rate, byte size, parity, stop bits, flow control and the XON/XOFF
// characters without flushing anything. Returns ERROR_SUCCESS or a Win32 code.
DWORD ApplyDcb(int fd, const DCB& dcb);

// The modem output lines. False when the tty has none (pseudo-terminals).
bool SetDtr(int fd, bool on);
bool SetRts(int fd, bool on);
bool SetBreak(int fd, bool on);
// Suspends or resumes output as an XOFF or XON from the peer would.
bool SuspendOutput(int fd, bool suspend);
// MS_ flags; 0 when the tty has no modem lines.
DWORD ModemStatus(int fd);

// Bytes waiting in the tty's input and output queues (0 when unknown).
DWORD InputQueue(int fd);
DWORD OutputQueue(int fd);
// Discards what waits in the tty's input or output queue.
void Discard(int fd, bool input, bool output);
// Waits until the output has been sent.
bool DrainOutput(int fd);

// The driver's error counters. False when the driver keeps none.
struct ErrorCounts {
    DWORD frame = 0, overrun = 0, parity = 0, brk = 0, bufferOverrun = 0;
};
bool ReadErrorCounts(int fd, ErrorCounts* counts);

} // namespace qx::tty

#pragma GCC visibility pop
