// One COM port with overlapped I/O: CSerialThread opens and configures it,
// runs a time-critical reader thread that gathers received bytes in a
// receive buffer and hands it to the subclass, writes outgoing bytes, and
// keeps byte statistics and a per-port log file (CSerialThreadStaticstic).
// It also supplies the port's lock, which every thread of a device takes.
#pragma once

#include "seriallog.h"

#include "mfc/sync.h"
#include "win/overlapped.h"

#include <atomic>
#include <vector>

class CWinThread;

// Log categories of the port's texts (a text goes out when all its bits are
// enabled).
#define SERLOG_LINE_EVENTS 1
#define SERLOG_IO 2
#define SERLOG_ERRORS 4
#define SERLOG_STATISTICS 128

#define SERIAL_BUFFER_SIZE 20480

// The link's settings under HKEY_CURRENT_USER. The port log starts anew when
// it would grow beyond the limit (REG_DWORD, bytes; missing or 0: the
// default), keeping the previous file as COM_<n>.LOG.1.
#define SERIAL_SETTINGS_KEY u"SOFTWARE\\Tarvo GmbH Vornel\\QXSerial"
#define SERIAL_LOG_LIMIT_VALUE u"PortLogLimit"
#define SERIAL_LOG_LIMIT_DEFAULT (16u << 20)

class CSerialThreadStaticstic {
public:
    CSerialThreadStaticstic();
    virtual ~CSerialThreadStaticstic() = default;

protected:
    DWORD m_dwStatStart; // tick count at the start of the statistics window
    DWORD m_dwRxBytes;
    DWORD m_dwTxBytes;
    CSerialLogFile m_log;
};

class CSerialThread : public CSerialThreadStaticstic {
public:
    CSerialThread();
    ~CSerialThread() override;

    // Opens "\\.\COM<n>" exclusively for overlapped I/O, configures it,
    // starts the reader thread and opens the port log. FALSE when a port of
    // another number is open already, or the port cannot be opened or
    // configured (it is left closed then).
    BOOL Open(DWORD dwCom, DWORD dwBaud, DWORD dwDivisor);
    // 8N1 at dwBaud / divisor, zero time-outs, DTR up and RTS down, queues
    // emptied and sized.
    BOOL DoConfigCom(DWORD dwBaud);
    // Back to 9600 baud, reader thread stopped, port cleaned (flushed with
    // bClean) and closed, log closed. bTerminate is for a thread that must
    // not be waited for; the thread is still waited for before the object
    // can go.
    BOOL Close(BOOL bClean, BOOL bTerminate);
    void CleanComPort(BOOL bFlush);
    // Waits for the write in flight, writes what is queued and flushes the
    // driver's output.
    bool FlushOutput();
    // Queues the bytes for the port (they are copied); FALSE when stopped or
    // the write fails.
    BOOL Write(const BYTE* pData, DWORD dwCount);
    DWORD GetReadCount();
    BOOL AccessReadBuffer(BYTE* pDest, DWORD dwCount);
    DWORD ConsumeReadBuffer(DWORD dwCount);

    BOOL IsOpen() const { return m_hCom != INVALID_HANDLE_VALUE; }
    DWORD GetBaud() const { return m_dwBaud; }
    DWORD GetComNumber() const { return m_dwCom; }

    virtual void LogStatistic();
    virtual void Lock() { m_lock.Lock(); }
    virtual void Unlock() { m_lock.Unlock(); }

protected:
    // What received bytes mean (the receive buffer and its fill).
    virtual BOOL OnReceiveData(BYTE* pBuffer, DWORD dwCount) = 0;
    virtual void OnComError(DWORD dwError) = 0;
    // Where the port's texts go (8-bit text).
    virtual void TraceText(DWORD dwCategory, const char* pszText) = 0;

    // Texts in the port's forms: plain, and a failed system call with the
    // system's message for the thread's last error.
    void Log(DWORD dwCategory, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));
    void LogSystemError(const char* pszLabel);
    // OnComError, unless the object is being destroyed.
    void ComError(DWORD dwError);

    std::atomic<BOOL> m_bStopped; // read without the lock
    BOOL m_bDestroying = FALSE;
    BOOL m_bOutputSent = FALSE; // the closing flush got everything written to the driver

private:
    static UINT ThreadProc(LPVOID pParam);
    int ThreadFkt();
    BOOL SetWriteBuffer(const BYTE* pData, DWORD dwCount);
    BOOL StartWrite();
    void OnWriteComplete();
    void OnReadComplete();
    void OnLineEvent();
    void StartReadFile(DWORD dwMax);
    void CountBytes(DWORD* pCounter, DWORD dwBytes);
    void OpenLog();
    void WriteLogHeader();
    void LogBytes(BOOL bTx, const BYTE* pData, DWORD dwCount);
    void StopReaderThread();

    size_t m_nLogLimit = SERIAL_LOG_LIMIT_DEFAULT;
    size_t m_nLogHeader = 0; // bytes of the header at the start of each file
    // Set by whoever configures the port, read by every thread that reports
    // the link's state.
    std::atomic<DWORD> m_dwBaud;
    DWORD m_dwDivisor;
    HANDLE m_hCom;
    DWORD m_dwCom;
    CWinThread* m_pThread;
    CCriticalSection m_lock;
    DWORD m_dwPendingTx;
    DWORD m_dwReadFill;
    BYTE m_abRead[SERIAL_BUFFER_SIZE];     // the receive buffer
    BYTE m_abReadArea[SERIAL_BUFFER_SIZE]; // where the overlapped read lands
    OVERLAPPED m_ovRead;
    OVERLAPPED m_ovWrite;
    OVERLAPPED m_ovEvent;
    HANDLE m_hEvents[4]; // stop, write complete, read complete, line event
    HANDLE m_hReady;     // the reader thread has set up its line events
    DWORD m_dwEventMask;
    BOOL m_bReadPending;
    // Bytes handed to Write wait here until the one write record is free;
    // the bytes of the write in flight stay alive until it completes.
    std::vector<BYTE> m_txQueue;
    std::vector<BYTE> m_txInFlight;
    BOOL m_bWritePending;
};
