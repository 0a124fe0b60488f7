// The serial communication calls on COM port handles: the device control
// block, time-outs, line events, purge, error state and modem lines.
//
// CreateFile(u"\\\\.\\COM3", ...) opens the tty that the COM map
// (comm_map.h) gives COM3; the port is exclusive and always in raw mode.
// ReadFile, WriteFile, GetOverlappedResult, CancelIo and FlushFileBuffers
// work on it as on any I/O object (io_object.h, files.h).
#pragma once
#pragma GCC visibility push(default)

#include "win/handle_api.h"
#include "win/overlapped.h"

// ---- device control block ------------------------------------------------------------

typedef struct _DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
} DCB, *LPDCB;
static_assert(sizeof(DCB) == 28, "DCB keeps its Windows size");

typedef struct _COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
} COMMTIMEOUTS, *LPCOMMTIMEOUTS;

typedef struct _COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
} COMSTAT, *LPCOMSTAT;
static_assert(sizeof(COMSTAT) == 12, "COMSTAT keeps its Windows size");

#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_56000 56000
#define CBR_57600 57600
#define CBR_115200 115200
#define CBR_128000 128000
#define CBR_256000 256000

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4

#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0x00
#define DTR_CONTROL_ENABLE 0x01
#define DTR_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_DISABLE 0x00
#define RTS_CONTROL_ENABLE 0x01
#define RTS_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_TOGGLE 0x03

// ---- line events -------------------------------------------------------------------------
#define EV_RXCHAR 0x0001   // a byte was received
#define EV_RXFLAG 0x0002   // the DCB's EvtChar was received
#define EV_TXEMPTY 0x0004  // the last byte of the output was sent
#define EV_CTS 0x0008      // accepted in the mask; never raised here
#define EV_DSR 0x0010      // accepted in the mask; never raised here
#define EV_RLSD 0x0020     // accepted in the mask; never raised here
#define EV_BREAK 0x0040    // a break was received
#define EV_ERR 0x0080      // framing, overrun or parity error
#define EV_RING 0x0100     // accepted in the mask; never raised here
#define EV_PERR 0x0200     // printer error; never raised on a COM port
#define EV_RX80FULL 0x0400 // the input queue is 80% full
#define EV_EVENT1 0x0800
#define EV_EVENT2 0x1000

// ---- error flags of ClearCommError ---------------------------------------------------------
#define CE_RXOVER 0x0001
#define CE_OVERRUN 0x0002
#define CE_RXPARITY 0x0004
#define CE_FRAME 0x0008
#define CE_BREAK 0x0010
#define CE_TXFULL 0x0100
#define CE_PTO 0x0200
#define CE_IOE 0x0400
#define CE_DNS 0x0800
#define CE_OOP 0x1000
#define CE_MODE 0x8000

#define PURGE_TXABORT 0x0001
#define PURGE_RXABORT 0x0002
#define PURGE_TXCLEAR 0x0004
#define PURGE_RXCLEAR 0x0008

#define SETXOFF 1
#define SETXON 2
#define SETRTS 3
#define CLRRTS 4
#define SETDTR 5
#define CLRDTR 6
#define RESETDEV 7
#define SETBREAK 8
#define CLRBREAK 9

#define MS_CTS_ON 0x0010
#define MS_DSR_ON 0x0020
#define MS_RING_ON 0x0040
#define MS_RLSD_ON 0x0080

extern "C" {
// Every call fails with ERROR_INVALID_HANDLE for a handle that is not a COM
// port and with ERROR_INVALID_PARAMETER for a null structure pointer.

// The state last set (at open: what the tty was configured to, in raw mode).
BOOL WINAPI GetCommState(HANDLE hFile, LPDCB lpDCB);
// Rate (any rate; those without a termios constant through the custom-rate
// interface), byte size 5-8, parity, stop bits, XON/XOFF and RTS/CTS flow
// control, DTR/RTS lines, EvtChar and fNull take effect at once, also while
// reads are pending. fAbortOnError ends pending reads and writes on a line
// error. DSR flow control, fErrorChar and XonLim/XoffLim are kept but have no
// effect. Refused with ERROR_INVALID_PARAMETER, changing nothing, as Windows
// refuses: rate 0, byte size outside 5-8, unknown parity or stop bits, 1.5
// stop bits without 5 data bits, 2 stop bits with 5, equal XON and XOFF
// characters while software flow control is on.
BOOL WINAPI SetCommState(HANDLE hFile, LPDCB lpDCB);
BOOL WINAPI GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
// Read time-outs as on Windows, taken by a read when it starts:
//   all zero: the read waits until the requested count has arrived;
//   interval MAXDWORD, both totals 0: returns at once with what is there;
//   interval MAXDWORD, multiplier MAXDWORD, 0 < constant < MAXDWORD: returns
//     at once with what is there, else with the first bytes that arrive, or
//     with nothing after the constant;
//   otherwise a total of multiplier x count + constant ms (none when both are
//   0) and an interval between two bytes (none when 0), counted from the
//   first byte.
// Write time-outs: a total of multiplier x count + constant ms, none when
// both are 0. A time-out ends the operation successfully with the bytes
// transferred so far.
BOOL WINAPI SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
// Sets the size of the input queue (0 keeps it); the output size is noted.
BOOL WINAPI SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue);
BOOL WINAPI PurgeComm(HANDLE hFile, DWORD dwFlags);
// Returns and clears the CE_ flags gathered since the last call (from the
// tty's error counters where the driver keeps them; always 0 on a
// pseudo-terminal); cbInQue and cbOutQue count the bytes received and not
// read, and the bytes written and not yet sent. Either pointer may be null.
BOOL WINAPI ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat);
// SETDTR/CLRDTR/SETRTS/CLRRTS/SETBREAK/CLRBREAK/SETXOFF/SETXON. Where the tty
// has no such line (a pseudo-terminal), the call succeeds without effect and
// the debug output (OutputDebugString) says so once per port.
// DTR and RTS under handshake control refuse with ERROR_INVALID_PARAMETER.
BOOL WINAPI EscapeCommFunction(HANDLE hFile, DWORD dwFunc);
BOOL WINAPI SetCommBreak(HANDLE hFile);
BOOL WINAPI ClearCommBreak(HANDLE hFile);
// MS_ flags of the modem inputs; 0 where the tty has none.
BOOL WINAPI GetCommModemStatus(HANDLE hFile, LPDWORD lpModemStat);
// Sets the event mask, forgets the events seen so far, and completes a
// pending WaitCommEvent with an event mask of 0.
BOOL WINAPI SetCommMask(HANDLE hFile, DWORD dwEvtMask);
BOOL WINAPI GetCommMask(HANDLE hFile, LPDWORD lpEvtMask);
// Completes at once when a masked event has happened since the last wait
// (or SetCommMask), else when one happens. One wait at a time per port
// (another fails with ERROR_INVALID_PARAMETER), as does a mask of 0. With an
// OVERLAPPED on a port opened with FILE_FLAG_OVERLAPPED it may return FALSE
// with ERROR_IO_PENDING; *lpEvtMask is written when the wait completes.
BOOL WINAPI WaitCommEvent(HANDLE hFile, LPDWORD lpEvtMask, LPOVERLAPPED lpOverlapped);
}

#pragma GCC visibility pop
