/*
 * Drives a serial port with overlapped I/O and one reader thread that waits on four events: stop,
 * write done, read done and line event. Received bytes pass from m_abReadArea into m_abRead, where
 * OnReceiveData is shown them and ConsumeReadBuffer removes them. Outgoing bytes collect in
 * m_txQueue, and one write at a time takes the whole queue along as m_txInFlight. Open configures
 * the port before it starts the thread, and Close stops the thread before it closes the handle.
 * The buffers and pending flags are shared under Lock, which must be re-entrant because methods
 * holding it call others that take it.
 */
#include "serialthread.h"

#include "mfc/thread.h"
#include "win/comm.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/registry.h"
#include "win/system.h"
#include "win/time.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Every event of the port's line that the reader thread waits for.
const DWORD kEventMask = EV_RXCHAR | EV_BREAK | EV_ERR | EV_PERR; // 0x2C1
// Looked at only when bytes are counted, so an idle line logs no statistics and the next window
// simply becomes longer than this.
const DWORD kStatWindowMs = 5000;

// The port log's size limit from the link's settings.
size_t ReadLogLimit() {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SERIAL_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return SERIAL_LOG_LIMIT_DEFAULT;
    DWORD value = 0, size = sizeof value, type = REG_NONE;
    LSTATUS r =
        RegQueryValueExW(key, SERIAL_LOG_LIMIT_VALUE, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // Zero counts as not set, like a missing value or one of another type or size.
    return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value && value
               ? value
               : SERIAL_LOG_LIMIT_DEFAULT;
}

void AppendAscii(std::u16string& out, const char* s) {
    // The cast keeps a byte above 127 from being sign-extended: 0xE4 becomes 0x00E4, not 0xFFE4.
    while (*s)
        out.push_back(char16_t((unsigned char)*s++));
}
} // namespace

CSerialThreadStaticstic::CSerialThreadStaticstic()
    : m_dwStatStart(GetTickCount()), m_dwRxBytes(0), m_dwTxBytes(0) {}

CSerialThread::CSerialThread()
    : m_bStopped(TRUE), m_dwBaud(19200), m_dwDivisor(1), m_hCom(INVALID_HANDLE_VALUE), m_dwCom(0),
      m_pThread(NULL), m_dwPendingTx(0), m_dwReadFill(0), m_ovRead(), m_ovWrite(), m_ovEvent(),
      m_dwEventMask(0), m_bReadPending(FALSE), m_bWritePending(FALSE) {
    // Manual-reset events, so the reader thread resets the one it handles. The index is fixed: 0
    // stop, 1 write, 2 read, 3 line event, and the switch in ThreadFkt relies on it.
    for (HANDLE& h : m_hEvents)
        h = CreateEventW(NULL, TRUE, FALSE, NULL);
    m_hReady = CreateEventW(NULL, TRUE, FALSE, NULL);
    m_ovWrite.hEvent = m_hEvents[1];
    m_ovRead.hEvent = m_hEvents[2];
    m_ovEvent.hEvent = m_hEvents[3];
}

CSerialThread::~CSerialThread() {
    // The subclass is gone: no texts and no error calls from here on. A
    // subclass closes the port in its own destructor.
    m_bDestroying = TRUE;
    Close(FALSE, TRUE);
    // Close has waited for the reader thread by now, so it no longer waits on these handles.
    for (HANDLE h : m_hEvents)
        if (h) CloseHandle(h);
    if (m_hReady) CloseHandle(m_hReady);
}

// ---- texts
// ---------------------------------------------------------------------------

void CSerialThread::Log(DWORD dwCategory, const char* pszFormat, ...) {
    if (m_bDestroying) return;
    char text[512];
    va_list ap;
    va_start(ap, pszFormat);
    // Text beyond 511 characters is cut off.
    vsnprintf(text, sizeof text, pszFormat, ap);
    va_end(ap);
    TraceText(dwCategory, text);
}

void CSerialThread::LogSystemError(const char* pszLabel) {
    // Read before anything else and put back at the end, since formatting and tracing may change
    // the last error that the caller still wants to use.
    DWORD e = GetLastError();
    const char* msg = qx::Win32ErrorText(e);
    Log(SERLOG_ERRORS, "[0x%.8llX]%s.GetLastError() return [%s]\n", (unsigned long long)(uintptr_t)this,
        pszLabel, msg ? msg : "");
    SetLastError(e);
}

void CSerialThread::ComError(DWORD dwError) {
    if (!m_bDestroying) OnComError(dwError);
}

// ---- open, configure, close
// ------------------------------------------------------------

BOOL CSerialThread::Open(DWORD dwCom, DWORD dwBaud, DWORD dwDivisor) {
    // An open port is left as it is: asking for the same number succeeds without applying the new
    // baud rate or divisor, another number fails.
    if (IsOpen()) return dwCom == m_dwCom;
    m_dwCom = dwCom;
    m_dwDivisor = dwDivisor ? dwDivisor : 1;
    Lock();
    WCHAR name[32];
    std::u16string s;
    // The device prefix is needed for port numbers above 9. With ten digits the name has 17
    // characters, which fits the array with its terminator.
    AppendAscii(s, ("\\\\.\\COM" + std::to_string(dwCom)).c_str());
    memcpy(name, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
    m_hCom =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL);
    // Also called when CreateFileW failed; it then logs the closed port and returns FALSE, which
    // is why IsOpen is asked before the handle is closed.
    if (!DoConfigCom(dwBaud) && IsOpen()) {
        CloseHandle(m_hCom);
        m_hCom = INVALID_HANDLE_VALUE;
    }
    Unlock();
    if (!IsOpen()) return FALSE;

    m_bStopped = FALSE;
    // Created suspended so that m_bAutoDelete is off and m_pThread is set before the thread runs.
    // With auto-delete the object could vanish while StopReaderThread waits on its handle or
    // deletes it.
    CWinThread* pThread =
        AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_TIME_CRITICAL, 8192, CREATE_SUSPENDED);
    if (!pThread) {
        m_bStopped = TRUE;
        CloseHandle(m_hCom);
        m_hCom = INVALID_HANDLE_VALUE;
        return FALSE;
    }
    pThread->m_bAutoDelete = FALSE;
    m_pThread = pThread;
    // Still signalled from an earlier Open, because ThreadFkt sets it and nothing else resets it;
    // the wait below would then return too early.
    ResetEvent(m_hReady);
    pThread->ResumeThread();
    // Back to the caller once the thread receives: bytes that arrive from
    // then on are not swept away by the thread's own start-up.
    WaitForSingleObject(m_hReady, 5000);
    // A log that cannot be created does not make Open fail.
    OpenLog();
    return TRUE;
}

BOOL CSerialThread::DoConfigCom(DWORD dwBaud) {
    m_dwBaud = dwBaud;
    if (!IsOpen()) {
        Log(SERLOG_ERRORS,
            "CSerialThread::DoConfigCom() {INVALID_HANDLE_VALUE == m_hCom[COM "
            "%u]}\n",
            m_dwCom);
        return FALSE;
    }
    Lock();
    BOOL ok = FALSE;
    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    // All zero means no timeouts: a read completes only when the full count has arrived.
    // StartReadFile therefore asks for no more than the driver already holds.
    COMMTIMEOUTS timeouts = {0, 0, 0, 0, 0};
    if (!GetCommState(m_hCom, &dcb)) {
        LogSystemError("CSerialThread::DoConfigCom(){GetCommState()}\n");
    } else {
        dcb.fAbortOnError = 0;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.EvtChar = 0;
        // With 19200 and a divisor of 2 the port is set to 9600, while m_dwBaud keeps 19200. Open
        // turns a divisor of 0 into 1.
        dcb.BaudRate = dwBaud / m_dwDivisor;
        if (!SetCommState(m_hCom, &dcb)) {
            LogSystemError("CSerialThread::DoConfigCom(){SetCommState()}\n");
        } else if (!SetCommTimeouts(m_hCom, &timeouts)) {
            LogSystemError("CSerialThread::DoConfigCom(){SetCommTimeouts()}\n");
        } else {
            // Failures to set DTR or clear RTS are logged but do not fail the configuration; the
            // SetupComm result decides.
            if (!EscapeCommFunction(m_hCom, SETDTR)) LogSystemError("CSerialThread::DoConfigCom(){SETDTR}\n");
            if (!EscapeCommFunction(m_hCom, CLRRTS)) LogSystemError("CSerialThread::DoConfigCom(){CLRRTS}\n");
            CleanComPort(FALSE);
            if (!SetupComm(m_hCom, SERIAL_BUFFER_SIZE, SERIAL_BUFFER_SIZE))
                LogSystemError("CSerialThread::DoConfigCom(){SetupComm()}\n");
            else
                ok = TRUE;
        }
    }
    Unlock();
    return ok;
}

// Another thread must not call this while holding Lock: the reader takes Lock to handle an event,
// and the wait for its end has no time limit.
void CSerialThread::StopReaderThread() {
    if (!m_pThread) return;
    // The flag goes first, because the loop tests m_bStopped right after it wakes.
    m_bStopped = TRUE;
    SetEvent(m_hEvents[0]);
    // Termination is cooperative here: the thread is always waited for, so
    // it never runs on in an object that is going away.
    if (m_pThread->m_nThreadID != GetCurrentThreadId()) WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    delete m_pThread;
    m_pThread = NULL;
    ResetEvent(m_hEvents[0]);
}

BOOL CSerialThread::Close(BOOL bClean, BOOL bTerminate) {
    // What was written last (a DISC) goes out before the reconfiguration
    // purges the driver's queues.
    if (bClean && IsOpen()) {
        Lock();
        // Remembered for the CleanComPort(FALSE) inside DoConfigCom. When the flush got everything
        // out, that call purges only the receive side and the last frame survives.
        m_bOutputSent = FlushOutput();
        Unlock();
    }
    if (m_pThread) {
        if (!m_bStopped && !m_bDestroying) DoConfigCom(9600);
        StopReaderThread();
    }
    if (IsOpen()) {
        CleanComPort(bClean);
        Lock();
        CloseHandle(m_hCom);
        m_hCom = INVALID_HANDLE_VALUE;
        m_txQueue.clear();
        // A flag left set would block the next Open: StartReadFile would refuse to read, and
        // SetWriteBuffer would queue bytes behind a write that no longer exists.
        m_bReadPending = m_bWritePending = FALSE;
        m_bOutputSent = FALSE;
        Unlock();
    }
    m_log.Close();
    return TRUE;
}

void CSerialThread::CleanComPort(BOOL bFlush) {
    Lock();
    if (IsOpen()) {
        // ClearCommError also resets the driver's error state, which can otherwise hold up further
        // I/O.
        DWORD errors = 0;
        if (!ClearCommError(m_hCom, &errors, NULL))
            LogSystemError("CleanComPort(){ClearCommError()}\n");
        else if (errors)
            Log(SERLOG_ERRORS, "CleanComPort[ERROR]:[0x%X]", errors);
        const bool sent = bFlush ? FlushOutput() : bool(m_bOutputSent);
        // Output handed to the driver is not purged again: a line whose driver
        // keeps it until the peer reads it (a pseudo-terminal) would lose the
        // last frame (the DISC of a close). A real port has sent it by now.
        DWORD purge = PURGE_RXABORT | PURGE_RXCLEAR;
        if (!sent) purge |= PURGE_TXABORT | PURGE_TXCLEAR;
        if (!PurgeComm(m_hCom, purge))
            LogSystemError("CleanComPort(){PurgeComm()}\n");
    }
    // Bytes not yet handed to the driver are dropped with the driver's.
    m_txQueue.clear();
    // The completion of a purged write may still be handled after this, so OnWriteComplete limits
    // what it subtracts to keep the counter from wrapping below zero.
    m_dwPendingTx = 0;
    m_dwReadFill = 0;
    Unlock();
}

// Called with Lock held, so the reader thread cannot handle the completion and it is done here;
// the reader later finds m_bWritePending clear and returns. With A in flight and B queued, the
// first pass finishes A, whose completion starts B, and the second finishes B. The two waits can
// take up to about 4 seconds.
bool CSerialThread::FlushOutput() {
    // The write in flight ends first (bounded: a line that takes nothing
    // must not hang the caller), then what waits behind it goes out.
    // True when everything written reached the driver.
    for (int pass = 0; pass < 2; ++pass) {
        if (!m_bWritePending) {
            if (m_txQueue.empty()) break;
            StartWrite();
            if (!m_bWritePending) break;
        }
        // The signed difference survives the tick counter's wrap: from 0xFFFFFF00 the end is
        // 0x6D0, and the difference starts at -2000.
        DWORD until = GetTickCount() + 2000;
        while (!HasOverlappedIoCompleted(&m_ovWrite) && int(GetTickCount() - until) < 0)
            Sleep(1);
        if (!HasOverlappedIoCompleted(&m_ovWrite)) break;
        OnWriteComplete();
    }
    if (!FlushFileBuffers(m_hCom)) LogSystemError("CleanComPort(){FlushFileBuffers()}\n");
    return !m_bWritePending && m_txQueue.empty();
}

// ---- port log
// ----------------------------------------------------------------------------

void CSerialThread::OpenLog() {
    // Read at each Open, so a changed limit applies from the next one.
    m_nLogLimit = ReadLogLimit();
    if (!m_log.Create(("COM_" + std::to_string(m_dwCom) + ".LOG").c_str())) {
        MessageBeep(0xFFFFFFFF);
        return;
    }
    WriteLogHeader();
}

void CSerialThread::WriteLogHeader() {
    std::u16string head;
    for (const char* s :
         {"Tarvo GmbH Vornel", "Com port log file\n", "\tCSerialThread serial communication\n", "History :\n",
          "Rx - Bytes processed from protocol instance(serial driver can contain "
          "more bytes).\n",
          "Tx - Bytes whitch protocol instance sends to serial port driver.\n",
          "------------------------RX-------------------------|------------------"
          "------TX---"
          "----------------------\n"})
        AppendAscii(head, s);
    m_log.Write(head.data(), head.size() * sizeof(char16_t));
    // Lets LogBytes tell a file that holds entries from one with nothing but the header.
    m_nLogHeader = m_log.Size();
}

void CSerialThread::LogBytes(BOOL bTx, const BYTE* pData, DWORD dwCount) {
    if (!m_log.IsOpen() || dwCount == 0) return;
    static const char kHex[] = "0123456789ABCDEF";
    // A full receive line takes 16 * 3 = 48 characters, so 51 blanks and the bar place sent bytes
    // to its right.
    const std::u16string prefix = std::u16string(51, u' ') + u"|";
    std::u16string text;
    // Room for three characters per byte, a newline and perhaps a 52-character prefix per further
    // line, and 60 for the first prefix and last newline. Twenty sent bytes need 166 and reserve
    // 173.
    text.reserve(dwCount * 3 + dwCount / 16 * (bTx ? 53 : 1) + 60);
    if (bTx) text += prefix;
    for (DWORD i = 0; i < dwCount; ++i) {
        if (i > 0 && i % 16 == 0) {
            text += u'\n';
            if (bTx) text += prefix;
        }
        text += char16_t(kHex[pData[i] >> 4]);
        text += char16_t(kHex[pData[i] & 15]);
        text += u' ';
    }
    text += u'\n';
    // Two bytes per character, the unit m_log.Size() counts in: four received bytes make 13
    // characters and 26 bytes.
    const size_t bytes = text.size() * sizeof(char16_t);
    // A file that holds entries starts anew before it outgrows the limit.
    if (m_log.Size() + bytes > m_nLogLimit && m_log.Size() > m_nLogHeader) {
        // An entry too big for the limit still goes into a file that has only its header, since
        // rotating would gain nothing. After a failed rotation the log is closed and the entry is
        // dropped.
        if (!m_log.Rotate()) return;
        WriteLogHeader();
    }
    m_log.Write(text.data(), bytes);
}

// ---- writing
// ------------------------------------------------------------------------------

BOOL CSerialThread::Write(const BYTE* pData, DWORD dwCount) {
    // TRUE means the bytes were accepted, not that they were sent. They are copied, so the caller
    // may reuse its buffer at once.
    if (m_bStopped || (!pData && dwCount)) return FALSE;
    Lock();
    BOOL ok = SetWriteBuffer(pData, dwCount);
    LogBytes(TRUE, pData, dwCount);
    Unlock();
    return ok;
}

BOOL CSerialThread::SetWriteBuffer(const BYTE* pData, DWORD dwCount) {
    if (!IsOpen()) return FALSE;
    m_txQueue.insert(m_txQueue.end(), pData, pData + dwCount);
    m_dwPendingTx += dwCount;
    // While a write is in flight the bytes just wait. Writes of 5 and 2 bytes made meanwhile go
    // out together as one write of 7.
    return m_bWritePending ? TRUE : StartWrite();
}

BOOL CSerialThread::StartWrite() {
    if (m_txQueue.empty() || !IsOpen()) return TRUE;
    // The driver reads this buffer until the write completes, so it must not move. New bytes go to
    // m_txQueue, which may reallocate freely.
    m_txInFlight.swap(m_txQueue);
    m_txQueue.clear();
    DWORD done = 0;
    if (WriteFile(m_hCom, m_txInFlight.data(), DWORD(m_txInFlight.size()), &done, &m_ovWrite) ||
        GetLastError() == ERROR_IO_PENDING) {
        // Done at once or later: the completion event says so either way.
        m_bWritePending = TRUE;
        return TRUE;
    }
    DWORD e = GetLastError();
    LogSystemError("SetWriteBuffer(){WriteFile()}\n");
    // The bytes of a failed write are dropped, not retried. The state is settled before ComError,
    // so the subclass sees no write pending.
    m_dwPendingTx -= std::min<DWORD>(m_dwPendingTx, DWORD(m_txInFlight.size()));
    m_txInFlight.clear();
    ComError(e);
    return FALSE;
}

void CSerialThread::OnWriteComplete() {
    // FlushOutput may have handled this completion already while the event stayed signalled.
    if (!m_bWritePending) return;
    DWORD n = 0;
    if (!GetOverlappedResult(m_hCom, &m_ovWrite, &n, FALSE)) {
        DWORD e = GetLastError();
        // The signal belonged to an earlier write; the current one stays pending and will signal
        // again.
        if (e == ERROR_IO_INCOMPLETE) return;
        m_bWritePending = FALSE;
        if (e != ERROR_OPERATION_ABORTED) { // aborted by a purge of this side
            SetLastError(e);
            LogSystemError("ThreadFkt(){EVENT_OUT:GetOverlappedResult()}\n");
            ComError(e);
        }
        m_dwPendingTx -= std::min<DWORD>(m_dwPendingTx, DWORD(m_txInFlight.size()));
        m_txInFlight.clear();
        StartWrite();
        return;
    }
    m_bWritePending = FALSE;
    n = std::min<DWORD>(n, DWORD(m_txInFlight.size()));
    m_dwPendingTx -= std::min(m_dwPendingTx, n);
    CountBytes(&m_dwTxBytes, n);
    Log(SERLOG_IO, "EVENT_OUT [Written %u(%u)]\n", n, m_dwPendingTx);
    // If 6 of 10 bytes were written, the other 4 go back to the front of the queue, ahead of newer
    // bytes, and stay counted in m_dwPendingTx.
    m_txInFlight.erase(m_txInFlight.begin(), m_txInFlight.begin() + n);
    if (!m_txInFlight.empty()) {
        // A short write: the rest goes out first.
        m_txQueue.insert(m_txQueue.begin(), m_txInFlight.begin(), m_txInFlight.end());
        m_txInFlight.clear();
    }
    StartWrite();
}

// ---- receive buffer
// --------------------------------------------------------------------------

DWORD CSerialThread::GetReadCount() {
    if (m_bStopped) return 0;
    Lock();
    DWORD n = m_dwReadFill;
    Unlock();
    return n;
}

BOOL CSerialThread::AccessReadBuffer(BYTE* pDest, DWORD dwCount) {
    if (m_bStopped || !pDest) return FALSE;
    Lock();
    // All or nothing: asking for more than is buffered copies nothing. The bytes stay until
    // ConsumeReadBuffer takes them.
    BOOL ok = dwCount <= m_dwReadFill;
    if (ok) memcpy(pDest, m_abRead, dwCount);
    Unlock();
    return ok;
}

DWORD CSerialThread::ConsumeReadBuffer(DWORD dwCount) {
    if (m_bStopped) return 0;
    Lock();
    // Asking for more than is there empties the buffer without logging it. Otherwise, with 10
    // bytes held, consuming 4 moves the other 6 to the front and returns 6.
    if (dwCount > m_dwReadFill) {
        m_dwReadFill = 0;
    } else {
        LogBytes(FALSE, m_abRead, dwCount);
        memmove(m_abRead, m_abRead + dwCount, m_dwReadFill - dwCount);
        m_dwReadFill -= dwCount;
    }
    DWORD fill = m_dwReadFill;
    Unlock();
    return fill;
}

// ---- reader thread
// ----------------------------------------------------------------------------

UINT CSerialThread::ThreadProc(LPVOID pParam) {
    return UINT(static_cast<CSerialThread*>(pParam)->ThreadFkt());
}

void CSerialThread::CountBytes(DWORD* pCounter, DWORD dwBytes) {
    *pCounter += dwBytes;
    if (GetTickCount() - m_dwStatStart >= kStatWindowMs) LogStatistic();
}

void CSerialThread::LogStatistic() {
    DWORD e = GetTickCount() - m_dwStatStart;
    // Guards the divisions below. The products are 64-bit because bytes * 1000 passes 32 bits
    // above about 4.29 million; 9600 bytes in 5000 ms give 1920 per second.
    if (e == 0) e = 1;
    Log(SERLOG_STATISTICS, "I/O statistic last %us Rx:%.6u  Tx:%.6u(Bytes/s)", e / 1000,
        DWORD(uint64_t(m_dwRxBytes) * 1000 / e), DWORD(uint64_t(m_dwTxBytes) * 1000 / e));
    m_dwRxBytes = m_dwTxBytes = 0;
    m_dwStatStart = GetTickCount();
}

int CSerialThread::ThreadFkt() {
    m_bStopped = FALSE;
    Lock();
    m_dwReadFill = 0;
    CleanComPort(FALSE);
    BOOL maskSet = SetCommMask(m_hCom, kEventMask);
    if (!maskSet) LogSystemError("ThreadFkt(){SetCommMask()}\n");
    Unlock();
    // Set even when the mask failed, so that Open does not sit out its 5 seconds.
    SetEvent(m_hReady);
    if (!maskSet) return 0;

    BOOL rearm = TRUE;
    while (!m_bStopped) {
        // One WaitCommEvent is outstanding at a time, as m_ovEvent and m_dwEventMask belong to it
        // until it completes. It is issued again after OnLineEvent has read the mask.
        if (rearm) {
            rearm = FALSE;
            m_dwEventMask = 0;
            if (!WaitCommEvent(m_hCom, &m_dwEventMask, &m_ovEvent) && GetLastError() != ERROR_IO_PENDING) {
                DWORD e = GetLastError();
                LogSystemError("ThreadFkt(){WaitCommEvent()}\n");
                ComError(e);
            }
        }
        // With several events signalled the lowest index is returned, so stop comes first, then
        // writes, reads and line events.
        DWORD r = WaitForMultipleObjects(4, m_hEvents, FALSE, INFINITE);
        if (m_bStopped) break;
        if (r == WAIT_FAILED || r >= WAIT_OBJECT_0 + 4) {
            Log(SERLOG_ERRORS, "ThreadFkt(){WaitForMultipleObjects()} failed\n");
            return -1;
        }
        DWORD i = r - WAIT_OBJECT_0;
        // Reset before handling: a completion that happens while the event
        // is handled (a write started from the handler) sets it again.
        ResetEvent(m_hEvents[i]);
        // Held for the whole handling, so OnReceiveData and OnComError calls made from here run
        // with the lock taken.
        Lock();
        switch (i) {
        case 1:
            OnWriteComplete();
            break;
        case 2:
            OnReadComplete();
            break;
        case 3:
            OnLineEvent();
            rearm = TRUE;
            break;
        default:
            break;
        }
        Unlock();
    }
    m_bStopped = TRUE;
    return 1;
}

void CSerialThread::OnReadComplete() {
    if (!m_bReadPending) return;
    DWORD n = 0;
    if (!GetOverlappedResult(m_hCom, &m_ovRead, &n, FALSE)) {
        DWORD e = GetLastError();
        if (e == ERROR_IO_INCOMPLETE) return;
        m_bReadPending = FALSE;
        if (e != ERROR_OPERATION_ABORTED) {
            SetLastError(e);
            LogSystemError("ThreadFkt(){EVENT_IN:GetOverlappedResult()}\n");
            ComError(e);
        }
        return;
    }
    m_bReadPending = FALSE;
    // No new read is started here; the next received-character event does that.
    if (n == 0) return;
    CountBytes(&m_dwRxBytes, n);
    Log(SERLOG_IO, "EVENT_IN [Readed %u] processing:\n", n);
    // On an overrun the new bytes and everything unconsumed are dropped, since CleanComPort sets
    // m_dwReadFill to 0.
    if (n > SERIAL_BUFFER_SIZE - m_dwReadFill) {
        CleanComPort(TRUE);
        Log(SERLOG_ERRORS, "Fatal error! Overrun of local COM %u buffer.\n", m_dwCom);
        return;
    }
    memcpy(m_abRead + m_dwReadFill, m_abReadArea, n);
    m_dwReadFill += n;
    // The handler is given all unconsumed bytes, not just the new ones: 3 left over and 5 read
    // make 8, so a partial frame can wait for its rest.
    if (!m_bStopped) OnReceiveData(m_abRead, m_dwReadFill);
    // Bytes that arrived while this read ran are read now rather than at
    // the next received-character event.
    if (!m_bStopped && m_dwReadFill < SERIAL_BUFFER_SIZE) StartReadFile(SERIAL_BUFFER_SIZE - m_dwReadFill);
}

void CSerialThread::OnLineEvent() {
    DWORD evt = m_dwEventMask;
    if (evt) {
        evt &= kEventMask;
        DWORD n = 0;
        if (!GetOverlappedResult(m_hCom, &m_ovEvent, &n, FALSE) && GetLastError() != ERROR_IO_INCOMPLETE) {
            DWORD e = GetLastError();
            LogSystemError("ThreadFkt(){ COMM_EVENT: GetOverlappedResult()}\n");
            ComError(e);
        }
    }
    if (evt & EV_RXCHAR) {
        Log(SERLOG_LINE_EVENTS, "COMSTAT[EV_RXCHAR]\n");
        // With a full buffer the room is 0 and no read starts.
        StartReadFile(SERIAL_BUFFER_SIZE - m_dwReadFill);
    }
    if (evt & EV_BREAK) {
        LogSystemError("Clear EV_BREAK\n");
        DWORD errors = 0;
        ClearCommError(m_hCom, &errors, NULL);
    }
    if (evt & EV_ERR) {
        Log(SERLOG_ERRORS, "COMSTAT[COM_EVENTS_ERROR 0x%X]\n", evt);
        // A line error discards both directions, the unconsumed bytes in m_abRead included. A read
        // started just above is aborted, which OnReadComplete accepts quietly.
        CleanComPort(FALSE);
    }
    // After the cut to kEventMask only EV_PERR can remain here; it is logged and has no other
    // effect.
    DWORD left = evt & ~(EV_RXCHAR | EV_BREAK | EV_ERR | EV_TXEMPTY);
    if (left) Log(SERLOG_LINE_EVENTS, "COMSTAT[ignored:%X]\n", left);
}

void CSerialThread::StartReadFile(DWORD dwMax) {
    // m_ovRead and m_abReadArea serve one read at a time.
    if (m_bReadPending || !IsOpen()) return;
    DWORD errors = 0;
    COMSTAT stat;
    memset(&stat, 0, sizeof stat);
    if (!ClearCommError(m_hCom, &errors, &stat)) {
        Log(SERLOG_ERRORS, "CSerialThread::StartReadFile(){ClearCommError() failed}\n");
        return;
    }
    if (errors) Log(SERLOG_ERRORS, "CSerialThread::StartReadFile(){ClearCommError}:[0x%X]", errors);
    // With room for 100 bytes and 30 in the driver's queue, 30 are asked for, so the read need not
    // wait for more to arrive.
    DWORD count = std::min(dwMax, stat.cbInQue);
    if (count == 0) return;
    DWORD done = 0;
    if (ReadFile(m_hCom, m_abReadArea, count, &done, &m_ovRead) || GetLastError() == ERROR_IO_PENDING) {
        m_bReadPending = TRUE;
        return;
    }
    // Saved first, because CleanComPort makes further system calls that may replace the error
    // ComError is to report.
    DWORD e = GetLastError();
    LogSystemError("ThreadFkt(){ReadFile()}\n");
    CleanComPort(TRUE);
    ComError(e);
}
