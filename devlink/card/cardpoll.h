// The card link's poll thread: a worker thread waiting on the caller's
// handles plus a stop event of its own, handing each signalled handle to a
// virtual operation.
#pragma once

#include "win/types.h"

#include <atomic>

class CCardPollThread {
public:
    CCardPollThread();
    virtual ~CCardPollThread();
    CCardPollThread(const CCardPollThread&) = delete;
    CCardPollThread& operator=(const CCardPollThread&) = delete;

    // Stops a running thread first, then takes ownership of the n handles,
    // adds a stop event and starts the thread. FALSE when the event or the
    // thread cannot be created (the handles are closed then).
    BOOL Start(const HANDLE* phHandles, DWORD n);
    // Ends the thread (waiting for it, unless called on the thread itself)
    // and closes every handle of the array, the caller's included.
    void Stop();
    BOOL IsRunning() const { return m_hThread != NULL; }
    // Handle number index: the caller's, then the stop event; NULL past them.
    HANDLE GetHandle(DWORD index) const;
    BOOL SetPriority(int nPriority);

protected:
    // Runs first on the thread; FALSE ends the thread at once.
    virtual BOOL OnStart() { return TRUE; }
    // Handle number index was signalled; FALSE ends the loop.
    virtual BOOL OnEvent(DWORD index) { return TRUE; }
    // Runs last on the thread; its result is the exit code.
    virtual DWORD OnStop() { return 1; }

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    DWORD Run();
    void CloseHandles();

    HANDLE m_hThread;
    DWORD m_dwThreadId;
    DWORD m_nHandles;
    HANDLE* m_phHandles; // m_nHandles caller handles, then the stop event
    std::atomic<DWORD> m_dwStop;
};
